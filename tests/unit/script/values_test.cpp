// Value determiners against the small world of script_test_support.h: one table of words and the
// value they give, and the cases a table cannot show (orders, referencers, editions, fallbacks).

#include <cmath>

#include "gameset/order_definitions.h"
#include "shell/settings.h"
#include "tests/unit/script/script_test_support.h"

namespace {

// One row of a value table: the script words, the id of the object used as `self`, and the number
// the words must evaluate to.
struct ValueCase {
    const char* words;
    uint32_t self;
    float expected;
};

using ValuesTest = ScriptTest;

// Each row is read as a single line and evaluated with `self` set to the row's id in the world of
// script_test_support.h. For example, TOTAL_ITEM_VALUE Iron over the two heroes is 11's own 5 plus
// 21's blueprint 3, which makes 8. The Strength interpretation of 11 is "Double Iron" of its 5
// Iron, which makes 10. Speed has no blueprint interpretation, so it falls to the game set default
// of 7.
TEST_F(ValuesTest, ReadTheWorld) {
    const ValueCase cases[] = {
        {"CONSTANT 2.5", 11, 2.5f},
        {"CONSTANT many", 11, 0.0f},  // no leading number
        {"DEFINED_VALUE \"farm yield\"", 11, 3.5f},
        {"DEFINED_VALUE Nowhere", 11, 0.0f},
        // Own value, else the blueprint's; nothing found gives 0.
        {"ITEM_VALUE Iron FINDER_SELF", 11, 5.0f},
        {"ITEM_VALUE Iron FINDER_SELF", 12, 3.0f},
        {"ITEM_VALUE Iron FINDER_CANDIDATE", 11, 0.0f},
        {"ITEM_VALUE Mana FINDER_SELF", 11, 0.0f},
        {"NUM_OBJECTS FINDER_ALIAS Heroes", 11, 2.0f},
        {"NUM_OBJECTS FINDER_CANDIDATE", 11, 0.0f},
        // The equation runs with `self` = the finder's first result.
        {"EQUATION_RESULT \"Double Iron\" FINDER_SPECIFIC_ID 12", 11, 6.0f},
        {"EQUATION_RESULT \"Double Iron\" FINDER_CANDIDATE", 11, 0.0f},
        {"EQUATION_RESULT Later FINDER_SELF", 11, 42.0f},  // an equation defined further down
        // Tests over every result are 0 for an empty finder, not 1.
        {"OBJECT_TYPE CHARACTER Walker FINDER_ALIAS Heroes", 11, 1.0f},
        {"OBJECT_TYPE BUILDING Hut FINDER_SELF", 11, 0.0f},
        {"OBJECT_TYPE CHARACTER Walker FINDER_CANDIDATE", 11, 0.0f},
        {"OBJECT_CLASS CHARACTER FINDER_ALIAS Heroes", 11, 1.0f},
        {"OBJECT_CLASS CHARACTER FINDER_PLAYER", 11, 0.0f},
        {"OBJECT_CLASS CHARACTER FINDER_CANDIDATE", 11, 0.0f},
        {"IS_SUBSET_OF FINDER_SELF FINDER_ALIAS Heroes", 11, 1.0f},
        {"IS_SUBSET_OF FINDER_SELF FINDER_ALIAS Heroes", 12, 0.0f},
        {"IS_SUBSET_OF FINDER_CANDIDATE FINDER_ALIAS Heroes", 11, 0.0f},
        {"WATER_BENEATH FINDER_SELF", 11, 0.0f},
        {"BLUEPRINT_ITEM_VALUE Iron CHARACTER Walker", 11, 3.0f},
        {"BLUEPRINT_ITEM_VALUE Mana CHARACTER Nobody", 11, 0.0f},  // unknown item: no blueprint asked
        // 11 at (10, 0.5, 10) and 12 at (20, 1, 10): heights from the sloping terrain.
        {"DISTANCE_BETWEEN HORIZONTAL FINDER_SELF FINDER_SPECIFIC_ID 12", 11, 10.0f},
        {"DISTANCE_BETWEEN VERTICAL FINDER_SELF FINDER_SPECIFIC_ID 12", 11, 0.5f},
        {"DISTANCE_BETWEEN 3D FINDER_SELF FINDER_SPECIFIC_ID 12", 11, std::sqrt(100.25f)},
        {"DISTANCE_BETWEEN_INCLUDING_RADIUS 3D FINDER_SELF FINDER_SPECIFIC_ID 12", 11, std::sqrt(100.25f)},
        {"DISTANCE_BETWEEN 3D FINDER_SELF FINDER_CANDIDATE", 11, 0.0f},
        // Allied (0) and the same player pass "at least Friendly"; the enemy (3) does not.
        {"DIPLOMATIC_STATUS_AT_LEAST Friendly FINDER_SELF FINDER_SPECIFIC_ID 31", 11, 1.0f},
        {"DIPLOMATIC_STATUS_AT_LEAST Friendly FINDER_SELF FINDER_SPECIFIC_ID 12", 11, 1.0f},
        {"DIPLOMATIC_STATUS_AT_LEAST Friendly FINDER_SELF FINDER_ALIAS Heroes", 11, 0.0f},
        {"DIPLOMATIC_STATUS_AT_LEAST Enemy FINDER_SELF FINDER_ALIAS Heroes", 11, 1.0f},
        {"TOTAL_ITEM_VALUE Iron FINDER_ALIAS Heroes", 11, 8.0f},
        {"TOTAL_ITEM_VALUE Mana FINDER_ALIAS Heroes", 11, 0.0f},  // unknown: the first item, Food
        {"HAS_APPEARANCE FINDER_SELF Default", 11, 1.0f},
        {"HAS_APPEARANCE FINDER_SELF Winter", 11, 0.0f},
        {"HAS_APPEARANCE FINDER_SELF Nowhere", 11, 0.0f},
        {"SAME_PLAYER FINDER_SELF FINDER_SPECIFIC_ID 12", 11, 1.0f},
        {"SAME_PLAYER FINDER_SELF FINDER_ALIAS Heroes", 11, 0.0f},
        {"SAME_PLAYER FINDER_CANDIDATE FINDER_SELF", 11, 0.0f},
        // 11 has the hut among its Home associates.
        {"ARE_ASSOCIATED FINDER_SPECIFIC_ID 13 Home FINDER_SELF", 11, 1.0f},
        {"ARE_ASSOCIATED FINDER_SELF Home FINDER_SPECIFIC_ID 13", 11, 0.0f},
        {"IS_IDLE FINDER_ALIAS Heroes", 11, 1.0f},
        {"IS_DISABLED FINDER_SPECIFIC_ID 22", 11, 0.0f},  // SPECIFIC_ID passes over disabled objects
        {"IS_DISABLED FINDER_SELF", 22, 1.0f},
        {"IS_MUSIC_PLAYING FINDER_SELF", 11, 1.0f},
        // The blueprint's interpretation, else the game set's default one, with `self` the result.
        {"VALUE_TAG_INTERPRETATION Strength FINDER_SELF", 11, 10.0f},
        {"VALUE_TAG_INTERPRETATION Speed FINDER_SELF", 11, 7.0f},
        {"VALUE_TAG_INTERPRETATION Strength FINDER_SELF", 13, 0.0f},
        {"TILE_ITEM Iron FINDER_SELF", 11, 1.0f},
        {"FINDER_RESULTS_COUNT Heroes FINDER_ALIAS Heroes", 11, 4.0f},
        {"FINDER_RESULTS_COUNT \"Characters Of Self\" FINDER_SELF", 11, 3.0f},  // 11, 12 and 14
        {"NUM_ASSOCIATES Home FINDER_ALIAS Heroes", 11, 1.0f},
        {"NUM_ASSOCIATORS Home FINDER_SPECIFIC_ID 13", 11, 1.0f},
        {"ANGLE_BETWEEN 3D FINDER_SELF FINDER_SPECIFIC_ID 12", 11, 0.0f},
        // 12 at (20, 10) faces east; the flag at (50, 50) lies 53° to its left, 50 m away; 11 behind.
        {"WITHIN_FORWARD_ARC FINDER_SELF FINDER_SPECIFIC_ID 40 CONSTANT 120 CONSTANT 60", 12, 1.0f},
        {"WITHIN_FORWARD_ARC FINDER_SELF FINDER_SPECIFIC_ID 40 CONSTANT 100 CONSTANT 60", 12, 0.0f},
        {"WITHIN_FORWARD_ARC FINDER_SELF FINDER_SPECIFIC_ID 40 CONSTANT 120 CONSTANT 45", 12, 0.0f},
        {"WITHIN_FORWARD_ARC FINDER_SELF FINDER_SPECIFIC_ID 11 CONSTANT 350 CONSTANT 60", 12, 0.0f},
        {"WITHIN_FORWARD_ARC FINDER_SELF FINDER_SELF CONSTANT 0 CONSTANT 1", 11, 1.0f},
        {"BUILDING_TYPE RURAL FINDER_SPECIFIC_ID 13", 11, 1.0f},
        {"BUILDING_TYPE TOWER FINDER_SPECIFIC_ID 13", 11, 0.0f},
        {"BUILDING_TYPE CASTLE FINDER_SPECIFIC_ID 13", 11, 0.0f},
        {"BUILDING_TYPE_OPERAND RURAL_7 FINDER_SPECIFIC_ID 13", 11, 1.0f},
        {"AI_CONTROLLED FINDER_SELF", 11, 0.0f},
        {"MAP_WIDTH", 11, 100.0f},
        {"MAP_DEPTH", 11, 100.0f},
        {"GRADIENT_IN_FRONT FINDER_SELF", 11, 0.0f},
        {"CAN_AFFORD_COMMISSION Statue FINDER_SELF", 11, 0.0f},
        {"COULD_REACH Walker LOCATION_OF FINDER_SELF CENTRE_OF_MAP", 11, 1.0f},
        {"NUM_ORDERS FINDER_SELF", 11, 0.0f},
        {"CAN_TRAVERSE_NEIGHBOURING_TILE FINDER_SELF FINDER_SELF", 11, 1.0f},
    };
    // EXPECT_FLOAT_EQ tolerates a few units of float rounding, which the square-root distances
    // need. The words are streamed into the message so a failing row names itself.
    for (const ValueCase& c : cases) EXPECT_FLOAT_EQ(eval(c.words, c.self), c.expected) << c.words;
}

// Each test gets a freshly built world from SetUp, so moving 12 here affects no other test.
TEST_F(ValuesTest, WaterBeneathLooksAtTheSubmergedTileOfEachResult) {
    // (72.5, 72.5) is the tile that makeMap marks submerged. Only x and z change; 12's height
    // stays as it was.
    at(object(12), 72.5f, 72.5f);
    EXPECT_EQ(eval("WATER_BENEATH FINDER_SELF", 12), 1.0f);
    // The answer depends on the object found, not on `self`: 11 finds 12 by id and still sees
    // water.
    EXPECT_EQ(eval("WATER_BENEATH FINDER_SPECIFIC_ID 12", 11), 1.0f);
    // Any result over water will do.
    addToAlias(object(12), index(gameSet.aliases, "Heroes"));
    // The alias now holds 11, 21 and 12. Only 12 stands over water, and that is enough for 1.
    EXPECT_EQ(eval("WATER_BENEATH FINDER_ALIAS Heroes"), 1.0f);
    // Outside the map there is no water.
    at(object(12), -500.0f, 72.5f);
    EXPECT_EQ(eval("WATER_BENEATH FINDER_SELF", 12), 0.0f);
}

// settings.gameSetVersion decides how OBJECT_ID is read. The cursor position after reading shows
// how many words were taken.
TEST_F(ValuesTest, ObjectIdReadsOneFinderInTheSecondEditionAndComparesTwoInTheFirst) {
    // Edition 2: OBJECT_ID takes one finder and gives the id of its result. An empty finder gives
    // 0.
    settings.gameSetVersion = 2;
    EXPECT_EQ(eval("OBJECT_ID FINDER_SELF", 12), 12.0f);
    EXPECT_EQ(eval("OBJECT_ID FINDER_CANDIDATE", 12), 0.0f);
    {
        // The keyword and FINDER_SELF are taken, and FINDER_LEVEL is left for whatever reads next.
        Line line("OBJECT_ID FINDER_SELF FINDER_LEVEL");
        WordCursor cursor = line.cursor();
        readValue(cursor);
        EXPECT_EQ(cursor.position(), 2);
    }
    // Edition 1: two finders are compared, giving 1 when they find the same object. Two empty
    // finders give 0, not 1.
    settings.gameSetVersion = 1;
    EXPECT_EQ(eval("OBJECT_ID FINDER_SELF FINDER_SPECIFIC_ID 12", 12), 1.0f);
    EXPECT_EQ(eval("OBJECT_ID FINDER_SELF FINDER_SPECIFIC_ID 11", 12), 0.0f);
    EXPECT_EQ(eval("OBJECT_ID FINDER_CANDIDATE FINDER_CANDIDATE", 12), 0.0f);
    Line line("OBJECT_ID FINDER_SELF FINDER_LEVEL");
    WordCursor cursor = line.cursor();
    readValue(cursor);
    // In this edition all three words belong to the value.
    EXPECT_EQ(cursor.position(), 3);
}

// A float has 24 bits of mantissa, so near 4e9 neighbouring values lie 256 apart. 4000000001
// therefore rounds to 4000000000, which is exactly representable as 15625000 × 256.
TEST_F(ValuesTest, IdsBeyondTheFloatsPrecisionComeOutRounded) {
    GameObject* far = make(kMarker, "Flag", world.level, 4000000001u);
    EXPECT_EQ(eval("OBJECT_ID FINDER_SELF", far->id), 4000000000.0f);
}

// An order of the category Civil whose current task is of the category Labour, given by hand as the
// order runtime would.
class ValuesWithOrders : public ScriptTest {
protected:
    // Adds the order "Work" in category Civil, whose only task "Dig" is in task category Labour.
    // The tables below ask about these two categories.
    std::string extraGameSet() const override {
        return "ORDER \"Work\"\n\tIN_ORDER_CATEGORY Civil\n\tUSE_TASK \"Dig\"\nEND_ORDER\n"
               "TASK \"Dig\"\n\tIN_TASK_CATEGORY Labour\nEND_TASK\n";
    }
    // Appends a Work order to the object's queue with the given process states for the order and
    // its one task. Calling it twice on one object queues two orders, the first one given coming
    // first.
    OrderInstance& give(uint32_t id, uint32_t orderState = kActive, uint32_t taskState = kActive) {
        const COrder& order = gameSet.orderDefinitions[size_t(index(gameSet.orders, "Work"))];
        OrderInstance& instance = object(id)->orderQueue.emplace_back();
        instance.order = &order;
        instance.processState = orderState;
        TaskInstance& task = instance.tasks.emplace_back();
        task.task = order.tasks[0];
        task.processState = taskState;
        return instance;
    }
};

// Only the front order of each queue is examined for order and task categories. NUM_ORDERS,
// however, counts the whole queue.
TEST_F(ValuesWithOrders, OrdersAndTasksAreReadFromTheFirstOrder) {
    give(11);
    // This gives states 3 to both the order and its task.
    give(12, 3, 3);     // 3 still counts as being done
    give(21, kCancelled);
    // 31's front order is active but its task is terminated. The second order, fully active, sits
    // behind it. So 31 is doing Civil but not Labour, and has 2 orders.
    give(31, kActive, kTerminated);
    give(31);
    const ValueCase cases[] = {
        {"CURRENTLY_DOING_ORDER Civil FINDER_SELF", 11, 1.0f},
        {"CURRENTLY_DOING_ORDER Civil FINDER_SELF", 12, 1.0f},
        {"CURRENTLY_DOING_ORDER Civil FINDER_SELF", 21, 0.0f},
        {"CURRENTLY_DOING_ORDER Civil FINDER_SELF", 31, 1.0f},
        {"CURRENTLY_DOING_ORDER Civil FINDER_SELF", 14, 0.0f},  // no order at all
        {"CURRENTLY_DOING_ORDER Military FINDER_SELF", 11, 0.0f},
        {"CURRENTLY_DOING_ORDER Civil FINDER_ALIAS Heroes", 11, 0.0f},  // 21's is cancelled
        {"CURRENTLY_DOING_TASK Labour FINDER_SELF", 11, 1.0f},
        {"CURRENTLY_DOING_TASK Labour FINDER_SELF", 12, 1.0f},
        {"CURRENTLY_DOING_TASK Labour FINDER_SELF", 21, 0.0f},
        {"CURRENTLY_DOING_TASK Labour FINDER_SELF", 31, 0.0f},  // its first order's task is over
        {"CURRENTLY_DOING_TASK War FINDER_SELF", 11, 0.0f},
        {"IS_IDLE FINDER_SELF", 11, 0.0f},
        {"IS_IDLE FINDER_SELF", 14, 1.0f},
        {"NUM_ORDERS FINDER_SELF", 31, 2.0f},
    };
    // EXPECT_EQ is exact here because every expected value is a 0/1 answer or a count.
    for (const ValueCase& c : cases) EXPECT_EQ(eval(c.words, c.self), c.expected) << c.words << " self " << c.self;
}

// Three characters reference the hut, but only 11 and 12 are given Work, whose current task is
// Labour. 21 references the hut with no order, so the Labour count is 2 and the War count is 0.
TEST_F(ValuesWithOrders, NumReferencersCountsThoseWhoseCurrentTaskIsOfTheCategory) {
    for (uint32_t id : {11, 12, 21}) {
        // 11, 12 and 21 are each registered as referencers of the hut (13).
        registerReferencer(object(id), object(13));
        if (id != 21) give(id);
    }
    EXPECT_EQ(eval("NUM_REFERENCERS Labour FINDER_SPECIFIC_ID 13"), 2.0f);
    EXPECT_EQ(eval("NUM_REFERENCERS War FINDER_SPECIFIC_ID 13"), 0.0f);
    // An empty finder gives no object to count referencers of, so the count is 0.
    EXPECT_EQ(eval("NUM_REFERENCERS Labour FINDER_CANDIDATE"), 0.0f);
}

// Players 10, 20 and 30 each get a controller. Player 20 then gets a master plan, set to 0, and
// player 30 a work order. A controller with none of a plan, a work order or a commission does not
// count.
TEST_F(ValuesTest, AIControlledAsksForAPlanAWorkOrderOrACommission) {
    for (uint32_t id : {10, 20, 30}) object(id)->aiController = std::make_unique<AIController>();
    object(20)->aiController->masterPlan = 0;
    object(30)->aiController->workOrders.emplace_back();
    // Self 11 belongs to player 10, whose controller holds nothing yet.
    EXPECT_EQ(eval("AI_CONTROLLED FINDER_PLAYER", 11), 0.0f);  // an idle controller
    EXPECT_EQ(eval("AI_CONTROLLED FINDER_PLAYER", 21), 1.0f);
    EXPECT_EQ(eval("AI_CONTROLLED FINDER_PLAYER", 31), 1.0f);
    // A commission is enough to make player 10's controller count.
    object(10)->aiController->commissions.emplace_back();
    EXPECT_EQ(eval("AI_CONTROLLED FINDER_PLAYERS Yes", 11), 1.0f);
    // With 10's controller gone the answer is 0, although 20 and 30 still count. One result that
    // fails the test makes the whole answer 0.
    object(10)->aiController.reset();
    EXPECT_EQ(eval("AI_CONTROLLED FINDER_PLAYERS Yes", 11), 0.0f);
}

TEST_F(ValuesTest, IndexedItemValuesTruncateTheirIndex) {
    setIndexedItem(object(11), index(gameSet.items, "Iron"), 2, 9.0f);
    EXPECT_EQ(eval("INDEXED_ITEM_VALUE Iron CONSTANT 2.9 FINDER_SELF"), 9.0f);
    EXPECT_EQ(eval("INDEXED_ITEM_VALUE Iron CONSTANT 3 FINDER_SELF"), 0.0f);
    // An undeclared item and an empty finder both give 0 rather than an error.
    EXPECT_EQ(eval("INDEXED_ITEM_VALUE Mana CONSTANT 2 FINDER_SELF"), 0.0f);
    EXPECT_EQ(eval("INDEXED_ITEM_VALUE Iron CONSTANT 2 FINDER_CANDIDATE"), 0.0f);
    // An index far beyond an integer's range is held at its end, not turned into garbage.
    EXPECT_EQ(eval("INDEXED_ITEM_VALUE Iron CONSTANT 1e30 FINDER_SELF"), 0.0f);
}

// An undeclared equation is not fatal: EQUATION_RESULT evaluates to 1 and writes a warning to the
// trace.
TEST_F(ValuesTest, FallbacksForNamesThatAreNotDeclared) {
    std::string before = trace.text();
    EXPECT_EQ(eval("EQUATION_RESULT \"No Such\" FINDER_SELF"), 1.0f);
    EXPECT_EQ(trace.text().substr(before.size()), "WARNING! Equation \"No Such\" not found in EQUATION_RESULT!\n");
    // The warning comes when the line is read, and the finder is consumed with the name.
    Line line("EQUATION_RESULT \"No Such\" FINDER_SELF CONSTANT 3");
    WordCursor cursor = line.cursor();
    std::unique_ptr<CValue> value = readValue(cursor);
    EXPECT_EQ(cursor.position(), 3);
    EXPECT_EQ(value->evaluate(selfIs(11)), 1.0f);
    EXPECT_EQ(value->evaluate(selfIs(11)), 1.0f);
    // Only two warnings appear in total: one from the line read at the start of this test and one
    // from reading this line. The two evaluations add none.
    EXPECT_EQ(trace.text().substr(before.size()),
              "WARNING! Equation \"No Such\" not found in EQUATION_RESULT!\n"
              "WARNING! Equation \"No Such\" not found in EQUATION_RESULT!\n");
}

// Each of these names must exist. A missing one ends in the fatal message "Something not found.",
// and the trace says which kind of name was missing and how it was written.
TEST_F(ValuesTest, RequiredNamesThatAreMissingAreFatalAndSaySo) {
    FatalCapture capture;
    struct Case {
        const char* words;
        const char* said;
    } cases[] = {
        {"ARE_ASSOCIATED FINDER_SELF Workplace FINDER_SELF", "no associate category \"Workplace\"\n"},
        {"OBJECT_TYPE CHARACTER Nobody FINDER_SELF", "no CHARACTER \"Nobody\"\n"},
        {"OBJECT_CLASS GIANT FINDER_SELF", "no object class \"GIANT\"\n"},
        {"DIPLOMATIC_STATUS_AT_LEAST Hostile FINDER_SELF FINDER_SELF", "no diplomatic status \"Hostile\"\n"},
        {"VALUE_TAG_INTERPRETATION Weight FINDER_SELF", "no value tag \"Weight\"\n"},
        {"FINDER_RESULTS_COUNT Nobody FINDER_SELF", "no object finder definition \"Nobody\"\n"},
        {"DISTANCE_BETWEEN DIAGONAL FINDER_SELF FINDER_SELF", "no distance mode \"DIAGONAL\"\n"},
        {"COULD_REACH Hut CENTRE_OF_MAP CENTRE_OF_MAP", "no CHARACTER \"Hut\"\n"},
    };
    // The trace length is taken before each row so that only that row's text is compared.
    for (const Case& c : cases) {
        std::string before = trace.text();
        EXPECT_EQ(fatalMessageOf([&] { eval(c.words); }), "Something not found.") << c.words;
        EXPECT_EQ(trace.text().substr(before.size()), c.said) << c.words;
    }
}

// An unknown keyword consumes only itself while reading, with position 1. The error comes only
// from evaluate, and its message carries the keyword.
TEST_F(ValuesTest, UnknownKeywordsAreReadAndFailOnlyWhenEvaluated) {
    FatalCapture capture;
    Line line("GLITTER 3 CONSTANT 4");
    WordCursor cursor = line.cursor();
    std::unique_ptr<CValue> value = readValue(cursor);
    EXPECT_EQ(cursor.position(), 1);
    EXPECT_EQ(fatalMessageOf([&] { value->evaluate(selfIs(11)); }), "Value determinator GLITTER is unknown.");
    // Each name is listed once.
    Line again("GLITTER");
    WordCursor second = again.cursor();
    readValue(second);
    EXPECT_EQ(gameSet.unknownValueNames.count, 1u);
}

// BLUEPRINT_ITEM_VALUE needs a class and a name after the item. Running out of words evaluates to
// 0 and adds exactly one warning line.
TEST_F(ValuesTest, ALineThatEndsTooEarlyWarnsOnce) {
    std::string before = trace.text();
    EXPECT_EQ(eval("BLUEPRINT_ITEM_VALUE Mana"), 0.0f);
    EXPECT_EQ(trace.text().substr(before.size()), "WARNING: the line ends before its script is complete.\n");
}

// Each of the two heroes runs the "Heroes" definition, and each run finds both heroes, so the
// count is 2 + 2 = 4.
TEST_F(ValuesTest, FinderResultsCountKeepsOneCopyOfTheDefinition) {
    // Each result runs the copy afresh, so the counts add up: 11 and 21 each see both heroes.
    EXPECT_EQ(eval("FINDER_RESULTS_COUNT Heroes FINDER_ALIAS Heroes"), 4.0f);
    // With 21 gone, only 11 remains: one result whose run finds one hero gives 1.
    removeObject(object(21));
    EXPECT_EQ(eval("FINDER_RESULTS_COUNT Heroes FINDER_ALIAS Heroes"), 1.0f);
}

// The game set is rewritten so that Walker's sight range equation is 10 plus its own Iron. The
// blueprint's 3 Iron gives 13 as soon as the object is created.
TEST_F(ValuesTest, ObjectsGetTheirSightRangeWhenMade) {
    write("Main.gs", std::string(kScriptGameSet) +
                         "EQUATION \"Sight\"\n\tENODE ADDITION\n\t\tENODE CONSTANT 10\n"
                         "\t\tENODE ITEM_VALUE Iron FINDER_SELF\nEND_EQUATION\n"
                         "CHARACTER_EXTENSION \"Walker\"\n\tSIGHT_RANGE_EQUATION \"Sight\"\nEND_CHARACTER_EXTENSION\n");
    // The world is cleared before the new game set is loaded. The load then starts from the new
    // Main.gs text.
    clearWorld();
    load();
    // The object is created with no parent and id 5. The sight item must therefore come from
    // creation itself.
    GameObject* made = make(kCharacter, "Walker", nullptr, 5);
    EXPECT_EQ(getItem(made, kActualSightRangeItem), 13.0f);
    // The sight range is stored as the first entry of the object's items.
    ASSERT_FALSE(made->items.empty());
    EXPECT_EQ(made->items[0].first, kActualSightRangeItem);
    // Without an equation nothing is set.
    EXPECT_TRUE(make(kBuilding, "Hut", nullptr, 6)->items.empty());
}

}  // namespace
