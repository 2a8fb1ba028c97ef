#pragma once
// The rows that show an object in the editor's lists, and the player combo: the same look and the
// same clicks in every tool window. A row is "1013: CHARACTER "Peasant"", or, for players, a swatch
// of the player's colour and "Meadowfolk (1001)". Clicking a row toggles the object's selection.

#include <string>
#include <vector>

#include "world/object_handle.h"

struct GameObject;

// Every PLAYER child of the level, in tree order.
std::vector<GameObject*> playerObjects();

// "1013: CHARACTER "Peasant"".
std::string objectRowText(const GameObject& object);
// "Meadowfolk (1001)": the name as UTF-8 and the id.
std::string playerRowText(const GameObject& player);

// An object's name as UTF-8 (empty without one).
std::string nameAsUtf8(const GameObject& object);

// The player colour of a palette index as RGBA; indices outside the palette take colour 0.
struct PaletteColour {
    float r, g, b, a;
};
constexpr int kPaletteColours = 8;
PaletteColour paletteColour(int colourIndex);

// The player a tool window chose, also after undo or redo put the world back (which makes its
// objects anew, under their ids): the handle is renewed from the id. Null when there is none.
GameObject* chosenPlayer(ObjectHandle& player);

// A click on a row: without Shift the selection is cleared first, then the object is toggled.
void clickObjectRow(GameObject* object, bool shift);

// ---- Dear ImGui ----
// A selectable object row, highlighted while the object is selected; a left or right click
// toggles it. Returns whether it was clicked.
bool drawObjectRow(GameObject& object);
// A swatch and the player's row text, selectable like an object row.
bool drawPlayerRow(GameObject& player);
// The colour swatch of a palette index.
void drawSwatch(int colourIndex);
// A combo over playerObjects(): preview the current player (or "Click me to select a player."
// without one); the player chosen this frame, or null.
GameObject* playerCombo(const char* label, const GameObject* current);
// The same for a tool window that keeps its player as a handle: true on the frame the user chose a
// player (then *player holds it).
bool playerHandleCombo(const char* label, ObjectHandle* player);
