// Events, reactions, receipt triggers and packages: which reactions answer an event and in what
// order, what their context holds, packages changing items before delivering their events, and
// the world changing under a delivery (receivers removed, reaction lists changed, endless chains).

#include "script/events.h"

#include "tests/unit/script/script_test_support.h"

namespace {

// In this fixture, the numbered reactions First to Rich Too each add 1 to Runs and write their own
// number into Order at the index Runs then holds, so Order lists them in the order they ran.
// Walker supplies intrinsic reactions, and Rich Bell triggers only when Gold is above 5.
class EventsTest : public ScriptTest {
protected:
    // Unknown names in TRIGGERED_BY, ASSESSMENT and GAME_EVENT lines load without stopping. First
    // names On Bell twice, in two letter cases, yet answers only once per event.
    std::string extraGameSet() const override {
        return R"(
DECLARE_ITEM "Runs"
DECLARE_ITEM "Order"
DECLARE_ITEM "Sender"
DECLARE_ITEM "Related"
DECLARE_ITEM "Candidate"
DECLARE_ITEM "Gold"
GAME_EVENT "On Bell"
GAME_EVENT "On Echo"
GAME_EVENT "On Ping"
GAME_EVENT "On Loop"
EQUATION "Rich"
	ENODE GREATER_THAN
		ENODE ITEM_VALUE "Gold" FINDER_SELF
		ENODE CONSTANT 5
END_EQUATION
PACKAGE_RECEIPT_TRIGGER "Rich Bell"
	TRIGGERED_BY "On Bell"
	ASSESSMENT "Rich"
	ASSESSMENT "No Such Equation"
END_PACKAGE_RECEIPT_TRIGGER
REACTION "First"
	TRIGGERED_BY "On Bell"
	TRIGGERED_BY "on bell"
	TRIGGERED_BY "No Such Event"
	ACTION INCREASE_ITEM "Runs" FINDER_SELF CONSTANT 1
	ACTION SET_INDEXED_ITEM "Order" ITEM_VALUE "Runs" FINDER_SELF FINDER_SELF CONSTANT 1
END_REACTION
REACTION "Both"
	TRIGGERED_BY "On Bell"
	ACTION INCREASE_ITEM "Runs" FINDER_SELF CONSTANT 1
	ACTION SET_INDEXED_ITEM "Order" ITEM_VALUE "Runs" FINDER_SELF FINDER_SELF CONSTANT 2
END_REACTION
REACTION "Intrinsic Only"
	TRIGGERED_BY ON_BELL_IS_NOT_A_KEYWORD
	TRIGGERED_BY "On Bell"
	ACTION INCREASE_ITEM "Runs" FINDER_SELF CONSTANT 1
	ACTION SET_INDEXED_ITEM "Order" ITEM_VALUE "Runs" FINDER_SELF FINDER_SELF CONSTANT 3
END_REACTION
REACTION "Rich Only"
	TRIGGERED_BY "Rich Bell"
	ACTION INCREASE_ITEM "Runs" FINDER_SELF CONSTANT 1
	ACTION SET_INDEXED_ITEM "Order" ITEM_VALUE "Runs" FINDER_SELF FINDER_SELF CONSTANT 4
END_REACTION
REACTION "Rich Too"
	TRIGGERED_BY "Rich Bell"
	ACTION INCREASE_ITEM "Runs" FINDER_SELF CONSTANT 1
	ACTION SET_INDEXED_ITEM "Order" ITEM_VALUE "Runs" FINDER_SELF FINDER_SELF CONSTANT 5
END_REACTION
REACTION "Record"
	TRIGGERED_BY "On Echo"
	TRIGGERED_BY ON_SHARE_TILE
	TRIGGERED_BY ON_LEVEL_START
	ACTION INCREASE_ITEM "Runs" FINDER_SELF CONSTANT 1
	ACTION SET_ITEM "Sender" FINDER_SELF OBJECT_ID FINDER_PACKAGE_SENDER
	ACTION SET_ITEM "Related" FINDER_SELF OBJECT_ID FINDER_PACKAGE_RELATED_PARTY
	ACTION SET_ITEM "Candidate" FINDER_SELF OBJECT_ID FINDER_CANDIDATE
END_REACTION
REACTION "Remove Self"
	TRIGGERED_BY "On Ping"
	ACTION SINK_AND_REMOVE FINDER_SELF
END_REACTION
REACTION "After Remove"
	TRIGGERED_BY "On Ping"
	ACTION INCREASE_ITEM "Runs" FINDER_SPECIFIC_ID 31 CONSTANT 1
END_REACTION
REACTION "Remove Twelve"
	TRIGGERED_BY "On Echo"
	ACTION SINK_AND_REMOVE FINDER_SPECIFIC_ID 12
END_REACTION
REACTION "Leave"
	TRIGGERED_BY "On Bell"
	ACTION REMOVE_REACTION "Leave" FINDER_SELF
	ACTION INCREASE_ITEM "Runs" FINDER_SELF CONSTANT 100
END_REACTION
REACTION "Loop"
	TRIGGERED_BY "On Loop"
	ACTION SEND_EVENT "On Loop" FINDER_SELF
END_REACTION
PACKAGE "Gift"
	ITEM_MODIFICATION INCREASE "Gold" CONSTANT 4
	ITEM_MODIFICATION INCREASE "Gold" ITEM_VALUE "Gold" FINDER_SPECIFIC_ID 12
	ITEM_MODIFICATION TRANSMUTE "Gold" CONSTANT 100
	ITEM_MODIFICATION REPLACE "Mana" CONSTANT 100
	RELATED_PARTY FINDER_SPECIFIC_ID 31
	GAME_EVENT "On Echo"
	GAME_EVENT "No Such Event"
END_PACKAGE
PACKAGE "Plain"
	GAME_EVENT "On Echo"
	GAME_EVENT "On Echo"
END_PACKAGE
CHARACTER_EXTENSION "Walker"
	INTRINSIC_REACTION "Both"
	INTRINSIC_REACTION "Intrinsic Only"
	INTRINSIC_REACTION "Rich Too"
END_CHARACTER_EXTENSION
)";
    }
    // Event numbers come from findEvent, and reaction numbers from their place in the game set's
    // list.
    int event(const char* name) const { return findEvent(name); }
    int reaction(const char* name) const { return index(gameSet.reactions, name); }
    // Appends the named reactions to the object's individual list in the given order.
    void give(uint32_t id, std::initializer_list<const char*> reactions) const {
        for (const char* name : reactions) addIndividualReaction(object(id), reaction(name));
    }
    // The reactions that ran, by the number each records, in order.
    static std::vector<int> order(uint32_t id) {
        std::vector<int> out;
        int order = index(gameSet.items, "Order");
        // Indices 1 to 10 are read and zeros skipped; First, then Both, then Intrinsic Only would
        // give {1, 2, 3}.
        for (int i = 1; i <= 10; ++i)
            if (float value = getIndexedItem(object(id), order, i); value != 0) out.push_back(int(value));
        return out;
    }
};

