// The Direct3D 9 and OpenGL 1 renderers draw the same pictures off screen: every renderer operation
// in a grid of cells, the start screen and a tool window, compared region by region. Where the
// two are meant to differ (the scissor rectangle's row, the mipmap filter of 2D drawing, Direct3D's
// pixel centres for transformed geometry) the difference itself is checked.

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <vector>

#include "files/filesystem.h"
#include "images/bitmap.h"
#include "shell/settings.h"
#include "shell/start_screen.h"
#include "shell/tool_windows.h"
#include "terrain/terrain.h"
#include "tests/support/offscreen_renderer.h"
#include "tests/support/scripted_input.h"
#include "tests/support/start_screen_driver.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kCell = 64;
constexpr int kColumns = 5;
constexpr int kRows = 4;
constexpr int kCanvasWidth = kCell * kColumns;
constexpr int kCanvasHeight = kCell * kRows;
constexpr uint32_t kBackground = 0x00203040;

// ---- Pictures to draw ----------------------------------------------------------------------

BitmapPtr solidBitmap(int w, int h, uint32_t color) {
    BitmapPtr bitmap(CreateBitmap(w, h, kBitmapB8G8R8A8));
    for (int i = 0; i < w * h; ++i) reinterpret_cast<uint32_t*>(bitmap->pixels)[i] = color;
    return bitmap;
}

// Texels whose column and row both leave 1 or 2 after division by 4 are white, the rest black:
// sampled at every fourth texel's corner the top level looks white, its quarter-size level grey.
BitmapPtr sparseDotsBitmap(int side) {
    BitmapPtr bitmap(CreateBitmap(side, side, kBitmapB8G8R8A8));
    auto* pixels = reinterpret_cast<uint32_t*>(bitmap->pixels);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            bool white = (x % 4 == 1 || x % 4 == 2) && (y % 4 == 1 || y % 4 == 2);
            pixels[y * side + x] = white ? 0xFFFFFFFF : 0xFF000000;
        }
    return bitmap;
}

// Opaque white squares of 4 × 4 texels with half-transparent ones between.
BitmapPtr holesBitmap() {
    BitmapPtr bitmap(CreateBitmap(16, 16, kBitmapB8G8R8A8));
    auto* pixels = reinterpret_cast<uint32_t*>(bitmap->pixels);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pixels[y * 16 + x] = (x / 4 + y / 4) % 2 ? 0x80FFFFFF : 0xFFFFFFFF;
    return bitmap;
}

PixelRect cellRect(int column, int row, int inset = 0) {
    return PixelRect{column * kCell + inset, row * kCell + inset, kCell - 2 * inset, kCell - 2 * inset};
}

// Row vectors: (a, b) of [0, 1]² to the cell, b downwards, taken from y (meshes) or z (terrain);
// depth 0.5, w 1.
std::vector<float> cellMatrix(int column, int row, bool fromZ) {
    std::vector<float> m(16, 0.0f);
    m[0] = 2.0f * kCell / kCanvasWidth;
    (fromZ ? m[9] : m[5]) = -2.0f * kCell / kCanvasHeight;
    m[12] = 2.0f * float(column * kCell) / kCanvasWidth - 1.0f;
    m[13] = 1.0f - 2.0f * float(row * kCell) / kCanvasHeight;
    m[14] = 0.5f;
    m[15] = 1.0f;
    return m;
}

// The same placement at eye depth `depth` under a left-handed projection with near 1 and far 250:
// clip w is the depth, clip z what the projection would give it.
std::vector<float> cellMatrixAtDepth(int column, int row, float depth) {
    std::vector<float> m = cellMatrix(column, row, false);
    for (float& element : m) element *= depth;
    m[14] = (depth - 1.0f) * 250.0f / 249.0f;
    m[15] = depth;
    return m;
}

struct Quad {
    float left, top, right, bottom;  // of the cell's [0, 1]², top above bottom on the screen
};

