// Saving maps as SNR (with TRN, heightmap and minimap) and as QXM and reading them back, the QXM
// lake limit and texture lists, damaged QXM files, and failed saves that keep the old files.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "images/bitmap.h"
#include "tests/support/fatal_capture.h"
#include "tests/unit/terrain/terrain_fixture.h"

namespace {

using MapFilesTest = TerrainTest;

// Looks up the group by name and then the entry by id in the loaded texture database; the result
// is dereferenced without a check, so only groups and ids the database holds may be passed.
TextureEntry* texture(const char* group, int id) {
    return textureDatabase.findGroup(group)->find(id);
}

// A 7 × 5 map with an edge band, every group, turned and mirrored tiles, lakes (one at the map's
// edge) and varied heights.
void makeSampleMap() {
    // The 7 × 5 map gives 35 tiles, and the TRN test below expects one line for each of them.
    NewMap(7, 5);
    terrain.edge = 1;
    terrain.heightScale = 0.5f;
    terrain.fogColour = 0x102030;
    terrain.sunColour = 0xFF8001;
    terrain.sunVector[0] = 0.5f;
    terrain.sunVector[1] = -1.25f;
    terrain.sunVector[2] = 3.0f;
    terrain.skyDirectory = "Maps\\Sky Textures\\Dusk\\";
    terrain.lakes = {{12.5f, 20.0f, 7.5f}, {0.0f, 5.25f, 24.5f}, {34.5f, 1.0f, 0.5f}};
    TextureEntry* choices[] = {texture("Grass", 1), texture("Grass", 2),      texture("Rock", 7),
                               texture("Rock", 8),  texture("Sand dunes", 1), texture("Grass", 3)};
    for (size_t i = 0; i < terrain.tiles.size(); ++i) {
        Tile& tile = terrain.tiles[i];
        // Tile i takes choice (i * 5 + i / 7) % 6. For example, i = 0 gives Grass 1, and i = 8
        // gives (40 + 1) % 6 = 5, which is Grass 3. Rotation cycles through 0 to 3, and the two
        // flips alternate every 3 and every 5 tiles.
        tile.texture = choices[(i * 5 + i / 7) % 6];
        tile.rotation = uint8_t(i % 4);
        tile.xflip = uint8_t(i / 3 % 2);
        tile.zflip = uint8_t(i / 5 % 2);
    }
    // The byte cast wraps the value, so i = 7 gives 270 - 256 = 14, which spreads the heights over
    // the whole 0 to 255 range.
    for (size_t i = 0; i < terrain.heightValues.size(); ++i) setHeightValue(i, uint8_t(i * 37 + 11));
    BuildParts();
    // The snapshot also compares each tile's lake and submerged values, so a loaded map must end
    // up with the same values as this one.
    FloodLakes();
}

// Everything a map file keeps, comparable after the textures were loaded again.
struct MapSnapshot {
    uint32_t width, height, edge;
    float heightScale;
    uint32_t fog, sun;
    std::vector<float> sunVector;
    std::string sky;
    std::vector<float> lakes;
    std::vector<std::string> tiles;
    std::vector<uint8_t> values;
    std::vector<float> heights;
    // The defaulted == compares every member, with floats compared exactly, so each format must
    // give back the same values bit for bit.
    bool operator==(const MapSnapshot&) const = default;
};

MapSnapshot snapshot() {
    MapSnapshot s{terrain.width,
                  terrain.height,
                  terrain.edge,
                  terrain.heightScale,
                  terrain.fogColour,
                  terrain.sunColour,
                  {terrain.sunVector[0], terrain.sunVector[1], terrain.sunVector[2]},
                  terrain.skyDirectory,
                  {},
                  {},
                  terrain.heightValues,
                  terrain.heights};
    // Each lake is flattened into an x, level, z triple.
    for (const Lake& lake : terrain.lakes) s.lakes.insert(s.lakes.end(), {lake.x, lake.level, lake.z});
    for (const Tile& tile : terrain.tiles)
        s.tiles.push_back(tile.texture->group->name + "/" + std::to_string(tile.texture->id) + "/" +
                          std::to_string(tile.rotation) + std::to_string(tile.xflip) +
                          std::to_string(tile.zflip) + "/" + std::to_string(tile.lake) +
                          std::to_string(tile.submerged));
    return s;
}

TEST_F(MapFilesTest, ScenarioFilesReadBackTheSameMap) {
    makeSampleMap();
    MapSnapshot saved = snapshot();
    std::filesystem::create_directories(game / "saved/Maps/Round");
    SaveScenario((game / "saved/Maps/Round/Round.snr").c_str());

    std::string snr = readHostFile(game / "saved/Maps/Round/Round.snr");
    // Paths are written relative to the game folder with backslashes. The colours are split into
    // bytes: sun 0xFF8001 becomes 255 128 1, and fog 0x102030 becomes 16 32 48.
    EXPECT_EQ(snr,
              "SCENARIO_VERSION 4.00\n"
              "SCENARIO_DIMENSIONS 7 5\n"
              "SCENARIO_EDGE_WIDTH 1\n"
              "SCENARIO_TEXTURE_DATABASE \"Maps\\Map_Textures\\All_Textures.dat\"\n"
              "SCENARIO_TERRAIN \"Maps\\Round\\Round.trn\"\n"
              "SCENARIO_HEIGHTMAP \"Maps\\Round\\Round_heightmap.pcx\"\n"
              "SCENARIO_HEIGHT_SCALE_FACTOR 0.500000\n"
              "SCENARIO_SUN_COLOUR 255 128 1\n"
              "SCENARIO_SUN_VECTOR 0.500000 -1.250000 3.000000\n"
              "SCENARIO_FOG_COLOUR 16 32 48\n"
              "SCENARIO_SKY_TEXTURES_DIRECTORY \"Maps\\Sky Textures\\Dusk\\\"\n"
              "SCENARIO_MINIMAP \"Maps\\Round\\Round_minimap.pcx\"\n"
              "SCENARIO_LAKE 12.500000 20.000000 7.500000 0.0000\n"
              "SCENARIO_LAKE 0.000000 5.250000 24.500000 0.0000\n"
              "SCENARIO_LAKE 34.500000 1.000000 0.500000 0.0000\n");
    std::string trn = readHostFile(game / "saved/Maps/Round/Round.trn");
    EXPECT_EQ(trn.substr(0, trn.find('\n') + 1),
              "X\t1\tZ\t5\tGROUP\t\"Grass\"\tID\t1\tROTATION\t0\tXFLIP\t0\tZFLIP\t0\n");
    EXPECT_EQ(std::count(trn.begin(), trn.end(), '\n'), 35);

    BitmapPtr heightmap(LoadBitmap("Maps\\Round\\Round_heightmap.pcx"));
    // The heightmap is an 8-bit paletted image one pixel wider than the 7-tile map, and palette
    // entry 200 has 200 as its middle byte.
    EXPECT_EQ(heightmap->format, kBitmapP8);
    EXPECT_EQ(heightmap->w, 8);
    EXPECT_EQ(heightmap->palette[3 * 200 + 1], 200);
    BitmapPtr minimap(LoadBitmap("Maps\\Round\\Round_minimap.pcx"));
    // The saved minimap must match, byte for byte, a 128 × 128 RGB minimap made again from the
    // same terrain.
    BitmapPtr expectedMinimap(MakeMinimap(128, false));
    EXPECT_EQ(minimap->format, kBitmapR8G8B8);
    ASSERT_EQ(minimap->w, 128);
    EXPECT_EQ(0, std::memcmp(minimap->pixels, expectedMinimap->pixels, 128 * 128 * 3));

    LoadMap("Maps\\Round\\Round.snr");
    EXPECT_EQ(snapshot(), saved);
    // The map name is the file name without its folder or extension.
    EXPECT_EQ(terrain.mapName, "Round");
}

TEST_F(MapFilesTest, QxmFilesReadBackTheSameMap) {
    makeSampleMap();
    terrain.skyDirectory = std::string("Maps\\\xe9t\xe9\\", 9);  // bytes above 0x7F survive too
    MapSnapshot saved = snapshot();
    WriteQxm((game / "saved/Maps/Round.qxm").c_str());
    std::string bytes = readHostFile(game / "saved/Maps/Round.qxm");
    EXPECT_EQ(bytes.substr(0, 8), std::string("RARIDIR\0", 8));

    // The upper-case .QXM extension loads the file that was written as .qxm.
    LoadMap("Maps\\Round.QXM");
    EXPECT_EQ(snapshot(), saved);
    EXPECT_EQ(terrain.mapName, "Round");
}

TEST_F(MapFilesTest, ConvertingBetweenTheFormatsKeepsTheMap) {
    makeSampleMap();
    MapSnapshot original = snapshot();
    WriteQxm((game / "saved/Maps/A.qxm").c_str());
    LoadMap("Maps\\A.qxm");
    std::filesystem::create_directories(game / "saved/Maps/B");
    SaveScenario((game / "saved/Maps/B/B.snr").c_str());
    LoadMap("Maps\\B\\B.snr");
    EXPECT_EQ(snapshot(), original);
}

// The size of a QXM file whose tiles use one texture: each tile takes 1 + 1 + 4 bits and the
// texture list one entry of 1 + 1 bits.
size_t oneTextureQxmSize(const std::string& sky, size_t lakes, const std::string& group) {
    size_t header = 8 + 4 + 12 + (2 + 2 * (std::string("Maps\\Map_Textures\\All_Textures.dat").size() + 1)) +
                    4 + 12 + 12 + 12 + (2 + 2 * (sky.size() + 1)) + 49152;
    // The 6-bit lake count is why 63 is the most lakes a file can hold; each lake takes 98 bits
    // and each tile 6 bits.
    size_t bits = 6 + lakes * 98 + 16 + 8 + 8 * group.size() + 16 + 32 +
                  size_t(terrain.width) * terrain.height * 6 + 32 + 32 + 2 + 8 * terrain.heightValues.size();
    return header + (bits + 7) / 8;
}

TEST_F(MapFilesTest, QxmKeepsAtMost63LakesAfterAWarning) {
    // Static, so that the lambda, which captures nothing, can still record the messages shown.
    static std::vector<std::string> shown;
    shown.clear();
    platform::setMessageBoxHandler(
        [](const char* text, const char* caption, platform::MessageButtons, platform::MessageIcon icon) {
            shown.push_back(std::string(caption) + "|" + text +
                            (icon == platform::MessageIcon::Warning ? "|warning" : ""));
            return platform::MessageAnswer::Ok;
        });
    NewMap(5, 3);
    // Exactly 63 lakes is the limit itself, so no warning is shown and all 63 are written.
    for (int i = 0; i < 63; ++i) terrain.lakes.push_back({float(i), 1.0f, 2.0f});
    std::string path = game / "saved/Lakes.qxm";
    WriteQxm(path.c_str());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(readHostFile(path).size(), oneTextureQxmSize(terrain.skyDirectory, 63, "Grass"));

    // A 64th lake causes one warning. The file keeps the size for 63 lakes, and reading it back
    // shows the first 63 were kept, the last having x 62.
    terrain.lakes.push_back({63.0f, 1.0f, 2.0f});
    WriteQxm(path.c_str());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0],
              "orvale|The terrain has 64 or more lakes, but the QXM format only supports up to 63 lakes.\n"
              "Only the first 63 lakes will be kept and saved.|warning");
    EXPECT_EQ(readHostFile(path).size(), oneTextureQxmSize(terrain.skyDirectory, 63, "Grass"));
    LoadMap("Lakes.qxm");
    ASSERT_EQ(terrain.lakes.size(), 63u);
    EXPECT_EQ(terrain.lakes[62].x, 62.0f);
}

