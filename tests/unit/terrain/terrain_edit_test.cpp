// Editing the map in place: brush cells, height brushes at the limits and the border, automatic
// transitions on a database of our own, lakes, and the heightmap as a device-independent bitmap.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "shell/random.h"
#include "tests/unit/terrain/terrain_fixture.h"

namespace {

// Land borders on shore everywhere; Sea 1 offers shore turned by the side it lies on, Sea 2 plain
// shore on every side; Shore offers nothing.
const char* const kTransitionDatabase =
    "TEXTURE_GROUP Land\n"
    "  TEXTURE land.tga 0 0 64 64 1\n"
    "    NORTH\n    EDGE e Shore 1 0 0 0\n    EDGE e Shore 2 0 0 0\n"
    "    EAST\n    EDGE e Shore 1 0 0 0\n    EDGE e Shore 2 0 0 0\n"
    "    SOUTH\n    EDGE e Shore 1 0 0 0\n    EDGE e Shore 2 0 0 0\n"
    "    WEST\n    EDGE e Shore 1 0 0 0\n    EDGE e Shore 2 0 0 0\n"
    "  END_TEXTURE\n"
    "END_GROUP\n"
    "TEXTURE_GROUP Sea\n"
    "  TEXTURE sea.tga 0 0 64 64 1\n"
    "    NORTH\n    EDGE e Shore 1 0 0 0\n"
    "    EAST\n    EDGE e Shore 1 1 0 0\n"
    "    SOUTH\n    EDGE e Shore 1 2 0 0\n"
    "    WEST\n    EDGE e Shore 1 3 0 0\n"
    "  END_TEXTURE\n"
    "  TEXTURE sea.tga 64 0 64 64 2\n"
    "    NORTH\n    EDGE e Shore 1 0 0 0\n"
    "    EAST\n    EDGE e Shore 1 0 0 0\n"
    "    SOUTH\n    EDGE e Shore 1 0 0 0\n"
    "    WEST\n    EDGE e Shore 1 0 0 0\n"
    "  END_TEXTURE\n"
    "END_GROUP\n"
    "TEXTURE_GROUP Shore\n"
    "  TEXTURE shore.tga 0 0 64 64 1\n"
    "  END_TEXTURE\n"
    "  TEXTURE shore.tga 64 0 64 64 2\n"
    "  END_TEXTURE\n"
    "END_GROUP\n";

using TerrainEditTest = TerrainTest;

// Lets a case table hold its expected cells as a brace list; comparing whole vectors makes the
// order of the cells part of what is checked.
std::vector<GridCell> cells(std::initializer_list<GridCell> list) {
    return list;
}

// brushCells is asked on a grid of 6 columns and 5 rows, its last two arguments; every expected
// list runs row by row, with the columns rising within each row.
TEST_F(TerrainEditTest, BrushCellsForEachSizeAndShape) {
    struct Case {
        const char* why;
        int column, row, size, shape;
        std::vector<GridCell> expected;
    };
    // The square cases show the reach of a brush of size n: offsets from −n/2 up to n − n/2 − 1.
    // Size 2 gives −1..0, size 4 gives −2..1, and size 3 gives −1..1, which the grid's corner at
    // (0, 0) clips to 0..1.
    const Case cases[] = {
        {"size 1 is the tool cell alone", 3, 3, 1, kBrushSquare, cells({{3, 3}})},
        {"size 2 reaches one back", 3, 3, 2, kBrushSquare, cells({{2, 2}, {3, 2}, {2, 3}, {3, 3}})},
        {"size 4 runs from -2 to +1", 3, 3, 4, kBrushSquare,
         cells({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2},
                {1, 3}, {2, 3}, {3, 3}, {4, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 4}})},
        // Offsets −2 to +1 with dc² + dr² ≤ 4: the corners and the cells beside (−2, −2) fall away.
        {"circle 4 keeps what lies within 2 of the tool cell", 3, 3, 4, kBrushCircle,
         cells({{3, 1}, {2, 2}, {3, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}})},
        {"circle 1 keeps its one cell", 3, 3, 1, kBrushCircle, cells({{3, 3}})},
        {"cells off the grid are left out", 0, 0, 3, kBrushSquare, cells({{0, 0}, {1, 0}, {0, 1}, {1, 1}})},
        {"the far corner of the grid", 5, 4, 2, kBrushSquare, cells({{4, 3}, {5, 3}, {4, 4}, {5, 4}})},
    };
    // One expectation per case, labelled with its reason, so that a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(brushCells(c.column, c.row, c.size, c.shape, 6, 5), c.expected) << c.why;
    // The circle of size 4: (-2, -2) and (1, -2) lie out (8 and 5 > 4), (0, -2) and (1, 1) in.
    EXPECT_FALSE(brushCovers(3, 3, 4, kBrushCircle, 1, 1));
    EXPECT_FALSE(brushCovers(3, 3, 4, kBrushCircle, 4, 1));
    EXPECT_TRUE(brushCovers(3, 3, 4, kBrushCircle, 3, 1));
    EXPECT_TRUE(brushCovers(3, 3, 4, kBrushCircle, 4, 4));
}

