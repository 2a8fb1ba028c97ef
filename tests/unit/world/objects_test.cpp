// Game objects: the table and handles, ids and the id index, and the tree operations.

#include "orders/game_time.h"
#include "shell/random.h"
#include "tests/unit/world/world_test_support.h"

namespace {

using ObjectsTest = WorldTest;

// ---- Ids ----

TEST_F(ObjectsTest, NewIdsSkipIdsTakenInTheLevelTreeAndAdvanceTheNextUniqueId) {
    GameObject* level = makeLevel(2000);
    make(kPlayer, "Side", level, 2001);
    make(kPlayer, "Side", level, 2003);
    // Ids 2000, 2001 and 2003 are taken. Starting from 2000, the walker gets the first free id,
    // 2002, and nextUniqueId moves one past it. The next walker finds 2003 taken and gets 2004.
    world.nextUniqueId = 2000;
    GameObject* made = make(kCharacter, "Walker", level);
    EXPECT_EQ(made->id, 2002u);
    EXPECT_EQ(world.nextUniqueId, 2003u);
    EXPECT_EQ(make(kCharacter, "Walker", level)->id, 2004u);
    EXPECT_EQ(world.nextUniqueId, 2005u);
}

TEST_F(ObjectsTest, ObjectsOutsideTheLevelTreeNeitherBlockNewIdsNorAreFound) {
    GameObject* level = makeLevel(10);
    GameObject* orphan = make(kPlayer, "Side", nullptr, 11);
    make(kCharacter, "Walker", orphan, 12);
    // Id 11 belongs to the orphan, which lies outside the level tree, so it is free for the new
    // walker. Id 12, under the orphan, is not found, and findObjectById(11) finds the walker.
    world.nextUniqueId = 11;
    EXPECT_EQ(make(kCharacter, "Walker", level)->id, 11u);
    EXPECT_EQ(findObjectById(12), nullptr);
    EXPECT_EQ(findObjectById(11), level->children.back());
    EXPECT_EQ(findObjectById(10), level);
}

TEST_F(ObjectsTest, AGivenIdIsUsedUnchangedAndLeavesTheNextUniqueIdAlone) {
    GameObject* level = makeLevel(5);
    world.nextUniqueId = 100;
    // An explicit id is taken as given, even one the level already has or the largest 32-bit
    // value, and nextUniqueId does not move.
    EXPECT_EQ(make(kPlayer, "Side", level, 5)->id, 5u);
    EXPECT_EQ(make(kPlayer, "Side", level, 4294967295ll)->id, 4294967295u);
    EXPECT_EQ(world.nextUniqueId, 100u);
}

// The index answers exactly what a depth-first walk answers, also with repeated ids, after objects
// moved between branches and after removals.
TEST_F(ObjectsTest, FindingByIdAgreesWithADepthFirstWalk) {
    // The fixed seed makes the random tree repeat between runs. Ids fall in 0 to 39, and checking
    // up to 41 also covers ids that no object has.
    seedRandom(7);
    GameObject* level = makeLevel(3);
    std::vector<GameObject*> objects{level};
    for (int i = 0; i < 400; ++i) {
        GameObject* parent = objects[size_t(randomNumber()) % objects.size()];
        objects.push_back(make(kCharacter, "Walker", parent, randomNumber() % 40));
    }
    auto check = [&](const char* stage) {
        for (uint32_t id = 0; id < 42; ++id) {
            ASSERT_EQ(findObjectById(id), walkFind(level, id)) << stage << " id " << id;
            // findObjectInTree is checked from every 37th object, each time against a walk of that
            // object's own branch.
            for (size_t i = 0; i < objects.size(); i += 37)
                ASSERT_EQ(findObjectInTree(objects[i], id), walkFind(objects[i], id))
                    << stage << " id " << id;
        }
    };
    check("built");
    for (int i = 0; i < 60; ++i) {
        // Index 0, the level, is never picked to move or be removed, so the tree keeps its root.
        // Moves that would cut a branch off change nothing.
        GameObject* object = objects[1 + size_t(randomNumber()) % (objects.size() - 1)];
        GameObject* newParent = objects[size_t(randomNumber()) % objects.size()];
        reparentObject(object, newParent);
    }
    check("moved");
    std::vector<ObjectHandle> handles;
    for (GameObject* object : objects) handles.push_back(handleOf(object));
    // A picked object may already be gone with an ancestor removed earlier, so each pick goes
    // through its handle and a null result is skipped.
    for (int i = 0; i < 30; ++i)
        if (GameObject* object = resolve(handles[1 + size_t(randomNumber()) % (handles.size() - 1)]))
            removeObject(object);
    objects.clear();
    // Only the objects whose handles still resolve remain in the list for the final check.
    for (ObjectHandle handle : handles)
        if (GameObject* object = resolve(handle)) objects.push_back(object);
    check("removed");
}

// ---- Table and handles ----

TEST_F(ObjectsTest, AHandleToARemovedObjectNeverResolvesAgainEvenInItsReusedSlot) {
    GameObject* level = makeLevel();
    GameObject* first = make(kCharacter, "Walker", level, 50);
    ObjectHandle handle = handleOf(first);
    EXPECT_EQ(resolve(handle), first);
    removeObject(first);
    EXPECT_EQ(resolve(handle), nullptr);
    // Pointing the cursor at the freed slot makes the next creation reuse it. The old handle must
    // still fail even though its slot now holds an object.
    world.cursor = uint32_t(handle.slot);
    GameObject* second = make(kCharacter, "Walker", level, 51);
    EXPECT_EQ(second->slot, handle.slot);
    EXPECT_EQ(resolve(handle), nullptr);
    EXPECT_EQ(resolve(handleOf(second)), second);
    // A default handle and a slot one past the table's end both resolve to null.
    EXPECT_EQ(resolve(ObjectHandle{}), nullptr);
    EXPECT_EQ(resolve(ObjectHandle{int32_t(kObjectTableSize), 51}), nullptr);
}

TEST_F(ObjectsTest, SlotsComeFromARotatingCursorThatSkipsTakenSlotsAndWraps) {
    // The first creation takes the last slot, and the second wraps to slot 0. From the last slot
    // again, the last slot and slot 0 are both taken, so creation lands on slot 1 and the cursor
    // moves one past it, to 2.
    world.cursor = kObjectTableSize - 1;
    GameObject* last = make(kPlayer, "Side");
    GameObject* wrapped = make(kPlayer, "Side");
    EXPECT_EQ(last->slot, int32_t(kObjectTableSize - 1));
    EXPECT_EQ(wrapped->slot, 0);
    world.cursor = kObjectTableSize - 1;
    EXPECT_EQ(make(kPlayer, "Side")->slot, 1);
    EXPECT_EQ(world.cursor, 2u);
}

TEST_F(ObjectsTest, AFullTableRefusesTheCreationAndChangesNothing) {
    GameObject* level = makeLevel();
    uint32_t occupied = world.occupied;
    // Creation is refused from the occupied count alone, before an id is drawn or the parent is
    // touched. The real count is restored afterwards.
    world.occupied = kObjectTableSize;  // as if every slot were taken
    world.nextUniqueId = 70;
    EXPECT_EQ(make(kCharacter, "Walker", level), nullptr);
    EXPECT_TRUE(level->children.empty());
    EXPECT_EQ(world.nextUniqueId, 70u);
    world.occupied = occupied;
}

// ---- Creation ----

TEST_F(ObjectsTest, ANewObjectStartsFromItsDefinitionAndItsParent) {
    // A current time of 2.5 becomes an animation start time of 2500, which is the time in
    // thousandths.
    timeManager.currentTime = 2.5f;
    GameObject* level = makeLevel();
    GameObject* player = make(kPlayer, "Side", level, 7);
    player->colourIndex = 4;
    GameObject* walker = make(kCharacter, "Walker", player, 8);
    EXPECT_EQ(walker->parent, player);
    // The walker takes its colour index and its player from its parent. A player is its own
    // player, and the level has none.
    EXPECT_EQ(walker->colourIndex, 4);
    EXPECT_EQ(resolve(walker->player), player);
    EXPECT_EQ(resolve(player->player), player);
    EXPECT_TRUE(level->player.empty());
    EXPECT_EQ(walker->flags, 0xE0u);
    EXPECT_EQ(walker->scale[0], 2.0f);
    EXPECT_EQ(walker->scale[2], 4.0f);
    EXPECT_TRUE(walker->drawnWithModel);
    EXPECT_FALSE(player->drawnWithModel);
    EXPECT_EQ(walker->animation.startTime, 2500);
    EXPECT_EQ(walker->animation.loop, 1);
    // The walker starts without a name, while the player and the level get (No name).
    EXPECT_FALSE(walker->name.has_value());
    EXPECT_EQ(*player->name, u"(No name)");
    EXPECT_EQ(*level->name, u"(No name)");
    // Every new object starts in the list of objects that reference nothing, including the level
    // with id 1.
    EXPECT_EQ(idsOf(world.nonReferencing, &GameObject::referenceLinks), (std::vector<uint32_t>{1, 7, 8}));
    EXPECT_TRUE(events.empty());
}

TEST_F(ObjectsTest, ANewObjectNeverTakesTheDefaultSubtypeWhenThereAreOthers) {
    GameObject* level = makeLevel();
    int counts[3] = {0, 0, 0};
    // While Walker has subtypes 1 and 2, none of 200 walkers draws subtype 0. The Swimmer's
    // object, by contrast, gets 0.
    for (int i = 0; i < 200; ++i) ++counts[make(kCharacter, "Walker", level)->subtype];
    EXPECT_EQ(counts[0], 0);
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[2], 0);
    EXPECT_EQ(make(kCharacter, "Swimmer", level)->subtype, 0);
}

