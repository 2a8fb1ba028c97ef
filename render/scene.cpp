// Scene drawing: one pass over the object tree that culls, picks and draws or batches each object,
// the batched pass by texture, terrain picking with the placement preview, and the terrain.

#include "render/scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gameset/gameset.h"
#include "gameset/order_definitions.h"
#include "models/model.h"
#include "orders/game_time.h"
#include "script/script.h"
#include "shell/settings.h"
#include "terrain/terrain.h"

SceneRequests sceneRequests;
ScenePicking scenePicking;

namespace {

constexpr int kModelBatchVertices = 16384;
constexpr int kModelBatchIndices = 25000;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr const char* kManor = "Manor";

// Made once and kept, as the renderer keeps its batches; only tests and tools release it.
RBatch* modelBatch = nullptr;

RBatch& sceneBatch() {
    if (!modelBatch) modelBatch = renderer->CreateBatch(kModelBatchVertices, kModelBatchIndices);
    return *modelBatch;
}

// An object that passed the culling this frame, with what the batched pass needs of it.
struct DrawnObject {
    GameObject* object;
    Model* model;
    Matrix world;
    uint32_t tint;
    // Worked out once a frame, so that every group of the object shows the same pose and an
    // animation synchronised to a fraction eases once a frame however many textures it has.
    int32_t animationTime = 0;
};

// One batching table per alpha-test flag, from a global texture number (the models' shared list)
// to the objects that have a group with that key, each listed once. Kept between frames so their
// storage is reused; emptied as each list is drawn.
struct BatchingTables {
    std::vector<DrawnObject> drawn;
    std::vector<std::vector<uint32_t>> lists[2];  // indices into drawn

