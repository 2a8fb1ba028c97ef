/*
 * Keeps the editor's selection in world.editorSelection, a list of object handles, in step with
 * each object's kFlagSelected bit. Selecting and deselecting test the flag first, so while the
 * flag is set selectObject appends nothing and deselectObject on an unflagged object does nothing.
 * Handles whose objects no longer resolve stay in the list until selectionText prunes them.
 */
#include "editor/selection.h"

#include <algorithm>
#include <cstdio>

#include "gameset/gameset.h"
#include "world/world.h"

void selectObject(GameObject* object) {
    if (object == nullptr || (object->flags & kFlagSelected) != 0) return;
    object->flags |= kFlagSelected;
    world.editorSelection.push_back(handleOf(object));
}

void deselectObject(GameObject* object) {
    if (object == nullptr || (object->flags & kFlagSelected) == 0) return;
    object->flags &= ~kFlagSelected;
    auto& selection = world.editorSelection;
    // Erases by comparing what each handle resolves to, so every handle for this object goes and
    // handles that resolve to null are kept.
    selection.erase(std::remove_if(selection.begin(), selection.end(),
                                   [object](ObjectHandle handle) { return resolve(handle) == object; }),
                    selection.end());
}

std::vector<GameObject*> resolvedSelection() {
    std::vector<GameObject*> objects;
    for (ObjectHandle handle : world.editorSelection)
        if (GameObject* object = resolve(handle)) objects.push_back(object);
    return objects;
}

void clearSelection() {
    for (ObjectHandle handle : world.editorSelection)
        if (GameObject* object = resolve(handle)) object->flags &= ~kFlagSelected;
    world.editorSelection.clear();
}

std::string selectionText() {
    auto& selection = world.editorSelection;
    // This pruning edits world.editorSelection itself, so every call to selectionText also drops
    // dead handles for the other functions.
    selection.erase(std::remove_if(selection.begin(), selection.end(),
                                   [](ObjectHandle handle) { return resolve(handle) == nullptr; }),
                    selection.end());
    if (selection.empty()) return "";
    // snprintf cuts a long definition name short at 512 bytes instead of writing past the buffer.
    char text[512];
    if (selection.size() == 1) {
        const GameObject* object = resolve(selection.front());
        std::snprintf(text, sizeof text, "Object ID %i, %s \"%s\"", int(object->id),
                      objectClassName(object->objectClass()), object->definition->name.c_str());
    } else {
        std::snprintf(text, sizeof text, "%u objects selected.", unsigned(selection.size()));
    }
    return text;
}
