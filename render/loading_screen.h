#pragma once
// The loading screen: a background picture and the progress messages of start-up, the game set
// loader and the level reader, drawn as a whole frame for every shown message. It is started once
// at start-up and stays on; the start screen is drawn over it.

#include <string>
#include <vector>

#include "render/renderer.h"

constexpr int kLoadingScreenLines = 128;
constexpr int kLoadingLineSpacing = 20;  // pixels from one message's top to the next
constexpr uint32_t kLoadingScreenGrey = 0xFF808080;

// Picks the background "Interface\LOADING SCREEN ?.tga" (? a random digit from 1 to 8; none when
// that file does not exist), empties the message list and turns the loading screen on.
void StartLoadingScreen();
// While the loading screen is on, adds a copy of the line without drawing; lines beyond the
// 128th are dropped.
void AddLoadingLine(const char* text);
// While the loading screen is on: adds the line and draws a whole frame of the loading screen
// (BeginDrawing, DrawLoadingScreen, EndDrawing) when a renderer exists.
void ShowLoadingMessage(const char* text);
// While the loading screen is on: the background (or grey) over the whole window and each line in
// white with the on-screen font, 20 pixels below the one before. Calls InitRectDrawing itself.
void DrawLoadingScreen();

bool loadingScreenActive();
// The lines held, oldest first.
const std::vector<std::string>& loadingLines();
// The background texture, or 0 when there is none.
TextureHandle loadingScreenBackground();
// Off, without lines or background (the program never does this; tests start afresh).
void resetLoadingScreen();