    void add(bool alphaTest, int textureNumber, uint32_t object) {
        std::vector<std::vector<uint32_t>>& table = lists[alphaTest ? 1 : 0];
        if (size_t(textureNumber) >= table.size()) table.resize(size_t(textureNumber) + 1);
        table[size_t(textureNumber)].push_back(object);
    }
};
BatchingTables tables;

void setModelWorldMatrix(const Matrix& world) {
    std::memcpy(modelWorldMatrix, world.m, sizeof world.m);
}

// The keys (alpha-test flag in the top bit, texture number below) of every group of a mesh.
void appendKeys(const Mesh& mesh, std::vector<uint32_t>& keys) {
    for (int g = 0; g < mesh.groupCount(); ++g)
        keys.push_back((mesh.materials[size_t(g)].alphaTest ? 0x80000000u : 0u) |
                       uint32_t(mesh.textureNumbers[size_t(g)]));
}

// Lists the object under every key of its mesh and of the meshes attached to its points.
void registerForBatching(const DrawnObject& drawn) {
    static std::vector<uint32_t> keys;
    keys.clear();
    Mesh& mesh = *drawn.model->mesh;
    appendKeys(mesh, keys);
    for (AttachmentPoint& point : mesh.attachmentPoints) {
        if (!point.attached) continue;
        point.attached->Load();
        appendKeys(*point.attached->mesh, keys);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    auto index = uint32_t(tables.drawn.size());
    tables.drawn.push_back(drawn);
    for (uint32_t key : keys) tables.add(key >> 31 != 0, int(key & 0x7FFFFFFFu), index);
}

void drawUnbatched(const DrawnObject& drawn, const Matrix& viewProjection) {
    bool tinted = drawn.tint != kOpaqueWhite;
    if (tinted) {
        renderer->EnableColorBlend();
        renderer->SetBlendColor(drawn.tint);
    }
    Matrix transform = drawn.world * viewProjection;
    renderer->SetTransformMatrix(transform.data());
    drawn.model->Draw(drawn.object->colourIndex);
    if (tinted) renderer->DisableColorBlend();
}

// The state of the batched pass: whether texture i is bound and whether the alpha test is set
// for (i, j) yet.
struct BatchBinding {
    bool textureBound = false;
    bool alphaTestSet = false;
};

// Puts the groups of a model's mesh with key (alphaTest, textureNumber) into the batch, binding
// the texture and the alpha test on first need.
void batchMatchingGroups(Model& model, int textureNumber, int alphaTest, int uvList, uint32_t tint, int32_t time,
                         BatchBinding& binding) {
    Mesh& mesh = *model.mesh;
    Model& drawer = settings.animatedModels ? model : mesh;
    for (int g = 0; g < mesh.groupCount(); ++g) {
        const MeshMaterial& material = mesh.materials[size_t(g)];
        if (int(material.alphaTest) != alphaTest || mesh.textureNumbers[size_t(g)] != textureNumber) continue;
        if (!binding.textureBound) renderer->SetTexture(0, material.texture);
        if (!binding.alphaTestSet) {
            if (alphaTest)
                renderer->EnableAlphaTest();
            else
                renderer->DisableAlphaTest();
        }
        binding.textureBound = binding.alphaTestSet = true;
        drawer.DrawGroupInBatch(&sceneBatch(), g, uvList, tint, time);
    }
}

// An attached model's time: the game time, around its duration when it is an animation.
int32_t attachedModelTime(const Model& model, int32_t gameMs) {
    if (model.kind != ModelKind::Anim) return gameMs;
    uint32_t duration = static_cast<const Anim&>(model).dur;
    return duration > 0 ? int32_t(int64_t(gameMs) % int64_t(duration)) : gameMs;
}

void batchObject(const DrawnObject& drawn, int textureNumber, int alphaTest, int32_t gameMs, BatchBinding& binding) {
    Model& model = *drawn.model;
    int uvList = drawn.object->colourIndex;
    int32_t time = drawn.animationTime;
    setModelWorldMatrix(drawn.world);
    batchMatchingGroups(model, textureNumber, alphaTest, uvList, drawn.tint, time, binding);
    const std::vector<AttachmentPoint>& points = model.mesh->attachmentPoints;
    for (size_t k = 0; k < points.size(); ++k) {
        Model* attached = points[k].attached;
        if (!attached || !model.IsAttachmentPointOn(int(k), time)) continue;
        float at[3];
        model.GetAttachmentPoint(at, int(k), time);
        setModelWorldMatrix(translationMatrix({at[0], at[1], at[2]}) * drawn.world);
        batchMatchingGroups(*attached, textureNumber, alphaTest, uvList, drawn.tint,
                            attachedModelTime(*attached, gameMs), binding);
    }
}

// Every texture number in turn, groups without the alpha test before those with it, so that each
// texture is bound once per frame.
void drawBatchedPass(const Matrix& viewProjection) {
    RBatch& batch = sceneBatch();
    int32_t gameMs = gameTimeMilliseconds();
    renderer->BeginBatchDrawing();
    renderer->SetTransformMatrix(viewProjection.data());
    batch.Begin();
    size_t textureCount = std::max(tables.lists[0].size(), tables.lists[1].size());
    for (size_t i = 0; i < textureCount; ++i) {
        BatchBinding binding;
        for (int j = 0; j < 2; ++j) {
            if (i >= tables.lists[j].size() || tables.lists[j][i].empty()) continue;
            binding.alphaTestSet = false;
            for (uint32_t index : tables.lists[j][i]) batchObject(tables.drawn[index], int(i), j, gameMs, binding);
            tables.lists[j][i].clear();
            batch.Flush();
        }
        batch.Flush();
    }
    batch.End();
    tables.drawn.clear();
}

bool insideDragRectangle(Vec3 projected, const SceneFrame& frame) {
    const SceneRequests& r = sceneRequests;
    float w = float(frame.width), h = float(frame.height);
    float left = 2.0f * float(std::min(r.dragX, frame.mouseX)) / w - 1.0f;
    float right = 2.0f * float(std::max(r.dragX, frame.mouseX)) / w - 1.0f;
    float top = 2.0f * float(std::min(r.dragY, frame.mouseY)) / h - 1.0f;
    float bottom = 2.0f * float(std::max(r.dragY, frame.mouseY)) / h - 1.0f;
    return projected.x >= left && projected.x <= right && -projected.y >= top && -projected.y <= bottom;
}

// What the pass over the tree keeps while it walks.
struct TreeWalk {
    const SceneFrame& frame;
    const CameraMatrices& camera;
    const Ray& ray;
    GameObject* hovered;  // the stored hovered object, for tinting
    ObjectHandle candidate;
    int32_t gameMs;  // the game time, whole milliseconds
};

void considerObject(GameObject& object, TreeWalk& walk) {
    Model* model = sceneModelOf(object);
    if (!model) return;
    const float* p = object.placement.position;
    Vec3 position{p[0], p[1], p[2]};
    Vec3 projected = transformProjective(walk.camera.viewProjection, position);
    float margin = 2.0f * settings.occlusionRate;
    // Written so that a position that projects to nothing sensible (NaN) is culled too.
    if (!(std::fabs(projected.x) < margin && std::fabs(projected.y) < margin && projected.z < 1.0f)) return;
    model->Load();
    ++scenePicking.objectsDrawn;
    Matrix world = objectWorldMatrix(object.scale, object.placement.orientation, p);

    const std::array<float, 4>& sphere = model->mesh->sphere;
    Vec3 centre = position + Vec3{0.0f, sphere[1] * object.scale[1], 0.0f};
    float radius = sphere[3] * object.scale[1] * 0.5f;
    float& depth = scenePicking.hoverDepth;
    if ((depth == -1.0f || projected.z < depth) && rayPassesSphere(walk.ray, centre, radius)) {
        walk.candidate = handleOf(&object);
        depth = projected.z;
    }

    if (sceneRequests.dragging &&
        insideDragRectangle(transformProjective(world * walk.camera.viewProjection, {}), walk.frame))
        scenePicking.insideRectangle.push_back(handleOf(&object));

    bool selected = (object.flags & kFlagSelected) != 0;
    DrawnObject drawn{&object, model, world, tintColour(selected, &object == walk.hovered)};
    if (settings.meshBatching) {
        drawn.animationTime = objectAnimationTime(object, *model, walk.gameMs);
        registerForBatching(drawn);
    } else {
        drawUnbatched(drawn, walk.camera.viewProjection);
    }
}

Model* defaultModelOf(const CObjectDefinition& definition) {
    if (definition.subtypes.empty() || definition.subtypes[0].appearances.empty()) return nullptr;
    return definition.subtypes[0].appearances[kDefaultAppearanceTag].defaultModel;
}

void drawPreview(const CObjectDefinition& definition, Vec3 at, float angle, int colourIndex,
                 const Matrix& viewProjection) {
    Model* model = defaultModelOf(definition);
    if (!model) return;
    const float orientation[3] = {0.0f, angle, 0.0f};
    const float position[3] = {at.x, at.y, at.z};
    Matrix transform = objectWorldMatrix(definition.scale.data(), orientation, position) * viewProjection;
    renderer->BeginMeshDrawing();
    renderer->SetTransformMatrix(transform.data());
    model->Draw(colourIndex);
}

void drawPlacementPreviews(const Matrix& viewProjection) {
    const PlacementPreview& preview = sceneRequests.placement;
    const TerrainPoint& under = scenePicking.terrainPoint;
    if (!under.inPlayableArea) return;
    if (preview.definition) {
        Vec3 at = snapPlacement(*preview.definition, under.point, preview.angle, preview.footprintOrigin);
        drawPreview(*preview.definition, at, preview.angle, preview.colourIndex, viewProjection);
    }
    if (preview.cityManor) {
        int manor = findDefinition(kBuilding, kManor);
        if (manor < 0) return;
        const CObjectDefinition& definition = gameSet.definitions[size_t(manor)];
        Vec3 at = snapPlacement(definition, under.point, preview.angle, {});
        drawPreview(definition, at, preview.angle, preview.colourIndex, viewProjection);
    }
}

void drawTerrainPasses(const SceneFrame& frame, const CameraMatrices& camera) {
    TerrainView view{terrainToWorldMatrix() * camera.viewProjection, frame.camera.x, frame.camera.z};
    renderer->SetTransformMatrix(view.transform.data());
    DrawTerrain(view);
    DrawBrushHighlight(view);
    DrawLakes(view);
}

}  // namespace

void prepareSceneDrawing() {
    if (!renderer) return;
    if (settings.meshBatching) sceneBatch();
    prepareTerrainDrawing();
}

void releaseSceneDrawing() {
    delete modelBatch;
    modelBatch = nullptr;
    tables = BatchingTables{};
    releaseTerrainDrawing();
}

uint32_t tintColour(bool selected, bool hovered) {
    if (selected && hovered) return 0xFFFF00FF;
    if (hovered) return 0xFFFF0000;
    if (selected) return 0xFF0000FF;
    return kOpaqueWhite;
}

Model* sceneModelOf(const GameObject& object) {
    const CObjectDefinition* definition = object.definition;
    if (!definition) return nullptr;
    if (sceneRequests.view.showRepresentations && definition->representation) return definition->representation;
    if (!object.drawnWithModel) return nullptr;
    const AnimationState& animation = object.animation;
    return const_cast<Model*>(
        appearanceModel(*definition, object.subtype, object.appearance, animation.tag, animation.variant));
}

int32_t objectAnimationTime(GameObject& object, const Model& model, int32_t gameMs) {
    int64_t t = int64_t(gameMs) - int64_t(object.animation.startTime);
    if (model.kind != ModelKind::Anim) return int32_t(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX));
    uint32_t duration = static_cast<const Anim&>(model).dur;
    TaskInstance* task = object.orderQueue.empty() ? nullptr : object.orderQueue.front().current();
    if (task && task->task && task->task->synchFraction) {
        ScriptContext context;
        context.self = handleOf(&object);
        double target = std::trunc(double(duration) * double(task->task->synchFraction->evaluate(context)));
        double previous = task->synchedAnimationTime;
        int32_t eased = truncateToInt((target - previous) * double(timeManager.elapsedTime) * 0.5 + previous);
        task->synchedAnimationTime = int32_t(std::min<int64_t>(eased, int64_t(duration) - 1));
        t = task->synchedAnimationTime;
    }
    // An animation without duration stops in the batch with its own fatal error.
    if (object.animation.loop && duration > 0) t %= int64_t(duration);
    return int32_t(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX));
}

