// The terrain model: the height query, the lake fill, the minimap, new maps, the parts that
// drawing walks, and freeing the map.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "images/bitmap.h"
#include "tests/support/fatal_capture.h"
#include "tests/unit/terrain/terrain_fixture.h"

namespace {

// Counts the strips the terrain asks for and releases.
class PartRecorder : public NULLRenderer {
  public:
    std::vector<MapPart> created;
    int freed = 0;
    void CreateMapPart(MapPart* part, int x, int z, int w, int h) override {
        EXPECT_EQ(part->x, x);
        EXPECT_EQ(part->w, w);
        created.push_back({x, z, w, h, part->tileLists});
    }
    void FreeMapPart(MapPart*) override { ++freed; }
};

using MapTest = TerrainTest;

// Sets every height value from a function of column and row, with height scale 1.
template <typename F>
void setHeights(F valueAt) {
    terrain.heightScale = 1.0f;
    for (uint32_t row = 0; row <= terrain.height; ++row)
        for (uint32_t column = 0; column <= terrain.width; ++column)
            setHeightValue(size_t(row) * (terrain.width + 1) + column, uint8_t(valueAt(column, row)));
}

TEST_F(MapTest, GetHeightInterpolatesAndClampsToTheBorder) {
    EXPECT_EQ(GetHeight(1.0f, 1.0f), 0.0f);  // no map
    NewMap(3, 2);
    terrain.edge = 1;
    // Corner (c, r) lies at x = (c - 1) * 5, z = (1 - r) * 5.
    setHeights([](uint32_t c, uint32_t r) { return r * 40 + c * 10; });
    struct Case {
        float x, z, expected, tolerance;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0.0f, 0.0f, 50.0f, 0.0f},     // corner (1, 1), where the playable area starts
        {-5.0f, 5.0f, 0.0f, 0.0f},     // corner (0, 0), the far-left corner of the edge band
        {2.5f, 0.0f, 55.0f, 0.0f},     // halfway along a row
        {0.0f, -2.5f, 70.0f, 0.0f},    // halfway along a column
        {2.5f, -2.5f, 75.0f, 0.0f},    // the middle of a tile
        {1.0f, 4.0f, 20.0f, 1e-4f},    // 12 across row 0 and 52 across row 1, a fifth of the way down
        {10.0f, -5.0f, 110.0f, 0.1f},  // corner (3, 2): clamped just inside the last row and column
        {1000.0f, 1000.0f, 30.0f, 0.02f}, {-1000.0f, -1000.0f, 80.0f, 0.05f},
        {-1000.0f, 2.5f, 20.0f, 0.0f},    {nan, 0.0f, 40.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GetHeight(c.x, c.z), c.expected, c.tolerance) << c.x << " " << c.z;
}

// One row of six tiles whose corner heights are the same in both corner rows.
void makeStrip(const std::vector<int>& columnHeights) {
    NewMap(uint32_t(columnHeights.size() - 1), 1);
    setHeights([&](uint32_t c, uint32_t) { return columnHeights[c]; });
}

struct Water {
    int lake;
    float level;
    int submerged;
    bool operator==(const Water&) const = default;
};

std::vector<Water> water() {
    std::vector<Water> out;
    for (const Tile& tile : terrain.tiles) out.push_back({tile.lake, tile.waterLevel, tile.submerged});
    return out;
}

TEST_F(MapTest, LakesSpreadOverTilesWithACornerBelowTheirLevel) {
    makeStrip({0, 0, 10, 10, 0, 0, 0});
    const Water dry{-1, -1.0f, 0};
    struct Case {
        const char* what;
        std::vector<Lake> lakes;
        std::vector<Water> expected;
    };
    const Case cases[] = {
        {"no lakes", {}, {dry, dry, dry, dry, dry, dry}},
        {"stops at a tile without a low corner",
         {{2.5f, 5.0f, 2.5f}},
         {{0, 5, 1}, {0, 5, 0}, dry, dry, dry, dry}},
        {"seeded at the last tile, spreading left",
         {{29.9f, 3.0f, 4.9f}},
         {dry, dry, dry, {0, 3, 0}, {0, 3, 1}, {0, 3, 1}}},
        {"a higher later lake takes over, a lower one does not",
         {{2.5f, 5.0f, 2.5f}, {7.5f, 8.0f, 2.5f}, {2.5f, 2.0f, 2.5f}},
         {{1, 8, 1}, {1, 8, 0}, dry, dry, dry, dry}},
        {"at or below every corner of its seed covers nothing",
         {{12.5f, 10.0f, 2.5f}, {2.5f, 0.0f, 2.5f}},
         {dry, dry, dry, dry, dry, dry}},
        {"seeds outside the map cover nothing",
         {{-7.5f, 50.0f, 2.5f}, {30.0f, 50.0f, 2.5f}, {2.5f, 50.0f, 10.0f}, {2.5f, 50.0f, 0.0f}},
         {dry, dry, dry, dry, dry, dry}},
        {"the integer part of a seed just left of the map is column 0",
         {{-2.0f, 1.0f, 2.5f}},
         {{0, 1, 1}, {0, 1, 0}, dry, dry, dry, dry}},
    };
    for (const Case& c : cases) {
        terrain.lakes = c.lakes;
        FloodLakes();
        EXPECT_EQ(water(), c.expected) << c.what;
    }
}

TEST_F(MapTest, LakePositionsCountTheEdgeBand) {
    // Tile 3 is a wall between two basins; x = 12.5 is tile 2 whatever the edge band.
    makeStrip({0, 0, 0, 10, 10, 0, 0});
    terrain.edge = 2;
    terrain.lakes = {{12.5f, 1.0f, 2.5f}};
    FloodLakes();
    std::vector<int> lakes;
    for (const Tile& tile : terrain.tiles) lakes.push_back(tile.lake);
    EXPECT_EQ(lakes, (std::vector<int>{0, 0, 0, -1, -1, -1}));
}

TEST_F(MapTest, ALakeOverALargeMapFillsItWithoutRecursion) {
    NewMap(512, 512);
    terrain.lakes = {{1280.0f, 1.0f, 1280.0f}};
    FloodLakes();
    for (const Tile& tile : terrain.tiles) ASSERT_TRUE(tile.lake == 0 && tile.submerged);

    // A winding channel: every other row is a wall with one gap, at alternate ends.
    NewMap(64, 64);
    setHeights([](uint32_t c, uint32_t r) {
        bool wall = r % 4 == 2 || r % 4 == 3;
        bool gap = (r / 4) % 2 ? c == 0 : c == 64;
        return wall && !gap ? 100 : 0;
    });
    terrain.lakes = {{2.5f, 50.0f, 320.0f - 2.5f}};
    FloodLakes();
    for (uint32_t row = 0; row < 64; ++row)
        for (uint32_t column = 0; column < 64; ++column) {
            bool wallRow = row % 4 == 2;  // tile rows whose four corners are all in the wall
            bool gap = (row / 4) % 2 ? column < 1 : column >= 63;
            EXPECT_EQ(terrain.tile(column, row).lake, wallRow && !gap ? -1 : 0) << column << " " << row;
        }
}

// The minimap of a 4 × 2 area into 8 × 8 pixels: 4 rows from row 2, 8 columns; heightmap rows
// 0 0 1 2 and columns 0 0 1 1 2 3 3 4; tile rows 0 0 1 1 and columns 0 0 1 1 2 2 3 3.
std::vector<uint8_t> expectedWideMinimap() {
    const int heightRows[4] = {0, 0, 1, 2}, heightColumns[8] = {0, 0, 1, 1, 2, 3, 3, 4};
    std::vector<uint8_t> pixels(8 * 8 * 3, 0);
    for (int k = 0; k < 4; ++k)
        for (int m = 0; m < 8; ++m) {
            int value = heightRows[k] * 40 + heightColumns[m] * 10;
            uint8_t* p = &pixels[size_t((2 + k) * 8 + m) * 3];
            p[1] = uint8_t((value * 3 >> 2) + 64);
            p[2] = k >= 2 && m >= 6 ? 255 : 0;  // the lake on tile (3, 1)
        }
    return pixels;
}

std::vector<uint8_t> pixelsOf(const Bitmap* b) {
    return std::vector<uint8_t>(b->pixels, b->pixels + size_t(b->w) * size_t(b->h) * 3);
}

TEST_F(MapTest, MinimapFitsTheAreaIntoTheSquare) {
    NewMap(4, 2);
    setHeights([](uint32_t c, uint32_t r) { return r * 40 + c * 10; });
    terrain.tile(3, 1).lake = 0;
    BitmapPtr whole(MakeMinimap(8, true));
    EXPECT_EQ(whole->format, kBitmapR8G8B8);
    EXPECT_EQ(pixelsOf(whole.get()), expectedWideMinimap());

    // Without edges the same area inside an edge band of other heights gives the same picture.
    NewMap(6, 4);
    terrain.edge = 1;
    setHeights([](uint32_t c, uint32_t r) {
        return c == 0 || r == 0 || c == 6 || r == 4 ? 250 : (r - 1) * 40 + (c - 1) * 10;
    });
    terrain.tile(4, 2).lake = 0;
    terrain.tile(5, 3).lake = 0;  // in the edge band
    BitmapPtr playable(MakeMinimap(8, false));
    EXPECT_EQ(pixelsOf(playable.get()), expectedWideMinimap());
}

TEST_F(MapTest, MinimapOfATallAreaIsCentredAcross) {
    NewMap(2, 4);
    BitmapPtr tall(MakeMinimap(8, true));
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(tall->pixels[size_t(row * 8 + column) * 3 + 1], column >= 2 && column < 6 ? 64 : 0)
                << row << " " << column;

    terrain.edge = 1;  // no playable area left
    BitmapPtr none(MakeMinimap(4, false));
    EXPECT_EQ(pixelsOf(none.get()), std::vector<uint8_t>(48, 0));
}

TEST_F(MapTest, NewMapHasTheDefaultLightFogAndSky) {
    NewMap(3, 2);
    EXPECT_EQ(terrain.width, 3u);
    EXPECT_EQ(terrain.height, 2u);
    EXPECT_EQ(terrain.edge, 0u);
    EXPECT_EQ(terrain.heightScale, 0.25f);
    EXPECT_EQ(terrain.fogColour, (159u << 16) | (197u << 8) | 230u);
    EXPECT_EQ(terrain.sunColour, 0xFFFFFFu);
    EXPECT_EQ(terrain.sunVector[0], 1.0f);
    EXPECT_EQ(terrain.sunVector[2], 1.0f);
    EXPECT_EQ(terrain.skyDirectory, "Maps\\Sky Textures\\Bright Cloudy Blue Sky\\");
    EXPECT_TRUE(terrain.lakes.empty());
    EXPECT_TRUE(terrain.mapPath.empty());
    EXPECT_EQ(terrain.mapName, "orvale_NewMap");
    EXPECT_EQ(terrain.heights, std::vector<float>(12, 0.0f));
    for (const Tile& tile : terrain.tiles) {
        EXPECT_EQ(tile.texture, textureDatabase.findGroup("Grass")->find(1));
        EXPECT_EQ(tile.rotation + tile.xflip + tile.zflip, 0);
        EXPECT_EQ(tile.waterLevel, -1.0f);
    }
    EXPECT_EQ(terrain.tile(2, 1).x, 2);
    EXPECT_EQ(terrain.tile(2, 1).z, 1);
    EXPECT_EQ(fatalMessageOf([] { NewMap(0, 5); }).rfind("The map \"orvale_NewMap\" has 0 x 5 tiles", 0), 0u);
}

TEST_F(MapTest, PartsCoverTheMapAndListTheirTilesByImage) {
    PartRecorder recorder;
    struct Restore {
        IRenderer* previous = renderer;
        ~Restore() {
            FreeMap();
            renderer = previous;
        }
    } restore;
    renderer = &recorder;
    NewMap(33, 33);
    ASSERT_EQ(terrain.parts.size(), 4u);
    EXPECT_EQ(terrain.partsAcross, 2);
    struct Rect {
        int x, z, w, h;
    };
    const Rect expected[] = {{0, 0, 32, 32}, {32, 0, 1, 32}, {0, 32, 32, 1}, {32, 32, 1, 1}};
    ASSERT_EQ(recorder.created.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const MapPart& part = terrain.parts[size_t(i)];
        EXPECT_EQ(part.x, expected[i].x);
        EXPECT_EQ(part.z, expected[i].z);
        EXPECT_EQ(part.w, expected[i].w);
        EXPECT_EQ(part.h, expected[i].h);
        EXPECT_EQ(recorder.created[size_t(i)].z, expected[i].z);
        EXPECT_EQ(recorder.created[size_t(i)].h, expected[i].h);
    }

    // Rock 7 is image 1: its tiles are listed in row-major order within their part.
    TextureEntry* rock = textureDatabase.findGroup("Rock")->find(7);
    for (auto [c, r] : {std::pair{5, 9}, {3, 2}, {31, 2}, {32, 32}})
        terrain.tile(uint32_t(c), uint32_t(r)).texture = rock;
    BuildParts();
    EXPECT_EQ(recorder.freed, 4);
    const TileList& rocks = terrain.parts[0].tileLists->images[1];
    ASSERT_EQ(rocks.count, 3);
    EXPECT_EQ(rocks.first, &terrain.tile(3, 2));
    EXPECT_EQ(rocks.first->nextInList, &terrain.tile(31, 2));
    EXPECT_EQ(rocks.last, &terrain.tile(5, 9));
    EXPECT_EQ(terrain.parts[0].tileLists->images[0].count, 32 * 32 - 3);
    EXPECT_EQ(terrain.parts[3].tileLists->images[1].first, &terrain.tile(32, 32));
    EXPECT_EQ(terrain.tile(32, 32).lists, terrain.parts[3].tileLists);
    EXPECT_EQ(terrain.parts[1].tileLists->images.size(), 3u);

    // A new texture moves the tile to the list of its image.
    setTileTexture(terrain.tile(3, 2), textureDatabase.findGroup("Sand dunes")->find(1));
    EXPECT_EQ(rocks.count, 2);
    EXPECT_EQ(rocks.first, &terrain.tile(31, 2));
    EXPECT_EQ(rocks.first->previousInList, nullptr);
    EXPECT_EQ(terrain.parts[0].tileLists->images[2].first, &terrain.tile(3, 2));

    settings.mapMaxPartSize[0] = 16;
    settings.mapMaxPartSize[1] = 8;
    BuildParts();
    EXPECT_EQ(terrain.partsAcross, 3);
    EXPECT_EQ(terrain.partsDown, 5);
    EXPECT_EQ(terrain.parts.back().w, 1);
    EXPECT_EQ(terrain.parts.back().h, 1);

    // Sizes beyond what 16-bit strip indices can number, or below one tile, are held in range.
    settings.mapMaxPartSize[0] = 1000;
    settings.mapMaxPartSize[1] = 0;
    BuildParts();
    EXPECT_EQ(terrain.partWidth, kMaxPartSide);
    EXPECT_EQ(terrain.partHeight, 1);
    EXPECT_EQ(terrain.partsDown, int(terrain.height));

    FreeMap();
    EXPECT_EQ(recorder.freed, 4 + 4 + 15 + 33);
}

TEST_F(MapTest, FreeMapForgetsTheMapAndItsDatabase) {
    NewMap(4, 4);
    terrain.lakes = {{1, 2, 3}};
    FreeMap();
    EXPECT_FALSE(terrain.loaded());
    EXPECT_TRUE(terrain.tiles.empty());
    EXPECT_TRUE(terrain.lakes.empty());
    EXPECT_TRUE(terrain.parts.empty());
    EXPECT_TRUE(textureDatabase.groups.empty());
    EXPECT_EQ(textureDatabase.imageCount(), 0);
    EXPECT_EQ(terrainHeightGrid.heights, nullptr);
    EXPECT_EQ(terrainFogColour(), 0u);
    EXPECT_EQ(GetHeight(0, 0), 0.0f);
}

}  // namespace
