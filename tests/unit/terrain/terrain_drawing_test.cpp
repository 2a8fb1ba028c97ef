// Terrain drawing without a device: which parts and tiles are drawn, how each corner is lit and
// textured, and what goes to the renderer for the tiles, the brush and the lakes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "render/camera.h"
#include "tests/support/recording_renderer.h"
#include "tests/unit/terrain/terrain_fixture.h"

namespace {

class TerrainDrawingTest : public TerrainTest {
  protected:
    void SetUp() override {
        TerrainTest::SetUp();
        settings = Settings{};
        renderer = &recording;
        terrainDrawing = TerrainDrawing{};
        prepareTerrainDrawing();  // the batch and the grid texture, as start-up makes them
    }
    void TearDown() override {
        releaseTerrainDrawing();
        terrainDrawing = TerrainDrawing{};
        TerrainTest::TearDown();
    }

    // Every corner at the same height value (height scale 1).
    static void flatten(uint8_t value) {
        terrain.heightScale = 1.0f;
        for (size_t i = 0; i < terrain.heightValues.size(); ++i) setHeightValue(i, value);
    }
    static TerrainView viewFrom(const CameraPose& camera) {
        CameraMatrices matrices = cameraMatrices(camera, 800, 600);
        return TerrainView{terrainToWorldMatrix() * matrices.viewProjection, camera.x, camera.z};
    }
    // Looking down on a 4 × 3 map from above its middle, so that every tile is on screen.
    static TerrainView overTheSmallMap() { return viewFrom(CameraPose{10, 40, -2, -1.3f, 0, 0}); }
    static TextureEntry* entry(const char* group, int id) { return textureDatabase.findGroup(group)->find(id); }

    RecordingRenderer recording;
};

// The sample database's "Grass" 3 lies at (128, 0) in its image, 64 texels square.
constexpr float U0 = 128.5f / 256, U1 = 191.5f / 256, V0 = 0.5f / 256, V1 = 63.5f / 256;

TEST_F(TerrainDrawingTest, TextureCornersFollowTheTilesRotationAndFlips) {
    NewMap(2, 2);
    struct Case {
        int rotation, xflip, zflip;
        // At corners (column, row), (column + 1, row), (column + 1, row + 1), (column, row + 1).
        float uv[4][2];
    } cases[] = {
        {0, 0, 0, {{U0, V0}, {U1, V0}, {U1, V1}, {U0, V1}}},
        {1, 0, 0, {{U0, V1}, {U0, V0}, {U1, V0}, {U1, V1}}},  // (umin, vmin) moves to (column + 1, row)
        {2, 0, 0, {{U1, V1}, {U0, V1}, {U0, V0}, {U1, V0}}},
        {3, 0, 0, {{U1, V0}, {U1, V1}, {U0, V1}, {U0, V0}}},
        {0, 0, 1, {{U1, V0}, {U0, V0}, {U0, V1}, {U1, V1}}},  // the z-flip exchanges u
        {0, 1, 0, {{U0, V1}, {U1, V1}, {U1, V0}, {U0, V0}}},  // the x-flip exchanges v
        {1, 1, 1, {{U1, V0}, {U1, V1}, {U0, V1}, {U0, V0}}},  // flips first, then the turn
    };
    for (const Case& c : cases) {
        Tile& tile = terrain.tile(1, 0);
        setTileTexture(tile, entry("Grass", 3));
        tile.rotation = uint8_t(c.rotation);
        tile.xflip = uint8_t(c.xflip);
        tile.zflip = uint8_t(c.zflip);
        float uv[4][2];
        tileTextureCoordinates(tile, uv);
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_FLOAT_EQ(uv[corner][0], c.uv[corner][0]) << "rotation " << c.rotation << " corner " << corner;
            EXPECT_FLOAT_EQ(uv[corner][1], c.uv[corner][1]) << "rotation " << c.rotation << " corner " << corner;
        }
    }
}

TEST_F(TerrainDrawingTest, TheEdgeBandIsLitAtHalfBrightness) {
    NewMap(8, 6);
    terrain.edge = 2;
    flatten(20);
    terrain.sunVector[0] = 0, terrain.sunVector[1] = 3, terrain.sunVector[2] = 0;  // straight down on flat ground
    // Columns 0 and 1 and from width − 1 on lie in the band; so do rows 0, 1, 5 and 6.
    const uint8_t byColumn[9] = {127, 127, 255, 255, 255, 255, 255, 127, 127};
    for (uint32_t column = 0; column <= 8; ++column) {
        EXPECT_EQ(cornerBrightness(column, 3), byColumn[column]) << "column " << column;
    }
    const uint8_t byRow[7] = {127, 127, 255, 255, 255, 127, 127};
    for (uint32_t row = 0; row <= 6; ++row) EXPECT_EQ(cornerBrightness(3, row), byRow[row]) << "row " << row;
}

