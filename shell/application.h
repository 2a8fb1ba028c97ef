#pragma once
// The start-up sequence, the start screen and the hand-over to the frame loop.

#include "text/growbuffer.h"

// Runs the program: start-up, start screen, level, frame loop. Returns only when the user leaves
// from the start screen.
void runApplication();

// The start screen's names: "<New empty level>" followed by the files listed for "Save_Games".
GrowStringList buildStartScreenList();

// The loading-screen line that names the edition.
const char* editionLine(int edition);
// The loading-screen line that names the compiler the program was built with.
const char* compilerLine();

constexpr const char* kNewEmptyLevelEntry = "<New empty level>";
