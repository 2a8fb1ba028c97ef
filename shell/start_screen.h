#pragma once
// The start screen: a tool window listing the levels and savegames to start from.

#include <imgui.h>

#include <string>

#include "text/growbuffer.h"

constexpr const char* kNewEmptyLevelEntry = "<New empty level>";
constexpr const char* kStartScreenTitle = "Load level/savegame";

// The start screen's names: "<New empty level>" followed by the files listed for "Save_Games".
GrowStringList buildStartScreenList();

struct StartScreen {
    GrowStringList names;
    int selected = 0;
    ImGuiTextFilter filter;  // "inc,-exc": comma-separated, a leading '-' excludes
    bool firstFrame = true;
};

enum class StartScreenAction { None, Load, Play, Exit };

// Places and fills the start screen's window for one tool-window frame; returns what the user chose.
StartScreenAction drawStartScreenWindow(StartScreen& screen);
// Whether the name at index passes the filter and so is listed.
bool isListed(const StartScreen& screen, int index);

// What to load: the new empty level or a file of "Save_Games".
struct LevelChoice {
    std::string path;
    bool newEmptyLevel = false;
    bool play = false;  // start the game clock at once
};
LevelChoice levelChoiceOf(const StartScreen& screen, bool play);

// One frame of the start screen: its tool-window frame, drawing and message pump; returns what the
// user chose in it.
StartScreenAction runStartScreenFrame(StartScreen& screen);
// Runs the start screen frame by frame until the user chooses. False when the user pressed Exit.
bool runStartScreen(LevelChoice* choice);
