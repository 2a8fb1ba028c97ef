#pragma once
// Names held as 16-bit code units (UTF-16, as second-edition files store player names) and UTF-8,
// as the console prints them and the tool windows edit them.

#include <cstdint>
#include <string>

// The code point that starts at text[i], a surrogate pair read as one, with i moved past it; a
// lone surrogate comes back as itself.
uint32_t nextCodePoint(const std::u16string& text, size_t& i);
// Appends a code point as UTF-8 (one to four bytes).
void appendUtf8(std::string& out, uint32_t codePoint);
// A name's code units as UTF-8, and UTF-8 as code units; a byte that does not start a well-formed
// UTF-8 sequence becomes one code unit of its own.
std::string utf8FromCodeUnits(const std::u16string& text);
std::u16string codeUnitsFromUtf8(const std::string& text);
