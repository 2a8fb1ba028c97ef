#pragma once
// The start-up sequence, the start screen and the hand-over to the frame loop.

#include <string>

#include "shell/start_screen.h"

// Runs the program: start-up, start screen, level, frame loop. Returns only when the user leaves
// from the start screen.
void runApplication();

// Loads what the start screen chose: the new empty level ("newlevel.lvl" over an empty terrain)
// or a level or savegame; then marks a level as loaded (closing asks first from now on) and runs
// the frame loop. With play the game clock runs at once.
[[noreturn]] void loadChosenLevel(const std::string& path, bool newEmptyLevel, bool play);
// The last choice loadChosenLevel received.
const LevelChoice& chosenLevel();

// The loading-screen line that names the edition.
const char* editionLine(int edition);
// The loading-screen line that names the compiler the program was built with.
const char* compilerLine();
