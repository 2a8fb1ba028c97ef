// The object table, the tree operations and the id index.

#include <algorithm>

#include "gameset/gameset.h"
#include "orders/game_time.h"
#include "script/script.h"
#include "shell/random.h"
#include "world/world_local.h"

// The single world that every function here reads and changes; clearWorld replaces it with a fresh
// one and keeps only the table, cursor, nextUniqueId and saveEdition.
World world;

namespace {

// ---- Id index ----

void indexId(GameObject* object) {
    // A new id becomes the head of its index entry. A repeated id pushes the object onto the front
    // of that id's chain, so the chain runs newest first, not in tree order.
    auto [entry, added] = world.idIndex.try_emplace(object->id, object);
    if (!added) {
        object->nextWithSameId = entry->second;
        entry->second = object;
    }
}

// Unlinks the object from its id's chain. The head is replaced by its successor, or the entry is
// erased when the chain empties. An object found neither at the head nor in the chain leaves the
// index unchanged.
void unindexId(GameObject* object) {
    auto entry = world.idIndex.find(object->id);
    if (entry == world.idIndex.end()) return;
    if (entry->second == object) {
        if (object->nextWithSameId)
            entry->second = object->nextWithSameId;
        else
            world.idIndex.erase(entry);
    } else {
        GameObject* before = entry->second;
        while (before->nextWithSameId && before->nextWithSameId != object) before = before->nextWithSameId;
        if (before->nextWithSameId) before->nextWithSameId = object->nextWithSameId;
    }
    // Clears the link so that no stale successor stays on the removed object.
    object->nextWithSameId = nullptr;
}

// The object and its ancestors, the root first.
std::vector<const GameObject*> pathFromRoot(const GameObject* object) {
    std::vector<const GameObject*> path;
    for (; object; object = object->parent) path.push_back(object);
    std::reverse(path.begin(), path.end());
    return path;
}

// Whether a comes before b in a depth-first walk of their common tree, each object before its
// children. Only needed when several objects share an id.
bool comesFirst(const GameObject* a, const GameObject* b) {
    // Compares at the first level where the two root paths split. For example, with paths [L, P,
    // a] and [L, Q, b], common is 1, so the order of P and Q under L decides.
    std::vector<const GameObject*> pathA = pathFromRoot(a), pathB = pathFromRoot(b);
    size_t common = 0;
    while (common < pathA.size() && common < pathB.size() && pathA[common] == pathB[common]) ++common;
    // An ancestor comes before everything below it, because each object precedes its children.
    if (common == pathA.size()) return true;  // a is b or above it
    // Here b is a proper ancestor of a, so a comes after it.
    if (common == pathB.size()) return false;
    return pathA[common]->indexInParent < pathB[common]->indexInParent;
}

bool isBelowOrSame(const GameObject* object, const GameObject* root) {
    // Most lookups ask about a direct child; the walk up is for the rest.
    if (object == root || object->parent == root) return true;
    for (const GameObject* up = object->parent; up; up = up->parent)
        if (up == root) return true;
    return false;
}

// The first object of the id's chain for which accept holds, in depth-first order.
template <class Accept>
GameObject* firstInTreeOrder(uint32_t id, Accept&& accept) {
    // Checks every object that carries the id and keeps the earliest accepted one. The cost grows
    // with the chain length times the tree depth.
    auto entry = world.idIndex.find(id);
    if (entry == world.idIndex.end()) return nullptr;
    GameObject* best = nullptr;
    for (GameObject* candidate = entry->second; candidate; candidate = candidate->nextWithSameId)
        if (accept(candidate) && (!best || comesFirst(candidate, best))) best = candidate;
    return best;
}

// Only objects in the level tree count, so an id used only outside that tree can be handed out
// again.
bool idTakenInLevelTree(uint32_t id) {
    auto entry = world.idIndex.find(id);
    if (entry == world.idIndex.end()) return false;
    for (GameObject* candidate = entry->second; candidate; candidate = candidate->nextWithSameId)
        if (candidate->inLevelTree) return true;
    return false;
}

// ---- Table ----

void ensureTable() {
    // Allocates all kObjectTableSize slots as null the first time the table is needed.
    if (world.table.empty()) world.table.assign(kObjectTableSize, nullptr);
}

// Takes the cursor's slot or the next free one after it; -1 when the table is full.
int32_t takeSlot(GameObject* object) {
    ensureTable();
    // Stopping here when every slot is occupied guarantees that the probe below finds a free slot
    // and ends.
    if (world.occupied == kObjectTableSize) return -1;
    uint32_t slot = world.cursor;
    while (world.table[slot]) slot = (slot + 1) % kObjectTableSize;
    world.table[slot] = object;
    ++world.occupied;
    // The cursor moves past the slot just taken. A freed slot is therefore handed out again only
    // after the cursor has wrapped round to it.
    world.cursor = (slot + 1) % kObjectTableSize;
    return int32_t(slot);
}

void freeSlot(GameObject* object) {
    // A null slot makes every handle to it resolve to nullptr. The object also leaves the
    // allObjects list.
    world.table[size_t(object->slot)] = nullptr;
    --world.occupied;
    listRemove(object, &GameObject::tableLinks);
}

// ---- Tree ----

void appendChild(GameObject* parent, GameObject* child) {
    child->parent = parent;
    // indexInParent always equals the child's position in children, which comesFirst and
    // unlinkFromParent rely on.
    child->indexInParent = uint32_t(parent->children.size());
    parent->children.push_back(child);
}

void unlinkFromParent(GameObject* object) {
    GameObject* parent = object->parent;
    if (!parent) return;
    std::vector<GameObject*>& siblings = parent->children;
    // Removes the object by its stored position, then renumbers the later siblings. For example,
    // removing B from [A, B, C] leaves C at index 1.
    siblings.erase(siblings.begin() + object->indexInParent);
    for (size_t i = object->indexInParent; i < siblings.size(); ++i) siblings[i]->indexInParent = uint32_t(i);
    object->parent = nullptr;
}

void markLevelTree(GameObject& root, bool inTree) {
    forEachInTree(root, [&](GameObject& object) { object.inLevelTree = inTree; });
}

// Removes one object whose children are gone already: its associations on both sides, its
// referencer links, its tile entry, slot and id. Only the root of a removal leaves its parent's
// children; the others' parents go with them.
void removeSingleObject(GameObject* object, bool isRoot) {
    // Each category's associations are cut in both directions before the lists are cleared, so no
    // other object keeps a pointer to this one.
    for (size_t category = 0; category < object->associations.size(); ++category)
        dissociateEverything(object, int(category));
    object->associations.clear();
    releaseReferencers(object);
    unlinkFromGrid(object);
    freeSlot(object);
    unindexId(object);
    // Only the root of a removal unlinks from its parent. The other parents are deleted later in
    // the same children-first pass.
    if (isRoot) unlinkFromParent(object);
    // Removing the level object, or any tree that contains it, leaves the world without a level.
    if (world.level == object) world.level = nullptr;
    delete object;
}

}  // namespace

