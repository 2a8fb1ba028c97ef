#pragma once
// The editor's selection: an ordered list of handles in the world, newest last. Every selected
// object also carries kFlagSelected; these functions keep the flag and the list in step, so the
// scene draws exactly what the list holds.

#include <string>
#include <vector>

struct GameObject;

// Appends the object unless it is selected already.
void selectObject(GameObject* object);
// Removes the object's handles and clears its flag; nothing when it is not selected.
void deselectObject(GameObject* object);
// The selected objects that still resolve, in selection order.
std::vector<GameObject*> resolvedSelection();
// Clears the flag of every selected object that still resolves and empties the list.
void clearSelection();
// Drops the handles that no longer resolve, then describes what is left: "" for nothing,
// "Object ID 7, CHARACTER "Peasant"" for one object, "3 objects selected." for several.
std::string selectionText();
