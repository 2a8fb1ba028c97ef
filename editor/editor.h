#pragma once
// The editor's state: its tool windows, the status message and the file the level came from. The
// frame's own flags (game running, menu bar, aligned movement, tooltips, the status notice) live in
// frameState (shell/frame_loop.h), which the frame loop draws from.

#include <cstdint>
#include <string>

// The tool that presses in the 3D view go to. The terrain editor's tools and the city creator share
// one selector; with Default a left click selects objects.
enum EditorTool : int {
    kToolDefault = 0,
    kToolTexture = 1,
    kToolElevate = 2,
    kToolLakeAdd = 3,
    kToolLakeRemove = 4,
    kToolLakeMove = 5,
    kToolFlatten = 6,
    kToolCity = 7,
    kToolEqualize = 10,
    kToolAutotile = 47,
};

struct EditorState {
    int tool = kToolDefault;
    // The tool windows, all closed at start.
    bool objectInformation = false;
    bool levelInformation = false;
    bool levelTree = false;
    bool objectCreation = false;
    bool terrainEditor = false;
    bool cityCreator = false;
    bool minimap = false;
    bool about = false;
    // The path the level was loaded from, or last saved to ("Save_Games\Greenvale.lvl").
    std::string currentFile;
    // Select by id keeps the text typed the last time.
    std::string selectByIdText;
};
extern EditorState editor;

// The status notices of commands stay 3 seconds.
constexpr uint32_t kStatusMs = 3000;

// Replaces the status line's message.
void showStatus(const std::string& text, uint32_t durationMs = kStatusMs);
// The status message while it lasts; "" when there is none.
std::string statusText();
// Rebuilds the selection line of the status bar (after every change of the selection).
void refreshSelectionText();

// A level was loaded: the editor starts afresh on it (closed windows, empty history, its file).
void startEditorOnLoadedLevel();
// Whether the level counts as started: a savegame, or a level that Start level or Play started.
bool levelStarted();
