// LZRW3 blocks: a flag word, then groups of a 16-bit control word and up to 16 items, each a literal
// byte or a two-byte copy item that names a slot of a 4096-entry hash table. The decompressor
// rebuilds the compressor's table from the output it produces, so the table is never stored.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "files/compression.h"
#include "text/fatal.h"

namespace {

constexpr uint8_t kFlagCompressed = 0;
constexpr uint8_t kFlagCopy = 1;
constexpr uint32_t kTableSize = 4096;
constexpr uint32_t kMinMatch = 3;
constexpr uint32_t kMaxMatch = 18;
constexpr uint32_t kGroupItems = 16;
constexpr uint32_t kMaxGroupInput = kGroupItems * kMaxMatch;

// Where every table slot points before it is first filled, so that any index yields defined bytes.
const uint8_t* const kStartString = reinterpret_cast<const uint8_t*>("123456789012345678");

inline uint32_t hashOf(const uint8_t* p) {
    return (((uint32_t(p[0]) << 8) ^ (uint32_t(p[1]) << 4) ^ uint32_t(p[2])) * 40543u >> 4) & 0xFFF;
}

uint32_t writeCopyForm(const uint8_t* input, uint32_t length, uint8_t* output) {
    output[0] = kFlagCopy;
    output[1] = output[2] = output[3] = 0;
    if (length) std::memcpy(output + kLzrw3HeaderSize, input, length);
    return length + kLzrw3HeaderSize;
}

// The compressor's state while it walks the input. Literals enter the table only once the two
// bytes after them are known to the decompressor, so their slots wait in pending1 (the latest
// literal) and pending2 (the one before it).
struct Encoder {
    const uint8_t* source;
    const uint8_t* end;
    uint8_t* out;
    Lzrw3Table& table;
    const uint8_t** pending1 = nullptr;
    const uint8_t** pending2 = nullptr;

    // Codes the item at source; returns true for a copy item.
    bool codeItem() {
        if (uint32_t(end - source) < kMaxMatch) {
            *out++ = *source++;  // near the end only literals, and no copy follows to need the table
            return false;
        }
        const uint8_t** slot = &table.entries[hashOf(source)];
        const uint8_t* reference = *slot;
        uint32_t match = 0;
        while (match < kMaxMatch && reference[match] == source[match]) ++match;
        if (match < kMinMatch) {
            codeLiteral(slot);
            return false;
        }
        uint32_t index = uint32_t(slot - table.entries);
        *out++ = uint8_t(((index >> 4) & 0xF0) | (match - kMinMatch));
        *out++ = uint8_t(index);
        // The decompressor enters the waiting literals first, then this copy's own slot.
        if (pending2) *pending2 = source - 2;
        if (pending1) *pending1 = source - 1;
        pending1 = pending2 = nullptr;
        *slot = source;
        source += match;
        return true;
    }

    void codeLiteral(const uint8_t** slot) {
        *out++ = *source;
        // A third literal in a row completes the three bytes of the oldest waiting one.
        if (pending2) *pending2 = source - 2;
        pending2 = pending1;
        pending1 = slot;
        ++source;
    }
};

[[noreturn]] void damaged(const char* name, const char* what) {
    FatalError("The LZRW3 data of \"%s\" is damaged: %s.", name, what);
}

}  // namespace

