// The archive writer: its output byte for byte against the layout, read back through the reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "files/compression.h"
#include "files/filesystem.h"
#include "files/qxp.h"
#include "shell/settings.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/qxp_builder.h"
#include "tests/support/game_folder.h"

namespace {

// Packs the value little-endian, low byte first, so 56 becomes the bytes 0x38, 0, 0, 0.
std::string u32(uint32_t v) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes.push_back(char(v >> (8 * i)));
    return bytes;
}

// A name as the writer stores it: a length byte, then 16-bit units.
std::string name16(const std::string& name) {
    // The length byte counts characters, not bytes, and each character is followed by a zero byte,
    // so "M" becomes 0x01, 'M', 0.
    std::string bytes(1, char(name.size()));
    for (char c : name) bytes += {c, '\0'};
    return bytes;
}

// Twenty bytes per entry: start offset, end offset, unpacked size, a zero word, then the method.
std::string entryRecord(uint32_t start, uint32_t end, uint32_t size, uint32_t method) {
    return u32(start) + u32(end) + u32(size) + u32(0) + u32(method);
}

std::string fileRecord(uint32_t index, const std::string& name) {
    return u32(index) + u32(0) + u32(0) + name16(name);
}

// Uses the library's own compressor, so the expected block is exactly what the writer should store
// for the same content.
std::string lzrw3(const std::string& content) {
    std::vector<uint8_t> block = compressLzrw3(content.data(), uint32_t(content.size()));
    return std::string(block.begin(), block.end());
}

// Sorted so that comparisons do not depend on the order the directory iterator returns.
std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The files to pack live in "saved"; the archives are written to an "out" folder.
class QxpWriterTest : public GameFolderTest {
  protected:
    // Tests may point this elsewhere before calling pack, as the time-stamp test does to write two
    // archives.
    std::string target = game / "out/new.qxp";

    void SetUp() override {
        GameFolderTest::SetUp();
        // The output folder must exist before beginArchive, since creating an archive in a missing
        // folder is fatal.
        game.makeFolder("out");
    }

    // The calls must run in this order. Entries come out in the order of the paths, which the
    // method test relies on.
    void pack(const std::vector<std::string>& paths) {
        beginArchive(target);
        for (const std::string& path : paths) addArchiveFile(path);
        finishArchive();
    }
    // Mounts the written archive alone, as the game would.
    void mountWritten() {
        // Unmounting first means only the new archive can answer a load.
        unmountArchives();
        mountArchive("out/new.qxp");
    }
    std::string load(std::string_view path) {
        FileData file = loadFile(path);
        // Built from the size so that zero bytes in binary content survive.
        return std::string(file.text(), file.size);
    }
};

TEST_F(QxpWriterTest, TheArchiveFollowsTheLayoutByteForByte) {
    std::string small = "0123456789";
    std::string equal(10000, 'e');
    game.write("saved/Save_Games/a.sav", small);
    game.write("saved/Maps/M/M.snr", equal);
    pack({"Save_Games\\a.sav", "Maps\\M\\M.snr"});

    std::string packed = lzrw3(equal);
    ASSERT_EQ(packed[0], 0);
    std::string data = small + packed;
    // The 56-byte header is followed directly by the data, so the directory starts at 56 + 10 +
    // the packed size.
    uint32_t directory = 56 + uint32_t(data.size());
    // Each folder holds its file count, its file records, its folder count, then each subfolder's
    // name followed by its own contents. The root has no name, and folders keep the order in which
    // their first file was added.
    std::string tree = u32(0) + u32(2) +  // root: no files, two folders
                       name16("Save_Games") + u32(1) + fileRecord(0, "a.sav") + u32(0) +  //
                       name16("Maps") + u32(0) + u32(1) +                                 //
                       name16("M") + u32(1) + fileRecord(1, "M.snr") + u32(0);
    // The entry count comes before the entries. The ten-byte file is stored, at 56 to 66, and the
    // packed one follows it.
    std::string tail = u32(2) + entryRecord(56, 66, 10, kQxpStored) +
                       entryRecord(66, 66 + uint32_t(packed.size()), 10000, kQxpLzrw3) + tree;

    std::string written = readHostFile(target);
    ASSERT_EQ(written.size(), 56 + data.size() + tail.size());
    EXPECT_EQ(written[9], '2');
    // Bytes 48 to 55 hold the directory's offset and length.
    EXPECT_EQ(written.substr(48, 8), u32(directory) + u32(uint32_t(tail.size())));
    EXPECT_TRUE(written.substr(56, data.size()) == data);
    EXPECT_TRUE(written.substr(directory) == tail);

    mountWritten();
    // Lookups ignore letter case and accept either slash.
    EXPECT_EQ(load("save_games/A.SAV"), small);
    EXPECT_EQ(load("MAPS\\m\\m.snr"), equal);
}

