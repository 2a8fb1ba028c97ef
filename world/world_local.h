#pragma once
// What the world's files share and the rest of the program does not see.

#include "gameset/gameset.h"
#include "world/world.h"

// The object and everything below it, children first, children in list order.
std::vector<GameObject*> childrenFirstOrder(GameObject* root);

// Intrusive object lists: links is the member of GameObject that links the list.
void listAppend(ObjectList& list, GameObject* object, ListLinks GameObject::*links);
// Takes the object out of whatever list its links say it is in (nothing when none).
void listRemove(GameObject* object, ListLinks GameObject::*links);

// Removes the object from both sides of every association of the category.
void dissociateEverything(GameObject* object, int category);
// Takes the object out of the referencer lists for good, and sends its referencers back to the
// non-referencing objects.
void releaseReferencers(GameObject* object);

// Puts a new object on the tile of its position (it has no children yet).
void registerInGrid(GameObject* object);
// Takes the object out of its tile or the outside list.
void unlinkFromGrid(GameObject* object);
