// Meshes: a MESH3 file expanded into flat per-vertex arrays, so that drawing is one indexed call
// per group and batching is a copy with one matrix multiply per vertex.

#include <algorithm>

#include "files/filesystem.h"
#include "models/model.h"
#include "models/model_local.h"
#include "render/texture_cache.h"
#include "shell/settings.h"

namespace {

// Paths of attached models are looked up under this folder and material textures under its
// Textures subfolder. The trailing backslashes let names be appended directly.
constexpr const char* kGameSetFolder = "Veldmark Game Set\\";
constexpr const char* kTextureFolder = "Veldmark Game Set\\Textures\\";

// Turns a file point into its runtime form. The name goes through addAttachmentPointName and only
// the number it returns is kept. The on byte becomes a bool.
AttachmentPoint attachmentPointOf(const Mesh3Point& point) {
    AttachmentPoint made;
    made.nameNumber = addAttachmentPointName(point.name);
    made.position = point.position;
    made.extra = point.extra;
    made.on = point.on != 0;
    made.path = point.path;
    return made;
}

}  // namespace

// Pointing mesh at itself means code that works through the mesh member reaches the same data
// whether the model is a mesh or an animation.
Mesh::Mesh(std::string fileName) : Model(std::move(fileName), ModelKind::Mesh) {
    mesh = this;
}

// Reads only the attachment points, since readMesh3 is called with pointsOnly and geometry waits
// for Load. The inner block ends the file data's scope before any attached models are requested.
void Mesh::open() {
    Mesh3File file;
    {
        FileData data = loadFile(name);
        file = readMesh3(data.data, data.size, name.c_str(), true);
    }
    attachmentPoints.reserve(file.points.size());
    for (const Mesh3Point& point : file.points) {
        AttachmentPoint& made = attachmentPoints.emplace_back(attachmentPointOf(point));
        // Only paths with a MESH3 or ANIM3 extension get a model requested through GetModel. Other
        // paths get none here.
        if (hasExtension(point.path, "mesh3") || hasExtension(point.path, "anim3"))
            made.attached = GetModel(kGameSetFolder + point.path);
    }
    // With preloading on, the geometry loads at once; otherwise Draw and DrawGroupInBatch load it
    // the first time they run.
    if (settings.preloadAllModels) Load();
}

// Expands the file so that every group vertex owns a copy of its position and one uv pair per
// list. Group i then occupies entries vertexStarts[i] to vertexStarts[i + 1] of each array.
void Mesh::Load() {
    if (loaded) return;
    FileData data = loadFile(name);
    Mesh3File file = readMesh3(data.data, data.size, name.c_str());
    version = file.version;
    positionCount = int(file.positionCount());
    sphere = file.sphere;

    // Group i is drawn with material i; a group or material without its partner is never drawn.
    size_t groups = std::min(file.groups.size(), file.materials.size());
    for (size_t i = 0; i < groups; ++i) {
        const Mesh3Material& material = file.materials[i];
        std::string texture = kTextureFolder + material.texture;
        materials.push_back({GetTexture(texture, 0), material.alphaTest != 0});
        textureNames.push_back(material.texture);
        textureNumbers.push_back(addTextureName(material.texture));
    }

    // Holds groups + 1 prefix sums. Group sizes 4 and 6 give 0, 4, 10, and a group's vertex count
    // is the difference of neighbouring entries.
    vertexStarts.assign(1, 0);
    for (size_t i = 0; i < groups; ++i) vertexStarts.push_back(vertexStarts.back() + int(file.groups[i].size()));
    size_t vertices = size_t(vertexStarts.back());
    positions.reserve(vertices * 3);
    positionNumbers.reserve(vertices);
    uvLists.assign(file.uvTables.size(), {});
    for (std::vector<float>& list : uvLists) list.reserve(vertices * 2);
    for (size_t i = 0; i < groups; ++i) {
        for (const Mesh3Vertex& vertex : file.groups[i]) {
            // readMesh3 has already checked vertex.position and vertex.uv, so these pointers stay
            // inside their tables.
            const float* position = &file.positions[size_t(vertex.position) * 3];
            positions.insert(positions.end(), position, position + 3);
            // Keeps each vertex's file position number. Anim maps it through animationRemap to
            // find the animated value for that vertex.
            positionNumbers.push_back(vertex.position);
            for (size_t list = 0; list < uvLists.size(); ++list) {
                const float* uv = &file.uvTables[list][size_t(vertex.uv) * 2];
                uvLists[list].insert(uvLists[list].end(), uv, uv + 2);
            }
        }
    }

    // Only the first polygon list is drawn. The reader has checked that every number stays inside
    // its group and below 65,536 once the group's first vertex is added.
    indexStarts.assign(1, 0);
    for (size_t i = 0; i < groups; ++i) {
        const std::vector<uint16_t>& numbers = file.polygonLists[0][i];
        // The file numbers vertices within their group. Adding the group's start makes them refer
        // to the flattened arrays: number 2 in a group starting at 4 becomes 6.
        for (uint16_t number : numbers) indices.push_back(uint16_t(vertexStarts[i] + number));
        indexStarts.push_back(int(indices.size()));
    }

    // Starts as the identity, so a position with no remap entry keeps its own number. Remap entry
    // k then names the position that animation vertex k moves: remap {5, 2} maps position 5 to 0
    // and position 2 to 1.
    animationRemap.resize(file.positionCount());
    for (size_t i = 0; i < animationRemap.size(); ++i) animationRemap[i] = uint16_t(i);
    for (size_t k = 0; k < file.remap.size(); ++k) animationRemap[file.remap[k]] = uint16_t(k);

    // The renderer gets the mesh only once every array is built, and loaded is set last.
    if (renderer) renderer->CreateMesh(this);
    loaded = true;
}

