// The ANIM3 file: packing three 10-bit values to a word, our writer against bytes laid out by hand,
// decoding, and damaged files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/model_files.h"
#include "tests/support/fatal_capture.h"
#include "tests/unit/models/hand_bytes.h"

namespace {

// An animation of four vertices: x has two keys, y one, z none; one attachment point track of two
// keys. Four values take one full word and one word holding the fourth.
std::vector<uint8_t> handMadeAnim() {
    HandBytes b;
    // Signature Anim, a zero word, the mesh name, duration 1500, four zero words, then the vertex
    // count 4.
    b.u8('A').u8('n').u8('i').u8('m').u32(0).text("Body.MESH3").u32(1500).u32(0).u32(0).u32(0).u32(0).u32(4);
    b.u32(2).u32(0).u32(1000);                                            // x: two key times
    // The first word packs 1 in bits 0-9, 512 in bits 11-20 and 1023 in bits 22-31. The fourth
    // value, 7, takes a word of its own.
    b.f32(-1.0f).f32(2.0f).u32(1u | 512u << 11 | 1023u << 22).u32(7);     // key 0: 1, 512, 1023 | 7
    b.f32(0.0f).f32(1.0f).u32(0).u32(1023);                               // key 1: 0, 0, 0 | 1023
    b.u32(1).u32(250).f32(3.0f).f32(0.0f).u32(0).u32(0);                  // y: one key
    b.u32(0);                                                             // z: none
    // Track count 1, then this track's key count 2 and its times 0 and 800. Each key follows with
    // three floats, four floats and a one-byte flag.
    b.u32(1).u32(2).u32(0).u32(800);                                      // one point track
    b.f32(1).f32(2).f32(3).f32(0).f32(0).f32(0).f32(0).u8(0);
    b.f32(4).f32(5).f32(6).f32(0.5f).f32(0).f32(0).f32(0).u8(1);
    return b.bytes;
}

// The record the hand-made bytes must encode from and decode to; axis 2 has no keys.
Anim3File handMadeRecord() {
    Anim3File file;
    file.meshName = "Body.MESH3";
    file.duration = 1500;
    file.vertexCount = 4;
    file.axes[0] = {{0, -1.0f, 2.0f, {1, 512, 1023, 7}}, {1000, 0.0f, 1.0f, {0, 0, 0, 1023}}};
    file.axes[1] = {{250, 3.0f, 0.0f, {0, 0, 0, 0}}};
    file.pointTracks = {{{0, {1, 2, 3}, {0, 0, 0, 0}, 0}, {800, {4, 5, 6}, {0.5f, 0, 0, 0}, 1}}};
    return file;
}

// With withValues false the key times, bases and ranges are read but each key's values stay empty,
// as the test below checks.
Anim3File read(const std::vector<uint8_t>& bytes, bool withValues = true) {
    return readAnim3(bytes.data(), bytes.size(), "Models\\Walk.ANIM3", withValues);
}

std::string failure(const std::vector<uint8_t>& bytes) {
    return fatalMessageOf([&] { read(bytes); });
}

const std::string kCutShort = "The ANIM3 file \"Models\\Walk.ANIM3\" is damaged: it is cut short.";
// A cut inside the mesh name gives this message instead of kCutShort.
const std::string kNameCut = "The ANIM3 file \"Models\\Walk.ANIM3\" is damaged: a name has no end.";

TEST(Anim3File, OurWriterPacksThreeValuesToAWordAsTheTableSays) {
    EXPECT_EQ(encodeAnim3(handMadeRecord()), handMadeAnim());
}

TEST(Anim3File, ReadsEveryFieldBackAndCanLeaveTheValuesOut) {
    Anim3File file = read(handMadeAnim());
    Anim3File expected = handMadeRecord();
    EXPECT_EQ(file.meshName, expected.meshName);
    EXPECT_EQ(file.duration, 1500u);
    EXPECT_EQ(file.vertexCount, 4u);
    EXPECT_EQ(file.axes, expected.axes);
    EXPECT_EQ(file.pointTracks, expected.pointTracks);

    Anim3File header = read(handMadeAnim(), false);
    ASSERT_EQ(header.axes[0].size(), 2u);
    EXPECT_EQ(header.axes[0][1].time, 1000u);
    EXPECT_EQ(header.axes[0][0].base, -1.0f);
    EXPECT_TRUE(header.axes[0][0].values.empty());
    EXPECT_EQ(header.pointTracks, expected.pointTracks);
}

TEST(Anim3File, WordsPerKeyFollowTheVertexCount) {
    // A key takes base, range and (n / 3 rounded up) words; a track adds its count and the times.
    for (uint32_t n : {0u, 1u, 2u, 3u, 4u, 6u, 7u}) {
        Anim3File file;
        file.vertexCount = n;
        file.axes[2] = {Anim3AxisKey{5, 0, 1, std::vector<uint16_t>(n, 9)}};
        // 8 bytes of signature and zero word, 1 for the empty name, 4 for the duration, 16 for the
        // four zero words and 4 for the vertex count. Then come two empty axis counts, axis 2's
        // count plus one key of 4*(words + 3) bytes for time, base, range and values, and the
        // point track count.
        size_t header = 8 + 1 + 4 + 16 + 4;
        // Three values per word, rounded up: n 4 needs 2 words, n 7 needs 3 and n 0 none.
        size_t words = (n + 2) / 3;
        EXPECT_EQ(encodeAnim3(file).size(), header + 4 + 4 + (4 + 1 * 4 * (words + 3)) + 4) << n;
        EXPECT_EQ(read(encodeAnim3(file)).axes[2], file.axes[2]) << n;
    }
}

TEST(Anim3File, PackedValuesDecodeToBasePlusTheirShareOfTheRange) {
    Anim3AxisKey key{0, -1.0f, 2.0f, {0, 1023, 512, 1}};
    // decoded(i) is base + range * value / 1023: 0 gives -1 and 1023 gives -1 + 2 = 1.
    EXPECT_EQ(key.decoded(0), -1.0f);
    EXPECT_EQ(key.decoded(1), 1.0f);
    EXPECT_NEAR(key.decoded(2), -1.0 + 2.0 * 512.0 / 1023.0, 1e-7);
    EXPECT_NEAR(key.decoded(3), -1.0 + 2.0 / 1023.0, 1e-7);
    Anim3AxisKey odd{0, 0.1f, 0.7f, {1023}};
    EXPECT_EQ(odd.decoded(0), 0.1f + 0.7f);
}

TEST(Anim3File, QuantisingKeepsCoordinatesWithinHalfAStep) {
    std::vector<float> coordinates = {-2.0f, 0.37f, 1.5f, 3.0f, -2.0f};
    // Base is the smallest coordinate and range the spread, -2 to 3 giving 5. Each value rounds to
    // the nearest of 1023 steps, so the error is at most 5 / 1023 / 2.
    Anim3AxisKey key = quantiseAxisKey(40, coordinates);
    EXPECT_EQ(key.time, 40u);
    EXPECT_EQ(key.base, -2.0f);
    EXPECT_EQ(key.range, 5.0f);
    for (size_t i = 0; i < coordinates.size(); ++i) EXPECT_NEAR(key.decoded(i), coordinates[i], 5.0f / 1023 / 2);
    Anim3AxisKey flat = quantiseAxisKey(0, {4.0f, 4.0f});
    // Equal coordinates have no spread, yet they must still decode exactly to 4.
    EXPECT_EQ(flat.decoded(1), 4.0f);
}

TEST(Anim3File, TheSignatureMustBeAnim) {
    for (std::string start : {"anim", "Mesh", "Ani", ""}) {
        std::vector<uint8_t> bytes = handMadeAnim();
        bytes.erase(bytes.begin(), bytes.begin() + 4);
        bytes.insert(bytes.begin(), start.begin(), start.end());
        // A shorter candidate also cuts the file down to itself, so "Ani" and the empty file are
        // too short to hold a signature and are still reported as not ANIM3.
        if (start.size() < 4) bytes.resize(start.size());
        EXPECT_EQ(failure(bytes), "Not an anim3 file.") << start;
    }
}

TEST(Anim3File, EveryCutIsDamage) {
    std::vector<uint8_t> whole = handMadeAnim();
    // Starting at 4 keeps the signature whole, so each shorter file counts as damaged and not as
    // unrecognised.
    for (size_t length = 4; length < whole.size(); ++length) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(length));
        std::string message = failure(cut);
        ASSERT_TRUE(message == kCutShort || message == kNameCut) << length << ": " << message;
    }
}

TEST(Anim3File, HugeCountsAreRefusedBeforeAnythingIsAllocated) {
    auto header = [](uint32_t vertexCount) {
        HandBytes b;
        b.u8('A').u8('n').u8('i').u8('m').u32(0).text("B.mesh3").u32(100).u32(0).u32(0).u32(0).u32(0);
        return b.u32(vertexCount);
    };
    // 2^32 - 1 keys of an axis; 2^32 - 1 values per key; 2^32 - 1 point tracks; 2^32 - 1 point keys.
    EXPECT_EQ(failure(header(3).u32(0xFFFFFFFF).bytes), kCutShort);
    // A vertex count of 2^32 - 1 makes one key need about 1.4 billion words.
    EXPECT_EQ(failure(header(0xFFFFFFFF).u32(1).u32(0).bytes), kCutShort);
    EXPECT_EQ(failure(header(3).u32(0).u32(0).u32(0).u32(0xFFFFFFFF).bytes), kCutShort);
    EXPECT_EQ(failure(header(3).u32(0).u32(0).u32(0).u32(1).u32(0xFFFFFFFF).bytes), kCutShort);
}

}  // namespace
