// The MESH3 file: our writer against bytes laid out by hand from the format table, round trips of
// both versions, and every way a damaged file is refused before anything is read out of bounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/model_files.h"
#include "tests/support/fatal_capture.h"
#include "tests/unit/models/hand_bytes.h"

namespace {

// A version 3 file with every item of the table; `filler` goes into the bytes nobody reads.
std::vector<uint8_t> handMadeVersion3(uint8_t filler) {
    HandBytes b;
    b.u8('M').u8('S').u8('H').u8('3').u32(3).fill(4, filler);  // items 1 to 3
    b.u16(1).text("Hand").f32(1.5f).f32(2.5f).f32(-3.0f);        // items 4 and 5
    b.f32(0.1f).f32(0.2f).f32(0.3f).f32(0.4f).u8(1).text("Tools\\Hoe.MESH3");
    b.u16(3).f32(0).f32(0).f32(0).f32(1).f32(0).f32(0).f32(0).f32(1).f32(0);  // item 6
    b.f32(0.5f).f32(0.5f).f32(0).f32(2);                                       // item 7
    b.u16(3).u16(2).u16(0).u16(1);                                             // item 8
    b.u16(2);                                                                  // item 9: N
    b.u32(1).u16(0xBEEF);                                                      // item 10
    b.u16(1).u8(1).text("Bark.tga");                                           // item 11
    b.u32(1).u16(3).f32(0).f32(0).f32(1).f32(0).f32(0).f32(1);                 // item 12
    b.u32(1).u16(3);                                                           // item 13
    b.u16(0).fill(2, filler).u16(0).u16(1).fill(2, filler).u16(1).u16(2).fill(2, filler).u16(2);
    b.u32(2);                                                                  // item 14
    b.fill(10, filler).u16(1).fill(4, filler).u16(0).u16(2).u16(1);
    b.fill(10, filler).u16(1).fill(4, filler).u16(1).u16(2).u16(0);
    b.u8(0x11).u8(0x22);                                                       // item 15
    b.u16(1).u16(0);                                                           // item 16
    return b.bytes;
}

Mesh3File version3Record() {
    Mesh3File file;
    file.version = 3;
    file.points = {{"Hand", {1.5f, 2.5f, -3.0f}, {0.1f, 0.2f, 0.3f, 0.4f}, 1, "Tools\\Hoe.MESH3"}};
    file.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    file.sphere = {0.5f, 0.5f, 0.0f, 2.0f};
    file.remap = {2, 0, 1};
    file.unusedWords = {0xBEEF};
    file.materials = {{1, "Bark.tga"}};
    file.uvTables = {{0, 0, 1, 0, 0, 1}};
    file.groups = {{{0, 0}, {1, 1}, {2, 2}}};
    file.polygonLists = {{{0, 2, 1}}, {{1, 2, 0}}};
    file.trailingBytes = {0x11, 0x22};
    file.secondRemap = {0};
    return file;
}

Mesh3File read(const std::vector<uint8_t>& bytes, bool pointsOnly = false) {
    return readMesh3(bytes.data(), bytes.size(), "Models\\Test.MESH3", pointsOnly);
}

std::string damage(const std::vector<uint8_t>& bytes) {
    return fatalMessageOf([&] { read(bytes); });
}

std::string damaged(const char* what) {
    return std::string("The MESH3 file \"Models\\Test.MESH3\" is damaged: ") + what + ".";
}

// Everything a reader keeps, compared with what was written (a reader keeps one polygon list and
// none of the unused tables).
void expectSameMesh(const Mesh3File& read, const Mesh3File& written) {
    EXPECT_EQ(read.version, written.version);
    EXPECT_EQ(read.points, written.points);
    EXPECT_EQ(read.positions, written.positions);
    EXPECT_EQ(read.sphere, written.sphere);
    EXPECT_EQ(read.remap, written.remap);
    EXPECT_EQ(read.materials, written.materials);
    EXPECT_EQ(read.uvTables, written.uvTables);
    EXPECT_EQ(read.groups, written.groups);
    ASSERT_EQ(read.polygonLists.size(), 1u);
    EXPECT_EQ(read.polygonLists[0], written.polygonLists[0]);
}

TEST(Mesh3File, OurWriterLaysOutEveryItemAsTheTableSays) {
    EXPECT_EQ(encodeMesh3(version3Record()), handMadeVersion3(0));
}

TEST(Mesh3File, ReadsAHandMadeFileWhateverItsUnusedBytesHold) {
    for (uint8_t filler : {0x00, 0xA5}) {
        SCOPED_TRACE(filler);
        expectSameMesh(read(handMadeVersion3(filler)), version3Record());
    }
}

TEST(Mesh3File, BothVersionsRoundTripAndOnlyVersion3CarriesRemapTables) {
    Mesh3File version4 = version3Record();
    version4.version = 4;
    version4.remap.clear();
    version4.secondRemap.clear();
    expectSameMesh(read(encodeMesh3(version4)), version4);
    // Without the two remap tables and their counts the same content is twelve bytes shorter.
    EXPECT_EQ(encodeMesh3(version3Record()).size() - encodeMesh3(version4).size(), 2u + 3 * 2 + 2u + 1 * 2);
    // Tables a version 4 record holds are not written: version 4 has no room for them.
    Mesh3File stray = version4;
    stray.remap = {1, 2};
    expectSameMesh(read(encodeMesh3(stray)), version4);
}

TEST(Mesh3File, PointsOnlyStopsAfterTheAttachmentPointTable) {
    std::vector<uint8_t> bytes = handMadeVersion3(0);
    size_t pointsEnd = 4 + 4 + 4 + 2 + (5 + 12 + 16 + 1 + 16);
    bytes.resize(pointsEnd);  // everything after the table cut off
    Mesh3File file = read(bytes, true);
    EXPECT_EQ(file.points, version3Record().points);
    EXPECT_TRUE(file.positions.empty());
}

TEST(Mesh3File, EveryCutIsDamage) {
    std::vector<uint8_t> whole = handMadeVersion3(0);
    for (size_t length = 0; length < whole.size(); ++length) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(length));
        std::string message = damage(cut);
        ASSERT_TRUE(message == damaged("it is cut short") || message == damaged("a name has no end"))
            << length << ": " << message;
    }
}