uint32_t compressLzrw3(const uint8_t* input, uint32_t length, uint8_t* output, Lzrw3Table& table) {
    std::fill(std::begin(table.entries), std::end(table.entries), kStartString);
    output[0] = kFlagCompressed;
    output[1] = output[2] = output[3] = 0;
    Encoder encoder{input, input + length, output + kLzrw3HeaderSize, table};
    uint8_t* control = encoder.out;
    encoder.out += 2;
    uint32_t bits = 0;
    uint32_t items = 0;

    while (encoder.source != encoder.end) {
        // Checked before every group (or single item near the end), so the output overshoots the
        // input length by at most one group before the copy form takes over.
        if (uint64_t(encoder.out - output) > length) return writeCopyForm(input, length, output);
        uint32_t count = uint32_t(encoder.end - encoder.source) >= kMaxGroupInput ? kGroupItems : 1;
        for (uint32_t i = 0; i < count; ++i) {
            if (encoder.codeItem()) bits |= 1u << items;
            if (++items < kGroupItems) continue;
            control[0] = uint8_t(bits);
            control[1] = uint8_t(bits >> 8);
            control = encoder.out;
            encoder.out += 2;
            bits = items = 0;
        }
    }
    if (uint64_t(encoder.out - output) > length) return writeCopyForm(input, length, output);
    if (items == 0) {
        encoder.out -= 2;  // no item follows the last control word: leave it out
    } else {
        control[0] = uint8_t(bits);
        control[1] = uint8_t(bits >> 8);
    }
    return uint32_t(encoder.out - output);
}

std::vector<uint8_t> compressLzrw3(const void* input, uint32_t length) {
    std::vector<uint8_t> block(size_t(length) + kLzrw3OutputReserve);
    auto table = std::make_unique<Lzrw3Table>();
    block.resize(compressLzrw3(static_cast<const uint8_t*>(input), length, block.data(), *table));
    return block;
}

uint32_t decompressLzrw3(const uint8_t* block, uint32_t blockLength, uint8_t* output, uint32_t capacity,
                         const char* name) {
    if (blockLength < kLzrw3HeaderSize) damaged(name, "the block header is cut short");
    const uint8_t* in = block + kLzrw3HeaderSize;
    const uint8_t* end = block + blockLength;
    if (block[0] == kFlagCopy) {
        uint32_t length = blockLength - kLzrw3HeaderSize;
        if (length > capacity) damaged(name, "it holds more bytes than its size");
        if (length) std::memcpy(output, in, length);
        return length;
    }

    const uint8_t* table[kTableSize];
    std::fill(std::begin(table), std::end(table), kStartString);
    uint8_t* out = output;
    uint32_t room = capacity;
    uint32_t control = 1;  // the marker bit: when only it is left, a new control word is due
    uint32_t literals = 0;
    while (in != end) {
        if (control == 1) {
            if (end - in < 2) damaged(name, "a control word is cut short");
            control = 0x10000u | in[0] | uint32_t(in[1]) << 8;
            in += 2;
            continue;
        }
        if (control & 1) {
            if (end - in < 2) damaged(name, "a copy item is cut short");
            uint32_t length = (in[0] & 0x0Fu) + kMinMatch;
            uint32_t index = uint32_t(in[0] & 0xF0) << 4 | in[1];
            in += 2;
            if (length > room) damaged(name, "a copy runs past the end of its size");
            // Byte by byte: the source may overlap the bytes being written, repeating them. Every
            // slot points at the start string or before `out`, so the copy only reads bytes that exist.
            const uint8_t* from = table[index];
            uint8_t* start = out;
            for (uint32_t i = 0; i < length; ++i) out[i] = from[i];
            out += length;
            room -= length;
            if (literals > 0) {
                const uint8_t* first = start - literals;
                table[hashOf(first)] = first;
                if (literals == 2) table[hashOf(first + 1)] = first + 1;
                literals = 0;
            }
            table[index] = start;
        } else {
            if (room == 0) damaged(name, "a literal runs past the end of its size");
            *out++ = *in++;
            --room;
            if (++literals == 3) {
                table[hashOf(out - 3)] = out - 3;
                literals = 2;
            }
        }
        control >>= 1;
    }
    return uint32_t(out - output);
}

uint64_t lzrw3OutputBound(uint32_t blockLength) {
    if (blockLength < kLzrw3HeaderSize) return 0;
    return uint64_t(blockLength - kLzrw3HeaderSize) * kLzrw3MaxExpansion;
}
