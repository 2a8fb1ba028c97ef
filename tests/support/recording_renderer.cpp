/*
 * Each overridden call appends a text line to calls; some also change state (bound texture, alpha
 * test, colour blend, blend colour, transform) that later rectangles, flushes and mesh draws copy
 * into their records. Batches made here hand their contents back through recordFlush when flushed.
 */
#include "tests/support/recording_renderer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

TextureHandle RecordingRenderer::CreateTexture(Bitmap* bitmap, int levels) {
    // The pixels are copied so the record keeps them after the caller's bitmap is changed or
    // freed; the byte count is width × height × bytes per pixel of the format.
    Bitmap* copy = CreateBitmap(bitmap->w, bitmap->h, bitmap->format);
    std::memcpy(copy->pixels, bitmap->pixels,
                size_t(bitmap->w) * size_t(bitmap->h) * size_t(bytesPerPixel(bitmap->format)));
    textures.emplace_back(copy);
    mipmaps.push_back(levels);
    calls.push_back("CreateTexture " + std::to_string(textures.size()));
    // The handle is the new texture count, so the first texture is 1, handle n is textures[n - 1],
    // and 0 remains free to mean no texture.
    return TextureHandle(textures.size());
}

void RecordingRenderer::SetTexture(int stage, TextureHandle texture) {
    calls.push_back("SetTexture " + std::to_string(stage) + " " + std::to_string(texture));
    bound = texture;
}

void RecordingRenderer::NoTexture(int stage) {
    calls.push_back("NoTexture " + std::to_string(stage));
    bound = 0;
}

void RecordingRenderer::DrawRect(int x, int y, int w, int h, uint32_t colour, float u, float v, float du,
                                 float dv) {
    char line[96];
    // Colours print as eight upper-case hex digits: 0xFF00FF00 gives "DrawRect 1 2 3 4 FF00FF00".
    std::snprintf(line, sizeof line, "DrawRect %d %d %d %d %08X", x, y, w, h, unsigned(colour));
    calls.push_back(line);
    RecordedRect rect;
    rect.x = x, rect.y = y, rect.w = w, rect.h = h;
    rect.colour = colour;
    rect.u = u, rect.v = v, rect.du = du, rect.dv = dv;
    // The texture bound at draw time is what texturedRects later filters on.
    rect.texture = bound;
    rects.push_back(rect);
}

void RecordingRenderer::DrawGradientRect(int x, int y, int w, int h, uint32_t c0, uint32_t c1, uint32_t c2,
                                         uint32_t c3) {
    char line[128];
    std::snprintf(line, sizeof line, "DrawGradientRect %d %d %d %d %08X %08X %08X %08X", x, y, w, h,
                  unsigned(c0), unsigned(c1), unsigned(c2), unsigned(c3));
    calls.push_back(line);
    RecordedRect rect;
    rect.x = x, rect.y = y, rect.w = w, rect.h = h;
    rect.gradient = true;
    rect.corners[0] = c0, rect.corners[1] = c1, rect.corners[2] = c2, rect.corners[3] = c3;
    rect.texture = bound;
    rects.push_back(rect);
}

std::vector<RecordedRect> RecordingRenderer::texturedRects() const {
    std::vector<RecordedRect> textured;
    for (const RecordedRect& rect : rects)
        if (rect.texture != 0) textured.push_back(rect);
    return textured;
}

void RecordingRenderer::clear() {
    calls.clear();
    rects.clear();
    // Textures and mipmaps stay, so handles already given out still index textures; bound and the
    // blend and alpha states also stay.
    flushes.clear();
    meshes.clear();
}

// Keeps what it holds at each flush in its renderer's record.
class RecordingBatch : public RBatchHeap {
  public:
    RecordingBatch(RecordingRenderer& owner, int maxVertices, int maxIndices)
        : RBatchHeap(maxVertices, maxIndices), owner(owner) {}
    void Flush() override {
        // An empty batch leaves no record; the counts are reset either way so the next fill starts
        // from zero vertices and indices.
        if (usedVertices > 0) owner.recordFlush(vertexMemory, usedVertices, indexMemory, usedIndices);
        usedVertices = usedIndices = 0;
    }

  private:
    RecordingRenderer& owner;
};

int RecordingRenderer::count(const std::string& prefix) const {
    // rfind(prefix, 0) only matches at position 0, so this counts lines starting with the prefix;
    // "Draw" counts DrawRect, DrawGradientRect and DrawMesh lines alike.
    return int(std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

void RecordingRenderer::SetTransformMatrix(const float m[16]) {
    std::copy(m, m + 16, transform.begin());
    calls.push_back("SetTransformMatrix");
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
    // Keeps the mesh pointer, not a copy, with the transform last set, so the record only points
    // at a mesh while the caller keeps it.
    meshes.push_back({mesh, uvList, transform, colourBlend ? blendColour : 0xFFFFFFFF});
    calls.push_back("DrawMesh " + std::to_string(uvList));
}

RBatch* RecordingRenderer::CreateBatch(int maxVertices, int maxIndices) {
    // The batch holds a reference to this renderer, which must therefore outlive it.
    return new RecordingBatch(*this, maxVertices, maxIndices);
}

void RecordingRenderer::BeginBatchDrawing() {
    calls.push_back("BeginBatchDrawing");
}

void RecordingRenderer::recordFlush(const BatchVertex* vertices, int vertexCount, const uint16_t* indices,
                                    int indexCount) {
    Flush flush;
    // Vertices and indices are copied because the batch refills the same memory after the flush;
    // the texture, alpha test and transform in force now go with them.
    flush.vertices.assign(vertices, vertices + vertexCount);
    flush.indices.assign(indices, indices + indexCount);
    flush.texture = bound;
    flush.alphaTest = alphaTest;
    flush.transform = transform;
    flushes.push_back(std::move(flush));
    calls.push_back("Flush " + std::to_string(vertexCount) + " " + std::to_string(indexCount));
}