TEST_F(MapFilesTest, QxmNamesGroupsExactlyAndIdsThatExist) {
    NewMap(3, 3);
    terrain.tile(1, 1).texture = texture("Rock", 8);
    WriteQxm((game / "saved/Names.qxm").c_str());
    std::string database = kSampleTextureDatabase;
    struct Case {
        std::string from, to, message;
    };
    // Changing "Rock" to "rock" must fail, so group names are matched with case. Changing the
    // shared id 8 to 9 removes the id the tile uses.
    const Case cases[] = {
        {"TEXTURE_GROUP Rock", "TEXTURE_GROUP rock", "QXM file uses unknown texture group."},
        {"shared.tga 0 0 64 64 8", "shared.tga 0 0 64 64 9", "QXM file uses unknown texture ID."},
    };
    for (const Case& c : cases) {
        std::string changed = database;
        changed.replace(changed.find(c.from), c.from.size(), c.to);
        writeGameFile(game, "Maps\\Map_Textures\\All_Textures.dat", changed);
        EXPECT_EQ(fatalMessageOf([] { LoadMap("Names.qxm"); }), c.message) << c.to;
        // Frees what the failed load left before the next case loads again.
        FreeMap();
    }
    // An empty database has no groups at all, so the first lookup already fails on the group.
    writeGameFile(game, "Maps\\Map_Textures\\All_Textures.dat", "");
    EXPECT_EQ(fatalMessageOf([] { LoadMap("Names.qxm"); }), "QXM file uses unknown texture group.");
}

