#pragma once
// What the keys and the mouse do after each frame's message pump.

// Arrows, E and D move the camera, T, G, U and I turn it (on key held).
void applyMovementKeys();
// The command keys, once per press and auto-repeat, in their fixed order.
void runCommandKeys();
// Middle button or Numpad 0 held: the mouse turns the camera; the wheel raises and lowers it.
void applyMouseCamera();
// The gameplay shortcuts (only with ENABLE_GAMEPLAY_SHORTCUTS).
void runGameplayKeys();
