#include "text/tokenizer.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "text/fatal.h"

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

namespace {

// Cuts the next logical line, comments removed, handing each of its characters to put; returns the
// position just after it.
template <class Put>
const char* cutLine(const char* text, Put&& put) {
    const char* p = text;
    for (;;) {
        char c = *p;
        if (c == 0) break;
        if (c == '\r') {
            ++p;
            if (*p == '\n') ++p;
            break;
        }
        if (c == '\n') {
            ++p;
            break;
        }
        if (c == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            if (!end) {
                p += std::strlen(p);
                break;
            }
            p = end + 2;
            continue;
        }
        if (c == '/' && p[1] == '/') {
            p += 2;
            while (*p && *p != '\r' && *p != '\n') ++p;
            continue;
        }
        put(c);
        ++p;
    }
    return p;
}

// Splits a line in place into words, at most maxWords of them (the last one then holds the rest of
// the line, unsplit); add receives each word. Returns the count.
template <class Add>
int splitLine(char* line, int maxWords, Add&& add) {
    int count = 0;
    char* p = line;
    for (;;) {
        while (isSpace(*p)) ++p;
        if (*p == 0) break;
        if (count == maxWords - 1) {
            add(p);
            ++count;
            break;
        }
        if (*p == '"') {
            ++p;
            if (*p == 0) break;  // a quote as the line's last character gives no word
            add(p);
            ++count;
            char* close = std::strchr(p, '"');
            if (!close) break;  // unclosed: the word runs to the end of the line
            *close = 0;
            p = close + 1;
            continue;
        }
        add(p);
        ++count;
        while (*p && !isSpace(*p)) ++p;
        if (*p == 0) break;
        *p++ = 0;
    }
    return count;
}

}  // namespace

const char* ReadLine(const char* text, char* line) {
    int length = 0;
    const char* next = cutLine(text, [&](char c) {
        if (length < kLineBufferSize - 1) line[length++] = c;
    });
    line[length] = 0;
    return next;
}

const char* ReadWholeLine(const char* text, std::string& line) {
    line.clear();
    return cutLine(text, [&](char c) { line.push_back(c); });
}

int SplitWords(char* line, char** words) {
    int count = splitLine(line, kMaxWords, [&, i = 0](char* word) mutable { words[i++] = word; });
    words[count] = nullptr;
    return count;
}

int SplitAllWords(char* line, std::vector<char*>& words) {
    words.clear();
    splitLine(line, INT_MAX, [&](char* word) { words.push_back(word); });
    words.push_back(nullptr);
    return int(words.size()) - 1;
}

int FindKeyword(const char* const* table, int tableLength, const char* word) {
    for (int i = 0; i < tableLength; ++i)
        if (std::strcmp(table[i], word) == 0) return i;
    return -1;
}

std::string_view FirstWord(const char* line) {
    const char* p = line;
    while (isSpace(*p)) ++p;
    if (*p == '"') {
        ++p;
        const char* close = std::strchr(p, '"');
        return close ? std::string_view(p, size_t(close - p)) : std::string_view(p);
    }
    const char* end = p;
    while (*end && !isSpace(*end)) ++end;
    return std::string_view(p, size_t(end - p));
}

const char* SkipToKeywordLine(const char* text, const char* keyword) {
    // Skipped blocks are long; only each line's first word matters.
    char line[kLineBufferSize];
    std::string_view wanted(keyword);
    for (;;) {
        if (*text == 0) FatalError("UEOF");
        text = ReadLine(text, line);
        if (FirstWord(line) == wanted) return text;
    }
}

char* TranslateEscapeSequences(const char* text) {
    size_t length = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (!copy) FatalError("TranslateEscapeSequences mem alloc fail.");
    char* out = copy;
    for (const char* p = text; *p; ++p) {
        if (*p != '\\') {
            *out++ = *p;
            continue;
        }
        char next = p[1];
        if (next == 0) break;
        switch (next) {
            case '\\': *out++ = '\\'; break;
            case 'c': *out++ = 0x01; break;
            case 'n': *out++ = '\n'; break;
            case 'r': *out++ = '\r'; break;
            case 't': *out++ = '\t'; break;
            default:
                *out++ = '\\';
                *out++ = next;
                break;
        }
        ++p;
    }
    *out = 0;
    return copy;
}

bool TextLine::is(const char* keyword) const {
    return count > 0 && std::strcmp(words[0], keyword) == 0;
}

int64_t parseInt64(const char* word) {
    if (!word) return 0;
    errno = 0;
    long long value = std::strtoll(word, nullptr, 10);
    return value;  // strtoll saturates at the limits
}

int32_t parseInt(const char* word) {
    int64_t value = parseInt64(word);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

const char* skipDigits(const char* p) {
    while (isDigit(*p)) ++p;
    return p;
}

// A decimal number as a text writes it: integer digits, an optional fraction, an optional
// exponent. At least one digit before or after the point; an exponent counts only with digits.
struct DecimalText {
    const char* integer = nullptr;
    const char* integerEnd = nullptr;
    const char* fraction = nullptr;
    const char* fractionEnd = nullptr;
    int64_t exponent = 0;  // saturated far beyond any float's range
    const char* end = nullptr;
};

bool scanDecimal(const char* p, DecimalText& number) {
    number.integer = p;
    number.integerEnd = p = skipDigits(p);
    number.fraction = number.fractionEnd = p;
    if (*p == '.') {
        number.fraction = p + 1;
        number.fractionEnd = p = skipDigits(p + 1);
    }
    if (number.integer == number.integerEnd && number.fraction == number.fractionEnd) return false;
    number.end = p;
    if (*p != 'e' && *p != 'E') return true;
    const char* q = p + 1;
    bool negative = *q == '-';
    if (*q == '+' || *q == '-') ++q;
    if (!isDigit(*q)) return true;  // "2e" and "2e+" are the number 2 followed by other characters
    int64_t exponent = 0;
    for (; isDigit(*q); ++q)
        if (exponent < 1000000000) exponent = exponent * 10 + (*q - '0');
    number.exponent = negative ? -exponent : exponent;
    number.end = q;
    return true;
}

// The power of ten of the first significant digit: 2 for "123.4", -3 for "0.00123e0". Only called
// for numbers with a significant digit.
int64_t leadingPowerOfTen(const DecimalText& number) {
    for (const char* p = number.integer; p < number.integerEnd; ++p)
        if (*p != '0') return (number.integerEnd - p) - 1 + number.exponent;
    for (const char* p = number.fraction; p < number.fractionEnd; ++p)
        if (*p != '0') return -(p - number.fraction) - 1 + number.exponent;
    return 0;
}

}  // namespace

float parseFloat(const char* word) {
    if (!word) return 0.0f;
    const char* p = word;
    while (isSpace(*p)) ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    DecimalText number;
    if (!scanDecimal(p, number)) return 0.0f;
    // The digits are plain decimal, so the conversion can neither see a hexadecimal number, an
    // infinity or a NaN, nor depend on the locale's decimal point.
    float value = 0.0f;
    if (std::from_chars(p, number.end, value, std::chars_format::general).ec == std::errc::result_out_of_range)
        value = leadingPowerOfTen(number) > 0 ? std::numeric_limits<float>::max() : 0.0f;
    return negative ? -value : value;
}
