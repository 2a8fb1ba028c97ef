// Archive entries stored with bzip2 (method 3) and LZRW3 (method 4), loaded through the file search.

#include <bzlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
// From the sanitizers' allocator interface (gcc installs no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

#include "files/compression.h"
#include "files/filesystem.h"
#include "shell/settings.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/qxp_builder.h"
#include "tests/support/game_folder.h"

namespace {

// The largest single allocation size seen while the sanitizer hooks are installed; it is reset
// just before the load it measures.
size_t largestAllocation = 0;

// Malloc hook: keeps the running maximum of requested sizes and ignores the pointer.
void noteAllocation(const volatile void*, size_t size) {
    largestAllocation = std::max(largestAllocation, size);
}

// The free hook does nothing; it exists only because the hooks are installed as a pair.
void noteFree(const volatile void*) {}

// Compresses at block size 9 into a buffer of the content plus 1% plus 700 bytes, room enough for
// libbz2's worst case (300000 bytes get 303700). libbz2 then shrinks length to the bytes it wrote,
// so only those are returned; a failed status fails the test through EXPECT_EQ.
std::string bzip2(const std::string& content) {
    std::vector<char> out(content.size() + content.size() / 100 + 700);
    unsigned int length = unsigned(out.size());
    int status = BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(content.data()),
                                          unsigned(content.size()), 9, 0, 0);
    EXPECT_EQ(status, BZ_OK);
    return std::string(out.data(), length);
}

// Uses the program's own LZRW3 compressor and hands its block back as a string for the archive
// entry.
std::string lzrw3(const std::string& content) {
    std::vector<uint8_t> block = compressLzrw3(content.data(), uint32_t(content.size()));
    return std::string(block.begin(), block.end());
}

// Appends numbered CRLF lines until there are at least size bytes, then cuts to exactly size, so
// size 0 gives an empty string; numbering modulo 50 keeps the text repetitive enough to compress.
std::string sampleContent(size_t size) {
    std::string text;
    for (int i = 0; text.size() < size; ++i) text += "line " + std::to_string(i % 50) + " of the level\r\n";
    return text.substr(0, size);
}

class CompressedEntryTest : public GameFolderTest {
  protected:

    // Mounts an archive of one entry "Maps\x.bin" with the given stored bytes, method and size.
    void mountEntry(const std::string& stored, uint32_t method, int64_t size) {
        // A second entry follows the compressed one, so the entry under test is not the last thing
        // in the archive.
        TestArchive archive;
        archive.files.push_back({"Maps\\x.bin", stored, 0, method, size});
        archive.add("after.txt", "bytes after the entry");
        game.write("data.qxp", archive.bytes());
        mountArchive("data.qxp");
    }
    std::string load() {
        // Asked for in other letter case than it was stored, so the lookup folds case.
        FileData file = loadFile("maps\\X.BIN", 1);
        return std::string(file.text(), file.size);
    }
};

TEST_F(CompressedEntryTest, EntriesOfEveryMethodLoadWithTheirExactBytes) {
    // Sizes run from nothing to 300000 bytes, so each method sees an empty, a tiny and a
    // multi-block input.
    for (size_t size : {0u, 1u, 100u, 5000u, 300000u}) {
        std::string content = sampleContent(size);
        // NUL, 0xFF and 0x80 bytes go on the end so bytes that are not text must survive too; even
        // size 0 ends up as 3 bytes.
        content += std::string("\0\xff\x80", 3);
        for (uint32_t method : {kQxpBzip2, kQxpLzrw3}) {
            SCOPED_TRACE("method " + std::to_string(method) + ", " + std::to_string(size) + " bytes");
            // Each pass mounts a fresh data.qxp, so the previous pass's archive is unmounted first
            // and cannot answer the lookup.
            unmountArchives();
            mountEntry(method == kQxpBzip2 ? bzip2(content) : lzrw3(content), method,
                       int64_t(content.size()));
            // EXPECT_TRUE on the comparison keeps gtest from printing strings of up to 300003
            // bytes on a failure.
            EXPECT_TRUE(load() == content);
        }
    }
}