// Holds a small encoded QXM in memory. bodyStart is the size of its byte-aligned header, counted
// the same way as in oneTextureQxmSize: 24 bytes of magic and dimensions, the database path, the
// fixed fields, the sky path and the minimap.
class QxmDamageTest : public MapFilesTest {
  protected:
    std::vector<uint8_t> file;
    size_t bodyStart = 0;

    void SetUp() override {
        MapFilesTest::SetUp();
        NewMap(4, 3);
        terrain.lakes = {{1.0f, 2.0f, 3.0f}};
        terrain.tile(2, 1).texture = texture("Rock", 7);
        file = encodeQxm();
        bodyStart = 24 + 2 + 2 * (std::string(kTextureDatabasePath).size() + 1) + 4 + 12 + 12 + 12 + 2 +
                    2 * (terrain.skyDirectory.size() + 1) + 128 * 128 * 3;
        LoadTextureDatabase();
    }
    std::string decode(const std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> exact(bytes);  // exactly sized, so the sanitizer sees reads past the end
        return fatalMessageOf([&] { decodeQxm(exact.data(), exact.size(), "Damaged.qxm"); });
    }
    // Writes value little-endian, so 4096 becomes the bytes 00 10 00 00.
    void putU32(size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) file[at + size_t(i)] = uint8_t(value >> (8 * i));
    }
};

