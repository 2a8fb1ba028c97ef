#pragma once
// The mouse cursor: with HARDWARE_CURSOR set, each cursor picture becomes a window-system cursor;
// without it, the window shows a blank cursor and the current picture is drawn at the mouse
// position at the end of every frame.

#include "render/renderer.h"

namespace platform {
struct Cursor;
}

struct GameCursor {
    platform::Cursor* hardware = nullptr;  // hardware mode
    TextureHandle texture = 0;             // software mode
    int width = 0, height = 0;             // of the picture
};

// Software mode only (start-up): the window's cursor becomes a blank 1 × 1 one.
void HideSystemCursor();
// Loads a cursor picture (game path, TGA or PCX) for the mode HARDWARE_CURSOR selects: a
// window-system cursor with its hot spot at the top-left pixel, or a texture. A missing or damaged
// file is fatal. The cursor lives until forgetGameCursors.
GameCursor* LoadGameCursor(const char* path);
// Makes a cursor current when it is not already; in hardware mode the window shows it from now on.
void SetGameCursor(GameCursor* cursor);
// The current cursor, or null before the first SetGameCursor.
GameCursor* currentGameCursor();
// Software mode, when a cursor is current: its picture at the mouse position, at its own size, in
// white. Needs InitRectDrawing; the frame draws it last.
void DrawGameCursor(int mouseX, int mouseY);
// Releases every loaded cursor and the blank one (the program keeps them to the end; tests start
// afresh).
void forgetGameCursors();
