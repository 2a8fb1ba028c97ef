// The terrain editor's brush highlight (which tiles each mode marks under the mouse) and the minimap's
// picture: the objects as dots of their player's colour, and its pixels turned back into world points.

#include <cstring>

#include "editor/city_creator.h"
#include "editor/editor.h"
#include "editor/terrain_editor.h"
#include "images/bitmap.h"
#include "render/scene.h"
#include "shell/window.h"
#include "tests/unit/world/world_test_support.h"

namespace {

class TerrainEditorTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        allocateMap(8, 4);
        terrain.edge = 1;
    }
    void TearDown() override {
        editor = EditorState{};
        terrainTools = TerrainEditorState{};
        terrainDrawing.brush = BrushHighlight{};
        scenePicking.terrainPoint = TerrainPoint{};
        sceneRequests.terrainPointWanted = false;
        WorldTest::TearDown();
    }
    // The tiles the highlight marks, row by row ('#' marked, '.' not).
    std::string marked() {
        std::string rows;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 8; ++column)
                rows += terrainDrawing.brush.covers && terrainDrawing.brush.covers(column, row) ? '#' : '.';
            rows += '\n';
        }
        return rows;
    }
};

TEST_F(TerrainEditorTest, TheBrushHighlightMarksWhatEachModeWouldChange) {
    struct Case {
        const char* why;
        int tool, size, shape;
        bool shown, corners;
        const char* tiles;
    };
    // World (12, 7) with the edge of 1 is tool cell column trunc(2.4 + 1) = 3, row trunc(4 − 2.4) = 1.
    const Case cases[] = {
        {"texture, square 3", kToolTexture, 3, kBrushSquare, true, false, "..###...\n..###...\n..###...\n........\n"},
        {"elevate marks corners", kToolElevate, 2, kBrushSquare, true, true, "..##....\n..##....\n........\n........\n"},
        {"equalize, circle 4", kToolEqualize, 4, kBrushCircle, true, true, "..###...\n.####...\n..###...\n........\n"},
        {"autotile marks the tool cell alone", kToolAutotile, 5, kBrushSquare, true, false,
         "........\n...#....\n........\n........\n"},
        {"the lake tools mark nothing", kToolLakeAdd, 3, kBrushSquare, false, false,
         "........\n........\n........\n........\n"},
        {"neither does selecting", kToolDefault, 3, kBrushSquare, false, false, "........\n........\n........\n........\n"},
    };
    scenePicking.terrainPoint = TerrainPoint{{12.0f, 0.0f, 7.0f}, true, true};
    for (const Case& c : cases) {
        editor.tool = c.tool;
        terrainTools.brushSize = c.size;
        terrainTools.brushShape = c.shape;
        updateTerrainTool();
        EXPECT_EQ(terrainDrawing.brush.shown, c.shown) << c.why;
        if (c.shown) {
            EXPECT_EQ(terrainDrawing.brush.cornerMarkers, c.corners) << c.why;
        }
        EXPECT_EQ(marked(), c.tiles) << c.why;
        EXPECT_EQ(sceneRequests.terrainPointWanted, isTerrainTool(c.tool)) << c.why;
    }
    // The city creator marks the outline of its square, size + 2 tiles from the tool cell: with a
    // city of size 2 only the square's right column (7) lies on this small map.
    editor.tool = kToolCity;
    cityTool.size = 2;
    updateTerrainTool();
    EXPECT_TRUE(terrainDrawing.brush.shown);
    EXPECT_FALSE(terrainDrawing.brush.cornerMarkers);
    EXPECT_EQ(marked(), ".......#\n.......#\n.......#\n.......#\n");
    EXPECT_TRUE(sceneRequests.terrainPointWanted);
    setCitySize(1);  // a city is never smaller than 2: reach 3 would mark column 6 instead
    updateTerrainTool();
    EXPECT_EQ(marked(), ".......#\n.......#\n.......#\n.......#\n");
    cityTool = CityCreatorState{};

    // Outside the playable area nothing is marked.
    editor.tool = kToolTexture;
    scenePicking.terrainPoint.inPlayableArea = false;
    updateTerrainTool();
    EXPECT_FALSE(terrainDrawing.brush.shown);
}

TEST_F(TerrainEditorTest, TheMinimapShowsObjectsInTheirPlayersColour) {
    GameObject* level = makeLevel(1);
    GameObject* walker = make(kCharacter, "Walker", level, 7);
    walker->placement.position[0] = 15.0f;  // tile 3 of the playable area
    walker->placement.position[2] = 5.0f;   // tile 1
    walker->colourIndex = 3;                // red
    GameObject* lost = make(kCharacter, "Walker", level, 8);
    lost->placement.position[0] = -40.0f;  // off the picture: left out
    struct Case {
        bool edges;
        int column, row;
    };
    // Without edges the 6 × 2 playable tiles fill 64 × 21 pixels from row 22: column 64 × 3 / 6 = 32,
    // row 64 − 22 − 1 − 21 × 1 / 2 = 31. With edges the 8 × 4 tiles fill 64 × 32 from row 16, the
    // object at tiles (4, 2): column 32, row 64 − 16 − 1 − 16 = 31.
    for (const Case c : {Case{false, 32, 31}, Case{true, 32, 31}}) {
        BitmapPtr picture(minimapPicture(64, c.edges, true));
        ASSERT_EQ(picture->format, kBitmapB8G8R8A8);
        const uint8_t* pixel = picture->pixels + (size_t(c.row) * 64 + size_t(c.column)) * 4;
        EXPECT_EQ(pixel[0], 0) << c.edges;
        EXPECT_EQ(pixel[1], 0) << c.edges;
        EXPECT_EQ(pixel[2], 255) << c.edges;
        EXPECT_EQ(pixel[3], 255) << c.edges;
        BitmapPtr without(minimapPicture(64, c.edges, false));
        EXPECT_NE(without->pixels[(size_t(c.row) * 64 + size_t(c.column)) * 4 + 2], 255) << c.edges;
        // Nothing else differs: the lost object drew nothing.
        int differing = 0;
        for (size_t i = 0; i < size_t(64) * 64 * 4; ++i) differing += picture->pixels[i] != without->pixels[i];
        EXPECT_LE(differing, 4) << c.edges;
    }
}

TEST_F(TerrainEditorTest, MinimapPixelsTurnBackIntoWorldPoints) {
    struct Case {
        bool edges;
        float px, py, x, z;
    };
    const Case cases[] = {
        {false, 0, 22, 0, 10},    // the playable area's far left corner
        {false, 32, 43, 15, 0},   // the near edge, halfway across
        {true, 0, 16, -5, 15},    // with the edge band: its corner lies outside the playable area
        {true, 64, 48, 35, -5},
    };
    for (const Case& c : cases) {
        float x = 0.0f, z = 0.0f;
        ASSERT_TRUE(minimapPointToWorld(64, c.edges, c.px, c.py, &x, &z));
        EXPECT_FLOAT_EQ(x, c.x) << c.px << ", " << c.py;
        EXPECT_FLOAT_EQ(z, c.z) << c.px << ", " << c.py;
    }
    FreeMap();
    float x = 0.0f, z = 0.0f;
    EXPECT_FALSE(minimapPointToWorld(64, true, 1, 1, &x, &z));
}

}  // namespace