// Appends a quad wound clockwise on the screen, the side mesh drawing shows; reversed when
// `hidden`.
void addMeshQuad(MeshDrawData& mesh, Quad q, bool hidden = false) {
    auto first = uint16_t(mesh.positions.size() / 3);
    float corners[4][2] = {{q.left, q.top}, {q.right, q.top}, {q.right, q.bottom}, {q.left, q.bottom}};
    for (auto& corner : corners) {
        mesh.positions.insert(mesh.positions.end(), {corner[0], corner[1], 0.0f});
        mesh.uvLists[0].insert(mesh.uvLists[0].end(), {corner[0], corner[1]});
    }
    std::vector<uint16_t> order =
        hidden ? std::vector<uint16_t>{0, 2, 1, 0, 3, 2} : std::vector<uint16_t>{0, 1, 2, 0, 2, 3};
    for (uint16_t i : order) mesh.indices.push_back(uint16_t(first + i));
}

// One group per material, each the next quads.
MeshDrawData meshOf(const std::vector<std::pair<MeshMaterial, std::vector<Quad>>>& groups,
                    bool hiddenSecondQuad = false) {
    MeshDrawData mesh;
    mesh.uvLists.resize(1);
    mesh.vertexStarts.push_back(0);
    mesh.indexStarts.push_back(0);
    for (const auto& [material, quads] : groups) {
        for (size_t i = 0; i < quads.size(); ++i) addMeshQuad(mesh, quads[i], hiddenSecondQuad && i == 1);
        mesh.materials.push_back(material);
        mesh.vertexStarts.push_back(int(mesh.positions.size() / 3));
        mesh.indexStarts.push_back(int(mesh.indices.size()));
    }
    return mesh;
}

// Textures of one renderer, made in its context.
struct Textures {
    TextureHandle white, orange, checker, dots, update, holes;
    explicit Textures(IRenderer& r) {
        white = r.CreateTexture(solidBitmap(2, 2, 0xFFFFFFFF).get(), 1);
        orange = r.CreateTexture(solidBitmap(2, 2, 0xFFFF8000).get(), 0);
        BitmapPtr checkerBitmap(CreateBitmap(2, 2, kBitmapR8G8B8));  // converted on the way in
        for (int i : {0, 3}) checkerBitmap->pixels[3 * i] = 0xFF;
        checker = r.CreateTexture(checkerBitmap.get(), 1);
        dots = r.CreateTexture(sparseDotsBitmap(64).get(), 0);
        update = r.CreateTexture(solidBitmap(6, 5, 0xFFFF0000).get(), 1);
        holes = r.CreateTexture(holesBitmap().get(), 0);
        // Six texels a row: rows whose start a driver may pad. Left half green, right half blue.
        BitmapPtr halves = solidBitmap(6, 5, 0xFF0000FF);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3; ++x) reinterpret_cast<uint32_t*>(halves->pixels)[y * 6 + x] = 0xFF00FF00;
        r.UpdateTexture(update, halves.get());
    }
};

