/*
 * Writes test map files into a game folder's loose "saved" tree, holds the sample texture database
 * text, and builds heightmap PCX bytes and TRN lines as strings.
 */
#include "tests/support/map_files.h"

#include "images/bitmap.h"
#include "tests/support/temp_dir.h"

const char* const kSampleTextureDatabase =
    "// the test database\n"
    "TEXTURE_GROUP Grass\n"
    "  TEXTURE grass.tga 0 0 64 64 1\n"
    "    EDGE e Rock 7 1 0 1\n"
    "    EAST\n"
    "    EDGE e Grass 3 2 1 0\n"
    "    EDGE e Nowhere 1 0 0 0\n"
    "    EDGE e Rock 99 0 0 0\n"
    "    MATCHING GRASS.TGA 64 0 64 64 2\n"
    "  END_TEXTURE\n"
    "  TEXTURE Grass.tga 128 0 64 64 3\n"
    "  END_TEXTURE\n"
    "END_GROUP\n"
    "TEXTURE_GROUP Rock\n"
    "  TEXTURE rock.tga 0 64 64 64 7\n"
    "    SOUTH\n"
    "    EDGE e \"Sand dunes\" 1 3 1 1\n"
    "    WEST\n"
    "    EDGE e Grass 2 0 0 0\n"
    "  END_TEXTURE\n"
    "  TEXTURE shared.tga 0 0 64 64 8\n"
    "  END_TEXTURE\n"
    "END_GROUP\n"
    "TEXTURE_GROUP \"Sand dunes\"\n"
    "  TEXTURE shared.tga 64 64 64 64 1\n"
    "  END_TEXTURE\n"
    "END_GROUP\n";

std::string writeGameFile(const TempDir& game, std::string_view gamePath, std::string_view bytes) {
    // Backslashes become slashes so TempDir::write gets a relative host path: "Maps\A\A.snr"
    // becomes "saved/Maps/A/A.snr".
    std::string relative = "saved/" + std::string(gamePath);
    for (char& c : relative)
        if (c == '\\') c = '/';
    return game.write(relative, bytes);
}

void writeSampleDatabase(const TempDir& game) {
    writeGameFile(game, "Maps\\Map_Textures\\All_Textures.dat", kSampleTextureDatabase);
}

std::string heightmapPcx(int w, int h, const std::vector<uint8_t>& values) {
    BitmapPtr bitmap(CreateBitmap(w, h, kBitmapP8));
    // Copies at most w × h values, in pixel order; extra values are ignored, and pixels with no
    // value keep what CreateBitmap gave them.
    for (size_t i = 0; i < values.size() && i < size_t(w) * size_t(h); ++i) bitmap->pixels[i] = values[i];
    std::vector<uint8_t> bytes = encodePCX(bitmap.get());
    return std::string(bytes.begin(), bytes.end());
}

std::string trnLine(int x, int z, std::string_view group, int id, int rotation, int xflip, int zflip) {
    // Tab-separated name and value pairs with the group quoted: trnLine(2, 3, "Rock", 7) gives X 2
    // Z 3 GROUP "Rock" ID 7 ROTATION 0 XFLIP 0 ZFLIP 0, tab-separated and ending in a newline.
    return "X\t" + std::to_string(x) + "\tZ\t" + std::to_string(z) + "\tGROUP\t\"" + std::string(group) +
           "\"\tID\t" + std::to_string(id) + "\tROTATION\t" + std::to_string(rotation) + "\tXFLIP\t" +
           std::to_string(xflip) + "\tZFLIP\t" + std::to_string(zflip) + "\n";
}
