// The actions that create, remove, convert, re-parent and place objects, checked on the fixture
// world afterwards: the tree, the events sent on the way, and objects that a reaction removes
// while an action still works through its results.

#include <cmath>

#include "script/events.h"
#include "terrain/terrain.h"
#include "tests/unit/script/script_test_support.h"

namespace {

// Uses items on the level (id 1) as event counters, and adds blueprints, reactions and object
// creations that the action tests depend on.
class ObjectActionsTest : public ScriptTest {
protected:
    // "Log" counts terminations for each object whose blueprint extension carries it. The other
    // Log reactions are attached per object in SetUp. "Vanish" and "Remove Fourteen" are attached
    // only where a test asks for them. "Squire" records its creator's id, "Upgrade" maps through
    // the tag, and "Beside" has no controller.
    std::string extraGameSet() const override {
        return R"(
DECLARE_ITEM "Creator"
DECLARE_ITEM "Terminations"
DECLARE_ITEM "Destructions"
DECLARE_ITEM "Conversions"
DECLARE_ITEM "Transfers"
DECLARE_ITEM "Received"
DECLARE_ITEM "Sender"
TYPE_TAG "Upgrade"
CHARACTER "Knight"
END_CHARACTER
FORMATION "Line"
END_FORMATION
MARKER "Cluster"
END_MARKER
CHARACTER_EXTENSION "Walker"
	MAP_TYPE_TAG "Upgrade" CHARACTER "Knight"
	INTRINSIC_REACTION "Log"
END_CHARACTER_EXTENSION
BUILDING_EXTENSION "Hut"
	INTRINSIC_REACTION "Log"
END_BUILDING_EXTENSION
PLAYER_EXTENSION "Side"
	INTRINSIC_REACTION "Log"
END_PLAYER_EXTENSION
PROP_EXTENSION "Rock"
	INTRINSIC_REACTION "Log"
END_PROP_EXTENSION
REACTION "Log"
	TRIGGERED_BY ON_TERMINATION
	ACTION INCREASE_ITEM "Terminations" FINDER_LEVEL CONSTANT 1
END_REACTION
REACTION "Log Destruction"
	TRIGGERED_BY ON_DESTRUCTION
	ACTION INCREASE_ITEM "Destructions" FINDER_LEVEL CONSTANT 1
END_REACTION
REACTION "Log Conversion"
	TRIGGERED_BY ON_CONVERSION_END
	ACTION INCREASE_ITEM "Conversions" FINDER_LEVEL CONSTANT 1
END_REACTION
REACTION "Log Transfer"
	TRIGGERED_BY ON_CONTROL_TRANSFERRED
	ACTION INCREASE_ITEM "Transfers" FINDER_LEVEL CONSTANT 1
END_REACTION
REACTION "Log Receipt"
	TRIGGERED_BY ON_SUBORDINATE_RECEIVED
	ACTION INCREASE_ITEM "Received" FINDER_LEVEL CONSTANT 1
	ACTION SET_ITEM "Sender" FINDER_LEVEL OBJECT_ID FINDER_PACKAGE_SENDER
END_REACTION
REACTION "Vanish"
	TRIGGERED_BY ON_TERMINATION
	ACTION SINK_AND_REMOVE FINDER_SELF
END_REACTION
REACTION "Remove Fourteen"
	TRIGGERED_BY ON_TERMINATION
	TRIGGERED_BY ON_CONVERSION_END
	ACTION SINK_AND_REMOVE FINDER_SPECIFIC_ID 14
END_REACTION
OBJECT_CREATION "Squire"
	TYPE_TO_CREATE CHARACTER "Knight"
	CONTROLLER FINDER_PLAYER
	CREATE_AT ABSOLUTE_POSITION 30 0 30
	POST_CREATION_SEQUENCE
		ACTION SET_ITEM "Creator" FINDER_SELF OBJECT_ID FINDER_CREATOR
		ACTION UPON_CONDITION CONSTANT 1
		END_CONDITION
	END_SEQUENCE
	IGNORED LINE
END_OBJECT_CREATION
OBJECT_CREATION "Upgrade"
	MAPPED_TYPE_TO_CREATE "Upgrade" FINDER_SELF
	CONTROLLER FINDER_SELF
END_OBJECT_CREATION
OBJECT_FINDER_DEFINITION "Of Twenty"
	FINDER_SUBORDINATES IMMEDIATE_LEVEL
		FINDER_SPECIFIC_ID 20
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "All Characters"
	FINDER_SUBORDINATES OF_CLASS CHARACTER
		FINDER_LEVEL
END_OBJECT_FINDER_DEFINITION
OBJECT_CREATION "Beside"
	TYPE_TO_CREATE PROP "Rock"
END_OBJECT_CREATION
)";
    }
    void SetUp() override {
        ScriptTest::SetUp();
        // Only the listed ids get the four logging reactions, so no events from any other object
        // are counted.
        for (const char* name : {"Log Destruction", "Log Conversion", "Log Transfer", "Log Receipt"})
            for (uint32_t id : {10u, 11u, 12u, 13u, 14u, 20u, 21u, 23u})
                addIndividualReaction(object(id), index(gameSet.reactions, name));
    }
    // Reads the counter from object 1, the level, which is where every logging reaction adds to.
    static float logged(const char* item) { return itemOf(1, item); }
    // Keeps the order of the parent's child list, which the formation and marker tests rely on
    // when they take the first or second match.
    static std::vector<uint32_t> ofClass(uint32_t parent, int objectClass) {
        std::vector<uint32_t> ids;
        for (GameObject* child : object(parent)->children)
            if (child->objectClass() == objectClass) ids.push_back(child->id);
        return ids;
    }
};

