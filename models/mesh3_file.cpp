// The MESH3 file: its reader and its writer, field by field in the same order.

#include <algorithm>
#include <limits>

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "models/model_files.h"

namespace {

// Expanding texture coordinates copies each table entry to every vertex that uses it, so a file of
// many tables and many vertices could ask for far more memory than its own size. Real meshes hold
// a handful of tables; this leaves room for a million vertices in sixteen of them.
constexpr size_t kMaxExpandedUvPairs = size_t(1) << 24;

// One point's smallest size: each name as only its terminator, seven floats and the on byte, 31
// bytes. It bounds the point count before anything is resized.
constexpr size_t kSmallestPoint = 1 + 3 * 4 + 4 * 4 + 1 + 1;  // two empty names
// One material's smallest size: the alpha-test byte and an empty texture name's terminator.
constexpr size_t kSmallestMaterial = 1 + 1;

// The count is 16-bit, so count * kSmallestPoint stays small.
void readPoints(ByteReader& in, Mesh3File& file) {
    uint32_t count = in.u16();
    in.need(count * kSmallestPoint);
    file.points.resize(count);
    for (Mesh3Point& point : file.points) {
        point.name = in.zeroTerminated();
        for (float& c : point.position) c = in.f32();
        for (float& c : point.extra) c = in.f32();
        point.on = uint8_t(in.u8());
        point.path = in.zeroTerminated();
    }
}

// Checks that the bytes exist before resizing, so a damaged count fails before it allocates.
void readFloats(ByteReader& in, std::vector<float>& out, size_t count) {
    in.need(count * 4);
    out.resize(count);
    for (float& value : out) value = in.f32();
}

// Each entry must be below positionCount because Mesh::Load indexes animationRemap by these
// entries.
void readRemap(ByteReader& in, std::vector<uint16_t>& out, size_t positionCount) {
    uint32_t count = in.u16();
    in.need(count * 2);
    out.resize(count);
    for (uint16_t& value : out) {
        value = uint16_t(in.u16());
        if (value >= positionCount) in.damaged("its remap table names a position it does not have");
    }
}

void readMaterials(ByteReader& in, Mesh3File& file) {
    uint32_t count = in.u16();
    in.need(count * kSmallestMaterial);
    file.materials.resize(count);
    for (Mesh3Material& material : file.materials) {
        material.alphaTest = uint8_t(in.u8());
        material.texture = in.zeroTerminated();
    }
}

// Returns the number of entries of the shortest table (the bound of every vertex's index).
size_t readUvTables(ByteReader& in, Mesh3File& file) {
    uint32_t count = in.u32();
    // Every table takes at least its 2-byte entry count, which bounds the table count.
    if (count > in.remaining() / 2) in.damaged(in.cutShort);
    file.uvTables.resize(count);
    size_t shortest = std::numeric_limits<size_t>::max();
    for (std::vector<float>& table : file.uvTables) {
        uint32_t entries = in.u16();
        readFloats(in, table, size_t(entries) * 2);
        // With no tables, shortest stays at the largest size_t; readGroups then skips the uv
        // check.
        shortest = std::min(shortest, size_t(entries));
    }
    return shortest;
}

void readGroups(ByteReader& in, Mesh3File& file, size_t uvEntries) {
    uint32_t count = in.u32();
    // Every group takes at least its 2-byte vertex count.
    if (count > in.remaining() / 2) in.damaged(in.cutShort);
    file.groups.resize(count);
    size_t positions = file.positionCount();
    size_t vertices = 0;
    for (std::vector<Mesh3Vertex>& group : file.groups) {
        uint32_t size = in.u16();
        // Each vertex is 6 bytes: a position number, a word that is not kept, and a uv number.
        in.need(size_t(size) * 6);
        group.resize(size);
        for (Mesh3Vertex& vertex : group) {
            vertex.position = uint16_t(in.u16());
            in.skip(2);
            vertex.uv = uint16_t(in.u16());
            // Mesh::Load indexes the position and uv tables with these numbers without checking
            // them again, so both checks must happen here.
            if (vertex.position >= positions) in.damaged("a group vertex names a position it does not have");
            if (!file.uvTables.empty() && vertex.uv >= uvEntries)
                in.damaged("a group vertex names a texture coordinate it does not have");
        }
        vertices += size;
    }
    // Bounds the expanded uv pairs, vertices times tables, at 2^24. With four tables that allows
    // 4,194,304 vertices.
    if (!file.uvTables.empty() && vertices > kMaxExpandedUvPairs / file.uvTables.size())
        in.damaged("its texture-coordinate lists are too large to expand per vertex");
}

// The first list is kept and checked against the groups; the others are only stepped over.
void readPolygonLists(ByteReader& in, Mesh3File& file) {
    uint32_t count = in.u32();
    // An empty count is rejected because Mesh::Load always reads polygonLists[0].
    if (count == 0) in.damaged("it has no polygon list");
    size_t firstVertex = 0;
    // Holds each group's first flattened vertex, the same prefix sums that Mesh::Load builds as
    // vertexStarts.
    std::vector<size_t> groupStarts;
    for (const std::vector<Mesh3Vertex>& group : file.groups) {
        groupStarts.push_back(firstVertex);
        firstVertex += group.size();
    }
    // Only one list is kept, with one vector of numbers per material.
    file.polygonLists.assign(1, Mesh3PolygonList(file.materials.size()));
    for (uint32_t list = 0; list < count; ++list) {
        // The 10 header bytes of each list are not kept; encodeMesh3 writes zeros there.
        in.skip(10);
        for (size_t material = 0; material < file.materials.size(); ++material) {
            uint32_t triangles = in.u16();
            in.skip(4);
            if (list > 0) {
                // Later lists are stepped over after their counts are read, so the reader still
                // reaches the fields that follow them.
                in.skip(size_t(triangles) * 6);
                continue;
            }
            in.need(size_t(triangles) * 6);
            std::vector<uint16_t>& numbers = file.polygonLists[0][material];
            numbers.resize(size_t(triangles) * 3);
            // A material at or past the group count has no group, so its numbers are read but not
            // checked.
            bool grouped = material < file.groups.size();
            size_t groupSize = grouped ? file.groups[material].size() : 0;
            for (uint16_t& number : numbers) {
                number = uint16_t(in.u16());
                if (!grouped) continue;  // a material without a group is never drawn
                if (number >= groupSize) in.damaged("a triangle names a vertex outside its group");
                // The check is made after adding the group's start, so the uint16 indices in
                // Mesh::Load cannot wrap: start 65,530 plus number 10 gives 65,540 and is
                // rejected.
                if (groupStarts[material] + number > 0xFFFF)
                    in.damaged("a triangle's vertex number passes 65,535");
            }
        }
    }
}

}  // namespace

