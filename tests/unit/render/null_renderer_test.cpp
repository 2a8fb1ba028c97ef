/*
 * Tests the null renderer and the map-part strip builder. The batch hands out consecutive vertex
 * and index slices, flushes when a request doesn't fit in what is left and reports a fatal error
 * when a request exceeds the whole batch. Its vertex and index buffers keep written memory across
 * Unlock, and EndDrawing advances framesPresented. The strip tests check the triangle-strip index
 * layout for several sizes and how vertex heights come from the global terrainHeightGrid.
 */
#include "render/renderer_null.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/fatal_capture.h"

namespace {

// Counts the flushes that actually held geometry.
class CountingBatch : public RBatchNULL {
  public:
    using RBatchNULL::RBatchNULL;
    int drawn = 0;
    void Flush() override {
        // Reads usedVertices before the base Flush runs, which the later checks expect to reset
        // the counts to zero.
        if (usedVertices > 0) ++drawn;
        RBatchNULL::Flush();
    }
};

TEST(NullRendererBatch, ReservesInOrderAndReportsTheFirstVertex) {
    NULLRenderer null;
    std::unique_ptr<RBatch> batch(null.CreateBatch(10, 12));
    BatchVertex* v;
    uint16_t* i;
    int first = -1;
    // first is the vertex number where the slice starts, which callers add to their indices.
    batch->Next(4, 6, &v, &i, &first);
    EXPECT_EQ(first, 0);
    v[3].x = 1.0f;  // the whole reservation is writable
    i[5] = 7;
    BatchVertex* second;
    batch->Next(4, 6, &second, &i, &first);
    EXPECT_EQ(first, 4);
    // The second slice starts right after the first: pointer v + 4, vertex 4.
    EXPECT_EQ(second, v + 4);
    EXPECT_EQ(batch->usedVertices, 8);
    EXPECT_EQ(batch->usedIndices, 12);
}

TEST(NullRendererBatch, ARequestThatDoesNotFitFlushesFirst) {
    CountingBatch batch(10, 12);
    BatchVertex* v;
    uint16_t* i;
    int first;
    batch.Next(8, 6, &v, &i, &first);
    // 8 + 4 = 12 exceeds 10 vertices, so the batch flushes first; the slice then starts at 0 and
    // usedVertices is 4.
    batch.Next(4, 3, &v, &i, &first);  // 12 vertices would exceed 10
    EXPECT_EQ(batch.drawn, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(batch.usedVertices, 4);
    // After that, 3 + 10 = 13 indices exceeds 12, so a second flush happens even though vertices
    // would fit.
    batch.Next(1, 10, &v, &i, &first);  // 13 indices would exceed 12
    EXPECT_EQ(batch.drawn, 2);
    EXPECT_EQ(first, 0);
}

TEST(NullRendererBatch, ARequestLargerThanTheBatchIsFatalEvenWhenEmpty) {
    NULLRenderer null;
    std::unique_ptr<RBatch> batch(null.CreateBatch(10, 12));
    BatchVertex* v;
    uint16_t* i;
    int first;
    // Each request exceeds the batch's own capacity, 11 > 10 vertices or 13 > 12 indices, so no
    // flush can make room.
    EXPECT_EQ(fatalMessageOf([&] { batch->Next(11, 3, &v, &i, &first); }),
              "Too many vertices to fit in the batch.");
    EXPECT_EQ(fatalMessageOf([&] { batch->Next(3, 13, &v, &i, &first); }),
              "Too many indices to fit in the batch.");
}

TEST(NullRendererBatch, FlushingAnEmptyBatchDrawsNothingAndKeepsItUsable) {
    CountingBatch batch(4, 6);
    batch.Flush();
    EXPECT_EQ(batch.drawn, 0);
    BatchVertex* v;
    uint16_t* i;
    int first;
    batch.Next(4, 6, &v, &i, &first);
    EXPECT_EQ(first, 0);
}

TEST(NullRenderer, BuffersHaveRealMemoryAndFramesAreCounted) {
    NULLRenderer null;
    std::unique_ptr<RVertexBuffer> vertices(null.CreateVertexBuffer(100));
    std::unique_ptr<RIndexBuffer> indices(null.CreateIndexBuffer(300));
    // Elements 99 and 299 are the last of 100 and 300, showing the full size is allocated.
    vertices->Lock()[99].color = 0xFF00FF00;
    indices->Lock()[299] = 42;
    vertices->Unlock();
    EXPECT_EQ(vertices->Lock()[99].color, 0xFF00FF00u);
    // The null renderer returns colours unchanged and handle 0 for a texture.
    EXPECT_EQ(null.ConvertColor(0x80112233), 0x80112233u);
    EXPECT_EQ(null.CreateTexture(nullptr, 1), 0u);
    int before = framesPresented;
    null.EndDrawing();
    EXPECT_EQ(framesPresented, before + 1);
}

struct StripSize {
    int w, h;
};

class MapPartStrip : public testing::TestWithParam<StripSize> {};

TEST_P(MapPartStrip, HasTwoWPlusThreeIndicesPerRowTurnedAtEachEnd) {
    auto [w, h] = GetParam();
    // Five floats per vertex: 0 and 2 are tile x and z, 1 the height, 3 and 4 texture coordinates.
    std::vector<float> vertices(size_t(5 * mapPartVertexCount(w, h)));
    std::vector<uint16_t> indices(size_t(mapPartIndexCount(w, h)));
    buildMapPartStrip(3, 4, w, h, vertices.data(), indices.data());
    // Each row takes 2(w + 1) vertices plus one repeat, 2w + 3; for 2 × 3 that is 3 × 7 = 21
    // indices.
    EXPECT_EQ(int(indices.size()), h * (2 * w + 3));
    for (uint16_t index : indices) EXPECT_LT(index, mapPartVertexCount(w, h));
    // Row 0 runs left to right and ends on the repeated last lower vertex.
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1], w + 1);
    EXPECT_EQ(indices[size_t(2 * w + 2)], 2 * w + 1);
    if (h > 1) {
        // Row 1 runs right to left and ends on its first lower vertex.
        size_t start = size_t(2 * w + 3);
        EXPECT_EQ(indices[start], 2 * w + 1);
        EXPECT_EQ(indices[start + size_t(2 * w + 2)], 2 * (w + 1));
    }
    // Vertex (i, j) sits at tile (x + j, z + i) with texture coordinates repeating per tile.
    const float* last = &vertices[size_t(5 * (mapPartVertexCount(w, h) - 1))];
    EXPECT_FLOAT_EQ(last[0], float(3 + w));
    EXPECT_FLOAT_EQ(last[2], float(4 + h));
    EXPECT_FLOAT_EQ(last[3], float(3 + w));
    EXPECT_FLOAT_EQ(last[4], float(4 + h));
}

