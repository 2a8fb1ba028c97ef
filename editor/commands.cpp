/*
 * Holds the editor's command table and everything that reads it. The menu bar draws its rows menu
 * by menu, runEditorKeys tests each frame's pressed keys against it, and findMenuItem looks rows
 * up by menu path for runMenuItem. Each row carries plain function pointers for running, ticking,
 * greying and relabelling, so window and view flags are reached through template instantiations
 * and capture-free lambdas. A clicked menu item is only recorded in chosenMenuItem while the menu
 * is drawn, and runChosenMenuItem runs it after the frame. The file also draws the About window
 * and calls each tool window's drawing in a fixed order.
 */
#include "editor/commands.h"

#include <imgui.h>

#include <cstring>

#include "editor/actions.h"
#include "editor/city_creator.h"
#include "editor/object_creation.h"
#include "editor/editor.h"
#include "editor/level_windows.h"
#include "editor/object_information.h"
#include "editor/prompts.h"
#include "editor/terrain_editor.h"
#include "platform/window.h"
#include "render/scene.h"
#include "shell/frame_loop.h"
#include "shell/settings.h"
#include "shell/window.h"
#include "terrain/terrain.h"

namespace {

using namespace platform;

// ---- Toggles ----

template <bool EditorState::*Window>
void toggleWindow() {
    // Instantiated once per window flag, because a row's run is a plain function pointer with no
    // argument; toggleWindow<&EditorState::minimap> flips editor.minimap.
    editor.*Window = !(editor.*Window);
}

template <bool EditorState::*Window>
bool windowOpen() {
    // The tick of a window row: the item is ticked while its flag is set.
    return editor.*Window;
}

// The windows that Open all and Close all set. The About flag is not among them, so both rows
// leave About as it is.
bool EditorState::* const kToolWindows[] = {
    &EditorState::objectInformation, &EditorState::levelInformation, &EditorState::levelTree,
    &EditorState::objectCreation,    &EditorState::terrainEditor,    &EditorState::cityCreator,
    &EditorState::minimap,
};

void setAllToolWindows(bool open) {
    for (bool EditorState::*window : kToolWindows) editor.*window = open;
}

// Maps a view row's index to the flag it toggles; 4, and any index outside 0 to 3, falls to the
// grid flag.
bool* viewFlag(int which) {
    switch (which) {
        case 0: return &sceneRequests.view.showTerrain;
        case 1: return &sceneRequests.view.showRepresentations;
        case 2: return &frameState.tooltips;
        case 3: return &settings.showTimeObjInfo;
        default: return &terrainDrawing.showGrid;
    }
}

// Like toggleWindow, there is one instantiation per index, so each view row gets a plain function
// pointer.
template <int Which>
void toggleView() {
    *viewFlag(Which) = !*viewFlag(Which);
}

template <int Which>
bool viewOn() {
    return *viewFlag(Which);
}

bool alignedMovementOn() {
    return frameState.alignedMovement;
}

bool gamePaused() {
    return !frameState.gameRunning;
}

bool canUndo() {
    return editorActions.canUndo();
}

bool canRedo() {
    return editorActions.canRedo();
}

// Gives "Undo " plus the step's name while there is one, as in "Undo Delete selection", and "Undo"
// alone when nothing can be undone.
std::string undoLabel() {
    return editorActions.canUndo() ? "Undo " + editorActions.undoName() : "Undo";
}

std::string redoLabel() {
    return editorActions.canRedo() ? "Redo " + editorActions.redoName() : "Redo";
}

// Greys Reset to before start until the world at start was remembered, which startRunning does.
bool resetPossible() {
    return worldAtStartRemembered();
}

void toggleMenuBar() {
    frameState.menuBarVisible = !frameState.menuBarVisible;
}

// Bound to S with Ctrl not held, so a plain S shows this hint instead of starting the level.
void pressCtrlS() {
    showStatus("Press CTRL+S to start the level.");
}

constexpr KeyUse kNoKey = KeyUse::None;
constexpr KeyUse kKey = KeyUse::Always;
constexpr KeyUse kPlay = KeyUse::Gameplay;
constexpr KeyModifiers kAny = KeyModifiers::Any;

// clang-format off
const std::vector<EditorCommand> kCommands = {
    {"File", nullptr, "Save as...", "F3", KeyF3, kKey, kAny, false, runSaveAs, nullptr, nullptr, nullptr},
    {"File", nullptr, "Change Veldmark version", nullptr, 0, kNoKey, kAny, false, runChangeSaveCompatibility, nullptr, nullptr, nullptr},
    {"File", nullptr, "Export map to QXP...", nullptr, 0, kNoKey, kAny, false, runExportMap, nullptr, nullptr, nullptr},
    {"File", nullptr, "Quit", "Esc", KeyEscape, kKey, kAny, false, runQuit, nullptr, nullptr, nullptr},

    {"Edit", nullptr, "Undo", "Ctrl+Z", KeyZ, kKey, KeyModifiers::Ctrl, false, runUndo, nullptr, canUndo, undoLabel},
    {"Edit", nullptr, "Redo", "Ctrl+Shift+Z", KeyZ, kKey, KeyModifiers::CtrlShift, false, runRedo, nullptr, canRedo, redoLabel},

    {"Object", nullptr, "Create object...", "F7", KeyF7, kKey, kAny, false, toggleWindow<&EditorState::objectCreation>, nullptr, nullptr, nullptr},
    {"Object", nullptr, "Duplicate selection", "N", KeyN, kKey, kAny, false, runDuplicateSelection, nullptr, nullptr, nullptr},
    {"Object", nullptr, "Give selection to...", "Home", KeyHome, kKey, kAny, false, runGiveSelection, nullptr, nullptr, nullptr},
    {"Object", nullptr, "Delete selection", "Del", KeyDelete, kKey, kAny, false, runDeleteSelection, nullptr, nullptr, nullptr},
    {"Object", nullptr, "Scale selection by 1.5", "*", KeyNumpadMultiply, kKey, kAny, false, runScaleUp, nullptr, nullptr, nullptr},
    {"Object", nullptr, "Scale selection by 1/1.5", "/", KeyNumpadDivide, kKey, kAny, false, runScaleDown, nullptr, nullptr, nullptr},
    {"Object", nullptr, "Rotate selection by 90 deg", "R", KeyR, kKey, kAny, true, runRotate, nullptr, nullptr, nullptr},
    {"Object", nullptr, "Select object by ID...", "O", KeyO, kKey, kAny, false, runSelectById, nullptr, nullptr, nullptr},
    {"Object", nullptr, "Enable aligned movement", "Tab", KeyTab, kKey, kAny, false, runAlignedMovement, alignedMovementOn, nullptr, nullptr},
    {"Object", nullptr, "Reset objects' heights", "F2", KeyF2, kKey, kAny, false, runResetHeights, nullptr, nullptr, nullptr},
    {"Object", nullptr, "Randomize subtypes", "F11", KeyF11, kKey, kAny, true, runRandomizeSubtypes, nullptr, nullptr, nullptr},
    {"Object", "Batch operations", "Convert type...", nullptr, 0, kNoKey, kAny, false, runConvertType, nullptr, nullptr, nullptr},
    {"Object", "Batch operations", "Give type...", nullptr, 0, kNoKey, kAny, false, runGiveType, nullptr, nullptr, nullptr},
    {"Object", "Batch operations", "Delete type...", nullptr, 0, kNoKey, kAny, false, runDeleteType, nullptr, nullptr, nullptr},
    {"Object", "Batch operations", "Delete class...", nullptr, 0, kNoKey, kAny, false, runDeleteClass, nullptr, nullptr, nullptr},

    {"Game", nullptr, "Pause", "P", KeyP, kPlay, kAny, false, runPause, gamePaused, nullptr, nullptr},
    {"Game", nullptr, "Increase game speed", "+", KeyNumpadAdd, kPlay, kAny, false, runFaster, nullptr, nullptr, nullptr},
    {"Game", nullptr, "Decrease game speed", "-", KeyNumpadSubtract, kPlay, kAny, false, runSlower, nullptr, nullptr, nullptr},
    {"Game", nullptr, "Start level", "Ctrl+S", KeyS, kPlay, KeyModifiers::Ctrl, false, runStartLevel, nullptr, nullptr, nullptr},
    {"Game", nullptr, "Reset to before start", nullptr, 0, kNoKey, kAny, false, runResetToBeforeStart, nullptr, resetPossible, nullptr},
    {"Game", nullptr, "Control client...", "F", KeyF, kPlay, kAny, true, runControlClient, nullptr, nullptr, nullptr},
    {"Game", "Advanced", "Execute command...", "A", KeyA, kPlay, kAny, false, runExecuteCommand, nullptr, nullptr, nullptr},
    {"Game", "Advanced", "Execute command with target...", "Y", KeyY, kPlay, kAny, false, runExecuteCommandWithTarget, nullptr, nullptr, nullptr},
    {"Game", "Advanced", "Execute action sequence...", "X", KeyX, kPlay, kAny, false, runExecuteActionSequence, nullptr, nullptr, nullptr},
    {"Game", "Advanced", "Send event...", "J", KeyJ, kPlay, kAny, false, runSendEvent, nullptr, nullptr, nullptr},
    {"Game", "Advanced", "Cancel all objects' orders", nullptr, 0, kNoKey, kAny, false, runCancelAllOrders, nullptr, nullptr, nullptr},
    {"Game", "Advanced", "Remove Ascent delayed sequences", nullptr, 0, kNoKey, kAny, false, runRemoveDelayedSequences, nullptr, nullptr, nullptr},

    {"View", "Move camera to...", "Down-left corner", "1", Key1, kKey, kAny, false, runCameraDownLeft, nullptr, nullptr, nullptr},
    {"View", "Move camera to...", "Down-right corner", "2", Key2, kKey, kAny, false, runCameraDownRight, nullptr, nullptr, nullptr},
    {"View", "Move camera to...", "Up-left corner", "3", Key3, kKey, kAny, false, runCameraUpLeft, nullptr, nullptr, nullptr},
    {"View", "Move camera to...", "Up-right corner", "4", Key4, kKey, kAny, false, runCameraUpRight, nullptr, nullptr, nullptr},
    {"View", "Move camera to...", "Player's manor...", "5", Key5, kKey, kAny, false, runCameraToManor, nullptr, nullptr, nullptr},
    {"View", "Move camera to...", "Client's position...", "8", Key8, kKey, kAny, false, runCameraToClient, nullptr, nullptr, nullptr},
    {"View", nullptr, "Reset orientation", "7", Key7, kKey, kAny, true, runResetOrientation, nullptr, nullptr, nullptr},
    {"View", nullptr, "Show terrain", "M", KeyM, kKey, kAny, false, toggleView<0>, viewOn<0>, nullptr, nullptr},
    {"View", nullptr, "Show representations", nullptr, 0, kNoKey, kAny, false, toggleView<1>, viewOn<1>, nullptr, nullptr},
    {"View", nullptr, "Show object tooltips", nullptr, 0, kNoKey, kAny, false, toggleView<2>, viewOn<2>, nullptr, nullptr},
    {"View", nullptr, "Show misc information", "L", KeyL, kKey, kAny, false, toggleView<3>, viewOn<3>, nullptr, nullptr},
    {"View", nullptr, "Show grid", "K", KeyK, kKey, kAny, false, toggleView<4>, viewOn<4>, nullptr, nullptr},

    {"Window", nullptr, "Object information", "F4", KeyF4, kKey, kAny, false, toggleWindow<&EditorState::objectInformation>, windowOpen<&EditorState::objectInformation>, nullptr, nullptr},
    {"Window", nullptr, "Level information", "F5", KeyF5, kKey, kAny, false, toggleWindow<&EditorState::levelInformation>, windowOpen<&EditorState::levelInformation>, nullptr, nullptr},
    {"Window", nullptr, "Level tree", "F6", KeyF6, kKey, kAny, false, toggleWindow<&EditorState::levelTree>, windowOpen<&EditorState::levelTree>, nullptr, nullptr},
    {"Window", nullptr, "Object creation", "F7", KeyF7, kKey, kAny, false, toggleWindow<&EditorState::objectCreation>, windowOpen<&EditorState::objectCreation>, nullptr, nullptr},
    {"Window", nullptr, "Terrain editor", "F8", KeyF8, kKey, kAny, false, toggleWindow<&EditorState::terrainEditor>, windowOpen<&EditorState::terrainEditor>, nullptr, nullptr},
    {"Window", nullptr, "City creator", "F9", KeyF9, kKey, kAny, false, toggleWindow<&EditorState::cityCreator>, windowOpen<&EditorState::cityCreator>, nullptr, nullptr},
    {"Window", nullptr, "Minimap", "6", Key6, kKey, kAny, true, toggleWindow<&EditorState::minimap>, windowOpen<&EditorState::minimap>, nullptr, nullptr},
    {"Window", nullptr, "Open all", nullptr, 0, kNoKey, kAny, false, [] { setAllToolWindows(true); }, nullptr, nullptr, nullptr},
    {"Window", nullptr, "Close all", nullptr, 0, kNoKey, kAny, false, [] { setAllToolWindows(false); }, nullptr, nullptr, nullptr},

    {"Help", nullptr, "Open help.htm", "F1", KeyF1, kKey, kAny, false, runOpenHelp, nullptr, nullptr, nullptr},
    {"Help", nullptr, "About...", nullptr, 0, kNoKey, kAny, false, toggleWindow<&EditorState::about>, windowOpen<&EditorState::about>, nullptr, nullptr},

    // Keys without a menu item.
    {nullptr, nullptr, "Show or hide the menu bar", nullptr, KeyBackspace, kKey, kAny, false, toggleMenuBar, nullptr, nullptr, nullptr},
    {nullptr, nullptr, "Press CTRL+S to start the level", nullptr, KeyS, kPlay, KeyModifiers::NoCtrl, false, pressCtrlS, nullptr, nullptr, nullptr},
};

// The order the keys are tested in each frame: the command keys, Ctrl+Z for undo and redo, then
// (with gameplay shortcuts) the gameplay keys.
const int kCommandKeyOrder[] = {
    Key1, Key2, Key3, Key4, KeyM, KeyEscape, KeyF3, Key5, KeyF4, KeyF5, KeyF6, KeyF7, KeyF8, KeyF9, KeyF11,
    Key6, KeyF1, KeyF2, KeyDelete, KeyN, KeyBackspace, Key7, KeyNumpadMultiply, KeyNumpadDivide, KeyHome,
    KeyR, Key8, KeyO, KeyTab, KeyL, KeyK, KeyZ,
};
// Each key runs at most one row per call, because runKey stops at its first matching row, and a
// row's key is only tested when it stands in the list of its use. Each Always key of the table
// stands in the command list and each Gameplay key stands here; rows with KeyUse::None and key 0
// appear in neither. F7 is bound by two rows: the Object menu's row stands first and is the one
// the key runs, and both rows flip the same flag.
const int kGameplayKeyOrder[] = {KeyP, KeyNumpadAdd, KeyNumpadSubtract, KeyA, KeyY, KeyX, KeyS, KeyF, KeyJ};
// clang-format on

bool modifiersMatch(KeyModifiers modifiers) {
    // Ctrl and Shift are read as held. Ctrl+Z matches the Ctrl row (undo) and Ctrl+Shift+Z the
    // CtrlShift row (redo), while Z alone matches neither. Ctrl+Shift+S matches neither the Ctrl
    // row nor the NoCtrl row of S, so it runs nothing.
    bool ctrl = input.keyHeld[KeyControl] != 0;
    bool shift = input.keyHeld[KeyShift] != 0;
    switch (modifiers) {
        case KeyModifiers::Any: return true;
        case KeyModifiers::Ctrl: return ctrl && !shift;
        case KeyModifiers::NoCtrl: return !ctrl;
        case KeyModifiers::CtrlShift: return ctrl && shift;
    }
    // Reached only by a value outside the four named ones.
    return false;
}

bool isEnabled(const EditorCommand& command) {
    // A row without an enabled test always counts as enabled.
    return !command.enabled || command.enabled();
}

// The first row bound to the key whose use and modifiers fit; one key runs one command.
void runKey(int key, KeyUse use) {
    // Only keys marked pressed start a command; the held state is used just for the modifiers.
    if (!input.keyPressed[key]) return;
    for (const EditorCommand& command : kCommands)
        if (command.key == key && command.keyUse == use && modifiersMatch(command.modifiers)) {
            // A greyed first match still ends the search, so no later row with the same key and
            // use is tried in its place.
            if (isEnabled(command)) command.run();
            return;
        }
}

std::string labelOf(const EditorCommand& command) {
    return command.label ? command.label() : command.item;
}

// The item clicked in this frame's menu bar. Its command runs once the frame is drawn: a command
// that asks in a modal dialog runs the dialog's own frames, which cannot start inside this one.
const EditorCommand* chosenMenuItem = nullptr;

// The tick and the greying come from the row's callbacks each frame; a click only records the row,
// and the command waits for runChosenMenuItem.
void drawMenuItem(const EditorCommand& command) {
    bool ticked = command.ticked && command.ticked();
    if (ImGui::MenuItem(labelOf(command).c_str(), command.shortcut, ticked, isEnabled(command)))
        chosenMenuItem = &command;
    if (command.separatorAfter) ImGui::Separator();
}

// The items of one menu in table order; a submenu opens where its first item stands.
void drawMenu(const char* menu) {
    // Rows of one submenu must stand together in the table: only the submenu drawn last is
    // remembered, so a split group would show its submenu twice. For example, the first "Move
    // camera to..." row opens the submenu and draws all six rows from there, and the five rows
    // after it are skipped by the check below.
    const char* drawnSubmenu = nullptr;
    for (size_t i = 0; i < kCommands.size(); ++i) {
        const EditorCommand& command = kCommands[i];
        if (!command.menu || std::strcmp(command.menu, menu) != 0) continue;
        if (!command.submenu) {
            drawMenuItem(command);
            continue;
        }
        if (drawnSubmenu && std::strcmp(drawnSubmenu, command.submenu) == 0) continue;
        drawnSubmenu = command.submenu;
        // A closed submenu still counts as drawn, so its remaining rows are skipped without being
        // drawn.
        if (!ImGui::BeginMenu(command.submenu)) continue;
        // Starting at i draws this row and every later row of the same menu and submenu.
        for (size_t j = i; j < kCommands.size(); ++j)
            if (kCommands[j].menu && std::strcmp(kCommands[j].menu, menu) == 0 && kCommands[j].submenu &&
                std::strcmp(kCommands[j].submenu, command.submenu) == 0)
                drawMenuItem(kCommands[j]);
        ImGui::EndMenu();
    }
}

const char* const kMenus[] = {"File", "Edit", "Object", "Game", "View", "Window", "Help"};

// "Build date: Dec 16 2026", from the compiler's date.
void drawAbout() {
    if (!editor.about) return;
    // Begin returns false while the window is collapsed, and Dear ImGui still needs End called in
    // that case; the close box clears editor.about.
    if (!ImGui::Begin("About orvale", &editor.about)) {
        ImGui::End();
        return;
    }
    // Doubles the text size for the title alone, then restores it for the rest of the window.
    ImGui::SetWindowFontScale(2.0f);
    ImGui::TextColored(ImVec4(0.5f, 1.0f, 0.5f, 1.0f), "orvale");
    ImGui::SetWindowFontScale(1.0f);
    ImGui::Text("Version: 0.1.0.0");
    // __DATE__ is the date on which the compiler built this file.
    ImGui::Text("Build date: %s", __DATE__);
    ImGui::Separator();
    ImGui::Text("Libraries used:");
    ImGui::BulletText("LZRW3");
    ImGui::BulletText("libbzip2");
    ImGui::BulletText("dear imgui (MIT license)");
    ImGui::End();
}

}  // namespace

