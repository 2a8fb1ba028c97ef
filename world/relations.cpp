// What ties objects together: aliases, associations, diplomacy and referencers, and the object
// lists they are kept in.

#include <algorithm>

#include "world/world_local.h"

namespace {

// Returned by reference when an object has no lists for a category, so lookups never need to
// create them.
const std::vector<GameObject*> kNoObjects;

std::vector<ObjectHandle>* aliasList(int alias) {
    // Negative or undeclared aliases give null, and every caller then does nothing.
    if (alias < 0 || size_t(alias) >= world.aliasMembers.size()) return nullptr;
    return &world.aliasMembers[size_t(alias)];
}

AssociationLists& associationLists(GameObject* object, int category) {
    // Grows the object's list of categories on demand to category + 1 entries. The category must
    // not be negative.
    if (object->associations.size() <= size_t(category)) object->associations.resize(size_t(category) + 1);
    return object->associations[size_t(category)];
}

const AssociationLists* existingAssociationLists(const GameObject* object, int category) {
    // Unlike associationLists, this never grows the vector, so read-only lookups leave objects
    // unchanged.
    if (category < 0 || size_t(category) >= object->associations.size()) return nullptr;
    return &object->associations[size_t(category)];
}

// Removes the first entry of the object from a list.
void eraseFirst(std::vector<GameObject*>& list, const GameObject* object) {
    // Removing only the first entry is enough, because associate never records the same pair
    // twice.
    auto entry = std::find(list.begin(), list.end(), object);
    if (entry != list.end()) list.erase(entry);
}

DiplomaticStatus* statusEntry(const GameObject* a, const GameObject* b) {
    ObjectHandle first = handleOf(a), second = handleOf(b);
    // Matches the pair in either order by comparing handles, scanning all statuses linearly.
    for (DiplomaticStatus& entry : world.statuses)
        if ((entry.first == first && entry.second == second) ||
            (entry.first == second && entry.second == first))
            return &entry;
    return nullptr;
}

}  // namespace

void listAppend(ObjectList& list, GameObject* object, ListLinks GameObject::*links) {
    // The member pointer selects which link set is used, so one object can sit in the table,
    // reference and tile lists at once. Callers remove the object from its current list first,
    // because these links are overwritten here.
    ListLinks& link = object->*links;
    link.list = &list;
    link.previous = list.last;
    link.next = nullptr;
    if (list.last)
        (list.last->*links).next = object;
    else
        list.first = object;
    list.last = object;
    ++list.count;
}

void listRemove(GameObject* object, ListLinks GameObject::*links) {
    ListLinks& link = object->*links;
    // An object that is in no list is left alone. Resetting the links at the end makes a second
    // removal do nothing.
    if (!link.list) return;
    ObjectList& list = *link.list;
    if (link.previous)
        (link.previous->*links).next = link.next;
    else
        list.first = link.next;
    if (link.next)
        (link.next->*links).previous = link.previous;
    else
        list.last = link.previous;
    --list.count;
    link = ListLinks{};
}

// ---- Aliases ----

void addToAlias(GameObject* object, int alias) {
    std::vector<ObjectHandle>* members = aliasList(alias);
    if (!members || isInAlias(object, alias)) return;
    // Stores a handle, so a removed member becomes a stale entry rather than a dangling pointer.
    members->push_back(handleOf(object));
}

void removeFromAlias(GameObject* object, int alias) {
    std::vector<ObjectHandle>* members = aliasList(alias);
    if (!members) return;
    // Removes only the first entry that resolves to the object. Stale entries stay until
    // purgeAlias runs.
    auto entry = std::find_if(members->begin(), members->end(),
                              [&](ObjectHandle member) { return resolve(member) == object; });
    if (entry != members->end()) members->erase(entry);
}

void clearAlias(int alias) {
    if (std::vector<ObjectHandle>* members = aliasList(alias)) members->clear();
}

bool isInAlias(const GameObject* object, int alias) {
    std::vector<ObjectHandle>* members = aliasList(alias);
    if (!members || !object) return false;
    return std::any_of(members->begin(), members->end(),
                       [&](ObjectHandle member) { return resolve(member) == object; });
}

void purgeAlias(int alias) {
    std::vector<ObjectHandle>* members = aliasList(alias);
    if (!members) return;
    // Drops every handle whose object is gone or whose slot has been reused.
    members->erase(std::remove_if(members->begin(), members->end(),
                                  [](ObjectHandle member) { return !resolve(member); }),
                   members->end());
}

