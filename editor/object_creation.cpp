/*
 * Keeps one creation state, creationTool, which the window fills by arming a definition index and
 * which createArmedObject and updatePlacementPreview read on each click and each frame.
 * armDefinition bounds-checks the index and switches to the default tool, and armedDefinition
 * checks it again on every call, so a shrunk game set gives null instead of a stale entry. A click
 * becomes one edit step: the point is snapped before the step, and the object is built, placed,
 * fitted to the terrain and optionally sent On Stampdown inside it.
 */
#include "editor/object_creation.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "editor/actions.h"
#include "editor/city_creator.h"
#include "editor/editor.h"
#include "editor/object_rows.h"
#include "gameset/gameset.h"
#include "gameset/presentation.h"
#include "render/scene.h"
#include "script/events.h"
#include "text/growbuffer.h"
#include "world/world.h"

ObjectCreationState creationTool;

namespace {

constexpr float kPi = 3.14159265358979f;

// Gives {0, 0} when the definition has no footprint (a negative index) or one beyond
// gameSet.footprintDefinitions.
std::array<float, 2> footprintOrigin(const CObjectDefinition& definition) {
    if (definition.footprint < 0 || size_t(definition.footprint) >= gameSet.footprintDefinitions.size())
        return {};
    const CFootprint& footprint = gameSet.footprintDefinitions[size_t(definition.footprint)];
    return {footprint.origin[0], footprint.origin[1]};
}

// Players and terrain zones hang from the level; everything else from the give-to player.
GameObject* creationParent(const CObjectDefinition& definition) {
    if (definition.objectClass == kPlayer || definition.objectClass == kTerrainZone) return world.level;
    return chosenPlayer(creationTool.giveTo);
}

// ImGuiTextFilter keeps its text in a buffer of its own; one for the window, kept across frames.
ImGuiTextFilter& definitionFilter() {
    static ImGuiTextFilter filter;
    return filter;
}

}  // namespace

void resetObjectCreation() {
    creationTool = ObjectCreationState{};
    // The scene's preview is cleared as well, since it can hold a pointer to a definition of the
    // previous game set.
    sceneRequests.placement = PlacementPreview{};
}

void armDefinition(int index) {
    // Any index outside the definitions disarms: -5 and definitions.size() both give -1.
    creationTool.armed = index >= 0 && size_t(index) < gameSet.definitions.size() ? index : -1;
    // Only arming changes the tool; disarming leaves whatever tool is active.
    if (creationTool.armed >= 0) editor.tool = kToolDefault;
}

CObjectDefinition* armedDefinition() {
    // Checked on every call, not only when arming, because gameSet.definitions can change after a
    // type was armed.
    if (creationTool.armed < 0 || size_t(creationTool.armed) >= gameSet.definitions.size()) return nullptr;
    return &gameSet.definitions[size_t(creationTool.armed)];
}

bool placementYawTurns() {
    return armedDefinition() || editor.tool == kToolCity;
}

void turnPlacementYaw() {
    float& yaw = creationTool.placementYaw;
    yaw += kPi / 2.0f;
    // Quarter turns cycle 0, π/2, π, 3π/2; the next addition reaches 2π and wraps to 0.
    if (yaw >= 2.0f * kPi) yaw -= 2.0f * kPi;
}

Vec3 buildingGridPoint(const CObjectDefinition& definition, Vec3 point, float yaw) {
    return snapPlacement(definition, point, yaw, footprintOrigin(definition));
}

bool createArmedObject(const TerrainPoint& ground, bool keepArmed) {
    CObjectDefinition* definition = armedDefinition();
    // False here tells the caller the click was not taken; the parent test follows the same rule
    // as creationParent.
    if (!definition || editor.tool != kToolDefault || !creationParent(*definition)) return false;
    // A click beside the map makes nothing, but it is no command click either: a type is armed.
    if (!ground.rayMeetsMap || !ground.inPlayableArea) return true;
    float yaw = creationTool.placementYaw;
    // The snapped point and the yaw are captured by value, so a later R press does not change this
    // step; the parent and the On Stampdown checkbox are still read when the step runs.
    Vec3 at = buildingGridPoint(*definition, ground.point, yaw);
    performEdit("Create object", [definition, at, yaw] {
        GameObject* object = createObject(*definition, creationParent(*definition));
        // A failed creation reports no change to performEdit.
        if (!object) return false;
        float* position = object->placement.position;
        position[0] = at.x, position[1] = at.y, position[2] = at.z;
        object->placement.orientation[1] = yaw;
        // Fitted to the terrain only after the snapped position is written.
        followTerrain(object, false, true);
        if (creationTool.sendOnStampdown) sendEvent(nullptr, *object, kOnStampdown);
        return true;
    });
    // Disarms even when the creation inside the step failed.
    if (!keepArmed) armDefinition(-1);
    return true;
}

