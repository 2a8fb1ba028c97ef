/*
 * Turns clicks in the 3D view and step moves into selection changes and undoable moves.
 * editorLeftClick sends a click to the terrain tool, the city layout, a Ctrl move or the start of
 * a rubber band. endRubberBandWhenReleased then finishes the band on the first frame the left
 * button is up, adding what the scene reported inside the rectangle. Both moves run inside
 * performEdit, and their lambdas return false when the selection is empty.
 */
#include "editor/selection_tool.h"

#include <cmath>

#include "editor/actions.h"
#include "editor/city_creator.h"
#include "editor/editor.h"
#include "editor/object_creation.h"
#include "editor/selection.h"
#include "editor/terrain_editor.h"
#include "gameset/gameset.h"
#include "platform/window.h"
#include "render/scene.h"
#include "shell/frame_loop.h"
#include "shell/window.h"
#include "world/world.h"

namespace {

constexpr float kAlignedStep = 2.5f;

// 2.5 × truncate((v + 1.25) ÷ 2.5): the nearest multiple of 2.5 for positions on the map.
float aligned(float value) {
    // Example: 3.6 gives trunc(4.85 ÷ 2.5) = trunc(1.94) = 1, so 2.5; 3.8 gives trunc(2.02) = 2,
    // so 5.0. trunc rounds toward zero, so -3.0 gives trunc(-0.7) = 0, so 0.
    return kAlignedStep * std::trunc((value + kAlignedStep / 2.0f) / kAlignedStep);
}

void toggleHovered() {
    // The object the scene picked under the mouse flips between selected and not; nothing happens
    // when none is hovered.
    GameObject* hovered = resolve(scenePicking.hovered);
    if (!hovered) return;
    if (hovered->flags & kFlagSelected)
        deselectObject(hovered);
    else
        selectObject(hovered);
}

}  // namespace

void editorLeftClick(GEContainer*, int, int, void*) {
    if (isTerrainTool(editor.tool)) {
        const TerrainPoint& ground = scenePicking.terrainPoint;
        // Terrain tools take the press only on a ground point inside the playable area; mouseY is
        // passed on for lake-level drags.
        if (ground.rayMeetsMap && ground.inPlayableArea) ToolPress(ground.point.x, ground.point.z, input.mouseY);
        return;
    }
    if (editor.tool == kToolCity) {
        layOutCity(scenePicking.terrainPoint);
        return;
    }
    armDefinition(-1);
    // Ctrl+click moves the selection to the ground point and leaves both the selection and the
    // drag state unchanged.
    if (input.keyHeld[platform::KeyControl]) {
        const TerrainPoint& ground = scenePicking.terrainPoint;
        if (ground.rayMeetsMap && ground.inPlayableArea) moveSelectionTo(ground.point.x, ground.point.z);
        return;
    }
    // The drag start is stored before the selection changes. Without Shift the click starts a new
    // selection; with Shift it toggles the hovered object within the current one.
    sceneRequests.dragging = true;
    sceneRequests.dragX = input.mouseX;
    sceneRequests.dragY = input.mouseY;
    if (!input.keyHeld[platform::KeyShift]) clearSelection();
    toggleHovered();
    refreshSelectionText();
}

void endRubberBandWhenReleased() {
    if (sceneRequests.dragging && !input.leftHeld) {
        sceneRequests.dragging = false;
        // selectObject ignores a null result from a stale handle and any object already selected.
        for (ObjectHandle handle : scenePicking.insideRectangle) selectObject(resolve(handle));
        refreshSelectionText();
    }
    // The list is emptied on every call, even while dragging, so only what it holds on the release
    // frame is ever selected.
    scenePicking.insideRectangle.clear();
}

void moveSelectionBy(float dx, float dz) {
    performEdit(
        "Move selection",
        [dx, dz] {
            std::vector<GameObject*> objects = resolvedSelection();
            for (GameObject* object : objects) {
                float* position = object->placement.position;
                position[0] += dx;
                position[2] += dz;
                // Snapping comes after the offset, so with aligned movement a step under 1.25 m
                // can leave x or z where it was: 5.0 + 1.0 = 6.0 snaps back to 5.0.
                if (frameState.alignedMovement) position[0] = aligned(position[0]), position[2] = aligned(position[2]);
                followTerrain(object, false, true);
            }
            // An empty selection gives false.
            return !objects.empty();
        },
        EditMerge::WithTheSameStep);
}

void moveSelectionTo(float x, float z) {
    performEdit("Move selection", [x, z] {
        std::vector<GameObject*> objects = resolvedSelection();
        if (objects.empty()) return false;
        // middle is the mean position. Example: objects at x = 0 and x = 10 moved to x = 20 have
        // middle 5, so they land at 15 and 25.
        float middle[3] = {0.0f, 0.0f, 0.0f};
        for (GameObject* object : objects)
            for (int axis = 0; axis < 3; ++axis) middle[axis] += object->placement.position[axis] / float(objects.size());
        for (GameObject* object : objects) {
            float* position = object->placement.position;
            Vec3 target{x + position[0] - middle[0], position[1], z + position[2] - middle[2]};
            // A building's target is then moved onto the building grid, using its orientation[1],
            // so its offset from the middle may not be kept exactly.
            if (object->objectClass() == kBuilding)
                target = buildingGridPoint(*object->definition, target, object->placement.orientation[1]);
            position[0] = target.x;
            position[2] = target.z;
            // Only x and z are set here; followTerrain is left to adjust the object to the ground.
            followTerrain(object, false, true);
        }
        return true;
    });
}
