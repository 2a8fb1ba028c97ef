/*
 * Holds ByteReader's out-of-line reads: the fatal damage message, floats from their raw bits, and
 * zero-terminated names. Each advances `at` only past bytes checked to be present.
 */
#include "files/byte_reader.h"

#include <cstring>

#include "text/fatal.h"

void ByteReader::damaged(const char* what) const {
    FatalError("The %s \"%s\" is damaged: %s.", kind, name, what);
}

float ByteReader::f32() {
    // The float's bits are read as a little-endian u32 and copied unchanged, so no numeric
    // conversion happens.
    uint32_t bits = u32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string ByteReader::zeroTerminated() {
    const void* end = std::memchr(bytes + at, 0, remaining());
    if (!end) damaged("a name has no end");
    size_t length = size_t(static_cast<const uint8_t*>(end) - (bytes + at));
    std::string text(reinterpret_cast<const char*>(bytes + at), length);
    // `at` also moves past the zero, so an empty name still consumes one byte.
    at += length + 1;
    return text;
}