// ---- Associations ----

void associate(GameObject* object, int category, GameObject* other) {
    // The link runs one way. For example, associate(A, 2, B) puts B in A's associates and A in B's
    // associators for category 2. A repeated pair is ignored.
    if (category < 0 || !other) return;
    std::vector<GameObject*>& associates = associationLists(object, category).associates;
    if (std::find(associates.begin(), associates.end(), other) != associates.end()) return;
    associates.push_back(other);
    associationLists(other, category).associators.push_back(object);
}

void dissociateCategory(GameObject* object, int category) {
    if (category < 0 || size_t(category) >= object->associations.size()) return;
    // The associates are moved out before the loop, so this object's list is empty while the
    // others are updated. Incoming links from associators are kept.
    std::vector<GameObject*> associates = std::move(object->associations[size_t(category)].associates);
    object->associations[size_t(category)].associates.clear();
    for (GameObject* other : associates)
        eraseFirst(other->associations[size_t(category)].associators, object);
}

void dissociate(GameObject* object, int category, GameObject* other) {
    // Does nothing when the object has no lists for the category, or when other is not among its
    // associates.
    if (category < 0 || size_t(category) >= object->associations.size()) return;
    std::vector<GameObject*>& associates = object->associations[size_t(category)].associates;
    auto entry = std::find(associates.begin(), associates.end(), other);
    if (entry == associates.end()) return;
    associates.erase(entry);
    eraseFirst(other->associations[size_t(category)].associators, object);
}

const std::vector<GameObject*>& associatesOf(const GameObject* object, int category) {
    const AssociationLists* lists = existingAssociationLists(object, category);
    return lists ? lists->associates : kNoObjects;
}

const std::vector<GameObject*>& associatorsOf(const GameObject* object, int category) {
    const AssociationLists* lists = existingAssociationLists(object, category);
    return lists ? lists->associators : kNoObjects;
}

void dissociateEverything(GameObject* object, int category) {
    // Cuts outgoing links first, then incoming ones. The category must be below the object's
    // number of categories, because the associators are indexed without a check.
    dissociateCategory(object, category);
    std::vector<GameObject*> associators = std::move(object->associations[size_t(category)].associators);
    object->associations[size_t(category)].associators.clear();
    for (GameObject* other : associators)
        eraseFirst(other->associations[size_t(category)].associates, object);
}

// ---- Diplomacy ----

int getDiplomaticStatus(const GameObject* a, const GameObject* b) {
    const DiplomaticStatus* entry = statusEntry(a, b);
    // Pairs without an entry get the game set's default status.
    return entry ? entry->status : gameSet.defaultDiplomaticStatus;
}

void setDiplomaticStatus(GameObject* a, GameObject* b, int status) {
    if (DiplomaticStatus* entry = statusEntry(a, b)) {
        entry->status = status;
        return;
    }
    // A new entry stores the lower id first. For example, ids 9 and 4 are stored as (4, 9).
    // statusEntry matches either order.
    if (b->id < a->id) std::swap(a, b);
    world.statuses.push_back({handleOf(a), handleOf(b), status});
}

void addDiplomaticOffer(GameObject* from, GameObject* to, int status) {
    // Offers are always appended and keep their direction, so the same offer can be recorded
    // twice.
    world.offers.push_back({handleOf(from), handleOf(to), status});
}

// ---- Referencers ----

void registerReferencer(GameObject* object, GameObject* target) {
    // Moves the object out of whatever reference list it is in, either nonReferencing or another
    // target's referencers. An object therefore refers to at most one target.
    listRemove(object, &GameObject::referenceLinks);
    object->referenceTarget = target;
    listAppend(target->referencers, object, &GameObject::referenceLinks);
}

void dropReferencer(GameObject* object) {
    listRemove(object, &GameObject::referenceLinks);
    object->referenceTarget = nullptr;
    listAppend(world.nonReferencing, object, &GameObject::referenceLinks);
}

void releaseReferencers(GameObject* object) {
    // The object being released leaves its own list and is not put into nonReferencing.
    listRemove(object, &GameObject::referenceLinks);
    object->referenceTarget = nullptr;
    while (GameObject* referencer = object->referencers.first) dropReferencer(referencer);
}
