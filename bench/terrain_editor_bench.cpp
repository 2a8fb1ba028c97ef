// The terrain editor at work: each frame a 256 × 256 map of the demo game is drawn through the
// OpenGL 1 renderer into Mesa's off-screen context at 1024 × 768 with the brush highlight on, and the
// left button is held over the ground with a brush of 32 (texture painting, elevating, autotiling).
// The stroke stays open, as while the user holds the button; releasing it makes the undo step.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "editor/editor.h"
#include "editor/terrain_editor.h"
#include "bench/demo_offscreen.h"
#include "files/filesystem.h"
#include "platform/offscreen_gl.h"
#include "render/renderer_ogl1.h"
#include "render/scene.h"
#include "savegame/savegame.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "text/language.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kMapSide = 256;
constexpr int kBrush = 32;

struct Editing : OffscreenGreenvale {
    Editing() : OffscreenGreenvale(kWidth, kHeight) {
        if (!context) return;
        NewMap(kMapSide, kMapSide);
        for (uint32_t row = 0; row <= terrain.height; ++row)
            for (uint32_t column = 0; column <= terrain.width; ++column)
                setHeightValue(size_t(row) * (terrain.width + 1) + column,
                               uint8_t(40.0 + 30.0 * std::sin(column / 9.0) * std::cos(row / 13.0)));
        startEditorOnLoadedLevel();
    }
};

Editing& editing() {
    static Editing loaded;
    return loaded;
}

void runTool(benchmark::State& state, int tool, const char* group, int id) {
    Editing& loaded = editing();
    if (!loaded.opengl) {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    editor.tool = tool;
    terrainTools.brushSize = kBrush;
    terrainTools.group = textureDatabase.findGroup(group);
    terrainTools.texture = terrainTools.group ? terrainTools.group->find(id) : nullptr;
    terrainTools.randomizeTransformation = true;
    SceneFrame frame;
    frame.camera = CameraPose{640.0f, 140.0f, 560.0f, -0.7f, 0.0f, 0.0f};
    frame.mouseX = kWidth / 2;
    frame.mouseY = kHeight / 2;
    frame.width = kWidth;
    frame.height = kHeight;
    sceneRequests.terrainPointWanted = true;
    float x = 640.0f;
    for (auto _ : state) {
        renderer->BeginDrawing();
        DrawScene(frame);
        renderer->EndDrawing();
        // The brush sweeps to and fro over the ground in front of the camera.
        x = x > 760.0f ? 520.0f : x + 4.0f;
        ToolHoldLeft(x, 640.0f, 0);
        scenePicking.terrainPoint = TerrainPoint{{x, 0.0f, 640.0f}, true, true};
        updateTerrainTool();
    }
    endTerrainStroke();
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PaintTextures(benchmark::State& state) {
    runTool(state, kToolTexture, "Rock", 1);
}
BENCHMARK(BM_PaintTextures)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Elevate(benchmark::State& state) {
    runTool(state, kToolElevate, "Rock", 1);
}
BENCHMARK(BM_Elevate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Autotile(benchmark::State& state) {
    runTool(state, kToolAutotile, "Meadow", 1);
}
BENCHMARK(BM_Autotile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
