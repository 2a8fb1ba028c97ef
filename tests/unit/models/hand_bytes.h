#pragma once
// Little-endian fields appended one by one, for laying out model files by hand from the format
// tables, independently of the writers under test.

#include <cstdint>
#include <cstring>
#include <vector>

struct HandBytes {
    std::vector<uint8_t> bytes;
    HandBytes& u8(uint32_t v) {
        bytes.push_back(uint8_t(v));
        return *this;
    }
    HandBytes& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    HandBytes& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    HandBytes& f32(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return u32(v);
    }
    HandBytes& text(const char* s) {
        while (*s) u8(uint8_t(*s++));
        return u8(0);
    }
    HandBytes& fill(size_t count, uint8_t value) {
        bytes.insert(bytes.end(), count, value);
        return *this;
    }
};