const std::vector<EditorCommand>& editorCommands() {
    return kCommands;
}

const EditorCommand* findMenuItem(const std::vector<std::string>& path) {
    // Only two or three names form a path: menu and item, or menu, submenu and item. {"Object",
    // "Batch operations", "Delete type..."} finds its row, while {"Object", "Delete type..."} does
    // not, because a row with a submenu needs the submenu named. The item is compared rather than
    // the label, so {"Edit", "Undo"} is found whatever the history holds. Rows without a menu are
    // never found.
    if (path.size() < 2 || path.size() > 3) return nullptr;
    const std::string* submenu = path.size() == 3 ? &path[1] : nullptr;
    for (const EditorCommand& command : kCommands) {
        if (!command.menu || path[0] != command.menu || path.back() != command.item) continue;
        if ((command.submenu == nullptr) != (submenu == nullptr)) continue;
        if (submenu && *submenu != command.submenu) continue;
        return &command;
    }
    return nullptr;
}

bool runMenuItem(const std::vector<std::string>& path) {
    const EditorCommand* command = findMenuItem(path);
    // A greyed item is not run and reports false, just like a missing one.
    if (!command || !isEnabled(*command)) return false;
    command->run();
    return true;
}

void runChosenMenuItem() {
    // The pointer is cleared before the command runs, so each click runs once even when the
    // command draws frames of its own before returning. The greying is checked again because the
    // state may have changed since the menu was drawn.
    const EditorCommand* chosen = chosenMenuItem;
    chosenMenuItem = nullptr;
    if (chosen && isEnabled(*chosen)) chosen->run();
}

void runEditorKeys(KeyUse use) {
    // KeyUse::None runs no key at all.
    if (use == KeyUse::Always)
        for (int key : kCommandKeyOrder) runKey(key, use);
    if (use == KeyUse::Gameplay)
        for (int key : kGameplayKeyOrder) runKey(key, use);
}

void drawMainMenu() {
    // BeginMainMenuBar returns false when the bar is not shown, and in that case EndMainMenuBar
    // must not be called.
    if (!ImGui::BeginMainMenuBar()) return;
    for (const char* menu : kMenus)
        if (ImGui::BeginMenu(menu)) {
            drawMenu(menu);
            ImGui::EndMenu();
        }
    ImGui::EndMainMenuBar();
}

void drawEditorWindows() {
    // Every window is asked for in this order each frame, and the placement preview is refreshed
    // after all of them.
    drawPromptWindow();
    drawAbout();
    drawTerrainEditorWindow();
    drawMinimapWindow();
    drawObjectInformationWindow();
    drawLevelTreeWindow();
    drawLevelInformationWindow();
    drawObjectCreationWindow();
    drawCityCreatorWindow();
    updatePlacementPreview();
}