TEST_F(QxpWriterTest, FoldersAreSharedWhateverTheLetterCaseAndSlashes) {
    game.write("saved/Maps/One.snr", "one");
    game.write("saved/Maps/Sub/Two.snr", "two");
    game.write("saved/Top.txt", "top");
    // "MAPS/sub" reuses the folder made by "Maps", which keeps its first spelling. ".\..\" removes
    // the folder level, so Top.txt lands in the root.
    pack({"Maps\\One.snr", "MAPS/sub/Two.snr", "Maps\\.\\..\\Top.txt"});
    mountWritten();
    const QxpArchive& archive = *mountedArchives().front();
    ASSERT_EQ(archive.root()->subfolders.size(), 1u);
    const QxpFolder& maps = *archive.root()->subfolders[0];
    EXPECT_EQ(maps.name, "Maps");
    ASSERT_EQ(maps.subfolders.size(), 1u);
    EXPECT_EQ(maps.subfolders[0]->name, "sub");
    ASSERT_EQ(archive.root()->files.size(), 1u);
    EXPECT_EQ(archive.root()->files[0].name, "Top.txt");
    EXPECT_EQ(load("maps\\sub\\two.snr"), "two");
    EXPECT_EQ(load("top.txt"), "top");
}

// Only the repetitive file shrinks under LZRW3. Ten bytes and random bytes would grow, and the
// empty file has nothing to save, so all three are stored.
TEST_F(QxpWriterTest, OnlyCompressionThatSavesBytesIsKept) {
    std::mt19937 generator(5);
    std::string random;
    for (int i = 0; i < 3000; ++i) random.push_back(char(generator()));
    game.write("saved/ten.bin", "abcdefghij");
    game.write("saved/equal.bin", std::string(10000, 'x'));
    game.write("saved/random.bin", random);
    game.write("saved/empty.bin", "");
    pack({"ten.bin", "equal.bin", "random.bin", "empty.bin", "newlevel.lvl"});
    mountWritten();
    const QxpArchive& archive = *mountedArchives().front();
    std::vector<uint32_t> methods;
    for (const QxpEntry& entry : archive.entries) methods.push_back(entry.method);
    EXPECT_EQ(methods, (std::vector<uint32_t>{kQxpStored, kQxpLzrw3, kQxpStored, kQxpStored, kQxpLzrw3}));
    for (const char* path : {"ten.bin", "equal.bin", "random.bin", "empty.bin"})
        EXPECT_TRUE(load(path) == readHostFile(game / (std::string("saved/") + path))) << path;
    // The writer stores a time stamp of zero for every file record.
    for (const QxpFileRecord& record : archive.root()->files) EXPECT_EQ(record.timeStamp, 0u);
}

TEST_F(QxpWriterTest, AnArchiveWithoutFilesHoldsAnEmptyRoot) {
    pack({});
    std::string written = readHostFile(target);
    // 56 header bytes, 4 for the entry count, and 8 for the root's zero file and zero folder
    // counts.
    EXPECT_EQ(written.size(), 56u + 4 + 8);
    // Directory offset 56, directory length 12, no entries, then the empty root.
    EXPECT_EQ(written.substr(48), u32(56) + u32(12) + u32(0) + u32(0) + u32(0));
}

TEST_F(QxpWriterTest, NamesOfUpTo255CharactersFit) {
    // 255 is the largest value the one-byte name length can hold.
    std::string longest(255, 'n');
    game.write("saved/" + longest, "long");
    std::string tooLong(256, 'f');
    pack({longest});
    mountWritten();
    EXPECT_EQ(load(longest), "long");

    beginArchive(target);
    // The length check fires in addArchiveFile, as soon as the path is added.
    EXPECT_EQ(fatalMessageOf([&] { addArchiveFile(tooLong + "\\x.txt"); }),
              "Cannot add \"" + tooLong +
                  "\\x.txt\" to a QXP archive: a name in it is longer than 255 characters.");
}

TEST_F(QxpWriterTest, AFailureLeavesTheOldArchiveWholeAndNoTemporaryFile) {
    game.write("saved/a.txt", "new");
    std::string old = TestArchive().add("a.txt", "old").bytes();
    game.write("out/new.qxp", old);

    beginArchive(target);
    addArchiveFile("a.txt");
    EXPECT_EQ(readHostFile(target), old) << "replaced before it was finished";
    std::string message = fatalMessageOf([&] { addArchiveFile("missing.txt"); });
    // rfind from position 0 tests only that the message starts with this text.
    EXPECT_EQ(message.rfind("The file \"missing.txt\" could not be found", 0), 0u) << message;
    EXPECT_EQ(readHostFile(target), old);
    // The failed write leaves no temporary file beside the archive.
    EXPECT_EQ(folderNames(game / "out"), std::vector<std::string>{"new.qxp"});

    pack({"a.txt"});
    EXPECT_EQ(folderNames(game / "out"), std::vector<std::string>{"new.qxp"});
    mountWritten();
    EXPECT_EQ(load("a.txt"), "new");
}

TEST_F(QxpWriterTest, AnArchiveThatCannotBeCreatedGivesItsMessage) {
    EXPECT_EQ(fatalMessageOf([&] { beginArchive(game / "no/such/folder/x.qxp"); }),
              "Failed to create QXP for writing.");
    // After the failed begin there is no archive in progress, so finishing is itself fatal.
    EXPECT_EQ(fatalMessageOf([&] { finishArchive(); }), "No QXP archive is being written.");
}

// Both archives carry time stamp zero, so the tie is settled by mount order.
TEST_F(QxpWriterTest, WrittenArchivesAllCarryTimeStampZeroSoTheLaterMountedWins) {
    game.write("saved/same.txt", "first");
    target = game / "a.qxp";
    pack({"same.txt"});
    game.write("saved/same.txt", "second");
    target = game / "b.qxp";
    pack({"same.txt"});
    mountArchive("a.qxp");
    mountArchive("b.qxp");
    EXPECT_EQ(load("same.txt"), "second");
}

}  // namespace
