#pragma once
// The Direct3D 9 back end (the default, RENDERER 1): the fixed-function pipeline of Direct3D 9,
// which this system has as a subset of its own over OpenGL (platform/d3d9/d3d9.h).

#include "platform/d3d9/d3d9.h"
#include "render/renderer.h"

class D3D9Renderer : public IRenderer {
  public:
    // The device outlives the renderer in the program (it goes at process exit); a renderer that a
    // test deletes releases it at once.
    ~D3D9Renderer() override;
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
    int currentVertexCount = 0;
};

// A batch in a dynamic vertex buffer and index buffer of the DEFAULT pool, locked with DISCARD for
// each fill and unlocked to draw. A device reset releases and re-creates its buffers.
class RBatchD3D9 : public RBatch {
  public:
    RBatchD3D9(int maxVertices, int maxIndices);
    ~RBatchD3D9() override;
    RBatchD3D9(const RBatchD3D9&) = delete;
    RBatchD3D9& operator=(const RBatchD3D9&) = delete;
    void Begin() override {}
    void End() override {}
    void Flush() override;
    void Next(int vertexCount, int indexCount, BatchVertex** vertices, uint16_t** indices,
              int* firstVertex) override;

    // Before a device reset: the buffers go and the batch is empty and unlocked.
    void releaseBuffers();
    // After it: buffers of the same sizes and usage as at creation.
    void createBuffers();

    bool isLocked() const { return locked; }
    // The device buffer the batch fills now (changes when a reset re-creates it).
    const IDirect3DVertexBuffer9* vertexStorage() const { return vertexBuffer; }

  private:
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    bool locked = false;
    BatchVertex* lockedVertices = nullptr;
    uint16_t* lockedIndices = nullptr;
};

// Callers write 0xAARRGGBB, which is Direct3D's vertex colour as it is.
class RVertexBufferD3D9 : public RVertexBuffer {
  public:
    explicit RVertexBufferD3D9(int count);
    ~RVertexBufferD3D9() override;
    RVertexBufferD3D9(const RVertexBufferD3D9&) = delete;
    RVertexBufferD3D9& operator=(const RVertexBufferD3D9&) = delete;
    BatchVertex* Lock() override;
    void Unlock() override;
    IDirect3DVertexBuffer9* const buffer;
};

class RIndexBufferD3D9 : public RIndexBuffer {
  public:
    explicit RIndexBufferD3D9(int count);
    ~RIndexBufferD3D9() override;
    RIndexBufferD3D9(const RIndexBufferD3D9&) = delete;
    RIndexBufferD3D9& operator=(const RIndexBufferD3D9&) = delete;
    uint16_t* Lock() override;
    void Unlock() override;
    IDirect3DIndexBuffer9* const buffer;
};