bool hasDefaultModel(const CObjectDefinition& definition, int subtype, int appearance) {
    // Out-of-range subtypes and appearances count as having no default model.
    if (subtype < 0 || size_t(subtype) >= definition.subtypes.size()) return false;
    const std::vector<Appearance>& appearances = definition.subtypes[size_t(subtype)].appearances;
    return appearance >= 0 && size_t(appearance) < appearances.size() &&
           appearances[size_t(appearance)].defaultModel;
}

std::vector<GameObject*> childrenFirstOrder(GameObject* root) {
    std::vector<GameObject*> order;
    // Uses an explicit stack of (object, index of next child) pairs instead of recursion. For
    // example, R with children A (which has child A1) and B yields A1, A, B, R.
    std::vector<std::pair<GameObject*, size_t>> pending{{root, 0}};
    while (!pending.empty()) {
        // The reference is used before push_back can move the stack's storage. It is rebound on
        // the next pass.
        auto& [object, next] = pending.back();
        if (next < object->children.size()) {
            GameObject* child = object->children[next++];
            pending.push_back({child, 0});
        } else {
            order.push_back(object);
            pending.pop_back();
        }
    }
    return order;
}

int GameObject::objectClass() const {
    // An object without a definition reports class 0.
    return definition ? definition->objectClass : 0;
}

void clearWorld() {
    ensureTable();
    // Deletes every object in allObjects without unlinking lists or relations, because the whole
    // World is replaced just below.
    for (GameObject* object = world.allObjects.first; object;) {
        GameObject* next = object->tableLinks.next;
        world.table[size_t(object->slot)] = nullptr;
        delete object;
        object = next;
    }
    // Keeping nextUniqueId means ids made with kNewId keep rising across the clear. The table, now
    // all null, and the cursor carry over.
    World kept;
    kept.table = std::move(world.table);
    kept.cursor = world.cursor;
    kept.nextUniqueId = world.nextUniqueId;
    kept.saveEdition = world.saveEdition;
    world = std::move(kept);
    allocateAliasLists();
    resetGameTime();
}

void allocateAliasLists() {
    // Creates one empty handle list per alias declared in the game set, discarding any existing
    // members.
    world.aliasMembers.assign(gameSet.aliases.count, {});
}