// NewMap(2, 1) gives 3 corner values in each of 2 rows, stored row by row, and heights must follow
// as value × heightScale.
TEST_F(TerrainEditTest, HeightBrushesKeepToTheLimitsAndTheHeightsFollow) {
    NewMap(2, 1);  // corners 3 × 2
    terrain.heightScale = 0.5f;
    const uint8_t start[] = {255, 0, 10, 254, 1, 100};
    for (size_t i = 0; i < 6; ++i) setHeightValue(i, start[i]);
    // Size 4 at column 1, row 0 reaches columns −1..2 and rows −2..1; clipping to the 3 × 2
    // corners leaves all six.
    std::vector<GridCell> all = brushCells(1, 0, 4, kBrushSquare, 3, 2);
    ASSERT_EQ(all.size(), 6u);
    // Raising clamps at 255: the 255 stays and the 254 stops at 255, while the others go up by
    // one.
    raiseCorners(all, 1);
    EXPECT_EQ(terrain.heightValues, (std::vector<uint8_t>{255, 1, 11, 255, 2, 101}));
    // Index 2 went from 10 to 11, and 11 × 0.5 = 5.5.
    EXPECT_EQ(terrain.heights[2], 5.5f);
    // Two steps down clamp at 0 instead of wrapping: the start value 1, raised to 2, ends at 0,
    // and the start value 0, raised to 1, also ends at 0.
    raiseCorners(all, -1);
    raiseCorners(all, -1);
    EXPECT_EQ(terrain.heightValues, (std::vector<uint8_t>{253, 0, 9, 253, 0, 99}));
    // Flattening sets only the listed corners: (0, 0) is index 0 and (2, 1) is index 1 × 3 + 2 =
    // 5. The rest keep their values.
    flattenCorners(cells({{0, 0}, {2, 1}}), 7);
    EXPECT_EQ(terrain.heightValues, (std::vector<uint8_t>{7, 0, 9, 253, 0, 7}));
    // 7 × 0.5 = 3.5, so flattening updates heights as well.
    EXPECT_EQ(terrain.heights[5], 3.5f);
}

// NewMap(2, 2) gives 3 × 3 corners. The expectations show each corner stepping by one towards the
// mean of its side neighbours as they stood before the pass, so a corner changed earlier in the
// pass never sways a later one.
TEST_F(TerrainEditTest, EqualizeStepsTowardsTheMeanOfTheValuesBeforeThePass) {
    NewMap(2, 2);  // corners 3 × 3
    const uint8_t start[] = {0, 0, 0,  //
                             0, 40, 0,  //
                             0, 0, 255};
    for (size_t i = 0; i < 9; ++i) setHeightValue(i, start[i]);
    // A size-3 brush on the middle corner covers all nine corners.
    equalizeCorners(brushCells(1, 1, 3, kBrushSquare, 3, 3));
    // Middle: neighbours 0 → one down. (0, 0): neighbours 0 and 0 → stays. (1, 0): 0, 0, 40 → mean
    // 13 → one up. Corner (2, 2): on the border, neighbours 0 and 0 only → one down, nothing read
    // beyond the array. (2, 1): 0, 40 (before the pass), 255 → 98 → one up.
    EXPECT_EQ(terrain.heightValues, (std::vector<uint8_t>{0, 1, 0,  //
                                                          1, 39, 1,  //
                                                          0, 1, 254}));
    // A value equal to the mean stays.
    for (size_t i = 0; i < 9; ++i) setHeightValue(i, 5);
    equalizeCorners(brushCells(1, 1, 3, kBrushSquare, 3, 3));
    EXPECT_EQ(terrain.heightValues, std::vector<uint8_t>(9, 5));
}

