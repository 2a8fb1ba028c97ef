// The Object menu's commands: each edit of the world is one step of the action manager.

#include <cmath>
#include <cstdlib>

#include "editor/actions.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/object_creation.h"
#include "editor/prompts.h"
#include "editor/selection.h"
#include "gameset/gameset.h"
#include "shell/frame_loop.h"
#include "shell/random.h"
#include "world/world.h"

namespace {

// Used for the quarter turn of Rotate and to wrap the yaw at a full turn.
constexpr float kPi = 3.14159265358979f;
// Scale up multiplies by 1.5 and scale down divides by it, so one of each restores the scale up to
// float rounding.
constexpr float kScaleStep = 1.5f;

// The selected objects that resolve, in selection order. The level object is never deleted,
// given away or converted: the editor would be left without a level.
std::vector<GameObject*> selectedObjects(bool withLevel) {
    std::vector<GameObject*> objects;
    for (ObjectHandle handle : world.editorSelection) {
        GameObject* object = resolve(handle);
        if (object && (withLevel || object != world.level)) objects.push_back(object);
    }
    return objects;
}

// Every object of the level that matches, children before their parents, the level object left out.
template <class Match>
std::vector<ObjectHandle> levelObjectsChildrenFirst(Match&& match) {
    std::vector<ObjectHandle> found;
    // With no level there is nothing to walk, and the result is empty.
    if (!world.level) return found;
    forEachInTree(*world.level, [&](GameObject& object) {
        if (&object != world.level && match(object)) found.push_back(handleOf(&object));
    });
    // A walk that visits each object before its children, reversed, visits children first.
    return std::vector<ObjectHandle>(found.rbegin(), found.rend());
}

// Removes what still resolves (an earlier removal may have taken an object with its parent).
bool removeAll(const std::vector<ObjectHandle>& handles) {
    // Returns whether at least one object was removed, which becomes the step's changed flag.
    bool removed = false;
    for (ObjectHandle handle : handles)
        if (GameObject* object = resolve(handle)) {
            removeObject(object);
            removed = true;
        }
    return removed;
}

void scaleSelection(const char* name, float factor) {
    performEdit(name, [factor] {
        // Passing true includes the level object, and every axis of each object's scale is
        // multiplied. Two scale-ups give 1.5 × 1.5 = 2.25.
        std::vector<GameObject*> objects = selectedObjects(true);
        for (GameObject* object : objects)
            for (float& axis : object->scale) axis *= factor;
        return !objects.empty();
    });
}

// Keeps the appearance when the new subtype draws it, else the first the subtype draws, else 0.
int appearanceForSubtype(const CObjectDefinition& definition, int subtype, int appearance) {
    if (hasDefaultModel(definition, subtype, appearance)) return appearance;
    // Appearance tags are tried in index order within the new subtype.
    const auto& appearances = definition.subtypes[size_t(subtype)].appearances;
    for (size_t tag = 0; tag < appearances.size(); ++tag)
        if (hasDefaultModel(definition, subtype, int(tag))) return int(tag);
    return 0;
}

// The classes whose heights Reset heights puts back on the terrain.
bool isPlacedOnGround(const GameObject& object) {
    int objectClass = object.objectClass();
    return objectClass == kBuilding || objectClass == kCharacter || objectClass == kContainer ||
           objectClass == kProp;
}

// Walks the parent chain from object upward. It also returns true when object is ancestor itself.
bool isBelow(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* up = object; up; up = up->parent)
        if (up == ancestor) return true;
    return false;
}

}  // namespace

void runDuplicateSelection() {
    performEdit("Duplicate selection", [] {
        bool made = false;
        // The level object is never duplicated. Each copy is set on the terrain before the step
        // reports a change.
        for (GameObject* object : selectedObjects(false))
            if (GameObject* copy = duplicateObject(object)) {
                followTerrain(copy, false, false);
                made = true;
            }
        return made;
    });
}

void runGiveSelection() {
    GameObject* player = choosePlayer("Give selected object to:");
    if (!player) return;
    // The chosen player is held as a handle; the edit resolves it again and gives nothing if the
    // player is gone.
    ObjectHandle to = handleOf(player);
    performEdit("Give selection", [to] {
        GameObject* player = resolve(to);
        bool given = false;
        for (GameObject* object : selectedObjects(false))
            if (player && object != player && !isBelow(player, object)) {
                reparentObject(object, player);
                given = true;
            }
        return given;
    });
}

void runDeleteSelection() {
    performEdit("Delete selection", [] {
        std::vector<ObjectHandle> handles;
        // Handles are gathered first and removed through removeAll, which skips objects already
        // taken along with a selected parent.
        for (GameObject* object : selectedObjects(false)) handles.push_back(handleOf(object));
        return removeAll(handles);
    });
}

void runScaleUp() {
    scaleSelection("Scale selection by 1.5", kScaleStep);
}

void runScaleDown() {
    scaleSelection("Scale selection by 1/1.5", 1.0f / kScaleStep);
}

