// QXM maps: a little-endian header with a preview minimap, then a bit stream (least significant
// bit first) with the lakes, the texture of every tile by group name and id, and the heightmap.

#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "files/byte_reader.h"
#include "files/filesystem.h"
#include "files/replacement_file.h"
#include "images/bitmap.h"
#include "platform/system.h"
#include "terrain/terrain.h"
#include "text/fatal.h"

namespace {

// Written as the file's first 8 bytes; readHeader skips them without comparing.
constexpr char kSignature[8] = {'R', 'A', 'R', 'I', 'D', 'I', 'R', 0};
// The header's preview: three bytes per pixel of a square minimap.
constexpr size_t kMinimapBytes = size_t(kQxmMinimapSize) * kQxmMinimapSize * 3;
constexpr uint32_t kMaxSkyDirectoryBytes = 513;
// Written before the texture list; decodeQxm reads it and ignores it.
constexpr uint32_t kTextureListMarker = 98;
// Six bits hold lake counts from 0 to 63.
constexpr int kLakeCountBits = 6;
constexpr int kCountBits = 16;
// The largest group or id count that the 16-bit count fields can hold.
constexpr uint32_t kMaxCount = 0xFFFF;
constexpr int kNameLengthBits = 8;
constexpr int kTileFlagBits = 2 + 1 + 1;  // rotation, x-flip, z-flip
constexpr const char* kLakeWarning =
    "The terrain has 64 or more lakes, but the QXM format only supports up to 63 lakes.\n"
    "Only the first 63 lakes will be kept and saved.";

// The number of bits that numbers below count need: the smallest n >= 1 with count < 2^n.
int bitsFor(uint32_t count) {
    // Example: 3 needs 2 bits and 4 needs 3; 0 and 1 both give 1, so an index field is never
    // empty, and counts of 2^31 or more give 0.
    for (int n = 1; n < 32; ++n)
        if (uint64_t(count) < (uint64_t(1) << n)) return n;
    return 0;
}

float floatOf(uint32_t bits) {
    float value;
    // memcpy copies the raw bits, the portable way to reinterpret them between float and integer.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// ---- Reading ----

// Reads the header's bytes and then the body's bits, never past the end of the file.
struct QxmReader : ByteReader {
    // Counting from the start of the file lets bit index bytes directly; startBody moves it past
    // the header.
    uint64_t bit = 0;  // next body bit, counted from the start of the file

    QxmReader(const uint8_t* bytes, size_t size, const char* name)
        : ByteReader{bytes, size, "QXM map", name, 0, "the header is cut short"} {}

    void startBody() { bit = uint64_t(at) * 8; }
    uint64_t bitsLeft() const { return uint64_t(size) * 8 - bit; }
    // Fatal unless count more bits are there.
    void needBits(uint64_t count, const char* what) const {
        if (count > bitsLeft()) damaged(what);
    }
    uint32_t bits(int count) {
        if (count == 0) return 0;
        needBits(uint64_t(count), "the map data is cut short");
        // Up to five bytes are gathered, least significant first, then shifted by the bit offset
        // and masked. Example: bit 13 and count 6 read bytes 1 and 2, shift right by 5 and keep 6
        // bits.
        size_t first = size_t(bit >> 3);
        int shift = int(bit & 7);
        int byteCount = (shift + count + 7) / 8;
        uint64_t value = 0;
        for (int k = 0; k < byteCount; ++k) value |= uint64_t(bytes[first + k]) << (8 * k);
        bit += uint64_t(count);
        return uint32_t(value >> shift & ((uint64_t(1) << count) - 1));
    }
};

// The colour of three int32 fields, each a byte.
uint32_t readColour(QxmReader& in) {
    // The blue read sits in the return so that the three reads follow file order: initialisers in
    // one declaration run left to right, while the operands of | have no set order.
    uint32_t red = in.u32() & 0xFF, green = in.u32() & 0xFF;
    return red << 16 | green << 8 | (in.u32() & 0xFF);
}

std::string readSkyDirectory(QxmReader& in) {
    // A byte count, two bytes per character.
    uint32_t count = in.u16();
    if (count > kMaxSkyDirectoryBytes) FatalError("Sky texture directory path in QXM is too long.");
    in.need(count);
    std::string directory;
    for (uint32_t i = 0; i + 1 < count; i += 2) {
        // Only the low byte of each pair is kept and the text ends at the first zero; an odd last
        // byte is ignored.
        char c = char(in.bytes[in.at + i]);  // the low byte of each 16-bit character
        if (c == 0) break;
        directory.push_back(c);
    }
    // The whole field is skipped whatever zero was found, so the minimap that follows is read from
    // the right place.
    in.skip(count);
    return directory;
}

void readHeader(QxmReader& in, int32_t& width, int32_t& height) {
    in.skip(sizeof kSignature + 4);  // signature and the float 0.5, not checked
    // width and height reach checkMapSize in decodeQxm before anything is allocated.
    width = in.i32();
    height = in.i32();
    terrain.edge = in.u32();
    in.skip(in.u16());  // the texture database path: always the one database
    terrain.heightScale = in.f32();
    terrain.sunColour = readColour(in);
    for (float& v : terrain.sunVector) v = in.f32();
    terrain.fogColour = readColour(in);
    terrain.skyDirectory = readSkyDirectory(in);
    in.skip(kMinimapBytes);  // the preview; the program makes its own
}

std::vector<TextureGroup*> readGroups(QxmReader& in) {
    uint32_t count = in.bits(kCountBits);
    // Each name needs at least its 8-bit length, so a count the file cannot hold fails before any
    // name is read.
    in.needBits(uint64_t(count) * kNameLengthBits, "the texture group names are cut short");
    std::vector<TextureGroup*> groups;
    for (uint32_t i = 0; i < count; ++i) {
        std::string groupName(in.bits(kNameLengthBits), '\0');
        for (char& c : groupName) c = char(in.bits(8));
        TextureGroup* group = textureDatabase.findGroup(groupName);
        // A group name must already exist in the texture database; an unknown one is fatal.
        if (!group) FatalError("QXM file uses unknown texture group.");
        groups.push_back(group);
    }
    return groups;
}

std::vector<int32_t> readIds(QxmReader& in) {
    uint32_t count = in.bits(kCountBits);
    // Checked before ids is sized, so a count larger than the file allows allocates nothing.
    in.needBits(uint64_t(count) * 32, "the texture ids are cut short");
    std::vector<int32_t> ids(count);
    for (int32_t& id : ids) id = int32_t(in.bits(32));
    return ids;
}

void readTiles(QxmReader& in, const std::vector<TextureGroup*>& groups, const std::vector<int32_t>& ids,
               int groupBits, int idBits) {
    for (Tile& tile : terrain.tiles) {
        // Indexes into the file's group and id tables, in fields whose widths come from bitsFor;
        // tiles come in the order of terrain.tiles.
        uint32_t group = in.bits(groupBits), id = in.bits(idBits);
        if (group >= groups.size()) FatalError("QXM file uses unknown texture group.");
        // An id index past the table gives nullptr and ends in the unknown-ID error.
        TextureEntry* texture = id < ids.size() ? groups[group]->find(ids[id]) : nullptr;
        if (!texture) FatalError("QXM file uses unknown texture ID.");
        tile.texture = texture;
        tile.rotation = uint8_t(in.bits(2));
        tile.xflip = uint8_t(in.bits(1));
        tile.zflip = uint8_t(in.bits(1));
    }
}

// ---- Writing ----

struct BitWriter {
    std::vector<uint8_t>& out;
    uint64_t pending = 0;
    int pendingBits = 0;

    // Bits go out least significant first, matching QxmReader::bits; value is masked to count
    // bits, and pending holds fewer than 8 bits between calls.
    void bits(uint32_t value, int count) {
        if (count == 0) return;
        pending |= uint64_t(value & uint32_t((uint64_t(1) << count) - 1)) << pendingBits;
        pendingBits += count;
        while (pendingBits >= 8) {
            out.push_back(uint8_t(pending));
            pending >>= 8;
            pendingBits -= 8;
        }
    }
    // The last partial byte is padded with zero bits, so flush belongs after the final field only.
    void flush() {
        if (pendingBits > 0) out.push_back(uint8_t(pending));
        pending = 0;
        pendingBits = 0;
    }
};

void putU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t value) {
    // Little-endian: the low half, then the high half.
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

void putColour(std::vector<uint8_t>& out, uint32_t colour) {
    putU32(out, colour >> 16 & 0xFF);
    putU32(out, colour >> 8 & 0xFF);
    putU32(out, colour & 0xFF);
}

// A byte count, then each character and a terminating zero as 16 bits, the byte sign-extended.
void putText16(std::vector<uint8_t>& out, std::string_view text) {
    // The count includes the terminator: "sky" is written with count 8, then 8 bytes.
    putU16(out, uint32_t(2 * (text.size() + 1)));
    // A byte of 0x80 or more gets 0xFF as its high byte; readSkyDirectory keeps only the low byte,
    // so the character comes back unchanged.
    for (char c : text) putU16(out, uint32_t(int32_t(static_cast<signed char>(c))) & 0xFFFF);
    putU16(out, 0);
}

void writeHeader(std::vector<uint8_t>& out) {
    out.insert(out.end(), kSignature, kSignature + sizeof kSignature);
    // The field order must match readHeader exactly; the reader skips this float and the database
    // path.
    putU32(out, bitsOf(0.5f));
    putU32(out, terrain.width);
    putU32(out, terrain.height);
    putU32(out, terrain.edge);
    putText16(out, kTextureDatabasePath);
    putU32(out, bitsOf(terrain.heightScale));
    putColour(out, terrain.sunColour);
    for (float v : terrain.sunVector) putU32(out, bitsOf(v));
    putColour(out, terrain.fogColour);
    // The directory is cut to kMaxSkyDirectoryLength characters before it is written.
    putText16(out, std::string_view(terrain.skyDirectory).substr(0, kMaxSkyDirectoryLength));
    // The preview leaves out the edges.
    BitmapPtr minimap(MakeMinimap(kQxmMinimapSize, false));
    out.insert(out.end(), minimap->pixels, minimap->pixels + kMinimapBytes);
}

// The groups, ids and textures the tiles use, each in order of first use.
struct UsedTextures {
    std::vector<const TextureGroup*> groups;
    std::vector<int32_t> ids;
    std::vector<const TextureEntry*> textures;
    std::unordered_map<const TextureGroup*, uint32_t> groupNumber;
    std::unordered_map<int32_t, uint32_t> idNumber;
    std::unordered_set<const TextureEntry*> seen;

    // Each new texture numbers its group and its id in order of first use; ids are numbered across
    // all groups, so two groups that share an id share its index.
    void add(const TextureEntry* texture) {
        if (!seen.insert(texture).second) return;
        textures.push_back(texture);
        if (groupNumber.emplace(texture->group, uint32_t(groups.size())).second)
            groups.push_back(texture->group);
        if (idNumber.emplace(texture->id, uint32_t(ids.size())).second) ids.push_back(texture->id);
    }
};

UsedTextures collectTextures() {
    UsedTextures used;
    for (const Tile& tile : terrain.tiles) used.add(tile.texture);
    // Both counts must fit the 16-bit count fields.
    if (used.groups.size() > kMaxCount || used.ids.size() > kMaxCount)
        FatalError("The map uses more than %u texture groups or texture ids: a QXM file cannot hold them.",
                   kMaxCount);
    return used;
}

void writeLakes(BitWriter& body) {
    size_t count = terrain.lakes.size();
    // Only the first kQxmMaxLakes lakes are written, after a warning box.
    if (count > size_t(kQxmMaxLakes)) {
        platform::messageBox(kLakeWarning, "orvale", platform::MessageButtons::Ok,
                             platform::MessageIcon::Warning);
        count = kQxmMaxLakes;
    }
    body.bits(uint32_t(count), kLakeCountBits);
    for (size_t i = 0; i < count; ++i) {
        body.bits(bitsOf(terrain.lakes[i].x), 32);
        body.bits(bitsOf(terrain.lakes[i].level), 32);
        body.bits(bitsOf(terrain.lakes[i].z), 32);
        // Two zero bits close each lake; decodeQxm reads them and drops them.
        body.bits(0, 2);
    }
}

void writeTextures(BitWriter& body, const UsedTextures& used) {
    body.bits(uint32_t(used.groups.size()), kCountBits);
    for (const TextureGroup* group : used.groups) {
        // The length field has 8 bits, so a name longer than 255 bytes is fatal.
        if (group->name.size() > 255)
            FatalError("The texture group name \"%.64s...\" is too long for a QXM file.",
                       group->name.c_str());
        body.bits(uint32_t(group->name.size()), kNameLengthBits);
        for (char c : group->name) body.bits(uint8_t(c), 8);
    }
    body.bits(uint32_t(used.ids.size()), kCountBits);
    for (int32_t id : used.ids) body.bits(uint32_t(id), 32);

    // These are the same widths that decodeQxm derives from the table sizes, so the tile fields
    // decode at the same boundaries.
    int groupBits = bitsFor(uint32_t(used.groups.size())), idBits = bitsFor(uint32_t(used.ids.size()));
    for (const Tile& tile : terrain.tiles) {
        body.bits(used.groupNumber.at(tile.texture->group), groupBits);
        body.bits(used.idNumber.at(tile.texture->id), idBits);
        body.bits(tile.rotation, 2);
        body.bits(tile.xflip, 1);
        body.bits(tile.zflip, 1);
    }
    // The distinct textures again, sorted by group: readers skip them.
    body.bits(uint32_t(used.textures.size()), 32);
    body.bits(kTextureListMarker, 32);
    // Pairs are written grouped by group, each group in first-use order.
    for (const TextureGroup* group : used.groups)
        for (const TextureEntry* texture : used.textures)
            if (texture->group == group) {
                body.bits(used.groupNumber.at(group), groupBits);
                body.bits(used.idNumber.at(texture->id), idBits);
            }
}

}  // namespace

void decodeQxm(const uint8_t* bytes, size_t size, const char* name) {
    QxmReader in{bytes, size, name};
    int32_t width = 0, height = 0;
    readHeader(in, width, height);
    // Checked before startBody and before any allocation.
    checkMapSize(width, height, name);
    in.startBody();

    terrain.lakes.clear();
    uint32_t lakeCount = in.bits(kLakeCountBits);
    for (uint32_t i = 0; i < lakeCount; ++i) {
        Lake lake;
        lake.x = floatOf(in.bits(32));
        lake.level = floatOf(in.bits(32));
        lake.z = floatOf(in.bits(32));
        // The two bits after each lake are skipped.
        in.bits(2);
        terrain.lakes.push_back(lake);
    }
    std::vector<TextureGroup*> groups = readGroups(in);
    std::vector<int32_t> ids = readIds(in);
    int groupBits = bitsFor(uint32_t(groups.size())), idBits = bitsFor(uint32_t(ids.size()));

    // Nothing is allocated for tiles and heights that the file cannot hold.
    uint64_t tileCount = uint64_t(width) * uint64_t(height);
    uint64_t cornerCount = uint64_t(width + 1) * uint64_t(height + 1);
    // The 64 bits cover the texture count and the marker between the tiles and the heights.
    // Example: a 2 by 2 map with 1-bit group and id fields needs 4 × 6 + 64 + 9 × 8 = 160 bits.
    in.needBits(tileCount * uint64_t(groupBits + idBits + kTileFlagBits) + 64 + cornerCount * 8,
                "the tiles and heights are cut short");
    allocateMap(uint32_t(width), uint32_t(height));
    readTiles(in, groups, ids, groupBits, idBits);

    uint32_t textureCount = in.bits(32);
    in.bits(32);  // the constant 98
    uint64_t listBits = uint64_t(textureCount) * uint64_t(groupBits + idBits);
    in.needBits(listBits, "the texture list is cut short");
    // The texture list is skipped without being read.
    in.bit += listBits;
    // Heights follow at one byte per corner, in the order of heightValues.
    for (size_t i = 0; i < terrain.heightValues.size(); ++i) setHeightValue(i, uint8_t(in.bits(8)));
}

void ReadQxm(std::string_view path) {
    FileData file = loadFile(path);
    // file stays alive until decoding returns.
    decodeQxm(file.data, file.size, std::string(path).c_str());
}

std::vector<uint8_t> encodeQxm() {
    // Texture counts are checked before any byte is produced.
    UsedTextures used = collectTextures();
    std::vector<uint8_t> out;
    writeHeader(out);
    BitWriter body{out};
    writeLakes(body);
    writeTextures(body, used);
    // Heights go last at 8 bits per corner, and flush then pads the final byte.
    for (uint8_t value : terrain.heightValues) body.bits(value, 8);
    body.flush();
    return out;
}

void WriteQxm(const char* path) {
    ReplacementFile out;
    // Encoding starts only after the target has opened.
    if (!out.open(path)) FatalError("Could not open \"%s\" for writing QXM.", path);
    std::vector<uint8_t> bytes = encodeQxm();
    out.write(bytes.data(), bytes.size());
    if (!out.commit()) FatalError("Failed to write the QXM file \"%s\".", path);
}
