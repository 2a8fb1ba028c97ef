// The map texture database: its two passes, shared image numbers, border lists, LTTT redirection
// and the fatal errors of broken files.

#include <string>
#include <vector>

#include "tests/support/fatal_capture.h"
#include "tests/unit/terrain/terrain_fixture.h"

namespace {

using TextureDatabaseTest = TerrainTest;

// Looks up a texture by group name and id; a missing group gives nullptr.
TextureEntry* entry(const char* group, int id) {
    TextureGroup* found = textureDatabase.findGroup(group);
    return found ? found->find(id) : nullptr;
}

// One LTTT record, 6 bytes as ltttBytes writes it. It holds a square of a listed source image and
// the square of a packed image that it moves to; each image is named by its index in its own list.
struct Redirection {
    uint16_t source;
    uint8_t sourceSquare;
    uint16_t packed;
    uint8_t packedSquare;
};

// Little-endian order, low byte first.
void putU16(std::string& out, uint32_t value) {
    out.push_back(char(value & 0xFF));
    out.push_back(char(value >> 8 & 0xFF));
}

// Low half first, so the four bytes come out in little-endian order.
void putU32(std::string& out, uint32_t value) {
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

// Lays out "LTTT", the 32-bit version, then a 16-bit count and NUL-ended names for the packed
// images and again for the sources, then a 32-bit count of redirections and the records.
// ltttBytes({"p"}, {"s.tga"}, {{0, 1, 0, 2}}) takes 4 + 4 + 2 + 2 + 2 + 6 + 4 + 6 = 30 bytes.
std::string ltttBytes(const std::vector<std::string>& packed, const std::vector<std::string>& sources,
                      const std::vector<Redirection>& redirections, uint32_t version = 1) {
    std::string out = "LTTT";
    putU32(out, version);
    for (const auto* names : {&packed, &sources}) {
        putU16(out, uint32_t(names->size()));
        for (const std::string& name : *names) out += name + '\0';
    }
    putU32(out, uint32_t(redirections.size()));
    for (const Redirection& r : redirections) {
        putU16(out, r.source);
        out.push_back(char(r.sourceSquare));
        putU16(out, r.packed);
        out.push_back(char(r.packedSquare));
    }
    return out;
}

void decode(const std::string& bytes) {
    // An exact-size copy, so that the address sanitizer sees any read past the end.
    std::vector<uint8_t> exact(bytes.begin(), bytes.end());
    decodeLttt(exact.data(), exact.size(), "test.lttt");
}

// Reads the sample database that the fixture wrote into the game folder.
TEST_F(TextureDatabaseTest, EntriesKeepFileOrderAndShareImageNumbersAcrossGroups) {
    LoadTextureDatabase();
    ASSERT_EQ(textureDatabase.groups.size(), 3u);
    EXPECT_EQ(textureDatabase.groups[2]->name, "Sand dunes");
    const TextureGroup& grass = *textureDatabase.groups[0];
    ASSERT_EQ(grass.entries.size(), 3u);
    std::vector<int> ids;
    for (const auto& e : grass.entries) ids.push_back(e->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));  // the MATCHING entry follows its TEXTURE

    const TextureEntry* matching = entry("Grass", 2);
    EXPECT_EQ(matching->x, 64);
    EXPECT_EQ(matching->y, 0);
    EXPECT_EQ(matching->w, 64);
    EXPECT_EQ(matching->h, 64);
    // Each entry points back at the group that holds it.
    EXPECT_EQ(matching->group, &grass);

    // grass.tga, GRASS.TGA and Grass.tga are one image; shared.tga serves two groups.
    EXPECT_EQ(textureDatabase.imageCount(), 3);
    for (int id : {1, 2, 3}) EXPECT_EQ(entry("Grass", id)->fileNumber, 0) << id;
    EXPECT_EQ(entry("Rock", 7)->fileNumber, 1);
    EXPECT_EQ(entry("Rock", 8)->fileNumber, 2);
    EXPECT_EQ(entry("Sand dunes", 1)->fileNumber, 2);
    EXPECT_EQ(textureDatabase.firstTexture(), entry("Grass", 1));
}

TEST_F(TextureDatabaseTest, BorderListsFollowSideKeywordsAndAreSharedWithMatchingEntries) {
    LoadTextureDatabase();
    // Border lists are compared by pointer: the MATCHING entry 2 shares entry 1's lists, while
    // entry 3 has its own.
    const BorderLists* borders = entry("Grass", 1)->borders;
    EXPECT_EQ(entry("Grass", 2)->borders, borders);
    EXPECT_NE(entry("Grass", 3)->borders, borders);

    // Before any side keyword EDGE lines describe the north side; unknown groups and ids are dropped.
    ASSERT_EQ(borders->sides[kNorth].size(), 1u);
    EXPECT_EQ(borders->sides[kNorth][0].texture, entry("Rock", 7));
    EXPECT_EQ(borders->sides[kNorth][0].rotation, 1);
    EXPECT_EQ(borders->sides[kNorth][0].xflip, 0);
    EXPECT_EQ(borders->sides[kNorth][0].zflip, 1);
    ASSERT_EQ(borders->sides[kEast].size(), 1u);
    EXPECT_EQ(borders->sides[kEast][0].texture, entry("Grass", 3));
    EXPECT_EQ(borders->sides[kEast][0].rotation, 2);
    EXPECT_TRUE(borders->sides[kSouth].empty());

    const BorderLists* rock = entry("Rock", 7)->borders;
    EXPECT_TRUE(rock->sides[kNorth].empty());
    ASSERT_EQ(rock->sides[kSouth].size(), 1u);
    EXPECT_EQ(rock->sides[kSouth][0].texture, entry("Sand dunes", 1));
    ASSERT_EQ(rock->sides[kWest].size(), 1u);
    EXPECT_EQ(rock->sides[kWest][0].texture, entry("Grass", 2));
}

// "Source.TGA" matches source.tga regardless of case, as index 1 of the sources. The expected
// positions fit squares numbered row by row, four 64-texel squares to a row: square 6 is at (128,
// 64), square 3 at (192, 0), and (65, 64) lies in square 5.
TEST_F(TextureDatabaseTest, LtttMovesOnlyTheImageAndSquarePosition) {
    decode(ltttBytes({"pack0", "pack1"}, {"other.tga", "Source.TGA"},
                     {{1, 5, 0, 3}, {1, 1, 1, 6}, {0, 0, 0, 0}}));
    LoadTextureDatabaseText(
        "TEXTURE_GROUP G\n"
        "TEXTURE source.tga 64 0 32 48 1\n"    // square 1 goes to square 6 of pack1
        "MATCHING source.tga 0 0 64 64 2\n"    // square 0 of this image is not moved
        "MATCHING source.tga 65 64 64 64 3\n"  // square 5 goes to square 3 of pack0
        "MATCHING other2.tga 64 0 64 64 4\n"
        "END_TEXTURE\n"
        "END_GROUP\n");
    // Only the position and the image change: width 32 and height 48 stay, and the image becomes
    // pack1 under Packed with .pcx.
    const TextureEntry* moved = entry("G", 1);
    EXPECT_EQ(moved->x, 128);
    EXPECT_EQ(moved->y, 64);
    EXPECT_EQ(moved->w, 32);
    EXPECT_EQ(moved->h, 48);
    EXPECT_STREQ(textureDatabase.imageNames.at(uint32_t(moved->fileNumber)), "Packed\\pack1.pcx");

    // The square-0 redirection names other.tga, and source.tga's square 0 has none, so entry 2
    // stays put.
    EXPECT_EQ(entry("G", 2)->x, 0);
    EXPECT_STREQ(textureDatabase.imageNames.at(uint32_t(entry("G", 2)->fileNumber)), "source.tga");
    EXPECT_EQ(entry("G", 3)->x, 192);
    EXPECT_EQ(entry("G", 3)->y, 0);
    EXPECT_STREQ(textureDatabase.imageNames.at(uint32_t(entry("G", 3)->fileNumber)), "Packed\\pack0.pcx");
    // other2.tga is not in the LTTT lists, so entry 4 keeps x 64.
    EXPECT_EQ(entry("G", 4)->x, 64);
    EXPECT_EQ(textureDatabase.lttt, nullptr);  // dropped after the load
}

TEST_F(TextureDatabaseTest, BrokenDatabasesAreFatal) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The first three texts end before a closing END line is reached, which reports UEOF.
    const Case cases[] = {
        {"TEXTURE_GROUP A\n", "UEOF"},
        {"TEXTURE_GROUP A\nTEXTURE a.tga 0 0 64 64 1\n", "UEOF"},
        {"TEXTURE_GROUP A\nTEXTURE a.tga 0 0 64 64 1\nEND_GROUP\n", "UEOF"},
        // The second pass finds the first group of a name, which lacks the second one's texture.
        {"TEXTURE_GROUP A\nTEXTURE a.tga 0 0 64 64 1\nEND_TEXTURE\nEND_GROUP\n"
         "TEXTURE_GROUP A\nTEXTURE b.tga 0 0 64 64 2\nEND_TEXTURE\nEND_GROUP\n",
         ":''"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fatalMessageOf([&] { LoadTextureDatabaseText(c.text); }), c.message) << c.text;
        // Clears the database, so that each text loads into an empty one.
        textureDatabase.clear();
    }
}

