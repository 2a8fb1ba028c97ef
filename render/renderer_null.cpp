#include "render/renderer_null.h"

#include <cstdlib>

RBatch* NULLRenderer::CreateBatch(int maxVertices, int maxIndices) {
    return new RBatchNULL(maxVertices, maxIndices);
}

RVertexBuffer* NULLRenderer::CreateVertexBuffer(int count) {
    return new RVertexBufferNULL(count);
}

RIndexBuffer* NULLRenderer::CreateIndexBuffer(int count) {
    return new RIndexBufferNULL(count);
}

RBatchNULL::RBatchNULL(int maxVertices, int maxIndices)
    : RBatch(maxVertices, maxIndices),
      vertexMemory(allocateRenderElements<BatchVertex>(maxVertices)),
      indexMemory(allocateRenderElements<uint16_t>(maxIndices)) {}

RBatchNULL::~RBatchNULL() {
    std::free(vertexMemory);
    std::free(indexMemory);
}

void RBatchNULL::Next(int vertexCount, int indexCount, BatchVertex** vertices, uint16_t** indices,
                      int* firstVertex) {
    makeRoom(vertexCount, indexCount);
    *vertices = vertexMemory + usedVertices;
    *indices = indexMemory + usedIndices;
    *firstVertex = usedVertices;
    usedVertices += vertexCount;
    usedIndices += indexCount;
}

RVertexBufferNULL::RVertexBufferNULL(int count) : RVertexBuffer(count), memory(allocateRenderElements<BatchVertex>(count)) {}

RVertexBufferNULL::~RVertexBufferNULL() {
    std::free(memory);
}

RIndexBufferNULL::RIndexBufferNULL(int count) : RIndexBuffer(count), memory(allocateRenderElements<uint16_t>(count)) {}

RIndexBufferNULL::~RIndexBufferNULL() {
    std::free(memory);
}
