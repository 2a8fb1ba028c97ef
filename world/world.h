#pragma once
// The game world: every object of a level in one tree under the level object, the object table
// through which handles resolve, and the world-level state that ties objects together (aliases,
// associations, diplomacy, referencers and the tile grid that places objects on the map).
//
// Objects are owned by the world: createObject makes them, removeObject destroys them. Anything
// that keeps a reference across frames keeps an ObjectHandle.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "orders/orders.h"
#include "render/camera.h"
#include "world/ai_controller.h"
#include "world/object_handle.h"

struct CObjectDefinition;
struct GameObject;

// Object flags; a new object has 0xE0.
constexpr uint32_t kFlagReconnaissance = 0x01;  // players only
constexpr uint32_t kFlagFogOfWar = 0x02;        // players only
constexpr uint32_t kFlagTerminated = 0x04;
constexpr uint32_t kFlagPlayerTerminated = 0x08;
constexpr uint32_t kFlagSelected = 0x10;  // selected in the editor
constexpr uint32_t kFlagSelectable = 0x20;
constexpr uint32_t kFlagTargetable = 0x40;
constexpr uint32_t kFlagRenderable = 0x80;
constexpr uint32_t kNewObjectFlags = 0xE0;

constexpr uint32_t kObjectTableSize = 1u << 20;
constexpr int64_t kNewId = -1;  // createObject: take the next unique id

// Position x, y (height), z in metres and orientation in radians (the second angle is the yaw),
// each followed by a float nobody uses. An object with yaw θ faces (sin θ, −cos θ) in (x, z).
struct Placement {
    float position[3] = {0.0f, 0.0f, 0.0f};
    float unusedAfterPosition = 0.0f;
    float orientation[3] = {0.0f, 0.0f, 0.0f};
    float unusedAfterOrientation = 0.0f;
};

// An ordered list of objects linked through the objects themselves, so that an object leaves it
// in constant time. Which list an object is in is recorded in its links.
struct ObjectList {
    GameObject* first = nullptr;
    GameObject* last = nullptr;
    uint32_t count = 0;
};
struct ListLinks {
    GameObject* previous = nullptr;
    GameObject* next = nullptr;
    ObjectList* list = nullptr;  // null: in no list
};

// One associate category of one object: whom it is associated with, and who is associated with
// it. An entry on one side always has its partner entry on the other object's opposite side.
struct AssociationLists {
    std::vector<GameObject*> associates;
    std::vector<GameObject*> associators;
};

struct IndexedItemValue {
    int item = 0;
    int index = 0;
    float value = 0.0f;
};

struct AnimationState {
    int tag = 0;
    int variant = 0;
    int32_t startTime = 0;  // whole milliseconds of game time
    uint8_t loop = 1;
    uint8_t finished = 0;
};

// The state of one client (CLIENT_STATE of a savegame): the player it controls and its camera.
struct ClientState {
    ObjectHandle player;
    int32_t updateId = 0;
    CameraPose camera;
    CameraPose storedCamera{-1.0f};  // absent while its x is negative
    int playbackState = 0;           // 0 none, 1 camera path, 2 camera interpolation
    // Camera path playback (state 1): the declared path and how long it has played. The camera
    // code starts and advances it; the savegame only keeps it.
    int cameraPath = -1;
    uint32_t pathElapsedMilliseconds = 0;
    std::vector<CameraPose> pathKeyframes;
    std::vector<int64_t> pathTimes;  // cumulative milliseconds of each keyframe; the first is 0
    // Camera interpolation (state 2): the pose it moves to, over how many seconds, and how far.
    CameraPose interpolationTarget;
    float interpolationDuration = 0.0f;
    float interpolationElapsed = 0.0f;
    bool diplomacyWindowEnabled = false;
    bool diplomaticReportWindowEnabled = false;
    bool tributesWindowEnabled = false;
};

// What a spawning object hands on to the objects it creates (PARAM_BLOCK of a savegame): an order
// to give them, an object for that order, and where to go and look. Only savegames make one.
struct ParameterBlock {
    int order = -1;  // declared order, -1 none
    ObjectHandle object;
    float destination[2] = {-1.0f, 0.0f};     // x, z; absent while x is negative
    float positionToFace[2] = {-1.0f, 0.0f};  // x, z; absent while x is negative
};