TEST_F(QxmDamageTest, EveryCutIsFatalWithoutReadingPastTheEnd) {
    // The intact file must decode without a fatal error; otherwise the cut-file checks below would
    // test nothing.
    ASSERT_EQ(decode(file), "<no fatal error>");
    ASSERT_EQ(file[bodyStart], 1);  // the lake count starts the body
    // Every length shorter than the header gives the header message, including 0 and bodyStart -
    // 1.
    for (size_t length : {size_t(0), size_t(7), size_t(20), size_t(30), size_t(100), bodyStart - 1}) {
        std::string message = decode(std::vector<uint8_t>(file.begin(), file.begin() + long(length)));
        EXPECT_EQ(message, "The QXM map \"Damaged.qxm\" is damaged: the header is cut short.") << length;
    }
    // Every cut inside the body must stop with some "damaged" message; rfind(..., 0) == 0 checks
    // only that the message starts with that text.
    for (size_t length = bodyStart; length < file.size(); ++length) {
        std::string message = decode(std::vector<uint8_t>(file.begin(), file.begin() + long(length)));
        EXPECT_EQ(message.rfind("The QXM map \"Damaged.qxm\" is damaged: ", 0), 0u)
            << length << ": " << message;
    }
}

TEST_F(QxmDamageTest, CountsBeyondTheDataAreFatalBeforeAnythingIsAllocated) {
    const std::string prefix = "The QXM map \"Damaged.qxm\" is damaged: ";
    std::vector<uint8_t> original = file;

    // The group count is the 16 bits after the lake count and the one lake (104 bits in all).
    size_t groupCount = bodyStart + 13;
    // 0xFFFF asks for 65535 group names, which the rest of the file cannot hold.
    file[groupCount] = 0xFF;
    file[groupCount + 1] = 0xFF;
    EXPECT_EQ(decode(file), prefix + "the texture group names are cut short.");

    // 4096 × 1024 tiles within the size limits, in a file of a few hundred bits.
    file = original;
    // Width and height are the 32-bit fields at bytes 12 and 16, right after the 8-byte magic and
    // 4 further bytes.
    putU32(12, 4096);
    putU32(16, 1024);
    EXPECT_EQ(decode(file), prefix + "the tiles and heights are cut short.");

    file = original;
    putU32(12, 5000);
    EXPECT_EQ(decode(file).rfind("The map \"Damaged.qxm\" has 5000 x 3 tiles", 0), 0u);
    // The width is read as signed, so uint32_t(-4) is reported as -4 rather than a huge positive
    // count.
    putU32(12, uint32_t(-4));
    EXPECT_EQ(decode(file).rfind("The map \"Damaged.qxm\" has -4 x 3 tiles", 0), 0u);

    // The sky directory's byte count follows the fixed fields and the database path.
    file = original;
    size_t sky = 24 + 2 + 2 * (std::string(kTextureDatabasePath).size() + 1) + 4 + 12 + 12 + 12;
    file[sky] = 0x02;  // 514
    file[sky + 1] = 0x02;
    EXPECT_EQ(decode(file), "Sky texture directory path in QXM is too long.");
}

