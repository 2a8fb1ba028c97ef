// The tile grid and followTerrain on a small flat map: 12 × 10 tiles with an edge of 1, so the grid
// is 10 × 8 tiles, the playable area 50 × 40 metres, and the ground 10 metres high.

#include "tests/unit/world/world_test_support.h"

namespace {

// Objects are parented to the player, id 2, under the level, id 1, unless a parent is given.
class TileGridTest : public WorldTest {
  protected:
    GameObject* level = nullptr;
    GameObject* player = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        makeMap(12, 10, 1);
        level = makeLevel(1);
        player = make(kPlayer, "Side", level, 2);
    }

    static void makeMap(uint32_t width, uint32_t height, uint32_t edge) {
        allocateMap(width, height);
        terrain.edge = edge;
        terrain.heightScale = 0.25f;
        // Every raw height is 40, which heightScale 0.25 makes 10 metres.
        for (size_t i = 0; i < terrain.heights.size(); ++i) setHeightValue(i, 40);
    }

    // Only x and z are set; y stays as created.
    GameObject* placed(int objectClass, const char* name, float x, float z, uint32_t id,
                       GameObject* parent = nullptr) {
        GameObject* object = make(objectClass, name, parent ? parent : player, id);
        object->placement.position[0] = x;
        object->placement.position[2] = z;
        return object;
    }
    // The terrain tile under a world position, the way followTerrain looks for water.
    static Tile& terrainTileAt(float x, float z) {
        // Tiles are 5 metres, and terrain rows count down from the far side. Example: x 22 → 22/5
        // + 1 = 5.4, column 5; z 17 → 10 − 3.4 − 1 = 5.6, row 5.
        return terrain.tile(uint32_t(x / 5 + float(terrain.edge)),
                            uint32_t(float(terrain.height) - z / 5 - float(terrain.edge)));
    }
    // Tile grid cells, unlike terrain tiles, are column x/5 and row z/5, with no edge and no flip.
    static std::vector<uint32_t> onTile(int column, int row) {
        return idsOf(world.tileGrid.at(column, row)->objects, &GameObject::tileLinks);
    }
};

// Positions are clamped to 0…49.99 by 0…39.99, so x/5 and z/5 stay below 10 and 8. 49.98 is inside
// and unchanged, and ±1e30 clamp like any other value.
TEST_F(TileGridTest, ObjectsAreClampedIntoThePlayableArea) {
    struct Case {
        float x, z, wantX, wantZ;
    } cases[] = {
        {-3.0f, 5.0f, 0.0f, 5.0f},     {50.0f, 5.0f, 49.99f, 5.0f}, {75.0f, 5.0f, 49.99f, 5.0f},
        {49.98f, 5.0f, 49.98f, 5.0f},  {5.0f, -0.5f, 5.0f, 0.0f},   {5.0f, 40.0f, 5.0f, 39.99f},
        {-1e30f, 1e30f, 0.0f, 39.99f},
    };
    GameObject* arrow = placed(kMissile, "Arrow", 0, 0, 10);
    for (const Case& c : cases) {
        arrow->placement.position[0] = c.x;
        arrow->placement.position[1] = 33.0f;
        arrow->placement.position[2] = c.z;
        followTerrain(arrow, false, true);
        EXPECT_FLOAT_EQ(arrow->placement.position[0], c.wantX) << c.x << "," << c.z;
        EXPECT_FLOAT_EQ(arrow->placement.position[2], c.wantZ) << c.x << "," << c.z;
        EXPECT_EQ(arrow->placement.position[1], 33.0f) << "a missile keeps its height";
    }
}

// Ground 10 m; the tile under (22, 17) holds water at `level`.
TEST_F(TileGridTest, FollowingTheGroundStopsAtTheWaterSurfaceForWhatFloats) {
    // At water 12 over ground 10, the walker sinks to the ground while the swimmer, the rock and
    // the hut stop at the surface. Water at 8 or −1 lies below the ground, so the ground wins. The
    // missile keeps 25.
    struct Case {
        int objectClass;
        const char* name;
        float waterLevel;
        float wantY;
    } cases[] = {
        {kCharacter, "Walker", 12.0f, 10.0f}, {kCharacter, "Swimmer", 12.0f, 12.0f},
        {kProp, "Rock", 12.0f, 12.0f},        {kBuilding, "Hut", 12.0f, 12.0f},
        {kProp, "Rock", 8.0f, 10.0f},         {kProp, "Rock", -1.0f, 10.0f},
        {kMissile, "Arrow", 12.0f, 25.0f},
    };
    uint32_t id = 10;
    for (const Case& c : cases) {
        // The same terrain tile gets each case's water level before a fresh object with its own id
        // is placed on it.
        terrainTileAt(22.0f, 17.0f).waterLevel = c.waterLevel;
        GameObject* object = placed(c.objectClass, c.name, 22.0f, 17.0f, id++);
        object->placement.position[1] = 25.0f;
        followTerrain(object, false, true);
        EXPECT_EQ(object->placement.position[1], c.wantY) << c.name << " water " << c.waterLevel;
    }
    GameObject* rock = placed(kProp, "Rock", 22.0f, 17.0f, id);
    rock->placement.position[1] = 25.0f;
    followTerrain(rock, false, false);
    EXPECT_EQ(rock->placement.position[1], 25.0f) << "without ground following the height stays";
}