void drawRectangleCells(IRenderer& r, const Textures& t) {
    r.InitRectDrawing();
    r.NoTexture(0);
    r.DrawRect(8, 8, 48, 48, 0xFFFF0000, 0, 0, 1, 1);
    r.DrawRect(kCell + 8, 8, 48, 48, 0xFFFFFFFF, 0, 0, 1, 1);
    r.DrawRect(kCell + 8, 8, 48, 48, 0x800000FF, 0, 0, 1, 1);
    r.DrawGradientRect(2 * kCell + 8, 8, 48, 48, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF);
    r.DrawFrame(3 * kCell + 8, 8, 47, 47, 0xFF00FF00);
    r.SetTexture(0, t.checker);
    r.DrawRect(4 * kCell + 8, 8, 48, 48, 0xFFFFFFFF, 0, 0, 1, 1);
    // Minified: Direct3D's 2D drawing samples the top level, OpenGL 1 the mipmaps.
    r.SetTexture(0, t.dots);
    r.DrawRect(24, kCell + 24, 16, 16, 0xFFFFFFFF, 0, 0, 1, 1);
    r.SetTexture(0, t.update);
    r.DrawRect(kCell + 8, kCell + 8, 48, 40, 0xFFFFFFFF, 0, 0, 1, 1);
    r.NoTexture(0);
    r.EnableAlphaTest();
    r.DrawRect(2 * kCell + 8, kCell + 8, 24, 48, 0xEFFFFFFF, 0, 0, 1, 1);
    r.DrawRect(2 * kCell + 32, kCell + 8, 24, 48, 0xF0FFFFFF, 0, 0, 1, 1);
    r.DisableAlphaTest();
    r.EnableScissor();
    r.SetScissorRect(3 * kCell + 16, kCell + 16, 32, 32);
    r.DrawRect(3 * kCell, kCell, kCell, kCell, 0xFFFFFF00, 0, 0, 1, 1);
    r.DisableScissor();
}

// The tool windows' way: vertex and index buffers with colours as 0xAARRGGBB.
void drawBufferCell(IRenderer& r, const Textures& t) {
    r.InitImGuiDrawing();
    r.BeginBatchDrawing();
    std::unique_ptr<RVertexBuffer> vertices(r.CreateVertexBuffer(4));
    std::unique_ptr<RIndexBuffer> indices(r.CreateIndexBuffer(6));
    float x0 = 4 * kCell + 8, y0 = kCell + 8, x1 = x0 + 48, y1 = y0 + 48;
    BatchVertex* v = vertices->Lock();
    v[0] = {x0, y0, 0, 0xFFFF0000, 0, 0};
    v[1] = {x1, y0, 0, 0xFF00FF00, 1, 0};
    v[2] = {x1, y1, 0, 0x800000FF, 1, 1};
    v[3] = {x0, y1, 0, 0xFFFFFFFF, 0, 1};
    vertices->Unlock();
    uint16_t* i = indices->Lock();
    for (uint16_t index : {0, 1, 2, 0, 2, 3}) *i++ = index;
    indices->Unlock();
    r.SetVertexBuffer(vertices.get());
    r.SetIndexBuffer(indices.get());
    r.SetTexture(0, t.white);
    r.DrawBuffer(0, 6);
}

void drawTerrainCell(IRenderer& r, const Textures& t) {
    std::vector<float> heights(25, 0.0f);
    terrainHeightGrid = {heights.data(), 5, 5};
    MapPart part;
    r.CreateMapPart(&part, 0, 0, 4, 4);
    terrainHeightGrid = {};
    std::vector<float> m = cellMatrix(0, 2, true);
    for (int i : {0, 8}) m[size_t(i)] *= 0.25f;  // four tiles to the cell
    m[9] *= 0.25f;
    r.DisableColorBlend();
    r.BeginMapDrawing();
    r.SetTexture(0, t.orange);
    r.SetTransformMatrix(m.data());
    r.DrawPart(&part);
    r.FreeMapPart(&part);
}

