// The OpenGL 1 renderer drawing into a real window, read back pixel by pixel.

#include "render/renderer_ogl1.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "images/bitmap.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "tests/window/gl_window.h"

namespace {

// Checks the OpenGL 1 renderer by drawing through it in the GLWindowTest window and reading the
// back buffer back as 0xRRGGBB pixels, compared with the constants here. Each test uses one
// feature (rectangles, gradients, frames, scissor, alpha test, textures, meshes, terrain parts,
// batches, vertex buffers) and then checks chosen pixels inside the drawn shape and just past its
// edges. The helpers build the inputs: solid bitmaps, row-vector transform matrices, a one-quad
// mesh and a two-triangle batch fill. Every texture and map part a test creates is freed by that
// test.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;

using OGL1Pixels = GLWindowTest;

// Picks one 8-bit channel of a 0xRRGGBB pixel: shift 16 is red, 8 green, 0 blue, so
// channel(0x336699, 8) is 0x66.
int channel(uint32_t rgb, int shift) {
    return int((rgb >> shift) & 0xFF);
}

// A w × h B8G8R8A8 bitmap of one 0xAARRGGBB colour.
BitmapPtr solidBitmap(int w, int h, uint32_t color) {
    BitmapPtr bitmap(CreateBitmap(w, h, kBitmapB8G8R8A8));
    // Writes each pixel as one 32-bit word, over w * h words of the bitmap's pixel memory.
    for (int i = 0; i < w * h; ++i) reinterpret_cast<uint32_t*>(bitmap->pixels)[i] = color;
    return bitmap;
}

// Row vectors: clip = (x, y, z, 1) × m.
std::vector<float> matrix(float sx, float sy, float tx, float ty, bool zIsUp) {
    // Element 4 * row + column carries input component row into clip component column: m[0] scales
    // x, m[12] and m[13] add the translation through w = 1, m[14] gives every point the same depth
    // 0.5, and m[15] keeps w at 1. matrix(1, 1, 0, 0, false) therefore passes x and y through
    // unchanged.
    std::vector<float> m(16, 0.0f);
    m[0] = sx;
    (zIsUp ? m[9] : m[5]) = sy;  // clip y from z (terrain) or from y
    m[12] = tx;
    m[13] = ty;
    m[14] = 0.5f;
    m[15] = 1.0f;
    return m;
}

// DrawRect(x, y, w, h, ...) covers columns x to x + w - 1 and rows y to y + h - 1, here 10 to 39
// and 20 to 59, so each pixel one past an edge must stay black.
TEST_F(OGL1Pixels, DrawRectFillsExactlyItsPixels) {
    renderer->DrawRect(10, 20, 30, 40, 0xFFFF0000, 0, 0, 1, 1);
    Screenshot shot = readBackBuffer();
    EXPECT_EQ(shot.at(10, 20), kRed);
    EXPECT_EQ(shot.at(39, 59), kRed);
    EXPECT_EQ(shot.at(9, 20), kBlack);
    EXPECT_EQ(shot.at(40, 20), kBlack);
    EXPECT_EQ(shot.at(10, 19), kBlack);
    EXPECT_EQ(shot.at(10, 60), kBlack);
}

// Blue at alpha 0x80 over white: red falls to 255 × (1 - 128/255), about 127, while blue stays
// 255; the tolerances absorb rounding.
TEST_F(OGL1Pixels, RectanglesBlendByTheirAlpha) {
    renderer->DrawRect(0, 0, 20, 20, 0xFFFFFFFF, 0, 0, 1, 1);
    renderer->DrawRect(0, 0, 20, 20, 0x800000FF, 0, 0, 1, 1);
    uint32_t blended = readBackBuffer().at(5, 5);
    EXPECT_NEAR(channel(blended, 16), 127, 2);
    EXPECT_NEAR(channel(blended, 0), 255, 1);
}

// The colours are given top-left, top-right, bottom-left, bottom-right (red, green, blue, white),
// which is the order the checks read them in. Corners are checked with margins because each pixel
// centre lies half a pixel inside, where the colours have already begun to mix.
TEST_F(OGL1Pixels, DrawGradientRectHasItsFourColoursAtItsCorners) {
    renderer->DrawGradientRect(0, 0, 100, 100, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF);
    Screenshot shot = readBackBuffer();
    uint32_t topLeft = shot.at(0, 0), topRight = shot.at(99, 0), bottomLeft = shot.at(0, 99),
             bottomRight = shot.at(99, 99);
    EXPECT_GT(channel(topLeft, 16), 240);
    EXPECT_LT(channel(topLeft, 8), 15);
    EXPECT_GT(channel(topRight, 8), 240);
    EXPECT_LT(channel(topRight, 16), 15);
    EXPECT_GT(channel(bottomLeft, 0), 240);
    EXPECT_LT(channel(bottomLeft, 8), 15);
    EXPECT_GT(channel(bottomRight, 16), 240);
    EXPECT_GT(channel(bottomRight, 0), 240);
}

// The frame spans x 20 to 60 and y 30 to 80; the checks at (40, 55) and (40, 33), three rows
// inside the top, show that nothing inside is filled.
TEST_F(OGL1Pixels, DrawFrameOutlinesWithoutFilling) {
    renderer->DrawFrame(20, 30, 40, 50, 0xFF00FF00);
    Screenshot shot = readBackBuffer();
    auto lit = [&](int x, int y) { return shot.at(x, y) != kBlack; };
    // A one-pixel line through the corners lights the pixels beside each edge.
    EXPECT_TRUE(lit(40, 30) || lit(40, 29)) << "top";
    EXPECT_TRUE(lit(40, 80) || lit(40, 79)) << "bottom";
    EXPECT_TRUE(lit(20, 55) || lit(19, 55)) << "left";
    EXPECT_TRUE(lit(60, 55) || lit(59, 55)) << "right";
    EXPECT_FALSE(lit(40, 55)) << "inside";
    EXPECT_FALSE(lit(40, 33));
    EXPECT_FALSE(lit(10, 10)) << "outside";
}

TEST_F(OGL1Pixels, TheScissorRectangleCountsFromTheTopOneRowLower) {
    renderer->EnableScissor();
    // Only the full-window draw between EnableScissor and DisableScissor is clipped; column 10
    // lies just past the 10-wide rectangle.
    renderer->SetScissorRect(0, 0, 10, 10);
    renderer->DrawRect(0, 0, kWidth, kHeight, 0xFFFF0000, 0, 0, 1, 1);
    renderer->DisableScissor();
    Screenshot shot = readBackBuffer();
    // Window rectangle (0, height - 11, 10, 10): rows 1 to 10 from the top.
    EXPECT_EQ(shot.at(0, 0), kBlack);
    EXPECT_EQ(shot.at(0, 1), kRed);
    EXPECT_EQ(shot.at(9, 10), kRed);
    EXPECT_EQ(shot.at(0, 11), kBlack);
    EXPECT_EQ(shot.at(10, 5), kBlack);
}

// Alpha 0xEF is 239, just under the threshold, and 0xF0 is 240, the lowest kept. The third
// rectangle, at alpha 0x10, is drawn with the test off and blends to a faint white whose blue is
// about 16.
TEST_F(OGL1Pixels, TheAlphaTestDiscardsBelow240) {
    renderer->EnableAlphaTest();
    renderer->DrawRect(0, 0, 10, 10, 0xEFFFFFFF, 0, 0, 1, 1);
    renderer->DrawRect(20, 0, 10, 10, 0xF0FFFFFF, 0, 0, 1, 1);
    renderer->DisableAlphaTest();
    renderer->DrawRect(40, 0, 10, 10, 0x10FFFFFF, 0, 0, 1, 1);
    Screenshot shot = readBackBuffer();
    EXPECT_EQ(shot.at(5, 5), kBlack);
    EXPECT_GT(channel(shot.at(25, 5), 0), 230);
    EXPECT_GT(channel(shot.at(45, 5), 0), 10) << "with the test off, low alpha blends";
}

TEST_F(OGL1Pixels, TheClearColourIsTheFogColour) {
    // BeginDrawing clears to terrain.fogColour; only the low 24 bits are compared, since the
    // read-back gives 0xRRGGBB.
    terrain.fogColour = 0x00336699;
    renderer->BeginDrawing();
    EXPECT_EQ(readBackBuffer().at(100, 100), 0x336699u);
}

// The texture's colour is multiplied by the vertex colour: green times white stays pure green, and
// green times 0x80 grey gives green near 128. After UpdateTexture puts red in, the same handle
// draws red.
TEST_F(OGL1Pixels, TexturesAreMultipliedByTheColourAndCanBeUpdated) {
    BitmapPtr bitmap = solidBitmap(4, 4, 0xFF00FF00);
    TextureHandle texture = renderer->CreateTexture(bitmap.get(), 1);
    renderer->SetTexture(0, texture);
    renderer->DrawRect(0, 0, 16, 16, 0xFFFFFFFF, 0, 0, 1, 1);
    renderer->DrawRect(20, 0, 16, 16, 0xFF808080, 0, 0, 1, 1);
    BitmapPtr update = solidBitmap(4, 4, 0xFFFF0000);
    renderer->UpdateTexture(texture, update.get());
    renderer->SetTexture(0, texture);
    renderer->DrawRect(40, 0, 16, 16, 0xFFFFFFFF, 0, 0, 1, 1);
    renderer->NoTexture(0);
    Screenshot shot = readBackBuffer();
    EXPECT_EQ(shot.at(8, 8), 0x00FF00u);
    EXPECT_NEAR(channel(shot.at(28, 8), 8), 128, 2);
    EXPECT_EQ(shot.at(48, 8), kRed);
    renderer->FreeTexture(texture);
}

TEST_F(OGL1Pixels, AMipmappedTextureOfAnyFormatDraws) {
    // Six by five pixels, neither side a power of two, in a three-byte format.
    BitmapPtr bitmap(CreateBitmap(6, 5, kBitmapR8G8B8));
    for (int i = 0; i < 30; ++i) bitmap->pixels[3 * i] = 0xFF;  // red, green, blue order
    TextureHandle texture = renderer->CreateTexture(bitmap.get(), 0);
    renderer->SetTexture(0, texture);
    renderer->DrawRect(0, 0, 32, 32, 0xFFFFFFFF, 0, 0, 1, 1);
    renderer->NoTexture(0);
    EXPECT_EQ(readBackBuffer().at(16, 16), kRed);
    renderer->FreeTexture(texture);
}

// One textured quad in clip space, wound so that mesh drawing (front faces culled) shows it.
MeshDrawData quadMesh(TextureHandle texture, bool alphaTest) {
    MeshDrawData mesh;
    // The quad covers the lower-left quarter of clip space, x and y from -1 to 0, which is where
    // the tests sample at (kWidth/4, kHeight*3/4). Indices 0, 1, 2 run up and then right, which is
    // clockwise with y up.
    mesh.positions = {-1, -1, 0, -1, 0, 0, 0, 0, 0, 0, -1, 0};
    mesh.uvLists = {{0, 0, 0, 1, 1, 1, 1, 0}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    mesh.materials = {{texture, alphaTest}};
    // One group, described by starts followed by an end: vertices 0 to 4 and indices 0 to 6, using
    // the single entry of materials.
    mesh.vertexStarts = {0, 4};
    mesh.indexStarts = {0, 6};
    return mesh;
}

TEST_F(OGL1Pixels, TintingAMeshMultipliesItByTheBlendColourUntilDisabled) {
    BitmapPtr white = solidBitmap(2, 2, 0xFFFFFFFF);
    TextureHandle texture = renderer->CreateTexture(white.get(), 1);
    MeshDrawData mesh = quadMesh(texture, false);
    std::vector<float> identity = matrix(1, 1, 0, 0, false);
    renderer->CreateMesh(&mesh);
    renderer->BeginMeshDrawing();
    renderer->SetTransformMatrix(identity.data());
    renderer->EnableColorBlend();
    renderer->SetBlendColor(0xFFFF0000);
    // With colour blend on, the white texture times the blend colour 0xFFFF0000 gives red; after
    // DisableColorBlend the same mesh draws over it as plain white.
    renderer->DrawMesh(&mesh, 0);
    EXPECT_EQ(readBackBuffer().at(kWidth / 4, kHeight * 3 / 4), kRed);
    renderer->DisableColorBlend();
    renderer->DrawMesh(&mesh, 0);
    EXPECT_EQ(readBackBuffer().at(kWidth / 4, kHeight * 3 / 4), kWhite);
    renderer->FreeTexture(texture);
}

TEST_F(OGL1Pixels, AMeshGroupWithTheAlphaTestFlagDropsTransparentTexels) {
    BitmapPtr clear = solidBitmap(2, 2, 0x80FFFFFF);
    TextureHandle texture = renderer->CreateTexture(clear.get(), 1);
    std::vector<float> identity = matrix(1, 1, 0, 0, false);
    MeshDrawData tested = quadMesh(texture, true);
    renderer->BeginMeshDrawing();
    renderer->SetTransformMatrix(identity.data());
    // The texels have alpha 0x80, so the group flagged for the alpha test draws nothing. The
    // unflagged copy draws them as opaque white.
    renderer->DrawMesh(&tested, 0);
    EXPECT_EQ(readBackBuffer().at(kWidth / 4, kHeight * 3 / 4), kBlack);
    MeshDrawData untested = quadMesh(texture, false);
    renderer->DrawMesh(&untested, 0);
    EXPECT_EQ(readBackBuffer().at(kWidth / 4, kHeight * 3 / 4), kWhite) << "no blending in mesh drawing";
    renderer->FreeTexture(texture);
}

// Tile counts of one map part: w along x and h along z.
struct StripSize {
    int w, h;
};

class OGL1TerrainStrip : public GLWindowTest, public testing::WithParamInterface<StripSize> {};

TEST_P(OGL1TerrainStrip, CoversEveryTileOfThePart) {
    auto [w, h] = GetParam();
    // A flat grid of (w + 1) × (h + 1) corner heights, all zero. It is handed over through
    // terrainHeightGrid only for the CreateMapPart call.
    std::vector<float> heights(size_t((w + 1) * (h + 1)), 0.0f);
    terrainHeightGrid = {heights.data(), w + 1, h + 1};
    MapPart part;
    renderer->CreateMapPart(&part, 0, 0, w, h);
    terrainHeightGrid = {};
    BitmapPtr white = solidBitmap(2, 2, 0xFFFFFFFF);
    TextureHandle texture = renderer->CreateTexture(white.get(), 1);
    // Tile (x, z) to the whole window, z growing downwards as seen from above.
    std::vector<float> m = matrix(2.0f / float(w), -2.0f / float(h), -1.0f, 1.0f, true);
    renderer->BeginMapDrawing();
    renderer->SetTexture(0, texture);
    renderer->SetTransformMatrix(m.data());
    renderer->DisableColorBlend();
    renderer->DrawPart(&part);
    Screenshot shot = readBackBuffer();
    for (int z = 0; z < h; ++z)
        for (int x = 0; x < w; ++x) {
            // The pixel at each tile's centre: for w = 5, tile x = 2 lands at 2.5 × kWidth / 5,
            // halfway across the window.
            int px = int((float(x) + 0.5f) * float(kWidth) / float(w));
            int py = int((float(z) + 0.5f) * float(kHeight) / float(h));
            EXPECT_EQ(shot.at(px, py), kWhite) << "tile " << x << ", " << z;
        }
    renderer->FreeMapPart(&part);
    // FreeMapPart leaves part.vertices null.
    EXPECT_EQ(part.vertices, nullptr);
    renderer->FreeTexture(texture);
}

// Sizes from a single tile up to several tiles each way, with w and h both equal and unequal.
INSTANTIATE_TEST_SUITE_P(Window, OGL1TerrainStrip,
                         testing::Values(StripSize{1, 1}, StripSize{2, 3}, StripSize{5, 4}));

// Two red triangles covering (0, 0)-(20, 20), reserved in a batch in two requests.
void fillSquare(IRenderer& r, RBatch& batch, int offsetX) {
    // Each triangle is its own Next request for three vertices and three indices. first is the
    // batch index of the request's first vertex, so the indices are written relative to it.
    // Together the two triangles cover offsetX to offsetX + 20 across and 0 to 20 down.
    for (int half = 0; half < 2; ++half) {
        BatchVertex* v;
        uint16_t* i;
        int first;
        batch.Next(3, 3, &v, &i, &first);
        float x0 = float(offsetX), x1 = float(offsetX + 20);
        // Batch vertices take colours in the renderer's converted form, unlike the AARRGGBB that
        // vertex buffers take.
        uint32_t red = r.ConvertColor(0xFFFF0000);
        if (half == 0) {
            v[0] = {x0, 0, 0, red, 0, 0}, v[1] = {x1, 0, 0, red, 0, 0}, v[2] = {x0, 20, 0, red, 0, 0};
        } else {
            v[0] = {x1, 0, 0, red, 0, 0}, v[1] = {x1, 20, 0, red, 0, 0}, v[2] = {x0, 20, 0, red, 0, 0};
        }
        for (int k = 0; k < 3; ++k) i[k] = uint16_t(first + k);
    }
}

TEST_F(OGL1Pixels, BatchesDrawTheirConvertedColoursFromClientMemory) {
    std::unique_ptr<RBatch> batch(renderer->CreateBatch(8, 8));
    // With the settings as the fixture leaves them, CreateBatch gives the client-memory kind.
    EXPECT_NE(dynamic_cast<RBatchOGL1*>(batch.get()), nullptr);
    renderer->BeginBatchDrawing();
    batch->Begin();
    fillSquare(*renderer, *batch, 0);
    batch->Flush();
    batch->End();
    // After Flush and End, no vertices are left counted as used.
    EXPECT_EQ(batch->usedVertices, 0);
    EXPECT_EQ(readBackBuffer().at(10, 10), kRed);
}

TEST_F(OGL1Pixels, BufferObjectBatchesMapOncePerFillAndUnmapToDraw) {
    settings.rOgl1UseBufferObjects = true;
    // Six vertices hold exactly one square. Both requests of the first square share one mapping.
    // The second square's first request no longer fits, so it flushes and maps again, and the
    // squares land at x 0 to 20 and 40 to 60 with x = 30 between them.
    std::unique_ptr<RBatch> batch(renderer->CreateBatch(6, 6));
    auto* objects = dynamic_cast<RBatchOGL1_BO*>(batch.get());
    ASSERT_NE(objects, nullptr);
    renderer->BeginBatchDrawing();
    batch->Begin();
    fillSquare(*renderer, *batch, 0);
    EXPECT_EQ(objects->mapCount, 1) << "two requests, one mapping";
    fillSquare(*renderer, *batch, 40);  // does not fit: flushes the first square and maps again
    EXPECT_EQ(objects->mapCount, 2);
    batch->Flush();
    batch->End();
    Screenshot shot = readBackBuffer();
    EXPECT_EQ(shot.at(10, 10), kRed);
    EXPECT_EQ(shot.at(50, 10), kRed);
    EXPECT_EQ(shot.at(30, 10), kBlack);
}

TEST_F(OGL1Pixels, VertexBuffersTakeColoursAsAARRGGBB) {
    std::unique_ptr<RVertexBuffer> vertices(renderer->CreateVertexBuffer(3));
    std::unique_ptr<RIndexBuffer> indices(renderer->CreateIndexBuffer(3));
    BatchVertex* v = vertices->Lock();
    // 0xFF0000FF in AARRGGBB is opaque blue, taken as it is, with no ConvertColor.
    v[0] = {0, 0, 0, 0xFF0000FF, 0, 0};
    v[1] = {40, 0, 0, 0xFF0000FF, 0, 0};
    v[2] = {0, 40, 0, 0xFF0000FF, 0, 0};
    vertices->Unlock();
    uint16_t* i = indices->Lock();
    i[0] = 0, i[1] = 1, i[2] = 2;
    indices->Unlock();
    renderer->InitImGuiDrawing();
    renderer->BeginBatchDrawing();
    renderer->SetVertexBuffer(vertices.get());
    renderer->SetIndexBuffer(indices.get());
    renderer->DrawBuffer(0, 3);
    EXPECT_EQ(readBackBuffer().at(5, 5), 0x0000FFu);
}

}  // namespace
