#pragma once
// The loading screen's list of progress messages. Loaders report their passes here; the program
// draws a frame for every shown message once its window exists.

#include <string>
#include <vector>

constexpr int kLoadingScreenLines = 128;

// Empties the message list and turns the loading screen on.
void StartLoadingScreen();
// Adds a line without drawing.
void AddLoadingLine(const char* text);
// Adds a line and draws a whole frame showing the list.
void ShowLoadingMessage(const char* text);
// The lines shown, oldest first (at most kLoadingScreenLines).
const std::vector<std::string>& loadingLines();

// Draws one frame of the loading screen; installed by the shell once a renderer exists.
using LoadingFrameFunction = void (*)();
void setLoadingFrameFunction(LoadingFrameFunction draw);
