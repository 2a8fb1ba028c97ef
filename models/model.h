#pragma once
// Models: the static meshes ("mesh3") and the vertex animations ("anim3") objects are drawn with,
// shared through a cache keyed by file name. A model knows its attachment points from the moment it
// is made; its geometry or key frames are read on first use (Load), or at once with
// PRELOAD_ALL_MODELS. Models live until the process ends.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "models/model_files.h"
#include "render/renderer.h"

enum class ModelKind { Mesh, Anim };

class Mesh;

class Model {
public:
    virtual ~Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Reads the geometry (a mesh) or the key frames (an animation) unless already read. A damaged
    // file is fatal.
    virtual void Load() = 0;
    // Loads if needed and draws the unanimated mesh with the renderer's current transform and
    // texture-coordinate list uvList (list 0 when the mesh has no such list).
    virtual void Draw(int uvList) = 0;
    // Loads if needed and puts one material group into the batch: positions at animTime
    // (milliseconds) moved by modelWorldMatrix, colour (0xAARRGGBB) on every vertex, texture
    // coordinates of list uvList (list 0 when there is no such list). A group the mesh does not
    // have adds nothing; a group larger than the whole batch is fatal in the batch.
    virtual void DrawGroupInBatch(RBatch* batch, int group, int uvList, uint32_t colour, int animTime) = 0;
    // The position of attachment point index at animTime, in model space; (0, 0, 0) for an index
    // the mesh does not have.
    virtual void GetAttachmentPoint(float position[3], int index, int animTime) = 0;
    // Whether attachment point index is on at animTime; false for an index the mesh does not have.
    virtual bool IsAttachmentPointOn(int index, int animTime) = 0;
    // How often attachment point index switches from off to on between time0 and time1.
    virtual int CountAttachmentPointSwitches(int index, int time0, int time1) = 0;

    std::string name;  // the file name after normalisation, as first requested
    ModelKind kind;
    bool loaded = false;
    // The mesh whose geometry and attachment points this model uses: a mesh itself, the mesh an
    // animation moves. Never null.
    Mesh* mesh = nullptr;

protected:
    Model(std::string fileName, ModelKind modelKind) : name(std::move(fileName)), kind(modelKind) {}

private:
    // What making the model reads: a mesh's attachment points, an animation's header and point
    // tracks. The cache holds the model before it opens, so a file whose attachment point names
    // itself, directly or through other files, gets this model back instead of recursing forever;
    // the models an opening model asks for are opened after it.
    virtual void open() = 0;
    friend Model* GetModel(std::string_view fileName);
};

struct AttachmentPoint {
    int nameNumber = -1;  // in the list shared by all models (attachmentPointNames)
    std::array<float, 3> position{};
    std::array<float, 4> extra{};  // kept, not used
    bool on = false;
    std::string path;  // as the file writes it; "" for none
    // The model of the path when it names a mesh3 or anim3 file (below "Veldmark Game Set\"); else null.
    Model* attached = nullptr;
};

// A MESH3 file. The drawing data it derives from is filled by Load: per vertex in group order a
// position and one texture-coordinate pair per list, absolute 16-bit indices, and per group its
// material (texture and alpha test), first vertex and first index.
class Mesh final : public Model, public MeshDrawData {
public:
    // Made by the cache, which then reads the file's attachment point table; the rest waits for
    // Load unless PRELOAD_ALL_MODELS.
    explicit Mesh(std::string fileName);
    void Load() override;
    void Draw(int uvList) override;
    void DrawGroupInBatch(RBatch* batch, int group, int uvList, uint32_t colour, int animTime) override;
    void GetAttachmentPoint(float position[3], int index, int animTime) override;
    bool IsAttachmentPointOn(int index, int animTime) override;
    int CountAttachmentPointSwitches(int index, int time0, int time1) override;

    // Writes a group's vertices and indices into the batch from the given positions (3 floats per
    // vertex of the group), as both kinds of model do. The group must exist.
    void putGroupInBatch(RBatch* batch, int group, int uvList, uint32_t colour, const float* positions) const;
    // The texture-coordinate list drawing uses for a requested one.
    int usableUvList(int uvList) const;
    int vertexCount() const { return vertexStarts.empty() ? 0 : vertexStarts.back(); }

