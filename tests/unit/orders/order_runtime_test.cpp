// The order and task state machine: which hooks and events run in which update, what assigning
// in each mode does to the queue, and what happens when a hook removes the object or replaces
// its front order.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/unit/orders/orders_test_support.h"

namespace {

// Each hook sends an event named after it: O order, T task; I initialisation, S start, Su
// suspension, R resumption, C cancellation, T termination, PS proximity satisfied, PD dissatisfied.
const char* const kOrdersGameSet = R"(
GAME_EVENT "OI"
GAME_EVENT "OS"
GAME_EVENT "OSu"
GAME_EVENT "OR"
GAME_EVENT "OC"
GAME_EVENT "OT"
GAME_EVENT "TI"
GAME_EVENT "TS"
GAME_EVENT "TSu"
GAME_EVENT "TR"
GAME_EVENT "TT"
GAME_EVENT "PS"
GAME_EVENT "PD"
GAME_EVENT "Tick"
GAME_EVENT "Tock"
GAME_EVENT "Gone"

ORDER "Two"
	USE_TASK "Touch"
	USE_TASK "Touch"
	INITIALISATION_SEQUENCE
		ACTION SEND_EVENT "OI" FINDER_SELF
	END_INITIALISATION_SEQUENCE
	START_SEQUENCE
		ACTION SEND_EVENT "OS" FINDER_SELF
	END_START_SEQUENCE
	SUSPENSION_SEQUENCE
		ACTION SEND_EVENT "OSu" FINDER_SELF
	END_SUSPENSION_SEQUENCE
	RESUMPTION_SEQUENCE
		ACTION SEND_EVENT "OR" FINDER_SELF
	END_RESUMPTION_SEQUENCE
	CANCELLATION_SEQUENCE
		ACTION SEND_EVENT "OC" FINDER_SELF
	END_CANCELLATION_SEQUENCE
	TERMINATION_SEQUENCE
		ACTION SEND_EVENT "OT" FINDER_SELF
	END_TERMINATION_SEQUENCE
END_ORDER
TASK "Touch"
	INITIALISATION_SEQUENCE
		ACTION SEND_EVENT "TI" FINDER_SELF
	END_INITIALISATION_SEQUENCE
	START_SEQUENCE
		ACTION SEND_EVENT "TS" FINDER_SELF
	END_START_SEQUENCE
	SUSPENSION_SEQUENCE
		ACTION SEND_EVENT "TSu" FINDER_SELF
	END_SUSPENSION_SEQUENCE
	RESUMPTION_SEQUENCE
		ACTION SEND_EVENT "TR" FINDER_SELF
	END_RESUMPTION_SEQUENCE
	TERMINATION_SEQUENCE
		ACTION SEND_EVENT "TT" FINDER_SELF
	END_TERMINATION_SEQUENCE
END_TASK

ORDER "Hold"
	USE_TASK "Hold Self"
	SUSPENSION_SEQUENCE
		ACTION SEND_EVENT "OSu" FINDER_SELF
	END_SUSPENSION_SEQUENCE
	RESUMPTION_SEQUENCE
		ACTION SEND_EVENT "OR" FINDER_SELF
	END_RESUMPTION_SEQUENCE
END_ORDER
TASK "Hold Self"
	TASK_TARGET FINDER_SELF
	SUSPENSION_SEQUENCE
		ACTION SEND_EVENT "TSu" FINDER_SELF
	END_SUSPENSION_SEQUENCE
	RESUMPTION_SEQUENCE
		ACTION SEND_EVENT "TR" FINDER_SELF
	END_RESUMPTION_SEQUENCE
	PROXIMITY_SATISFIED_SEQUENCE
		ACTION SEND_EVENT "PS" FINDER_SELF
	END_PROXIMITY_SATISFIED_SEQUENCE
END_TASK

ORDER "Locked"
	USE_TASK "Hold Self"
	FLAG CANNOT_INTERRUPT_ORDER
END_ORDER

ORDER "Round"
	USE_TASK "Touch"
	USE_TASK "Look"
	FLAG CYCLE_ORDER
END_ORDER
TASK "Look"
	CLASS_TYPE FACE_TOWARDS
	START_SEQUENCE
		ACTION SEND_EVENT "TS" FINDER_SELF
	END_START_SEQUENCE
	TERMINATION_SEQUENCE
		ACTION SEND_EVENT "TT" FINDER_SELF
	END_TERMINATION_SEQUENCE
END_TASK

ORDER "Follow"
	USE_TASK "Follow Rock"
END_ORDER
TASK "Follow Rock"
	TASK_TARGET FINDER_SPECIFIC_ID 23
	PROXIMITY_REQUIREMENT CONSTANT 0.5
	PROXIMITY_SATISFIED_SEQUENCE
		ACTION SEND_EVENT "PS" FINDER_SELF
	END_PROXIMITY_SATISFIED_SEQUENCE
	PROXIMITY_DISSATISFIED_SEQUENCE
		ACTION SEND_EVENT "PD" FINDER_SELF
	END_PROXIMITY_DISSATISFIED_SEQUENCE
	TRIGGER TIMER CONSTANT 0.25
		ACTION SEND_EVENT "Tick" FINDER_SELF
	END_TRIGGER
END_TASK

ORDER "Needs Target"
	USE_TASK "Needs Target"
	TERMINATION_SEQUENCE
		ACTION SEND_EVENT "OT" FINDER_SELF
	END_TERMINATION_SEQUENCE
END_ORDER
TASK "Needs Target"
	TASK_TARGET FINDER_ALIAS "Guards"
	TERMINATE_ENTIRE_ORDER_IF_NO_TARGET
END_TASK

ORDER "Vanish"
	USE_TASK "Vanish"
	START_SEQUENCE
		ACTION SEND_EVENT "OS" FINDER_SELF
	END_START_SEQUENCE
END_ORDER
TASK "Vanish"
	START_SEQUENCE
		ACTION REMOVE FINDER_SELF
	END_START_SEQUENCE
END_TASK

ORDER "Replace"
	USE_TASK "Replace"
	START_SEQUENCE
		ACTION SEND_EVENT "OS" FINDER_SELF
	END_START_SEQUENCE
END_ORDER
TASK "Replace"
	START_SEQUENCE
		ACTION ASSIGN_ORDER_VIA "Give Two" FINDER_SELF
	END_START_SEQUENCE
END_TASK

ORDER "Quit Early"
	USE_TASK "Quit Early"
	USE_TASK "Touch"
END_ORDER
TASK "Quit Early"
	TASK_TARGET FINDER_SELF
	START_SEQUENCE
		ACTION TERMINATE_THIS_TASK
	END_START_SEQUENCE
END_TASK

ORDER_ASSIGNMENT "Give Two"
	ORDER_TO_ASSIGN "Two"
END_ORDER_ASSIGNMENT
ORDER_ASSIGNMENT "Hold First"
	ORDER_TO_ASSIGN "Hold"
	ORDER_ASSIGNMENT_MODE DO_FIRST
	ORDER_TARGET FINDER_SPECIFIC_ID 23
END_ORDER_ASSIGNMENT
ORDER_ASSIGNMENT "Nothing"
END_ORDER_ASSIGNMENT
ORDER "Empty"
END_ORDER

ORDER "Patrol"
	USE_TASK "Visit Guard"
	USE_TASK "Look"
	FLAG CYCLE_ORDER
END_ORDER
ORDER "Patrol Afresh"
	USE_TASK "Visit Guard Afresh"
	USE_TASK "Look"
	FLAG CYCLE_ORDER
END_ORDER
ORDER "Relay"
	USE_TASK "Visit Guard"
	USE_TASK "Follow Up"
END_ORDER
TASK "Visit Guard"
	TASK_TARGET FINDER_ALIAS "Guards"
	TRIGGER TIMER CONSTANT 0
		ACTION TERMINATE_THIS_TASK
	END_TRIGGER
END_TASK
TASK "Visit Guard Afresh"
	TASK_TARGET FINDER_ALIAS "Guards"
	IDENTIFY_TARGET_EACH_CYCLE
	TRIGGER TIMER CONSTANT 0
		ACTION TERMINATE_THIS_TASK
	END_TRIGGER
END_TASK
TASK "Follow Up"
	USE_PREVIOUS_TASK_TARGET
END_TASK

ORDER "Watch"
	USE_TASK "Watch"
END_ORDER
TASK "Watch"
	TASK_TARGET FINDER_SPECIFIC_ID 21
	TERMINATION_SEQUENCE
		ACTION SEND_EVENT "TT" FINDER_SELF
	END_TERMINATION_SEQUENCE
END_TASK
ORDER "Watch Living"
	USE_TASK "Watch Living"
END_ORDER
TASK "Watch Living"
	TASK_TARGET FINDER_SPECIFIC_ID 21
	REJECT_TARGET_IF_IT_IS_TERMINATED
	TERMINATION_SEQUENCE
		ACTION SEND_EVENT "TT" FINDER_SELF
	END_TERMINATION_SEQUENCE
END_TASK
ORDER "Near"
	USE_TASK "Near"
END_ORDER
TASK "Near"
	TASK_TARGET FINDER_SPECIFIC_ID 21
	PROXIMITY_REQUIREMENT CONSTANT 4
	PROXIMITY_SATISFIED_SEQUENCE
		ACTION SEND_EVENT "PS" FINDER_SELF
	END_PROXIMITY_SATISFIED_SEQUENCE
END_TASK

ORDER "Report"
	USE_TASK "Report"
END_ORDER
TASK "Report"
	TASK_TARGET FINDER_ORDER_GIVER
END_TASK
ORDER_ASSIGNMENT "Report Now"
	ORDER_TO_ASSIGN "Report"
END_ORDER_ASSIGNMENT
ORDER_ASSIGNMENT "Report Later"
	ORDER_TO_ASSIGN "Report"
	ORDER_ASSIGNMENT_MODE DO_LAST
END_ORDER_ASSIGNMENT
)";