// 14 goes with 13's branch, yet each counter shows exactly one event.
TEST_F(ObjectActionsTest, RemoveSendsTerminationThenDestructionThenRemovesTheBranch) {
    run("ACTION REMOVE FINDER_SPECIFIC_ID 13");
    EXPECT_EQ(object(13), nullptr);
    EXPECT_EQ(object(14), nullptr);
    EXPECT_EQ(logged("Terminations"), 1.0f);
    EXPECT_EQ(logged("Destructions"), 1.0f);
}

// Vanish removes 12 inside its own termination, so the removal does not carry on to a destruction.
TEST_F(ObjectActionsTest, ARemovalByTheTerminationReactionIsNotRepeated) {
    addIndividualReaction(object(12), index(gameSet.reactions, "Vanish"));
    run("ACTION REMOVE FINDER_SPECIFIC_ID 12");
    EXPECT_EQ(object(12), nullptr);
    EXPECT_EQ(logged("Destructions"), 0.0f);
}

// "Characters Of Self" yields 11, 12, 14. 12's reaction removes 14 before the action reaches it,
// and each action must pass over it.
TEST_F(ObjectActionsTest, ResultsRemovedByAnEarlierResultsReactionArePassedOver) {
    // 12's termination removes 14, which comes later in the results.
    addIndividualReaction(object(12), index(gameSet.reactions, "Remove Fourteen"));
    for (const char* action : {"REMOVE", "TERMINATE", "CONVERT_TO CHARACTER Knight"}) {
        SCOPED_TRACE(action);
        // Every round removes 14, so from the second round on the world is rebuilt. The reaction
        // is attached again because SetUp does not add it.
        if (!object(14)) {
            TearDown();
            SetUp();
            addIndividualReaction(object(12), index(gameSet.reactions, "Remove Fourteen"));
        }
        run(std::string("ACTION ") + action + " FINDER_RESULTS \"Characters Of Self\"");
        EXPECT_EQ(object(14), nullptr);
    }
}

// 11, a character, stays and is flagged. 23 is removed, so both count as terminations and only 23
// as a destruction.
TEST_F(ObjectActionsTest, TerminateKeepsCharactersAndRemovesEverythingElse) {
    run("ACTION TERMINATE FINDER_SPECIFIC_ID 11\nACTION TERMINATE FINDER_SPECIFIC_ID 23");
    ASSERT_NE(object(11), nullptr);
    EXPECT_TRUE(object(11)->flags & kFlagTerminated);
    EXPECT_EQ(object(23), nullptr);
    EXPECT_EQ(logged("Terminations"), 2.0f);
    EXPECT_EQ(logged("Destructions"), 1.0f);
    // Finders that skip terminated objects no longer yield it.
    EXPECT_EQ(find("FINDER_RESULTS \"Characters Of Self\"", 12), (std::vector<uint32_t>{12, 14}));
}

// All three characters go and 13 stays. The counters remain 0 because no events are sent.
TEST_F(ObjectActionsTest, SinkAndRemoveSendsNoEvents) {
    run("ACTION SINK_AND_REMOVE FINDER_RESULTS \"Characters Of Self\"");
    for (uint32_t id : {11u, 12u, 14u}) EXPECT_EQ(object(id), nullptr);
    EXPECT_NE(object(13), nullptr);
    EXPECT_EQ(logged("Terminations"), 0.0f);
}

// 11 becomes a Knight directly. Of 20's immediate subordinates, 21's blueprint maps Upgrade to
// Knight, while 23's does not. That gives two conversions.
TEST_F(ObjectActionsTest, ConvertingByBlueprintAndByTypeTag) {
    run("ACTION CONVERT_TO CHARACTER Knight FINDER_SELF\n"
        "ACTION CONVERT_ACCORDING_TO_TAG Upgrade FINDER_RESULTS \"Of Twenty\"");
    EXPECT_EQ(object(11)->definition->name, "Knight");
    EXPECT_EQ(object(21)->definition->name, "Knight");
    EXPECT_EQ(object(23)->definition->name, "Rock");  // its blueprint maps the tag to nothing
    EXPECT_EQ(logged("Conversions"), 2.0f);
}

