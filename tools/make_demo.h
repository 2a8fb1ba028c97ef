// Shared pieces of make_demo, the demo game's generator. Each family of generated data (pictures,
// maps, models, fonts, …) lives in a file tools/make_demo_<family>.cpp of its own; main() in
// make_demo.cpp calls them in turn.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "images/bitmap.h"

namespace fs = std::filesystem;

// A repeatable pseudo-random value from 0 to 255 for a pixel, so the pictures look alike on
// every build.
inline int noise(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return int((h ^ (h >> 16)) & 0xFF);
}

inline uint8_t clampByte(int value) {
    return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
}

// Writes a whole file, making its folders; a failure is fatal.
void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes);

// The on-screen font "Fonts\Proportional\20\Proportional - 20.font" and its glyph images, below the
// staging "saved" folder (tools/make_demo_font.cpp).
void makeDemoFont(const fs::path& saved);
// The cursor pictures "Interface\C_DEFAULT.TGA" and "Interface\C_Repair.tga"
// (tools/make_demo_cursors.cpp).
void drawDemoCursors(const fs::path& saved);
// A 32 × 32 cursor picture of a shape: the colour 0xAARRGGBB of the shape at a pixel's centre, 0
// outside it; the shape gets a one-pixel black outline.
using CursorShape = std::function<uint32_t(float x, float y)>;
BitmapPtr drawCursorShape(const CursorShape& shape);
// Whether a point lies inside a polygon of count corners (even-odd rule).
bool insidePolygon(const float (*corners)[2], int count, float x, float y);
// The distance from a point to the segment from a to b.
float distanceToSegment(float x, float y, float ax, float ay, float bx, float by);
// The command buttons and cursors of the demo's commands and the in-game interface's panels
// (tools/make_demo_commands.cpp).
void drawDemoCommands(const fs::path& saved);
// The demo's models and their texture pictures, below the game set folder: pictures in
// "Textures", models in "Demo\Models".
void makeDemoModels(const fs::path& gameSet);
// One axis-aligned box of a box model: its corners and the picture of "Textures" it is painted
// with; a team-coloured picture shows the owner's colour.
struct DemoBox {
    const char* texture;
    bool teamColoured;
    float low[3];
    float high[3];
};
// Writes a MESH3 model made of boxes (tools/make_demo_models.cpp).
void writeBoxModel(const fs::path& path, const std::vector<DemoBox>& boxes);
// The walled city's pieces of the editor's city creator: stockade, corner, gatehouse and banner
// models below the game set folder (tools/make_demo_city.cpp).
void makeDemoCity(const fs::path& gameSet);