void runRotate() {
    // While a placement's yaw can turn, the command turns the placement instead of the selection.
    if (placementYawTurns()) {
        turnPlacementYaw();
        return;
    }
    performEdit("Rotate selection by 90 deg", [] {
        std::vector<GameObject*> objects = selectedObjects(true);
        for (GameObject* object : objects) {
            float& yaw = object->placement.orientation[1];
            yaw += kPi / 2.0f;
            // Wraps the yaw after a quarter turn: 3π/2 + π/2 reaches 2π and becomes 0.
            if (yaw >= 2.0f * kPi) yaw -= 2.0f * kPi;
        }
        return !objects.empty();
    });
}

void runSelectById() {
    openTextPrompt(&editor.selectByIdText, "Enter the ID of the object you'd like to select.", [] {
        // Read as a decimal integer the way the game's own conversion does: digits up to the first
        // other character, 0 without any.
        uint32_t id = uint32_t(std::strtoul(editor.selectByIdText.c_str(), nullptr, 10));
        GameObject* object = findObjectById(id);
        if (!object) {
            showStatus("Object with specified ID not found.");
            return;
        }
        clearSelection();
        selectObject(object);
        refreshSelectionText();
    });
}

void runAlignedMovement() {
    frameState.alignedMovement = !frameState.alignedMovement;
    showStatus(frameState.alignedMovement ? "Aligned object movement ON." : "Aligned object movement OFF.");
}

void runResetHeights() {
    performEdit("Reset objects' heights", [] {
        // Children-first order lets each child follow the terrain before its parent.
        std::vector<ObjectHandle> objects = levelObjectsChildrenFirst(isPlacedOnGround);
        for (ObjectHandle handle : objects) followTerrain(resolve(handle), false, true);
        return !objects.empty();
    });
}

void runRandomizeSubtypes() {
    performEdit("Randomize subtypes", [] {
        if (!world.level) return false;
        std::vector<ObjectHandle> objects = levelObjectsChildrenFirst([](GameObject&) { return true; });
        // The level object is added last, so its subtype is randomised too.
        objects.push_back(handleOf(world.level));
        for (ObjectHandle handle : objects) {
            GameObject* object = resolve(handle);
            const CObjectDefinition& definition = *object->definition;
            int count = int(definition.subtypes.size());
            // With two or more subtypes the result is never 0: with 4 subtypes, 1 + r % 3 gives 1,
            // 2 or 3. With fewer than two subtypes the subtype is always 0.
            object->subtype = count >= 2 ? 1 + randomNumber() % (count - 1) : 0;
            // The appearance is only adjusted when the definition has subtypes to index.
            if (count > 0) object->appearance = appearanceForSubtype(definition, object->subtype, object->appearance);
        }
        return true;
    });
}

void runConvertType() {
    promptDefinition("What type of object do you want to convert?", [](CObjectDefinition& from) {
        promptDefinition("Which object type should they be converted to?", [&from](CObjectDefinition& to) {
            performEdit("Convert type", [&from, &to] {
                std::vector<ObjectHandle> objects =
                    levelObjectsChildrenFirst([&from](GameObject& object) { return object.definition == &from; });
                for (ObjectHandle handle : objects) convertObject(resolve(handle), to);
                return !objects.empty();
            });
        });
    });
}

void runGiveType() {
    promptDefinition("What type of objects do you want to give?", [](CObjectDefinition& type) {
        promptPlayer("Give the objects to:", [&type](GameObject* player) {
            ObjectHandle to = handleOf(player);
            performEdit("Give type", [&type, to] {
                GameObject* player = resolve(to);
                if (!player) return false;
                std::vector<ObjectHandle> objects = levelObjectsChildrenFirst([&](GameObject& object) {
                    // Objects above or below the player are left out, so reparenting can never
                    // form a cycle.
                    return object.definition == &type && !isBelow(&object, player) && !isBelow(player, &object);
                });
                // Parents first, so that each keeps its place above its children.
                for (auto handle = objects.rbegin(); handle != objects.rend(); ++handle)
                    reparentObject(resolve(*handle), player);
                return !objects.empty();
            });
        });
    });
}

void runDeleteType() {
    promptDefinition("Select the type of objects you want to delete.", [](CObjectDefinition& type) {
        performEdit("Delete type", [&type] {
            // Children come first; objects already removed with a parent of the same type are
            // skipped by removeAll.
            return removeAll(
                levelObjectsChildrenFirst([&type](GameObject& object) { return object.definition == &type; }));
        });
    });
}

void runDeleteClass() {
    int objectClass = chooseClass("Delete all objects of class:");
    // A negative class means no class was chosen, and nothing happens.
    if (objectClass < 0) return;
    performEdit("Delete class", [objectClass] {
        return removeAll(levelObjectsChildrenFirst(
            [objectClass](GameObject& object) { return object.objectClass() == objectClass; }));
    });
}