INSTANTIATE_TEST_SUITE_P(Renderer, MapPartStrip,
                         testing::Values(StripSize{1, 1}, StripSize{2, 3}, StripSize{32, 32}));

TEST(MapPartStripHeights, ComeFromTheTerrainGrid) {
    std::vector<float> heights = {0, 1, 2, 10, 11, 12, 20, 21, 22};  // 3 × 3 corners
    // A 3 × 3 grid of corner heights stored row by row: heights[z * 3 + x].
    terrainHeightGrid = {heights.data(), 3, 3};
    std::vector<float> vertices(size_t(5 * mapPartVertexCount(1, 1)));
    std::vector<uint16_t> indices(size_t(mapPartIndexCount(1, 1)));
    buildMapPartStrip(1, 1, 1, 1, vertices.data(), indices.data());
    // The part at (1, 1) reads corners (1, 1) = 11, (2, 1) = 12, (1, 2) = 21 and (2, 2) = 22, in
    // that vertex order; one 1 × 1 row gives 2 + 3 = 5 indices.
    EXPECT_FLOAT_EQ(vertices[1], 11.0f);
    EXPECT_FLOAT_EQ(vertices[5 + 1], 12.0f);
    EXPECT_FLOAT_EQ(vertices[10 + 1], 21.0f);
    EXPECT_FLOAT_EQ(vertices[15 + 1], 22.0f);
    EXPECT_EQ(indices.size(), 5u);
    // Clears the global so later tests don't read the freed heights.
    terrainHeightGrid = {};
}

}  // namespace