GameObject* createObject(CObjectDefinition& definition, GameObject* parent, int64_t id) {
    auto object = std::make_unique<GameObject>();
    // When the table is full this returns nullptr, and the unique_ptr deletes the unused object.
    int32_t slot = takeSlot(object.get());
    if (slot < 0) return nullptr;
    GameObject* made = object.release();
    made->slot = slot;
    listAppend(world.allObjects, made, &GameObject::tableLinks);
    if (parent) {
        appendChild(parent, made);
        // A child joins the level tree exactly when its parent is in it.
        made->inLevelTree = parent->inLevelTree;
    }
    if (id == kNewId) {
        // Picks the first id at or after nextUniqueId that is not used in the level tree. For
        // example, with nextUniqueId 40 and ids 40 and 41 taken, the object gets 42 and
        // nextUniqueId becomes 43. An explicit id is taken as given, even when it is a duplicate.
        uint32_t candidate = world.nextUniqueId;
        while (idTakenInLevelTree(candidate)) ++candidate;
        made->id = candidate;
        world.nextUniqueId = candidate + 1;
    } else {
        made->id = uint32_t(id);
    }
    indexId(made);
    made->definition = &definition;
    made->scale[0] = definition.scale[0];
    made->scale[1] = definition.scale[1];
    made->scale[2] = definition.scale[2];
    // Reads the definition set just above, so the definition must be assigned first.
    chooseSubtypeAndAppearance(made);
    made->colourIndex = parent ? parent->colourIndex : 0;
    made->drawnWithModel = definition.drawnWithModel;
    // A player object refers to itself as its player; every other object inherits its parent's
    // player.
    if (definition.objectClass == kPlayer)
        made->player = handleOf(made);
    else if (parent)
        made->player = parent->player;
    if (definition.objectClass == kLevel || definition.objectClass == kPlayer) made->name = u"(No name)";
    // Without a grid the object is not placed; rebuildTileGrid places the whole level tree later.
    if (world.tileGrid.exists) registerInGrid(made);
    listAppend(world.nonReferencing, made, &GameObject::referenceLinks);
    made->animation.startTime = gameTimeMilliseconds();
    // Runs last, so the equation sees the object with its definition, parent, player and items
    // already set. A negative equation index means none.
    if (definition.sightRangeEquation >= 0) {
        ScriptContext context;
        context.self = handleOf(made);
        setItem(made, kActualSightRangeItem, evaluateEquation(definition.sightRangeEquation, context));
    }
    return made;
}

void removeObject(GameObject* object) {
    if (!object) return;
    // Removes objects in children-first order, so each object goes after all of its descendants,
    // as removeSingleObject requires. A null object is ignored.
    for (GameObject* each : childrenFirstOrder(object)) removeSingleObject(each, each == object);
}

GameObject* duplicateObject(GameObject* object) {
    // The copy gets a fresh id under the same parent. Associations, aliases, indexed items, the
    // name and the children are not copied.
    GameObject* copy = createObject(*object->definition, object->parent);
    if (!copy) return nullptr;
    copy->placement = object->placement;
    std::copy(std::begin(object->scale), std::end(object->scale), copy->scale);
    // Clamps the copied position into the playable area and places the copy in the grid. It sends
    // no tile events and keeps the copied height.
    followTerrain(copy, false, false);
    // Overwrites the random subtype and appearance that createObject chose.
    copy->subtype = object->subtype;
    copy->appearance = object->appearance;
    copy->items = object->items;
    copy->colourIndex = object->colourIndex;
    return copy;
}

void convertObject(GameObject* object, CObjectDefinition& definition) {
    const std::vector<PhysicalSubtype>& oldSubtypes = object->definition->subtypes;
    // Remembers the name of the old subtype, or kDefaultSubtype when the subtype is out of range.
    int nameIndex = object->subtype >= 0 && size_t(object->subtype) < oldSubtypes.size()
                        ? oldSubtypes[size_t(object->subtype)].nameIndex
                        : kDefaultSubtype;
    object->definition = &definition;
    chooseSubtypeAndAppearance(object);
    // When the new definition has a subtype with the same name, the first such subtype replaces
    // the random one. Otherwise the random choice stays.
    if (nameIndex != kDefaultSubtype) {
        for (size_t i = 0; i < definition.subtypes.size(); ++i) {
            if (definition.subtypes[i].nameIndex != nameIndex) continue;
            object->subtype = int(i);
            break;
        }
    }
    AnimationState& animation = object->animation;
    // Looping is always turned back on. A tagged animation is also restarted untagged from the
    // current game time.
    animation.loop = 1;
    if (animation.tag != 0) {
        animation.tag = 0;
        animation.variant = 0;
        animation.startTime = gameTimeMilliseconds();
        animation.finished = 0;
    }
}