class OrderRuntimeTest : public OrdersTest {
  protected:
    std::string extraGameSet() const override { return std::string(kOrdersGameSet) + kWalkOrder; }
};

TEST_F(OrderRuntimeTest, AnOrderRunsItsHooksInTheSpecifiedUpdates) {
    // Busy before the order is queued; the order's initialisation before its first task starts
    // and its start after the task's start; a task without a target ends at its first processing
    // and the next task starts in the same update; idle only when the update removes the order.
    EXPECT_EQ(give("Two"), "On Busy");
    EXPECT_EQ(front().processState, kNotStarted);
    EXPECT_EQ(updates(4), "OI TI TS OS TT TI TS | TT OT | On Idle | ");
    EXPECT_TRUE(object(11)->orderQueue.empty());
}

TEST_F(OrderRuntimeTest, DoFirstSuspendsAndTheOldOrderResumesAfterTheNewOneEnds) {
    give("Hold");
    EXPECT_EQ(updates(2), "PS | ");
    EXPECT_EQ(give("Two", kDoFirst), "TSu OSu");
    EXPECT_EQ(queue(), (std::vector<std::string>{"Two", "Hold"}));
    EXPECT_EQ(front(11).processState, kNotStarted);
    EXPECT_EQ(object(11)->orderQueue.back().processState, kSuspended);
    // The update that removes "Two" does nothing more; the next one resumes "Hold" (task first)
    // and processes it in the same update, the target still in range.
    EXPECT_EQ(updates(4), "OI TI TS OS TT TI TS | TT OT |  | TR OR");
    EXPECT_EQ(front().processState, kActive);
}

