#pragma once
// The two-step tokenizer shared by every text format: cut the next logical line (comments
// removed), then split it into words. Also keyword tables and escape translation.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kLineBufferSize = 4096;  // characters, terminating zero included
constexpr int kMaxWords = 1024;        // a word array holds kMaxWords + 1 entries

// Copies the next logical line into line (kLineBufferSize bytes), zero-terminated, and returns the
// position just after it. Block comments may span lines; a line longer than the buffer is cut.
// At the end of the text it returns the position of the terminating zero and an empty line.
const char* ReadLine(const char* text, char* line);

// As ReadLine, but the whole logical line goes into line, however long it is.
const char* ReadWholeLine(const char* text, std::string& line);

// Splits a zero-terminated line in place into words (quoted words may hold white space) and
// fills words (kMaxWords + 1 entries); the entry after the last word is null. Returns the count.
int SplitWords(char* line, char** words);

// As SplitWords, without a limit on the number of words: words gets every word and a null after
// the last.
int SplitAllWords(char* line, std::vector<char*>& words);

// The first word of a zero-terminated line exactly as SplitWords would cut it, found without
// splitting the line (the line is not changed); empty when the line has no word.
std::string_view FirstWord(const char* line);

// Index of word in the table (exact, case-sensitive, first match), or -1.
int FindKeyword(const char* const* table, int tableLength, const char* word);

// Position after the first following line whose first word equals keyword exactly. Reaching the
// end of the text first is the fatal error "UEOF".
const char* SkipToKeywordLine(const char* text, const char* keyword);

// A copy of text (allocated with malloc, owned by the caller) with \\, \c, \n, \r and \t replaced.
char* TranslateEscapeSequences(const char* text);

// Working storage for reading a text line by line: the line buffer and its word array.
struct TextLine {
    char line[kLineBufferSize];
    char* words[kMaxWords + 1];
    int count = 0;

    // Reads and splits the line at text; returns the position after it.
    const char* read(const char* text) {
        const char* next = ReadLine(text, line);
        count = SplitWords(line, words);
        return next;
    }
    bool is(const char* keyword) const;  // first word equals keyword exactly
};

// Decimal prefix conversions: leading white space, an optional sign, digits (for reals also a
// fraction and an exponent); conversion stops at the first other character, and a word that does
// not start with a number reads as 0. Hexadecimal numbers, "inf" and "nan" are words like any other.
// Out-of-range integers saturate instead of being undefined; so do reals, at the largest float,
// and reals too small for a float read as 0. Every text format reads its numbers through these.
int32_t parseInt(const char* word);
int64_t parseInt64(const char* word);
float parseFloat(const char* word);