TEST_F(TerrainDrawingTest, ACornerIsLitByTheQuadrantsAroundItThatExist) {
    NewMap(3, 3);
    terrain.heightScale = 1.0f;
    // The last row of corners stands 10 higher than the rest.
    for (uint32_t column = 0; column <= 3; ++column) setHeightValue(3 * 4 + column, 10);
    terrain.sunVector[0] = 0, terrain.sunVector[1] = 0, terrain.sunVector[2] = 1;
    struct Case {
        const char* what;
        uint32_t row;
        uint8_t expected;
    } cases[] = {
        // Flat around it: n = (0, 1, 0), e = (0 + 1) / 2.
        {"first row, only the lower quadrants", 0, 127},
        // (0, 5, 0) twice above and (0, 5, 10) twice below: n = (0, 0.7071, 0.7071), e = 0.8536.
        {"below the step", 2, 217},
        // Only the upper quadrants, each (0, 5, 10): n = (0, 0.4472, 0.8944), e = 0.9472.
        {"outer row without a down neighbour", 3, 241},
    };
    for (const Case& c : cases) EXPECT_EQ(cornerBrightness(1, c.row), c.expected) << c.what;
    // A sun vector a damaged file made NaN lights nothing in particular and breaks nothing.
    terrain.sunVector[0] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(cornerBrightness(1, 1), 127);
}