// Town (7, 7), its walker (8, 6) and the rock (9, 9) all fall in cell (1, 1). The walker, 11,
// comes before its parent town, 10, and the player, 2, before the level, 1, at (0, 0). The zone at
// (30, 30) is cell (6, 6). Only its listed tiles inside the 10 × 8 grid are checked.
TEST_F(TileGridTest, RebuildingRegistersChildrenBeforeTheirParents) {
    GameObject* town = placed(kCity, "Town", 7.0f, 7.0f, 10);
    placed(kCharacter, "Walker", 8.0f, 6.0f, 11, town);
    placed(kProp, "Rock", 9.0f, 9.0f, 12);
    GameObject* zone = placed(kTerrainZone, "Field", 30.0f, 30.0f, 13);
    zone->zoneTiles = {{1, 1}, {10, 1}, {-1, 0}, {3, 4}};
    rebuildTileGrid();
    EXPECT_TRUE(world.tileGrid.exists);
    EXPECT_EQ(world.tileGrid.columns, 10);
    EXPECT_EQ(world.tileGrid.rows, 8);
    EXPECT_EQ(onTile(1, 1), (std::vector<uint32_t>{11, 10, 12}));
    EXPECT_EQ(onTile(0, 0), (std::vector<uint32_t>{2, 1}));
    EXPECT_EQ(onTile(6, 6), (std::vector<uint32_t>{13}));
    EXPECT_EQ(world.tileGrid.at(1, 1)->zones, (std::vector<ObjectHandle>{handleOf(zone)}));
    EXPECT_EQ(world.tileGrid.at(3, 4)->zones, (std::vector<ObjectHandle>{handleOf(zone)}));
    // Every object landed in a cell, so the outside list is empty.
    EXPECT_EQ(world.tileGrid.outside.count, 0u);

    // With a grid present, a new object joins its cell at creation, after those already there.
    GameObject* far = placed(kProp, "Rock", 0.0f, 0.0f, 14);  // registered at creation, at (0, 0)
    EXPECT_EQ(onTile(0, 0), (std::vector<uint32_t>{2, 1, 14}));
    // Writing the position moves nothing by itself; the rebuild puts x = 500 in the outside list,
    // and removeObject unlinks it from there.
    far->placement.position[0] = 500.0f;  // beyond the grid until re-placed
    rebuildTileGrid();
    EXPECT_EQ(idsOf(world.tileGrid.outside, &GameObject::tileLinks), (std::vector<uint32_t>{14}));
    removeObject(far);
    EXPECT_EQ(world.tileGrid.outside.count, 0u);
}

