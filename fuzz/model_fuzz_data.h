#pragma once
// What the model fuzz targets and their seeds share: the game folder of a run with the mesh every
// animation input moves, sample files made with our writers, and the operations a model that was
// read must survive.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "models/model.h"
#include "models/model_files.h"
#include "render/renderer_null.h"
#include "shell/settings.h"

// A version 3 mesh of two groups with a remap table and attachment points, one of which carries a
// model. Animation inputs name it "Body.MESH3".
inline Mesh3File fuzzBody() {
    Mesh3File file;
    file.version = 3;
    file.points = {{"Hand", {0.3f, 1, 0}, {}, 1, "Body.MESH3"}, {"Foot", {}, {}, 0, "Dust.psys"}, {"Head", {0, 2, 0}, {}, 1, ""}};
    file.positions = {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0.5f, 2, 0.5f};
    file.sphere = {0.5f, 1, 0.25f, 2.5f};
    file.remap = {4, 3, 2, 1, 0};
    file.materials = {{0, "Skin.tga"}, {1, "Leaf.tga"}};
    file.uvTables = {{0, 1, 0, 0, 1, 0, 1, 1, 0.5f, 0.5f}, {0, 0, 1, 1, 0, 1, 1, 0, 0.5f, 0}};
    file.groups = {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{1, 1}, {4, 4}, {2, 2}}};
    file.polygonLists = {{{0, 1, 2, 0, 2, 3}, {0, 1, 2}}, {{3, 2, 1}, {}}};
    file.unusedWords = {7, 8};
    file.trailingBytes = {1, 2, 3};
    file.secondRemap = {0, 1};
    return file;
}

// An animation of the body: keys on every axis, the last at the duration, and point tracks of
// several lengths.
inline Anim3File fuzzWalk() {
    Anim3File file;
    file.meshName = "Body.MESH3";
    file.duration = 1000;
    file.vertexCount = 5;
    for (uint32_t t : {0u, 250u, 500u, 1000u})
        for (size_t axis = 0; axis < 3; ++axis) {
            std::vector<float> values;
            for (int v = 0; v < 5; ++v) values.push_back(float(v) * 0.1f + float(axis) + float(t) / 1000.0f);
            file.axes[axis].push_back(quantiseAxisKey(t, values));
        }
    file.pointTracks = {{{0, {0, 0, 0}, {}, 0}, {300, {1, 0, 0}, {}, 1}, {600, {1, 1, 0}, {}, 0}, {900, {1, 1, 1}, {}, 1}},
                        {{500, {2, 2, 2}, {}, 1}}};
    return file;
}

// The run's game folder, holding the body.
inline const std::filesystem::path& modelFuzzFolder(const char* target) {
    static const FuzzFolder folder(target);
    static const bool filled = [] {
        std::vector<uint8_t> body = encodeMesh3(fuzzBody());
        writeFuzzFile(folder.root / "saved" / "Veldmark Game Set" / "Body.MESH3",
                      std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
        return true;
    }();
    (void)filled;
    return folder.root;
}

// Starts a fuzz input afresh: settings and an empty model cache. Without a renderer no texture
// picture is read, which would only slow every input down.
inline void startModelFuzzInput(const std::filesystem::path& gameFolder) {
    renderer = nullptr;
    settings = Settings{};
    settings.gameDir = gameFolder.string();
    clearModelCache();
}

// Everything drawing and position determiners ask of a model, at times around its keys.
inline void exerciseModel(Model* model) {
    model->Load();
    static const std::unique_ptr<RBatch> batch(new RBatchNULL(16384, 25000));
    Mesh& mesh = *model->mesh;
    const int times[] = {-7, 0, 1, 333, 999, 1000, 123456789};
    for (int uvList : {-1, 0, 1, 9}) model->Draw(uvList);
    for (int group = -1; group <= mesh.groupCount(); ++group)
        for (int time : times) model->DrawGroupInBatch(batch.get(), group, group, 0xFF804020, time);
    for (int point = -1; point <= int(mesh.attachmentPoints.size()); ++point)
        for (int time : times) {
            float position[3];
            model->GetAttachmentPoint(position, point, time);
            model->IsAttachmentPointOn(point, time);
            model->CountAttachmentPointSwitches(point, 0, time);
        }
}
