#pragma once
// orvale-tool's script console run on a level, and its output cut into the parts that a mark step
// between them separates (a dumped world, the name undo printed, ...).

#include <string>
#include <vector>

#include "tests/support/process.h"

// A step that prints one line, kConsoleMarkLine, to cut the output at.
extern const char* const kConsoleMark;
extern const std::string kConsoleMarkLine;

// Writes the steps to "steps.txt" in the folder cwd and runs them there on the level of the game
// folder.
ProcessResult runConsole(const std::string& steps, const std::string& cwd, const std::string& gameDir,
                         const std::string& level);
// The output between the marks, in order: one part more than there were marks.
std::vector<std::string> splitAtConsoleMarks(const std::string& out);
