/*
 * Implements a renderer that draws nothing: its state, texture and draw calls have empty bodies,
 * yet each of its three factories returns a real object. Batches and buffers come from the
 * heap-backed bases, so code that writes vertices and indices gets real memory to write into.
 * EndDrawing still counts frames.
 */
#pragma once
// The renderer that draws nothing but keeps every contract, so that loading, game logic and the
// tool windows run without a graphics device.

#include "render/renderer.h"

class NULLRenderer : public IRenderer {
public:
    void Init() override {}
    void Reset() override {}
    void BeginDrawing() override {}
    // framesPresented rises once per frame, as it does with a drawing back end, so code that
    // counts presented frames still advances.
    void EndDrawing() override { ++framesPresented; }
    // Every texture gets handle 0, and the free and update calls ignore whatever handle they are
    // given.
    TextureHandle CreateTexture(Bitmap*, int) override { return 0; }
    void FreeTexture(TextureHandle) override {}
    void UpdateTexture(TextureHandle, Bitmap*) override {}
    void SetTransformMatrix(const float*) override {}
    void SetTexture(int, TextureHandle) override {}
    void NoTexture(int) override {}
    void EnableFog() override {}
    void DisableFog() override {}
    void EnableAlphaTest() override {}
    void DisableAlphaTest() override {}
    void EnableColorBlend() override {}
    void DisableColorBlend() override {}
    void SetBlendColor(uint32_t) override {}
    void EnableScissor() override {}
    void DisableScissor() override {}
    void SetScissorRect(int, int, int, int) override {}
    void InitRectDrawing() override {}
    void DrawRect(int, int, int, int, uint32_t, float, float, float, float) override {}
    void DrawGradientRect(int, int, int, int, uint32_t, uint32_t, uint32_t, uint32_t) override {}
    void DrawFrame(int, int, int, int, uint32_t) override {}
    void CreateMapPart(MapPart*, int, int, int, int) override {}
    void FreeMapPart(MapPart*) override {}
    void BeginMapDrawing() override {}
    void DrawPart(MapPart*) override {}
    void EnableAlphaBlend() override {}
    void CreateMesh(MeshDrawData*) override {}
    void BeginMeshDrawing() override {}
    void DrawMesh(MeshDrawData*, int) override {}
    RBatch* CreateBatch(int maxVertices, int maxIndices) override;
    void BeginBatchDrawing() override {}
    // Colours pass through unchanged.
    uint32_t ConvertColor(uint32_t color) override { return color; }
    RVertexBuffer* CreateVertexBuffer(int count) override;
    RIndexBuffer* CreateIndexBuffer(int count) override;
    void SetVertexBuffer(RVertexBuffer*) override {}
    void SetIndexBuffer(RIndexBuffer*) override {}
    void DrawBuffer(int, int) override {}
    void InitImGuiDrawing() override {}
};

// Heap-backed batch that reserves exactly as a drawing one does and draws nothing.
class RBatchNULL : public RBatchHeap {
public:
    using RBatchHeap::RBatchHeap;
    // Drops the filled vertices and indices without drawing, so the next fill starts again at the
    // front of the arrays.
    void Flush() override { usedVertices = usedIndices = 0; }
};

class RVertexBufferNULL : public RVertexBufferHeap {
public:
    using RVertexBufferHeap::RVertexBufferHeap;
};

class RIndexBufferNULL : public RIndexBufferHeap {
public:
    using RIndexBufferHeap::RIndexBufferHeap;
};
