/*
 * Builds the editor's object rows, player rows and player combo, so every tool window shows and
 * selects objects alike. The text helpers feed the Dear ImGui rows, and each row click goes
 * through clickObjectRow into the shared selection and then refreshes the selection text. Player
 * lists are the level's direct children of class kPlayer. chosenPlayer turns a stored handle back
 * into an object, looking it up again by id when the handle no longer resolves, and
 * playerHandleCombo relies on it to keep its preview across a rebuilt world.
 */
#include "editor/object_rows.h"

#include <imgui.h>

#include <cstdio>

#include "editor/editor.h"
#include "editor/selection.h"
#include "gameset/gameset.h"
#include "text/code_units.h"
#include "world/world.h"

// Every direct child of the level is tested, so players are found wherever they stand among the
// children; without a level the list is empty.
std::vector<GameObject*> playerObjects() {
    std::vector<GameObject*> players;
    if (!world.level) return players;
    for (GameObject* child : world.level->children)
        if (child->objectClass() == kPlayer) players.push_back(child);
    return players;
}

std::string objectRowText(const GameObject& object) {
    // snprintf stops at 511 characters plus the terminator, so a very long definition name
    // shortens the row instead of overrunning the buffer.
    char text[512];
    std::snprintf(text, sizeof text, "%u: %s \"%s\"", unsigned(object.id), objectClassName(object.objectClass()),
                  object.definition->name.c_str());
    return text;
}

std::string playerRowText(const GameObject& player) {
    return nameAsUtf8(player) + " (" + std::to_string(player.id) + ")";
}

std::string nameAsUtf8(const GameObject& object) {
    return object.name ? utf8FromCodeUnits(*object.name) : std::string();
}

PaletteColour paletteColour(int colourIndex) {
    static const PaletteColour kPalette[kPaletteColours] = {
        {0.5f, 0.25f, 0.25f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f},
        {0.0f, 1.0f, 0.0f, 1.0f},   {1.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 1.0f},
    };
    // Any index outside 0..7 falls back to entry 0: both -1 and 8 give kPalette[0].
    return kPalette[colourIndex >= 0 && colourIndex < kPaletteColours ? colourIndex : 0];
}

void clickObjectRow(GameObject* object, bool shift) {
    // A null object leaves the selection untouched, and the shift-less clear does not happen
    // either.
    if (!object) return;
    if (!shift) clearSelection();
    if (object->flags & kFlagSelected)
        deselectObject(object);
    else
        selectObject(object);
    refreshSelectionText();
}

namespace {

// A selectable line whose left and right clicks toggle the object. The id keeps rows of objects
// with the same text apart.
bool selectableRow(GameObject& object, const std::string& text) {
    ImGui::PushID(int(object.id));
    ImGui::PushID(object.slot);
    bool selected = (object.flags & kFlagSelected) != 0;
    bool clicked = ImGui::Selectable(text.c_str(), selected);
    // A right click on the hovered row counts only when the left click did not already fire, so
    // one frame toggles the object at most once.
    if (!clicked && ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Right)) clicked = true;
    ImGui::PopID();
    ImGui::PopID();
    if (clicked) clickObjectRow(&object, ImGui::GetIO().KeyShift);
    return clicked;
}

ImVec4 imColour(int colourIndex) {
    PaletteColour colour = paletteColour(colourIndex);
    return ImVec4(colour.r, colour.g, colour.b, colour.a);
}

}  // namespace

bool drawObjectRow(GameObject& object) {
    return selectableRow(object, objectRowText(object));
}

void drawSwatch(int colourIndex) {
    ImGui::ColorButton("##swatch", imColour(colourIndex), ImGuiColorEditFlags_NoTooltip, ImVec2(12, 12));
}

bool drawPlayerRow(GameObject& player) {
    // The swatch's fixed "##swatch" label is scoped by the slot so that each player's button gets
    // its own ID.
    ImGui::PushID(player.slot);
    drawSwatch(player.colourIndex);
    ImGui::PopID();
    ImGui::SameLine();
    return selectableRow(player, playerRowText(player));
}

GameObject* chosenPlayer(ObjectHandle& player) {
    if (player.empty()) return nullptr;
    if (GameObject* object = resolve(player)) return object;
    GameObject* renewed = findObjectById(player.id);
    // An object found by id but of another class gives null and leaves the handle as it was, so
    // the lookup is tried again on the next call.
    if (!renewed || renewed->objectClass() != kPlayer) return nullptr;
    player = handleOf(renewed);
    return renewed;
}

GameObject* playerCombo(const char* label, const GameObject* current) {
    std::string preview = current ? playerRowText(*current) : "Click me to select a player.";
    GameObject* chosen = nullptr;
    // EndCombo is reached only when BeginCombo returned true, as Dear ImGui requires.
    if (!ImGui::BeginCombo(label, preview.c_str())) return nullptr;
    for (GameObject* player : playerObjects()) {
        ImGui::PushID(player->slot);
        drawSwatch(player->colourIndex);
        ImGui::SameLine();
        if (ImGui::Selectable(playerRowText(*player).c_str(), player == current)) chosen = player;
        ImGui::PopID();
    }
    ImGui::EndCombo();
    return chosen;
}

bool playerHandleCombo(const char* label, ObjectHandle* player) {
    // chosenPlayer may renew *player before the combo is drawn, so the preview already shows the
    // player under its new handle.
    GameObject* chosen = playerCombo(label, chosenPlayer(*player));
    if (!chosen) return false;
    *player = handleOf(chosen);
    return true;
}
