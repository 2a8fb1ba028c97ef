// The demo game's two cursor pictures, 32 × 32 with alpha, hot spot at the top-left pixel: the
// default arrow "Interface\C_DEFAULT.TGA" and the repair hammer "Interface\C_Repair.tga". Each
// shape is filled in its colours with a one-pixel black outline; the rest is transparent.

#include <algorithm>
#include <cmath>
#include <functional>

#include "images/bitmap.h"
#include "tools/make_demo.h"

namespace {

constexpr int kSide = 32;

}  // namespace

BitmapPtr drawCursorShape(const CursorShape& shape) {
    BitmapPtr picture(CreateBitmap(kSide, kSide, kBitmapB8G8R8A8));
    auto colourAt = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kSide || y >= kSide) return uint32_t(0);
        return shape(float(x) + 0.5f, float(y) + 0.5f);
    };
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint32_t colour = colourAt(x, y);
            bool edge = colour != 0 && (!colourAt(x - 1, y) || !colourAt(x + 1, y) || !colourAt(x, y - 1) ||
                                        !colourAt(x, y + 1) || x == 0 || y == 0);
            if (edge) colour = 0xFF000000;
            uint8_t* pixel = picture->pixels + (size_t(y) * kSide + size_t(x)) * 4;
            for (int byte = 0; byte < 4; ++byte) pixel[byte] = uint8_t(colour >> (8 * byte));
        }
    return picture;
}

// Whether a point lies inside a polygon (even-odd rule).
bool insidePolygon(const float (*corners)[2], int count, float x, float y) {
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        float xi = corners[i][0], yi = corners[i][1], xj = corners[j][0], yj = corners[j][1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// The distance from a point to the segment from a to b.
float distanceToSegment(float x, float y, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

namespace {

uint32_t arrow(float x, float y) {
    static const float kCorners[][2] = {{0, 0},      {0, 23}, {5.5f, 18}, {9.5f, 27},
                                        {13, 25.5f}, {9, 17}, {16.5f, 17}};
    return insidePolygon(kCorners, 7, x, y) ? 0xFFFFFFFF : 0;
}

// A hammer lying from the top-left to the bottom-right: a grey head across the handle's end near
// the hot spot, a brown wooden handle.
uint32_t hammer(float x, float y) {
    if (distanceToSegment(x, y, 3, 13, 13, 3) < 3.5f) return 0xFFA0A0A8;
    if (distanceToSegment(x, y, 8, 8, 27, 27) < 2.2f) return 0xFF9A6432;
    return 0;
}

}  // namespace

void drawDemoCursors(const fs::path& saved) {
    writeBytes(saved / "Interface" / "C_DEFAULT.TGA", encodeTGA(drawCursorShape(arrow).get()));
    writeBytes(saved / "Interface" / "C_Repair.tga",
               encodeTGA(drawCursorShape(hammer).get(), TgaLayout{true, false}));
}
