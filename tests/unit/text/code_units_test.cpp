// Names between code units and UTF-8: well-formed text goes there and back unchanged; stray bytes
// become code units of their own instead of being lost or read past the end.

#include "text/code_units.h"

#include <gtest/gtest.h>

namespace {

TEST(CodeUnits, Utf8AndCodeUnitsBothWays) {
    const struct {
        const char* utf8;
        std::u16string units;
    } cases[] = {
        {"Hillguard", u"Hillguard"},
        {"\xC3\x86r\xC3\xB8", u"\u00C6r\u00F8"},              // two-byte sequences
        {"\xE2\x82\xAC 5", u"\u20AC 5"},                        // three bytes
        {"\xF0\x9D\x84\x9E", std::u16string{0xD834, 0xDD1E}},  // four bytes: a surrogate pair
        {"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codeUnitsFromUtf8(c.utf8), c.units) << c.utf8;
        EXPECT_EQ(utf8FromCodeUnits(c.units), c.utf8) << c.utf8;
    }
    // Bytes that start no complete sequence: each stays as one code unit.
    EXPECT_EQ(codeUnitsFromUtf8("a\xFF"), (std::u16string{u'a', 0xFF}));
    EXPECT_EQ(codeUnitsFromUtf8("\xE2\x82"), (std::u16string{0xE2, 0x82}));
    EXPECT_EQ(codeUnitsFromUtf8("\xC3("), (std::u16string{0xC3, u'('}));
    // A lone surrogate is written as its own three bytes, and the text goes on after it.
    EXPECT_EQ(utf8FromCodeUnits(std::u16string{0xD834, u'x'}), "\xED\xA0\xB4x");
}

}  // namespace