struct GameObject {
    uint32_t id = 0;
    int32_t slot = -1;
    GameObject* parent = nullptr;  // null only for a root (the level object)
    std::vector<GameObject*> children;
    uint32_t indexInParent = 0;  // position in the parent's children
    CObjectDefinition* definition = nullptr;
    Placement placement;
    float scale[3] = {1.0f, 1.0f, 1.0f};
    int subtype = 0;                           // index into the definition's physical subtypes
    int appearance = 0;                        // appearance tag
    std::vector<std::pair<int, float>> items;  // own item values in insertion order
    std::vector<IndexedItemValue> indexedItems;
    int32_t colourIndex = 0;
    bool drawnWithModel = false;
    uint32_t flags = kNewObjectFlags;
    std::vector<int32_t> rectangles;             // four values per RECTANGLE line
    std::vector<AssociationLists> associations;  // by associate category, grown on first use
    uint32_t nextOrderId = 0;
    OrderQueue orderQueue;  // the front order is the one being carried out
    int32_t disableCount = 0;
    std::vector<int> individualReactions;  // reaction indices in order
    ObjectHandle player;                   // itself for a PLAYER, empty for the level
    std::optional<std::u16string> name;
    std::vector<std::pair<int32_t, int32_t>> zoneTiles;  // (column, row) of a TERRAIN_ZONE
    ClientState* clientState = nullptr;                  // players: the client controlling them
    std::unique_ptr<ParameterBlock> parameterBlock;      // usually none
    std::unique_ptr<AIController> aiController;          // players: kept and saved, nothing acts on it
    float startCameraPosition[3] = {0.0f, 0.0f, 0.0f};
    float startCameraOrientation[3] = {0.0f, 0.0f, 0.0f};  // pitch, yaw, and 0
    AnimationState animation;

    // Bookkeeping of the world; read it, never write it.
    ListLinks tableLinks;                   // in the list of all objects
    ListLinks tileLinks;                    // in a tile's object list or the outside list
    ListLinks referenceLinks;               // in the non-referencing objects or a target's referencers
    GameObject* referenceTarget = nullptr;  // the object it is registered as a referencer of
    ObjectList referencers;
    bool inLevelTree = false;              // the level object or below it
    GameObject* nextWithSameId = nullptr;  // the id index's chain

    // The class number (LEVEL 5 ... TERRAIN_ZONE 17), from the definition.
    int objectClass() const;
};

// A 5 × 5 metre tile of the playable area: the objects standing on it and the zones covering it.
struct TileEntry {
    ObjectList objects;
    std::vector<ObjectHandle> zones;
};

struct TileGrid {
    bool exists = false;
    int columns = 0, rows = 0;     // the playable area's size in tiles
    std::vector<TileEntry> tiles;  // column + row × columns
    ObjectList outside;            // objects outside the grid

    // The tile at (column, row), or null outside the grid.
    TileEntry* at(int column, int row);
};

struct DiplomaticStatus {
    ObjectHandle first;  // the object with the smaller id
    ObjectHandle second;
    int status = 0;  // rung of the diplomatic ladder
};

struct DiplomaticOffer {
    ObjectHandle from;
    ObjectHandle to;
    int status = 0;
};

struct World {
    GameObject* level = nullptr;
    uint32_t nextUniqueId = 0;  // NEXT_UNIQUE_ID: the first id tried for a new object
    uint32_t gameType = 0;
    int saveEdition = 0;  // 1 first edition layout, 2 second edition; 0 behaves like 1
    std::optional<std::u16string> campaignName;
    std::optional<std::u16string> serverName;
    std::vector<ObjectHandle> humanPlayers;
    int32_t updateId = 0;
    float nextUpdateTimeStamp = 0.0f;
    std::vector<DiplomaticStatus> statuses;  // one per unordered pair
    std::vector<DiplomaticOffer> offers;
    std::vector<std::vector<ObjectHandle>> aliasMembers;  // per declared alias
    std::vector<std::unique_ptr<ClientState>> clientStates;
    ClientState* controlledClient = nullptr;
    ObjectList nonReferencing;  // objects registered as nobody's referencer
    std::vector<ObjectHandle> editorSelection;  // what the user selected in the editor, in order
    TileGrid tileGrid;

    // The object table: slots are filled from a rotating cursor.
    std::vector<GameObject*> table;
    uint32_t cursor = 0;
    uint32_t occupied = 0;
    ObjectList allObjects;  // every object in the table, in order of creation
    // The objects of each id, so that ids are found without walking the tree.
    std::unordered_map<uint32_t, GameObject*> idIndex;
};

extern World world;

// ---- Table, tree and ids ----------------------------------------------------------------------

// Destroys every object and empties the world-level state that refers to objects (level, players,
// aliases, diplomacy, client states, the tile grid); the game clock stops at 0. The next unique
// id, the save edition and the table cursor stay. Alias lists are made for the loaded game set.
void clearWorld();
// One empty member list per alias of the loaded game set.
void allocateAliasLists();

