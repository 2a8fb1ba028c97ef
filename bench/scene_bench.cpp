// One frame of the scene: a 256 × 256 map and 5,000 walking peasants of the demo game in front of
// the camera at 1024 × 768, drawn through the OpenGL 1 renderer into Mesa's off-screen context,
// and the same frame on the null renderer, which leaves the processor's part alone: culling,
// hover and terrain picking, the model batch's animated vertices and the terrain's quads.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/demo_offscreen.h"
#include "files/filesystem.h"
#include "gameset/gameset.h"
#include "orders/game_time.h"
#include "platform/offscreen_gl.h"
#include "render/renderer_null.h"
#include "render/renderer_ogl1.h"
#include "render/scene.h"
#include "savegame/savegame.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "text/language.h"
#include "world/world.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kMapSide = 256;
constexpr int kRows = 50, kColumns = 100;  // 5,000 peasants, 2 m apart

TextureEntry* demoTexture(const char* group, int32_t id) {
    TextureGroup* found = textureDatabase.findGroup(group);
    return found ? found->find(id) : textureDatabase.firstTexture();
}

// Rolling ground with meadow, rock on the heights and a lake, as in the demo's valley.
void makeMap() {
    NewMap(kMapSide, kMapSide);
    terrain.edge = 4;
    for (uint32_t row = 0; row <= terrain.height; ++row)
        for (uint32_t column = 0; column <= terrain.width; ++column) {
            double h = 40.0 + 30.0 * std::sin(column / 9.0) * std::cos(row / 13.0);
            setHeightValue(size_t(row) * (terrain.width + 1) + column, uint8_t(std::lround(h)));
        }
    terrain.lakes.push_back({150.0f * 5.0f, 6.0f, 150.0f * 5.0f});
    FloodLakes();
    for (Tile& tile : terrain.tiles) {
        float corner = terrain.cornerHeight(uint32_t(tile.x), uint32_t(tile.z));
        TextureEntry* texture = corner > 15.0f ? demoTexture("Rock", 1 + (tile.x + tile.z) % 2)
                                               : demoTexture("Meadow", 1 + (tile.x * 7 + tile.z * 3) % 4);
        setTileTexture(tile, texture);
        tile.rotation = uint8_t((tile.x + 2 * tile.z) % 4);
    }
}

// Peasants on a grid north of the camera, walking, each a little further into its step.
void placePeasants() {
    int walk = gameSet.animationTags.find("Walk");
    CObjectDefinition& peasant = gameSet.definitions[size_t(findDefinition(kCharacter, "Peasant"))];
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            GameObject* made = createObject(peasant, world.level);
            float x = 400.0f + float(column - kColumns / 2) * 2.0f, z = 420.0f + float(row) * 2.0f;
            made->placement.position[0] = x;
            made->placement.position[1] = GetHeight(x, z);
            made->placement.position[2] = z;
            made->placement.orientation[1] = float(column % 8) * 0.8f;
            made->animation.tag = walk;
            made->animation.startTime = -(row * 37 + column * 11) % 1000;
        }
}

// The demo game loaded once, with its models made for the off-screen OpenGL 1 renderer: models
// make their textures and meshes with the renderer that exists when they load.
struct Scene : OffscreenGreenvale {
    NULLRenderer null;

    Scene() : OffscreenGreenvale(kWidth, kHeight) {
        if (!context) return;
        makeMap();
        placePeasants();
    }
};

Scene& scene() {
    static Scene loaded;
    return loaded;
}

// Looking north over the peasants from behind them, the mouse over the crowd.
SceneFrame frameOverTheCrowd() {
    SceneFrame frame;
    frame.camera = CameraPose{400.0f, GetHeight(400.0f, 400.0f) + 30.0f, 395.0f, -0.5f, 0.0f, 0.0f};
    frame.mouseX = kWidth / 2;
    frame.mouseY = kHeight / 2 + 100;
    frame.width = kWidth;
    frame.height = kHeight;
    return frame;
}

// The scene's batches belong to the renderer that made them: they are made anew for each.
void runFrames(benchmark::State& state, IRenderer& drawing) {
    scene().context->makeCurrent();
    releaseSceneDrawing();
    renderer = &drawing;
    prepareSceneDrawing();
    SceneFrame frame = frameOverTheCrowd();
    int drawn = 0;
    for (auto _ : state) {
        timeManager.currentTime += 0.016f;
        renderer->BeginDrawing();
        DrawScene(frame);
        renderer->EndDrawing();
        drawn = scenePicking.objectsDrawn;
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn"] = drawn;
}

void BM_SceneFrameOpenGL1(benchmark::State& state) {
    Scene& loaded = scene();
    if (!loaded.opengl) {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    runFrames(state, *loaded.opengl);
}
BENCHMARK(BM_SceneFrameOpenGL1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SceneFrameWithoutDrawing(benchmark::State& state) {
    Scene& loaded = scene();
    if (!loaded.opengl) {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    runFrames(state, loaded.null);
}
BENCHMARK(BM_SceneFrameWithoutDrawing)->Unit(benchmark::kMillisecond);

// The same with the terrain hidden: the objects' share of the processor's part.
void BM_SceneFrameWithoutDrawingOrTerrain(benchmark::State& state) {
    Scene& loaded = scene();
    if (!loaded.opengl) {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    sceneRequests.view.showTerrain = false;
    runFrames(state, loaded.null);
    sceneRequests.view.showTerrain = true;
}
BENCHMARK(BM_SceneFrameWithoutDrawingOrTerrain)->Unit(benchmark::kMillisecond);

}  // namespace