// Runs the transition tests on kTransitionDatabase. It is written into the game folder after the
// base SetUp has written the sample database, and before NewMap builds the 3 × 3 map on it.
class TransitionTest : public TerrainTest {
  protected:
    void SetUp() override {
        TerrainTest::SetUp();
        writeGameFile(game, kTextureDatabasePath, kTransitionDatabase);
        NewMap(3, 3);  // every tile Land 1
    }
    // Builds a look from a group name and an id. The result of findGroup is dereferenced
    // unchecked, so the group must exist in the database. Rotation and flips are narrowed to
    // uint8_t.
    TileLook look(const char* group, int id, int rotation = 0, int xflip = 0, int zflip = 0) {
        TileLook l;
        l.texture = textureDatabase.findGroup(group)->find(id);
        l.rotation = uint8_t(rotation);
        l.xflip = uint8_t(xflip);
        l.zflip = uint8_t(zflip);
        return l;
    }
    // Writes a tile as its group name and id, a slash, then its rotation, x-flip and z-flip
    // digits. So "Shore1/000" is Shore 1 untransformed, and "Sea1/200" is Sea 1 turned twice.
    std::string tileText(int column, int row) {
        const Tile& t = terrain.tile(uint32_t(column), uint32_t(row));
        return t.texture->group->name + std::to_string(t.texture->id) + "/" + std::to_string(t.rotation) +
               std::to_string(t.xflip) + std::to_string(t.zflip);
    }
};

// Sea 1 lists Shore 1 on its north, east, south and west sides with rotation 0, 1, 2 and 3. The
// list a case reads therefore shows in the rotation, before the neighbour's own turn and flips are
// applied.
TEST_F(TransitionTest, NeighboursOfferTheirBorderListTurnedByTheirTransformation) {
    struct Case {
        const char* why;
        int rotation, xflip, zflip;
        TileLook expected;
    };
    // The tile left of the middle asks the middle (Sea 1) across its east side: the middle's west side.
    const Case cases[] = {
        {"untransformed: the west list, rotation 3 as 1 with both flips", 0, 0, 0, look("Shore", 1, 1, 1, 1)},
        {"a quarter turn shows the south list: 2 + 1 = 3 → 1 with both flips", 1, 0, 0, look("Shore", 1, 1, 1, 1)},
        {"a half turn shows the east list: 1 + 2 = 3 → 1 with both flips", 2, 0, 0, look("Shore", 1, 1, 1, 1)},
        {"three turns show the north list: 0 + 3 → 1 with both flips", 3, 0, 0, look("Shore", 1, 1, 1, 1)},
        {"x-flipped: the west side stays, the flip is passed on and inverted", 0, 1, 0, look("Shore", 1, 1, 0, 1)},
        {"z-flipped: the east list shows, 1 + 0 and the flip passed on", 0, 0, 1, look("Shore", 1, 1, 0, 1)},
        {"x-flipped and turned once: the north list, its x-flip passed on", 1, 1, 0, look("Shore", 1, 1, 1, 0)},
    };
    for (const Case& c : cases) {
        // Each case repaints only the middle tile, so the tile at (0, 1) sees just this neighbour
        // across its east side.
        setTileLook(terrain.tile(1, 1), look("Sea", 1, c.rotation, c.xflip, c.zflip));
        std::vector<TileLook> offered = offeredLooks(0, 1, {kEast});
        // Stops the test before offered[0] is read whenever the list is not exactly one look long.
        ASSERT_EQ(offered.size(), 1u) << c.why;
        EXPECT_EQ(offered[0], c.expected) << c.why << ": got rotation " << int(offered[0].rotation) << " flips "
                                          << int(offered[0].xflip) << int(offered[0].zflip);
    }
}

TEST_F(TransitionTest, SidesKeepOnlyTheLooksEverySideOffers) {
    setTileLook(terrain.tile(1, 1), look("Sea", 2));
    // West of (0, 1) is the tile itself (clamped): Land offers Shore 1 and 2; the sea only Shore 1.
    EXPECT_EQ(offeredLooks(0, 1, {kWest}).size(), 2u);
    // The sides are intersected: the east side offers Shore 1 alone, so only one of the west
    // side's two looks survives, untransformed.
    EXPECT_EQ(offeredLooks(0, 1, {kEast, kWest}), std::vector<TileLook>{look("Shore", 1)});
    // Shore offers nothing: no side agrees with an empty list.
    setTileLook(terrain.tile(0, 0), look("Shore", 2));
    // North of (0, 1) is now Shore 2, whose lists are empty, so the Land to the south cannot
    // supply anything that side lacks.
    EXPECT_TRUE(offeredLooks(0, 1, {kNorth, kSouth}).empty());
}

