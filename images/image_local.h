#pragma once
// Little-endian fields of picture files, shared by the TGA and PCX code.

#include <cstdint>

inline uint32_t readU16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

inline void putU16(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}