TEST_F(TextureDatabaseTest, BrokenLtttFilesAreFatal) {
    std::string good = ltttBytes({"p"}, {"s.tga"}, {{0, 1, 0, 2}});
    std::string badSignature = good;
    // Turns the signature into "LTTX"; the signature is checked before the version.
    badSignature[3] = 'X';
    std::string manyRedirections = good;
    putU32(manyRedirections, 0);  // pad so that the count fits in the file
    // Offset 30 − 10 = 20 is the 32-bit redirection count, just before the single 6-byte record;
    // 0x0fffffff records cannot fit in the 34 bytes.
    manyRedirections.replace(good.size() - 10, 4, std::string("\xff\xff\xff\x0f", 4));
    const std::string damaged = "The LTTT file \"test.lttt\" is damaged: ";
    struct Case {
        std::string bytes;
        std::string message;
    };
    // good.substr(0, 9) ends inside the packed names' count, and substr(0, 11) ends on "p" before
    // its NUL.
    const Case cases[] = {
        {badSignature, "Loading unknown file in LoadLTTT!"},
        {"LTT", "Loading unknown file in LoadLTTT!"},
        {ltttBytes({}, {}, {}, 2), "Unknown LTTT version."},
        {good.substr(0, 9), damaged + "it is cut short."},
        {good.substr(0, 11), damaged + "a name has no end."},
        {good.substr(0, good.size() - 1), damaged + "the redirections are cut short."},
        {manyRedirections, damaged + "the redirections are cut short."},
        {ltttBytes({"p"}, {"s.tga"}, {{1, 1, 0, 2}}),
         damaged + "a redirection names an image that is not listed."},
        {ltttBytes({"p"}, {"s.tga"}, {{0, 1, 1, 2}}),
         damaged + "a redirection names an image that is not listed."},
    };
    // Each case runs through decode's exact-size copy, so a read past the end of the cut files is
    // caught as well.
    for (const Case& c : cases) EXPECT_EQ(fatalMessageOf([&] { decode(c.bytes); }), c.message);
    // The intact file decodes with no fatal error, so each refusal above comes from its own
    // damage.
    EXPECT_EQ(fatalMessageOf([&] { decode(good); }), "<no fatal error>");
}

}  // namespace
