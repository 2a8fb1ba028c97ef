#pragma once
// orvale-tool's commands. Each gets the words after its noun and returns the exit code:
// 0 success, 1 a negative answer, 2 a usage error (fatal errors exit with -2 on their own).

#include <cstdint>
#include <string_view>

struct ToolArgs {
    int count;
    char** words;
    const char* operator[](int i) const { return i < count ? words[i] : nullptr; }
};

// Mounts the game's archives as the program does at start-up.
void mountGameData();
// Loads a level or savegame (game path) with its game set and map as the program does, without a
// window: archives mounted, language file read, textures made through the current renderer (the
// null renderer when there is none).
void loadLevelAsTheProgramDoes(const char* path);
// Headless game runs: the tick counter driven by hand from 0, then updates of a fixed real step.
constexpr uint32_t kDefaultStepMilliseconds = 33;
constexpr int64_t kMaxHeadlessUpdates = 10000000;
void startHeadlessClock();
// round(seconds × 1000 / step) updates, or -1 when that is no count a run can do (a step of 0, a
// negative or unbounded time, more than kMaxHeadlessUpdates).
int64_t headlessUpdateCount(double seconds, uint32_t stepMilliseconds);
// Each update first moves the tick counter on by the step.
void runHeadless(int64_t updates, uint32_t stepMilliseconds);

// A whole decimal word that fits an int; false for anything else.
bool parseInt(const char* word, int* value);
// A decimal word that is a finite number; false for anything else.
bool parseReal(const char* word, double* value);
// Prints "usage: orvale-tool <usage>" on standard error and returns 2.
int usageError(const char* usage);

int cmdCat(ToolArgs args);
int cmdCheck(ToolArgs args);
int cmdExists(ToolArgs args);
int cmdFont(ToolArgs args);
int cmdGameset(ToolArgs args);
int cmdImage(ToolArgs args);
int cmdLevel(ToolArgs args);
int cmdLs(ToolArgs args);
int cmdMap(ToolArgs args);
int cmdModel(ToolArgs args);
int cmdQxp(ToolArgs args);
int cmdRun(ToolArgs args);
int cmdRender(ToolArgs args);
int cmdSave(ToolArgs args);
int cmdScript(ToolArgs args);
int cmdText(ToolArgs args);
