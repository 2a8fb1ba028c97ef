/*
 * Converts between UTF-16 code units and UTF-8 without rejecting bad input. utf8FromCodeUnits
 * walks code points with nextCodePoint and encodes each with appendUtf8, so a lone surrogate comes
 * out as a three-byte sequence. codeUnitsFromUtf8 decodes by lead byte, splits code points above
 * 0xFFFF back into surrogate pairs and passes each byte it cannot decode through as one code unit
 * of the same value.
 */
#include "text/code_units.h"

uint32_t nextCodePoint(const std::u16string& text, size_t& i) {
    uint32_t c = text[i++];
    // A high surrogate joins only when a low one follows. For example D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600.
    bool pair = c >= 0xD800 && c < 0xDC00 && i < text.size() && text[i] >= 0xDC00 && text[i] < 0xE000;
    if (pair) c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00u);
    return c;
}

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string utf8FromCodeUnits(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) appendUtf8(out, nextCodePoint(text, i));
    return out;
}

std::u16string codeUnitsFromUtf8(const std::string& text) {
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4. A
        // continuation byte, or 0xF8 and above, gives 0 and counts as not well-formed.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        uint32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool wellFormed = length > 0 && i + size_t(length) <= text.size();
        for (int k = 1; wellFormed && k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
            wellFormed = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // A truncated or broken sequence, or a value above 0x10FFFF, emits only its lead byte and
        // resumes at the next byte, so each following byte is judged on its own.
        if (!wellFormed || c > 0x10FFFF) {
            out += char16_t(lead);
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += size_t(length);
    }
    return out;
}
