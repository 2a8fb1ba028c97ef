#include "render/renderer_null.h"

#include <cstdlib>

#include "text/fatal.h"

namespace {

template <typename T>
T* allocateElements(int count) {
    auto* memory = static_cast<T*>(std::calloc(size_t(count > 0 ? count : 1), sizeof(T)));
    if (!memory) FatalError("Out of memory for a render buffer of %i elements.", count);
    return memory;
}

}  // namespace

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
      vertexMemory(allocateElements<BatchVertex>(maxVertices)),
      indexMemory(allocateElements<uint16_t>(maxIndices)) {}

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

RVertexBufferNULL::RVertexBufferNULL(int count) : RVertexBuffer(count), memory(allocateElements<BatchVertex>(count)) {}

RVertexBufferNULL::~RVertexBufferNULL() {
    std::free(memory);
}

RIndexBufferNULL::RIndexBufferNULL(int count) : RIndexBuffer(count), memory(allocateElements<uint16_t>(count)) {}

RIndexBufferNULL::~RIndexBufferNULL() {
    std::free(memory);
}
