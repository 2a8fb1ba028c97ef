// orvale-tool's map commands, run as a process on maps that our own writers made.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/filesystem.h"
#include "images/bitmap.h"
#include "render/renderer_null.h"
#include "render/texture_cache.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "tests/support/map_files.h"
#include "tests/support/process.h"
#include "tests/support/game_folder.h"

namespace {

// SetUp writes one map in both formats into the game folder and then frees it, so each tool
// process reads only those files.
class MapTool : public GameFolderTest {
  protected:
    // nullRenderer is the global renderer from SetUp until TearDown clears the pointer, before
    // this member is destroyed.
    NULLRenderer nullRenderer;

    // Makes "Maps\Tool\Tool.snr" and "Maps\Tool.qxm" of one 6 × 4 map with an edge band and lakes.
    void SetUp() override {
        GameFolderTest::SetUp();
        // Forgetting textures before and after keeps cached textures from passing between tests.
        forgetTextures();
        renderer = &nullRenderer;
        // The sample database must exist before the findGroup calls below, which look up "Sand
        // dunes" and "Rock" in it.
        writeSampleDatabase(game);
        NewMap(6, 4);
        terrain.edge = 1;
        terrain.heightScale = 0.5f;
        // Printed by "map info" as "fog 10 20 30"; the sun colour 0xFF0080 prints as "sun 255 0
        // 128".
        terrain.fogColour = 0x0A141E;
        terrain.sunColour = 0xFF0080;
        // Only the middle component is set; info prints "sunvector 1 -2.5 1".
        terrain.sunVector[1] = -2.5f;
        terrain.lakes = {{12.5f, 10.0f, 7.5f}, {2.5f, 0.5f, 17.5f}};
        // Each height value equals its index, so corner (c, r) holds r * 7 + c, as the height test
        // relies on.
        for (size_t i = 0; i < terrain.heightValues.size(); ++i) setHeightValue(i, uint8_t(i));
        Tile& tile = terrain.tile(2, 1);
        tile.texture = textureDatabase.findGroup("Sand dunes")->find(1);
        tile.rotation = 3;
        tile.zflip = 1;
        terrain.tile(3, 2).texture = textureDatabase.findGroup("Rock")->find(7);
        // The folder must exist before SaveScenario writes Tool.snr and its companion files.
        std::filesystem::create_directories(game / "saved/Maps/Tool");
        SaveScenario((game / "saved/Maps/Tool/Tool.snr").c_str());
        WriteQxm((game / "saved/Maps/Tool.qxm").c_str());
        FreeMap();
    }
    void TearDown() override {
        renderer = nullptr;
        forgetTextures();
        GameFolderTest::TearDown();
    }
    // The tool runs with the game folder as both --game-dir and working directory.
    ProcessResult tool(std::vector<std::string> args) {
        args.insert(args.begin(), {"--game-dir", game.path()});
        return runTool(args, game.path());
    }
};

// Both formats of the same map must print this exact text.
const char* const kToolMapInfo =
    "width 6\n"
    "height 4\n"
    "edge 1\n"
    "scale 0.5\n"
    "fog 10 20 30\n"
    "sun 255 0 128\n"
    "sunvector 1 -2.5 1\n"
    "sky Maps\\Sky Textures\\Bright Cloudy Blue Sky\\\n"
    "lakes 2\n"
    "lake 12.5 10 7.5\n"
    "lake 2.5 0.5 17.5\n";

TEST_F(MapTool, InfoPrintsOneKeyALineForBothFormats) {
    // The lower-case path with forward slashes still finds "Maps\Tool.qxm".
    for (const char* path : {"Maps\\Tool\\Tool.snr", "maps/tool.qxm"}) {
        ProcessResult info = tool({"map", "info", path});
        EXPECT_EQ(info.exitCode, 0) << info.err;
        EXPECT_EQ(info.out, kToolMapInfo) << path;
    }
}

TEST_F(MapTool, HeightAndTileAnswerForEachPosition) {
    // Corner (c, r) holds the value r * 7 + c at height scale 0.5, and lies at x = (c - 1) * 5,
    // z = (3 - r) * 5; the first lake covers the tiles with a corner below 10 around tile (2, 2).
    ProcessResult heights = tool({"map", "height", "Maps\\Tool.qxm", "0", "0", "2.5", "15", "-100", "-100"});
    EXPECT_EQ(heights.exitCode, 0) << heights.err;
    EXPECT_EQ(heights.out, "11.0000\n0.7500\n13.9965\n");

    ProcessResult tile = tool({"map", "tile", "Maps\\Tool\\Tool.snr", "2", "1"});
    EXPECT_EQ(tile.out, "\"Sand dunes\" 1 3 0 1 10 1\n");
    ProcessResult rock = tool({"map", "tile", "Maps\\Tool.qxm", "3", "2"});
    EXPECT_EQ(rock.out, "Rock 7 0 0 0 10 0\n");
    // Column 6 is one past the last column (5) of the 6-wide map, so the tool exits 1.
    ProcessResult outside = tool({"map", "tile", "Maps\\Tool.qxm", "6", "0"});
    EXPECT_EQ(outside.exitCode, 1);
    EXPECT_EQ(outside.out, "");
    EXPECT_NE(outside.err.find("outside the map of 6 x 4 tiles"), std::string::npos) << outside.err;
}

TEST_F(MapTool, ConvertWritesTheOtherFormatWithTheSameMap) {
    // The destination is a host path, and the upper-case .QXM extension is accepted.
    ProcessResult toQxm = tool({"map", "convert", "Maps\\Tool\\Tool.snr", game / "saved/Maps/Back.QXM"});
    EXPECT_EQ(toQxm.exitCode, 0) << toQxm.err;
    std::filesystem::create_directories(game / "saved/Maps/Again");
    // Converting back to .snr writes the .trn and both .pcx files beside it, in a folder that must
    // already exist.
    ProcessResult toSnr = tool({"map", "convert", "Maps\\Back.qxm", game / "saved/Maps/Again/Again.snr"});
    EXPECT_EQ(toSnr.exitCode, 0) << toSnr.err;
    for (const char* name : {"Again.trn", "Again_heightmap.pcx", "Again_minimap.pcx"})
        EXPECT_TRUE(std::filesystem::exists(game / (std::string("saved/Maps/Again/") + name))) << name;
    EXPECT_EQ(tool({"map", "info", "Maps\\Again\\Again.snr"}).out, kToolMapInfo);
    EXPECT_EQ(tool({"map", "tile", "Maps\\Again\\Again.snr", "2", "1"}).out, "\"Sand dunes\" 1 3 0 1 10 1\n");
    // The round trip .snr to .qxm to .snr gives a byte-identical .trn.
    EXPECT_EQ(readHostFile(game / "saved/Maps/Tool/Tool.trn"),
              readHostFile(game / "saved/Maps/Again/Again.trn"));
}

// Without a size argument the minimap is 128 pixels wide, in 24-bit RGB.
TEST_F(MapTool, MinimapWritesAPcxOfTheRequestedSize) {
    ProcessResult plain = tool({"map", "minimap", "Maps\\Tool.qxm", game / "mini.pcx"});
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    std::string bytes = readHostFile(game / "mini.pcx");
    BitmapPtr minimap(decodePCX(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "mini.pcx"));
    EXPECT_EQ(minimap->w, 128);
    EXPECT_EQ(minimap->format, kBitmapR8G8B8);

    EXPECT_EQ(tool({"map", "minimap", "Maps\\Tool.qxm", game / "small.pcx", "20"}).exitCode, 0);
    bytes = readHostFile(game / "small.pcx");
    minimap.reset(decodePCX(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "small.pcx"));
    EXPECT_EQ(minimap->h, 20);
}

TEST_F(MapTool, UsageErrorsAndBrokenMaps) {
    // Each misuse exits 2 with usage text: missing or non-numeric coordinates, an unknown
    // subcommand, a destination that is neither .qxm nor .snr, and minimap sizes 0 and 5000.
    const std::vector<std::vector<std::string>> misuses = {
        {"map"},
        {"map", "draw"},
        {"map", "info"},
        {"map", "height", "Maps\\Tool.qxm", "1"},
        {"map", "height", "Maps\\Tool.qxm", "1", "two"},
        {"map", "tile", "Maps\\Tool.qxm", "1"},
        {"map", "tile", "Maps\\Tool.qxm", "1", "x"},
        {"map", "convert", "Maps\\Tool.qxm", "out.map"},
        {"map", "minimap", "Maps\\Tool.qxm", "out.pcx", "0"},
        {"map", "minimap", "Maps\\Tool.qxm", "out.pcx", "5000"},
    };
    for (const auto& args : misuses) {
        ProcessResult result = tool(args);
        EXPECT_EQ(result.exitCode, 2) << args.back();
        EXPECT_EQ(result.err.rfind("usage: orvale-tool map", 0), 0u) << result.err;
    }
    // A tile naming the group "Lava", which the sample database lacks, makes loading fail with
    // exit 254.
    writeGameFile(game, "Maps\\Tool\\Tool.trn", trnLine(1, 1, "Lava", 1));
    ProcessResult broken = tool({"map", "info", "Maps\\Tool\\Tool.snr"});
    EXPECT_EQ(broken.exitCode, 254);
    EXPECT_EQ(broken.err, "Fatal Error: TRN file uses unknown texture group.\n");
}

}  // namespace
