// The tile grid that places objects on the map, and the re-placement after a move.

#include <algorithm>
#include <cmath>

#include "script/events.h"
#include "terrain/terrain.h"
#include "world/world_local.h"

namespace {

constexpr float kTileMetres = float(kTileSize);
constexpr float kEdgeMargin = 0.01f;  // how far inside the far border a clamped object stays

// The whole-tile index of a coordinate (truncated toward zero, as the game does), or -1 when it
// lies outside [0, count); NaN and infinities lie outside.
int tileIndex(float metres, int count) {
    float index = std::trunc(metres / kTileMetres);
    if (!(index >= 0.0f && index < float(count))) return -1;
    return int(index);
}

ObjectList& listAt(int column, int row) {
    TileEntry* tile = world.tileGrid.at(column, row);
    return tile ? tile->objects : world.tileGrid.outside;
}

void placeInGrid(GameObject* object) {
    int column = -1, row = -1;
    tileOfPosition(object->placement.position[0], object->placement.position[2], &column, &row);
    listAppend(listAt(column, row), object, &GameObject::tileLinks);
}

void registerZoneTiles(GameObject* zone) {
    ObjectHandle handle = handleOf(zone);
    for (auto [column, row] : zone->zoneTiles)
        if (TileEntry* tile = world.tileGrid.at(column, row)) tile->zones.push_back(handle);
}

// Children before their parent, as the game registers a tree.
void registerTree(GameObject* root) {
    for (GameObject* object : childrenFirstOrder(root)) {
        placeInGrid(object);
        if (object->objectClass() == kTerrainZone) registerZoneTiles(object);
    }
}

void forgetList(ObjectList& list) {
    while (GameObject* object = list.first) listRemove(object, &GameObject::tileLinks);
}

void clampToPlayableArea(float& coordinate, uint32_t tiles) {
    float limit = float(int64_t(kTileSize) * tiles - 2 * int64_t(kTileSize) * terrain.edge);
    if (coordinate < 0.0f)
        coordinate = 0.0f;
    else if (coordinate >= limit)
        coordinate = limit - kEdgeMargin;
}

bool floatsOnWater(const GameObject* object) {
    return object->objectClass() != kCharacter || object->definition->floatsOnWater;
}

// Raises y to the water level of the terrain tile under (x, z) when that tile lies in water. On a
// map without an edge an object at z = 0 names the row just outside the map; it then keeps its
// ground height.
void floatOnWater(GameObject* object) {
    Placement& placement = object->placement;
    float column = std::trunc(placement.position[0] / kTileMetres + float(terrain.edge));
    float row = std::trunc(float(terrain.height) - placement.position[2] / kTileMetres - float(terrain.edge));
    if (!(column >= 0.0f && column < float(terrain.width) && row >= 0.0f && row < float(terrain.height)))
        return;
    const Tile& tile = terrain.tile(uint32_t(column), uint32_t(row));
    if (tile.waterLevel >= 0.0f && placement.position[1] < tile.waterLevel)
        placement.position[1] = tile.waterLevel;
}

// The handles of the objects of a list, taken before events run, because reactions may move or
// remove the objects the list holds.
std::vector<ObjectHandle> handlesIn(const ObjectList& list) {
    std::vector<ObjectHandle> handles;
    handles.reserve(list.count);
    for (GameObject* object = list.first; object; object = object->tileLinks.next)
        handles.push_back(handleOf(object));
    return handles;
}

void sendTileEvents(GameObject* object, const TileEntry& tile) {
    ScriptContext sender;
    sender.self = handleOf(object);
    std::vector<ObjectHandle> zones = tile.zones;
    for (ObjectHandle handle : handlesIn(tile.objects)) {
        GameObject* other = resolve(handle);
        if (other && other != object) sendEvent(&sender, *other, kOnShareTile);
    }
    for (ObjectHandle handle : zones) {
        GameObject* zone = resolve(handle);
        if (zone && zone != object) sendEvent(&sender, *zone, kOnObjectEnters);
    }
}

void moveInGrid(GameObject* object, bool sendEvents) {
    int column = -1, row = -1;
    if (!tileOfPosition(object->placement.position[0], object->placement.position[2], &column, &row)) {
        listRemove(object, &GameObject::tileLinks);
        listAppend(world.tileGrid.outside, object, &GameObject::tileLinks);
        return;
    }
    TileEntry& tile = *world.tileGrid.at(column, row);
    if (object->tileLinks.list == &tile.objects) return;
    listRemove(object, &GameObject::tileLinks);
    listAppend(tile.objects, object, &GameObject::tileLinks);
    if (sendEvents) sendTileEvents(object, tile);
}

}  // namespace

TileEntry* TileGrid::at(int column, int row) {
    if (column < 0 || row < 0 || column >= columns || row >= rows) return nullptr;
    return &tiles[size_t(column) + size_t(row) * size_t(columns)];
}

bool tileOfPosition(float x, float z, int* column, int* row) {
    const TileGrid& grid = world.tileGrid;
    *column = tileIndex(x, grid.columns);
    *row = tileIndex(z, grid.rows);
    return *column >= 0 && *row >= 0;
}

void registerInGrid(GameObject* object) {
    placeInGrid(object);
}

void unlinkFromGrid(GameObject* object) {
    listRemove(object, &GameObject::tileLinks);
}

void rebuildTileGrid() {
    TileGrid& grid = world.tileGrid;
    // Objects outside the level tree are still linked into the old lists; they leave them first.
    for (TileEntry& tile : grid.tiles) forgetList(tile.objects);
    forgetList(grid.outside);
    int64_t columns = int64_t(terrain.width) - 2 * int64_t(terrain.edge);
    int64_t rows = int64_t(terrain.height) - 2 * int64_t(terrain.edge);
    grid.columns = int(std::max<int64_t>(columns, 0));
    grid.rows = int(std::max<int64_t>(rows, 0));
    grid.tiles.clear();
    grid.tiles.resize(size_t(grid.columns) * size_t(grid.rows));
    grid.exists = true;
    if (world.level) registerTree(world.level);
}

void followTerrain(GameObject* object, bool sendTileEvents, bool followGround) {
    Placement& placement = object->placement;
    // Without a map there is no playable area to keep the object in.
    if (terrain.loaded()) {
        clampToPlayableArea(placement.position[0], terrain.width);
        clampToPlayableArea(placement.position[2], terrain.height);
    }
    if (followGround && object->objectClass() != kMissile) {
        placement.position[1] = GetHeight(placement.position[0], placement.position[2]);
        if (floatsOnWater(object)) floatOnWater(object);
    }
    if (world.tileGrid.exists) moveInGrid(object, sendTileEvents);
}