bool placementCursorShown() {
    const CObjectDefinition* definition = armedDefinition();
    if (!definition) return false;
    // Unlike updatePlacementPreview, this ignores the active tool.
    return definition->objectClass == kPlayer || definition->objectClass == kTerrainZone ||
           chosenPlayer(creationTool.giveTo) != nullptr;
}

void updatePlacementPreview() {
    PlacementPreview& preview = sceneRequests.placement;
    // Reset each frame, so no field from an earlier frame's preview survives.
    preview = PlacementPreview{};
    preview.angle = creationTool.placementYaw;
    CObjectDefinition* definition = armedDefinition();
    const GameObject* giveTo = chosenPlayer(creationTool.giveTo);
    // The armed preview needs the default tool, an armed type and a resolved give-to player;
    // otherwise the city tool with a resolved city player previews its manor.
    if (editor.tool == kToolDefault && definition && giveTo) {
        preview.definition = definition;
        preview.colourIndex = giveTo->colourIndex;
        preview.footprintOrigin = footprintOrigin(*definition);
    } else if (const GameObject* cityPlayer =
                   editor.tool == kToolCity ? chosenPlayer(cityTool.player) : nullptr) {
        preview.cityManor = true;
        preview.colourIndex = cityPlayer->colourIndex;
    }
}

std::string definitionEntry(const CObjectDefinition& definition) {
    const char* keyword = objectClassName(definition.objectClass);
    char entry[600];
    // snprintf cuts the text at 599 bytes; a class without a name shows as "?".
    std::snprintf(entry, sizeof entry, "%s \"%s\"", keyword ? keyword : "?", definition.name.c_str());
    return entry;
}

std::vector<int> definitionsInListOrder() {
    std::vector<std::pair<std::string, int>> entries;
    for (size_t i = 0; i < gameSet.definitions.size(); ++i)
        entries.emplace_back(definitionEntry(gameSet.definitions[i]), int(i));
    // The stable sort keeps definitions whose text compares equal (ignoring case) in their index
    // order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return compareIgnoringCase(a.first, b.first) < 0; });
    std::vector<int> order;
    for (const auto& entry : entries) order.push_back(entry.second);
    return order;
}

void drawObjectCreationWindow() {
    if (!editor.objectCreation) return;
    ImGui::SetNextWindowPos(ImVec2(2, 22), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(265, 456), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Object creation", &editor.objectCreation)) {
        ImGui::End();
        return;
    }
    ImGui::TextUnformatted("Give to:");
    ImGui::SameLine();
    playerHandleCombo("##give to", &creationTool.giveTo);
    ImGui::Checkbox("Send \"On Stampdown\" event", &creationTool.sendOnStampdown);
    ImGuiTextFilter& filter = definitionFilter();
    filter.Draw("Filter (inc,-exc)");
    if (ImGui::BeginChild("definitions")) {
        // The order is rebuilt each frame, so it always matches the current game set.
        for (int index : definitionsInListOrder()) {
            std::string entry = definitionEntry(gameSet.definitions[size_t(index)]);
            if (!filter.PassFilter(entry.c_str())) continue;
            // The index as ImGui ID keeps two entries with the same text apart.
            ImGui::PushID(index);
            if (ImGui::Selectable(entry.c_str(), index == creationTool.armed)) armDefinition(index);
            ImGui::PopID();
        }
    }
    // EndChild is called whatever BeginChild returned, as ImGui requires.
    ImGui::EndChild();
    ImGui::End();
}