void drawMeshCells(IRenderer& r, const Textures& t) {
    r.BeginMeshDrawing();
    // Two groups: an opaque one, and one whose half-transparent texels the alpha test drops.
    MeshDrawData groups = meshOf(
        {{{t.orange, false}, {{0.1f, 0.1f, 0.45f, 0.9f}}}, {{t.holes, true}, {{0.55f, 0.1f, 0.9f, 0.9f}}}});
    r.CreateMesh(&groups);
    r.SetTransformMatrix(cellMatrix(1, 2, false).data());
    r.DrawMesh(&groups, 0);
    // Tinted: the texture times the blend colour.
    MeshDrawData plain = meshOf({{{t.white, false}, {{0.1f, 0.1f, 0.9f, 0.9f}}}});
    r.CreateMesh(&plain);
    r.SetTransformMatrix(cellMatrix(2, 2, false).data());
    r.EnableColorBlend();
    r.SetBlendColor(0xFFFF00FF);
    r.DrawMesh(&plain, 0);
    r.DisableColorBlend();
    // The upper quad faces the viewer, the lower one turns its back and is culled.
    MeshDrawData culled =
        meshOf({{{t.white, false}, {{0.1f, 0.1f, 0.9f, 0.45f}, {0.1f, 0.55f, 0.9f, 0.9f}}}}, true);
    r.CreateMesh(&culled);
    r.SetTransformMatrix(cellMatrix(4, 2, false).data());
    r.DrawMesh(&culled, 0);
    // Fog at an eye depth of 150: starts at 125, complete at 242.
    r.EnableFog();
    r.SetTransformMatrix(cellMatrixAtDepth(0, 3, 150.0f).data());
    r.DrawMesh(&plain, 0);
    r.DisableFog();
    // Edges a quarter of a pixel past pixel boundaries.
    float a = 16.25f / kCell, b = 48.25f / kCell;
    MeshDrawData offset = meshOf({{{t.white, false}, {{a, a, b, b}}}});
    r.CreateMesh(&offset);
    r.SetTransformMatrix(cellMatrix(1, 3, false).data());
    r.DrawMesh(&offset, 0);
}

// Half-transparent red over the background through a batch, with the terrain's states.
void drawBatchCell(IRenderer& r) {
    std::unique_ptr<RBatch> batch(r.CreateBatch(8, 12));
    r.BeginMapDrawing();
    r.NoTexture(0);
    r.EnableAlphaBlend();
    r.SetTransformMatrix(cellMatrix(3, 2, true).data());
    r.BeginBatchDrawing();
    batch->Begin();
    uint32_t red = r.ConvertColor(0x80FF0000);
    for (float left : {0.1f, 0.5f}) {
        BatchVertex* v;
        uint16_t* i;
        int first;
        batch->Next(4, 6, &v, &i, &first);
        float right = left + 0.4f;
        v[0] = {left, 0, 0.1f, red, 0, 0};
        v[1] = {left, 0, 0.9f, red, 0, 0};
        v[2] = {right, 0, 0.9f, red, 0, 0};
        v[3] = {right, 0, 0.1f, red, 0, 0};
        for (int k : {0, 1, 2, 0, 2, 3}) *i++ = uint16_t(first + k);
    }
    batch->Flush();
    batch->End();
}

Screenshot drawEveryOperation(OffscreenRenderer& offscreen) {
    offscreen.use();
    IRenderer& r = *offscreen;
    terrain.fogColour = kBackground;
    Textures textures(r);
    r.BeginDrawing();
    drawRectangleCells(r, textures);
    drawBufferCell(r, textures);
    drawTerrainCell(r, textures);
    drawMeshCells(r, textures);
    drawBatchCell(r);
    Screenshot shot = offscreen.picture();
    r.EndDrawing();
    return shot;
}

// ---- Comparing ------------------------------------------------------------------------------

bool near(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(channelOf(actual, shift) - channelOf(expected, shift)) > tolerance) return false;
    return true;
}

class RendererPictures : public testing::Test {
  protected:
    void SetUp() override {
        settings = Settings{};
        d3d9 = std::make_unique<OffscreenRenderer>(kDirect3D9, kCanvasWidth, kCanvasHeight);
        ogl1 = std::make_unique<OffscreenRenderer>(kOpenGL1, kCanvasWidth, kCanvasHeight);
        ASSERT_TRUE(d3d9->ready() && ogl1->ready());
    }
    void TearDown() override {
        d3d9.reset();
        ogl1.reset();
        terrain.fogColour = 0;
    }

    std::unique_ptr<OffscreenRenderer> d3d9, ogl1;
};

