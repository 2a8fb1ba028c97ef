#pragma once
// Growable byte block and string list: the storage every loader fills.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// Finds entries by name without scanning them: an open-addressing table of entry indices keyed by
// a hash of the name (letter case ignored). The entries themselves live with its owner, which
// answers whether an entry is the one looked for; the table stays small enough to stay in cache.
class NameIndex {
public:
    // The first entry added under the hash for which isMatch(index) holds, or -1.
    template <class Match>
    int find(uint32_t hash, Match&& isMatch) const {
        if (slots.empty()) return -1;
        for (size_t i = hash & (slots.size() - 1);; i = (i + 1) & (slots.size() - 1)) {
            uint64_t slot = slots[i];
            if (slot == 0) return -1;
            if (uint32_t(slot >> 32) == hash && isMatch(int(uint32_t(slot) - 1)))
                return int(uint32_t(slot) - 1);
        }
    }
    // Adds an entry. Entries are added in increasing index order; of two entries with matching
    // names the earlier one stays the one found.
    void add(uint32_t hash, int index);
    void clear();

private:
    std::vector<uint64_t> slots;  // hash << 32 | index + 1; 0 is an empty slot
    size_t used = 0;
};

// The hash NameIndex keys names by, the same for every spelling of a name's letter case.
uint32_t hashIgnoringCase(std::string_view name, uint32_t seed = 2166136261u);

// An ordered list of zero-terminated strings in one character pool, addressed by index.
// Name lookups ignore letter case and return the first match; an index of the names answers them
// without scanning the list.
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
    NameIndex index;
};

// Letter-case-insensitive comparison of ASCII letters, as the game's home system compares names.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// Negative, zero or positive like strcmp, comparing letters without case.
int compareIgnoringCase(std::string_view a, std::string_view b);
std::string toLowerAscii(std::string_view text);
