#pragma once
// Little-endian values read from a file's bytes held in memory, never past their end: running out
// is a fatal error that names the file.

#include <cstddef>
#include <cstdint>
#include <string>

struct ByteReader {
    const uint8_t* bytes;
    size_t size;
    const char* kind;  // what the file is, for messages: "QXM map", "LTTT file", ...
    const char* name;  // the file
    size_t at = 0;     // the next byte
    const char* cutShort = "it is cut short";  // what running out of bytes says

    // Fatal "The <kind> "<name>" is damaged: <what>.".
    [[noreturn]] void damaged(const char* what) const;
    size_t remaining() const { return size - at; }
    // Fatal unless count more bytes are there.
    void need(size_t count) const {
        if (count > remaining()) damaged(cutShort);
    }
    void skip(size_t count) {
        need(count);
        at += count;
    }
    uint32_t u8() {
        need(1);
        return bytes[at++];
    }
    uint32_t u16() {
        need(2);
        uint32_t value = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8;
        at += 2;
        return value;
    }
    uint32_t u32() {
        uint32_t low = u16();
        return low | u16() << 16;
    }
    int32_t i32() { return int32_t(u32()); }
    float f32();
    // A zero-terminated name; fatal when the bytes end before its zero.
    std::string zeroTerminated();
};