TEST_F(RendererPictures, EveryOperationDrawsTheSameInBothRenderers) {
    Screenshot a = drawEveryOperation(*d3d9), b = drawEveryOperation(*ogl1);
    a.save("operations_direct3d9");
    b.save("operations_opengl1");
    struct Cell {
        int column, row;
        const char* what;
    };
    const Cell same[] = {
        {0, 0, "rectangle"},         {1, 0, "blended rectangle"},
        {2, 0, "gradient"},          {3, 0, "frame"},
        {4, 0, "magnified texture"}, {1, 1, "updated texture"},
        {2, 1, "alpha test"},        {4, 1, "vertex and index buffers"},
        {0, 2, "terrain strip"},     {1, 2, "mesh groups"},
        {2, 2, "tinted mesh"},       {3, 2, "batch"},
        {4, 2, "culled faces"},      {0, 3, "fog"},
        {2, 3, "nothing drawn"},
    };
    for (const Cell& cell : same) expectRegionAgrees(a, b, cellRect(cell.column, cell.row), cell.what);

    // What each operation must show, in both renderers.
    struct Point {
        int x, y;
        uint32_t expected;
        int tolerance;
        const char* what;
    };
    const Point points[] = {
        {8, 8, 0xFF0000, 0, "the rectangle's first pixel"},
        {55, 55, 0xFF0000, 0, "its last"},
        {7, 8, kBackground, 0, "left of it"},
        {56, 55, kBackground, 0, "right of it"},
        {kCell + 30, 30, 0x7F7FFF, 2, "blue at half alpha over white"},
        {2 * kCell + 8, 8, 0xFF0000, 6, "the gradient's top-left colour"},
        {2 * kCell + 55, 8, 0x00FF00, 6, "its top-right colour"},
        {2 * kCell + 55, 55, 0xFFFFFF, 6, "its bottom-right colour"},
        {3 * kCell + 30, 30, kBackground, 0, "inside the frame"},
        {4 * kCell + 20, 20, 0xFF0000, 12, "the middle of the checker's red texel"},
        {4 * kCell + 44, 20, 0x000000, 12, "the middle of its black one"},
        {kCell + 12, kCell + 12, 0x00FF00, 2, "the updated texture's left half"},
        {kCell + 51, kCell + 12, 0x0000FF, 2, "its right half"},
        {2 * kCell + 20, kCell + 30, kBackground, 0, "alpha 239 fails the alpha test"},
        {2 * kCell + 44, kCell + 30, 0xF2F3F4, 2, "alpha 240 passes, and blends"},
        {4 * kCell + 8, kCell + 8, 0xFF0000, 6, "the buffer's red corner"},
        {4 * kCell + 55, kCell + 8, 0x00FF00, 6, "its green one"},
        {4 * kCell + 55, kCell + 55, 0x10189F, 6, "its blue one at half alpha"},
        {16, 2 * kCell + 16, 0xFF8000, 0, "terrain"},
        {kCell + 16, 2 * kCell + 16, 0xFF8000, 0, "the opaque group"},
        {2 * kCell + 32, 2 * kCell + 32, 0xFF00FF, 0, "white tinted magenta"},
        {3 * kCell + 20, 2 * kCell + 32, 0x8F1820, 2, "red at half alpha over the background"},
        {4 * kCell + 32, 2 * kCell + 16, 0xFFFFFF, 0, "the face towards the viewer"},
        {4 * kCell + 32, 2 * kCell + 48, kBackground, 0, "the face turned away"},
        // (242 - 150) / (242 - 125) of white, the rest fog.
        {32, 3 * kCell + 32, 0xD2D4D8, 3, "fog at depth 150"},
    };
    for (const Point& point : points)
        for (const Screenshot* shot : {&a, &b}) {
            uint32_t seen = shot->at(point.x, point.y);
            EXPECT_TRUE(near(seen, point.expected, point.tolerance))
                << point.what << " in " << (shot == &a ? "Direct3D 9" : "OpenGL 1") << ": " << std::hex
                << seen;
        }
    // The alpha-tested group shows its opaque squares and drops the others.
    for (const Screenshot* shot : {&a, &b}) {
        PixelRect holes{kCell + 36, 2 * kCell + 8, 22, 50};
        int opaque = 0, dropped = 0;
        for (int y = holes.y; y < holes.y + holes.h; ++y)
            for (int x = holes.x; x < holes.x + holes.w; ++x) {
                opaque += shot->at(x, y) == 0xFFFFFFu;
                dropped += shot->at(x, y) == kBackground;
            }
        EXPECT_GT(opaque, holes.w * holes.h / 4);
        EXPECT_GT(dropped, holes.w * holes.h / 4);
    }
}

