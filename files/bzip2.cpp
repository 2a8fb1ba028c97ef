// bzip2 archive entries, read through libbz2's stream interface straight from the archive file.

#include <bzlib.h>

#include <algorithm>
#include <cstdlib>

#include "files/compression.h"
#include "text/fatal.h"

namespace {

// The output starts at this size and doubles while bytes keep arriving, up to the entry's size.
constexpr uint32_t kFirstChunk = 1u << 20;
constexpr uint32_t kLargestRead = 1u << 30;  // BZ2_bzRead counts in int

// Always reserves extra + 1 bytes past capacity. If realloc fails, it leaves the old block
// allocated, so that block is freed before the fatal error.
uint8_t* resize(uint8_t* buffer, uint32_t capacity, uint32_t extra) {
    auto* grown = static_cast<uint8_t*>(std::realloc(buffer, size_t(capacity) + extra + 1));
    if (!grown) {
        std::free(buffer);
        FatalError("Cannot alloc mem for loading a file.");
    }
    return grown;
}

}  // namespace

FileData readBzip2Entry(std::FILE* file, uint32_t size, uint32_t extra) {
    int status = BZ_OK;
    // Opens the stream with verbosity 0, the normal (not small) decoder and no leftover input
    // bytes.
    BZFILE* stream = BZ2_bzReadOpen(&status, file, 0, 0, nullptr, 0);
    if (!stream || status != BZ_OK) {
        int ignored;
        if (stream) BZ2_bzReadClose(&ignored, stream);
        FatalError("Failed to initialize bzip2 decompression.");
    }

    // Example: an entry of 3 MiB gets capacity 1 MiB, then 2 MiB, then 3 MiB. A size of 0 skips
    // the loop and returns an empty buffer.
    uint32_t capacity = std::min(size, kFirstChunk);
    uint8_t* buffer = resize(nullptr, capacity, extra);
    uint32_t produced = 0;
    // BZ_STREAM_END ends the loop, so a stream shorter than size stops early.
    while (produced < size && status == BZ_OK) {
        if (produced == capacity) {
            capacity = uint32_t(std::min<uint64_t>(size, uint64_t(capacity) * 2));
            buffer = resize(buffer, capacity, extra);
        }
        int wanted = int(std::min(capacity - produced, kLargestRead));
        int got = BZ2_bzRead(&status, stream, buffer + produced, wanted);
        // Bytes are counted only when the read succeeded; any other status ends the loop and is
        // fatal below.
        if (status == BZ_OK || status == BZ_STREAM_END) produced += uint32_t(got);
    }
    int closeStatus;
    BZ2_bzReadClose(&closeStatus, stream);
    if (status != BZ_OK && status != BZ_STREAM_END) {
        std::free(buffer);
        FatalError("Failed to decompress bzip2 file.");
    }
    // Shrinks the buffer to the bytes actually produced, keeping the extra + 1 bytes after them.
    if (produced < capacity) buffer = resize(buffer, produced, extra);
    return FileData(buffer, produced);
}
