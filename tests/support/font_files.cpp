/*
 * Builds test images and fonts: one-colour TGA files, glyph strips whose pixels encode their own
 * position, a font made straight in memory, and the start-up font and cursor files written under a
 * temporary folder.
 */
#include "tests/support/font_files.h"

#include <string>

namespace {

std::string bytesOf(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::string solidTga(int width, int height, uint32_t colour) {
    BitmapPtr picture(CreateBitmap(width, height, kBitmapB8G8R8A8));
    for (int i = 0; i < width * height; ++i)
        for (int byte = 0; byte < 4; ++byte) picture->pixels[4 * i + byte] = uint8_t(colour >> (8 * byte));
    return bytesOf(encodeTGA(picture.get()));
}

BitmapPtr glyphImage(const std::vector<int>& widths, int rows) {
    int width = 1;
    // One empty column comes before the first glyph and after each glyph: widths 3 and 2 give 1 +
    // 4 + 3 = 8 columns.
    for (int w : widths) width += w + 1;
    BitmapPtr image(CreateBitmap(width, rows, kBitmapB8G8R8A8));
    int start = 1;
    for (size_t glyph = 0; glyph < widths.size(); ++glyph) {
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < widths[glyph]; ++column) {
                // Alpha is forced to 255 over glyphPixel's colour.
                uint32_t colour = 0xFF000000 | glyphPixel(int(glyph), column, row);
                uint8_t* pixel = image->pixels + (size_t(row) * size_t(width) + size_t(start + column)) * 4;
                for (int byte = 0; byte < 4; ++byte) pixel[byte] = uint8_t(colour >> (8 * byte));
            }
        start += widths[glyph] + 1;
    }
    return image;
}

Font memoryFont(int height, int spaceSize, const std::vector<std::pair<char, int>>& advances) {
    Font made;
    made.height = height;
    made.spaceSize = spaceSize;
    int x = 0;
    // Glyphs sit side by side from x = 0, each at the sum of the earlier advances; a code given
    // twice maps to its later glyph.
    for (auto [code, advance] : advances) {
        Glyph glyph;
        glyph.code = uint8_t(code);
        glyph.x = x;
        glyph.width = advance;
        glyph.advance = advance;
        x += advance;
        made.firstGlyphOf[glyph.code] = int16_t(made.glyphs.size());
        made.glyphs.push_back(glyph);
    }
    made.textures = {7};
    return made;
}

std::string glyphImageTga(const std::vector<int>& widths, int rows) {
    return bytesOf(encodeTGA(glyphImage(widths, rows).get()));
}

int startupGlyphWidth(int code) {
    return 3 + code % 5;
}

void writeStartupFont(const TempDir& root, std::string_view folder) {
    std::vector<int> widths;
    // 94 glyphs, '!' to '~'; '!' (33) is 3 + 33 % 5 = 6 wide.
    for (int code = '!'; code <= '~'; ++code) widths.push_back(startupGlyphWidth(code));
    std::string base = std::string(folder) + "Fonts/Proportional/20/";
    root.write(base + "Glyphs.tga", glyphImageTga(widths, 20));
    // The glyph gap of 1 and first glyph of 33 match the image's empty columns and its first
    // glyph, '!'.
    root.write(base + "Proportional - 20.font",
               "height 20\nspace_size 6\nglyph_gap 1\nsource_file \"Fonts\\Proportional\\20\\Glyphs.tga\"\n"
               "first_glyph 33\n");
}

void writeStartupCursors(const TempDir& root, std::string_view folder) {
    root.write(std::string(folder) + "Interface/C_DEFAULT.TGA", solidTga(12, 20, 0xFFFFFFFF));
    root.write(std::string(folder) + "Interface/C_Repair.tga", solidTga(16, 16, 0xFF00FF00));
}

void writeStartupFiles(const TempDir& root, std::string_view folder) {
    writeStartupFont(root, folder);
    writeStartupCursors(root, folder);
}