TEST_F(OrderRuntimeTest, AssignmentModesAndUninterruptibleOrders) {
    struct Case {
        const char* first;
        int mode;
        std::vector<std::string> queue;
        const char* why;
    };
    const Case cases[] = {
        {"Hold", kForgetEverythingElse, {"Two"}, "forget everything else cancels the rest"},
        {"Hold", kDoLast, {"Hold", "Two"}, "do last appends"},
        {"Hold", kDoFirst, {"Two", "Hold"}, "do first goes in front"},
        {"Hold", -1, {"Two"}, "an unknown mode forgets everything else"},
        {"Locked", kForgetEverythingElse, {"Locked"}, "an uninterruptible order ignores it"},
        {"Locked", kDoFirst, {"Locked"}, "and do first"},
        {"Locked", kDoLast, {"Locked", "Two"}, "but accepts do last"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        cancelAllOrders(object(11));
        object(11)->orderQueue.clear();
        give(c.first);
        update();
        give("Two", c.mode);
        EXPECT_EQ(queue(), c.queue);
    }
}

TEST_F(OrderRuntimeTest, CancelAndTerminateRunTheirHooksAndTheUpdateRemovesTheOrder) {
    give("Two");
    update();
    log.clear();
    cancelOrder(object(11));
    EXPECT_EQ(joinedLog(), "TT OC");
    EXPECT_EQ(front().processState, kCancelled);
    cancelOrder(object(11));
    terminateOrder(object(11));
    EXPECT_EQ(joinedLog(), "TT OC") << "an ended order is not ended again";
    EXPECT_EQ(updates(1), "On Idle");

    give("Two");
    update();
    log.clear();
    run("ACTION TERMINATE_ORDER FINDER_SELF");
    EXPECT_EQ(joinedLog(), "TT OT");
    EXPECT_EQ(front().processState, kTerminated);
}

TEST_F(OrderRuntimeTest, CycleOrderWrapsAndFaceTowardsEndsAtItsFirstProcessing) {
    give("Round");
    // Touch ends at once and Look starts; Look ends at its first processing and the next task
    // waits for the following update, where the order wraps instead of ending and Touch starts
    // again, to be processed at the update after.
    EXPECT_EQ(updates(4), "TI TS TT TS | TT | TI TS | TT TS");
    EXPECT_EQ(front().cycled, 1u);
    EXPECT_EQ(front().currentTask, 1);
    EXPECT_EQ(queue(), std::vector<std::string>{"Round"});
}

TEST_F(OrderRuntimeTest, OrderIdsKeepIncreasing) {
    for (int i = 0; i < 3; ++i) give("Hold");
    EXPECT_EQ(front().orderId, 2);
    EXPECT_EQ(object(11)->nextOrderId, 3u);
}

TEST_F(OrderRuntimeTest, ATargetForAWalkBecomesADestination) {
    assignOrder(object(11), &orderNamed("Walk"), kForgetEverythingElse, object(40));
    const TaskInstance& walk = front().tasks[0];
    EXPECT_TRUE(walk.target.empty());
    ASSERT_EQ(walk.destinations.size(), 1u);
    EXPECT_EQ(walk.destinations[0], (std::pair<float, float>{50.0f, 50.0f}));
    assignOrder(object(11), &orderNamed("Hold"), kForgetEverythingElse, object(40));
    EXPECT_EQ(front().tasks[0].target.id, 40u);
}

TEST_F(OrderRuntimeTest, ProximityFollowingStepsTowardsTheTargetAndTriggersWhileInRange) {
    // 11 stands at (10, 10), the rock 23 at (11, 11): 1.41 m apart. The requirement of 0.5 is
    // out of range, so it becomes 1 and the walker steps 0.1 m an update until nearer than 1 m.
    give("Follow");
    EXPECT_EQ(updates(1), "");
    EXPECT_FLOAT_EQ(front().tasks[0].proximity, 1.0f);
    EXPECT_NEAR(object(11)->placement.position[0], 10.0f + 0.1f / std::sqrt(2.0f), 1e-4f);
    std::string rest = updates(8);
    // In range at the sixth update (0.91 m), where the timer starts (0.6 s); it fires at the
    // first update at or after 0.85 s.
    EXPECT_EQ(rest, " |  |  |  | PS |  |  | Tick");
    // Moving the rock away stops the triggers and sends the dissatisfied hook.
    at(object(23), 30, 30);
    EXPECT_EQ(updates(1), "PD");
    EXPECT_FALSE(front().tasks[0].flags & kTriggersStarted);
}

TEST_F(OrderRuntimeTest, AHookThatRemovesTheObjectStopsTheOperation) {
    give("Vanish");
    std::string logged = updates(2);
    EXPECT_EQ(logged.find("OS"), std::string::npos) << logged;
    EXPECT_EQ(object(11), nullptr);
}

TEST_F(OrderRuntimeTest, AHookThatReplacesTheFrontOrderStopsTheOldOne) {
    // "Replace"'s task start gives "Two" with forget everything else: the old order is cancelled
    // and removed, so its own start sequence never runs; "Two" starts at the next update.
    give("Replace");
    EXPECT_EQ(updates(2), " | OI TI TS OS TT TI TS");
    EXPECT_EQ(queue(), std::vector<std::string>{"Two"});
}

TEST_F(OrderRuntimeTest, NoTargetEndsTheOrderWhenTheTaskAsksForIt) {
    give("Needs Target");
    EXPECT_EQ(updates(2), "OT | On Idle");
}

TEST_F(OrderRuntimeTest, ATaskTerminatedByItsOwnStartGoesOnToTheNext) {
    give("Quit Early");
    EXPECT_EQ(updates(1), "TI TS");
    EXPECT_EQ(front().currentTask, 1);
}

TEST_F(OrderRuntimeTest, OrderAssignmentsFindTheirTargetAndRefuseWhatCannotRun) {
    give("Two");
    update();
    log.clear();
    run("ACTION ASSIGN_ORDER_VIA \"Hold First\" FINDER_SELF");
    EXPECT_EQ(joinedLog(), "TSu OSu");
    EXPECT_EQ(front().tasks[0].target.id, 23u) << "the assignment's ORDER_TARGET";
    run("ACTION ASSIGN_ORDER_VIA \"Nothing\" FINDER_SELF\nACTION ASSIGN_ORDER_VIA \"Undeclared\" "
        "FINDER_SELF");
    give("Empty");
    EXPECT_EQ(queue(), (std::vector<std::string>{"Hold", "Two"})) << "no order, or an order without tasks";
}

TEST_F(OrderRuntimeTest, TeleportCancelsEveryOrder) {
    give("Two");
    give("Hold", kDoLast);
    log.clear();
    run("ACTION TELEPORT FINDER_SELF ABSOLUTE_POSITION 30 0 30");
    EXPECT_TRUE(object(11)->orderQueue.empty());
    EXPECT_EQ(object(11)->placement.position[0], 30.0f);
}

TEST_F(OrderRuntimeTest, ACycleKeepsItsTargetsUnlessTheTaskLooksAgainOrTheTargetIsGone) {
    // The guard visit ends at its first processing and "Look" starts; Look ends at the second
    // update and the third wraps to the visit again, after the guards changed from 12 to 14.
    struct Case {
        const char* order;
        bool removeTwelve;
        uint32_t target;
        const char* why;
    };
    const Case cases[] = {
        {"Patrol", false, 12, "a target that still exists is kept"},
        {"Patrol Afresh", false, 14, "IDENTIFY_TARGET_EACH_CYCLE looks again"},
        {"Patrol", true, 14, "a target that is gone is looked for again"},
    };
    int guards = index(gameSet.aliases, "Guards");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        cancelAllOrders(object(11));
        clearAlias(guards);
        addToAlias(object(12), guards);
        give(c.order);
        update(2);
        EXPECT_EQ(front().tasks[0].target.id, 12u);
        removeFromAlias(object(12), guards);
        addToAlias(object(14), guards);
        if (c.removeTwelve) removeObject(object(12));
        update(1);
        EXPECT_EQ(front().cycled, 1u);
        EXPECT_EQ(front().currentTask, 0);
        EXPECT_EQ(front().tasks[0].processState, kActive);
        EXPECT_EQ(front().tasks[0].target.id, c.target);
    }
}

