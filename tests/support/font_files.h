#pragma once
// Fonts and cursor pictures for tests, written with our own TGA writer: glyph images whose glyphs
// are blocks of given widths, ".font" descriptions, and the files the program needs at start-up.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "images/bitmap.h"
#include "render/font.h"
#include "tests/support/temp_dir.h"

// A width × height B8G8R8A8 TGA file of one colour 0xAARRGGBB.
std::string solidTga(int width, int height, uint32_t colour);

// A B8G8R8A8 glyph image `rows` high: an empty column, then each glyph as a block of its width,
// each followed by an empty column. Every pixel of a glyph has alpha 255 and tells where it is:
// red = 10 + the glyph's number (0 for the first), green = 16 × its column in the glyph, blue =
// 10 × its row.
BitmapPtr glyphImage(const std::vector<int>& widths, int rows);
std::string glyphImageTga(const std::vector<int>& widths, int rows);
// The colour 0xRRGGBB of a pixel of glyphImage.
constexpr uint32_t glyphPixel(int glyph, int column, int row) {
    return uint32_t(10 + glyph) << 16 | uint32_t(16 * column) << 8 | uint32_t(10 * row);
}

// A font made in memory, without atlases: a glyph for each code as wide as its advance, side by
// side in atlas 0, whose texture is 7.
Font memoryFont(int height, int spaceSize, const std::vector<std::pair<char, int>>& advances);

// The font the program loads by default (setting FONT) and its image, below `folder` of a temporary
// folder ("saved/" of a game folder): height 20, space 6, glyph gap 1, glyphs for '!' to '~' whose
// widths are 3 + code % 5 (startupGlyphWidth).
void writeStartupFont(const TempDir& root, std::string_view folder);
int startupGlyphWidth(int code);
// The two cursor pictures start-up loads once a level is loaded: "Interface\C_DEFAULT.TGA", 12 × 20
// white, and "Interface\C_Repair.tga", 16 × 16 green.
void writeStartupCursors(const TempDir& root, std::string_view folder);
// Both.
void writeStartupFiles(const TempDir& root, std::string_view folder);