// Direct3D's scissor rectangle is exact; OpenGL 1's lies one row lower.
TEST_F(RendererPictures, TheScissorRectangleOfOpenGL1IsOneRowLower) {
    Screenshot a = drawEveryOperation(*d3d9), b = drawEveryOperation(*ogl1);
    int left = 3 * kCell + 16, top = kCell + 16;
    for (int x : {left, left + 31}) {
        EXPECT_EQ(a.at(x, top - 1), kBackground);
        EXPECT_EQ(a.at(x, top), 0xFFFF00u);
        EXPECT_EQ(a.at(x, top + 31), 0xFFFF00u);
        EXPECT_EQ(a.at(x, top + 32), kBackground);
        EXPECT_EQ(b.at(x, top), kBackground);
        EXPECT_EQ(b.at(x, top + 1), 0xFFFF00u);
        EXPECT_EQ(b.at(x, top + 32), 0xFFFF00u);
        EXPECT_EQ(b.at(x, top + 33), kBackground);
    }
    EXPECT_EQ(a.at(left - 1, top + 8), kBackground);
    EXPECT_EQ(b.at(left - 1, top + 8), kBackground);
    EXPECT_EQ(a.at(left + 32, top + 8), kBackground);
    EXPECT_EQ(b.at(left + 32, top + 8), kBackground);
}

// Rectangles are drawn without mipmaps in Direct3D (MIPFILTER NONE), while OpenGL 1's mipmapped
// textures always use their mipmaps: minified four times, the dots stay white in Direct3D and
// average to a quarter of white in OpenGL 1.
TEST_F(RendererPictures, Direct3DDrawsMinifiedRectanglesFromTheTopLevel) {
    Screenshot a = drawEveryOperation(*d3d9), b = drawEveryOperation(*ogl1);
    PixelRect dots{24, kCell + 24, 16, 16};
    EXPECT_TRUE(near(a.mean(dots), 0xFFFFFF, 8)) << std::hex << a.mean(dots);
    EXPECT_TRUE(near(b.mean(dots), 0x404040, 8)) << std::hex << b.mean(dots);
}

// Direct3D puts pixel centres on integer coordinates, so transformed geometry lands half a pixel
// right of and below where OpenGL puts it: a square with edges a quarter pixel past the pixel
// boundaries 16 and 48 covers pixels 16 to 47 in OpenGL 1 and 17 to 48 in Direct3D 9.
TEST_F(RendererPictures, Direct3DsPixelCentresMoveTransformedGeometryHalfAPixel) {
    Screenshot a = drawEveryOperation(*d3d9), b = drawEveryOperation(*ogl1);
    int x0 = kCell, y0 = 3 * kCell;
    constexpr uint32_t kWhite = 0xFFFFFF;
    EXPECT_EQ(b.at(x0 + 16, y0 + 32), kWhite);
    EXPECT_EQ(b.at(x0 + 48, y0 + 32), kBackground);
    EXPECT_EQ(b.at(x0 + 32, y0 + 16), kWhite);
    EXPECT_EQ(b.at(x0 + 32, y0 + 48), kBackground);
    EXPECT_EQ(a.at(x0 + 16, y0 + 32), kBackground);
    EXPECT_EQ(a.at(x0 + 48, y0 + 32), kWhite);
    EXPECT_EQ(a.at(x0 + 32, y0 + 16), kBackground);
    EXPECT_EQ(a.at(x0 + 32, y0 + 48), kWhite);
    // Rectangles and the tool windows' matrix take the half pixel back: both fill the same pixels.
    EXPECT_EQ(compareRegion(a, b, cellRect(0, 0)).largest, 0);
}

