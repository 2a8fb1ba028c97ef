// A pasted heightmap made of arbitrary bytes must be read or refused, never read outside the bytes:
// the expected size is taken from the bitmap's own header, so that the fuzzer reaches the pixels.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "terrain/terrain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t columns = 3, rows = 2;
    if (size >= 12) {
        int32_t width = int32_t(uint32_t(data[4]) | uint32_t(data[5]) << 8 | uint32_t(data[6]) << 16 |
                                uint32_t(data[7]) << 24);
        int32_t height = int32_t(uint32_t(data[8]) | uint32_t(data[9]) << 8 | uint32_t(data[10]) << 16 |
                                 uint32_t(data[11]) << 24);
        if (width > 0 && width <= 4097) columns = uint32_t(width);
        if (height != INT32_MIN && std::abs(height) > 0 && std::abs(height) <= 4097) rows = uint32_t(std::abs(height));
    }
    std::vector<uint8_t> values;
    if (decodeHeightmapDib(data, size, columns, rows, values) == DibRead::Ok &&
        values.size() != size_t(columns) * rows)
        __builtin_trap();
    return 0;
}
