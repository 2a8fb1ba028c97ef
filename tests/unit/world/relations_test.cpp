// What ties objects together: aliases, associations, diplomacy, individual reactions and
// referencers.

#include "tests/unit/world/world_test_support.h"

namespace {

// Objects are made in the order 1, 30, 20, 10, the walker under player a, which is also the order
// the non-referencing list starts with.
class RelationsTest : public WorldTest {
  protected:
    GameObject* level = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* c = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        level = makeLevel(1);
        a = make(kPlayer, "Side", level, 30);
        b = make(kPlayer, "Side", level, 20);
        c = make(kCharacter, "Walker", a, 10);
    }
};

// Each handle is kept once, in insertion order, so a's second add changes nothing. Alias 7 is not
// one of the game set's aliases, so isInAlias reports false for c there.
TEST_F(RelationsTest, AliasMembersAreUniqueHandlesThatMayOutliveTheirObjects) {
    addToAlias(a, 1);
    addToAlias(b, 1);
    addToAlias(a, 1);
    addToAlias(c, 7);  // not a declared alias
    EXPECT_EQ(world.aliasMembers[1], (std::vector<ObjectHandle>{handleOf(a), handleOf(b)}));
    EXPECT_TRUE(isInAlias(b, 1));
    EXPECT_FALSE(isInAlias(b, 0));
    EXPECT_FALSE(isInAlias(c, 7));
    removeFromAlias(a, 1);
    EXPECT_EQ(world.aliasMembers[1], (std::vector<ObjectHandle>{handleOf(b)}));
    addToAlias(c, 1);
    // Removing b leaves its handle in the alias, still two entries; only purgeAlias drops handles
    // that no longer resolve.
    removeObject(b);
    EXPECT_EQ(world.aliasMembers[1].size(), 2u);
    purgeAlias(1);
    EXPECT_EQ(world.aliasMembers[1], (std::vector<ObjectHandle>{handleOf(c)}));
    clearAlias(1);
    EXPECT_TRUE(world.aliasMembers[1].empty());
}

TEST_F(RelationsTest, AssociationsAreKeptOnBothSidesAndOnlyOnce) {
    associate(a, 0, b);
    associate(a, 0, b);
    associate(a, 0, c);
    associate(c, 0, b);
    associate(a, 1, b);
    associate(a, -1, b);
    // Lists keep insertion order, and the repeated a→b is stored once. associatorsOf is the other
    // side: b was associated by a, then by c.
    EXPECT_EQ(idsOf(associatesOf(a, 0)), (std::vector<uint32_t>{20, 10}));
    EXPECT_EQ(idsOf(associatorsOf(b, 0)), (std::vector<uint32_t>{30, 10}));
    EXPECT_EQ(idsOf(associatorsOf(c, 0)), (std::vector<uint32_t>{30}));
    EXPECT_EQ(idsOf(associatesOf(a, 1)), (std::vector<uint32_t>{20}));

    // One dissociate updates both a's associates and b's associators.
    dissociate(a, 0, b);
    EXPECT_EQ(idsOf(associatesOf(a, 0)), (std::vector<uint32_t>{10}));
    EXPECT_EQ(idsOf(associatorsOf(b, 0)), (std::vector<uint32_t>{10}));
    dissociate(a, 0, b);  // nothing left to remove
    // This drops only a's category 0 links, on both sides: c loses a as associator, while a's
    // category 1 link and c's own link to b stay.
    dissociateCategory(a, 0);
    EXPECT_TRUE(associatesOf(a, 0).empty());
    EXPECT_TRUE(associatorsOf(c, 0).empty());
    EXPECT_EQ(idsOf(associatesOf(a, 1)), (std::vector<uint32_t>{20}));
    EXPECT_EQ(idsOf(associatesOf(c, 0)), (std::vector<uint32_t>{20}));
}