// The rock (12, 17) and walker 11 (14, 19) share cell (2, 3). Zones 12 and 13 stand at cell (8, 6)
// but cover (2, 3), and 13 also covers (2, 4). Walker 20 starts in cell (0, 0).
TEST_F(TileGridTest, CrossingIntoATileTellsTheObjectsThereAndTheZonesCoveringIt) {
    placed(kProp, "Rock", 12.0f, 17.0f, 10);
    placed(kCharacter, "Walker", 14.0f, 19.0f, 11);
    GameObject* zone = placed(kTerrainZone, "Field", 40.0f, 30.0f, 12);
    zone->zoneTiles = {{2, 3}};
    GameObject* other = placed(kTerrainZone, "Field", 40.0f, 30.0f, 13);
    other->zoneTiles = {{2, 3}, {2, 4}};
    GameObject* walker = placed(kCharacter, "Walker", 1.0f, 1.0f, 20);
    rebuildTileGrid();
    ObjectHandle self = handleOf(walker);

    // The move to (11, 16) enters cell (2, 3). First every occupant gets kOnShareTile in list
    // order, then every covering zone gets kOnObjectEnters in zone-list order. The walker is
    // appended after the occupants.
    walker->placement.position[0] = 11.0f;
    walker->placement.position[2] = 16.0f;
    followTerrain(walker, true, true);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].receiver, 10u);
    EXPECT_EQ(events[0].event, kOnShareTile);
    EXPECT_EQ(events[1].receiver, 11u);
    EXPECT_EQ(events[1].event, kOnShareTile);
    EXPECT_EQ(events[2].receiver, 12u);
    EXPECT_EQ(events[2].event, kOnObjectEnters);
    EXPECT_EQ(events[3].receiver, 13u);
    for (const SentEvent& event : events) EXPECT_EQ(event.sender, self);
    EXPECT_EQ(onTile(2, 3), (std::vector<uint32_t>{10, 11, 20}));

    events.clear();
    // x 14.9 is still column 2, and only crossing into another cell sends events.
    walker->placement.position[0] = 14.9f;  // the same tile
    followTerrain(walker, true, true);
    EXPECT_TRUE(events.empty());

    // z 21 is row 4. With events off the walker still changes cells.
    walker->placement.position[2] = 21.0f;  // tile (2, 4), without events
    followTerrain(walker, false, true);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(onTile(2, 3), (std::vector<uint32_t>{10, 11}));
    EXPECT_EQ(onTile(2, 4), (std::vector<uint32_t>{20}));

    removeObject(zone);  // its handle stays in the zone lists and no longer resolves
    walker->placement.position[2] = 16.0f;
    // Back in (2, 3) only three events come: two share-tile, then zone 13. Zone 12's handle no
    // longer resolves and is passed over. The cell changes with ground following off too.
    followTerrain(walker, true, false);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].receiver, 13u);
}

TEST_F(TileGridTest, AZoneEnteringATileItCoversIsNotToldAboutItself) {
    GameObject* zone = placed(kTerrainZone, "Field", 1.0f, 1.0f, 10);
    zone->zoneTiles = {{4, 4}};
    rebuildTileGrid();
    zone->placement.position[0] = 21.0f;
    zone->placement.position[2] = 21.0f;
    // The zone enters cell (4, 4), which lists it as covering. It gets no event about itself, and
    // no objects are there.
    followTerrain(zone, true, false);
    EXPECT_TRUE(events.empty());
}

// With no rebuildTileGrid the walker is clamped to x 0 and set on the 10 m ground, but it joins no
// tile list and sends nothing.
TEST_F(TileGridTest, WithoutAGridFollowingTheTerrainOnlyPlacesTheObject) {
    GameObject* walker = placed(kCharacter, "Walker", -4.0f, 3.0f, 10);
    followTerrain(walker, true, true);
    EXPECT_EQ(walker->placement.position[0], 0.0f);
    EXPECT_EQ(walker->placement.position[1], 10.0f);
    EXPECT_EQ(walker->tileLinks.list, nullptr);
    EXPECT_TRUE(events.empty());
}

TEST_F(TileGridTest, WithoutAMapThereIsNoAreaToClampTo) {
    // With no map, x and z stay unclamped and the ground reads as height 0.
    FreeMap();
    GameObject* walker = placed(kCharacter, "Walker", 12.0f, -3.0f, 10);
    walker->placement.position[1] = 5.0f;
    followTerrain(walker, false, true);
    EXPECT_EQ(walker->placement.position[0], 12.0f);
    EXPECT_EQ(walker->placement.position[1], 0.0f);
    EXPECT_EQ(walker->placement.position[2], -3.0f);
}

// On a map without an edge the water lookup for z = 0 names the row just outside the map: the
// water is left out, but the object still moves to its tile.
TEST_F(TileGridTest, AtTheNearBorderOfAMapWithoutAnEdgeOnlyTheWaterIsLeftOut) {
    // An 8 × 8 map with edge 0 and water at 30 above 10 m ground. For z 0 the terrain row is 8 − 0
    // − 0 = 8, one past row 7, while the grid cell is still (12/5, 0) = (2, 0).
    makeMap(8, 8, 0);
    rebuildTileGrid();
    for (Tile& tile : terrain.tiles) tile.waterLevel = 30.0f;
    GameObject* rock = placed(kProp, "Rock", 0.0f, 0.0f, 10);
    rock->placement.position[0] = 12.0f;
    followTerrain(rock, true, true);
    EXPECT_EQ(rock->placement.position[1], 10.0f);
    EXPECT_EQ(onTile(2, 0), (std::vector<uint32_t>{10}));
    // z 0.1 gives row 8 − 0.02 = 7.98, so row 7, inside the map, and the rock rises to the water
    // at 30.
    rock->placement.position[2] = 0.1f;
    followTerrain(rock, true, true);
    EXPECT_EQ(rock->placement.position[1], 30.0f);
}

}  // namespace