Vec3 snapPlacement(const CObjectDefinition& definition, Vec3 point, float angle,
                   std::array<float, 2> footprintOrigin) {
    if (definition.objectClass != kBuilding) return point;
    float x = std::trunc(point.x / kTileSize) * kTileSize + 2.5f;
    float z = std::trunc(point.z / kTileSize) * kTileSize + 2.5f;
    float ox = std::trunc(footprintOrigin[0]), oz = std::trunc(footprintOrigin[1]);
    x += ox * std::cos(angle) - oz * std::sin(angle);
    z += ox * std::sin(angle) + oz * std::cos(angle);
    return {x, GetHeight(x, z), z};
}

void DrawScene(const SceneFrame& frame) {
    renderer->BeginMeshDrawing();
    if (settings.fog) renderer->EnableFog();
    CameraMatrices camera = cameraMatrices(frame.camera, frame.width, frame.height);
    Ray ray = mouseRay(frame.camera, camera, frame.mouseX, frame.mouseY, frame.width, frame.height);

    scenePicking.hoverDepth = -1.0f;
    scenePicking.insideRectangle.clear();
    scenePicking.terrainPoint = TerrainPoint{};
    scenePicking.objectsDrawn = 0;
    TreeWalk walk{frame, camera, ray, resolve(scenePicking.hovered), ObjectHandle{}, gameTimeMilliseconds()};
    if (world.level) forEachInTree(*world.level, [&](GameObject& object) { considerObject(object, walk); });
    scenePicking.hovered = walk.candidate;

    if (settings.meshBatching) drawBatchedPass(camera.viewProjection);
    if (settings.enableGameplayShortcuts || sceneRequests.terrainPointWanted) scenePicking.terrainPoint = pickTerrain(ray);
    if (settings.enableGameplayShortcuts) drawPlacementPreviews(camera.viewProjection);
    if (sceneRequests.view.showTerrain && terrain.loaded()) drawTerrainPasses(frame, camera);
    if (settings.fog) renderer->DisableFog();
}
