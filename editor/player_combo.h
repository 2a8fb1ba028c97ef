#pragma once
// The player combo of the tool windows: every PLAYER child of the level, each with a swatch of its
// colour and "Name (id)".

#include "world/object_handle.h"

struct GameObject;

// The player a tool window chose, also after undo or redo put the world back (which makes its
// objects anew, under their ids): the handle is renewed from the id. Null when there is none.
GameObject* chosenPlayer(ObjectHandle& player);

// Draws the combo for *player; "Click me to select a player." while it resolves to nobody. True
// on the frame the user chose a player (then *player holds it).
bool playerCombo(const char* id, ObjectHandle* player);
