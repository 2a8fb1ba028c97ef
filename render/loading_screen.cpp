#include "render/loading_screen.h"

namespace {
std::vector<std::string> lines;
LoadingFrameFunction drawFrame = nullptr;
}  // namespace

void StartLoadingScreen() {
    lines.clear();
}

void AddLoadingLine(const char* text) {
    if (int(lines.size()) == kLoadingScreenLines) lines.erase(lines.begin());
    lines.emplace_back(text);
}

void ShowLoadingMessage(const char* text) {
    AddLoadingLine(text);
    if (drawFrame) drawFrame();
}

const std::vector<std::string>& loadingLines() {
    return lines;
}

void setLoadingFrameFunction(LoadingFrameFunction draw) {
    drawFrame = draw;
}
