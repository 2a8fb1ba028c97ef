// LZRW3 blocks: our compressor against a decoder written straight from the format description,
// and our decoder against blocks made by a compressor that chooses its items differently.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "files/compression.h"
#include "tests/support/fatal_capture.h"

namespace {

const std::string kStartString = "123456789012345678";

uint32_t hashAt(const std::string& bytes, size_t at) {
    uint32_t a = uint8_t(bytes[at]), b = uint8_t(bytes[at + 1]), c = uint8_t(bytes[at + 2]);
    return (((a << 8) ^ (b << 4) ^ c) * 40543u >> 4) & 0xFFF;
}

// What the format description's decoder makes of a block, with what it noticed on the way.
struct Reference {
    bool valid = true;
    std::string output;
    bool emptyLastGroup = false;  // a control word with no item after it
    bool unusedBitsSet = false;   // the last control word has bits set beyond its last item
};

// Positions index one string that holds the start string followed by the output, so the table
// holds plain numbers and every read is checked by the string itself.
Reference referenceDecode(const std::string& block) {
    Reference r;
    if (block.size() < 4) return r.valid = false, r;
    if (block[0] == 1) return r.output = block.substr(4), r;
    std::string history = kStartString;
    std::vector<size_t> table(4096, 0);
    size_t pending = 0;
    size_t at = 4;
    while (at < block.size()) {
        if (block.size() - at < 2) return r.valid = false, r;
        uint32_t control = uint8_t(block[at]) | uint32_t(uint8_t(block[at + 1])) << 8;
        at += 2;
        int item = 0;
        for (; item < 16 && at < block.size(); ++item) {
            if (!(control >> item & 1)) {
                history.push_back(block[at++]);
                if (pending == 2) {
                    size_t first = history.size() - 3;
                    table[hashAt(history, first)] = first;
                } else {
                    ++pending;
                }
                continue;
            }
            if (block.size() - at < 2) return r.valid = false, r;
            uint8_t b0 = uint8_t(block[at]), b1 = uint8_t(block[at + 1]);
            at += 2;
            size_t length = (b0 & 0x0F) + 3;
            uint32_t index = uint32_t(b0 & 0xF0) << 4 | b1;
            size_t p = history.size();
            for (size_t i = 0; i < length; ++i) history.push_back(history.at(table[index] + i));
            if (pending >= 1) table[hashAt(history, p - pending)] = p - pending;
            if (pending == 2) table[hashAt(history, p - 1)] = p - 1;
            table[index] = p;
            pending = 0;
        }
        if (item == 0) r.emptyLastGroup = true;
        if (item < 16 && (control >> item) != 0) r.unusedBitsSet = true;
    }
    r.output = history.substr(kStartString.size());
    return r;
}

// A compressor that follows the format but chooses differently from ours: literals where a copy
// would do, copies shorter than the match, no group rule near the end, and the unused bits of the
// last control word filled with ones (as some compressors leave them) when `fillUnusedBits`.
std::string otherCompressor(const std::string& input, std::mt19937& random, bool fillUnusedBits) {
    std::string history = kStartString + input;
    const size_t base = kStartString.size();
    std::vector<size_t> table(4096, 0);
    size_t pending = 0;
    std::string out(4, '\0');
    size_t controlAt = 0;
    uint32_t bits = 0;
    int items = 0;
    auto writeControl = [&] {
        out[controlAt] = char(bits);
        out[controlAt + 1] = char(bits >> 8);
    };
    for (size_t p = 0; p < input.size();) {
        if (items == 0) controlAt = out.size(), out += std::string(2, '\0'), bits = 0;
        size_t remaining = input.size() - p;
        bool copied = false;
        if (remaining >= 3) {
            uint32_t index = hashAt(history, base + p);
            size_t match = 0;
            while (match < 18 && match < remaining &&
                   history[table[index] + match] == history[base + p + match])
                ++match;
            if (match >= 3 && random() % 4 != 0) {
                size_t length = 3 + random() % (match - 2);
                out += char(((index >> 4) & 0xF0) | (length - 3));
                out += char(index & 0xFF);
                bits |= 1u << items;
                size_t at = base + p;
                if (pending >= 1) table[hashAt(history, at - pending)] = at - pending;
                if (pending == 2) table[hashAt(history, at - 1)] = at - 1;
                table[index] = at;
                pending = 0;
                p += length;
                copied = true;
            }
        }
        if (!copied) {
            out += input[p++];
            if (pending == 2)
                table[hashAt(history, base + p - 3)] = base + p - 3;
            else
                ++pending;
        }
        if (++items == 16) writeControl(), items = 0;
    }
    if (items) {
        if (fillUnusedBits) bits |= 0xFFFFu << items;
        writeControl();
    }
    return out;
}

std::string compress(const std::string& input) {
    std::vector<uint8_t> out(input.size() + kLzrw3OutputReserve);
    Lzrw3Table table;
    uint32_t length = compressLzrw3(reinterpret_cast<const uint8_t*>(input.data()), uint32_t(input.size()),
                                    out.data(), table);
    EXPECT_LE(length, input.size() + kLzrw3OutputReserve);
    return std::string(reinterpret_cast<const char*>(out.data()), length);
}

std::string decompress(const std::string& block, uint32_t capacity) {
    std::vector<uint8_t> out(capacity + 1);
    uint32_t length = decompressLzrw3(reinterpret_cast<const uint8_t*>(block.data()), uint32_t(block.size()),
                                      out.data(), capacity, "test.bin");
    return std::string(reinterpret_cast<const char*>(out.data()), length);
}

// Checks a block of ours against the format and both decoders.
void expectRoundTrip(const std::string& input, const std::string& label) {
    SCOPED_TRACE(label + ", " + std::to_string(input.size()) + " bytes");
    std::string block = compress(input);
    ASSERT_GE(block.size(), 4u);
    EXPECT_EQ(block.substr(1, 3), std::string(3, '\0'));
    if (block[0] == 1) {
        EXPECT_EQ(block.size(), input.size() + 4);
    } else {
        EXPECT_EQ(block[0], 0);
        EXPECT_LE(block.size(), input.size());
    }
    Reference reference = referenceDecode(block);
    EXPECT_TRUE(reference.valid);
    EXPECT_FALSE(reference.emptyLastGroup);
    EXPECT_FALSE(reference.unusedBitsSet);
    EXPECT_TRUE(reference.output == input) << "the format's decoder disagrees";
    EXPECT_TRUE(decompress(block, uint32_t(input.size())) == input) << "our decoder disagrees";
}

std::string randomBytes(std::mt19937& random, size_t size, int alphabet) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char('a' + random() % unsigned(alphabet));
    return bytes;
}

