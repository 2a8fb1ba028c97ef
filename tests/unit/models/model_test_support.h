#pragma once
// Models in a game folder of their own: files written with our MESH3 and ANIM3 writers below
// "saved", an empty model cache, and a renderer and batch that record what the models hand them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/model.h"
#include "models/model_files.h"
#include "render/renderer_null.h"
#include "render/texture_cache.h"
#include "shell/settings.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/game_folder.h"

// Records meshes made and drawn and textures asked for; colours come back with red and blue
// exchanged, as OpenGL's batches want them, so that a test sees ConvertColor was used.
class ModelRecordingRenderer : public NULLRenderer {
public:
    struct Drawn {
        MeshDrawData* mesh;
        int uvList;
    };
    std::vector<MeshDrawData*> created;
    std::vector<Drawn> drawn;
    int texturesMade = 0;

    TextureHandle CreateTexture(Bitmap*, int) override { return TextureHandle(++texturesMade + 100); }
    void CreateMesh(MeshDrawData* mesh) override { created.push_back(mesh); }
    void DrawMesh(MeshDrawData* mesh, int uvList) override { drawn.push_back({mesh, uvList}); }
    uint32_t ConvertColor(uint32_t color) override { return exchangeRedAndBlue(color); }
};

// A heap batch whose memory a test can read; Flush only empties it.
class InspectableBatch : public RBatchHeap {
public:
    using RBatchHeap::RBatchHeap;
    void Flush() override { usedVertices = usedIndices = 0; }
    const BatchVertex* vertices() const { return vertexMemory; }
    const uint16_t* indices() const { return indexMemory; }
};

class ModelTest : public GameFolderTest {
protected:
    WorkingDirectory inside{game.path()};  // no stray "redata" folder is searched
    ModelRecordingRenderer recorder;

    void SetUp() override {
        GameFolderTest::SetUp();
        clearModelCache();
        forgetTextures();
        renderer = &recorder;
        setIdentity(modelWorldMatrix);
    }
    void TearDown() override {
        clearModelCache();
        forgetTextures();
        renderer = nullptr;
        setIdentity(modelWorldMatrix);
        GameFolderTest::TearDown();
    }

    static void setIdentity(float m[16]) {
        for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    }
    // Writes bytes at a game path below "saved" ('\' separated).
    void writeGameFile(const std::string& gamePath, const std::vector<uint8_t>& bytes) const {
        std::string relative = gamePath;
        for (char& c : relative)
            if (c == '\\') c = '/';
        game.write("saved/" + relative, std::string(bytes.begin(), bytes.end()));
    }
    void writeMesh(const std::string& gamePath, const Mesh3File& file) const {
        writeGameFile(gamePath, encodeMesh3(file));
    }
    void writeAnim(const std::string& gamePath, const Anim3File& file) const {
        writeGameFile(gamePath, encodeAnim3(file));
    }
    static Mesh* mesh(const std::string& gamePath) { return dynamic_cast<Mesh*>(GetModel(gamePath)); }
    static Anim* anim(const std::string& gamePath) { return dynamic_cast<Anim*>(GetModel(gamePath)); }
};

// A mesh of two groups: a quad of material "Wall.tga" (positions 0 to 3) and a triangle of
// alpha-tested "Leaf.tga" (positions 4 to 6), two texture-coordinate tables, and a second polygon
// list that must never be drawn.
inline Mesh3File twoGroupMesh() {
    Mesh3File file;
    file.positions = {0, 0, 0, 0, 2, 0, 2, 2, 0, 2, 0, 0, 5, 0, 5, 5, 1, 5, 6, 0, 5};
    file.sphere = {1.0f, 2.0f, 3.0f, 8.0f};
    file.materials = {{0, "Wall.tga"}, {1, "Leaf.tga"}};
    file.uvTables = {{0, 1, 0, 0, 1, 0, 1, 1, 0.5f, 0.5f}, {0.25f, 0.75f, 0.25f, 0.25f, 0.75f, 0.25f, 0.75f, 0.75f, 0, 0}};
    file.groups = {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{4, 4}, {5, 4}, {6, 4}}};
    file.polygonLists = {{{0, 1, 2, 0, 2, 3}, {0, 1, 2}}, {{3, 2, 1}, {}}};
    return file;
}
