// The demo game's models drawn off screen by the Direct3D 9 and the OpenGL 1 renderer through the
// models' own operations, one at a time and through a batch, looked at with a camera as scene
// drawing will place it. The pictures are kept as artefacts; the checks look for what makes each
// model what it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "files/filesystem.h"
#include "files/qxp.h"
#include "models/model.h"
#include "render/renderer.h"
#include "render/texture_cache.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "tests/support/offscreen_renderer.h"

namespace {

constexpr uint32_t kClear = 0x000000;
constexpr int kWidth = 400;
constexpr int kHeight = 300;
const std::string kModels = "Veldmark Game Set\\Demo\\Models\\";

struct Vec {
    float x, y, z;
};
Vec minus(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec crossed(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dotted(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec normalised(Vec a) {
    float length = std::sqrt(dotted(a, a));
    return {a.x / length, a.y / length, a.z / length};
}

// Row vectors: view (left-handed look-at) times a left-handed perspective with near 1, far 250.
std::array<float, 16> camera(Vec eye, Vec at, float aspect) {
    Vec z = normalised(minus(at, eye));
    Vec x = normalised(crossed({0, 1, 0}, z));
    Vec y = crossed(z, x);
    float view[16] = {x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0,
                      -dotted(x, eye), -dotted(y, eye), -dotted(z, eye), 1};
    float yScale = 1.0f / std::tan(0.45f), xScale = yScale / aspect, n = 1, f = 250;
    float projection[16] = {xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, f / (f - n), 1, 0, 0, -n * f / (f - n), 0};
    std::array<float, 16> product{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) product[size_t(r * 4 + c)] += view[r * 4 + k] * projection[k * 4 + c];
    return product;
}

class DemoModelsDrawn : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        settings = Settings{};
        terrain.fogColour = kClear;
        offscreen = std::make_unique<OffscreenRenderer>(GetParam(), kWidth, kHeight);
        ASSERT_TRUE(offscreen->ready());
        settings.gameDir = ORVALE_DEMO_DIR;
        unmountArchives();
        mountArchives("data.qxp");
        clearModelCache();
        forgetTextures();
        std::copy(kIdentity, kIdentity + 16, modelWorldMatrix);
        renderer->BeginDrawing();
    }
    void TearDown() override {
        clearModelCache();
        forgetTextures();
        unmountArchives();
        offscreen.reset();
        settings = Settings{};
    }

    // Starts a new picture.
    void clear() {
        renderer->EndDrawing();
        renderer->BeginDrawing();
    }
    Screenshot readBackBuffer() { return offscreen->picture(); }
    // The picture's name for the artefact folder: what it shows and which renderer drew it.
    std::string named(const std::string& what) const { return what + "-" + rendererName(GetParam()); }

    std::unique_ptr<OffscreenRenderer> offscreen;

    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    void look(Vec eye, Vec at) {
        std::array<float, 16> m = camera(eye, at, float(kWidth) / float(kHeight));
        renderer->BeginMeshDrawing();
        renderer->SetTransformMatrix(m.data());
    }
    Screenshot draw(const std::string& name, Vec eye, Vec at, int colourIndex = 0) {
        look(eye, at);
        GetModel(kModels + name)->Draw(colourIndex);
        return readBackBuffer();
    }
    // Every group of the model through a batch, animated at `time`, as the batched pass does.
    Screenshot drawBatched(const std::string& name, Vec eye, Vec at, int time) {
        Model* model = GetModel(kModels + name);
        model->Load();
        look(eye, at);
        std::unique_ptr<RBatch> batch(renderer->CreateBatch(16384, 25000));
        renderer->BeginBatchDrawing();
        batch->Begin();
        for (int g = 0; g < model->mesh->groupCount(); ++g) {
            const MeshMaterial& material = model->mesh->materials[size_t(g)];
            renderer->SetTexture(0, material.texture);
            if (material.alphaTest)
                renderer->EnableAlphaTest();
            else
                renderer->DisableAlphaTest();
            model->DrawGroupInBatch(batch.get(), g, 1, 0xFFFFFFFF, time);
            batch->Flush();
        }
        batch->End();
        renderer->DisableAlphaTest();
        return readBackBuffer();
    }
};

// Pixels of a rectangle that differ from another picture's.
int differences(const Screenshot& a, const Screenshot& b, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += a.at(x, y) != b.at(x, y);
    return count;
}

TEST_P(DemoModelsDrawn, TheManorShowsPlasteredWallsUnderARedRoof) {
    Screenshot shot = draw("Manor\\Default.MESH3", {-9, 7, -14}, {0, 3.5f, 0});
    shot.save(named("demo-manor"));
    int roof = shot.count(0xAA3C28, 45);  // red tiles
    int walls = shot.count(0xE6D7B4, 40);  // whitewash
    EXPECT_GT(roof, 1200);
    EXPECT_GT(walls, 1200);
    // Below the middle of the picture the walls, above it the roof.
    int wallsBelow = 0, roofAbove = 0;
    for (int x = kWidth / 3; x < kWidth * 2 / 3; ++x) {
        wallsBelow += shot.at(x, kHeight * 3 / 4) >> 16 > 0xC0;
        uint32_t above = shot.at(x, kHeight * 2 / 5);
        roofAbove += above >> 16 > 0x80 && (above >> 8 & 0xFF) < 0x70;
    }
    EXPECT_GT(wallsBelow, kWidth / 6);
    EXPECT_GT(roofAbove, kWidth / 4);
}

TEST_P(DemoModelsDrawn, TheOaksLeavesAreCutOutByTheAlphaTest) {
    Screenshot shot = draw("Oak Tree\\Default.MESH3", {0, 4, -13}, {0, 4, 0});
    shot.save(named("demo-oak"));
    // Inside the crown, leaves and the holes between them (the clear colour shows through).
    int leaves = 0, holes = 0;
    for (int y = kHeight / 8; y < kHeight / 3; ++y)
        for (int x = kWidth * 2 / 5; x < kWidth * 3 / 5; ++x) {
            uint32_t c = shot.at(x, y);
            int r = int(c >> 16), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
            leaves += g > r + 20 && g > b + 20;
            holes += c == kClear;
        }
    EXPECT_GT(leaves, 500);
    EXPECT_GT(holes, 50);
    EXPECT_GT(shot.count(0x41 << 16 | 0x2D << 8 | 0x19, 30), 75) << "a bark-brown trunk";
}

TEST_P(DemoModelsDrawn, APeasantsLegsMoveWhenWalkingAndItsColourFollowsTheOwner) {
    Vec eye{-3, 1.2f, -3}, at{0, 0.9f, 0};
    Screenshot stepLeft = drawBatched("Peasant\\Walk1.ANIM3", eye, at, 250);
    stepLeft.save(named("demo-peasant-walk-250"));
    clear();
    Screenshot stepRight = drawBatched("Peasant\\Walk1.ANIM3", eye, at, 750);
    stepRight.save(named("demo-peasant-walk-750"));
    EXPECT_GT(differences(stepLeft, stepRight, 0, kHeight / 2, kWidth, kHeight), 500) << "the legs";

    // Colour index 1 is red cloth, index 2 blue, on the same body.
    clear();
    Screenshot red = draw("Peasant\\Default.MESH3", {0, 1.2f, -3}, at, 1);
    clear();
    Screenshot blue = draw("Peasant\\Default.MESH3", {0, 1.2f, -3}, at, 2);
    red.save(named("demo-peasant-red"));
    EXPECT_GT(red.count(0xC82828, 50), 250);
    EXPECT_GT(blue.count(0x2846C8, 50), 250);
    EXPECT_LT(red.count(0x2846C8, 50), 12);
}

// The model files below a folder of the archive, as game paths.
void modelFiles(const QxpFolder* folder, const std::string& path, std::vector<std::string>& out) {
    for (const QxpFileRecord& file : folder->files) out.push_back(path + file.name);
    for (const QxpFolder* sub : folder->subfolders) modelFiles(sub, path + sub->name + "\\", out);
}

TEST_P(DemoModelsDrawn, EveryModelOfTheDemoDrawsInFrontOfTheCamera) {
    std::vector<std::string> files;
    modelFiles(findQxpFolder(*mountedArchives()[0], kModels), kModels, files);
    ASSERT_GT(files.size(), 30u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        clear();
        Model* model = GetModel(file);
        model->Load();
        const std::array<float, 4>& sphere = model->mesh->sphere;
        float distance = std::max(sphere[3], 0.5f) * 1.2f;
        Vec at{sphere[0], sphere[1], sphere[2]};
        Vec eye{at.x - 0.5f * distance, at.y + 0.4f * distance, at.z - distance};
        look(eye, at);
        model->Draw(1);
        Screenshot shot = readBackBuffer();
        std::string name = file.substr(kModels.size());
        for (char& c : name)
            if (c == '\\' || c == ' ') c = '-';
        shot.save(named("demo-model-" + name));
        EXPECT_GT(kWidth * kHeight - shot.count(kClear, 0), 500);
    }
}

INSTANTIATE_TEST_SUITE_P(Offscreen, DemoModelsDrawn, testing::Values(kDirect3D9, kOpenGL1),
                         [](const testing::TestParamInfo<int>& info) { return rendererName(info.param); });

}  // namespace
