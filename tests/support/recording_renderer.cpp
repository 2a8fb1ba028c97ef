#include "tests/support/recording_renderer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

// Keeps what it holds at each flush in its renderer's record.
class RecordingBatch : public RBatchHeap {
  public:
    RecordingBatch(RecordingRenderer& owner, int maxVertices, int maxIndices)
        : RBatchHeap(maxVertices, maxIndices), owner(owner) {}
    void Flush() override {
        if (usedVertices > 0) owner.recordFlush(vertexMemory, usedVertices, indexMemory, usedIndices);
        usedVertices = usedIndices = 0;
    }

  private:
    RecordingRenderer& owner;
};

int RecordingRenderer::count(const std::string& prefix) const {
    return int(std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

void RecordingRenderer::clear() {
    calls.clear();
    flushes.clear();
    meshes.clear();
}

TextureHandle RecordingRenderer::CreateTexture(Bitmap*, int) {
    return nextTexture++;
}

void RecordingRenderer::SetTransformMatrix(const float m[16]) {
    std::copy(m, m + 16, transform.begin());
    calls.push_back("SetTransformMatrix");
}

void RecordingRenderer::SetTexture(int, TextureHandle texture) {
    bound = texture;
    texturing = true;
    calls.push_back("SetTexture " + std::to_string(texture));
}

void RecordingRenderer::NoTexture(int) {
    texturing = false;
    calls.push_back("NoTexture");
}

void RecordingRenderer::EnableFog() {
    calls.push_back("EnableFog");
}

void RecordingRenderer::DisableFog() {
    calls.push_back("DisableFog");
}

void RecordingRenderer::EnableAlphaTest() {
    alphaTest = true;
    calls.push_back("EnableAlphaTest");
}

void RecordingRenderer::DisableAlphaTest() {
    alphaTest = false;
    calls.push_back("DisableAlphaTest");
}

void RecordingRenderer::EnableColorBlend() {
    colourBlend = true;
    calls.push_back("EnableColorBlend");
}

void RecordingRenderer::DisableColorBlend() {
    colourBlend = false;
    calls.push_back("DisableColorBlend");
}

void RecordingRenderer::SetBlendColor(uint32_t color) {
    blendColour = color;
    char line[32];
    std::snprintf(line, sizeof line, "SetBlendColor %08" PRIX32, color);
    calls.push_back(line);
}

void RecordingRenderer::BeginMapDrawing() {
    calls.push_back("BeginMapDrawing");
}

void RecordingRenderer::EnableAlphaBlend() {
    calls.push_back("EnableAlphaBlend");
}

void RecordingRenderer::BeginMeshDrawing() {
    calls.push_back("BeginMeshDrawing");
}

void RecordingRenderer::DrawMesh(MeshDrawData* mesh, int uvList) {
    meshes.push_back({mesh, uvList, transform, colourBlend ? blendColour : 0xFFFFFFFF});
    calls.push_back("DrawMesh " + std::to_string(uvList));
}

RBatch* RecordingRenderer::CreateBatch(int maxVertices, int maxIndices) {
    return new RecordingBatch(*this, maxVertices, maxIndices);
}

void RecordingRenderer::BeginBatchDrawing() {
    calls.push_back("BeginBatchDrawing");
}

void RecordingRenderer::recordFlush(const BatchVertex* vertices, int vertexCount, const uint16_t* indices,
                                    int indexCount) {
    Flush flush;
    flush.vertices.assign(vertices, vertices + vertexCount);
    flush.indices.assign(indices, indices + indexCount);
    flush.texture = texturing ? bound : 0;
    flush.alphaTest = alphaTest;
    flush.transform = transform;
    flushes.push_back(std::move(flush));
    calls.push_back("Flush " + std::to_string(vertexCount) + " " + std::to_string(indexCount));
}