// With pointsOnly set, reading stops after the attachment points, which is all Mesh::open needs.
Mesh3File readMesh3(const uint8_t* bytes, size_t size, const char* fileName, bool pointsOnly) {
    ByteReader in{bytes, size, "MESH3 file", fileName};
    Mesh3File file;
    in.skip(4);  // signature
    file.version = in.u32();
    in.skip(4);
    readPoints(in, file);
    if (pointsOnly) return file;
    // The position count is 16-bit, so a file has at most 65,535 positions.
    readFloats(in, file.positions, size_t(in.u16()) * 3);
    for (float& value : file.sphere) value = in.f32();
    // Only files before version 4 carry a remap table; encodeMesh3 follows the same rule.
    if (file.version < 4) readRemap(in, file.remap, file.positionCount());
    // The count of trailing bytes is read here, but the bytes themselves lie after the polygon
    // lists and are stepped over there.
    uint32_t trailingBytes = in.u16();
    // A 32-bit count of 16-bit words that are stepped over; encodeMesh3 writes them from
    // unusedWords.
    in.skip(size_t(in.u32()) * 2);
    readMaterials(in, file);
    // Tables are read before groups because each group vertex's uv number is checked against the
    // shortest table.
    size_t uvEntries = readUvTables(in, file);
    readGroups(in, file, uvEntries);
    readPolygonLists(in, file);
    in.skip(trailingBytes);
    if (file.version < 4) in.skip(size_t(in.u16()) * 2);
    return file;
}

std::vector<uint8_t> encodeMesh3(const Mesh3File& file) {
    ByteWriter out;
    out.raw("MSH3", 4);
    out.u32(file.version);
    out.zeros(4);
    out.u16(uint32_t(file.points.size()));
    for (const Mesh3Point& point : file.points) {
        out.zeroTerminated(point.name);
        for (float c : point.position) out.f32(c);
        for (float c : point.extra) out.f32(c);
        out.u8(point.on);
        out.zeroTerminated(point.path);
    }
    // Written in readMesh3's order, so the reader consumes each field the writer emits.
    out.u16(uint32_t(file.positionCount()));
    for (size_t i = 0; i < file.positionCount() * 3; ++i) out.f32(file.positions[i]);
    for (float value : file.sphere) out.f32(value);
    if (file.version < 4) {
        out.u16(uint32_t(file.remap.size()));
        for (uint16_t value : file.remap) out.u16(value);
    }
    out.u16(uint32_t(file.trailingBytes.size()));
    out.u32(uint32_t(file.unusedWords.size()));
    for (uint16_t word : file.unusedWords) out.u16(word);
    out.u16(uint32_t(file.materials.size()));
    for (const Mesh3Material& material : file.materials) {
        out.u8(material.alphaTest);
        out.zeroTerminated(material.texture);
    }
    out.u32(uint32_t(file.uvTables.size()));
    for (const std::vector<float>& table : file.uvTables) {
        out.u16(uint32_t(table.size() / 2));
        // Writes only whole pairs to match the count above: a table of 5 floats is written as 2
        // entries and 4 floats.
        for (size_t i = 0; i < table.size() / 2 * 2; ++i) out.f32(table[i]);
    }
    out.u32(uint32_t(file.groups.size()));
    for (const std::vector<Mesh3Vertex>& group : file.groups) {
        out.u16(uint32_t(group.size()));
        for (const Mesh3Vertex& vertex : group) {
            out.u16(vertex.position);
            // The reader steps over this word, so zero is written.
            out.u16(0);
            out.u16(vertex.uv);
        }
    }
    out.u32(uint32_t(file.polygonLists.size()));
    for (const Mesh3PolygonList& list : file.polygonLists) {
        out.zeros(10);
        for (size_t material = 0; material < file.materials.size(); ++material) {
            // A list with fewer vectors than there are materials writes zero triangles for the
            // missing ones. This keeps one entry per material, as the reader expects.
            const std::vector<uint16_t>* numbers = material < list.size() ? &list[material] : nullptr;
            size_t triangles = numbers ? numbers->size() / 3 : 0;
            out.u16(uint32_t(triangles));
            out.zeros(4);
            for (size_t i = 0; i < triangles * 3; ++i) out.u16((*numbers)[i]);
        }
    }
    // Placed after the polygon lists, where readMesh3 steps over trailingBytes.
    out.raw(file.trailingBytes.data(), file.trailingBytes.size());
    if (file.version < 4) {
        out.u16(uint32_t(file.secondRemap.size()));
        for (uint16_t value : file.secondRemap) out.u16(value);
    }
    return std::move(out.bytes);
}
