#pragma once
// The OpenGL 1.1 back end: client-side vertex arrays, or ARB buffer objects for batches when
// R_OGL1_USE_BUFFER_OBJECTS is set.

#include "render/renderer.h"

class OGL1Renderer : public IRenderer {
  public:
    void Init() override;
    void Reset() override;
    void BeginDrawing() override;
    void EndDrawing() override;
    TextureHandle CreateTexture(Bitmap* bitmap, int mipmaps) override;
    void FreeTexture(TextureHandle texture) override;
    void UpdateTexture(TextureHandle texture, Bitmap* bitmap) override;
    void SetTransformMatrix(const float m[16]) override;
    void SetTexture(int stage, TextureHandle texture) override;
    void NoTexture(int stage) override;
    void EnableFog() override;
    void DisableFog() override;
    void EnableAlphaTest() override;
    void DisableAlphaTest() override;
    void EnableColorBlend() override;
    void DisableColorBlend() override;
    void SetBlendColor(uint32_t color) override;
    void EnableScissor() override;
    void DisableScissor() override;
    void SetScissorRect(int x, int y, int w, int h) override;
    void InitRectDrawing() override;
    void DrawRect(int x, int y, int w, int h, uint32_t color, float u, float v, float du, float dv) override;
    void DrawGradientRect(int x, int y, int w, int h, uint32_t c0, uint32_t c1, uint32_t c2,
                          uint32_t c3) override;
    void DrawFrame(int x, int y, int w, int h, uint32_t color) override;
    void CreateMapPart(MapPart* part, int x, int z, int w, int h) override;
    void FreeMapPart(MapPart* part) override;
    void BeginMapDrawing() override;
    void DrawPart(MapPart* part) override;
    void EnableAlphaBlend() override;
    void CreateMesh(MeshDrawData* mesh) override;
    void BeginMeshDrawing() override;
    void DrawMesh(MeshDrawData* mesh, int uvList) override;
    RBatch* CreateBatch(int maxVertices, int maxIndices) override;
    void BeginBatchDrawing() override;
    uint32_t ConvertColor(uint32_t color) override;
    RVertexBuffer* CreateVertexBuffer(int count) override;
    RIndexBuffer* CreateIndexBuffer(int count) override;
    void SetVertexBuffer(RVertexBuffer* buffer) override;
    void SetIndexBuffer(RIndexBuffer* buffer) override;
    void DrawBuffer(int firstIndex, int indexCount) override;
    void InitImGuiDrawing() override;

  private:
    BatchVertex* currentVertices = nullptr;
    uint16_t* currentIndices = nullptr;
};

// A batch in heap arrays, drawn from client memory.
class RBatchOGL1 : public RBatchHeap {
  public:
    using RBatchHeap::RBatchHeap;
    void Flush() override;
};

// A batch in two ARB buffer objects, mapped write-only while it fills and unmapped to draw. Begin
// must bind it before Next or Flush, End unbinds it.
class RBatchOGL1_BO : public RBatch {
  public:
    RBatchOGL1_BO(int maxVertices, int maxIndices);
    ~RBatchOGL1_BO() override;
    void Begin() override;
    void End() override;
    void Flush() override;
    void Next(int vertexCount, int indexCount, BatchVertex** vertices, uint16_t** indices,
              int* firstVertex) override;

    // How often the buffers were mapped (each fill maps them once).
    int mapCount = 0;

  private:
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    bool mapped = false;
    BatchVertex* mappedVertices = nullptr;
    uint16_t* mappedIndices = nullptr;
};

// Callers write 0xAARRGGBB; Unlock turns the colours into OpenGL's byte order.
class RVertexBufferOGL1 : public RVertexBufferHeap {
  public:
    using RVertexBufferHeap::RVertexBufferHeap;
    void Unlock() override;
};

class RIndexBufferOGL1 : public RIndexBufferHeap {
  public:
    using RIndexBufferHeap::RIndexBufferHeap;
};
