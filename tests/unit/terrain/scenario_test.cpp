// Reading scenario files: the SNR keywords, the TRN tile list and the heightmap, with the map's
// LTTT file, and the fatal errors of broken maps.

#include <string>
#include <vector>

#include "images/bitmap.h"
#include "tests/support/fatal_capture.h"
#include "tests/unit/terrain/terrain_fixture.h"

namespace {

// Fixture that writes each test map as an SNR file, its TRN tile list and its heightmap into the
// game folder, then returns the SNR's game path for LoadMap to read.
class ScenarioTest : public TerrainTest {
  protected:
    // Writes "Maps\<name>\<name>.snr" with its TRN and heightmap files; extra lines follow the
    // dimension and file lines.
    std::string writeMap(const std::string& name, int w, int h, const std::string& trn,
                         const std::string& extra = "", const std::string& heightmap = "") {
        // Every file of a map lives in a folder named after it, and the SNR refers to the other
        // two by these backslash game paths.
        std::string folder = "Maps\\" + name + "\\";
        // The version, dimension, terrain and heightmap lines always come first, so any keywords
        // passed in extra are read after them.
        writeGameFile(game, folder + name + ".snr",
                      "SCENARIO_VERSION 4.00\n"
                      "SCENARIO_DIMENSIONS " +
                          std::to_string(w) + " " + std::to_string(h) + "\n" + "SCENARIO_TERRAIN \"" +
                          folder + name + ".trn\"\n" + "SCENARIO_HEIGHTMAP \"" + folder + name +
                          "_heightmap.pcx\"\n" + extra);
        writeGameFile(game, folder + name + ".trn", trn);
        // One value per corner, (w + 1) × (h + 1); for 3 × 2 tiles that is 12, and value i × 10
        // gives corner 11 the value 110. Past index 25 the uint8_t cast wraps, e.g. 260 becomes 4.
        std::vector<uint8_t> values(size_t(w + 1) * size_t(h + 1));
        for (size_t i = 0; i < values.size(); ++i) values[i] = uint8_t(i * 10);
        // A non-empty heightmap argument replaces the generated picture, which lets a case give a
        // wrong size or format.
        writeGameFile(game, folder + name + "_heightmap.pcx",
                      heightmap.empty() ? heightmapPcx(w + 1, h + 1, values) : heightmap);
        return folder + name + ".snr";
    }
};

// One Grass 1 line for each tile, with X and Z counted from 1, so no tile is left without a
// texture.
std::string allTiles(int w, int h) {
    std::string trn;
    for (int z = 1; z <= h; ++z)
        for (int x = 1; x <= w; ++x) trn += trnLine(x, z, "Grass", 1);
    return trn;
}

TEST_F(ScenarioTest, KeywordsTilesAndHeightsLoad) {
    // The three later lines name tiles that allTiles has already named, and the expectations show
    // that the last line for a tile wins. Rotation 6 and flips 5 are expected to read back as 2
    // and 1.
    std::string trn = allTiles(3, 2) + trnLine(1, 1, "Rock", 7, 3, 1, 0) +
                      trnLine(3, 2, "Sand dunes", 1, 1, 0, 1) + trnLine(2, 1, "Grass", 2, 6, 5, 0);
    // The extra lines test several things: a lake with a fourth number, a lowercase keyword that
    // must not change the edge width, a minimap file that is never written, and an unknown
    // keyword. None of them stops the load.
    std::string path = writeMap("Test", 3, 2, trn,
                                "SCENARIO_EDGE_WIDTH 1\n"
                                "SCENARIO_HEIGHT_SCALE_FACTOR 0.5\n"
                                "SCENARIO_FOG_COLOUR 10 20 30\n"
                                "SCENARIO_SUN_COLOUR 200 100 50\n"
                                "SCENARIO_SUN_VECTOR 0.5 1 -0.25\n"
                                "SCENARIO_SKY_TEXTURES_DIRECTORY \"Maps\\Sky Textures\\Night\\\"\n"
                                "SCENARIO_LAKE 7.5 3.25 2.5 0.0000\n"
                                "SCENARIO_LAKE 1 2 3\n"
                                "scenario_edge_width 7\n"
                                "SCENARIO_MINIMAP \"Maps\\Test\\gone.pcx\"\n"
                                "SOMETHING_ELSE 1 2 3\n");
    LoadMap(path);
    EXPECT_EQ(terrain.width, 3u);
    EXPECT_EQ(terrain.height, 2u);
    EXPECT_EQ(terrain.edge, 1u);
    EXPECT_EQ(terrain.heightScale, 0.5f);
    // Colours pack red into the high byte: 10, 20, 30 become 0x0A, 0x14, 0x1E.
    EXPECT_EQ(terrain.fogColour, 0x0A141Eu);
    EXPECT_EQ(terrainFogColour(), 0x0A141Eu);
    EXPECT_EQ(terrain.sunColour, 0xC86432u);
    EXPECT_EQ(terrain.sunVector[0], 0.5f);
    EXPECT_EQ(terrain.sunVector[1], 1.0f);
    EXPECT_EQ(terrain.sunVector[2], -0.25f);
    EXPECT_EQ(terrain.skyDirectory, "Maps\\Sky Textures\\Night\\");
    ASSERT_EQ(terrain.lakes.size(), 2u);
    // SCENARIO_LAKE lists x, then the level, then z.
    EXPECT_EQ(terrain.lakes[0].x, 7.5f);
    EXPECT_EQ(terrain.lakes[0].level, 3.25f);
    EXPECT_EQ(terrain.lakes[0].z, 2.5f);
    EXPECT_EQ(terrain.mapPath, path);
    EXPECT_EQ(terrain.mapName, "Test");

    // X counts columns from 1, Z counts rows from 1 at the near side (the last row).
    const Tile& nearLeft = terrain.tile(0, 1);
    EXPECT_EQ(nearLeft.texture, textureDatabase.findGroup("Rock")->find(7));
    EXPECT_EQ(nearLeft.rotation, 3);
    EXPECT_EQ(nearLeft.xflip, 1);
    EXPECT_EQ(nearLeft.zflip, 0);
    EXPECT_EQ(nearLeft.x, 0);
    EXPECT_EQ(nearLeft.z, 1);
    const Tile& farRight = terrain.tile(2, 0);
    EXPECT_EQ(farRight.texture, textureDatabase.findGroup("Sand dunes")->find(1));
    EXPECT_EQ(farRight.rotation, 1);
    EXPECT_EQ(farRight.zflip, 1);
    // Drawing turns by the rotation modulo 4 and tests flips for non-zero: kept in that form.
    const Tile& turned = terrain.tile(1, 1);
    EXPECT_EQ(turned.rotation, 2);
    EXPECT_EQ(turned.xflip, 1);
    EXPECT_EQ(terrain.tile(1, 0).texture, textureDatabase.findGroup("Grass")->find(1));

    // 4 × 3 corners for 3 × 2 tiles.
    ASSERT_EQ(terrain.heightValues.size(), 12u);
    EXPECT_EQ(terrain.heightValues[11], 110);
    // Each height is the value times the height scale: 110 × 0.5 = 55, and corner 5's value of 50
    // gives 25.
    EXPECT_EQ(terrain.heights[11], 55.0f);
    EXPECT_EQ(terrain.heights[5], 25.0f);
    // The shared grid points into terrain.heights rather than holding its own copy, with columns
    // and rows counting corners.
    EXPECT_EQ(terrainHeightGrid.heights, terrain.heights.data());
    EXPECT_EQ(terrainHeightGrid.columns, 4);
    EXPECT_EQ(terrainHeightGrid.rows, 3);
}

TEST_F(ScenarioTest, OmittedTilesKeepTheFirstTextureAndLinesOutsideTheMapAreSkipped) {
    // With h = 2, Z = 2 is row 0, so the first line names tile (1, 0). X 0, X 4, Z 0 and Z 3 lie
    // outside the 3 × 2 map and give the four warnings. The sixth line has only 8 words.
    std::string trn = trnLine(2, 2, "Rock", 8, 1) + trnLine(0, 1, "Rock", 7) + trnLine(4, 1, "Rock", 7) +
                      trnLine(1, 0, "Rock", 7) + trnLine(1, 3, "Rock", 7) + "X 1 Z 1 GROUP \"Rock\" ID 7\n\n";
    std::string path = writeMap("Sparse", 3, 2, trn);
    // Collects the warnings LoadMap writes, so they can be counted below.
    TraceCapture trace;
    LoadMap(path);
    // Tiles that no valid line names are expected to hold Grass 1.
    TextureEntry* first = textureDatabase.findGroup("Grass")->find(1);
    for (uint32_t row = 0; row < 2; ++row)
        for (uint32_t column = 0; column < 3; ++column) {
            const Tile& tile = terrain.tile(column, row);
            bool named = column == 1 && row == 0;
            EXPECT_EQ(tile.texture, named ? textureDatabase.findGroup("Rock")->find(8) : first)
                << column << row;
            EXPECT_EQ(tile.rotation, named ? 1 : 0);
        }
    std::string warnings = trace.text();
    size_t outside = 0;
    // Counts each occurrence by searching again from one past the last match.
    for (size_t at = 0; (at = warnings.find("outside the map", at)) != std::string::npos; ++at) ++outside;
    EXPECT_EQ(outside, 4u) << warnings;
    EXPECT_NE(
        warnings.find("Line 6 of the terrain file \"Maps\\Sparse\\Sparse.trn\" has 8 words instead of 14"),
        std::string::npos)
        << warnings;
}

TEST_F(ScenarioTest, TheMapsLtttFileRedirectsItsTextures) {
    // "Maps\Map_Textures\Packed.lttt": square 0 of grass.tga lies in square 5 of "Packed\p.pcx".
    std::string lttt("LTTT\1\0\0\0\1\0p\0\1\0GRASS.TGA\0\1\0\0\0\0\0\0\0\0\5", 34);
    // The file is named after the map, so only the map called Packed loads it.
    writeGameFile(game, "Maps\\Map_Textures\\Packed.lttt", lttt);
    LoadMap(writeMap("Packed", 2, 2, allTiles(2, 2)));
    const TextureEntry* grass = textureDatabase.findGroup("Grass")->find(1);
    EXPECT_EQ(grass->x, 64);
    EXPECT_EQ(grass->y, 64);
    // Grass 2 has x = 64 without any redirection, so this only shows that it was not moved.
    EXPECT_EQ(textureDatabase.findGroup("Grass")->find(2)->x, 64);  // square 1 is not moved

    // Another map has no LTTT file of its own.
    LoadMap(writeMap("Plain", 2, 2, allTiles(2, 2)));
    // Loading a map without its own LTTT file puts Grass 1 back at y = 0, so a redirection does
    // not carry over to the next map.
    EXPECT_EQ(textureDatabase.findGroup("Grass")->find(1)->y, 0);
}

TEST_F(ScenarioTest, AHeightmapMayBeAPaletteTga) {
    // Three by three palette pixels match the 3 × 3 corners of a 2 × 2 map; pixel 8 is the last
    // corner.
    BitmapPtr picture(CreateBitmap(3, 3, kBitmapP8));
    picture->pixels[8] = 200;
    std::vector<uint8_t> tga = encodeTGA(picture.get(), {true, false});
    std::string path = writeMap("Tga", 2, 2, allTiles(2, 2), "");
    // The SNR is read back from where writeGameFile stored it, and its heightmap line is pointed
    // at a .tga file.
    std::string snr = readHostFile(game / "saved/Maps/Tga/Tga.snr");
    // "_heightmap.pcx" is 14 characters long, so only the extension changes. The SNR path returned
    // above stays valid.
    snr.replace(snr.find("_heightmap.pcx"), 14, "_heightmap.tga");
    writeGameFile(game, "Maps\\Tga\\Tga.snr", snr);
    writeGameFile(game, "Maps\\Tga\\Tga_heightmap.tga", std::string(tga.begin(), tga.end()));
    LoadMap(path);
    EXPECT_EQ(terrain.heightValues[8], 200);
    EXPECT_EQ(terrain.heightValues[0], 0);
}

TEST_F(ScenarioTest, BrokenMapsAreFatal) {
    // A three-channel picture, to show that the heightmap must be 8 bpp.
    BitmapPtr rgb(CreateBitmap(4, 3, kBitmapR8G8B8));
    std::vector<uint8_t> rgbPcx = encodePCX(rgb.get());
    struct Case {
        std::string name;
        int w, h;
        std::string trn;
        std::string heightmap;
        std::string message;
    };
    // "grass" fails where "Grass" loads, so group names must match case exactly. Wide passes the
    // 4096 limit for each side but has 16777216 tiles, more than the 4194304 allowed in all.
    const Case cases[] = {
        {"Group", 3, 2, trnLine(1, 1, "Lava", 1), "", "TRN file uses unknown texture group."},
        {"GroupCase", 3, 2, trnLine(1, 1, "grass", 1), "", "TRN file uses unknown texture group."},
        {"Id", 3, 2, trnLine(1, 1, "Rock", 1), "", "TRN file uses unknown texture ID."},
        {"Small", 3, 2, allTiles(3, 2), heightmapPcx(3, 2, {}),
         "SNR heightmap bitmap has size (3, 2), but (4, 3) is expected."},
        {"Big", 128, 128, "", heightmapPcx(128, 128, {}),
         "SNR heightmap bitmap has size (128, 128), but (129, 129) is expected."},
        {"Rgb", 3, 2, allTiles(3, 2), std::string(rgbPcx.begin(), rgbPcx.end()),
         "SNR heightmap must be an 8 bpp bitmap file!"},
        {"Empty", 0, 2, "", "",
         "The map \"Maps\\Empty\\Empty.snr\" has 0 x 2 tiles; maps of 1 to 4096 tiles a side and at most "
         "4194304 "
         "tiles are supported."},
        {"Huge", 5000, 1, "", "",
         "The map \"Maps\\Huge\\Huge.snr\" has 5000 x 1 tiles; maps of 1 to 4096 tiles a side and at most "
         "4194304 "
         "tiles are supported."},
        {"Wide", 4096, 4096, "", "",
         "The map \"Maps\\Wide\\Wide.snr\" has 4096 x 4096 tiles; maps of 1 to 4096 tiles a side and at most "
         "4194304 tiles are supported."},
    };
    for (const Case& c : cases) {
        // Sizes of 100 or more are written as 1 × 1, and only the dimension line is patched
        // afterwards.
        std::string path = writeMap(c.name, c.w < 100 ? c.w : 1, c.h < 100 ? c.h : 1, c.trn, "", c.heightmap);
        if (c.w >= 100) {
            // The size is written into the SNR file only: no picture of that size is made.
            std::string snrPath = game / ("saved/Maps/" + c.name + "/" + c.name + ".snr");
            std::string snr = readHostFile(snrPath);
            // "1 1\n" is the end of the dimension line that a 1 × 1 map writes.
            snr.replace(snr.find("1 1\n"), 4, std::to_string(c.w) + " " + std::to_string(c.h) + "\n");
            game.write("saved/Maps/" + c.name + "/" + c.name + ".snr", snr);
        }
        EXPECT_EQ(fatalMessageOf([&] { LoadMap(path); }), c.message) << c.name;
        // Each case loads its map from a state with no map at all.
        FreeMap();
    }
}

TEST_F(ScenarioTest, ADatabaseWithoutTexturesCannotFillOmittedTiles) {
    writeGameFile(game, "Maps\\Map_Textures\\All_Textures.dat", "TEXTURE_GROUP Empty\nEND_GROUP\n");
    // An empty tile list leaves every tile to be filled, which this database has no texture for.
    std::string path = writeMap("Bare", 2, 2, "");
    EXPECT_EQ(fatalMessageOf([&] { LoadMap(path); }),
              "The map \"Maps\\Bare\\Bare.snr\" has tiles without texture: the map texture database has no "
              "textures.");
    // NewMap needs a texture for its tiles too, and its message names the database file instead of
    // a map.
    EXPECT_EQ(fatalMessageOf([&] { NewMap(4, 4); }),
              "The map texture database \"Maps\\Map_Textures\\All_Textures.dat\" has no textures.");
}

}  // namespace