// The new knights are appended to 10's children in the order of the results. Their Creator items
// are therefore 11, 12, 14. Height comes from the terrain at (30, 30).
TEST_F(ObjectActionsTest, CreateObjectViaAFixedBlueprint) {
    run("ACTION CREATE_OBJECT_VIA Squire FINDER_RESULTS \"Characters Of Self\"");
    std::vector<uint32_t> created = childIds(10);
    ASSERT_EQ(created.size(), 6u);  // 11, 12, 13 and three new ones
    for (size_t i = 0; i < 3; ++i) {
        GameObject* knight = object(created[3 + i]);
        EXPECT_EQ(knight->definition->name, "Knight");
        EXPECT_EQ(knight->placement.position[0], 30.0f);
        EXPECT_FLOAT_EQ(knight->placement.position[1], GetHeight(30, 30));
        EXPECT_EQ(getItem(knight, index(gameSet.items, "Creator")), float(std::vector<uint32_t>{11, 12, 14}[i]));
        EXPECT_GE(knight->id, 1000u);
        EXPECT_EQ(findObjectById(knight->id), knight);
    }
}

// 23 has no Upgrade mapping, so it creates nothing. With CONTROLLER FINDER_SELF the knight becomes
// a child of its creator, here 21, and takes player 20.
TEST_F(ObjectActionsTest, CreateObjectViaAMappedBlueprintSkipsResultsWithoutAMapping) {
    int guards = index(gameSet.aliases, "Guards");
    for (uint32_t id : {11u, 23u, 21u}) addToAlias(object(id), guards);
    run("ACTION CREATE_OBJECT_VIA Upgrade FINDER_ALIAS Guards");
    ASSERT_EQ(childIds(11).size(), 1u);
    ASSERT_EQ(childIds(21).size(), 1u);
    EXPECT_TRUE(childIds(23).empty());
    GameObject* knight = object(childIds(21)[0]);
    EXPECT_EQ(knight->definition->name, "Knight");
    // Without a position it stands where its creator stands.
    EXPECT_EQ(knight->placement.position[0], 14.0f);
    EXPECT_EQ(knight->player, handleOf(object(20)));
}

// With no controller given, the rock joins 13, the parent of 14, so 13 now has two children.
TEST_F(ObjectActionsTest, CreateObjectViaWithoutAControllerPutsTheObjectBesideItsCreator) {
    run("ACTION CREATE_OBJECT_VIA Beside FINDER_SPECIFIC_ID 14");
    EXPECT_EQ(childIds(13).size(), 2u);
}

// From self 11 the rock becomes the fourth child of player 10. Its y of 5 is replaced by the
// ground height, and the last number is orientation[1]. Run with self 1, the level, it occupies
// nothing new.
TEST_F(ObjectActionsTest, CreateObjectNeedsASelfOfAPlayer) {
    run("ACTION CREATE_OBJECT PROP Rock ABSOLUTE_POSITION 60 5 20 0 1.5");
    ASSERT_EQ(childIds(10).size(), 4u);
    GameObject* rock = object(childIds(10)[3]);
    EXPECT_EQ(rock->placement.position[0], 60.0f);
    EXPECT_FLOAT_EQ(rock->placement.position[1], GetHeight(60, 20));
    EXPECT_FLOAT_EQ(rock->placement.orientation[1], 1.5f);
    size_t before = world.occupied;
    run("ACTION CREATE_OBJECT PROP Rock ABSOLUTE_POSITION 60 5 20", 1);
    EXPECT_EQ(world.occupied, before);
}

// 21 counts the transfer and 10 the receipt. FINDER_PACKAGE_SENDER gives 21 as the sender. Nobody
// is in Guards in this fixture, so the second transfer moves nothing.
TEST_F(ObjectActionsTest, TransferControl) {
    run("ACTION TRANSFER_CONTROL FINDER_SPECIFIC_ID 21 FINDER_SPECIFIC_ID 10");
    EXPECT_EQ(object(21)->parent, object(10));
    EXPECT_EQ(object(21)->player, handleOf(object(10)));
    EXPECT_EQ(logged("Transfers"), 1.0f);
    EXPECT_EQ(logged("Received"), 1.0f);
    EXPECT_EQ(logged("Sender"), 21.0f);
    run("ACTION TRANSFER_CONTROL FINDER_SPECIFIC_ID 23 FINDER_ALIAS Guards");
    EXPECT_EQ(object(23)->parent, object(20));
    EXPECT_EQ(logged("Transfers"), 1.0f);
}