void reparentObject(GameObject* object, GameObject* newParent) {
    // Refuses null objects, objects without a parent, and a move under the object itself or one of
    // its descendants, which would create a cycle.
    if (!object || !object->parent || !newParent || isBelowOrSame(newParent, object)) return;
    unlinkFromParent(object);
    appendChild(newParent, object);
    forEachInTree(*object, [&](GameObject& each) {
        each.inLevelTree = newParent->inLevelTree;
        // A player object keeps its own colour and player, but still takes the level-tree flag.
        // Only this object is skipped, not its subtree.
        if (each.objectClass() == kPlayer) return;
        each.colourIndex = each.parent->colourIndex;
        each.player = each.parent->player;
    });
}

void setLevelObject(GameObject* object) {
    // Clears the flag on the old tree before setting it on the new one. A null object leaves no
    // object in the level tree.
    if (world.level) markLevelTree(*world.level, false);
    world.level = object;
    if (object) markLevelTree(*object, true);
}

GameObject* findObjectById(uint32_t id) {
    // Searches the level tree only. When several objects share the id, the one first in
    // depth-first order wins.
    return firstInTreeOrder(id, [](const GameObject* candidate) { return candidate->inLevelTree; });
}

GameObject* findObjectInTree(GameObject* root, uint32_t id) {
    if (!root) return nullptr;
    // The root itself is checked directly, without the index.
    if (root->id == id) return root;
    return firstInTreeOrder(id, [&](const GameObject* candidate) { return isBelowOrSame(candidate, root); });
}

ObjectHandle handleOf(const GameObject* object) {
    return object ? ObjectHandle{object->slot, object->id} : ObjectHandle{};
}

GameObject* resolve(ObjectHandle handle) {
    // A negative or out-of-range slot, or a table not yet allocated, resolves to nothing.
    if (handle.slot < 0 || uint32_t(handle.slot) >= kObjectTableSize || world.table.empty()) return nullptr;
    GameObject* object = world.table[size_t(handle.slot)];
    // A reused slot fails the id check. For example, handle {5, 17} gives nullptr once slot 5
    // holds the object with id 30.
    return object && object->id == handle.id ? object : nullptr;
}

float getItem(const GameObject* object, int item) {
    // The object's own value overrides its definition's starting item. An item in neither place
    // reads as 0.
    for (const auto& [ownItem, value] : object->items)
        if (ownItem == item) return value;
    const std::vector<float>& starting = object->definition->startingItems;
    return item >= 0 && size_t(item) < starting.size() ? starting[size_t(item)] : 0.0f;
}

void setItem(GameObject* object, int item, float value) {
    // Updates the value in place when the item exists, and appends a new pair otherwise.
    for (auto& [ownItem, ownValue] : object->items) {
        if (ownItem != item) continue;
        ownValue = value;
        return;
    }
    object->items.emplace_back(item, value);
}

float getIndexedItem(const GameObject* object, int item, int index) {
    // Unset entries read as 0, with no fallback to the definition.
    for (const IndexedItemValue& entry : object->indexedItems)
        if (entry.item == item && entry.index == index) return entry.value;
    return 0.0f;
}

void setIndexedItem(GameObject* object, int item, int index, float value) {
    for (IndexedItemValue& entry : object->indexedItems) {
        if (entry.item != item || entry.index != index) continue;
        entry.value = value;
        return;
    }
    object->indexedItems.push_back({item, index, value});
}

void chooseSubtypeAndAppearance(GameObject* object) {
    const CObjectDefinition& definition = *object->definition;
    int count = int(definition.subtypes.size());
    // With fewer than two subtypes this gives 0. Otherwise subtype 0 is never chosen; with 4
    // subtypes the result is 1 + r % 3, which is 1 to 3.
    object->subtype = count < 2 ? 0 : 1 + randomNumber() % (count - 1);
    bool declared = object->appearance >= 0 && uint32_t(object->appearance) < gameSet.appearanceTags.count;
    // Keeps the current appearance when it is a declared tag that has a default model for the
    // chosen subtype.
    if (declared && hasDefaultModel(definition, object->subtype, object->appearance)) return;
    object->appearance = 0;
    // Otherwise takes the first tag with a default model, or 0 when there is none.
    for (int tag = 0; tag < int(gameSet.appearanceTags.count); ++tag) {
        if (!hasDefaultModel(definition, object->subtype, tag)) continue;
        object->appearance = tag;
        return;
    }
}

void addIndividualReaction(GameObject* object, int reaction) {
    std::vector<int>& reactions = object->individualReactions;
    // Adds a reaction only once, so the list holds no duplicates.
    if (std::find(reactions.begin(), reactions.end(), reaction) == reactions.end())
        reactions.push_back(reaction);
}

void removeIndividualReaction(GameObject* object, int reaction) {
    std::vector<int>& reactions = object->individualReactions;
    // Removes every occurrence of the reaction.
    reactions.erase(std::remove(reactions.begin(), reactions.end(), reaction), reactions.end());
}