// Makes an object of the definition, appended to parent's children (null: a root), with the given
// id or, for kNewId, the next id that no object of the level tree has. Returns null, creating
// nothing, when all 2^20 table slots are taken. Sends no event.
GameObject* createObject(CObjectDefinition& definition, GameObject* parent, int64_t id = kNewId);
// Removes the object and everything below it, children first, without events. Handles to them
// stop resolving.
void removeObject(GameObject* object);
// A new object with the object's definition, parent, placement, scale, subtype, appearance, own
// item values and colour (the editor's "Duplicate selection"); null when the table is full.
GameObject* duplicateObject(GameObject* object);
// Gives the object another definition, keeping its subtype name where the new one has it.
void convertObject(GameObject* object, CObjectDefinition& definition);
// Moves the object to the end of newParent's children; everything below it takes the colour and
// player of its new parent. Does nothing for a root, and for a new parent that is the object
// itself or lies below it (that would cut the branch off the tree).
void reparentObject(GameObject* object, GameObject* newParent);
// Makes the object the level object, the root of the tree that ids are searched in.
void setLevelObject(GameObject* object);

// The id of the local player: the player the game text windows, clips and their sequences act for.
constexpr uint32_t kLocalPlayerId = 1027;

// The first object with the id, depth first from the level object (each object before its
// children), or null.
GameObject* findObjectById(uint32_t id);
// The same search below root: root itself when its id matches, otherwise the first object with
// the id found depth first below it; null when none.
GameObject* findObjectInTree(GameObject* root, uint32_t id);

ObjectHandle handleOf(const GameObject* object);
// The object a handle refers to, or null once it is gone (also for the empty handle).
GameObject* resolve(ObjectHandle handle);

// Visits the object and everything below it, each object before its children, children in list
// order. The tree must not change during the walk.
template <class Visit>
void forEachInTree(GameObject& root, Visit&& visit) {
    std::vector<GameObject*> pending{&root};
    while (!pending.empty()) {
        GameObject* object = pending.back();
        pending.pop_back();
        visit(*object);
        for (auto child = object->children.rbegin(); child != object->children.rend(); ++child)
            pending.push_back(*child);
    }
}

// ---- Per-object state -------------------------------------------------------------------------

// The object's own value of the item, else its definition's starting value (0 for an unknown item).
float getItem(const GameObject* object, int item);
// Overwrites the own value or appends a new one.
void setItem(GameObject* object, int item, float value);
// The value of (item, index), 0 when never set.
float getIndexedItem(const GameObject* object, int item, int index);
void setIndexedItem(GameObject* object, int item, int index, float value);

// Whether that appearance of that subtype of the definition has a default model.
bool hasDefaultModel(const CObjectDefinition& definition, int subtype, int appearance);
// Subtype: one of the definition's other subtypes at random (never "Default" when others exist).
// Appearance: the current one when the subtype gives it a default model, else the lowest tag that
// has one, else 0.
void chooseSubtypeAndAppearance(GameObject* object);

// Appends the reaction unless present; removes it.
void addIndividualReaction(GameObject* object, int reaction);
void removeIndividualReaction(GameObject* object, int reaction);

// ---- Aliases, associations, diplomacy, referencers --------------------------------------------

// Alias member lists hold handles; an alias that is not declared is never changed or matched.
void addToAlias(GameObject* object, int alias);       // unless a member resolves to it already
void removeFromAlias(GameObject* object, int alias);  // the first member resolving to it
void clearAlias(int alias);
bool isInAlias(const GameObject* object, int alias);
void purgeAlias(int alias);  // drops the members that no longer resolve

// Associates other with the object in the category, once; a negative category does nothing.
void associate(GameObject* object, int category, GameObject* other);
void dissociateCategory(GameObject* object, int category);
void dissociate(GameObject* object, int category, GameObject* other);
// The associates of the object in a category (empty when none).
const std::vector<GameObject*>& associatesOf(const GameObject* object, int category);
const std::vector<GameObject*>& associatorsOf(const GameObject* object, int category);

// The status of the unordered pair, or the game set's default status when it has none.
int getDiplomaticStatus(const GameObject* a, const GameObject* b);
void setDiplomaticStatus(GameObject* a, GameObject* b, int status);
void addDiplomaticOffer(GameObject* from, GameObject* to, int status);

// Moves the object from wherever it is registered to the end of target's referencers.
void registerReferencer(GameObject* object, GameObject* target);
// Moves the object back to the end of the non-referencing objects.
void dropReferencer(GameObject* object);

// ---- Tile grid --------------------------------------------------------------------------------

// Re-places the object after a move: clamps it to the playable area; with followGround puts it on
// the ground (or the water surface) unless it is a missile; then moves it to its tile, sending
// "On Share Tile" to the objects already there and "On Object Enters" to the zones covering the
// tile when sendTileEvents is set and the tile changed.
void followTerrain(GameObject* object, bool sendTileEvents, bool followGround);
// Makes the tile grid for the current terrain and registers the whole level tree in it.
void rebuildTileGrid();
// The tile (column, row) of a world position in the grid, false outside it.
bool tileOfPosition(float x, float z, int* column, int* row);
