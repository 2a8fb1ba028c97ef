// The ANIM3 file: its reader and its writer, field by field in the same order.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "models/model_files.h"
#include "text/fatal.h"

namespace {

// Serves both as the largest quantised value and as the mask that takes one 10-bit field out of a
// word; decoding divides by it, so a stored 1023 gives base + range and a stored 0 gives base.
constexpr uint32_t kValueMask = 1023;
// Bytes of one point key after its time: three position floats, four extra floats and the on byte,
// 29 in all. readPointTracks adds the 4-byte time to bound a track's key count.
constexpr size_t kPointKeyBytes = 3 * 4 + 4 * 4 + 1;

// Three 10-bit values to a 32-bit word, at bits 0, 11 and 22.
size_t packedWords(uint32_t vertexCount) {
    // Rounds up so that a partly filled last word still counts: 4 vertices need (4 + 2) / 3 = 2
    // words, the second holding one value.
    return (size_t(vertexCount) + 2) / 3;
}

// Reads one axis as a count, then every key's time, then each key's base, range and packed words.
// With withValues false the packed words are stepped over and values stay empty, for callers that
// need only the times.
void readAxisKeys(ByteReader& in, std::vector<Anim3AxisKey>& keys, uint32_t vertexCount, bool withValues) {
    uint32_t count = in.u32();
    size_t words = packedWords(vertexCount);
    size_t keyBytes = 4 + 8 + words * 4;  // time, base, range, packed values
    // Rejects a count that cannot fit in the bytes left before anything is resized, so a damaged
    // count cannot ask for a huge allocation. Dividing instead of multiplying keeps count *
    // keyBytes from overflowing.
    if (count > in.remaining() / keyBytes) in.damaged(in.cutShort);
    keys.resize(count);
    for (Anim3AxisKey& key : keys) key.time = in.u32();
    for (Anim3AxisKey& key : keys) {
        key.base = in.f32();
        key.range = in.f32();
        if (!withValues) {
            in.skip(words * 4);
            continue;
        }
        key.values.resize(vertexCount);
        // Fields sit 11 bits apart, so bit 10 of each is never read. The slot test drops the
        // padding of the last word: with 4 vertices, word 1 yields only index 3.
        for (size_t word = 0; word < words; ++word) {
            uint32_t packed = in.u32();
            for (size_t slot = 0; slot < 3 && word * 3 + slot < vertexCount; ++slot)
                key.values[word * 3 + slot] = uint16_t((packed >> (slot * 11)) & kValueMask);
        }
    }
}

void readPointTracks(ByteReader& in, std::vector<std::vector<Anim3PointKey>>& tracks) {
    uint32_t count = in.u32();
    // Every track takes at least its 4-byte key count, which bounds how many tracks the remaining
    // bytes can hold.
    if (count > in.remaining() / 4) in.damaged(in.cutShort);
    tracks.resize(count);
    for (std::vector<Anim3PointKey>& track : tracks) {
        uint32_t keys = in.u32();
        // Each key takes 4 bytes of time plus kPointKeyBytes, 33 bytes in all.
        if (keys > in.remaining() / (4 + kPointKeyBytes)) in.damaged(in.cutShort);
        track.resize(keys);
        for (Anim3PointKey& key : track) key.time = in.u32();
        for (Anim3PointKey& key : track) {
            for (float& c : key.position) c = in.f32();
            for (float& c : key.extra) c = in.f32();
            key.on = uint8_t(in.u8());
        }
    }
}

}  // namespace

float Anim3AxisKey::decoded(size_t i) const {
    // Computed in double and then narrowed. For example, base -2, range 4 and value 512 give -2 +
    // 4 * 512 / 1023, about 0.00196.
    return float(double(base) + double(range) * values[i] / double(kValueMask));
}

Anim3File readAnim3(const uint8_t* bytes, size_t size, const char* fileName, bool withValues) {
    // Compares the signature before anything else is read; skip(8) below then steps over it and
    // the four bytes after it.
    if (size < 4 || std::memcmp(bytes, "Anim", 4) != 0) FatalError("Not an anim3 file.");
    ByteReader in{bytes, size, "ANIM3 file", fileName};
    Anim3File file;
    in.skip(8);
    file.meshName = in.zeroTerminated();
    file.duration = in.u32();
    // These 16 bytes are not kept; encodeAnim3 writes zeros in their place.
    in.skip(16);
    file.vertexCount = in.u32();
    // vertexCount must be known before the axes are read, because every key's packed size depends
    // on it.
    for (std::vector<Anim3AxisKey>& axis : file.axes) readAxisKeys(in, axis, file.vertexCount, withValues);
    readPointTracks(in, file.pointTracks);
    return file;
}

// Writes the fields in readAnim3's order, so readAnim3 reads the result back.
std::vector<uint8_t> encodeAnim3(const Anim3File& file) {
    ByteWriter out;
    out.raw("Anim", 4);
    out.zeros(4);
    out.zeroTerminated(file.meshName);
    out.u32(file.duration);
    out.zeros(16);
    out.u32(file.vertexCount);
    for (const std::vector<Anim3AxisKey>& axis : file.axes) {
        out.u32(uint32_t(axis.size()));
        for (const Anim3AxisKey& key : axis) out.u32(key.time);
        for (const Anim3AxisKey& key : axis) {
            out.f32(key.base);
            out.f32(key.range);
            for (size_t word = 0; word < packedWords(file.vertexCount); ++word) {
                uint32_t packed = 0;
                for (size_t slot = 0; slot < 3; ++slot) {
                    size_t i = word * 3 + slot;
                    // If a key has fewer values than vertexCount, the missing slots stay zero and
                    // decode to base. The mask keeps a value above 1023 from spilling into the
                    // next field.
                    if (i < file.vertexCount && i < key.values.size())
                        packed |= (key.values[i] & kValueMask) << (slot * 11);
                }
                out.u32(packed);
            }
        }
    }
    out.u32(uint32_t(file.pointTracks.size()));
    for (const std::vector<Anim3PointKey>& track : file.pointTracks) {
        out.u32(uint32_t(track.size()));
        for (const Anim3PointKey& key : track) out.u32(key.time);
        for (const Anim3PointKey& key : track) {
            for (float c : key.position) out.f32(c);
            for (float c : key.extra) out.f32(c);
            out.u8(key.on);
        }
    }
    return std::move(out.bytes);
}

// base is the smallest coordinate and range is the spread, so each value is rounded to one of 1024
// steps. For coordinates 1, 2 and 3: base 1, range 2, and 2 becomes lround(0.5 * 1023) = 512.
Anim3AxisKey quantiseAxisKey(uint32_t time, const std::vector<float>& coordinates) {
    Anim3AxisKey key;
    key.time = time;
    // With no coordinates, the key keeps its default base and range and has no values.
    if (coordinates.empty()) return key;
    auto [low, high] = std::minmax_element(coordinates.begin(), coordinates.end());
    key.base = *low;
    key.range = *high - *low;
    key.values.reserve(coordinates.size());
    for (float c : coordinates) {
        // When all coordinates are equal, range is 0, so every value is 0 and decodes back to
        // base.
        double fraction = key.range > 0.0f ? (double(c) - key.base) / key.range : 0.0;
        // The clamp keeps the rounded result inside the 10-bit field.
        key.values.push_back(uint16_t(std::clamp(std::lround(fraction * kValueMask), 0L, long(kValueMask))));
    }
    return key;
}