TEST_F(OrderRuntimeTest, ATaskCanTakeThePreviousTasksTarget) {
    addToAlias(object(12), index(gameSet.aliases, "Guards"));
    give("Relay");
    update(1);
    EXPECT_EQ(front().currentTask, 1);
    EXPECT_EQ(front().tasks[1].target.id, 12u);
}

TEST_F(OrderRuntimeTest, ATargetThatIsGoneOrTerminatedEndsTheTaskWhenItAsks) {
    struct Case {
        const char* order;
        bool remove;
        const char* logged;
        const char* why;
    };
    const Case cases[] = {
        {"Watch", false, "", "a terminated target is still followed"},
        {"Watch Living", false, "TT", "unless the task rejects terminated targets"},
        {"Watch", true, "TT", "a target that is gone ends the task"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        give(c.order);
        EXPECT_EQ(updates(1), "");
        object(21)->flags |= kFlagTerminated;
        if (c.remove) removeObject(object(21));
        EXPECT_EQ(updates(1), c.logged);
        cancelAllOrders(object(11));
        if (!c.remove) object(21)->flags &= ~kFlagTerminated;
    }
}

TEST_F(OrderRuntimeTest, AnObjectInRangeFacesItsTargetAndExactlyAtTheProximityIsOutOfRange) {
    // 21 stands 4 m east of 11: an object facing east has yaw π − atan2(4, 0) = π/2.
    give("Watch");
    update(1);
    EXPECT_FLOAT_EQ(object(11)->placement.orientation[1], 3.14159265f / 2);
    // A requirement of 4 m: exactly 4 m away is out of range, and the walk still takes its step.
    give("Near");
    EXPECT_EQ(updates(1), "");
    EXPECT_NEAR(object(11)->placement.position[0], 10.1f, 1e-5f);
    EXPECT_EQ(updates(1), "PS");
    EXPECT_NEAR(object(11)->placement.position[0], 10.1f, 1e-5f) << "in range, it stands";
}

TEST_F(OrderRuntimeTest, AnActiveTaskIsAReferencerOfItsTargetOnlyWhileItRuns) {
    give("Watch");
    update(1);
    EXPECT_EQ(object(11)->referenceTarget, object(21));
    give("Two", kDoFirst);
    EXPECT_EQ(object(11)->referenceTarget, nullptr) << "suspended";
    update(4);  // "Two" runs, ends, is removed; "Watch" resumes
    EXPECT_EQ(queue(), std::vector<std::string>{"Watch"});
    EXPECT_EQ(front().processState, kActive);
    EXPECT_EQ(object(11)->referenceTarget, object(21)) << "resumed";
    cancelOrder(object(11));
    EXPECT_EQ(object(11)->referenceTarget, nullptr) << "terminated";
}

TEST_F(OrderRuntimeTest, AnAssignmentFindsTheFirstTasksTargetAsTheOrderGiverSeesIt) {
    // The order giver is the caller's self, the hut 13. A DO_LAST assignment leaves the target to
    // the task's start, whose context has no order giver.
    run("ACTION ASSIGN_ORDER_VIA \"Report Now\" FINDER_SPECIFIC_ID 11", 13);
    EXPECT_EQ(front().tasks[0].target.id, 13u);
    cancelAllOrders(object(11));
    object(11)->orderQueue.clear();
    run("ACTION ASSIGN_ORDER_VIA \"Report Later\" FINDER_SPECIFIC_ID 11", 13);
    EXPECT_TRUE(front().tasks[0].target.empty());
    update(1);
    EXPECT_TRUE(front().tasks[0].target.empty());
}

}  // namespace
