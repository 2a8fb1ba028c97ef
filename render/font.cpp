#include "render/font.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "files/filesystem.h"
#include "text/fatal.h"
#include "text/growbuffer.h"
#include "text/tokenizer.h"

Font font;

Font::Font() {
    std::fill(std::begin(firstGlyphOf), std::end(firstGlyphOf), int16_t(-1));
}

const Glyph* Font::glyphOf(uint8_t code) const {
    int index = firstGlyphOf[code];
    return index < 0 ? nullptr : &glyphs[size_t(index)];
}

namespace {

int clampToInt(int64_t value) {
    return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// ---- Reading ----------------------------------------------------------------------------------

// The state of one reading: the font being made, the current glyph image and the place the next
// glyph goes in the atlases.
class FontReader {
  public:
    FontReader(Font& target, std::string_view path) : target(target), path(path) {}

    void readLine(int lineNumber, int count, char** words);

  private:
    [[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void setSourceFile(const char* name);
    void cutGlyphs(int32_t firstCode);
    bool columnHasInk(int column) const;
    void placeGlyph(int code, int sourceColumn, int width);
    void addAdvance(int32_t code, int32_t delta);

    Font& target;
    std::string path;
    int line = 0;
    BitmapPtr image;  // B8G8R8A8, or null when none is named or it has no alpha
    std::string imagePath;
    bool imageNamed = false;
    int atlasX = 0, atlasY = 0;
};

// Every failure names the font file and the line.
void FontReader::fail(const char* format, ...) {
    char what[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(what, sizeof what, format, arguments);
    va_end(arguments);
    FatalError("Font \"%s\", line %d: %s", path.c_str(), line, what);
}

void FontReader::readLine(int lineNumber, int count, char** words) {
    line = lineNumber;
    if (count < 2) return;
    const char* key = words[0];
    if (equalsIgnoringCase(key, "height")) {
        target.height = parseInt(words[1]);
    } else if (equalsIgnoringCase(key, "glyph_gap")) {
        target.glyphGap = parseInt(words[1]) != 0;
    } else if (equalsIgnoringCase(key, "space_size")) {
        target.spaceSize = parseInt(words[1]);
    } else if (equalsIgnoringCase(key, "source_file")) {
        setSourceFile(words[1]);
    } else if (equalsIgnoringCase(key, "first_glyph")) {
        cutGlyphs(parseInt(words[1]));
    } else if (equalsIgnoringCase(key, "advance_x") && count >= 3) {
        addAdvance(parseInt(words[1]), parseInt(words[2]));
    }
}

// Only the alpha byte decides what is ink, so an image without alpha gives no glyphs.
void FontReader::setSourceFile(const char* name) {
    imageNamed = true;
    imagePath = name;
    BitmapPtr loaded(LoadBitmap(name));
    image.reset();
    if (loaded->format == kBitmapB8G8R8A8)
        image = std::move(loaded);
    else if (loaded->format == kBitmapR8G8B8A8)
        image.reset(ConvertBitmapToB8G8R8A8(loaded.get()));
    else
        printTrace(
            "WARNING: Font \"%s\", line %d: the glyph image \"%s\" has no alpha channel, so it gives no "
            "glyphs.\n",
            path.c_str(), line, name);
}

bool FontReader::columnHasInk(int column) const {
    for (int row = 0; row < target.height; ++row)
        if (image->pixels[(size_t(row) * size_t(image->w) + size_t(column)) * 4 + 3] != 0) return true;
    return false;
}

// Scans the image's columns left to right: each run of columns with ink in the glyph rows is one
// glyph. A run that reaches the image's right edge has no end and stops the cutting unkept.
void FontReader::cutGlyphs(int32_t firstCode) {
    if (!imageNamed) fail("glyphs are cut before a source_file line names their image.");
    if (!image) return;
    if (target.height < 1 || target.height >= kFontAtlasSize)
        fail("the glyph height %d does not fit a %d-pixel atlas.", target.height, kFontAtlasSize);
    if (target.height > image->h)
        fail("the glyph rows 0 to %d reach below the last row of \"%s\" (%d rows).", target.height - 1,
             imagePath.c_str(), image->h);
    if (firstCode < 0 || firstCode > 255)
        fail("first_glyph %d is not a character code from 0 to 255.", firstCode);
    int code = firstCode;
    for (int column = 0; column < image->w;) {
        if (!columnHasInk(column)) {
            ++column;
            continue;
        }
        int start = column;
        while (column < image->w && columnHasInk(column)) ++column;
        if (column == image->w) return;
        if (code > 255) fail("\"%s\" holds glyphs beyond character code 255.", imagePath.c_str());
        placeGlyph(code++, start, column - start);
    }
}

// Glyphs fill an atlas row by row; a glyph that does not fit the row starts the next one, and a
// row that does not fit the atlas starts a new atlas.
void FontReader::placeGlyph(int code, int sourceColumn, int width) {
    if (width >= kFontAtlasSize)
        fail("a glyph of \"%s\" is %d pixels wide; an atlas holds %d.", imagePath.c_str(), width,
             kFontAtlasSize - 1);
    if (atlasX + width >= kFontAtlasSize) {
        atlasY += target.height;
        atlasX = 0;
    }
    // Checked whether or not the row changed: a height raised between first_glyph lines must not
    // push the glyph past the atlas's last row.
    if (target.atlases.empty() || atlasY + target.height >= kFontAtlasSize) {
        if (int(target.atlases.size()) == kMaxFontAtlases)
            fail("the glyphs need more than %d atlases.", kMaxFontAtlases);
        target.atlases.emplace_back(CreateBitmap(kFontAtlasSize, kFontAtlasSize, kBitmapB8G8R8A8));
        target.atlasGlyphCounts.push_back(0);
        atlasX = atlasY = 0;
    }
    int atlas = int(target.atlases.size()) - 1;
    CopyBitmapRect(target.atlases.back().get(), atlasX, atlasY, image.get(), sourceColumn, 0, width,
                   target.height);
    Glyph glyph;
    glyph.code = uint8_t(code);
    glyph.x = atlasX;
    glyph.y = atlasY;
    glyph.width = width;
    glyph.advance = width + (target.glyphGap ? 1 : 0);
    glyph.atlas = atlas;
    if (target.firstGlyphOf[glyph.code] < 0) target.firstGlyphOf[glyph.code] = int16_t(target.glyphs.size());
    target.glyphs.push_back(glyph);
    ++target.atlasGlyphCounts[size_t(atlas)];
    atlasX += width;
}

void FontReader::addAdvance(int32_t code, int32_t delta) {
    if (code < 0 || code > 255 || target.firstGlyphOf[code] < 0) return;
    Glyph& glyph = target.glyphs[size_t(target.firstGlyphOf[code])];
    glyph.advance = clampToInt(int64_t(glyph.advance) + delta);
}

// ---- Measuring and drawing --------------------------------------------------------------------

// The size of a text as it grows character by character, so that a line can be tried with one
// more word without measuring it again from its start.
class TextMeasure {
  public:
    explicit TextMeasure(const Font& with) : font(&with), widest(with.height), tall(with.height) {}

    void add(std::string_view text) {
        for (char c : text) {
            if (c == ' ') {
                line += font->spaceSize;
            } else if (c == '\n') {
                widest = std::max(widest, line);
                tall += font->height;
                line = 0;
            } else if (const Glyph* glyph = font->glyphOf(uint8_t(c))) {
                line += glyph->advance;
            }
        }
    }
    int64_t width() const { return std::max(widest, line); }
    int64_t height() const { return tall; }

  private:
    const Font* font;
    int64_t widest, tall;
    int64_t line = 0;
};

TextMeasure measured(const Font& with, std::string_view text) {
    TextMeasure measure(with);
    measure.add(text);
    return measure;
}

bool isWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The end of the word that starts at begin: just after its first whitespace character.
size_t wordEnd(std::string_view text, size_t begin) {
    size_t end = begin;
    while (end < text.size() && !isWhitespace(text[end])) ++end;
    return end < text.size() ? end + 1 : end;
}

// "\r\n", "\n" and a lone "\r" each end a line, as the tokenizer counts them. The text is
// zero-terminated, so looking one past a '\r' stays inside it.
int lineEndsIn(const char* begin, const char* end) {
    int count = 0;
    for (const char* c = begin; c < end; ++c)
        if (*c == '\n' || (*c == '\r' && c[1] != '\n')) ++count;
    return count;
}

}  // namespace

Font readFontText(const char* text, std::string_view path) {
    Font loaded;
    loaded.path = std::string(path);
    FontReader reader(loaded, path);
    auto line = std::make_unique<TextLine>();
    int lineNumber = 1;
    while (*text) {
        const char* next = line->read(text);
        reader.readLine(lineNumber, line->count, line->words);
        lineNumber += lineEndsIn(text, next);
        text = next;
    }
    return loaded;
}

Font readFont(std::string_view path) {
    FileData file = loadTextFile(path);
    return readFontText(file.text(), path);
}

void makeFontTextures(Font& loaded) {
    loaded.textures.clear();
    for (BitmapPtr& atlas : loaded.atlases)
        loaded.textures.push_back(renderer ? renderer->CreateTexture(atlas.get(), 1) : 0);
}

void LoadFont(const char* path) {
    font = readFont(path);
    makeFontTextures(font);
}

void measureText(const Font& with, std::string_view text, int* width, int* height) {
    TextMeasure size = measured(with, text);
    *width = clampToInt(size.width());
    *height = clampToInt(size.height());
}

void drawText(const Font& with, int x, int y, std::string_view text, uint32_t colour) {
    constexpr float kTexel = 1.0f / float(kFontAtlasSize);
    int64_t penX = x, penY = y;
    for (char c : text) {
        if (c == ' ') {
            penX += with.spaceSize;
        } else if (c == '\n') {
            penX = x;
            penY += with.height;
        } else if (const Glyph* glyph = with.glyphOf(uint8_t(c))) {
            TextureHandle texture =
                size_t(glyph->atlas) < with.textures.size() ? with.textures[size_t(glyph->atlas)] : 0;
            renderer->SetTexture(0, texture);
            renderer->DrawRect(clampToInt(penX), clampToInt(penY), glyph->width, with.height, colour,
                               float(glyph->x) * kTexel, float(glyph->y) * kTexel,
                               float(glyph->width) * kTexel, float(with.height) * kTexel);
            penX += glyph->advance;
        }
    }
}

std::vector<WrappedLine> wrapText(const Font& with, int maxWidth, std::string_view text) {
    std::vector<WrappedLine> lines;
    int64_t y = 0;
    size_t lineStart = 0, lineEnd = 0;
    TextMeasure line(with);
    while (lineEnd < text.size()) {
        size_t next = wordEnd(text, lineEnd);
        std::string_view word = text.substr(lineEnd, next - lineEnd);
        TextMeasure longer = line;
        longer.add(word);
        if (longer.width() > maxWidth && lineEnd > lineStart) {
            lines.push_back({text.substr(lineStart, lineEnd - lineStart), clampToInt(y)});
            y += line.height();
            lineStart = lineEnd;
            longer = measured(with, word);
        }
        line = longer;
        lineEnd = next;
    }
    if (lineEnd > lineStart) lines.push_back({text.substr(lineStart, lineEnd - lineStart), clampToInt(y)});
    return lines;
}

void measureWrappedText(const Font& with, int maxWidth, std::string_view text, int* width, int* height) {
    int64_t widest = 0, bottom = 0;
    for (const WrappedLine& line : wrapText(with, maxWidth, text)) {
        TextMeasure size = measured(with, line.text);
        widest = std::max(widest, size.width());
        bottom = line.y + size.height();
    }
    *width = clampToInt(widest);
    *height = clampToInt(bottom);
}

void drawWrappedText(const Font& with, int maxWidth, int x, int y, std::string_view text, uint32_t colour) {
    for (const WrappedLine& line : wrapText(with, maxWidth, text))
        drawText(with, x, clampToInt(int64_t(y) + line.y), line.text, colour);
}

void MeasureText(const char* text, int* width, int* height) {
    measureText(font, text ? text : "", width, height);
}

void DrawText(int x, int y, const char* text, uint32_t colour) {
    drawText(font, x, y, text ? text : "", colour);
}

void DrawWrappedText(int maxWidth, int x, int y, const char* text, uint32_t colour) {
    drawWrappedText(font, maxWidth, x, y, text ? text : "", colour);
}
