#pragma once
// Selecting and moving objects with the mouse and the keys in the 3D view: a click toggles the
// object under the mouse and begins a rubber band, Ctrl+click moves the selection to the ground
// under the mouse, Ctrl+arrows move it step by step.

struct GEContainer;

// The left click that no game text window and no tool window took (the root of the game's
// elements calls it).
void editorLeftClick(GEContainer* root, int x, int y, void* userData);
// Each frame after the message pump: once the left button is up, the rubber band ends and selects
// what the scene found inside it.
void endRubberBandWhenReleased();
// Moves every selected object by (dx, dz) metres on the ground; with aligned movement x and z are
// snapped to 2.5 m. Moves made one after another without another edit between are one step.
void moveSelectionBy(float dx, float dz);
// Moves the selection so that its middle lands at (x, z), keeping each object's offset to it;
// buildings snap to the building grid. One step.
void moveSelectionTo(float x, float z);