TEST_F(MapFilesTest, AFailedScenarioSaveKeepsTheOldFiles) {
    NewMap(3, 3);
    // A name that the system accepts for the SNR and TRN files but not for the longer heightmap name.
    std::string name(240, 'm');
    // The old .snr and .trn files must keep their contents after the save fails at the heightmap.
    std::string base = game / ("saved/" + name);
    game.write("saved/" + name + ".snr", "old scenario");
    game.write("saved/" + name + ".trn", "old terrain");
    std::string message = fatalMessageOf([&] { SaveScenario((base + ".snr").c_str()); });
    EXPECT_EQ(message, "Cannot open \"" + base + "_heightmap.pcx\" for writing PCX file.");
    EXPECT_EQ(readHostFile(base + ".snr"), "old scenario");
    EXPECT_EQ(readHostFile(base + ".trn"), "old terrain");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(game / "saved"))
        left.push_back(entry.path().string());
    // Exactly three entries means the failed save left behind no partial or temporary file.
    EXPECT_EQ(left.size(), 3u);  // the two old files and the Maps folder

    // A folder that does not exist fails at the very first file, the scenario itself.
    EXPECT_EQ(fatalMessageOf([&] { SaveScenario((game / "no/such/folder/x.snr").c_str()); }),
              "Cannot open \"" + game / "no/such/folder/x.snr" + "\" for writing scenario.");
}

TEST_F(MapFilesTest, AFailedQxmSaveKeepsTheOldFile) {
    // Appends a group whose name is 300 characters long; the error message shows only its first 64
    // characters followed by "...".
    std::string database = std::string(kSampleTextureDatabase) + "TEXTURE_GROUP " + std::string(300, 'g') +
                           "\nTEXTURE g.tga 0 0 64 64 1\nEND_TEXTURE\nEND_GROUP\n";
    writeGameFile(game, "Maps\\Map_Textures\\All_Textures.dat", database);
    NewMap(3, 3);
    // groups.back() is the group just appended, so the one tile uses the over-long name.
    terrain.tile(0, 0).texture = textureDatabase.groups.back()->find(1);
    std::string path = game.write("saved/Old.qxm", "old map");
    EXPECT_EQ(fatalMessageOf([&] { WriteQxm(path.c_str()); }),
              "The texture group name \"" + std::string(64, 'g') + "...\" is too long for a QXM file.");
    EXPECT_EQ(readHostFile(path), "old map");
    // After the failed write, the old file is untouched and no .tmp file is left beside it.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(fatalMessageOf([&] { WriteQxm((game / "no/folder/x.qxm").c_str()); }),
              "Could not open \"" + game / "no/folder/x.qxm" + "\" for writing QXM.");
}

}  // namespace
