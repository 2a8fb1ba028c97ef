// LZRW3: decoding arbitrary bytes must end in output or a fatal error, never a read or write
// outside the buffers; compressing arbitrary bytes must read back exactly.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/compression.h"
#include "fuzz/fuzz_fatal.h"

namespace {

constexpr uint32_t kLargestOutput = 1u << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    throwOnFatalErrors();
    if (size > kLargestOutput) return 0;
    uint32_t length = uint32_t(size);

    // The first byte picks a capacity below the bound too, so that copies run into the end.
    uint64_t bound = std::min<uint64_t>(lzrw3OutputBound(length), kLargestOutput);
    uint32_t capacity = size > 0 && data[0] % 2 ? uint32_t(bound * data[size - 1] / 255) : uint32_t(bound);
    std::vector<uint8_t> out(capacity);
    try {
        decompressLzrw3(data, length, out.data(), capacity, "fuzz.bin");
    } catch (const FuzzFatal&) {
    }

    Lzrw3Table table;
    std::vector<uint8_t> block(size + kLzrw3OutputReserve);
    uint32_t blockLength = compressLzrw3(data, length, block.data(), table);
    if (blockLength > length + kLzrw3HeaderSize) __builtin_trap();
    std::vector<uint8_t> back(size + 1);
    uint32_t backLength = decompressLzrw3(block.data(), blockLength, back.data(), length, "fuzz.bin");
    if (backLength != length || (length && std::memcmp(back.data(), data, length) != 0)) __builtin_trap();
    return 0;
}