    std::vector<AttachmentPoint> attachmentPoints;
    // After Load:
    uint32_t version = 0;
    int positionCount = 0;                   // entries of the file's position table
    std::array<float, 4> sphere{};           // bounding sphere centre x, y, z and diameter
    std::vector<std::string> textureNames;   // per material, as the file names it
    std::vector<int> textureNumbers;         // per material, in the list shared by all meshes
    std::vector<uint16_t> positionNumbers;   // per vertex: its entry in the position table
    std::vector<uint16_t> animationRemap;    // per position number: the animation vertex moving it

private:
    void open() override;
};

// An ANIM3 file: key frames that move every vertex of its mesh and its attachment points.
class Anim final : public Model {
public:
    // Made by the cache, which then reads the header and the attachment point tracks and gets the
    // mesh from the cache; the axis tracks wait for Load unless PRELOAD_ALL_MODELS. Fatal "Not an
    // anim3 file." without the signature; a mesh name that is not a mesh3 file is damage.
    explicit Anim(std::string fileName);
    void Load() override;
    void Draw(int uvList) override;
    void DrawGroupInBatch(RBatch* batch, int group, int uvList, uint32_t colour, int animTime) override;
    void GetAttachmentPoint(float position[3], int index, int animTime) override;
    bool IsAttachmentPointOn(int index, int animTime) override;
    int CountAttachmentPointSwitches(int index, int time0, int time1) override;

    // The positions of one group's vertices at animTime, 3 floats each, into out (room for the
    // group's vertices); nothing for a group the mesh does not have. Loads if needed; fatal
    // "anim->dur == 0" for an animation without duration. Before its first key an axis holds the
    // first key's pose, after its last key the last one's; an axis without keys keeps the mesh's.
    void animatedPositions(int group, int animTime, float* out);

    struct AxisTrack {
        std::vector<uint32_t> times;
        std::vector<float> values;  // after Load: times.size() × vertexCount, key by key
    };

    uint32_t dur = 0;               // milliseconds
    uint32_t vertexCount = 0;       // values per axis key
    std::array<AxisTrack, 3> axes;  // x, y, z; the times are known before Load
    // One per attachment point of the mesh, matched by index; a point without one keeps the mesh's
    // position and flag.
    std::vector<std::vector<Anim3PointKey>> pointTracks;

private:
    void open() override;
    // The keys of attachment point index, or null when the file has none for it.
    const std::vector<Anim3PointKey>* pointTrack(int index) const;
    std::vector<float> scratch;  // one group's animated positions
};

// The cached model of a file, made on first request. Letter case is ignored and a parent step
// ("a\b\..\c" is "a\c") is folded away first. Never null: a name without a dot is the fatal error
// "Invalid model file name.", an extension other than mesh3 or anim3 "Invalid model file name
// extension."; a missing or damaged file is fatal too. The cache owns the models.
Model* GetModel(std::string_view fileName);
// The file name with every parent step removed together with the folder before it.
std::string normaliseModelName(std::string_view fileName);
// Number of models in the cache.
int modelCacheSize();
// Forgets every model and the shared name lists (the program never does; tests start afresh).
// Pointers handed out dangle.
void clearModelCache();

// Attachment point names of all models, numbered in order of first appearance, compared with exact
// letter case. Position determiners find a point of a model by its name's number.
int attachmentPointNumber(std::string_view name);  // -1 when no model has it
const std::vector<std::string>& attachmentPointNames();
// Distinct texture names of all meshes (letter case ignored), numbered in order of first use;
// scene drawing orders batched groups by these numbers.
int textureNumber(std::string_view name);  // -1 when no mesh uses it
const std::vector<std::string>& textureNames();

// The world matrix DrawGroupInBatch moves vertices by (16 floats, row vectors); scene drawing
// sets it to each object's matrix. Identity at start.
extern float modelWorldMatrix[16];
