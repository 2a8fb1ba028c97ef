// Reading and writing savegame text: the line cursor, word conversions and number formatting that
// the reader, the writer and the block readers share.

#include <algorithm>
#include <charconv>
#include <cmath>

#include "savegame/savegame_local.h"
#include "text/fatal.h"
#include "text/reading_position.h"

// ---- Reading ----------------------------------------------------------------------------------

void SavegameText::readUnsplit() {
    setReadingLine(position);
    position = ReadWholeLine(position, line.text);
    first = FirstWord(line.text.c_str());
    line.count = 0;
}

void SavegameText::split() {
    line.count = SplitAllWords(line.text.data(), line.words);
}

void SavegameText::nextUnsplitBlockLine() {
    do {
        if (atEnd()) FatalError("UEOF");
        readUnsplit();
    } while (first.empty());
}

void SavegameText::nextBlockLine() {
    nextUnsplitBlockLine();
    split();
}

void SavegameText::skipBlockTo(std::string_view endLine) {
    do nextUnsplitBlockLine();
    while (!equalsIgnoringCase(first, endLine));
}

void SavegameText::skipToExactLine(std::string_view endLine) {
    do nextUnsplitBlockLine();
    while (first != endLine);
}

int countedValues(const SavegameLine& line, int countIndex) {
    int64_t announced = parseInt64(arg(line, countIndex));
    int64_t present = line.count - countIndex - 1;
    if (announced < 0 || present < 0) return 0;
    return int(std::min(announced, present));
}

ObjectHandle handleOfId(uint32_t id) {
    return handleOf(findObjectById(id));
}

// ---- Writing ----------------------------------------------------------------------------------

void SavegameOut::grow(size_t atLeast) {
    size_t next = std::max<size_t>({atLeast, capacity * 2, 4096});
    std::unique_ptr<char[]> larger(new char[next]);
    std::copy_n(block.get(), used, larger.get());
    block = std::move(larger);
    capacity = next;
}

SavegameOut& SavegameOut::quoted(std::string_view name) {
    if (name.find('"') == std::string_view::npos) {
        char* p = room(name.size() + 2);
        *p++ = '"';
        p = std::copy(name.begin(), name.end(), p);
        *p = '"';
        used += name.size() + 2;
        return *this;
    }
    bool bare = name.front() != '"' && name.find_first_of(" \t\n\v\f\r") == std::string_view::npos;
    if (!bare) put("\"");  // cannot come from a file: kept one word at least
    for (char c : name) put(std::string_view(bare || c != '"' ? &c : "?", 1));
    if (!bare) put("\"");
    return *this;
}

namespace {

// printf's fixed digits of a float below 1e9 in magnitude, written backwards ending at end: a
// float times 10^decimals is exact in a double (24 + 7 or 24 + 14 bits), so rounding it to the
// nearest integer, ties to even as printf does, gives printf's digits exactly.
template <int decimals, uint64_t unit>
char* fixedDigits(float value, char* end) {
    uint64_t units = uint64_t(std::fabs(std::nearbyint(double(value) * double(unit))));
    char* p = end;
    uint32_t fraction = uint32_t(units % unit);
    for (int i = 0; i < decimals; ++i, fraction /= 10) *--p = char('0' + fraction % 10);
    *--p = '.';
    uint64_t whole = units / unit;
    do *--p = char('0' + whole % 10);
    while ((whole /= 10) != 0);
    if (std::signbit(value)) *--p = '-';
    return p;
}

}  // namespace

SavegameOut& SavegameOut::fixed(float value, int decimals) {
    char digits[64];
    char* end = digits + sizeof digits;
    if (snapshot && std::isfinite(value)) {
        // The shortest digits that read back as this float, never in exponent form (at most 39
        // digits before the point and 45 after it).
        auto result = std::to_chars(digits, end, value, std::chars_format::fixed);
        return put(std::string_view(digits, size_t(result.ptr - digits)));
    }
    if (std::fabs(value) < 1e9f) {
        char* start = decimals == 2 ? fixedDigits<2, 100>(value, end) : fixedDigits<6, 1000000>(value, end);
        return put(std::string_view(start, size_t(end - start)));
    }
    // Larger values, infinities and NaN: the general conversion (at most 39 digits before the point).
    auto result = std::to_chars(digits, end, double(value), std::chars_format::fixed, decimals);
    return put(std::string_view(digits, size_t(result.ptr - digits)));
}

namespace {

// What the game's tokenizer reads of one line: a 4,096-byte buffer with its terminating zero, and
// at most 1,024 words, the last holding the rest of the line.
constexpr size_t kLongestReadLine = size_t(kLineBufferSize) - 1;
constexpr int kMostWordsRead = kMaxWords - 1;

size_t digitsOf(uint32_t id) {
    size_t digits = 1;
    while (id >= 10) {
        id /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

void putIdLines(SavegameOut& out, std::string_view prefix, const std::vector<uint32_t>& ids) {
    // " 4294967295" is the longest id; the count is at most as long. Short lists fit one line.
    constexpr size_t kLongestId = 11;
    if (prefix.size() + (ids.size() + 1) * kLongestId <= kLongestReadLine && ids.size() + 16 <= size_t(kMostWordsRead)) {
        out.put(prefix).u(uint32_t(ids.size()));
        for (uint32_t id : ids) out.space().u(id);
        out.endLine();
        return;
    }
    // The words of the prefix; a quoted name counts as one word however many spaces it holds.
    char copy[256];
    size_t copied = std::min(prefix.size(), sizeof copy - 1);
    std::copy_n(prefix.data(), copied, copy);
    copy[copied] = 0;
    char* words[kMaxWords + 1];
    int prefixWords = SplitWords(copy, words) + 1;  // and the count

    size_t next = 0;
    do {
        size_t length = prefix.size() + kLongestId;
        size_t end = next;
        while (end < ids.size() && prefixWords + int(end - next) + 1 <= kMostWordsRead &&
               length + 1 + digitsOf(ids[end]) <= kLongestReadLine)
            length += 1 + digitsOf(ids[end++]);
        if (end == next && end < ids.size()) ++end;  // a prefix longer than a line: one id a line
        out.put(prefix).u(uint32_t(end - next));
        for (size_t i = next; i < end; ++i) out.space().u(ids[i]);
        out.endLine();
        next = end;
    } while (next < ids.size());
}

std::string eightBitName(const std::u16string& name) {
    std::string text;
    text.reserve(name.size());
    for (char16_t c : name) {
        bool fits = c >= 0x20 && c <= 0xFF && c != '"';
        bool opensComment = (c == '/' || c == '*') && !text.empty() && text.back() == '/';
        text.push_back(fits && !opensComment ? char(c) : '?');
    }
    return text;
}

const char* declaredName(const GrowStringList& list, int index) {
    return index >= 0 && uint32_t(index) < list.count ? list.at(uint32_t(index)) : nullptr;
}

int32_t savedMilliseconds(float seconds) {
    double milliseconds = std::round(double(seconds) * 1000.0);
    if (std::isnan(milliseconds)) return 0;
    if (milliseconds <= double(INT32_MIN)) return INT32_MIN;
    if (milliseconds >= double(INT32_MAX)) return INT32_MAX;
    return int32_t(milliseconds);
}
