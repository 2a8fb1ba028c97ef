/*
 * Byte blocks, a case-insensitive string list and the hash index behind it. GrowStringList keeps
 * each string zero-terminated in one GrowBuffer pool and its start offset in a second one, and
 * gives NameIndex the string's hash and index. A lookup hashes the name, probes the index and
 * confirms each candidate with equalsIgnoringCase on the pooled text. Case folding covers ASCII
 * letters only.
 */
#include "text/growbuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "text/fatal.h"

namespace {

constexpr uint32_t kStep = 512;

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

}  // namespace

GrowBuffer::GrowBuffer() {
    // calloc zeroes the first block, just as append zeroes the room it adds when it grows.
    data = static_cast<uint8_t*>(std::calloc(kStep, 1));
    if (!data) FatalError("Failed to init. GrowBuffer.");
    capacity = kStep;
}

GrowBuffer::~GrowBuffer() {
    std::free(data);
}

GrowBuffer::GrowBuffer(GrowBuffer&& other) noexcept
    : data(other.data), capacity(other.capacity), used(other.used), alignment(other.alignment) {
    other.data = nullptr;
    other.capacity = other.used = 0;
}

GrowBuffer& GrowBuffer::operator=(GrowBuffer&& other) noexcept {
    if (this != &other) {
        std::free(data);
        data = other.data;
        capacity = other.capacity;
        used = other.used;
        alignment = other.alignment;
        other.data = nullptr;
        other.capacity = other.used = 0;
    }
    return *this;
}

uint32_t GrowBuffer::append(uint32_t n) {
    // The sum is done in 64 bits so used + n cannot wrap. Growth rounds up to whole 512-byte
    // steps: used 500 plus 20 needs 520 and grows the block to 1024, zeroing bytes 512..1023.
    uint64_t needed = uint64_t(used) + n;
    if (needed > capacity) {
        uint64_t grown = (needed + kStep - 1) / kStep * kStep;
        // The limit keeps the capacity within uint32_t, with room for one more step.
        if (grown > UINT32_MAX - kStep) FatalError("Failed to reallocate GrowBuffer for adding data.");
        auto* block = static_cast<uint8_t*>(std::realloc(data, grown));
        if (!block) FatalError("Failed to reallocate GrowBuffer for adding data.");
        std::memset(block + capacity, 0, grown - capacity);
        data = block;
        capacity = uint32_t(grown);
    }
    uint32_t at = used;
    uint64_t next = needed;
    // With alignment 4, appending 5 bytes at offset 0 returns 0 and leaves used at 8.
    if (alignment > 1) next = (next + alignment - 1) & ~uint64_t(alignment - 1);
    // Alignment padding may point past the capacity; the next append grows the block first.
    used = uint32_t(next);
    return at;
}

uint32_t GrowBuffer::append(const void* bytes, uint32_t n) {
    uint32_t at = append(n);
    // The copy is skipped when n is 0, so an empty append may pass a null pointer.
    if (n) std::memcpy(data + at, bytes, n);
    return at;
}

void GrowBuffer::clear() {
    // An untouched buffer keeps the block it already has, so clearing an empty list allocates
    // nothing.
    if (used == 0) return;
    std::free(data);
    data = static_cast<uint8_t*>(std::calloc(kStep, 1));
    if (!data) FatalError("Failed to clear GrowBuffer.");
    capacity = kStep;
    used = 0;
}

void NameIndex::add(uint32_t hash, int index) {
    // At most half full, so that probe runs stay short.
    if ((used + 1) * 2 > slots.size()) {
        std::vector<uint64_t> entries;
        entries.reserve(used);
        for (uint64_t slot : slots)
            if (slot) entries.push_back(slot);
        // Re-added in index order, so that of two entries with the same name the earlier one
        // still comes first on its probe run.
        std::sort(entries.begin(), entries.end(),
                  [](uint64_t a, uint64_t b) { return uint32_t(a) < uint32_t(b); });
        // The size stays a power of two, so hash & (size - 1) picks a slot. Starting at 64 slots,
        // the 33rd entry grows the table to 128, since 33 x 2 > 64.
        slots.assign(slots.empty() ? 64 : slots.size() * 2, 0);
        used = 0;
        // Each slot splits back into its hash (high half) and its index (low half minus one). used
        // was reset, so these re-adds are counted again, and the table is now large enough that
        // none of them grows it.
        for (uint64_t slot : entries) add(uint32_t(slot >> 32), int(uint32_t(slot) - 1));
    }
    // Linear probing takes the first empty slot at or after hash & mask. The table is never more
    // than half full, so an empty slot always exists and the loop ends.
    size_t i = hash & (slots.size() - 1);
    while (slots[i]) i = (i + 1) & (slots.size() - 1);
    // Storing index + 1 keeps a filled slot non-zero even for index 0 with hash 0.
    slots[i] = uint64_t(hash) << 32 | (uint32_t(index) + 1);
    ++used;
}

void NameIndex::clear() {
    slots.clear();
    used = 0;
}

uint32_t hashIgnoringCase(std::string_view name, uint32_t seed) {
    uint32_t hash = seed;
    // FNV-1a over the lowercased bytes, so "Ab" and "aB" hash alike; the default seed is the FNV
    // offset basis.
    for (char c : name) hash = (hash ^ uint8_t(lowerAscii(c))) * 16777619u;
    // FNV keeps the low bits weak for short names; the table indexes by the low bits.
    hash ^= hash >> 15;
    hash *= 0x2c1b3c6dU;
    hash ^= hash >> 12;
    return hash;
}

int GrowStringList::add(std::string_view text) {
    // Positions are kept as offsets, because pool.data may move when the append below grows it;
    // at() turns an offset into a pointer only when asked.
    uint32_t offset = pool.used;
    offsets.append(&offset, sizeof offset);
    // One extra byte is reserved for the terminator.
    uint32_t at = pool.append(uint32_t(text.size()) + 1);
    if (!text.empty()) std::memcpy(pool.data + at, text.data(), text.size());
    pool.data[at + text.size()] = 0;
    int added = int(count++);
    // Entries are probed in the order they were added, so the first spelling stays the one found.
    index.add(hashIgnoringCase(text), added);
    return added;
}

int GrowStringList::addUnique(std::string_view text) {
    int index = find(text);
    return index >= 0 ? index : add(text);
}

const char* GrowStringList::at(uint32_t i) const {
    uint32_t offset;
    // memcpy reads the offset without relying on the byte block being aligned for uint32_t.
    std::memcpy(&offset, offsets.data + i * sizeof offset, sizeof offset);
    return reinterpret_cast<const char*>(pool.data + offset);
}

int GrowStringList::find(std::string_view name) const {
    return index.find(hashIgnoringCase(name),
                      [&](int i) { return equalsIgnoringCase(at(uint32_t(i)), name); });
}

void GrowStringList::clear() {
    pool.clear();
    offsets.clear();
    count = 0;
    index.clear();
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// Bytes compare unsigned after folding, and a string that is a prefix of a longer one sorts first,
// so "ab" comes before "abc".
int compareIgnoringCase(std::string_view a, std::string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = lowerAscii(a[i]), y = lowerAscii(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string toLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = lowerAscii(c);
    return lower;
}
