#pragma once
// Growable byte block and string list: the storage every loader fills.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

// A block of bytes that grows in steps of 512 bytes. Appending returns the offset of the new bytes,
// not a pointer, because the block moves when it grows.
struct GrowBuffer {
    uint8_t* data = nullptr;
    uint32_t capacity = 0;   // always a multiple of 512
    uint32_t used = 0;
    uint32_t alignment = 1;  // a power of two; every append leaves `used` a multiple of it

    GrowBuffer();
    ~GrowBuffer();
    GrowBuffer(GrowBuffer&& other) noexcept;
    GrowBuffer& operator=(GrowBuffer&& other) noexcept;
    GrowBuffer(const GrowBuffer&) = delete;
    GrowBuffer& operator=(const GrowBuffer&) = delete;

    // Reserves n bytes after the used ones and returns their offset; the new room of a grown
    // block is zeroed. Fatal when the block cannot grow.
    uint32_t append(uint32_t n);
    // Appends a copy of n bytes; returns their offset.
    uint32_t append(const void* bytes, uint32_t n);
    // Drops the contents and goes back to one block of 512 bytes (nothing happens when empty).
    void clear();
};

// An ordered list of zero-terminated strings in one character pool, addressed by index.
// Name lookups ignore letter case and return the first match; an index of lower-cased names
// answers them without scanning the list.
struct GrowStringList {
    GrowBuffer pool;
    GrowBuffer offsets;  // one 32-bit pool offset per string
    uint32_t count = 0;

    // Appends a copy of the string and returns its index. Duplicates are kept; callers that
    // need distinct names look the name up first.
    int add(std::string_view text);
    // Adds the string unless a string equal to it, letter case ignored, is present; returns the
    // index of the string in the list either way.
    int addUnique(std::string_view text);
    // The string at index i (0 <= i < count). The pointer moves when the list grows.
    const char* at(uint32_t i) const;
    // Index of the first string equal to name with letter case ignored, or -1.
    int find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) >= 0; }
    void clear();

private:
    std::unordered_map<std::string, int> firstIndex;
};

// Letter-case-insensitive comparison of ASCII letters, as the game's home system compares names.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// Negative, zero or positive like strcmp, comparing letters without case.
int compareIgnoringCase(std::string_view a, std::string_view b);
std::string toLowerAscii(std::string_view text);