TEST_F(ObjectsTest, TheAppearanceIsOneThatHasADefaultModelForTheSubtype) {
    GameObject* level = makeLevel();
    GameObject* modelled = make(kCharacter, "Modelled", level);
    EXPECT_EQ(modelled->subtype, 1);
    EXPECT_EQ(modelled->appearance, gameSet.appearanceTags.find("Ruined"));
    // Winter is declared but has no model for this subtype, so choosing again replaces it with
    // Ruined. An undeclared tag such as 99 becomes 0.
    modelled->appearance = gameSet.appearanceTags.find("Winter");  // declared, but no model
    chooseSubtypeAndAppearance(modelled);
    EXPECT_EQ(modelled->appearance, gameSet.appearanceTags.find("Ruined"));
    GameObject* walker = make(kCharacter, "Walker", level);
    walker->appearance = 99;  // not a declared tag
    chooseSubtypeAndAppearance(walker);
    EXPECT_EQ(walker->appearance, 0);
}

// ---- Removal ----

TEST_F(ObjectsTest, RemovingAnObjectRemovesItsBranchAndItsLinksOnBothSides) {
    GameObject* level = makeLevel();
    GameObject* player = make(kPlayer, "Side", level, 2);
    GameObject* other = make(kPlayer, "Side", level, 3);
    GameObject* town = make(kCity, "Town", player, 4);
    GameObject* walker = make(kCharacter, "Walker", town, 5);
    GameObject* watcher = make(kCharacter, "Walker", other, 6);
    GameObject* follower = make(kCharacter, "Walker", other, 7);
    // The links cross the branch both ways: walker and watcher are associated with each other,
    // follower references walker, walker references watcher, and walker is in alias 0.
    associate(walker, 0, watcher);
    associate(watcher, 1, walker);
    registerReferencer(follower, walker);
    registerReferencer(walker, watcher);
    addToAlias(walker, 0);
    std::vector<ObjectHandle> branch{handleOf(player), handleOf(town), handleOf(walker)};

    // Removing the player also removes town and walker below it, so all three handles go dead.
    removeObject(player);

    for (ObjectHandle handle : branch) EXPECT_EQ(resolve(handle), nullptr);
    EXPECT_EQ(childIds(level), (std::vector<uint32_t>{3}));
    // The links held by survivors toward removed objects are cleared on the survivors' side too.
    EXPECT_TRUE(associatorsOf(watcher, 0).empty());
    EXPECT_TRUE(associatesOf(watcher, 1).empty());
    EXPECT_EQ(watcher->referencers.count, 0u);
    EXPECT_EQ(follower->referenceTarget, nullptr);
    // Follower loses its target and is back in the non-referencing list, so that list holds every
    // remaining object: 1, 3, 6 and 7.
    EXPECT_EQ(idsOf(world.nonReferencing, &GameObject::referenceLinks), (std::vector<uint32_t>{1, 3, 6, 7}));
    EXPECT_EQ(findObjectById(5), nullptr);
    EXPECT_EQ(world.aliasMembers[0].size(), 1u);  // the stale handle stays until purged
    purgeAlias(0);
    EXPECT_TRUE(world.aliasMembers[0].empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(ObjectsTest, RemovingAChildKeepsItsSiblingsInOrder) {
    GameObject* level = makeLevel();
    for (uint32_t id = 10; id < 15; ++id) make(kPlayer, "Side", level, id);
    // After id 11 goes, index 2 holds id 13, so ids 11 and 13 are removed and 10, 12 and 14 keep
    // their order.
    removeObject(level->children[1]);
    removeObject(level->children[2]);
    EXPECT_EQ(childIds(level), (std::vector<uint32_t>{10, 12, 14}));
    make(kPlayer, "Side", level, 15);
    // The id index still finds 14 at its new position, and a new child is appended after it.
    EXPECT_EQ(findObjectById(14), level->children[2]);
    EXPECT_EQ(childIds(level), (std::vector<uint32_t>{10, 12, 14, 15}));
}

// ---- Duplicate, convert, re-parent ----

TEST_F(ObjectsTest, DuplicatingCopiesPlacementLooksItemsAndColourOnly) {
    GameObject* level = makeLevel();
    GameObject* player = make(kPlayer, "Side", level, 2);
    player->colourIndex = 6;
    GameObject* walker = make(kCharacter, "Walker", player, 3);
    walker->placement.position[0] = 12.0f;
    walker->placement.orientation[1] = 1.5f;
    walker->scale[1] = 9.0f;
    walker->subtype = 2;
    walker->appearance = 1;
    setItem(walker, 2, 7.0f);
    setItem(walker, 0, 1.0f);
    walker->colourIndex = 3;
    walker->flags = 0x24;
    addIndividualReaction(walker, 0);
    // The copy draws its id, 40, from nextUniqueId.
    world.nextUniqueId = 40;

    // The copy is added last under the same parent. Its flags return to a new object's starting
    // value instead of walker's 0x24, and its individual reactions start empty.
    GameObject* copy = duplicateObject(walker);
    EXPECT_EQ(copy->id, 40u);
    EXPECT_EQ(copy->parent, player);
    EXPECT_EQ(player->children.back(), copy);
    EXPECT_EQ(copy->placement.position[0], 12.0f);
    EXPECT_EQ(copy->placement.orientation[1], 1.5f);
    EXPECT_EQ(copy->scale[1], 9.0f);
    EXPECT_EQ(copy->subtype, 2);
    EXPECT_EQ(copy->appearance, 1);
    EXPECT_EQ(copy->items, walker->items);
    EXPECT_EQ(copy->colourIndex, 3);
    EXPECT_EQ(copy->flags, 0xE0u);
    EXPECT_TRUE(copy->individualReactions.empty());
}

TEST_F(ObjectsTest, ConvertingKeepsTheSubtypeByNameAndRestartsTheAnimation) {
    // A current time of 4 gives a start time of 4000 when the animation restarts.
    timeManager.currentTime = 4.0f;
    GameObject* level = makeLevel();
    GameObject* walker = make(kCharacter, "Walker", level);
    walker->subtype = 2;  // "B"
    walker->animation = {3, 1, 0, 0, 1};
    walker->scale[0] = 5.0f;
    setItem(walker, 1, 2.0f);
    // The subtype is matched by the old subtype's name, B, which is index 1 in Hut. The animation
    // restarts, while scale and items are kept.
    convertObject(walker, def(kBuilding, "Hut"));
    EXPECT_EQ(walker->definition->name, "Hut");
    EXPECT_EQ(walker->subtype, 1);  // Hut's "B"
    EXPECT_EQ(walker->animation.tag, 0);
    EXPECT_EQ(walker->animation.variant, 0);
    EXPECT_EQ(walker->animation.startTime, 4000);
    EXPECT_EQ(walker->animation.loop, 1);
    EXPECT_EQ(walker->animation.finished, 0);
    EXPECT_EQ(walker->scale[0], 5.0f);
    EXPECT_EQ(walker->items.size(), 1u);
    EXPECT_TRUE(walker->drawnWithModel);

    walker->subtype = 2;  // "C": the Walker has none, so a random one of its own
    walker->animation.startTime = 1;
    convertObject(walker, def(kCharacter, "Walker"));
    EXPECT_TRUE(walker->subtype == 1 || walker->subtype == 2);
    EXPECT_EQ(walker->animation.startTime, 1);  // tag 0: the animation goes on
}

TEST_F(ObjectsTest, ReparentingPassesColourAndPlayerDownButNotThroughPlayers) {
    GameObject* level = makeLevel(1000);
    GameObject* from = make(kPlayer, "Side", level, 1027);
    GameObject* to = make(kPlayer, "Side", level, 1030);
    from->colourIndex = 1;
    to->colourIndex = 2;
    GameObject* walker = make(kCharacter, "Walker", from, 1100);
    GameObject* carried = make(kProp, "Rock", walker, 1101);
    GameObject* subject = make(kPlayer, "Side", walker, 1102);
    subject->colourIndex = 9;
    GameObject* subjectsRock = make(kProp, "Rock", subject, 1103);
    make(kPlayer, "Side", from, 1104);

    // Walker and the rock it carries take the new player and colour 2. Subject is a player itself,
    // so it and everything below it keep subject as their player and colour 9.
    reparentObject(walker, to);

    EXPECT_EQ(childIds(from), (std::vector<uint32_t>{1104}));
    EXPECT_EQ(childIds(to), (std::vector<uint32_t>{1100}));
    for (GameObject* object : {walker, carried}) {
        EXPECT_EQ(resolve(object->player), to) << object->id;
        EXPECT_EQ(object->colourIndex, 2) << object->id;
    }
    EXPECT_EQ(resolve(subject->player), subject);
    EXPECT_EQ(subject->colourIndex, 9);
    EXPECT_EQ(resolve(subjectsRock->player), subject);
    EXPECT_EQ(subjectsRock->colourIndex, 9);
}

TEST_F(ObjectsTest, ReparentingThatWouldCutABranchOffTheTreeDoesNothing) {
    GameObject* level = makeLevel();
    GameObject* player = make(kPlayer, "Side", level, 2);
    GameObject* walker = make(kCharacter, "Walker", player, 3);
    struct Case {
        GameObject* object;
        GameObject* newParent;
    } cases[] = {{player, walker}, {player, player}, {level, player}, {walker, nullptr}};
    for (const Case& c : cases) {
        reparentObject(c.object, c.newParent);
        EXPECT_EQ(childIds(level), (std::vector<uint32_t>{2}));
        EXPECT_EQ(childIds(player), (std::vector<uint32_t>{3}));
        EXPECT_TRUE(walker->children.empty());
    }
}

TEST_F(ObjectsTest, ABranchMovedOutOfTheLevelTreeIsNoLongerFoundAndBackAgainItIs) {
    GameObject* level = makeLevel(1);
    GameObject* outside = make(kPlayer, "Side", nullptr, 2);
    GameObject* player = make(kPlayer, "Side", level, 3);
    GameObject* walker = make(kCharacter, "Walker", player, 4);
    // Under the orphan, the player's branch is outside the level tree, so id 4 is free and the
    // rock takes it. Bringing the branch back leaves two objects with id 4 in the tree.
    reparentObject(player, outside);
    EXPECT_EQ(findObjectById(4), nullptr);
    world.nextUniqueId = 4;
    EXPECT_EQ(make(kProp, "Rock", level)->id, 4u);
    reparentObject(player, level);
    EXPECT_EQ(findObjectById(4), level->children[0]);  // the rock comes first now
    // Searching from the player finds the walker, because the rock is not in the player's branch.
    EXPECT_EQ(findObjectInTree(player, 4), walker);
}

// ---- Items ----

TEST_F(ObjectsTest, ItemsReadTheOwnValueElseTheDefinitionsStartingValue) {
    GameObject* walker = make(kCharacter, "Walker");
    int iron = gameSet.items.find("Iron");
    // Iron has no value of its own, so it reads the definition's starting value, 3. Item 0 and the
    // out-of-range 999 read 0.
    EXPECT_EQ(getItem(walker, iron), 3.0f);
    EXPECT_EQ(getItem(walker, 0), 0.0f);
    EXPECT_EQ(getItem(walker, 999), 0.0f);
    setItem(walker, iron, 8.0f);
    setItem(walker, 0, 1.0f);
    setItem(walker, iron, 9.0f);
    EXPECT_EQ(getItem(walker, iron), 9.0f);
    // Setting an item again updates it in place, so the list keeps the order of first setting:
    // iron, then 0.
    EXPECT_EQ(walker->items, (std::vector<std::pair<int, float>>{{iron, 9.0f}, {0, 1.0f}}));
    EXPECT_EQ(getIndexedItem(walker, iron, 2), 0.0f);
    // Indexed values are kept apart from plain ones: indices 2 and 3 make two entries, and
    // getItem(iron) stays 9.
    setIndexedItem(walker, iron, 2, 4.0f);
    setIndexedItem(walker, iron, 3, 5.0f);
    setIndexedItem(walker, iron, 2, 6.0f);
    EXPECT_EQ(getIndexedItem(walker, iron, 2), 6.0f);
    EXPECT_EQ(getIndexedItem(walker, iron, 3), 5.0f);
    EXPECT_EQ(walker->indexedItems.size(), 2u);
    EXPECT_EQ(getItem(walker, iron), 9.0f);
}

TEST_F(ObjectsTest, EventsToATreeReachEachObjectBeforeItsChildren) {
    GameObject* level = makeLevel(1);
    GameObject* player = make(kPlayer, "Side", level, 2);
    make(kCharacter, "Walker", player, 3);
    make(kPlayer, "Side", level, 4);
    // Receivers arrive as ids 1, 2, 3 and 4, a depth-first order with each parent before its
    // children, and no event has a sender.
    sendEventToTree(*level, kOnLevelStart);
    ASSERT_EQ(events.size(), 4u);
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].receiver, uint32_t(i + 1));
        EXPECT_EQ(events[i].event, kOnLevelStart);
        EXPECT_TRUE(events[i].sender.empty());
    }
}

}  // namespace
