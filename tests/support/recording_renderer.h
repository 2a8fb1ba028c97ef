#pragma once
// A renderer without a device that writes down what drawing code asks of it: each call as a short
// line, each batch flush with its vertices and indices and the states it was drawn with, and each
// mesh drawn with its transform. Textures get numbers 1, 2, 3, … so that tests can tell them apart.

#include <array>
#include <string>
#include <vector>

#include "render/renderer_null.h"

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

    std::vector<std::string> calls;
    std::vector<Flush> flushes;
    std::vector<MeshDraw> meshes;

    // Calls whose line starts with the prefix.
    int count(const std::string& prefix) const;
    void clear();

    TextureHandle CreateTexture(Bitmap*, int) override;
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
    void BeginMapDrawing() override;
    void EnableAlphaBlend() override;
    void BeginMeshDrawing() override;
    void DrawMesh(MeshDrawData* mesh, int uvList) override;
    RBatch* CreateBatch(int maxVertices, int maxIndices) override;
    void BeginBatchDrawing() override;

  private:
    friend class RecordingBatch;
    void recordFlush(const BatchVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount);

    TextureHandle nextTexture = 1;
    TextureHandle bound = 0;
    bool texturing = true;
    bool alphaTest = false;
    bool colourBlend = false;
    uint32_t blendColour = 0xFFFFFFFF;
    std::array<float, 16> transform{};
};
