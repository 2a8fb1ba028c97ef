#pragma once
// Window-system mouse cursors made from pictures: what the window shows while the mouse is over it.

#include <cstdint>

namespace platform {

// A cursor of the window system (opaque).
struct Cursor;

// A cursor from width × height B8G8R8A8 pixels, rows top first, whose alpha says what shows; the
// hot spot is the top-left pixel. Never null: without a window system, or when it refuses the
// picture (a warning says so), the cursor holds nothing and setting it shows the system's arrow.
// The caller releases it with destroyCursor.
Cursor* createCursor(const uint8_t* pixels, int width, int height);
void destroyCursor(Cursor* cursor);
// Makes a cursor the window's cursor, shown while the mouse is over the window; null puts the
// system's arrow back.
void setWindowCursor(Cursor* cursor);
// The cursor last set, or null for the system's arrow.
Cursor* windowCursor();
// Whether the cursor holds a window-system cursor.
bool isHostCursor(const Cursor* cursor);

}  // namespace platform
