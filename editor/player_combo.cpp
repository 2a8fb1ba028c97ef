/*
 * Draws the player combo for tool windows that keep their chosen player as an ObjectHandle.
 * chosenPlayer turns the handle into an object, renewing it from the id when the world has been
 * rebuilt. playerCombo previews that player, lists the level's PLAYER children with a colour
 * swatch and a "Name (id)" label, and writes the handle only on the frame one is clicked.
 */
#include "editor/player_combo.h"

#include <imgui.h>

#include <string>

#include "gameset/gameset.h"
#include "world/world.h"

namespace {

// The player colours by colour index; indices past the palette take its last colour.
const ImVec4 kPalette[] = {
    {0.5f, 0.25f, 0.25f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f},
    {0.0f, 1.0f, 0.0f, 1.0f},   {1.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 1.0f},
};
constexpr int kPaletteSize = int(sizeof kPalette / sizeof kPalette[0]);

ImVec4 playerColour(const GameObject& player) {
    // Out-of-range indices are clamped to the nearest end: -3 gives entry 0 and 12 gives entry
    // kPaletteSize - 1, that is 7.
    int index = player.colourIndex < 0               ? 0
                : player.colourIndex >= kPaletteSize ? kPaletteSize - 1
                                                     : player.colourIndex;
    return kPalette[index];
}

std::string playerLabel(const GameObject& player) {
    std::string name;
    if (player.name)
        for (char16_t unit : *player.name) name += unit < 0x80 ? char(unit) : '?';
    return name + " (" + std::to_string(player.id) + ")";
}

void swatch(const GameObject& player) {
    // SameLine puts the next item, the candidate's Selectable, to the right of the swatch.
    ImGui::ColorButton("##colour", playerColour(player), ImGuiColorEditFlags_NoTooltip, ImVec2(12, 12));
    ImGui::SameLine();
}

}  // namespace

GameObject* chosenPlayer(ObjectHandle& player) {
    if (player.empty()) return nullptr;
    if (GameObject* object = resolve(player)) return object;
    GameObject* renewed = findObjectById(player.id);
    // If no object has the id, or the one found is not a player, the result is null and the handle
    // stays unchanged.
    if (!renewed || renewed->objectClass() != kPlayer) return nullptr;
    player = handleOf(renewed);
    return renewed;
}

bool playerCombo(const char* id, ObjectHandle* player) {
    GameObject* current = chosenPlayer(*player);
    std::string preview = current ? playerLabel(*current) : "Click me to select a player.";
    bool chosen = false;
    if (ImGui::BeginCombo(id, preview.c_str())) {
        // Without a level the loop runs over an empty temporary vector; children that are not
        // players are skipped.
        for (GameObject* candidate : world.level ? world.level->children : std::vector<GameObject*>{}) {
            if (candidate->objectClass() != kPlayer) continue;
            // Scoping by the object id keeps each candidate's "##colour" swatch and its Selectable
            // apart from those of the other players.
            ImGui::PushID(int(candidate->id));
            swatch(*candidate);
            if (ImGui::Selectable(playerLabel(*candidate).c_str(), candidate == current)) {
                *player = handleOf(candidate);
                chosen = true;
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    return chosen;
}