// Only the four tiles that share a side with the painted one become Shore 1, the one look both
// Land and Sea 2 offer; the diagonal tiles keep Land 1.
TEST_F(TransitionTest, AutotilePaintsTheTileAndSurroundsItWithTransitions) {
    autotileAt(1, 1, look("Sea", 2));
    const char* expected[3][3] = {{"Land1/000", "Shore1/000", "Land1/000"},
                                  {"Shore1/000", "Sea2/000", "Shore1/000"},
                                  {"Land1/000", "Shore1/000", "Land1/000"}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(tileText(column, row), expected[row][column]) << column << ", " << row;
}

// (0, 1) already belongs to the painted group Sea, so it keeps Sea 1 turned twice even beside the
// new Sea 2, while (2, 1) on the other side becomes shore.
TEST_F(TransitionTest, NeighboursOfThePaintedGroupAndTilesOutsideTheMapAreLeft) {
    setTileLook(terrain.tile(0, 1), look("Sea", 1, 2));
    autotileAt(1, 1, look("Sea", 2));
    EXPECT_EQ(tileText(0, 1), "Sea1/200");
    EXPECT_EQ(tileText(2, 1), "Shore1/000");
    // The corner tile's neighbours outside the map are skipped, and painting outside does nothing.
    autotileAt(0, 0, look("Sea", 2));
    EXPECT_EQ(tileText(0, 0), "Sea2/000");
    // Column −1 lies outside the map; the far corner (2, 2) is checked to hold Land 1 still.
    autotileAt(-1, 3, look("Sea", 2));
    EXPECT_EQ(tileText(2, 2), "Land1/000");
}

// NewMap(4, 3) gives 5 × 4 corners stored row by row, so corner (column, row) is index row × 5 +
// column. All corners start at 10, with heightScale 1.
TEST_F(TerrainEditTest, LakesAddedOnATileFloodFromItAndGoAgain) {
    NewMap(4, 3);
    terrain.heightScale = 1.0f;
    for (size_t i = 0; i < terrain.heightValues.size(); ++i) setHeightValue(i, 10);
    // A ridge of corner columns 2 and 3 keeps the lake on the left.
    for (uint32_t row = 0; row <= 3; ++row) setHeightValue(row * 5 + 2, 200), setHeightValue(row * 5 + 3, 200);
    // The new lake's index comes back; it is the first lake, so the index is 0.
    int lake = addLakeAt(0, 1);
    ASSERT_EQ(lake, 0);
    ASSERT_EQ(terrain.lakes.size(), 1u);
    // x is the middle of tile column 0, 0 × 5 + 2.5.
    EXPECT_FLOAT_EQ(terrain.lakes[0].x, 2.5f);
    EXPECT_FLOAT_EQ(terrain.lakes[0].z, 7.5f);  // (3 − 1) × 5 − 2.5
    // The level of 12.5 stands above the ground corners at 10.
    EXPECT_FLOAT_EQ(terrain.lakes[0].level, 12.5f);
    EXPECT_EQ(lakeAt(0, 1), 0);
    EXPECT_EQ(lakeAt(1, 2), 0);  // one corner on the ridge, the others under water
    // Tile (2, 1) has all four corners on the ridge at 200, so it stays dry.
    EXPECT_EQ(lakeAt(2, 1), -1);
    // A tile off the map reports no lake.
    EXPECT_EQ(lakeAt(9, 9), -1);
    // Removing the lake also clears what lakeAt reads, so the flooded tiles report −1 again.
    removeLake(0);
    EXPECT_TRUE(terrain.lakes.empty());
    EXPECT_EQ(lakeAt(0, 1), -1);
}

// ---- The heightmap as a device-independent bitmap ----

struct DibLayout {
    // A negative height means the rows are stored top-down, as makeDib reads it; bits is 8, 16, 24
    // or 32 in the cases.
    int32_t width, height;
    uint16_t bits;
    // Written into the header's compression field; 0 is uncompressed, and the case with 1 must be
    // refused.
    uint32_t compression = 0;
    uint32_t colours = 0;  // palette entries for 8 bits; 0 means 256
};

// A bitmap whose pixel (column, row from the top) has the value value(column, row), as grey; 8-bit
// pixels go through a palette of n entries that stores entry i as grey n − 1 − i.
template <class Value>
std::vector<uint8_t> makeDib(const DibLayout& layout, Value value) {
    // Builds the 40-byte info header with no file header before it, then the palette, then the
    // pixel rows.
    std::vector<uint8_t> out;
    // Appends v in little-endian order, low byte first.
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    u32(40);
    u32(uint32_t(layout.width));
    u32(uint32_t(layout.height));
    // One plane, then the bit count, each written as 16 bits.
    out.push_back(1), out.push_back(0);
    out.push_back(uint8_t(layout.bits)), out.push_back(0);
    u32(layout.compression);
    // The image size and the two resolutions are left at 0.
    for (int i = 0; i < 3; ++i) u32(0);
    u32(layout.colours);
    u32(0);
    // Only 8-bit pictures carry a palette; its length follows the colours field, with 0 meaning
    // 256.
    size_t entries = layout.bits == 8 ? (layout.colours ? layout.colours : 256) : 0;
    for (size_t i = 0; i < entries; ++i) {
        // Reversed greys: entry entries − 1 − v holds grey v. A decoder that took the index as the
        // value would read wrong values; it must go through the palette.
        uint8_t grey = uint8_t(entries - 1 - i);
        out.insert(out.end(), {grey, grey, grey, 0});
    }
    int rows = layout.height < 0 ? -layout.height : layout.height;
    size_t bytes = layout.bits / 8u;
    // Each row is padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, so the
    // stride is 16.
    size_t stride = (size_t(layout.width) * bytes + 3) & ~size_t(3);
    for (int k = 0; k < rows; ++k) {
        // With a positive height the first stored row is the bottom one, rows − 1.
        int row = layout.height < 0 ? k : rows - 1 - k;
        size_t start = out.size();
        for (int column = 0; column < layout.width; ++column) {
            uint8_t v = uint8_t(value(column, row));
            if (layout.bits == 8)
                out.push_back(uint8_t(entries - 1 - v));
            else
                for (size_t b = 0; b < bytes; ++b) out.push_back(b < 3 ? v : 0x77);
        }
        // Pads the row with zeros out to the stride.
        out.resize(start + stride, 0);
    }
    return out;
}

// Gives each pixel a distinct value; the highest on 5 × 3 is 4 × 40 + 2 × 7 + 3 = 177, below 240,
// so the palette of 240 entries still holds every value.
uint8_t sample(int column, int row) {
    return uint8_t(column * 40 + row * 7 + 3);
}

// The expected values row by row from the top, the same order heightValues keeps.
std::vector<uint8_t> sampleValues(int columns, int rows) {
    std::vector<uint8_t> values;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) values.push_back(sample(column, row));
    return values;
}