// ---- Tool windows ---------------------------------------------------------------------------

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

class ToolWindowPictures : public testing::Test {
  protected:
    void SetUp() override {
        settings = Settings{};
        unmountArchives();
        game.write("saved/Save_Games/alpha.sav", "");
        game.write("saved/Save_Games/beta.lvl", "");
        settings.gameDir = game.path();
    }
    void TearDown() override { terrain.fogColour = 0; }

    // Draws frames of a tool-window scene through one renderer, then keeps the last one.
    template <typename Frame>
    Screenshot draw(int rendererSetting, Frame frame) {
        OffscreenRenderer offscreen(rendererSetting, kScreenWidth, kScreenHeight);
        EXPECT_TRUE(offscreen.ready());
        if (!offscreen.ready()) return Screenshot{};
        terrain.fogColour = kBackground;
        ScriptedMessages quiet;
        createToolWindowContext();
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::GetIO().ConfigInputTextCursorBlink = false;
        Screenshot shot = frame(offscreen);
        destroyToolWindowContext();
        return shot;
    }

    TempDir game;
    WorkingDirectory inside{game.path()};
};

TEST_F(ToolWindowPictures, TheStartScreenLooksTheSameInBothRenderers) {
    auto startScreen = [](OffscreenRenderer& offscreen) {
        StartScreenDriver driver;
        driver.settle();
        beginToolWindowFrame();
        drawStartScreenWindow(driver.screen);
        renderer->BeginDrawing();
        renderToolWindows();
        Screenshot shot = offscreen.picture();
        renderer->EndDrawing();
        return shot;
    };
    Screenshot a = draw(kDirect3D9, startScreen), b = draw(kOpenGL1, startScreen);
    a.save("start_screen_direct3d9");
    b.save("start_screen_opengl1");
    EXPECT_GT(a.count(0x294A7A, 4), 3000) << "the start screen's title bar";
    expectTilesAgree(a, b, "start screen");
}

TEST_F(ToolWindowPictures, DearImGuisDemoWindowLooksTheSameInBothRenderers) {
    auto demo = [](OffscreenRenderer& offscreen) {
        Screenshot shot;
        for (int frame = 0; frame < 4; ++frame) {
            beginToolWindowFrame();
            ImGui::ShowDemoWindow();
            // The demo places itself on its first frame; it moves where this test wants it by the next.
            ImGui::SetWindowPos("Dear ImGui Demo", ImVec2(20, 20));
            ImGui::SetWindowSize("Dear ImGui Demo", ImVec2(560, 540));
            ImGui::SetNextWindowPos(ImVec2(600, 20));
            ImGui::SetNextWindowSize(ImVec2(180, 200));
            ImGui::Begin("Colours");
            float colour[4] = {0.2f, 0.6f, 0.4f, 0.8f};
            ImGui::ColorPicker4("##picker", colour);
            ImGui::End();
            renderer->BeginDrawing();
            renderToolWindows();
            shot = offscreen.picture();
            renderer->EndDrawing();
        }
        return shot;
    };
    Screenshot a = draw(kDirect3D9, demo), b = draw(kOpenGL1, demo);
    a.save("imgui_demo_direct3d9");
    b.save("imgui_demo_opengl1");
    EXPECT_GT(a.count(0x294A7A, 4), 3000) << "an active title bar";
    expectTilesAgree(a, b, "demo window");
}

// The demo levels, drawn from the same camera by both renderers with fog on the terrain, are
// compared the same way by the tests of orvale-tool render (tests/tool/render_tool_test.cpp): the
// tool loads each level afresh for each renderer, as a program does once.

}  // namespace
