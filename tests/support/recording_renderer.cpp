#include "tests/support/recording_renderer.h"

#include <cstdio>
#include <cstring>

TextureHandle RecordingRenderer::CreateTexture(Bitmap* bitmap, int levels) {
    Bitmap* copy = CreateBitmap(bitmap->w, bitmap->h, bitmap->format);
    std::memcpy(copy->pixels, bitmap->pixels,
                size_t(bitmap->w) * size_t(bitmap->h) * size_t(bytesPerPixel(bitmap->format)));
    textures.emplace_back(copy);
    mipmaps.push_back(levels);
    calls.push_back("CreateTexture " + std::to_string(textures.size()));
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
    std::snprintf(line, sizeof line, "DrawRect %d %d %d %d %08X", x, y, w, h, unsigned(colour));
    calls.push_back(line);
    RecordedRect rect;
    rect.x = x, rect.y = y, rect.w = w, rect.h = h;
    rect.colour = colour;
    rect.u = u, rect.v = v, rect.du = du, rect.dv = dv;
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
}
