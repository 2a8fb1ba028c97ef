#pragma once
// Little-endian values appended to a growing block of bytes: the writers' side of ByteReader.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

struct ByteWriter {
    std::vector<uint8_t> bytes;

    void u8(uint32_t value) { bytes.push_back(uint8_t(value)); }
    void u16(uint32_t value) {
        u8(value);
        u8(value >> 8);
    }
    void u32(uint32_t value) {
        u16(value);
        u16(value >> 16);
    }
    void f32(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        u32(bits);
    }
    void zeros(size_t count) { bytes.insert(bytes.end(), count, 0); }
    void raw(const void* data, size_t count) {
        const uint8_t* from = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), from, from + count);
    }
    // The text followed by a zero byte.
    void zeroTerminated(std::string_view text) {
        raw(text.data(), text.size());
        u8(0);
    }
};