// Lookup ignores case for spaced names and accepts the ON_ keyword form, but not a lower-case
// keyword. The first event declared in this game set gets number 12, and unknown names give -1.
TEST_F(EventsTest, EventNamesAndKeywordForms) {
    EXPECT_EQ(findEvent("On Termination"), kOnTermination);
    EXPECT_EQ(findEvent("on termination"), kOnTermination);
    EXPECT_EQ(findEvent("ON_SUBORDINATE_RECEIVED"), kOnSubordinateReceived);
    EXPECT_EQ(findEvent("On Bell"), 12);
    EXPECT_EQ(findEvent("on_termination"), -1);
    EXPECT_EQ(findEvent("Nothing"), -1);
}

// 11 holds First, Both and Rich Only individually, while Both and Intrinsic Only also reach it as
// intrinsic reactions. Both runs once even though it is listed twice, giving 1, 2, 3.
TEST_F(EventsTest, IndividualThenIntrinsicThenTriggeredReactionsEachOnce) {
    give(11, {"First", "Both", "Rich Only"});
    sendEvent(nullptr, *object(11), event("On Bell"));
    // Gold 0: the receipt trigger's assessment fails, so neither reaction bound to it runs.
    EXPECT_EQ(order(11), (std::vector<int>{1, 2, 3}));
    // Clears 12's indexed items so that order() sees only this delivery.
    object(12)->indexedItems.clear();
    give(12, {"First", "Both", "Rich Only"});
    setItem(object(12), index(gameSet.items, "Gold"), 10);
    sendEvent(nullptr, *object(12), event("On Bell"));
    // The trigger passes for "Rich Only" and lets the intrinsic "Rich Too" run without a second
    // assessment.
    EXPECT_EQ(order(12), (std::vector<int>{1, 2, 3, 4, 5}));
}

