/*
 * Tests the reader that turns definition text into lines and words. ReadLine cuts one logical line
 * at a time into a buffer of kLineBufferSize, dropping comments and accepting \r\n, \n or \r
 * endings. SplitWords cuts a writable copy of a line into quoted or plain words and ends the array
 * with null. The keyword, escape and number functions then work on those words.
 */
#include "text/tokenizer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/fatal_capture.h"

namespace {

// Each pointer ReadLine returns is fed back to it. The loop tests *p first because, at the end of
// the text, ReadLine returns the same pointer and would otherwise be called forever.
std::vector<std::string> allLines(const std::string& text) {
    std::vector<std::string> lines;
    char line[kLineBufferSize];
    const char* p = text.c_str();
    while (*p) {
        p = ReadLine(p, line);
        lines.emplace_back(line);
    }
    return lines;
}

// SplitWords writes terminators into the line, so a copy is split. The slot after the last word
// must be null, which is why the array has kMaxWords + 1 entries.
std::vector<std::string> wordsOf(const std::string& text) {
    std::string copy = text;
    char* words[kMaxWords + 1];
    int count = SplitWords(copy.data(), words);
    EXPECT_EQ(words[count], nullptr);
    return std::vector<std::string>(words, words + count);
}

using Lines = std::vector<std::string>;

struct ReadLineCase {
    const char* text;
    Lines lines;
};

class ReadLineTest : public testing::TestWithParam<ReadLineCase> {};

TEST_P(ReadLineTest, CutsLogicalLines) {
    EXPECT_EQ(allLines(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Tokenizer, ReadLineTest,
    testing::Values(ReadLineCase{"a/*x\ny*/b", {"ab"}},
                    ReadLineCase{"// comment\nnext", {"", "next"}},
                    ReadLineCase{"one\r\ntwo\nthree\rfour", {"one", "two", "three", "four"}},
                    ReadLineCase{"one\r\n\r\nthree", {"one", "", "three"}},
                    ReadLineCase{"one\n\nthree", {"one", "", "three"}},
                    ReadLineCase{"a\r\rb", {"a", "", "b"}},
                    ReadLineCase{"keep / slash", {"keep / slash"}},
                    ReadLineCase{"x // tail /* not a block\ny", {"x ", "y"}},
                    ReadLineCase{"start /* never closed\nmore", {"start "}},
                    ReadLineCase{"a /* one\r\n two\r\n */ b\r\nc", {"a  b", "c"}},
                    ReadLineCase{"line // comment at the end", {"line "}},
                    ReadLineCase{"/**/x", {"x"}}));

// At the end of the text ReadLine overwrites the buffer with an empty line and returns the same
// pointer.
TEST(Tokenizer, EndOfTextGivesAnEmptyLineAndStays) {
    char line[kLineBufferSize] = "garbage";
    const char* text = "";
    EXPECT_EQ(ReadLine(text, line), text);
    EXPECT_STREQ(line, "");
}

// kLineBufferSize - 1 characters are kept, leaving room for the terminator. The rest of the long
// line is skipped rather than becoming a line of its own, so the next line is still next.
TEST(Tokenizer, OverlongLinesAreCutNotOverrun) {
    std::string longLine(10000, 'x');
    std::string text = longLine + "\nnext";
    std::vector<std::string> lines = allLines(text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(kLineBufferSize - 1, 'x'));
    EXPECT_EQ(lines[1], "next");
}

struct SplitCase {
    const char* line;
    Lines words;
};

class SplitWordsTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitWordsTest, SplitsAsQuotedWordsDemand) {
    EXPECT_EQ(wordsOf(GetParam().line), GetParam().words);
}

// A quote opens a word only at the word's start, so a"b stays one word. A closing quote ends the
// word even with no space after it, so "x"y gives x and then y. An unclosed quote runs to the end
// of the line. A lone quote at the end gives no word, while "" gives an empty word.
INSTANTIATE_TEST_SUITE_P(
    Tokenizer, SplitWordsTest,
    testing::Values(SplitCase{"NAME \"two words\" 7", {"NAME", "two words", "7"}},
                    SplitCase{"TEXT \"\"", {"TEXT", ""}},
                    SplitCase{"TEXT \"", {"TEXT"}},
                    SplitCase{"A \"open quote", {"A", "open quote"}},
                    SplitCase{"  \t\v\f\r\n  ", {}},
                    SplitCase{"", {}},
                    SplitCase{"a\"b c", {"a\"b", "c"}},
                    SplitCase{"\"x\"y z", {"x", "y", "z"}},
                    SplitCase{"path\\with\\backslashes end", {"path\\with\\backslashes", "end"}},
                    SplitCase{"\tlead trail\t", {"lead", "trail"}}));

// Words past the limit are not dropped: the last slot, index 1023, holds everything from w1023
// onwards, trailing space included.
TEST(Tokenizer, TheThousandTwentyFourthWordIsTheRestOfTheLine) {
    std::string line;
    for (int i = 0; i < 1030; ++i) line += "w" + std::to_string(i) + " ";
    std::vector<std::string> words = wordsOf(line);
    ASSERT_EQ(words.size(), 1024u);
    EXPECT_EQ(words[1022], "w1022");
    EXPECT_EQ(words[1023], "w1023 w1024 w1025 w1026 w1027 w1028 w1029 ");
}

// Matching is case-sensitive, and the count limits the search to the first n entries of the table.
TEST(Tokenizer, FindKeywordIsExactAndFirstMatchWins) {
    const char* table[] = {"LEVEL", "END_LEVEL", "LEVEL"};
    EXPECT_EQ(FindKeyword(table, 3, "END_LEVEL"), 1);
    EXPECT_EQ(FindKeyword(table, 3, "end_level"), -1);
    EXPECT_EQ(FindKeyword(table, 3, "LEVEL"), 0);
    EXPECT_EQ(FindKeyword(table, 2, "MISSING"), -1);
}

// The returned text starts on the line after the one whose first word is the keyword. If that line
// is the last one, the returned pointer is at the terminating zero.
TEST(Tokenizer, SkipToKeywordLineStopsAfterTheClosingLine) {
    const char* text = "body line\n  END_BLOCK trailing\nafter\n";
    const char* rest = SkipToKeywordLine(text, "END_BLOCK");
    EXPECT_STREQ(rest, "after\n");
    const char* atEnd = "x\nEND_BLOCK";
    EXPECT_EQ(*SkipToKeywordLine(atEnd, "END_BLOCK"), 0);
}

// Only an exact first word counts: end_block differs in case and END_BLOCKS is longer. The text
// therefore runs out, which is the fatal error UEOF.
TEST(Tokenizer, SkipToKeywordLineWithoutTheLineIsUeof) {
    EXPECT_EQ(fatalMessageOf([] { SkipToKeywordLine("a\nend_block\nEND_BLOCKS\n", "END_BLOCK"); }), "UEOF");
}

struct EscapeCase {
    const char* input;
    std::string output;
};

class EscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, TranslatesTheFiveEscapes) {
    // The translated text is returned in newly allocated memory, which the test releases with
    // free.
    char* translated = TranslateEscapeSequences(GetParam().input);
    EXPECT_EQ(std::string(translated), GetParam().output);
    std::free(translated);
}

// \\q keeps its backslash, \\c becomes byte 1, and a backslash at the very end is dropped.
INSTANTIATE_TEST_SUITE_P(Tokenizer, EscapeTest,
                         testing::Values(EscapeCase{"a\\nb", "a\nb"}, EscapeCase{"a\\qb", "a\\qb"},
                                         EscapeCase{"\\\\n", "\\n"}, EscapeCase{"\\c", "\x01"},
                                         EscapeCase{"tab\\there\\r", "tab\there\r"},
                                         EscapeCase{"end\\", "end"}, EscapeCase{"", ""}));

// Reading stops at the first character that cannot continue the number. Values past the int range
// clamp to INT32_MAX, and null reads as 0.
TEST(Tokenizer, NumbersUseDecimalPrefixConversion) {
    EXPECT_EQ(parseInt("  42abc"), 42);
    EXPECT_EQ(parseInt("-7"), -7);
    EXPECT_EQ(parseInt("abc"), 0);
    EXPECT_EQ(parseInt("99999999999"), INT32_MAX);
    EXPECT_EQ(parseInt64("4294967295"), 4294967295LL);
    EXPECT_FLOAT_EQ(parseFloat("1.5e2x"), 150.0f);
    EXPECT_FLOAT_EQ(parseFloat("x1.5"), 0.0f);
    EXPECT_EQ(parseInt(nullptr), 0);
}

struct RealCase {
    const char* word;
    float value;  // compared bit for bit: the sign of a zero counts
};

void PrintTo(const RealCase& c, std::ostream* out) {
    *out << '"' << c.word << '"';
}

// Only decimal numbers are numbers: whatever the C library's own conversion would also take
// (hexadecimal, infinities, NaNs) reads as 0 or stops the number where the decimal digits stop.
class RealNumberTest : public testing::TestWithParam<RealCase> {};

TEST_P(RealNumberTest, ReadsTheDecimalPrefixOnly) {
    // memcmp compares the bits, so -0.0 and 0.0 are told apart, which == would not do.
    float got = parseFloat(GetParam().word);
    EXPECT_EQ(std::memcmp(&got, &GetParam().value, sizeof got), 0)
        << "\"" << GetParam().word << "\" read as " << got << ", not " << GetParam().value;
}

// A sign must touch its digits, and an exponent counts only when digits follow it. Overflow clamps
// to the largest float, and underflow gives a zero with the sign of the input, while 1e-45 still
// reaches the smallest subnormal.
INSTANTIATE_TEST_SUITE_P(
    Tokenizer, RealNumberTest,
    testing::Values(
        // Hexadecimal: the leading 0 is the number.
        RealCase{"0x10", 0.0f}, RealCase{"0X1p4", 0.0f}, RealCase{"-0x2", -0.0f}, RealCase{"1x2", 1.0f},
        // Words beginning with inf or nan, in any case, with or without a sign.
        RealCase{"inf", 0.0f}, RealCase{"INF", 0.0f}, RealCase{"Infantry", 0.0f}, RealCase{"-Infinity", 0.0f},
        RealCase{"+inf", 0.0f}, RealCase{"nan", 0.0f}, RealCase{"NaN(1)", 0.0f}, RealCase{"nano", 0.0f},
        // Signs and white space.
        RealCase{"  +2.5", 2.5f}, RealCase{"\t-3", -3.0f}, RealCase{"- 3", 0.0f}, RealCase{"+-1", 0.0f},
        RealCase{"--1", 0.0f}, RealCase{"-0", -0.0f},
        // Fractions, with digits on either side of the point or both.
        RealCase{".5", 0.5f}, RealCase{"5.", 5.0f}, RealCase{"-.25x", -0.25f}, RealCase{"1.2.3", 1.2f},
        RealCase{".", 0.0f}, RealCase{"-.", 0.0f}, RealCase{".e5", 0.0f}, RealCase{"", 0.0f},
        // Exponents count only with digits.
        RealCase{"1e1", 10.0f}, RealCase{"2E+2", 200.0f}, RealCase{"5e-1", 0.5f}, RealCase{"2e", 2.0f},
        RealCase{"2e+", 2.0f}, RealCase{"2e-x", 2.0f}, RealCase{"3ex", 3.0f}, RealCase{"1e1.5", 10.0f},
        RealCase{"0.001e3", 1.0f}, RealCase{"0e99999", 0.0f},
        // Out of a float's range: the largest float or zero, never an infinity.
        RealCase{"1e39", 3.40282347e38f}, RealCase{"-1e39", -3.40282347e38f},
        RealCase{"123456789e99999999999999", 3.40282347e38f}, RealCase{"0.000001e-45", 0.0f},
        RealCase{"-1e-99999999999999", -0.0f}, RealCase{"100000e-51", 0.0f},
        RealCase{"3.4028235e38", 3.40282347e38f}, RealCase{"1e-45", 1.40129846e-45f}));

// Here 1000 zeros after the point are cancelled by e1001, giving exactly 1.5. Sixty nines times
// 10^-60 lie just below 1 and round to 1.0 as a float.
TEST(Tokenizer, TheNumberReaderIsExactForLongDigitStrings) {
    // A thousand zeros before the digits still make one correctly rounded float.
    std::string word = "0." + std::string(1000, '0') + "15e1001";
    EXPECT_EQ(parseFloat(word.c_str()), 1.5f);
    word = std::string(60, '9') + "e-60";
    EXPECT_EQ(parseFloat(word.c_str()), 1.0f);
}

}  // namespace
