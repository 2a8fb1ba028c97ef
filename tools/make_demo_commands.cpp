// The pictures of the demo's commands and of the in-game interface: a button for "Walk Here" (two
// footprints) and one for "Harvest" (a sheaf of wheat), each in its normal, pressed and highlighted
// state, 32 × 32 on a parchment plate; their cursors, 32 × 32 with the hot spot at the top-left
// pixel; and the three wooden panels of the in-game interface.

#include <cmath>
#include <cstdint>

#include "images/bitmap.h"
#include "tools/make_demo.h"

namespace {

constexpr int kButtonSide = 32;

// The colour 0xAARRGGBB of a button's symbol at a point, 0 where the plate shows.
using Symbol = uint32_t (*)(float x, float y);

enum class ButtonState { Normal, Pressed, Highlighted };

void setPixel(Bitmap& picture, int x, int y, uint32_t colour) {
    uint8_t* pixel = picture.pixels + (size_t(y) * size_t(picture.w) + size_t(x)) * 4;
    for (int byte = 0; byte < 4; ++byte) pixel[byte] = uint8_t(colour >> (8 * byte));
}

uint32_t rgb(int r, int g, int b) {
    return 0xFF000000u | uint32_t(clampByte(r)) << 16 | uint32_t(clampByte(g)) << 8 | uint32_t(clampByte(b));
}

// A parchment plate with a dark frame; pressed, it is darker and its symbol sits one pixel lower
// and further right; highlighted, it is brighter and framed in gold.
BitmapPtr drawButton(Symbol symbol, ButtonState state, int seed) {
    BitmapPtr picture(CreateBitmap(kButtonSide, kButtonSide, kBitmapB8G8R8A8));
    int shift = state == ButtonState::Pressed ? 1 : 0;
    int light = state == ButtonState::Pressed ? -40 : state == ButtonState::Highlighted ? 25 : 0;
    uint32_t frame = state == ButtonState::Highlighted ? rgb(230, 190, 60) : rgb(70, 45, 25);
    for (int y = 0; y < kButtonSide; ++y)
        for (int x = 0; x < kButtonSide; ++x) {
            bool edge = x < 2 || y < 2 || x >= kButtonSide - 2 || y >= kButtonSide - 2;
            int grain = noise(x, y, seed) / 16;
            uint32_t colour = edge ? frame : rgb(214 + light + grain, 190 + light + grain, 140 + light + grain);
            if (!edge)
                if (uint32_t mark = symbol(float(x - shift) + 0.5f, float(y - shift) + 0.5f)) colour = mark;
            setPixel(*picture, x, y, colour);
        }
    return picture;
}

// An ellipse with centre (cx, cy) and half axes rx, ry.
bool insideEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

// Two footprints, the left one lower, walking up the button.
uint32_t footprints(float x, float y) {
    for (float offset : {0.0f, 1.0f}) {
        float cx = 11.0f + 10.0f * offset, cy = 19.0f - 8.0f * offset;
        if (insideEllipse(x, y, cx, cy, 3.2f, 5.0f) || insideEllipse(x, y, cx, cy + 7.5f, 2.4f, 2.2f))
            return rgb(60, 40, 25);
    }
    return 0;
}

// Stalks gathered at a band, ears at their tops.
uint32_t sheaf(float x, float y) {
    if (y > 16.0f && y < 19.0f && x > 10.0f && x < 22.0f) return rgb(150, 60, 30);
    for (float top : {-6.0f, -2.0f, 2.0f, 6.0f}) {
        if (distanceToSegment(x, y, 16.0f + top, 7.0f, 16.0f - top * 0.4f, 28.0f) < 1.1f) return rgb(200, 150, 30);
        if (insideEllipse(x, y, 16.0f + top, 7.0f, 1.8f, 3.6f)) return rgb(230, 180, 40);
    }
    return 0;
}

// The walk cursor: a green arrow.
uint32_t walkArrow(float x, float y) {
    static const float kCorners[][2] = {{0, 0}, {0, 20}, {5, 15}, {9, 24}, {12.5f, 22.5f}, {8.5f, 14}, {15, 14}};
    return insidePolygon(kCorners, 7, x, y) ? 0xFF40C040 : 0;
}

// The harvest cursor: a sickle whose blade curves away from the hot spot, on a wooden grip.
uint32_t sickle(float x, float y) {
    float distance = std::hypot(x - 14.0f, y - 14.0f);
    if (distance > 9.0f && distance < 12.5f && (x < 14.0f || y < 14.0f)) return 0xFFD8D8E0;
    if (distanceToSegment(x, y, 23.5f, 14.0f, 29.0f, 29.0f) < 2.0f) return 0xFF9A6432;
    return 0;
}

// A wooden panel: planks across, darker at the seams, with a dark rim.
BitmapPtr drawPanel(int width, int height, int seed) {
    BitmapPtr picture(CreateBitmap(width, height, kBitmapB8G8R8A8));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool rim = x < 3 || y < 3 || x >= width - 3 || y >= height - 3;
            bool seam = y % 16 == 0;
            int grain = noise(x / 4, y, seed) / 10;
            int shade = rim ? -70 : seam ? -40 : 0;
            setPixel(*picture, x, y, rgb(120 + grain + shade, 80 + grain + shade, 45 + grain / 2 + shade));
        }
    return picture;
}

void writeButton(const fs::path& folder, const char* name, Symbol symbol, int seed) {
    writeBytes(folder / (std::string(name) + ".tga"), encodeTGA(drawButton(symbol, ButtonState::Normal, seed).get()));
    writeBytes(folder / (std::string(name) + " Down.tga"),
               encodeTGA(drawButton(symbol, ButtonState::Pressed, seed).get()));
    writeBytes(folder / (std::string(name) + " Lit.tga"),
               encodeTGA(drawButton(symbol, ButtonState::Highlighted, seed).get()));
}

}  // namespace

void drawDemoCommands(const fs::path& saved) {
    fs::path interface = saved / "Interface";
    writeButton(interface / "Buttons", "Walk", footprints, 31);
    writeButton(interface / "Buttons", "Harvest", sheaf, 32);
    writeBytes(interface / "C_Walk.tga", encodeTGA(drawCursorShape(walkArrow).get()));
    writeBytes(interface / "C_Harvest.tga", encodeTGA(drawCursorShape(sickle).get()));
    fs::path inGame = interface / "InGame";
    writeBytes(inGame / "Top Panel" / "Standard Panel.tga", encodeTGA(drawPanel(256, 32, 33).get()));
    writeBytes(inGame / "Bottom_Left_Panel.tga", encodeTGA(drawPanel(128, 128, 34).get()));
    writeBytes(inGame / "Bottom_Right_Panel.tga", encodeTGA(drawPanel(128, 128, 35).get()));
}
