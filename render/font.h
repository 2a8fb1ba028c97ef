#pragma once
// The bitmap font of on-screen text outside the tool windows (game text windows, the loading
// screen, the status line, tooltips): a ".font" description cut into 256 × 256 atlases, measured
// and drawn glyph by glyph with DrawRect.
//
// Text is 8-bit: each byte is a character code, looked up among the font's glyphs (the game's
// files are in the Windows Western code page). A space advances by the font's space size, a line
// feed starts the next line, and a character the font has no glyph for is skipped without moving
// the pen, so a missing glyph never draws anything else.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "images/bitmap.h"
#include "render/renderer.h"

constexpr int kFontAtlasSize = 256;
// No font needs more: 256 glyphs of the largest size that fits an atlas take one atlas each.
constexpr int kMaxFontAtlases = 256;

struct Glyph {
    uint8_t code = 0;
    int x = 0, y = 0;  // top-left corner in its atlas
    int width = 0;
    int advance = 0;  // how far the pen moves after it
    int atlas = 0;
};

struct Font {
    std::string path;  // the ".font" file it was read from
    int height = 0;    // of every glyph and line, in pixels
    bool glyphGap = false;
    int spaceSize = 0;
    std::vector<Glyph> glyphs;            // in the order they were cut
    std::vector<BitmapPtr> atlases;       // B8G8R8A8, kFontAtlasSize square, filled in order
    std::vector<TextureHandle> textures;  // one per atlas once made
    std::vector<int> atlasGlyphCounts;    // glyphs placed in each atlas
    int16_t firstGlyphOf[256];            // index of the first glyph cut for each code, or -1

    Font();
    // The first glyph cut for a code, or null.
    const Glyph* glyphOf(uint8_t code) const;
};

// The on-screen font (setting FONT), loaded once at start-up.
extern Font font;

// Reads a ".font" description (game path) through the file search and cuts its glyphs from the
// images it names into atlases; no textures are made. Missing files are the file search's fatal
// error; glyphs cut before an image is named, glyph rows below the image's last row, glyphs wider
// than an atlas or beyond character code 255 are fatal errors that name the font file.
Font readFont(std::string_view path);
// The same from a description already in memory (zero-terminated); path names it in messages.
Font readFontText(const char* text, std::string_view path);
// Makes one texture (a single level) per atlas with the current renderer; none without one.
void makeFontTextures(Font& loaded);
// Reads the on-screen font and makes its textures.
void LoadFont(const char* path);

// The size of a text: width is the widest line but at least the font height, height is the font
// height times the number of lines. Sizes beyond an int are held at the largest int.
void measureText(const Font& with, std::string_view text, int* width, int* height);
// Draws a text with its first line's top-left corner at (x, y), in a 0xAARRGGBB colour: one
// SetTexture and DrawRect per glyph. Needs InitRectDrawing.
void drawText(const Font& with, int x, int y, std::string_view text, uint32_t colour);

// One line of wrapped text: a run of whole words of the text, trailing whitespace included, and
// how far below the first line it is drawn.
struct WrappedLine {
    std::string_view text;
    int y = 0;
};
// Words are runs that end at a whitespace character (the whitespace belongs to the word before
// it). Words are added to a line while the line still measures at most maxWidth; a word wider than
// maxWidth alone forms a line of its own. Each line is drawn one measured line height below the
// one before. The views point into text.
std::vector<WrappedLine> wrapText(const Font& with, int maxWidth, std::string_view text);
// The size of wrapped text: the widest line's measured width and the height of all lines.
void measureWrappedText(const Font& with, int maxWidth, std::string_view text, int* width, int* height);
void drawWrappedText(const Font& with, int maxWidth, int x, int y, std::string_view text, uint32_t colour);

// The same with the on-screen font.
void MeasureText(const char* text, int* width, int* height);
void DrawText(int x, int y, const char* text, uint32_t colour);
void DrawWrappedText(int maxWidth, int x, int y, const char* text, uint32_t colour);

// Text for the font from other encodings: each character becomes its code in the Windows Western
// code page; characters that page does not have are left out, as the font would skip them.
// UTF-8 that is not well formed keeps its bytes as they are.
std::string fontTextFromUtf8(std::string_view utf8);
// 16-bit names (object and player names) as the font draws them.
std::string fontTextFromUtf16(std::u16string_view text);
// The code page's character of a code (the five codes the page leaves undefined, 0x81, 0x8D,
// 0x8F, 0x90 and 0x9D, stand for the control characters of the same number).
char32_t characterOfFontCode(uint8_t code);
// Font text as UTF-8, each code as characterOfFontCode gives it.
std::string utf8FromFontText(std::string_view text);
// Whether the code page has a character for the code (the five undefined codes have none).
bool isDefinedFontCode(uint8_t code);
