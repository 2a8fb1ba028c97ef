#pragma once
// The two model file formats as plain records, with their readers and writers side by side. A
// MESH3 file holds one mesh: attachment points, a position table, materials, texture-coordinate
// tables, groups of vertices and polygon lists. An ANIM3 file moves every vertex of one mesh along
// three axis tracks of key frames, and moves that mesh's attachment points.
//
// The readers check every count, name and index against the file's length and against the table
// it points into before reading or allocating; damage is the fatal error
// "The MESH3 file "<name>" is damaged: <what>." (or ANIM3), so a record they return is safe to use.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- MESH3 ----

struct Mesh3Point {
    std::string name;
    std::array<float, 3> position{};
    std::array<float, 4> extra{};  // kept, not used
    uint8_t on = 1;
    std::string path;  // the model or other file it carries; "" for none

    bool operator==(const Mesh3Point&) const = default;
};

struct Mesh3Material {
    uint8_t alphaTest = 0;
    std::string texture;  // file name below "Veldmark Game Set\Textures\"

    bool operator==(const Mesh3Material&) const = default;
};

struct Mesh3Vertex {
    uint16_t position = 0;  // in the position table
    uint16_t uv = 0;        // the same entry of every texture-coordinate table

    bool operator==(const Mesh3Vertex&) const = default;
};

// Per material, three vertex numbers per triangle, relative to the first vertex of the group of
// the same index.
using Mesh3PolygonList = std::vector<std::vector<uint16_t>>;

struct Mesh3File {
    uint32_t version = 4;  // below 4 the file carries the remap tables
    std::vector<Mesh3Point> points;
    std::vector<float> positions;  // x, y, z per position
    std::array<float, 4> sphere{};  // centre x, y, z and diameter
    // Version below 4: animation vertex k uses position remap[k].
    std::vector<uint16_t> remap;
    std::vector<Mesh3Material> materials;
    std::vector<std::vector<float>> uvTables;  // u, v per entry
    std::vector<std::vector<Mesh3Vertex>> groups;
    // Only the first list is drawn; a reader keeps only the first. A list with fewer entries than
    // materials is written with no triangles for the rest.
    std::vector<Mesh3PolygonList> polygonLists = {Mesh3PolygonList{}};
    // Never read, written so that files of every shape can be made: the word table after the
    // sphere, the byte table after the polygon lists and the second remap table of version 3.
    std::vector<uint16_t> unusedWords;
    std::vector<uint8_t> trailingBytes;
    std::vector<uint16_t> secondRemap;

    size_t positionCount() const { return positions.size() / 3; }
};

// Reads a MESH3 file; with pointsOnly it stops after the attachment point table. Besides the
// file's length it checks that remap values and group vertices name positions the table has, that
// texture-coordinate indices are inside every table, that triangles name vertices of their own
// group whose absolute number stays below 65,536, and that expanding the texture coordinates per
// vertex stays within reason. Groups and materials pair by index; either may outnumber the other.
Mesh3File readMesh3(const uint8_t* bytes, size_t size, const char* fileName, bool pointsOnly = false);
std::vector<uint8_t> encodeMesh3(const Mesh3File& file);

// ---- ANIM3 ----

// One key of an axis track: values are 10-bit fractions (0 to 1023) of range above base, one per
// animation vertex.
struct Anim3AxisKey {
    uint32_t time = 0;  // milliseconds
    float base = 0.0f;
    float range = 0.0f;
    std::vector<uint16_t> values;

    // The coordinate value i stands for: base + range × q / 1023.
    float decoded(size_t i) const;
    bool operator==(const Anim3AxisKey&) const = default;
};

struct Anim3PointKey {
    uint32_t time = 0;
    std::array<float, 3> position{};
    std::array<float, 4> extra{};  // kept, not used
    uint8_t on = 1;

    bool operator==(const Anim3PointKey&) const = default;
};

struct Anim3File {
    std::string meshName;  // relative to the ANIM3 file's folder
    uint32_t duration = 0;  // milliseconds
    uint32_t vertexCount = 0;  // values per axis key
    std::array<std::vector<Anim3AxisKey>, 3> axes;  // x, y, z
    std::vector<std::vector<Anim3PointKey>> pointTracks;  // one per attachment point of the mesh
};

// Reads an ANIM3 file; without withValues the axis keys keep their times, bases and ranges but not
// their values. A file that does not start with "Anim" is the fatal error "Not an anim3 file.".
Anim3File readAnim3(const uint8_t* bytes, size_t size, const char* fileName, bool withValues = true);
std::vector<uint8_t> encodeAnim3(const Anim3File& file);
// A key whose values stand for the given coordinates as closely as 10 bits allow.
Anim3AxisKey quantiseAxisKey(uint32_t time, const std::vector<float>& coordinates);