TEST_F(TerrainEditTest, TheCopiedBitmapIsAGrey8BitPictureBottomUpAndReadsBack) {
    NewMap(2, 1);  // 3 × 2 values: rows of 3 bytes padded to 4
    const uint8_t values[] = {1, 2, 3, 4, 5, 6};
    for (size_t i = 0; i < 6; ++i) setHeightValue(i, values[i]);
    std::vector<uint8_t> dib = encodeHeightmapDib();
    // A 40-byte header, 256 palette entries of 4 bytes, and two rows of 3 pixels padded to 4.
    ASSERT_EQ(dib.size(), 40u + 1024u + 8u);
    // Header size 40, width 3, height 2 (positive, so bottom-up), one plane and 8 bits, all
    // little-endian.
    const uint8_t header[16] = {40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0};
    EXPECT_EQ(std::memcmp(dib.data(), header, 16), 0);
    // The colours field at offset 32 holds 256, as bytes 0 and 1.
    EXPECT_EQ(dib[32], 0);  // 256 colours used
    EXPECT_EQ(dib[33], 1);
    // Unlike the one makeDib writes, this palette runs straight: entry 200 starts with grey 200.
    EXPECT_EQ(dib[40 + 4 * 200], 200);  // grey palette
    const uint8_t rows[8] = {4, 5, 6, 0, 1, 2, 3, 0};  // the last heightmap row first
    EXPECT_EQ(std::memcmp(dib.data() + 40 + 1024, rows, 8), 0);
    std::vector<uint8_t> read;
    // Reading the picture back with the map's size gives the values unchanged.
    ASSERT_EQ(decodeHeightmapDib(dib.data(), dib.size(), 3, 2, read), DibRead::Ok);
    EXPECT_EQ(read, terrain.heightValues);
}

