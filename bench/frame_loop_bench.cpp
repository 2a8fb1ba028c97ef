// One pass of the frame loop with nothing to do: the null renderer, no messages, the tool-window
// frame without windows, and the keys. This is the program's floor cost per frame.

#include <benchmark/benchmark.h>
#include <imgui.h>

#include "platform/window.h"
#include "render/renderer_null.h"
#include "shell/frame_loop.h"
#include "shell/settings.h"
#include "shell/tool_windows.h"
#include "shell/window.h"

namespace {

class NoMessages : public platform::MessageSource {
  public:
    bool next(platform::Message&) override { return false; }
    void wait() override {}
};

void BM_EmptyFramePassOnTheNullRenderer(benchmark::State& state) {
    NoMessages quiet;
    platform::setMessageSource(&quiet);
    platform::setWindowProcedure(handleWindowMessage);
    NULLRenderer null;
    renderer = &null;
    createToolWindowContext();
    ImGui::GetIO().IniFilename = nullptr;
    for (auto _ : state) runFramePass();
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    destroyToolWindowContext();
    renderer = nullptr;
    platform::setMessageSource(nullptr);
}
BENCHMARK(BM_EmptyFramePassOnTheNullRenderer);

}  // namespace
