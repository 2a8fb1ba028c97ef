// Dear ImGui's demo window and style editor (about ten thousand vertices) drawn through the
// OpenGL 1 renderer's vertex and index buffers, in a real window: run it under Xvfb or on a
// desktop (DISPLAY must be set). The whole frame and the drawing alone are measured apart.

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdlib>

#include "platform/gl.h"
#include "render/imgui_drawing.h"
#include "render/renderer.h"
#include "shell/settings.h"
#include "shell/tool_windows.h"
#include "shell/window.h"

namespace {

bool openWindow() {
    static bool open = false;
    if (open) return true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    settings.screenSize[0] = 1024;
    settings.screenSize[1] = 768;
    settings.renderer = 2;
    settings.vsync = 0;
    createMainWindow();
    createToolWindowContext();
    ImGui::GetIO().IniFilename = nullptr;
    open = true;
    return true;
}

void demoFrame() {
    beginToolWindowFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(500, 760));
    ImGui::ShowDemoWindow();
    ImGui::SetNextWindowPos(ImVec2(510, 0));
    ImGui::SetNextWindowSize(ImVec2(510, 760));
    ImGui::Begin("Style editor");
    ImGui::ShowStyleEditor();
    ImGui::End();
    ImGui::Render();
}

void reportDrawData(benchmark::State& state) {
    const ImDrawData* data = ImGui::GetDrawData();
    state.counters["vertices"] = double(data->TotalVtxCount);
    state.counters["indices"] = double(data->TotalIdxCount);
    state.counters["lists"] = double(data->CmdListsCount);
}

void BM_ImGuiDemoFrameThroughOGL1(benchmark::State& state) {
    if (!openWindow()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        demoFrame();
        renderer->BeginDrawing();
        renderImGuiDrawData(ImGui::GetDrawData());
        renderer->EndDrawing();
        glFinish();
    }
    reportDrawData(state);
}
BENCHMARK(BM_ImGuiDemoFrameThroughOGL1)->Unit(benchmark::kMillisecond);

void BM_ImGuiDemoDrawListsThroughOGL1(benchmark::State& state) {
    if (!openWindow()) {
        state.SkipWithError("no display");
        return;
    }
    for (int i = 0; i < 3; ++i) demoFrame();  // the demo window settles its layout
    renderer->BeginDrawing();
    for (auto _ : state) {
        renderImGuiDrawData(ImGui::GetDrawData());
        glFinish();
    }
    renderer->EndDrawing();
    reportDrawData(state);
}
BENCHMARK(BM_ImGuiDemoDrawListsThroughOGL1)->Unit(benchmark::kMillisecond);

}  // namespace