TEST_F(TerrainEditTest, PastedBitmapsOfEachDepthGiveTheMeanOfTheirColours) {
    struct Case {
        const char* why;
        DibLayout layout;
    };
    const Case cases[] = {
        {"8 bits through a full palette", {5, 3, 8}},
        {"8 bits with a palette of 240 entries", {5, 3, 8, 0, 240}},
        {"24 bits, rows padded", {5, 3, 24}},
        {"32 bits, the fourth byte ignored", {5, 3, 32}},
        {"rows stored top-down", {5, -3, 24}},
    };
    for (const Case& c : cases) {
        // Every layout encodes the same sample picture, so each must decode to the same values.
        std::vector<uint8_t> dib = makeDib(c.layout, sample);
        std::vector<uint8_t> read;
        ASSERT_EQ(decodeHeightmapDib(dib.data(), dib.size(), 5, 3, read), DibRead::Ok) << c.why;
        EXPECT_EQ(read, sampleValues(5, 3)) << c.why;
    }
    // Colour bytes 30, 60, 91 → 181 / 3 = 60.
    std::vector<uint8_t> dib = makeDib({1, 1, 24}, [](int, int) { return 0; });
    // Blue, green and red differ, so the value read back is their mean, truncated.
    dib[dib.size() - 4] = 30, dib[dib.size() - 3] = 60, dib[dib.size() - 2] = 91;
    std::vector<uint8_t> read;
    ASSERT_EQ(decodeHeightmapDib(dib.data(), dib.size(), 1, 1, read), DibRead::Ok);
    EXPECT_EQ(read, std::vector<uint8_t>{60});
}

TEST_F(TerrainEditTest, BitmapsThatDoNotFitAreRefusedAndNothingIsReadPastTheirEnd) {
    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
        DibRead expected;
    };
    // A valid 5 × 3 picture of 24 bits: 40 + 3 × 16 = 88 bytes.
    std::vector<uint8_t> good = makeDib({5, 3, 24}, sample);
    // A palette of 4 entries, with every pixel at index 3.
    std::vector<uint8_t> badIndex = makeDib({5, 3, 8, 0, 4}, [](int, int) { return 0; });
    // Offset 40 + 16 is the first pixel byte after the header and the 16-byte palette.
    badIndex[40 + 4 * 4] = 200;  // an index beyond the 4 entries
    std::vector<uint8_t> hugeHeader = good;
    // Setting byte 1 of the header size makes it 0x1028, which is 4136, far beyond the 88 bytes.
    hugeHeader[1] = 0x10;
    const Case cases[] = {
        {"empty", {}, DibRead::NotABitmap},
        {"a header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 39), DibRead::NotABitmap},
        {"the last row cut short", std::vector<uint8_t>(good.begin(), good.end() - 1), DibRead::NotABitmap},
        {"a header longer than the bytes", hugeHeader, DibRead::NotABitmap},
        {"another width", makeDib({4, 3, 24}, sample), DibRead::WrongSize},
        {"another height", makeDib({5, 4, 24}, sample), DibRead::WrongSize},
        {"compressed", makeDib({5, 3, 24, 1}, sample), DibRead::Unsupported},
        {"16 bits", makeDib({5, 3, 16}, sample), DibRead::Unsupported},
        {"a palette index beyond the palette", badIndex, DibRead::NotABitmap},
        {"more than 256 colours", makeDib({5, 3, 8, 0, 300}, sample), DibRead::NotABitmap},
    };
    for (const Case& c : cases) {
        // read starts as {42}, so any write by a refused decode shows up.
        std::vector<uint8_t> read{42};
        EXPECT_EQ(decodeHeightmapDib(c.bytes.data(), c.bytes.size(), 5, 3, read), c.expected) << c.why;
        EXPECT_EQ(read, std::vector<uint8_t>{42}) << c.why << ": refused bitmaps leave the values";
    }
}

}  // namespace
