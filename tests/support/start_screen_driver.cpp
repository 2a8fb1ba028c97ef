/*
 * Runs the start screen through runStartScreenFrame one frame at a time and computes where its
 * buttons and listed names sit from ImGui's window geometry and style, so tests can aim clicks at
 * them. Positions come from the window as the last frame left it, so frame() must have drawn the
 * start screen first; otherwise a runtime_error is thrown.
 */
#include "tests/support/start_screen_driver.h"

#include <imgui_internal.h>

#include <stdexcept>

#include "tests/support/imgui_layout.h"

namespace {

// Looked up by title on each call, so the position and size are those ImGui kept from the latest
// frame.
ImGuiWindow* startScreenWindow() {
    ImGuiWindow* window = ImGui::FindWindowByName(kStartScreenTitle);
    if (!window) throw std::runtime_error("the start screen has not been drawn");
    return window;
}

// Matches how ImGui sizes a button given no explicit size: the label's width plus the frame
// padding on both sides.
float buttonWidth(const char* label) {
    return ImGui::CalcTextSize(label).x + 2 * ImGui::GetStyle().FramePadding.x;
}

}  // namespace

StartScreenDriver::StartScreenDriver() {
    screen.names = buildStartScreenList();
}

StartScreenAction StartScreenDriver::frame() {
    return runStartScreenFrame(screen);
}

void StartScreenDriver::settle() {
    // Several frames are run so the window's fitted size and place have stopped changing before
    // positions are read.
    for (int i = 0; i < 3; ++i) frame();
}

// The buttons are the window's last row, laid out left to right from its padding.
ImVec2 StartScreenDriver::buttonCentre(const char* label) const {
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGuiWindow* window = startScreenWindow();
    float x = window->Pos.x + style.WindowPadding.x;
    // The order must match the order the start screen draws its buttons; for "Play", x is the
    // window's left edge plus its padding plus the width of "Load" plus one item spacing.
    for (const char* button : {"Load", "Play", "Exit"}) {
        if (std::string(button) == label) {
            float y = window->Pos.y + window->Size.y - style.WindowPadding.y - ImGui::GetFrameHeight() / 2;
            return ImVec2(x + buttonWidth(button) / 2, y);
        }
        x += buttonWidth(button) + style.ItemSpacing.x;
    }
    throw std::runtime_error("no such button");
}

ImVec2 StartScreenDriver::listedNameCentre(int row) const {
    return listLineCentre(kStartScreenTitle, row);
}

std::vector<std::string> StartScreenDriver::listedNames() const {
    std::vector<std::string> names;
    // Only names the screen currently lists, as isListed decides, are returned, in list order.
    for (int i = 0; i < int(screen.names.count); ++i)
        if (isListed(screen, i)) names.emplace_back(screen.names.at(uint32_t(i)));
    return names;
}
