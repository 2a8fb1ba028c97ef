#include <gtest/gtest.h>

#include <string>

#include "text/tokenizer.h"

namespace {

// FirstWord must cut exactly the word SplitWords would put first, whatever the line holds.
TEST(Tokenizer, FirstWordIsTheFirstWordSplitWordsWouldGive) {
    for (const char* text :
         {"", "   ", "WORD", "  WORD rest of line", "\tEND_X\t// tail", "\"quoted words\" next", "\"\" empty",
          "\"", "  \"", "\"unclosed first word", "a\"b c", "\v\fX\r", "END_"}) {
        std::string line = text;
        std::string copy = line;
        char* words[kMaxWords + 1];
        int count = SplitWords(copy.data(), words);
        std::string expected = count > 0 ? words[0] : "";
        EXPECT_EQ(std::string(FirstWord(line.c_str())), expected) << '[' << text << ']';
        EXPECT_EQ(line, text) << "the line is left as it was";
    }
}

}  // namespace
