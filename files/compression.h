#pragma once
// The two compressed forms of QXP archive entries: LZRW3 blocks (read and written) and bzip2
// streams (read).

#include <cstdint>
#include <cstdio>
#include <vector>

#include "files/filedata.h"

constexpr uint32_t kLzrw3HeaderSize = 4;        // flag byte and three zeros
constexpr uint32_t kLzrw3OutputReserve = 1024;  // a compressor's output buffer holds input length + this
constexpr uint32_t kLzrw3MaxExpansion = 9;      // a 2-byte copy item gives at most 18 bytes

// The compressor's hash table: 4096 references into the input or into the initial string.
struct Lzrw3Table {
    const uint8_t* entries[4096];
};

// Compresses length bytes into output, which must hold length + kLzrw3OutputReserve bytes.
// Returns the block length: the compressed form (flag 0), never longer than the input plus the
// header, or the copy form (flag 1, length + 4) when compressing does not pay.
uint32_t compressLzrw3(const uint8_t* input, uint32_t length, uint8_t* output, Lzrw3Table& table);
// The same block in a new buffer of its own length.
std::vector<uint8_t> compressLzrw3(const void* input, uint32_t length);

// Decompresses one LZRW3 block into output, which holds capacity bytes, and returns the number of
// bytes produced. A block that is cut short or that would write past capacity is a fatal error
// naming `name`; nothing is ever read or written outside the two buffers.
uint32_t decompressLzrw3(const uint8_t* block, uint32_t blockLength, uint8_t* output, uint32_t capacity,
                         const char* name);

// The most bytes an LZRW3 block of blockLength bytes can decompress to.
uint64_t lzrw3OutputBound(uint32_t blockLength);

// Reads one bzip2 stream from file, positioned at its first byte, producing at most size bytes,
// into a new buffer with `extra` bytes after the content. The buffer grows as bytes arrive, so a
// damaged size never allocates more than the stream really holds. Fatal "Failed to initialize
// bzip2 decompression." or "Failed to decompress bzip2 file." when libbz2 refuses the stream.
FileData readBzip2Entry(std::FILE* file, uint32_t size, uint32_t extra);