// Leaving puts 12 at the end of 10's children, and disbanding then appends 11 and 14 after it.
// That gives 13, line, second, 12, 11, 14.
TEST_F(ObjectActionsTest, FormationsAreMadeDisbandedAndLeft) {
    run("ACTION CREATE_FORMATION Line FINDER_RESULTS \"Characters Of Self\"");
    std::vector<uint32_t> formations = ofClass(10, kFormation);
    ASSERT_EQ(formations.size(), 1u);
    uint32_t line = formations[0];
    EXPECT_EQ(childIds(line), (std::vector<uint32_t>{11, 12, 14}));
    // A formation among the results gives up its members.
    run("ACTION CREATE_FORMATION_REFERENCE Line FINDER_SPECIFIC_ID " + std::to_string(line));
    formations = ofClass(10, kFormation);
    ASSERT_EQ(formations.size(), 2u);
    EXPECT_TRUE(childIds(line).empty());
    uint32_t second = formations[1];
    EXPECT_EQ(childIds(second), (std::vector<uint32_t>{11, 12, 14}));
    run("ACTION LEAVE_FORMATION FINDER_SPECIFIC_ID 12");
    EXPECT_EQ(object(12)->parent, object(10));
    run("ACTION DISBAND_FORMATION FINDER_SPECIFIC_ID " + std::to_string(second));
    EXPECT_TRUE(childIds(second).empty());
    EXPECT_EQ(childIds(10), (std::vector<uint32_t>{13, line, second, 12, 11, 14}));
    // An undeclared formation blueprint makes nothing.
    run("ACTION CREATE_FORMATION Column FINDER_SELF");
    EXPECT_EQ(ofClass(10, kFormation).size(), 2u);
}

// The given y of 99 is replaced by the ground height. The object's tile links now point into the
// list of the tile that holds (60, 20).
TEST_F(ObjectActionsTest, TeleportPlacesOnTheGroundAndMovesInTheTileGrid) {
    run("ACTION TELEPORT FINDER_SELF ABSOLUTE_POSITION 60 99 20 0 0.5");
    const Placement& at = object(11)->placement;
    EXPECT_EQ(at.position[0], 60.0f);
    EXPECT_FLOAT_EQ(at.position[1], GetHeight(60, 20));
    EXPECT_FLOAT_EQ(at.orientation[1], 0.5f);
    int column = 0, row = 0;
    ASSERT_TRUE(tileOfPosition(60, 20, &column, &row));
    EXPECT_EQ(object(11)->tileLinks.list, &world.tileGrid.at(column, row)->objects);
}

TEST_F(ObjectActionsTest, FacingTowardsAndCopyingFacing) {
    // 12 is moved to (10, 0), straight along one axis from 11, which gives a heading of 0.
    at(object(12), 10, 0);
    run("ACTION FACE_TOWARDS FINDER_SELF FINDER_SPECIFIC_ID 12");
    EXPECT_FLOAT_EQ(object(11)->placement.orientation[1], 0.0f);
    run("ACTION FACE_TOWARDS FINDER_SELF FINDER_SPECIFIC_ID 40");
    EXPECT_FLOAT_EQ(object(11)->placement.orientation[1], std::atan2(40.0f, -40.0f));
    object(12)->placement.orientation[0] = 0.25f;
    object(12)->placement.orientation[1] = 1.5f;
    run("ACTION COPY_FACING_OF FINDER_SPECIFIC_ID 14 FINDER_SPECIFIC_ID 12");
    EXPECT_FLOAT_EQ(object(14)->placement.orientation[0], 0.25f);
    EXPECT_FLOAT_EQ(object(14)->placement.orientation[1], 1.5f);
}

// At radius 5, enough characters lie around 11 at (10, 10) to reach the threshold of 3, and the
// single marker stands at x 10. At 2.5 no group reaches 3, so no second marker appears.
TEST_F(ObjectActionsTest, ClustersAreMarkedGreedilyAroundTheEarliestUnmarkedObject) {
    // Characters at (10,10) (20,10) (12,12) (14,10) (13,13); 22 is disabled and not found.
    const char* finder = "FINDER_RESULTS \"All Characters\"";
    run(std::string("ACTION IDENTIFY_AND_MARK_CLUSTERS Cluster ") + finder + " CONSTANT 5 CONSTANT 1 CONSTANT 3");
    std::vector<uint32_t> markers = ofClass(10, kMarker);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(object(markers[0])->placement.position[0], 10.0f);
    // Two objects close together score 2, below a threshold of 3.
    run(std::string("ACTION IDENTIFY_AND_MARK_CLUSTERS Cluster ") + finder + " CONSTANT 2.5 CONSTANT 1 CONSTANT 3");
    EXPECT_EQ(ofClass(10, kMarker).size(), 1u);
}

}  // namespace
