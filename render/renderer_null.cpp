/*
 * Creates heap-backed batches and buffers for NULLRenderer, so callers can still lock and fill
 * them.
 */
#include "render/renderer_null.h"

RBatch* NULLRenderer::CreateBatch(int maxVertices, int maxIndices) {
    return new RBatchNULL(maxVertices, maxIndices);
}

RVertexBuffer* NULLRenderer::CreateVertexBuffer(int count) {
    return new RVertexBufferNULL(count);
}

RIndexBuffer* NULLRenderer::CreateIndexBuffer(int count) {
    return new RIndexBufferNULL(count);
}