int Mesh::usableUvList(int uvList) const {
    // A list number out of range falls back to list 0.
    return uvList >= 0 && size_t(uvList) < uvLists.size() ? uvList : 0;
}

void Mesh::Draw(int uvList) {
    Load();
    if (renderer) renderer->DrawMesh(this, usableUvList(uvList));
}

// moved holds the group's positions, three floats per vertex from the group's first vertex. Each
// is transformed by modelWorldMatrix, read with its translation in elements 12 to 14.
void Mesh::putGroupInBatch(RBatch* batch, int group, int uvList, uint32_t colour, const float* moved) const {
    int firstVertex = vertexStarts[size_t(group)];
    int vertexCount = vertexStarts[size_t(group) + 1] - firstVertex;
    int firstIndex = indexStarts[size_t(group)];
    int indexCount = indexStarts[size_t(group) + 1] - firstIndex;
    // The colour is converted once per group, not once per vertex.
    uint32_t converted = renderer ? renderer->ConvertColor(colour) : colour;
    BatchVertex* out = nullptr;
    uint16_t* outIndices = nullptr;
    int batchFirst = 0;
    // batchFirst is the batch vertex number at which this group's vertices begin.
    batch->Next(vertexCount, indexCount, &out, &outIndices, &batchFirst);

    const float* m = modelWorldMatrix;
    // Offsetting by firstVertex * 2 lets i index within the group. With no uv lists the pointer
    // stays null and every vertex gets zero coordinates.
    const float* uv = uvLists.empty() ? nullptr : uvLists[size_t(usableUvList(uvList))].data() + firstVertex * 2;
    for (int i = 0; i < vertexCount; ++i) {
        float x = moved[i * 3], y = moved[i * 3 + 1], z = moved[i * 3 + 2];
        BatchVertex& vertex = out[i];
        vertex.x = x * m[0] + y * m[4] + z * m[8] + m[12];
        vertex.y = x * m[1] + y * m[5] + z * m[9] + m[13];
        vertex.z = x * m[2] + y * m[6] + z * m[10] + m[14];
        vertex.color = converted;
        vertex.u = uv ? uv[i * 2] : 0.0f;
        vertex.v = uv ? uv[i * 2 + 1] : 0.0f;
    }
    // Subtracting firstVertex turns each index back into a group-local number, and adding
    // batchFirst places it among the batch's vertices.
    for (int i = 0; i < indexCount; ++i)
        outIndices[i] = uint16_t(indices[size_t(firstIndex + i)] - firstVertex + batchFirst);
}

void Mesh::DrawGroupInBatch(RBatch* batch, int group, int uvList, uint32_t colour, int) {
    Load();
    if (group < 0 || group >= groupCount()) return;
    // The mesh's own positions serve as the moved positions, and the animation time is ignored.
    putGroupInBatch(batch, group, uvList, colour, positions.data() + size_t(vertexStarts[size_t(group)]) * 3);
}

void Mesh::GetAttachmentPoint(float position[3], int index, int) {
    bool known = index >= 0 && size_t(index) < attachmentPoints.size();
    // An unknown index yields the origin.
    for (int i = 0; i < 3; ++i) position[i] = known ? attachmentPoints[size_t(index)].position[size_t(i)] : 0.0f;
}

bool Mesh::IsAttachmentPointOn(int index, int) {
    return index >= 0 && size_t(index) < attachmentPoints.size() && attachmentPoints[size_t(index)].on;
}

int Mesh::CountAttachmentPointSwitches(int, int, int) {
    // A plain mesh's points never change over time, so there is nothing to count.
    return 0;
}
