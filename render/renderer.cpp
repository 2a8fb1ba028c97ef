/*
 * Holds the process-wide renderer globals and the geometry code that does not depend on the back
 * end. It has the capacity checks a batch's Next runs first, the heap batch and heap buffers, and
 * the terrain strip builder. The heap classes allocate their whole capacity once, in the
 * constructor, and free it in the destructor. A back end's CreateMapPart sizes its arrays with
 * mapPartVertexCount and mapPartIndexCount and then fills them with buildMapPartStrip.
 */
#include "render/renderer.h"

#include <cstdlib>

#include "text/fatal.h"

IRenderer* renderer = nullptr;
int framesPresented = 0;
HeightGrid terrainHeightGrid;

void RBatch::makeRoom(int vertexCount, int indexCount) {
    if (vertexCount > maxVertices) FatalError("Too many vertices to fit in the batch.");
    if (indexCount > maxIndices) FatalError("Too many indices to fit in the batch.");
    // The two checks above make a flush enough. Once Flush has emptied the batch, a request no
    // larger than the whole batch always fits.
    if (usedVertices + vertexCount > maxVertices || usedIndices + indexCount > maxIndices) Flush();
}

RBatchHeap::RBatchHeap(int maxVertices, int maxIndices)
    : RBatch(maxVertices, maxIndices),
      vertexMemory(allocateRenderElements<BatchVertex>(maxVertices)),
      indexMemory(allocateRenderElements<uint16_t>(maxIndices)) {}

RBatchHeap::~RBatchHeap() {
    std::free(vertexMemory);
    std::free(indexMemory);
}

void RBatchHeap::Next(int vertexCount, int indexCount, BatchVertex** vertices, uint16_t** indices, int* firstVertex) {
    makeRoom(vertexCount, indexCount);
    *vertices = vertexMemory + usedVertices;
    *indices = indexMemory + usedIndices;
    *firstVertex = usedVertices;
    // The counts advance only after the pointers are taken, so the caller's region starts at the
    // old fill level.
    usedVertices += vertexCount;
    usedIndices += indexCount;
}

RVertexBufferHeap::RVertexBufferHeap(int count) : RVertexBuffer(count), memory(allocateRenderElements<BatchVertex>(count)) {}

RVertexBufferHeap::~RVertexBufferHeap() {
    std::free(memory);
}

RIndexBufferHeap::RIndexBufferHeap(int count) : RIndexBuffer(count), memory(allocateRenderElements<uint16_t>(count)) {}

RIndexBufferHeap::~RIndexBufferHeap() {
    std::free(memory);
}

void* allocateRenderMemory(int count, size_t elementSize) {
    // A count of zero or less still gets one zeroed element, so the result is never null. A null
    // result means only that memory ran out.
    void* memory = std::calloc(size_t(count > 0 ? count : 1), elementSize);
    if (!memory) FatalError("Out of memory for a render buffer of %i elements.", count);
    return memory;
}

int mapPartVertexCount(int w, int h) {
    return (w + 1) * (h + 1);
}

int mapPartIndexCount(int w, int h) {
    // Each row emits 2(w + 1) indices plus one repeat. For example, w = 2 and h = 1 gives 6 + 1 =
    // 7 = 1 × (2·2 + 3).
    return h * (2 * w + 3);
}

void buildMapPartStrip(int x, int z, int w, int h, float* vertices, uint16_t* indices) {
    const HeightGrid& grid = terrainHeightGrid;
    for (int i = 0; i <= h; ++i)
        for (int j = 0; j <= w; ++j) {
            // Five floats per vertex. The vertex in row i and column j is number i·(w + 1) + j.
            float* v = vertices + 5 * (i * (w + 1) + j);
            int column = x + j, row = z + i;
            // A vertex outside the grid, or any vertex when there is no height array, lies at
            // height 0.
            bool inside = grid.heights && column < grid.columns && row < grid.rows && column >= 0 && row >= 0;
            v[0] = float(column);
            v[1] = inside ? grid.heights[row * grid.columns + column] : 0.0f;
            v[2] = float(row);
            // u and v are the tile coordinates themselves, so one texture unit spans one tile.
            v[3] = float(column);
            v[4] = float(row);
        }
    // One strip through all rows, turned at each row's end by a repeated index.
    uint16_t* out = indices;
    for (int i = 0; i < h; ++i) {
        int a = i * (w + 1), b = (i + 1) * (w + 1);
        // Even rows run left to right and odd rows right to left. The repeated index (b + w, or b)
        // equals the first index of the next row, so the triangles at each turn are degenerate.
        if (i % 2 == 0) {
            for (int j = 0; j <= w; ++j) *out++ = uint16_t(a + j), *out++ = uint16_t(b + j);
            *out++ = uint16_t(b + w);
        } else {
            for (int j = w; j >= 0; --j) *out++ = uint16_t(a + j), *out++ = uint16_t(b + j);
            *out++ = uint16_t(b);
        }
    }
}
