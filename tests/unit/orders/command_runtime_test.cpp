// Commands at play on a small world: which command and cursor the mouse would give over each kind
// of target, what executing a command does in each mode (start sequence, then order), the orders
// of a right click on the ground, and which commands get buttons.

#include "orders/command_runtime.h"

#include <gtest/gtest.h>

#include "tests/unit/orders/command_test_support.h"

namespace {

using Ids = std::vector<uint32_t>;

std::vector<ObjectHandle> handles(const Ids& ids) {
    std::vector<ObjectHandle> list;
    for (uint32_t id : ids) list.push_back(handleOf(findObjectById(id)));
    return list;
}

class CommandRuntimeTest : public CommandTest {
  protected:
    std::vector<std::string> names(const std::vector<int>& commands) const {
        std::vector<std::string> list;
        for (int c : commands) list.emplace_back(gameSet.commands.at(uint32_t(c)));
        return list;
    }
    // What executing the command logged.
    std::string execute(const char* name, uint32_t id, uint32_t target = 0, int mode = kForgetEverythingElse) {
        log.clear();
        executeCommand(object(id), command(name), target ? object(target) : nullptr, mode);
        return joinedLog();
    }
};

TEST_F(CommandRuntimeTest, TheCursorShowsTheFirstCommandTheSelectionCouldCarryOutOnTheTarget) {
    struct Case {
        Ids selection;
        uint32_t hovered;  // 0: nothing under the mouse
        const char* command;  // "" for none
        int cursorWidth;      // 0: no cursor (with a command: keep the one shown)
    };
    const Case cases[] = {
        {{11}, 0, "Go", 22},        // Fight needs a character target; Go's cursor has no conditions
        {{11}, 21, "Fight", 20},    // a character, and 11 is rich
        {{12}, 21, "Go", 22},       // 12 is not rich: Fight's second condition fails
        {{12, 11}, 21, "Fight", 20},  // a later selected object may still fit the command
        {{11}, 13, "Gather", 21},   // the available cursor of the building condition
        {{11}, 23, "Ghost", 0},     // the condition holds but its cursor file is missing
        {{13}, 0, "", 0},           // Train has no cursor at all: the default cursor
        {{13}, 21, "", 0},
        {{13, 12}, 13, "Gather", 21},  // commands of the selection in order, each once
        {{}, 21, "", 0},
    };
    for (const Case& c : cases) {
        CommandCursor choice = chooseCommandCursor(handles(c.selection), c.hovered ? object(c.hovered) : nullptr);
        std::string chosen = choice.command < 0 ? "" : gameSet.commands.at(uint32_t(choice.command));
        SCOPED_TRACE(testing::Message() << "selection of " << c.selection.size() << ", hovered " << c.hovered);
        EXPECT_EQ(chosen, c.command);
        EXPECT_EQ(widthOf(choice.cursor), c.cursorWidth);
    }
    EXPECT_FALSE(commandSequenceSwitch) << "the switch is off again after the search";
}

TEST_F(CommandRuntimeTest, SelectedObjectsThatAreGoneAreSkipped) {
    std::vector<ObjectHandle> selection = handles({12, 11});
    removeObject(object(11));
    EXPECT_EQ(names(offeredCommands(selection)), (std::vector<std::string>{"Fight", "Gather", "Ghost", "Go"}));
    EXPECT_EQ(chooseCommandCursor(selection, object(21)).command, command("Go")) << "only 12 is left";
}

TEST_F(CommandRuntimeTest, ExecutingRunsTheStartSequenceWithTheTargetThenGivesTheOrder) {
    // TARGET reads the context's target while the start sequence runs; the order comes after it.
    EXPECT_EQ(execute("Go", 11, 21), "Started@21 Ran On Busy");
    EXPECT_EQ(queue(), std::vector<std::string>{"Walk"});
    ASSERT_EQ(front().tasks[0].destinations.size(), 1u);
    EXPECT_EQ(front().tasks[0].destinations[0], (std::pair<float, float>{14.0f, 10.0f}));
    EXPECT_FALSE(commandSequenceSwitch);
    // Without a target, TARGET finds nothing.
    EXPECT_EQ(execute("Go", 12), "Ran@12 On Busy@12");
    EXPECT_TRUE(object(12)->orderQueue.front().tasks[0].destinations.empty());
}

TEST_F(CommandRuntimeTest, ExecutingInEachModeQueuesTheOrderAsAssigningDoes) {
    struct Case {
        int mode;
        std::vector<std::string> queue;
    };
    const Case cases[] = {
        {kForgetEverythingElse, {"Walk"}},
        {kDoFirst, {"Walk", "Wait"}},
        {kDoLast, {"Wait", "Walk"}},
    };
    for (const Case& c : cases) {
        cancelAllOrders(object(11));
        give("Wait");
        execute("Go", 11, 0, c.mode);
        EXPECT_EQ(queue(), c.queue) << c.mode;
    }
}

TEST_F(CommandRuntimeTest, ACommandTheDefinitionDoesNotOfferDoesNothing) {
    EXPECT_EQ(execute("Unoffered", 11, 21), "");
    EXPECT_EQ(execute("Go", 13, 21), "") << "the Hut offers only Train";
    EXPECT_EQ(execute("Ghost", 11, 23), "") << "offered, but neither sequence nor order";
    executeCommand(object(11), -1, nullptr, kForgetEverythingElse);
    executeCommand(object(11), 9999, nullptr, kForgetEverythingElse);
    executeCommand(nullptr, command("Go"), nullptr, kForgetEverythingElse);
    EXPECT_TRUE(object(11)->orderQueue.empty());
    EXPECT_TRUE(object(13)->orderQueue.empty());
}

TEST_F(CommandRuntimeTest, RightClickModes) {
    EXPECT_EQ(rightClickMode(false, false), kForgetEverythingElse);
    EXPECT_EQ(rightClickMode(true, false), kDoFirst);
    EXPECT_EQ(rightClickMode(false, true), kDoLast);
    EXPECT_EQ(rightClickMode(true, true), kDoFirst) << "Ctrl wins";
}

TEST_F(CommandRuntimeTest, ARightClickOnTheGroundSendsWalkersToThePointNotToTheHoveredObject) {
    RightClickPoint ground{true, 50.0f, 60.0f};
    giveRightClickOrders(handles({11, 12, 13}), command("Go"), object(21), kForgetEverythingElse, ground);
    for (uint32_t id : {11u, 12u}) {
        ASSERT_EQ(queue(id), std::vector<std::string>{"Walk"}) << id;
        EXPECT_EQ(front(id).tasks[0].destinations, (std::vector<std::pair<float, float>>{{50.0f, 60.0f}})) << id;
    }
    EXPECT_TRUE(object(13)->orderQueue.empty()) << "the Hut does not offer Go";
    // Off the map the MOVE task keeps the target's place.
    giveRightClickOrders(handles({11}), command("Go"), object(21), kForgetEverythingElse, RightClickPoint{});
    EXPECT_EQ(front(11).tasks[0].destinations, (std::vector<std::pair<float, float>>{{14.0f, 10.0f}}));
}

TEST_F(CommandRuntimeTest, OnlyTheOrderTheClickGaveWalksToThePoint) {
    RightClickPoint ground{true, 50.0f, 60.0f};
    // DO_FIRST: the new order is the front one; the older walk keeps its way.
    execute("Go", 11, 21);
    giveRightClickOrders(handles({11}), command("Go"), nullptr, kDoFirst, ground);
    ASSERT_EQ(queue(), (std::vector<std::string>{"Walk", "Walk"}));
    EXPECT_EQ(front().tasks[0].destinations, (std::vector<std::pair<float, float>>{{50.0f, 60.0f}}));
    EXPECT_EQ(object(11)->orderQueue.back().tasks[0].destinations,
              (std::vector<std::pair<float, float>>{{14.0f, 10.0f}}));
    // A command whose order is not a walk leaves every walk alone.
    cancelAllOrders(object(11));
    execute("Go", 11, 21);
    giveRightClickOrders(handles({11}), command("Gather"), nullptr, kDoLast, ground);
    ASSERT_EQ(queue(), (std::vector<std::string>{"Walk", "Wait"}));
    EXPECT_EQ(front().tasks[0].destinations, (std::vector<std::pair<float, float>>{{14.0f, 10.0f}}));
}

TEST_F(CommandRuntimeTest, ARightClickOrderOnTheGroundIsWalkedAfterTheGameRuns) {
    giveRightClickOrders(handles({11}), command("Go"), nullptr, kForgetEverythingElse, RightClickPoint{true, 30, 20});
    update(400);
    EXPECT_NEAR(object(11)->placement.position[0], 30.0f, 0.6f);
    EXPECT_NEAR(object(11)->placement.position[2], 20.0f, 0.6f);
}

TEST_F(CommandRuntimeTest, ButtonsGoToCommandsWhoseIconConditionsHoldForASelectedObject) {
    struct Case {
        Ids selection;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {{11}, {"Fight", "Gather", "Ghost", "Go"}},
        {{12}, {"Fight", "Gather", "Ghost"}},  // Go's icon needs a rich object
        {{12, 11}, {"Fight", "Gather", "Ghost", "Go"}},
        {{13, 12}, {"Train", "Fight", "Gather", "Ghost"}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(commandsWithIcons(handles(c.selection))), c.commands);
}

}  // namespace
