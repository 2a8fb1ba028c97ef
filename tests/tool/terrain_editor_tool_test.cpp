// The terrain editor through orvale-tool script's steps (tool, texture, press, hold, drag, release,
// terrain ...), on a small new map in a copy of the demo game: what each brush does to the heights
// and tiles, worked out by hand; lakes; properties; saving and reading back with orvale-tool map;
// the heightmap through the clipboard; and undo and redo of a stroke.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

// Only this archive is copied into each test's game folder, so maps saved by the steps land there
// and not in the demo.
const std::string kDemoArchive = std::string(ORVALE_DEMO_DIR) + "/data.qxp";
// Every script loads this level, and the steps then replace its map with a new one, except where
// the new map is refused.
const std::string kGreenvale = "Save_Games\\Greenvale.lvl";

// A game folder of its own (the demo's archive), so that saved maps land in it.
class TerrainEditorTool : public testing::Test {
  protected:
    TempDir game;
    void SetUp() override { std::filesystem::copy_file(kDemoArchive, game / "data.qxp"); }

    // Writes the steps into the game folder, replacing any earlier steps.txt, and runs them with
    // the game folder as the working folder.
    ProcessResult script(const std::string& steps) {
        game.write("steps.txt", steps);
        return runTool({"--game-dir", game.path(), "script", kGreenvale, game / "steps.txt"}, game.path());
    }
    ProcessResult tool(const std::vector<std::string>& args) {
        std::vector<std::string> all{"--game-dir", game.path()};
        all.insert(all.end(), args.begin(), args.end());
        return runTool(all, game.path());
    }
};

// A new map of 6 × 5 tiles (corners 7 × 6), every height 0 and every tile Meadow 1. The tool cell of
// world (16, 12) is column 3, row trunc(5 − 12 / 5) = 2.
const char* const kSmallMap = "terrain new 6 5\n";
// One row of six untouched tiles in the form terrain tiles prints, used for the rows a test leaves
// unpainted.
const char* const kAllMeadow =
    "Meadow:1:000 Meadow:1:000 Meadow:1:000 Meadow:1:000 Meadow:1:000 Meadow:1:000\n";

// Each call builds a new flat map first, so every case starts from zeros, and it ends by printing
// all 7 × 6 corners.
std::string heightsAfter(const char* steps) {
    return std::string(kSmallMap) + steps + "terrain heights 0 0 7 6\n";
}

struct BrushCase {
    const char* why;
    const char* steps;
    const char* heights;  // the 7 × 6 corners afterwards
};

// Corners print row by row from row 0, so the tool cell (3, 2) is the fourth number of the third
// line. A size-2 brush covers −1 to 0 around it, size 3 covers −1 to +1, size 4 covers −2 to +1
// and size 6 covers −3 to +2.
TEST_F(TerrainEditorTool, HeightBrushesChangeTheCornersComputedByHand) {
    // The circle keeps those corners of the size-4 square (columns 1 to 4, rows 0 to 3) that lie
    // within 2 of (3, 2), so row 0 keeps only column 3. In the lowering case world x 21 is column
    // 4, so the right button takes 3 from columns 3 and 4: column 3 goes from 2 to 0, and column 4
    // stays at 0.
    const BrushCase cases[] = {
        {"size 1: the tool cell, once a frame", "tool elevate 1\npress 16 12\nhold 16 12 3\nrelease\n",
         "0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 3 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n"},
        {"size 4 square: columns and rows −2 to +1", "tool elevate 4 square\nhold 16 12\nrelease\n",
         "0 1 1 1 1 0 0\n0 1 1 1 1 0 0\n0 1 1 1 1 0 0\n0 1 1 1 1 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n"},
        {"size 4 circle: within 2 of the tool cell", "tool elevate 4 circle\nhold 16 12\nrelease\n",
         "0 0 0 1 0 0 0\n0 0 1 1 1 0 0\n0 1 1 1 1 0 0\n0 0 1 1 1 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n"},
        {"the right button lowers, never below 0",
         "tool elevate 2\nhold 16 12 2\nhold 21 12 3 right\nrelease\n",
         "0 0 0 0 0 0 0\n0 0 2 0 0 0 0\n0 0 2 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n"},
        {"never above 255", "tool elevate 1\nhold 0.5 24.5 300\nrelease\n",
         "255 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n"},
        {"flatten takes the height under the press",
         "tool elevate 1\nhold 16 12 5\nrelease\ntool flatten 3\npress 16 12\nhold 16 12\nrelease\n",
         "0 0 0 0 0 0 0\n0 0 5 5 5 0 0\n0 0 5 5 5 0 0\n0 0 5 5 5 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n"},
        {"equalize moves each corner one step towards its neighbours",
         "tool elevate 1\nhold 16 12 8\nrelease\ntool equalize 3\nhold 16 12\nrelease\n",
         "0 0 0 0 0 0 0\n0 0 0 1 0 0 0\n0 0 1 7 1 0 0\n0 0 0 1 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n"},
        {"equalize on the map's border reads only the neighbours it has",
         "tool elevate 1\nhold 34.5 0 9\nrelease\ntool equalize 2\nhold 34.5 0\nrelease\n",
         "0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 1\n0 0 0 0 0 1 8\n"},
    };
    // (0.5, 24.5) is column 0, row trunc(5 − 4.9) = 0, so 300 frames stop at 255 in the first
    // corner. (34.5, 0) is column 6, row 5, the last corner, where equalizing turns 9 into 8 and
    // raises its two neighbours on the map to 1.
    for (const BrushCase& c : cases) {
        ProcessResult run = script(heightsAfter(c.steps));
        EXPECT_EQ(run.exitCode, 0) << c.why << "\n" << run.err;
        EXPECT_EQ(run.out, c.heights) << c.why;
    }
}

