/*
 * Finds windows Dear ImGui drew in the current frame by name and turns row numbers into screen
 * points, taking each line to be one text line plus the vertical item spacing tall, counted from
 * the window's cursor start.
 */
#include "tests/support/imgui_layout.h"

#include <imgui_internal.h>

#include <stdexcept>
#include <string>

namespace {

ImGuiWindow* drawnWindow(const char* name) {
    ImGuiWindow* window = ImGui::FindWindowByName(name);
    if (!window) throw std::runtime_error(std::string("the window \"") + name + "\" has not been drawn");
    return window;
}

ImVec2 lineCentre(const ImGuiWindow& window, int row) {
    // Example: a 13-pixel text line and 4 pixels of item spacing give a pitch of 17, so row 2 is
    // centred at 2 × 17 + 6.5 = 40.5 below the start, 20 pixels in from its left.
    float pitch = ImGui::GetTextLineHeight() + ImGui::GetStyle().ItemSpacing.y;
    ImVec2 start = window.DC.CursorStartPos;
    return ImVec2(start.x + 20, start.y + float(row) * pitch + ImGui::GetTextLineHeight() / 2);
}

}  // namespace

ImVec2 itemLineCentre(const char* windowName, int row) {
    return lineCentre(*drawnWindow(windowName), row);
}

ImVec2 listLineCentre(const char* windowName, int row) {
    ImGuiWindow* parent = drawnWindow(windowName);
    // The first child window of the named one in GImGui's window order is taken as its list.
    for (ImGuiWindow* window : GImGui->Windows)
        if (window->ParentWindow == parent && (window->Flags & ImGuiWindowFlags_ChildWindow))
            return lineCentre(*window, row);
    throw std::runtime_error(std::string("the window \"") + windowName + "\" has no list");
}

ImVec2 lastRowButtonCentre(const char* windowName, float buttonWidth) {
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGuiWindow* window = drawnWindow(windowName);
    return ImVec2(window->Pos.x + style.WindowPadding.x + buttonWidth / 2,
                  window->Pos.y + window->Size.y - style.WindowPadding.y - ImGui::GetFrameHeight() / 2);
}