// Text with the repetition of a game set; binary with the regularity of a model's vertex table.
std::string textLike(size_t size) {
    std::string text;
    for (int i = 0; text.size() < size; ++i)
        text += "CHARACTER \"Unit " + std::to_string(i % 37) + "\"\r\n\tITEM \"Hit Points\" " +
                std::to_string(i * 7 % 100) + "\r\nEND_CHARACTER\r\n";
    return text.substr(0, size);
}

std::string modelLike(size_t size) {
    std::string bytes;
    for (int i = 0; bytes.size() < size; ++i) {
        float vertex[8] = {float(i % 17) * 0.5f, float(i % 5), float(i / 17), 0.f, 1.f, 0.f,
                           float(i % 2),         0.25f};
        bytes.append(reinterpret_cast<const char*>(vertex), sizeof vertex);
    }
    return bytes.substr(0, size);
}

TEST(Lzrw3, SmallInputsComeOutInTheCopyForm) {
    EXPECT_EQ(compress(""), std::string("\1\0\0\0", 4));
    EXPECT_EQ(compress("x"), std::string("\1\0\0\0x", 5));
    EXPECT_EQ(decompress(std::string("\1\0\0\0", 4), 0), "");
    EXPECT_EQ(decompress(std::string("\1\0\0\0x", 5), 1), "x");
}