TEST_F(TerrainDrawingTest, OnlyPartsNearTheCameraAndInFrontOfItAreVisited) {
    NewMap(100, 100);  // 4 × 4 parts of at most 32 × 32 tiles; row 0 is the far side
    struct Case {
        const char* what;
        float farZ;
        CameraPose camera;
        std::vector<int> parts;  // row × 4 + column, rows outer
    } cases[] = {
        // Camera part column (10 / 5) / 32 = 0, row (100 − 10 / 5) / 32 = 3; two parts around it.
        {"looking into the map", 250, {10, 50, 10, -0.5f, 0, 0}, {4, 5, 6, 8, 9, 10, 12, 13, 14}},
        {"a shorter far plane reaches one part", 100, {10, 50, 10, -0.5f, 0, 0}, {8, 9, 12, 13}},
        {"looking out of the map: only the camera's row", 250, {10, 5, 10, 0, std::numbers::pi_v<float>, 0},
         {12, 13, 14}},
        {"far outside the map", 250, {-5000, 50, -5000, -0.5f, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        settings.farZValue = c.farZ;
        std::vector<int> seen;
        for (const MapPart* part : visibleParts(viewFrom(c.camera)))
            seen.push_back(int(part - terrain.parts.data()));
        EXPECT_EQ(seen, c.parts) << c.what;
    }
}

TEST_F(TerrainDrawingTest, ATileIsOnScreenWhenOneOfItsCornersIs) {
    NewMap(40, 40);
    TerrainView view = viewFrom(CameraPose{100, 20, 50, -0.3f, 0, 0});  // looking into the map along +z
    const float flat[4] = {0, 0, 0, 0};
    // Tile (20, 20) lies straight ahead; (20, 39) under and behind the camera; (0, 28) far to the left.
    EXPECT_TRUE(tileOnScreen(view, 20, 20, flat));
    EXPECT_FALSE(tileOnScreen(view, 20, 39, flat));
    EXPECT_FALSE(tileOnScreen(view, 0, 28, flat));
    // Corners at the camera's height put the tile ahead on the horizon, still on screen.
    const float raised[4] = {20, 20, 20, 20};
    EXPECT_TRUE(tileOnScreen(view, 20, 20, raised));
}

TEST_F(TerrainDrawingTest, TilesAreDrawnAnImageAtATimeWithTheirOwnTextures) {
    NewMap(4, 3);
    flatten(0);
    for (Tile& tile : terrain.tiles) setTileTexture(tile, entry(tile.x < 2 ? "Grass" : "Rock", tile.x < 2 ? 1 : 7));
    BuildParts();
    recording.clear();
    DrawTerrain(overTheSmallMap());

    TextureHandle grass = entry("Grass", 1)->handle, rock = entry("Rock", 7)->handle;
    ASSERT_NE(grass, rock);
    std::vector<std::string> expected = {"BeginMapDrawing", "BeginBatchDrawing", "SetTexture 0 " + std::to_string(grass),
                                         "Flush 24 36", "SetTexture 0 " + std::to_string(rock), "Flush 24 36"};
    EXPECT_EQ(recording.calls, expected);
    ASSERT_EQ(recording.flushes.size(), 2u);
    // The first quad is tile (0, 0): corners in order, its texture square, full light.
    const RecordingRenderer::Flush& first = recording.flushes[0];
    const float corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        const BatchVertex& v = first.vertices[size_t(i)];
        EXPECT_EQ(v.x, corners[i][0]);
        EXPECT_EQ(v.y, corners[i][1]);
        EXPECT_EQ(v.z, corners[i][2]);
        EXPECT_EQ(v.color & 0xFF000000u, 0xFF000000u);
        EXPECT_EQ(v.color & 0xFF, (v.color >> 8) & 0xFF) << "grey";
    }
    EXPECT_FLOAT_EQ(first.vertices[0].u, 0.5f / 256);
    EXPECT_FLOAT_EQ(first.vertices[1].u, 63.5f / 256);
    const std::vector<uint16_t> firstIndices = {0, 3, 1, 1, 3, 2, 4, 7, 5, 5, 7, 6};
    EXPECT_EQ(std::vector<uint16_t>(first.indices.begin(), first.indices.begin() + 12), firstIndices);
}

TEST_F(TerrainDrawingTest, TheGridTakesTheWholeTextureOnEveryTile) {
    NewMap(4, 3);
    terrainDrawing.showGrid = true;
    recording.clear();
    DrawTerrain(overTheSmallMap());
    EXPECT_EQ(recording.count("SetTexture"), 1) << "the grid texture only";
    ASSERT_EQ(recording.flushes.size(), 1u) << "one image, the first group's";
    const RecordingRenderer::Flush& flush = recording.flushes[0];
    EXPECT_EQ(flush.texture, GetTexture("grid.tga", 0));
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (size_t i = 0; i < flush.vertices.size(); ++i) {
        EXPECT_EQ(flush.vertices[i].u, uv[i % 4][0]);
        EXPECT_EQ(flush.vertices[i].v, uv[i % 4][1]);
    }
}

TEST_F(TerrainDrawingTest, LakesCoverTheirTilesAtTheWaterLevelEvenBelowTheGround) {
    NewMap(4, 3);
    flatten(10);
    terrain.fogColour = 0x102030;
    Tile& dry = terrain.tile(2, 1);
    dry.lake = 0;
    dry.waterLevel = 4.0f;  // below all four corners: the depth test will hide it
    Tile& wet = terrain.tile(3, 2);
    wet.lake = 0;
    wet.waterLevel = 12.0f;
    recording.clear();
    DrawLakes(overTheSmallMap());
    EXPECT_EQ(recording.calls, (std::vector<std::string>{"EnableAlphaBlend", "BeginBatchDrawing", "NoTexture 0",
                                                          "Flush 8 12"}));
    ASSERT_EQ(recording.flushes.size(), 1u);
    const std::vector<BatchVertex>& v = recording.flushes[0].vertices;
    EXPECT_EQ(v[0].x, 2.0f);
    EXPECT_EQ(v[0].z, 1.0f);
    EXPECT_EQ(v[4].x, 3.0f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[size_t(i)].y, 4.0f);
    for (int i = 4; i < 8; ++i) EXPECT_EQ(v[size_t(i)].y, 12.0f);
    for (const BatchVertex& vertex : v) EXPECT_EQ(vertex.color, 0x80102030u) << "the fog colour, half opaque";
}

TEST_F(TerrainDrawingTest, TheBrushMarksWholeTilesOrAQuarterTileAtTheirFirstCorner) {
    NewMap(4, 3);
    terrain.heightScale = 1.0f;
    setHeightValue(1 * 5 + 1, 8);  // corner (1, 1)
    setHeightValue(1 * 5 + 2, 12);  // corner (2, 1): dx = 4
    setHeightValue(2 * 5 + 1, 0);   // corner (1, 2): dz = −8
    terrainDrawing.brush.covers = [](int column, int row) { return column == 1 && row == 1; };
    TerrainView view = overTheSmallMap();

    recording.clear();
    DrawBrushHighlight(view);
    EXPECT_TRUE(recording.calls.empty()) << "not shown";

    terrainDrawing.brush.shown = true;
    DrawBrushHighlight(view);
    ASSERT_EQ(recording.flushes.size(), 1u);
    const std::vector<BatchVertex>& tile = recording.flushes[0].vertices;
    ASSERT_EQ(tile.size(), 4u);
    EXPECT_EQ(tile[0].y, 8.0f);
    EXPECT_EQ(tile[1].y, 12.0f);
    EXPECT_EQ(tile[2].x, 2.0f);
    EXPECT_EQ(tile[0].color, 0x80FFFFFFu);

    terrainDrawing.brush.cornerMarkers = true;
    recording.clear();
    DrawBrushHighlight(view);
    ASSERT_EQ(recording.flushes.size(), 1u);
    const std::vector<BatchVertex>& marker = recording.flushes[0].vertices;
    const float expected[4][3] = {{1, 8.05f, 1}, {1.25f, 9.05f, 1}, {1.25f, 7.05f, 1.25f}, {1, 6.05f, 1.25f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(marker[size_t(i)].x, expected[i][0]);
        EXPECT_FLOAT_EQ(marker[size_t(i)].y, expected[i][1]);
        EXPECT_FLOAT_EQ(marker[size_t(i)].z, expected[i][2]);
    }
}

TEST_F(TerrainDrawingTest, WithoutAMapNothingIsDrawn) {
    recording.clear();
    TerrainView view = overTheSmallMap();
    DrawTerrain(view);
    DrawBrushHighlight(view);
    DrawLakes(view);
    EXPECT_TRUE(recording.calls.empty());
    EXPECT_TRUE(visibleParts(view).empty());
}

}  // namespace
