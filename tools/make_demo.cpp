// make_demo: builds the demo game's data archive. It copies the text sources (game set, levels,
// language file, texture database) into a staging game folder, draws the texture images and makes
// the maps there with the engine's own writers, and packs everything into one data.qxp.
//
// usage: make_demo SOURCE_DIR OUT_DIR   (writes OUT_DIR/data.qxp; stages in OUT_DIR-staging)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/make_demo.h"
#include "files/filesystem.h"
#include "files/qxp.h"
#include "images/bitmap.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "text/fatal.h"

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) FatalError("make_demo: cannot write \"%s\".", path.string().c_str());
}

namespace {

constexpr int kImageSide = 256;

// Grass in sixteen 64 × 64 squares, each a little greener or drier than the last.
void drawMeadow(const fs::path& path) {
    BitmapPtr bitmap(CreateBitmap(kImageSide, kImageSide, kBitmapB8G8R8));
    for (int y = 0; y < kImageSide; ++y) {
        for (int x = 0; x < kImageSide; ++x) {
            int square = (y / 64) * 4 + x / 64;
            int grain = noise(x, y, 1) / 8;
            uint8_t* pixel = bitmap->pixels + (size_t(y) * kImageSide + size_t(x)) * 3;
            pixel[0] = clampByte(30 + grain);                   // blue
            pixel[1] = clampByte(120 + square * 6 + grain);     // green
            pixel[2] = clampByte(50 + square * 4 + grain / 2);  // red
        }
    }
    writeBytes(path, encodeTGA(bitmap.get()));
}

// Sand running into shallow water, as a palette picture.
void drawShore(const fs::path& path) {
    BitmapPtr bitmap(CreateBitmap(kImageSide, kImageSide, kBitmapP8));
    for (int i = 0; i < 256; ++i) {
        double t = i / 255.0;
        bitmap->palette[i * 3 + 0] = clampByte(int(210 * (1 - t) + 40 * t));
        bitmap->palette[i * 3 + 1] = clampByte(int(190 * (1 - t) + 110 * t));
        bitmap->palette[i * 3 + 2] = clampByte(int(140 * (1 - t) + 170 * t));
    }
    for (int y = 0; y < kImageSide; ++y)
        for (int x = 0; x < kImageSide; ++x)
            bitmap->pixels[size_t(y) * kImageSide + size_t(x)] =
                clampByte((x % 64) * 4 + noise(x, y, 2) / 16 - 8);
    writeBytes(path, encodePCX(bitmap.get()));
}

// Grey rock with darker cracks, stored with run-length packets.
void drawRock(const fs::path& path) {
    BitmapPtr bitmap(CreateBitmap(kImageSide, kImageSide, kBitmapB8G8R8A8));
    for (int y = 0; y < kImageSide; ++y) {
        for (int x = 0; x < kImageSide; ++x) {
            int shade = 110 + noise(x / 4, y / 4, 3) / 6 - ((x + 2 * y) % 37 == 0 ? 40 : 0);
            uint8_t* pixel = bitmap->pixels + (size_t(y) * kImageSide + size_t(x)) * 4;
            pixel[0] = pixel[1] = pixel[2] = clampByte(shade);
            pixel[3] = 255;
        }
    }
    writeBytes(path, encodeTGA(bitmap.get(), TgaLayout{true, false}));
}

TextureEntry* texture(const char* group, int32_t id) {
    TextureGroup* found = textureDatabase.findGroup(group);
    TextureEntry* entry = found ? found->find(id) : nullptr;
    if (!entry) FatalError("make_demo: the texture database has no texture %s %d.", group, int(id));
    return entry;
}

// Heights from a function of the corner's world position (edges included), as height values.
template <class Height>
void shapeHeights(Height&& height) {
    for (uint32_t row = 0; row <= terrain.height; ++row)
        for (uint32_t column = 0; column <= terrain.width; ++column) {
            double value = height(double(column), double(terrain.height - row));
            setHeightValue(size_t(row) * (terrain.width + 1) + column, clampByte(int(std::lround(value))));
        }
}

// Textures by the height and the water of each tile.
void paintTiles() {
    for (Tile& tile : terrain.tiles) {
        float corner = terrain.cornerHeight(uint32_t(tile.x), uint32_t(tile.z));
        TextureEntry* chosen = texture("Meadow", 1 + (tile.x * 7 + tile.z * 3) % 4);
        if (tile.waterLevel >= 0.0f) {
            chosen = texture("Shore", tile.submerged ? 2 : 1);
        } else if (corner > 12.0f) {
            chosen = texture("Rock", 1 + (tile.x + tile.z) % 2);
            // Rock is mirrored too, so the hills show every way a tile can lie.
            tile.xflip = uint8_t((tile.x * 3 + tile.z) % 2);
            tile.zflip = uint8_t((tile.x + tile.z * 5) % 3 == 0);
        }
        setTileTexture(tile, chosen);
        tile.rotation = uint8_t((tile.x + 2 * tile.z) % 4);
    }
}

// A round bump (or, with a negative height, a hollow) of height values around a tile position.
double bump(double x, double z, double centreX, double centreZ, double height, double spread) {
    double dx = x - centreX, dz = z - centreZ;
    return height * std::exp(-(dx * dx + dz * dz) / spread);
}

// Greenvale: a valley of 128 × 128 tiles with an edge band of 4. The village lies by the stream
// pond in the south-west, the watchtower on its knoll to the north-east of it; rocky hills ring
// the valley, and three more lakes lie between them.
void makeGreenvale(const fs::path& path) {
    NewMap(128, 128);
    terrain.edge = 4;
    shapeHeights([](double x, double z) {
        double valley = 6.0 + 4.0 * std::sin(x / 7.0) * std::cos(z / 9.0);
        double knoll = bump(x, z, 36, 32, 60, 40);
        double hills = bump(x, z, 72, 28, 110, 150) + bump(x, z, 104, 72, 150, 320) + bump(x, z, 28, 92, 120, 260) +
                       bump(x, z, 86, 112, 90, 140) + bump(x, z, 6, 64, 80, 90);
        // Calm around the village, rolling elsewhere.
        double rolling = 5.0 * std::sin(x / 11.0) * std::sin(z / 13.0) * (1.0 - bump(x, z, 20, 20, 1, 500));
        double lakes = bump(x, z, 24, 14, -20, 12) + bump(x, z, 58, 66, -26, 40) + bump(x, z, 22, 118, -24, 24) +
                       bump(x, z, 114, 22, -24, 30);
        return 10.0 + valley + knoll + hills + rolling + lakes;
    });
    terrain.lakes.push_back({24.0f * 5.0f, 3.0f, 14.0f * 5.0f});
    terrain.lakes.push_back({58.0f * 5.0f, 2.5f, 66.0f * 5.0f});
    terrain.lakes.push_back({22.0f * 5.0f, 2.5f, 118.0f * 5.0f});
    terrain.lakes.push_back({114.0f * 5.0f, 2.5f, 22.0f * 5.0f});
    FloodLakes();
    paintTiles();
    fs::create_directories(path.parent_path());
    SaveScenario(path.string().c_str());
}

// Old Mill: a gentle slope down to the mill pond, 32 × 32 tiles without an edge.
void makeOldMill(const fs::path& path) {
    NewMap(32, 32);
    shapeHeights([](double x, double z) {
        double pond = -16.0 * std::exp(-((x - 16) * (x - 16) + (z - 16) * (z - 16)) / 18.0);
        return 12.0 + x / 4.0 + pond;
    });
    terrain.lakes.push_back({16.0f * 5.0f, 2.5f, 16.0f * 5.0f});
    FloodLakes();
    paintTiles();
    fs::create_directories(path.parent_path());
    WriteQxm(path.string().c_str());
}

// The game path of a file below the staging "saved" folder.
std::string gamePath(const fs::path& file, const fs::path& root) {
    std::string path = fs::relative(file, root).generic_string();
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_demo SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    fs::path source = argv[1], out = argv[2];
    fs::path staging = out.string() + "-staging";
    fs::path saved = staging / "saved";
    fs::remove_all(staging);
    fs::create_directories(saved);
    fs::copy(source, saved, fs::copy_options::recursive);

    fs::path textures = saved / "Maps" / "Map_Textures";
    drawMeadow(textures / "Demo Meadow.tga");
    drawShore(textures / "Demo Shore.pcx");
    drawRock(textures / "Demo Rock.tga");
    makeDemoFont(saved);
    drawDemoCursors(saved);
    drawDemoCommands(saved);
    makeDemoModels(saved / "Veldmark Game Set");
    makeDemoCity(saved / "Veldmark Game Set");

    settings.gameDir = staging.string();
    makeGreenvale(saved / "Maps" / "Greenvale" / "Greenvale.snr");
    makeOldMill(saved / "Maps" / "Old Mill.qxm");

    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(saved))
        if (entry.is_regular_file()) files.push_back(gamePath(entry.path(), saved));
    std::sort(files.begin(), files.end());
    fs::create_directories(out);
    beginArchive((out / "data.qxp").string());
    for (const std::string& file : files) addArchiveFile(file);
    finishArchive();
    std::printf("make_demo: %zu files in %s\n", files.size(), (out / "data.qxp").string().c_str());
    return 0;
}
