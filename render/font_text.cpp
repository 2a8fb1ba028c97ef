// Text for the bitmap font from UTF-8 and 16-bit strings, through the Windows Western code page.

#include <cstdint>
#include <string>
#include <string_view>

#include "render/font.h"

namespace {

// The characters of codes 0x80 to 0x9F; the five codes the page leaves undefined stand for the
// control characters of the same number, as the game's home system maps them.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The code of a character, or -1 when the page does not have it.
int codeOf(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return int(character);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == character) return 0x80 + i;
    return -1;
}

void appendCode(std::string& out, char32_t character) {
    int code = codeOf(character);
    if (code >= 0) out.push_back(char(code));
}

// The length of a well-formed UTF-8 sequence at the start of text and its character, or 0.
size_t decodeUtf8(std::string_view text, char32_t* character) {
    auto byte = [&](size_t i) { return uint8_t(text[i]); };
    uint8_t lead = byte(0);
    size_t length = lead < 0x80             ? 1
                    : (lead & 0xE0) == 0xC0 ? 2
                    : (lead & 0xF0) == 0xE0 ? 3
                    : (lead & 0xF8) == 0xF0 ? 4
                                            : 0;
    if (length == 0 || length > text.size()) return 0;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *character = value;
    return length;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::string fontTextFromUtf8(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        char32_t character = 0;
        size_t length = decodeUtf8(utf8, &character);
        if (length == 0) {
            out.push_back(utf8.front());
            utf8.remove_prefix(1);
            continue;
        }
        appendCode(out, character);
        utf8.remove_prefix(length);
    }
    return out;
}

std::string fontTextFromUtf16(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) appendCode(out, unit);
    return out;
}

std::string utf8FromFontText(std::string_view text) {
    std::string out;
    for (char code : text) appendUtf8(out, characterOfFontCode(uint8_t(code)));
    return out;
}

char32_t characterOfFontCode(uint8_t code) {
    return code >= 0x80 && code < 0xA0 ? kHighControls[code - 0x80] : char32_t(code);
}

bool isDefinedFontCode(uint8_t code) {
    char32_t character = characterOfFontCode(code);
    return !(character >= 0x80 && character < 0xA0);
}
