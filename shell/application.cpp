#include "shell/application.h"

#include "editor/actions.h"
#include "editor/editor.h"
#include "editor/selection_tool.h"
#include "shell/question_windows.h"

#include "orders/game_time.h"

#include "editor/ingame_interface.h"
#include "files/filesystem.h"
#include "render/cursor.h"
#include "render/font.h"
#include "render/game_text_windows.h"
#include "render/gui.h"
#include "render/loading_screen.h"
#include "render/renderer.h"
#include "render/scene.h"
#include "savegame/savegame.h"
#include "shell/frame_loop.h"
#include "shell/settings.h"
#include "shell/tool_windows.h"
#include "shell/window.h"

namespace {

LevelChoice lastChoice;

// What the frame needs once a level is loaded: the root of the game's own elements with the
// clicks in the 3D view, the command buttons, the game text windows (over the buttons), and the two
// cursors, the default one current.
void prepareInterface() {
    createGuiRoot(editorLeftClick, nullptr, rightClickInView, nullptr);
    createCommandButtons();
    CreateGameTextWindows();
    frameState.defaultCursor = LoadGameCursor(kDefaultCursorPicture);
    SetGameCursor(frameState.defaultCursor);
    frameState.repairCursor = LoadGameCursor(kRepairCursorPicture);
}

}  // namespace

const char* editionLine(int edition) {
    switch (edition) {
        case 2:
            return "Veldmark Ascent detected";
        case 1:
            return "Veldmark One/Original detected";
        default:
            return "?";
    }
}

const char* compilerLine() {
#if defined(__clang__)
    return "Built with clang " __clang_version__;
#elif defined(__GNUC__)
    return "Built with GCC " __VERSION__;
#else
    return "Built with an unknown compiler";
#endif
}

const LevelChoice& chosenLevel() {
    return lastChoice;
}

void loadChosenLevel(const std::string& path, bool newEmptyLevel, bool play) {
    lastChoice = LevelChoice{path, newEmptyLevel, play};
    // The scene's batches and grid texture are made once a level is chosen, so that the window's
    // first second goes to the loading screen and the start screen.
    prepareSceneDrawing();
    LevelStart start = startChosenLevel(path, newEmptyLevel, play, prepareInterface);
    frameState.gameRunning = start.gameRunning;
    // Loading took real time that the first frame must not count.
    resetRealClock();
    frameState.levelLoaded = start.levelLoaded;
    frameState.freeCamera = levelStartCamera();
    startEditorOnLoadedLevel();
    if (frameState.gameRunning) rememberWorldAtStart();
    runFrameLoop();
}

void runApplication() {
    mountArchives("data.qxp");
    loadLanguageFile();
    createMainWindow();
    LoadFont(settings.font.c_str());
    HideSystemCursor();
    createToolWindowContext();
    installQuestionWindows();
    detectEdition();
    StartLoadingScreen();
    AddLoadingLine("orvale Version 0.1.0.0");
    ShowLoadingMessage(compilerLine());
    ShowLoadingMessage(editionLine(gameEdition()));

    LevelChoice choice;
    if (!runStartScreen(&choice)) return;
    loadChosenLevel(choice.path, choice.newEmptyLevel, choice.play);
}