// Leave removes itself and still adds its 100, and the walk goes on to First. Over two events,
// First, Both and Intrinsic Only add 2 × 3, for 106.
TEST_F(EventsTest, AReactionMayRemoveItselfFromTheListBeingWalked) {
    give(11, {"Leave", "First"});
    sendEvent(nullptr, *object(11), event("On Bell"));
    sendEvent(nullptr, *object(11), event("On Bell"));
    // "Leave" ran once; "First" and the two intrinsic ones ran on both events.
    EXPECT_EQ(itemOf(11, "Runs"), 100.0f + 2 * 3);
    EXPECT_EQ(object(11)->individualReactions, std::vector<int>{reaction("First")});
}

// Remove Self takes 11 out of the world, so After Remove, later in the same list, never raises
// 31's Runs.
TEST_F(EventsTest, AReactionThatRemovesItsReceiverEndsTheDelivery) {
    give(11, {"Remove Self", "After Remove"});
    sendEvent(nullptr, *object(11), event("On Ping"));
    EXPECT_EQ(object(11), nullptr);
    EXPECT_EQ(itemOf(31, "Runs"), 0.0f);
}

// 11 becomes the package sender, while candidate 23 and related party 40 come from the sending
// context. The unknown event name sends nothing and is not fatal.
TEST_F(EventsTest, SendEventGivesTheReactionsTheSenderAndKeepsItsOtherSlots) {
    give(12, {"Record"});
    ScriptContext sender = selfIs(11);
    sender.candidate = handleOf(object(23));
    sender.packageRelatedParty = handleOf(object(40));
    runSequence(block("ACTION SEND_EVENT \"On Echo\" FINDER_SPECIFIC_ID 12\n"
                      "ACTION SEND_EVENT \"No Such Event\" FINDER_SPECIFIC_ID 12"),
                sender);
    EXPECT_EQ(itemOf(12, "Runs"), 1.0f);
    EXPECT_EQ(itemOf(12, "Sender"), 11.0f);
    EXPECT_EQ(itemOf(12, "Candidate"), 23.0f);
    EXPECT_EQ(itemOf(12, "Related"), 40.0f);
}

// Results come as 11, 12, 14. 11's reaction removes 12 before it is reached, and the send still
// ends with 14 present.
TEST_F(EventsTest, RemovingTheNextResultDuringSendEventIsSafe) {
    give(11, {"Remove Twelve"});
    give(12, {"Record"});
    run("ACTION SEND_EVENT \"On Echo\" FINDER_RESULTS \"Characters Of Self\"");
    EXPECT_EQ(object(12), nullptr);
    EXPECT_NE(object(14), nullptr);
}

// RELATED_PARTY makes 31 the related party, and the unknown event is skipped, so Record runs once.
TEST_F(EventsTest, PackagesChangeItemsInOrderThenDeliverTheirEvents) {
    give(12, {"Record"});
    setItem(object(12), index(gameSet.items, "Gold"), 1);
    ScriptContext sender = selfIs(11);
    sender.candidate = handleOf(object(23));
    runSequence(block("ACTION SEND_PACKAGE Gift FINDER_SPECIFIC_ID 12"), sender);
    // 1 + 4, then doubled by the second line, which sees the first one's result; the unknown mode
    // and the unknown item change nothing.
    EXPECT_EQ(itemOf(12, "Gold"), 10.0f);
    EXPECT_EQ(itemOf(12, "Runs"), 1.0f);
    EXPECT_EQ(itemOf(12, "Sender"), 11.0f);
    EXPECT_EQ(itemOf(12, "Related"), 31.0f);
    EXPECT_EQ(itemOf(12, "Candidate"), 23.0f);
    // Without RELATED_PARTY the sender's related party passes through; each event is delivered.
    sender.packageRelatedParty = handleOf(object(40));
    // Plain delivers On Echo twice, raising Runs from 1 to 3.
    runSequence(block("ACTION SEND_PACKAGE Plain FINDER_SPECIFIC_ID 12"), sender);
    EXPECT_EQ(itemOf(12, "Runs"), 3.0f);
    EXPECT_EQ(itemOf(12, "Related"), 40.0f);
}

