/*
 * Runs the start screen as its own loop with Dear ImGui. Each frame builds the window from a
 * StartScreen record, draws the loading screen behind it and pumps messages. The record carries
 * the names, the selected index, the filter and whether the filter field still has to take focus.
 * Drawing writes the selection, and runStartScreen turns the returned action into a LevelChoice.
 * Index 0 is always the new-empty-level entry, which levelChoiceOf treats apart from the files.
 */
#include "shell/start_screen.h"

#include "files/filesystem.h"
#include "render/loading_screen.h"
#include "render/renderer.h"
#include "shell/settings.h"
#include "shell/tool_windows.h"
#include "shell/window.h"

namespace {

constexpr float kWindowWidth = 450.0f;
constexpr float kListHeight = 200.0f;

void placeWindow() {
    ImVec2 centre(float(settings.screenSize[0]) * 0.5f, float(settings.screenSize[1]) * 0.5f);
    // ImGuiCond_Once places and sizes the window only when it first appears, so the user can move
    // it afterwards. The pivot 0.5, 0.5 puts the window's centre, not its corner, at the screen
    // centre, and a height of 0 lets it fit its content.
    ImGui::SetNextWindowPos(centre, ImGuiCond_Once, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(kWindowWidth, 0.0f), ImGuiCond_Once);
}

// The listed names; a double-click chooses the name it selects.
bool drawList(StartScreen& screen) {
    bool chosen = false;
    // -FLT_MIN stretches the list to the window's right edge. When BeginListBox returns false the
    // list is clipped away and EndListBox must not be called.
    if (!ImGui::BeginListBox("##names", ImVec2(-FLT_MIN, kListHeight))) return false;
    for (int i = 0; i < int(screen.names.count); ++i) {
        if (!isListed(screen, i)) continue;
        // The index as ID keeps two equal names apart.
        ImGui::PushID(i);
        if (ImGui::Selectable(screen.names.at(uint32_t(i)), screen.selected == i,
                              ImGuiSelectableFlags_AllowDoubleClick)) {
            screen.selected = i;
            // The first click of a double-click has already selected the item, so the double-click
            // chooses the name just selected.
            if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) chosen = true;
        }
        ImGui::PopID();
    }
    ImGui::EndListBox();
    return chosen;
}

StartScreenAction drawButtons() {
    StartScreenAction action = StartScreenAction::None;
    if (ImGui::Button("Load")) action = StartScreenAction::Load;
    ImGui::SameLine();
    if (ImGui::Button("Play")) action = StartScreenAction::Play;
    // IsItemHovered refers to the last item drawn, so the tooltip belongs to Play.
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip(
            "Load and start/unpause the game automatically.\nWARNING: This will convert a .LVL into a .SAV!");
    ImGui::SameLine();
    if (ImGui::Button("Exit")) action = StartScreenAction::Exit;
    return action;
}

}  // namespace

GrowStringList buildStartScreenList() {
    GrowStringList names;
    names.add(kNewEmptyLevelEntry);
    listFiles("Save_Games", names);
    return names;
}

bool isListed(const StartScreen& screen, int index) {
    return screen.filter.PassFilter(screen.names.at(uint32_t(index)));
}

StartScreenAction drawStartScreenWindow(StartScreen& screen) {
    placeWindow();
    ImGui::Begin(kStartScreenTitle);
    ImGui::TextWrapped(
        "Select a saved game you want to load. The list begins with files from data.qxp and ends with your "
        "personal "
        "saved games in the \"saved\" directory.");
    // Focus is requested only on the first frame, so typing filters at once without stealing focus
    // later.
    if (screen.firstFrame) ImGui::SetKeyboardFocusHere();
    screen.firstFrame = false;
    screen.filter.Draw("Filter (inc,-exc)");
    bool doubleClicked = drawList(screen);
    StartScreenAction action = drawButtons();
    ImGui::End();
    // A double-click means Load even when a button was pressed in the same frame.
    return doubleClicked ? StartScreenAction::Load : action;
}

LevelChoice levelChoiceOf(const StartScreen& screen, bool play) {
    // The empty level gets a fixed file name; saved games get the "Save_Games\" prefix before
    // their listed name.
    if (screen.selected == 0) return LevelChoice{"newlevel.lvl", true, play};
    return LevelChoice{std::string("Save_Games\\") + screen.names.at(uint32_t(screen.selected)), false, play};
}

StartScreenAction runStartScreenFrame(StartScreen& screen) {
    beginToolWindowFrame();
    StartScreenAction action = drawStartScreenWindow(screen);
    // The loading screen is drawn first, so the tool windows appear over it.
    renderer->BeginDrawing();
    DrawLoadingScreen();
    renderToolWindows();
    renderer->EndDrawing();
    pumpMessages();
    return action;
}

bool runStartScreen(LevelChoice* choice) {
    StartScreen screen;
    screen.names = buildStartScreenList();
    for (;;) {
        switch (StartScreenAction action = runStartScreenFrame(screen)) {
            case StartScreenAction::None:
                continue;
            case StartScreenAction::Exit:
                return false;
            case StartScreenAction::Load:
            case StartScreenAction::Play:
                *choice = levelChoiceOf(screen, action == StartScreenAction::Play);
                return true;
        }
    }
}