TEST_F(TerrainEditorTool, TexturePaintingPickingAndRandomising) {
    // A size-2 brush at (16, 12) paints columns 2 to 3 in rows 1 to 2. (26, 2) is column 5, row
    // trunc(5 − 0.4) = 4, so the second hold paints columns 4 to 5 in rows 3 to 4 with the picked
    // Rock 2.
    ProcessResult painted = script(std::string(kSmallMap) +
                                   "tool texture 2\nhold 16 12\n"  // no texture chosen: nothing
                                   "texture Rock 2 1 0 1\nhold 16 12\nrelease\n"
                                   "texture Shore 1\nhold 16 12 1 right\nhold 26 2\nrelease\n"
                                   "terrain tiles 0 0 6 5\n");
    EXPECT_EQ(painted.exitCode, 0) << painted.err;
    // The right button picked Rock 2 with its transformation back from tile (3, 2).
    EXPECT_EQ(painted.out, std::string(kAllMeadow) +
                               "Meadow:1:000 Meadow:1:000 Rock:2:101 Rock:2:101 Meadow:1:000 Meadow:1:000\n"
                               "Meadow:1:000 Meadow:1:000 Rock:2:101 Rock:2:101 Meadow:1:000 Meadow:1:000\n"
                               "Meadow:1:000 Meadow:1:000 Meadow:1:000 Meadow:1:000 Rock:2:101 Rock:2:101\n"
                               "Meadow:1:000 Meadow:1:000 Meadow:1:000 Meadow:1:000 Rock:2:101 Rock:2:101\n");

    // A size-6 brush around (3, 2) reaches columns 0 to 5 and rows −1 to 4, which is every tile of
    // the 6 × 5 map.
    ProcessResult random = script(std::string(kSmallMap) +
                                  "texture Rock 1\nrandomize textures on\ntool texture 6\nhold 16 12\nrelease\n"
                                  "terrain tiles 0 0 6 5\n");
    EXPECT_EQ(random.exitCode, 0) << random.err;
    EXPECT_EQ(random.out.find("Meadow"), std::string::npos) << "every tile painted from the Rock group";
    EXPECT_EQ(random.out.substr(0, 10), "Rock:1:000") << "the first tile takes the texture chosen";
    EXPECT_NE(random.out.find("Rock:2:000"), std::string::npos) << "each next tile is drawn at random";
    // Searching from character 10 skips the first tile, so another Rock 1 must appear among the
    // randomly drawn tiles.
    EXPECT_NE(random.out.find("Rock:1:000", 10), std::string::npos);
}

