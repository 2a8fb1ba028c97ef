#pragma once
// A null renderer that writes down the 2D drawing asked of it: the calls in order as short lines,
// each rectangle with the texture bound when it was drawn, and a copy of each picture it made a
// texture of (handles count from 1).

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

    // The rectangles drawn with a texture (glyphs, pictures), in order.
    std::vector<RecordedRect> texturedRects() const;
    void clear();

    std::vector<std::string> calls;
    std::vector<RecordedRect> rects;
    std::vector<BitmapPtr> textures;  // texture n is textures[n - 1]
    std::vector<int> mipmaps;
    TextureHandle bound = 0;
};