// The declared size of 1000 is below the 3000 bytes the stream holds: the load returns only the
// first 1000.
TEST_F(CompressedEntryTest, Bzip2EntriesStopAtTheirSize) {
    std::string content = sampleContent(3000);
    mountEntry(bzip2(content), kQxpBzip2, 1000);
    EXPECT_EQ(load(), content.substr(0, 1000));
}

// Content of 2 MiB (2u << 20 = 2097152 bytes) is stored under a declared size near 4 GiB; the load
// must still return exactly the content.
TEST_F(CompressedEntryTest, ABzip2SizeLargerThanTheStreamAllocatesOnlyWhatArrives) {
    std::string content = sampleContent(2u << 20);
    mountEntry(bzip2(content), kQxpBzip2, 0xFFFFFFF0);
#ifdef __SANITIZE_ADDRESS__
    // Under AddressSanitizer the allocation hooks watch only this load, and no single allocation
    // may reach 64 MiB.
    largestAllocation = 0;
    __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree);
#endif
    EXPECT_TRUE(load() == content);
#ifdef __SANITIZE_ADDRESS__
    // The hooks come off before the check, so gtest's own allocations are not counted.
    __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
    EXPECT_LT(largestAllocation, size_t(64) << 20) << "the claimed size was allocated";
#endif
}

TEST_F(CompressedEntryTest, DamagedBzip2StreamsGiveTheirMessage) {
    std::string stream = bzip2(sampleContent(4000));
    std::string badBlockSize = stream;
    // Byte 3 of a bzip2 stream is the block size digit after the "BZh" magic; an 'x' there makes
    // the header invalid.
    badBlockSize[3] = 'x';
    // Three damages: no bzip2 data at all, a bad block size, and a stream cut off after 40 bytes;
    // each gives the same message.
    for (const std::string& stored :
         {std::string("not a bzip2 stream at all"), badBlockSize, stream.substr(0, 40)}) {
        unmountArchives();
        mountEntry(stored, kQxpBzip2, 4000);
        EXPECT_EQ(fatalMessageOf([&] { load(); }), "Failed to decompress bzip2 file.");
    }
}

TEST_F(CompressedEntryTest, ABzip2StreamThatCannotBeOpenedGivesItsMessage) {
    // A file in an error state is refused by libbz2 when the stream is opened.
    std::string path = game.write("stream.bz2", bzip2("abc"));
    // Opened for appending only, the stream cannot be read, so the fgetc below sets its error
    // indicator, which the ASSERT confirms.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    ASSERT_NE(file, nullptr);
    std::fgetc(file);
    ASSERT_TRUE(std::ferror(file));
    EXPECT_EQ(fatalMessageOf([&] { readBzip2Entry(file, 3, 0); }),
              "Failed to initialize bzip2 decompression.");
    std::fclose(file);
}

// The declared size of 2500 is more than the 2000 bytes the block decompresses to; the load
// returns the 2000.
TEST_F(CompressedEntryTest, Lzrw3EntriesReportTheLengthTheyDecompressTo) {
    std::string content = sampleContent(2000);
    mountEntry(lzrw3(content), kQxpLzrw3, 2500);
    EXPECT_EQ(load(), content);
}

TEST_F(CompressedEntryTest, DamagedLzrw3EntriesAreFatal) {
    std::string content = sampleContent(2000);
    std::string block = lzrw3(content);
    // A declared size one byte short of what the block decompresses to is fatal, not a truncated
    // load.
    mountEntry(block, kQxpLzrw3, 1999);
    EXPECT_EQ(fatalMessageOf([&] { load(); }),
              "The LZRW3 data of \"x.bin\" is damaged: a literal runs past the end of its size.");

    // More than nine bytes out for every stored byte is impossible: refused before allocating.
    unmountArchives();
    // A block of a few hundred bytes declared at nearly 4 GiB fails the nine-bytes-per-stored-byte
    // limit, so the archive is reported as damaged.
    mountEntry(block, kQxpLzrw3, 0xFFFFFFF0);
    EXPECT_EQ(
        fatalMessageOf([&] { load(); }),
        "The QXP archive \"data.qxp\" is damaged: the entry of \"x.bin\" claims more bytes than it holds.");
}

}  // namespace