TEST(Lzrw3, HundredEqualBytesBecomeLiteralsAndLongCopies) {
    std::string input(100, 'a');
    std::string block = compress(input);
    ASSERT_EQ(block[0], 0);
    EXPECT_LT(block.size(), input.size());
    // Three literals until the table knows "aaa", then copies of 18 bytes from the first of them,
    // then literals for the last bytes, which are too few for a copy.
    uint32_t control = uint8_t(block[4]) | uint32_t(uint8_t(block[5])) << 8;
    EXPECT_EQ(control, 0b11111000u);
    EXPECT_EQ(block.substr(6, 3), "aaa");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(block[9 + 2 * i] & 0x0F, 15) << "copy " << i;
    EXPECT_EQ(block.substr(19), std::string(7, 'a'));
    expectRoundTrip(input, "equal bytes");
}

TEST(Lzrw3, InputWithoutRepeatsComesOutInTheCopyForm) {
    // Pairs (k mod 128, 128 + k / 128): every three bytes in a row name their k, so none repeat.
    std::string input;
    for (int k = 0; k < 500; ++k) input += {char(k % 128), char(128 + k / 128)};
    std::string block = compress(input);
    EXPECT_EQ(block.size(), 1004u);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block.substr(4), input);
    expectRoundTrip(input, "no repeats");
}

TEST(Lzrw3, TextAndBinaryDataRoundTrip) {
    for (size_t size : {1000u, 70000u}) {
        std::string text = textLike(size);
        std::string binary = modelLike(size);
        expectRoundTrip(text, "text");
        expectRoundTrip(binary, "binary");
        EXPECT_LT(compress(text).size(), size / 2);
        EXPECT_LT(compress(binary).size(), size / 2);
    }
}

TEST(Lzrw3, EverySizeAroundTheItemGroupAndTailBoundariesRoundTrips) {
    std::mt19937 random(1234);
    std::vector<size_t> sizes;
    for (size_t centre : {0u, 18u, 32u, 288u, 306u, 576u, 4608u})
        for (size_t size = centre < 20 ? 0 : centre - 20; size <= centre + 20; ++size) sizes.push_back(size);
    for (size_t size : sizes) {
        expectRoundTrip(randomBytes(random, size, 2), "two letters");
        expectRoundTrip(randomBytes(random, size, 5), "five letters");
        expectRoundTrip(randomBytes(random, size, 256), "any bytes");
        std::string runs;
        while (runs.size() < size) runs += std::string(random() % 40 + 1, char(random()));
        expectRoundTrip(runs.substr(0, size), "runs");
    }
}

TEST(Lzrw3, CompressedBlocksWithACompleteLastGroupEndWithoutAControlWord) {
    // Among many compressed blocks some end on a full group of 16 items: none may carry a
    // control word after it.
    int complete = 0;
    std::mt19937 random(7);
    for (int attempt = 0; attempt < 400; ++attempt) {
        std::string input = randomBytes(random, 300 + random() % 200, 3);
        std::string block = compress(input);
        if (block[0] != 0) continue;
        Reference reference = referenceDecode(block);
        EXPECT_FALSE(reference.emptyLastGroup);
        // Count the items of the last group by walking the groups.
        size_t at = 4, lastItems = 0;
        while (at < block.size()) {
            uint32_t control = uint8_t(block[at]) | uint32_t(uint8_t(block[at + 1])) << 8;
            at += 2;
            for (lastItems = 0; lastItems < 16 && at < block.size(); ++lastItems)
                at += (control >> lastItems & 1) ? 2 : 1;
        }
        if (lastItems == 16) ++complete;
    }
    EXPECT_GT(complete, 0) << "no block ended on a full group";
}

TEST(Lzrw3, OurDecoderReadsBlocksOfAnotherCompressor) {
    std::mt19937 random(99);
    for (int round = 0; round < 300; ++round) {
        size_t size = random() % 2000;
        std::string input = round % 3 == 0 ? textLike(size) : randomBytes(random, size, 1 + round % 6);
        std::string block = otherCompressor(input, random, round % 2 == 0);
        ASSERT_TRUE(referenceDecode(block).output == input) << "the test's compressor is wrong";
        EXPECT_TRUE(decompress(block, uint32_t(size)) == input) << "round " << round;
    }
}