// c sits in its own associator list ahead of a. Removing c must unlink it from both sides, leaving
// a's list empty.
TEST_F(RelationsTest, AnObjectAssociatedWithItselfIsRemovedCleanly) {
    associate(c, 0, c);
    associate(a, 0, c);
    EXPECT_EQ(idsOf(associatorsOf(c, 0)), (std::vector<uint32_t>{10, 30}));
    removeObject(c);
    EXPECT_TRUE(associatesOf(a, 0).empty());
}

// One entry serves both orders of the pair and is stored with the smaller id first: b (20) before
// a (30). Setting it from (b, a) overwrites the entry set from (a, b). A pair without an entry
// reads as the default.
TEST_F(RelationsTest, DiplomaticStatusesBelongToUnorderedPairs) {
    int neutral = gameSet.diplomaticStatuses.find("Neutral");
    int enemy = gameSet.diplomaticStatuses.find("Enemy");
    int allied = gameSet.diplomaticStatuses.find("Allied");
    EXPECT_EQ(getDiplomaticStatus(a, b), neutral);  // the game set's default
    setDiplomaticStatus(a, b, enemy);
    EXPECT_EQ(getDiplomaticStatus(a, b), enemy);
    EXPECT_EQ(getDiplomaticStatus(b, a), enemy);
    setDiplomaticStatus(b, a, allied);
    EXPECT_EQ(getDiplomaticStatus(a, b), allied);
    ASSERT_EQ(world.statuses.size(), 1u);
    EXPECT_EQ(world.statuses[0].first, handleOf(b));  // the smaller id first
    EXPECT_EQ(getDiplomaticStatus(a, c), neutral);
    // Offers are appended every time, so two identical offers both stay, in order.
    addDiplomaticOffer(a, b, enemy);
    addDiplomaticOffer(a, b, enemy);
    EXPECT_EQ(world.offers.size(), 2u);
    EXPECT_EQ(world.offers[1].from, handleOf(a));
}

// A second add of 1 is ignored, and removing an absent 5 changes nothing.
TEST_F(RelationsTest, IndividualReactionsAreASetInInsertionOrder) {
    addIndividualReaction(c, 1);
    addIndividualReaction(c, 0);
    addIndividualReaction(c, 1);
    EXPECT_EQ(c->individualReactions, (std::vector<int>{1, 0}));
    removeIndividualReaction(c, 1);
    removeIndividualReaction(c, 5);
    EXPECT_EQ(c->individualReactions, (std::vector<int>{0}));
}

// Every object is in exactly one list: the non-referencing objects or one target's referencers.
TEST_F(RelationsTest, ReferencersMoveBetweenLists) {
    auto nonReferencing = [] { return idsOf(world.nonReferencing, &GameObject::referenceLinks); };
    EXPECT_EQ(nonReferencing(), (std::vector<uint32_t>{1, 30, 20, 10}));
    // Registering moves c, then a, out of the non-referencing list onto b's referencers, in
    // registration order.
    registerReferencer(c, b);
    registerReferencer(a, b);
    EXPECT_EQ(idsOf(b->referencers, &GameObject::referenceLinks), (std::vector<uint32_t>{10, 30}));
    EXPECT_EQ(nonReferencing(), (std::vector<uint32_t>{1, 20}));
    // Registering c with a new target moves it from b's list to level's, since an object is in one
    // list only.
    registerReferencer(c, level);
    EXPECT_EQ(idsOf(b->referencers, &GameObject::referenceLinks), (std::vector<uint32_t>{30}));
    EXPECT_EQ(c->referenceTarget, level);
    // Dropping puts a at the end of the non-referencing list; a second drop of an object already
    // there leaves the list as it was.
    dropReferencer(a);
    EXPECT_EQ(nonReferencing(), (std::vector<uint32_t>{1, 20, 30}));
    EXPECT_EQ(b->referencers.count, 0u);
    dropReferencer(a);
    EXPECT_EQ(nonReferencing(), (std::vector<uint32_t>{1, 20, 30}));
}

}  // namespace