// Moving 12 to x 12, z 12 and following the terrain sends ON_SHARE_TILE to 13 with 12 as sender.
// ON_LEVEL_START, sent down the level's tree, then reaches both 40 and 13.
TEST_F(EventsTest, TileEventsAndLevelStartReachReactions) {
    give(13, {"Record"});
    GameObject* mover = object(12);
    mover->placement.position[0] = 12;
    mover->placement.position[2] = 12;
    followTerrain(mover, true, true);
    EXPECT_EQ(itemOf(13, "Runs"), 1.0f);
    EXPECT_EQ(itemOf(13, "Sender"), 12.0f);
    give(40, {"Record"});
    sendEventToTree(*world.level, kOnLevelStart);
    EXPECT_EQ(itemOf(40, "Runs"), 1.0f);
    EXPECT_EQ(itemOf(13, "Runs"), 2.0f);
}

// Loop sends On Loop to its own receiver each time it runs; the nesting limit turns this into a
// fatal error.
TEST_F(EventsTest, ReactionsThatSendEachOtherEventsWithoutEndStopWithAFatalError) {
    give(11, {"Loop"});
    FatalCapture capture;
    std::string message = fatalMessageOf([&] { sendEvent(nullptr, *object(11), event("On Loop")); });
    EXPECT_NE(message.find("without end"), std::string::npos) << message;
    // The nesting count is back to zero: a later event is delivered normally.
    give(12, {"Record"});
    sendEvent(nullptr, *object(12), event("On Echo"));
    EXPECT_EQ(itemOf(12, "Runs"), 1.0f);
}

// Adding First through CHANGE_REACTION_PROFILE and then ADD_REACTION keeps a single copy. The
// lower-case remove mode works, and removing the absent Leave changes nothing. An unknown name
// here only warns while reading, whereas ADD_REACTION with an unknown name is fatal.
TEST_F(EventsTest, ReactionProfilesChangeTheIndividualList) {
    run("ACTION CHANGE_REACTION_PROFILE ADD First FINDER_SELF\n"
        "ACTION ADD_REACTION First FINDER_SELF\n"
        "ACTION ADD_REACTION Record FINDER_SELF");
    EXPECT_EQ(object(11)->individualReactions, (std::vector<int>{reaction("First"), reaction("Record")}));
    run("ACTION CHANGE_REACTION_PROFILE remove First FINDER_SELF\nACTION REMOVE_REACTION Leave FINDER_SELF");
    EXPECT_EQ(object(11)->individualReactions, std::vector<int>{reaction("Record")});
    ActionSequence unknown = block("ACTION CHANGE_REACTION_PROFILE ADD Nope FINDER_SELF");
    EXPECT_NE(trace.text().find("WARNING: Reaction \"Nope\" in CHANGE_REACTION_PROFILE ADD not found!\n"),
              std::string::npos);
    runSequence(unknown, selfIs(11));
    // Running the sequence read with the unknown name leaves Record as the only reaction.
    EXPECT_EQ(object(11)->individualReactions.size(), 1u);
}

// A REACTION or PACKAGE block cut off by the end of the text fails loading with UEOF.
TEST_F(EventsTest, AnUnfinishedBlockIsAnUnexpectedEnd) {
    FatalCapture capture;
    EXPECT_EQ(loadFailure("GAME_EVENT \"E\"\nREACTION \"R\"\n\tTRIGGERED_BY \"E\"\n"), "UEOF");
    EXPECT_EQ(loadFailure("PACKAGE \"P\"\n\tGAME_EVENT \"E\"\n"), "UEOF");
}

}  // namespace
