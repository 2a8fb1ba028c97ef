#pragma once
// Runs orvale-tool's script console on a level, and splits what it printed at marks, so that a
// test can dump the world between steps and compare the parts.

#include <string>
#include <vector>

#include "tests/support/process.h"

// A step that prints kMarkLine: put it between the steps whose output a test compares.
inline const char* const kMark = "eval CONSTANT 424242\n";
inline const std::string kMarkLine = "424242.0000\n";

// orvale-tool --game-dir GAME-DIR script LEVEL with the steps written to "steps.txt" in the folder
// cwd, run there (files the steps write land there too).
ProcessResult runScriptIn(const std::string& cwd, const std::string& gameDir, const std::string& level,
                          const std::string& steps);
// The same in a folder of its own.
ProcessResult runScript(const std::string& gameDir, const std::string& level, const std::string& steps);

// The output between the marks, in order (one more part than marks).
std::vector<std::string> splitAtMarks(const std::string& out);