TEST(Lzrw3, UnfilledTableSlotsReadTheStartString) {
    // Control word: three literals, then a copy of 5 bytes from slot 0x123, never filled.
    std::string block("\0\0\0\0\x08\0abc\x12\x23", 11);
    EXPECT_EQ(decompress(block, 8), "abc12345");
    EXPECT_EQ(referenceDecode(block).output, "abc12345");
}

TEST(Lzrw3, OverlappingCopiesRepeatWhatTheyWrite) {
    // "ab" then "a": the third literal enters "aba" into the table; the copy of 9 from that slot
    // starts two bytes back and repeats the pattern.
    std::string block("\0\0\0\0\x08\0aba", 9);
    uint32_t slot = hashAt("aba", 0);
    block += char(((slot >> 4) & 0xF0) | 6);
    block += char(slot & 0xFF);
    EXPECT_EQ(decompress(block, 12), "abaabaabaaba");
    EXPECT_EQ(referenceDecode(block).output, "abaabaabaaba");
}

struct DamageCase {
    const char* label;
    std::string block;
    uint32_t capacity;
    const char* message;
};

TEST(Lzrw3, DamagedBlocksAreFatalInsteadOfOverrunning) {
    const std::string copyOf18("\0\0\0\0\x01\0\x0F\x00", 8);  // one copy of 18 bytes from the start string
    const DamageCase cases[] = {
        {"header cut", std::string("\0\0\0", 3), 10, "the block header is cut short"},
        {"control word cut", std::string("\0\0\0\0\x01", 5), 10, "a control word is cut short"},
        {"copy item cut", std::string("\0\0\0\0\x01\0\x0F", 7), 100, "a copy item is cut short"},
        {"copy past the size", copyOf18, 17, "a copy runs past the end of its size"},
        {"literal past the size", std::string("\0\0\0\0\0\0abc", 9), 2,
         "a literal runs past the end of its size"},
        {"copy form past the size", std::string("\1\0\0\0abc", 7), 2, "it holds more bytes than its size"},
        {"second control word cut", std::string("\0\0\0\0\0\0", 6) + std::string(16, 'x') + "\x01", 100,
         "a control word is cut short"},
    };
    for (const DamageCase& c : cases) {
        std::string message = fatalMessageOf([&] { decompress(c.block, c.capacity); });
        EXPECT_EQ(message, std::string("The LZRW3 data of \"test.bin\" is damaged: ") + c.message + ".")
            << c.label;
    }
    EXPECT_EQ(decompress(copyOf18, 18), kStartString);
}

TEST(Lzrw3, EveryCutOfAValidBlockIsReadOrRefused) {
    std::string input = textLike(3000);
    std::string block = compress(input);
    ASSERT_EQ(block[0], 0);
    for (size_t cut = 0; cut < block.size(); ++cut) {
        std::string message = fatalMessageOf([&] {
            std::string out = decompress(block.substr(0, cut), uint32_t(input.size()));
            EXPECT_EQ(out, input.substr(0, out.size()));
        });
        EXPECT_TRUE(message == "<no fatal error>" || message.find("is damaged") != std::string::npos)
            << message;
    }
}

TEST(Lzrw3, TheOutputBoundCoversTheLongestExpansion) {
    // Nothing but copies of 18 bytes: 16 copies take 34 bytes and give 288.
    std::string block(4, '\0');
    for (int group = 0; group < 4; ++group) {
        block += "\xFF\xFF";
        for (int i = 0; i < 16; ++i) block += std::string("\x0F\x00", 2);
    }
    uint64_t bound = lzrw3OutputBound(uint32_t(block.size()));
    EXPECT_GE(bound, 4u * 288u);
    EXPECT_EQ(decompress(block, uint32_t(bound)).size(), 4u * 288u);
    EXPECT_EQ(lzrw3OutputBound(3), 0u);
}

}  // namespace