// (7, 19) is tile (1, 1): column 1, row trunc(5 − 3.8) = 1. The lake-move drag of 30 lowers the
// lake by 3, from 3.5 to 0.5, at the same rate as the raise.
TEST_F(TerrainEditorTool, LakesAreAddedRaisedMovedAndRemoved) {
    ProcessResult run = script(std::string(kSmallMap) +
                               "tool elevate 1\nhold 16 12 4\nrelease\n"
                               // Tile (1, 1) has corners 0: the lake stands at 2.5 and floods every
                               // tile with a corner below it.
                               "tool lake-add\npress 7 19\ndrag -10\nrelease\nterrain lakes\nterrain water 0 0 6 5\n"
                               "tool lake-move\npress 7 19\ndrag 30\nrelease\nterrain lakes\n"
                               "tool lake-remove\npress 30 5\npress 7 19\nrelease\nterrain lakes\n"
                               "undo\nterrain lakes\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // undo prints the name of the step it takes back, here Remove lake, before the lake is listed
    // again.
    EXPECT_EQ(run.out,
              // x = 1 × 5 + 2.5, z = (5 − 1) × 5 − 2.5; the drag 10 pixels up raised it by 1.
              "lake 7.500 3.500 17.500\nlakes 1\n"
              "0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n"
              "lake 7.500 0.500 17.500\nlakes 1\n"
              "lakes 0\n"
              "Remove lake\n"
              "lake 7.500 0.500 17.500\nlakes 1\n");
}

TEST_F(TerrainEditorTool, AStrokeIsOneStepThatUndoTakesBackAndRedoDoesAgain) {
    // Prints the corners of columns 2 to 4 and rows 1 to 3, and the tiles of columns 2 to 3 and
    // rows 1 to 2, around the tool cell (3, 2).
    const char* print = "terrain heights 2 1 3 3\nterrain tiles 2 1 2 2\n";
    // The texture stroke holds at (16, 12) and then at (11, 12), which are tiles (3, 2) and (2,
    // 2), before a single release, and one undo takes back both tiles as Paint texture.
    ProcessResult run = script(std::string(kSmallMap) + print +
                               "tool elevate 2\npress 16 12\nhold 16 12 3\nrelease\n" + print +
                               "texture Rock 1\ntool texture 1\nhold 16 12\nhold 11 12\nrelease\n" + print +
                               "undo\n" + print + "undo\n" + print + "redo\nredo\n" + print);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string flat = "0 0 0\n0 0 0\n0 0 0\n";
    const std::string raised = "3 3 0\n3 3 0\n0 0 0\n";
    const std::string meadow = "Meadow:1:000 Meadow:1:000\nMeadow:1:000 Meadow:1:000\n";
    const std::string painted = "Meadow:1:000 Meadow:1:000\nRock:1:000 Rock:1:000\n";
    // Each undo and redo prints its step's name, so the names sit between the printouts: two undos
    // go back to flat Meadow, and two redos return to raised and painted.
    EXPECT_EQ(run.out, flat + meadow + raised + meadow + raised + painted + "Paint texture\n" + raised + meadow +
                           "Raise terrain\n" + flat + meadow + "Raise terrain\nPaint texture\n" + raised + painted);
}

TEST_F(TerrainEditorTool, PropertiesAreTakenOrRefusedAsTheWindowDoes) {
    ProcessResult run = script(std::string(kSmallMap) +
                               "terrain set edge 3\n"  // half the width: refused
                               "terrain set edge 2\nterrain set scale 0.5\nterrain set sun 255 128 0\n"
                               "terrain set fog 1 2 3\nterrain set sunvector 0.5 -1 2\nterrain set sky Sky\\Dusk\n"
                               "tool elevate 1\nhold 16 12 4\nrelease\n"
                               "terrain info\nundo\nundo\nterrain info\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("edge 3 refused"), std::string::npos) << run.err;
    // The two undos take back only the raise and then the sky. Edge, scale, sun, fog and sun
    // vector still print as set, and path and level map stay empty because the map was never
    // saved.
    EXPECT_EQ(run.out,
              "name orvale_NewMap\npath \nsize 6 5\nedge 2\nscale 0.5\nsun FF8000\nfog 010203\n"
              "sunvector 0.5 -1 2\nsky Sky\\Dusk\nlevel map \n"
              "Raise terrain\nSkybox\n"
              "name orvale_NewMap\npath \nsize 6 5\nedge 2\nscale 0.5\nsun FF8000\nfog 010203\n"
              "sunvector 0.5 -1 2\nsky Maps\\Sky Textures\\Bright Cloudy Blue Sky\\\nlevel map \n");
}

TEST_F(TerrainEditorTool, SavedMapsReadBackAndAskBeforeReplacing) {
    // The steps raise corner (3, 2) to 6 and paint tile (3, 2) with Rock 2. (1, 1) is column 0,
    // row trunc(5 − 0.2) = 4, so the later stroke paints tile (0, 4) before the refused overwrite.
    ProcessResult run = script(std::string(kSmallMap) +
                               "terrain set scale 0.5\ntool elevate 1\nhold 16 12 6\nrelease\n"
                               "texture Rock 2 3 1 0\ntool texture 1\nhold 16 12\nrelease\n"
                               "terrain save snr Brushed\nstatus\nterrain save qxm Brushed\nstatus\n"
                               "terrain info\n"
                               "hold 1 1\nrelease\nanswer no\nterrain save snr Brushed\nterrain save snr Brushed\n"
                               "terrain open Maps\\Nowhere\\Nowhere.snr\nstatus\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("SNR map saved!\nQXM map saved!\n"), std::string::npos) << run.out;
    // After the QXM save, the map's path and the level's map both name the QXM file, the last one
    // written.
    EXPECT_NE(run.out.find("path Maps\\Brushed\\Brushed.qxm\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("level map Maps\\Brushed\\Brushed.qxm\n"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("The map name already exists. Do you want to overwrite the map?"), std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("Map file to open does not exist!"), std::string::npos) << run.out;
    for (const char* path : {"Maps\\Brushed\\Brushed.snr", "Maps\\Brushed\\Brushed.qxm"}) {
        // Corner (3, 2) is 6 × 0.5 = 3 metres high at world (15, 15); tile (3, 2) is Rock 2. The
        // refused overwrite left the SNR map as it was (tile (0, 4) still Meadow).
        ProcessResult height = tool({"map", "height", path, "15", "15"});
        // World (15, 15) is corner (3, 2): x = 3 × 5 and z = (5 − 2) × 5.
        EXPECT_EQ(height.out, "3.0000\n") << path << height.err;
        EXPECT_EQ(tool({"map", "tile", path, "3", "2"}).out.substr(0, 9), "Rock 2 3 ") << path;
        EXPECT_EQ(tool({"map", "tile", path, "0", "4"}).out.substr(0, 9), "Meadow 1 ") << path;
    }
    // A fresh run reads the stored height 6, not the 3 metres that map height reports after scale
    // 0.5.
    ProcessResult reopened = script("terrain open Maps\\Brushed\\Brushed.snr\nterrain heights 2 1 3 3\n");
    EXPECT_EQ(reopened.out, "0 0 0\n0 6 0\n0 0 0\n") << reopened.err;
}

// A device-independent bitmap of 7 × 6 grey pixels of the given depth, rows bottom-up.
std::string greyBitmap(int bits, int width, int height, uint8_t (*value)(int column, int row)) {
    // Builds the 40-byte header (size, width, height, one plane, bit count, then six zero fields,
    // so no compression), a 256-entry grey palette for 8 bits, and the rows padded to four bytes.
    std::string out;
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
    };
    u32(40), u32(uint32_t(width)), u32(uint32_t(height));
    out += std::string("\x01\x00", 2);
    out.push_back(char(bits)), out.push_back(0);
    for (int i = 0; i < 6; ++i) u32(0);
    if (bits == 8)
        for (int i = 0; i < 256; ++i) out += std::string{char(i), char(i), char(i), 0};
    // Width 7 gives rows of 8 bytes at 8 bits, 21 bytes rounded up to 24 at 24 bits, and 28 bytes
    // at 32 bits.
    size_t stride = (size_t(width) * size_t(bits / 8) + 3) & ~size_t(3);
    // Rows are written from the last down to row 0, so value's row 0 becomes the image's top row,
    // which the positive height marks as bottom-up storage.
    for (int row = height - 1; row >= 0; --row) {
        size_t start = out.size();
        for (int column = 0; column < width; ++column)
            for (int b = 0; b < bits / 8; ++b) out.push_back(char(b < 3 ? value(column, row) : 0xEE));
        out.resize(start + stride, '\0');
    }
    return out;
}

uint8_t ramp(int column, int row) {
    // The largest value, at column 6 and row 5, is 6 × 30 + 5 = 185, which fits in a byte.
    return uint8_t(column * 30 + row);
}

TEST_F(TerrainEditorTool, PastedHeightmapsOfEachDepthAndBrokenOnesRefused) {
    // Corner (column, row) holds 30 × column + row, so the image's top row lands in corner row 0.
    const std::string ramped = "0 30 60 90 120 150 180\n1 31 61 91 121 151 181\n2 32 62 92 122 152 182\n"
                               "3 33 63 93 123 153 183\n4 34 64 94 124 154 184\n5 35 65 95 125 155 185\n";
    for (int bits : {8, 24, 32}) {
        game.write("paste.dib", greyBitmap(bits, 7, 6, ramp));
        ProcessResult run = script(std::string(kSmallMap) + "clipboard " + game / "paste.dib" +
                                   "\nterrain paste\nterrain heights 0 0 7 6\nundo\n");
        EXPECT_EQ(run.exitCode, 0) << bits << run.err;
        EXPECT_EQ(run.out, ramped + "Paste heightmap\n") << bits;
    }
    struct Refused {
        const char* why;
        std::string bytes;
        const char* notice;
    };
    std::string cut = greyBitmap(24, 7, 6, ramp);
    cut.resize(cut.size() - 5);
    std::string compressed = greyBitmap(24, 7, 6, ramp);
    // Byte 16 starts the header's compression field, so this sets it to 1 instead of none.
    compressed[16] = 1;
    const Refused refused[] = {
        {"cut short", cut, "Could not obtain clipboard data. Be sure you copied a bitmap."},
        {"another size", greyBitmap(24, 6, 6, ramp), "The bitmap to be pasted does not match map size."},
        {"compressed", compressed, "Clipboard bitmap's format/compression is not supported."},
        {"16 bits", greyBitmap(16, 7, 6, ramp), "Clipboard bitmap's format/compression is not supported."},
    };
    // Each refused paste leaves the flat corners and a notice on standard error, and the script
    // still exits 0.
    for (const Refused& r : refused) {
        game.write("paste.dib", r.bytes);
        ProcessResult run =
            script(std::string(kSmallMap) + "clipboard " + game / "paste.dib" + "\nterrain paste\nterrain heights 0 0 2 1\n");
        EXPECT_EQ(run.exitCode, 0) << r.why << run.err;
        EXPECT_EQ(run.out, "0 0\n") << r.why;
        EXPECT_NE(run.err.find(std::string("orvale: ") + r.notice), std::string::npos) << r.why << run.err;
    }
    ProcessResult empty = script(std::string(kSmallMap) + "terrain paste\n");
    EXPECT_NE(empty.err.find("Could not obtain clipboard data."), std::string::npos) << empty.err;
    // Copy, change, paste: the heights come back.
    ProcessResult copied = script(std::string(kSmallMap) +
                                  "tool elevate 1\nhold 16 12 9\nrelease\nterrain copy\nhold 16 12 9\nrelease\n"
                                  "terrain paste\nterrain heights 2 1 3 3\n");
    // The second raise takes corner (3, 2) from 9 to 18, and pasting the copy brings back 9.
    EXPECT_EQ(copied.out, "0 0 0\n0 9 0\n0 0 0\n") << copied.err;
}

TEST_F(TerrainEditorTool, NewMapsOfImpossibleSizesAreRefused) {
    // 0 tiles and 5000 tiles a side fall outside 1 to 4096, so Greenvale's own 128 × 128 map stays
    // loaded.
    ProcessResult run = script("terrain new 0 5\nterrain new 5000 2\nterrain info\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("size 128 128\n"), std::string::npos) << run.out;  // Greenvale's map stays
    EXPECT_NE(run.err.find("orvale: Maps have 1 to 4096 tiles a side"), std::string::npos) << run.err;
}

}  // namespace
