#pragma once
// A null renderer that writes down what drawing code asks of it: the calls in order as short lines,
// each rectangle with the texture bound when it was drawn, a copy of each picture it made a texture
// of (handles count from 1), each batch flush with its vertices and indices and the states it was
// drawn with, and each mesh drawn with its transform.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "images/bitmap.h"
#include "render/renderer_null.h"

struct RecordedRect {
    int x = 0, y = 0, w = 0, h = 0;
    uint32_t colour = 0;
    float u = 0, v = 0, du = 0, dv = 0;
    TextureHandle texture = 0;  // 0: NoTexture
    bool gradient = false;
    uint32_t corners[4] = {};  // gradients: top-left, top-right, bottom-left, bottom-right
};

class RecordingRenderer : public NULLRenderer {
  public:
    struct Flush {
        std::vector<BatchVertex> vertices;
        std::vector<uint16_t> indices;
        TextureHandle texture = 0;  // 0 while drawing untextured
        bool alphaTest = false;
        std::array<float, 16> transform{};
    };
    struct MeshDraw {
        const MeshDrawData* mesh = nullptr;
        int uvList = 0;
        std::array<float, 16> transform{};
        uint32_t tint = 0xFFFFFFFF;  // the blend colour while colour blending is on
    };

    void BeginDrawing() override { calls.push_back("BeginDrawing"); }
    void EndDrawing() override {
        calls.push_back("EndDrawing");
        NULLRenderer::EndDrawing();
    }
    void InitRectDrawing() override { calls.push_back("InitRectDrawing"); }
    void InitImGuiDrawing() override { calls.push_back("InitImGuiDrawing"); }
    TextureHandle CreateTexture(Bitmap* bitmap, int mipmaps) override;
    void SetTexture(int stage, TextureHandle texture) override;
    void NoTexture(int stage) override;
    void DrawRect(int x, int y, int w, int h, uint32_t colour, float u, float v, float du, float dv) override;
    void DrawGradientRect(int x, int y, int w, int h, uint32_t c0, uint32_t c1, uint32_t c2,
                          uint32_t c3) override;
    void SetTransformMatrix(const float m[16]) override;
    void EnableFog() override;
    void DisableFog() override;
    void EnableAlphaTest() override;
    void DisableAlphaTest() override;
    void EnableColorBlend() override;
    void DisableColorBlend() override;
    void SetBlendColor(uint32_t color) override;
    void BeginMapDrawing() override;
    void EnableAlphaBlend() override;
    void BeginMeshDrawing() override;
    void DrawMesh(MeshDrawData* mesh, int uvList) override;
    RBatch* CreateBatch(int maxVertices, int maxIndices) override;
    void BeginBatchDrawing() override;

    // The rectangles drawn with a texture (glyphs, pictures), in order.
    std::vector<RecordedRect> texturedRects() const;
    // Calls whose line starts with the prefix.
    int count(const std::string& prefix) const;
    // Forgets the calls, rectangles, flushes and meshes (not the textures).
    void clear();

    std::vector<std::string> calls;
    std::vector<RecordedRect> rects;
    std::vector<BitmapPtr> textures;  // texture n is textures[n - 1]
    std::vector<int> mipmaps;
    TextureHandle bound = 0;  // 0 while drawing untextured
    std::vector<Flush> flushes;
    std::vector<MeshDraw> meshes;

  private:
    friend class RecordingBatch;
    void recordFlush(const BatchVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount);

    bool alphaTest = false;
    bool colourBlend = false;
    uint32_t blendColour = 0xFFFFFFFF;
    std::array<float, 16> transform{};
};