TEST(Mesh3File, IndicesMustStayInsideTheTablesTheyNameInTheFirstPolygonList) {
    struct Case {
        const char* why;
        void (*change)(Mesh3File&);
        const char* message;  // null: the file is sound
    } cases[] = {
        {"remap value past the positions", [](Mesh3File& f) { f.remap[1] = 3; },
         "its remap table names a position it does not have"},
        {"vertex position past the positions", [](Mesh3File& f) { f.groups[0][2].position = 3; },
         "a group vertex names a position it does not have"},
        {"texture coordinate only the longer table has",
         [](Mesh3File& f) { f.uvTables.push_back({0, 0, 1, 1}); },
         "a group vertex names a texture coordinate it does not have"},
        {"no texture-coordinate tables leave nothing to check", [](Mesh3File& f) { f.uvTables.clear(); }, nullptr},
        {"triangle vertex outside its group", [](Mesh3File& f) { f.polygonLists[0][0][1] = 3; },
         "a triangle names a vertex outside its group"},
        {"the second polygon list is only stepped over", [](Mesh3File& f) { f.polygonLists[1][0][1] = 3; }, nullptr},
        {"no polygon list", [](Mesh3File& f) { f.polygonLists.clear(); }, "it has no polygon list"},
        {"a material without a group may hold anything",
         [](Mesh3File& f) {
             f.materials.push_back({0, "Extra.tga"});
             f.polygonLists[0].push_back({7, 8, 9});
         },
         nullptr},
        {"a group without a material is read", [](Mesh3File& f) { f.groups.push_back({{1, 1}}); }, nullptr},
    };
    for (const Case& c : cases) {
        Mesh3File file = version3Record();
        c.change(file);
        EXPECT_EQ(damage(encodeMesh3(file)), c.message ? damaged(c.message) : "<no fatal error>") << c.why;
    }
}

TEST(Mesh3File, HugeCountsAreRefusedBeforeAnythingIsAllocated) {
    // A version 4 file of nothing but headers up to the count under test, which claims 2^32 - 1.
    auto upTo = [](int item) {
        HandBytes b;
        b.u32(0).u32(4).u32(0).u16(0).u16(0).fill(16, 0).u16(0);  // items 1 to 9
        if (item == 10) return b.u32(0xFFFFFFFF).bytes;
        b.u32(0).u16(1).u8(0).text("T.tga");  // items 10, 11
        if (item == 12) return b.u32(0xFFFFFFFF).bytes;
        b.u32(0);
        if (item == 13) return b.u32(0xFFFFFFFF).bytes;
        b.u32(0);
        return b.u32(0xFFFFFFFF).fill(40, 0).bytes;  // item 14: many lists of no triangles
    };
    for (int item : {10, 12, 13, 14}) EXPECT_EQ(damage(upTo(item)), damaged("it is cut short")) << item;
}

TEST(Mesh3File, AbsoluteIndicesMustStayBelow65536) {
    Mesh3File file;
    file.positions = {0, 0, 0};
    file.materials = {{0, "A.tga"}, {0, "B.tga"}};
    file.groups = {std::vector<Mesh3Vertex>(65535), std::vector<Mesh3Vertex>(2)};
    file.polygonLists = {{{0, 1, 2}, {0, 0, 0}}};  // group 1's vertex 0 is number 65,535
    EXPECT_EQ(damage(encodeMesh3(file)), "<no fatal error>");
    file.polygonLists = {{{0, 1, 2}, {0, 1, 0}}};  // its vertex 1 would be 65,536
    EXPECT_EQ(damage(encodeMesh3(file)), damaged("a triangle's vertex number passes 65,535"));
}

TEST(Mesh3File, TextureCoordinatesMayNotExpandBeyondReason) {
    // 300 one-entry tables cost 3 KB of file but would copy to each of 65,535 vertices.
    Mesh3File file;
    file.positions = {0, 0, 0};
    file.materials = {{0, "A.tga"}};
    file.uvTables.assign(300, {0.5f, 0.5f});
    file.groups = {std::vector<Mesh3Vertex>(65535)};
    EXPECT_EQ(damage(encodeMesh3(file)), damaged("its texture-coordinate lists are too large to expand per vertex"));
    file.uvTables.resize(200);
    EXPECT_EQ(damage(encodeMesh3(file)), "<no fatal error>");
}

}  // namespace
