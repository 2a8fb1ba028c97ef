// The terrain editor's brush as the OpenGL 1 renderer draws it off screen, seen from straight above:
// the tiles the brush would paint are lit up whole, the corners a height brush would move get a
// marker on their tile's first corner, and nothing else changes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/terrain_editor.h"
#include "images/bitmap.h"
#include "render/camera.h"
#include "render/scene.h"
#include "tests/support/offscreen_renderer.h"
#include "tests/unit/terrain/terrain_fixture.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;

class BrushPicture : public TerrainTest {
  protected:
    void SetUp() override {
        TerrainTest::SetUp();
        settings.fog = 0;
        offscreen = std::make_unique<OffscreenRenderer>(kOpenGL1, kWidth, kHeight);
        ASSERT_TRUE(offscreen->ready());
        // Every tile is the sample database's Grass 1, a square of grass.tga: black here.
        BitmapPtr black(CreateBitmap(256, 256, kBitmapB8G8R8A8));
        for (size_t i = 0; i < size_t(256) * 256; ++i) reinterpret_cast<uint32_t*>(black->pixels)[i] = 0xFF000000;
        std::vector<uint8_t> bytes = encodeTGA(black.get());
        writeGameFile(game, "Maps\\Map_Textures\\grass.tga", std::string(bytes.begin(), bytes.end()));
        NewMap(6, 4);
    }
    void TearDown() override {
        editor = EditorState{};
        terrainTools = TerrainEditorState{};
        terrainDrawing.brush = BrushHighlight{};
        scenePicking.terrainPoint = TerrainPoint{};
        FreeMap();
        releaseTerrainDrawing();
        forgetTextures();
        offscreen.reset();
        TerrainTest::TearDown();
    }

    // The mouse over the middle of a tile, the tool's highlight worked out, and the map drawn from
    // straight above with the brush over it.
    Screenshot drawWithBrushAt(int column, int row) {
        float x = float(column) * 5.0f + 2.5f, z = float(terrain.height - uint32_t(row)) * 5.0f - 2.5f;
        scenePicking.terrainPoint = TerrainPoint{{x, 0.0f, z}, true, true};
        updateTerrainTool();
        camera = CameraPose{15.0f, 35.0f, 10.0f, -1.5707f, 0.0f, 0.0f};
        matrices = cameraMatrices(camera, kWidth, kHeight);
        renderer->BeginDrawing();
        TerrainView view{terrainToWorldMatrix() * matrices.viewProjection, camera.x, camera.z};
        renderer->BeginMeshDrawing();
        renderer->SetTransformMatrix(view.transform.data());
        DrawTerrain(view);
        DrawBrushHighlight(view);
        Screenshot shot = offscreen->picture();
        renderer->EndDrawing();
        return shot;
    }
    // Whether the screen is bright at a point of tile (column, row): (fx, fz) is where in the tile,
    // from its north-west corner, in tiles.
    bool brightAt(const Screenshot& shot, int column, int row, float fx, float fz) {
        float north = float(terrain.height - uint32_t(row)) * 5.0f;
        Vec3 at = transformProjective(matrices.viewProjection, {(float(column) + fx) * 5.0f, 0.0f, north - fz * 5.0f});
        int x = int((at.x + 1.0f) * 0.5f * kWidth), y = int((1.0f - at.y) * 0.5f * kHeight);
        uint32_t rgb = shot.at(x, y);
        return channelOf(rgb, 16) > 90 && channelOf(rgb, 8) > 90 && channelOf(rgb, 0) > 90;
    }
    // Each tile as '#' when bright at (fx, fz), '.' when not, row by row.
    std::string tiles(const Screenshot& shot, float fx, float fz) {
        std::string rows;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 6; ++column) rows += brightAt(shot, column, row, fx, fz) ? '#' : '.';
            rows += '\n';
        }
        return rows;
    }

    std::unique_ptr<OffscreenRenderer> offscreen;
    CameraPose camera;
    CameraMatrices matrices;
};

TEST_F(BrushPicture, TexturePaintingLightsTheTilesUnderTheBrush) {
    editor.tool = kToolTexture;
    terrainTools.brushSize = 3;
    Screenshot shot = drawWithBrushAt(2, 1);
    const char* marked = ".###..\n.###..\n.###..\n......\n";
    EXPECT_EQ(tiles(shot, 0.5f, 0.5f), marked);
    EXPECT_EQ(tiles(shot, 0.1f, 0.9f), marked) << "whole tiles";
    shot.save("terrain_brush_texture");
}

TEST_F(BrushPicture, HeightBrushesMarkTheCornersTheyMove) {
    editor.tool = kToolElevate;
    terrainTools.brushSize = 2;
    Screenshot shot = drawWithBrushAt(4, 2);
    // Corners (3..4, 1..2): each marker lies on the first corner of its tile, a quarter tile wide.
    EXPECT_EQ(tiles(shot, 0.1f, 0.1f), "......\n...##.\n...##.\n......\n");
    EXPECT_EQ(tiles(shot, 0.6f, 0.6f), "......\n......\n......\n......\n");
}

TEST_F(BrushPicture, NoBrushWithoutATerrainTool) {
    Screenshot shot = drawWithBrushAt(2, 1);
    EXPECT_EQ(tiles(shot, 0.5f, 0.5f), "......\n......\n......\n......\n");
}

}  // namespace
