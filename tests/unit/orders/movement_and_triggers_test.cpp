// Walking, missile flight, armies and task triggers, against positions and times worked out by
// hand.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/unit/orders/orders_test_support.h"

namespace {

const char* const kMovementGameSet = R"(
GAME_EVENT "Tick"
GAME_EVENT "Tock"
MISSILE "Bolt"
	MISSILE_SPEED CONSTANT 10
END_MISSILE
ARMY "Band"
END_ARMY
ORDER "Fly"
	USE_TASK "Fly"
END_ORDER
TASK "Fly"
	CLASS_TYPE MISSILE
	TASK_TARGET FINDER_SPECIFIC_ID 40
	TRIGGER STRUCK_FLOOR
		ACTION SEND_EVENT "Tick" FINDER_SELF
	END_TRIGGER
END_TASK
ORDER "Drop"
	USE_TASK "Drop"
END_ORDER
TASK "Drop"
	CLASS_TYPE MISSILE
	TRIGGER STRUCK_FLOOR
		ACTION SEND_EVENT "Tick" FINDER_SELF
	END_TRIGGER
END_TASK
ORDER "Clock"
	USE_TASK "Clock"
END_ORDER
TASK "Clock"
	TASK_TARGET FINDER_SELF
	TRIGGER TIMER CONSTANT 2
		ACTION SEND_EVENT "Tick" FINDER_SELF
	END_TRIGGER
	TRIGGER TIMER CONSTANT 2
		ACTION SEND_EVENT "Tock" FINDER_SELF
	END_TRIGGER
	TRIGGER COLLISION
		ACTION SEND_EVENT "Tock" FINDER_SELF
	END_TRIGGER
END_TASK
ORDER "Timer"
	USE_TASK "Timer"
END_ORDER
TASK "Timer"
	TASK_TARGET FINDER_SELF
	TRIGGER TIMER ITEM_VALUE "Iron" FINDER_SELF
		ACTION SEND_EVENT "Tick" FINDER_SELF
	END_TRIGGER
END_TASK
)";

constexpr float kPi = 3.14159265358979f;

class MovementTest : public OrdersTest {
  protected:
    std::string extraGameSet() const override { return std::string(kMovementGameSet) + kWalkOrder; }

    static const float* position(uint32_t id) { return object(id)->placement.position; }
    // The number of the first of count updates whose log holds the entry, 0 when none does.
    int firstUpdateWith(const char* entry, int count, uint32_t ms) {
        for (int i = 1; i <= count; ++i) {
            log.clear();
            update(1, ms);
            if (joinedLog().find(entry) != std::string::npos) return i;
        }
        return 0;
    }
};

TEST_F(MovementTest, AWalkStepsBySpeedTimesElapsedAndEndsWithinHalfAMetre) {
    // From (10, 10) to (10, 13.05) at 1 m/s in steps of 0.1 s: 26 steps bring it to 12.6, 0.45 m
    // short; the 27th update drops the point and ends the task; the 28th removes the order.
    at(object(40), 10.0f, 13.05f);
    give("Walk", kForgetEverythingElse, 11, object(40));
    update(10);
    EXPECT_NEAR(position(11)[2], 11.0f, 1e-4f);
    EXPECT_FLOAT_EQ(position(11)[0], 10.0f);
    EXPECT_FLOAT_EQ(position(11)[1], GetHeight(position(11)[0], position(11)[2]));
    EXPECT_NEAR(object(11)->placement.orientation[1], kPi, 1e-6f) << "facing +z";
    update(16);
    EXPECT_NEAR(position(11)[2], 12.6f, 1e-4f);
    EXPECT_EQ(front().tasks[0].destinations.size(), 1u);
    EXPECT_EQ(updates(2), " | On Idle");
    EXPECT_NEAR(position(11)[2], 12.6f, 1e-4f);
}

TEST_F(MovementTest, GameSpeedScalesTheStep) {
    at(object(40), 10.0f, 20.0f);
    timeManager.gameSpeed = 2.0f;
    give("Walk", kForgetEverythingElse, 11, object(40));
    update(1, 50);
    EXPECT_NEAR(position(11)[2], 10.1f, 1e-5f);
}

TEST_F(MovementTest, AWalkerStandingOnItsPointTakesNoStep) {
    at(object(40), 10.0f, 10.0f);
    give("Walk", kForgetEverythingElse, 11, object(40));
    EXPECT_EQ(updates(2), " | On Idle");
    EXPECT_EQ(position(11)[0], 10.0f);
    EXPECT_EQ(position(11)[2], 10.0f);
}

TEST_F(MovementTest, AMissileFliesItsArcToTheTargetsHeight) {
    // Launched from (10, 5, 10) at 10 m/s towards (30, 0, 10): 2 s of flight, so
    // vy = (0 − 5 + 4.905 · 4) / 2 = 7.31. After 1 s: x 20, y 5 + 7.31 − 4.905 = 7.405.
    GameObject* bolt = at(make(kMissile, "Bolt", object(1), 50), 10.0f, 10.0f);
    bolt->placement.position[1] = 5.0f;
    at(object(40), 30.0f, 10.0f);
    give("Fly", kForgetEverythingElse, 50);
    update(1, 125);  // launched at this update, dt 0
    const TaskInstance& fly = front(50).tasks[0];
    EXPECT_FLOAT_EQ(fly.initialVelocity[0], 10.0f);
    EXPECT_FLOAT_EQ(fly.initialVelocity[1], 7.31f);
    EXPECT_FLOAT_EQ(fly.initialVelocity[2], 0.0f);
    update(8, 125);
    EXPECT_NEAR(position(50)[0], 20.0f, 1e-4f);
    EXPECT_NEAR(position(50)[1], 7.405f, 1e-4f);
    EXPECT_NEAR(position(50)[2], 10.0f, 1e-4f);
    EXPECT_NEAR(bolt->placement.orientation[1], -kPi / 2, 1e-6f);
}

TEST_F(MovementTest, AMissileIsLaunchedTowardsItsTargetInEveryDirection) {
    // From (10, 5, 10) at 10 m/s; the flight time is the x distance over vx, or, straight along z,
    // the horizontal distance over the speed: 2 s each time, so vy = (0 − 5 + 4.905 · 4) / 2.
    struct Case {
        float x, z;
        float velocity[3];
        const char* why;
    };
    const Case cases[] = {
        {30, 10, {10, 7.31f, 0}, "along x"},
        {10, 30, {0, 7.31f, 10}, "straight along z, where vx is 0"},
        {-2, -6, {-6, 7.31f, -8}, "a diagonal backwards"},
        {10, 10, {0, 0, 0}, "a target straight below gives no direction: it drops"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        GameObject* bolt = at(make(kMissile, "Bolt", object(1), 50), 10.0f, 10.0f);
        bolt->placement.position[1] = 5.0f;
        at(object(40), c.x, c.z);
        give("Fly", kForgetEverythingElse, 50);
        update(1, 125);
        const TaskInstance& fly = front(50).tasks[0];
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(fly.initialVelocity[axis], c.velocity[axis], 1e-5f);
        removeObject(bolt);
    }
}

TEST_F(MovementTest, AMissileWithoutTargetFallsStraightDownAndStrikesTheFloor) {
    GameObject* bolt = at(make(kMissile, "Bolt", object(1), 50), 10.0f, 10.0f);
    bolt->placement.position[1] = 5.0f;
    float ground = GetHeight(10.0f, 10.0f);
    give("Drop", kForgetEverythingElse, 50);
    // dt = 0.125 · (update − 1); below the ground once 4.905 dt² > 5 − ground.
    int expected = int(std::ceil(std::sqrt((5.0f - ground) / 4.905f) / 0.125f)) + 1;
    EXPECT_EQ(firstUpdateWith("Tick@50", 20, 125), expected);
    EXPECT_EQ(position(50)[0], 10.0f);
    EXPECT_EQ(position(50)[2], 10.0f);
    EXPECT_EQ(updates(2, 125), "Tick@50 | Tick@50") << "it keeps firing while below the ground";
}

TEST_F(MovementTest, AnArmyStandsAtTheMeanOfItsMembers) {
    GameObject* band = at(make(kArmy, "Band", object(10), 60), 0.0f, 0.0f);
    GameObject* first = at(object(12), 10.0f, 10.0f, 3.1f);
    GameObject* second = at(object(14), 20.0f, 30.0f, -3.1f);
    reparentObject(first, band);
    reparentObject(second, band);
    GameObject* empty = at(make(kArmy, "Band", object(10), 61), 5.0f, 5.0f);
    update(1);
    EXPECT_FLOAT_EQ(band->placement.position[0], 15.0f);
    EXPECT_FLOAT_EQ(band->placement.position[2], 20.0f);
    EXPECT_FLOAT_EQ(band->placement.position[1], GetHeight(15.0f, 20.0f));
    EXPECT_FLOAT_EQ(band->placement.orientation[1], 0.0f) << "angles are averaged without wrapping";
    EXPECT_EQ(empty->placement.position[0], 5.0f) << "an army without members stays";
}

TEST_F(MovementTest, TimersFireOnTheirPeriodOneTriggerAnUpdate) {
    timeManager.currentTime = 10.0f;
    give("Clock");
    // Started at the first update (10.125); both due at 12.125, the first fires at update 17,
    // the second waits for update 18. Collision never fires.
    EXPECT_EQ(firstUpdateWith("Tick", 40, 125), 17);
    EXPECT_EQ(updates(1, 125), "Tock");
    EXPECT_EQ(front().tasks[0].triggers[0].referenceTime, 12.125f) << "moved on by the period, not to now";
    EXPECT_EQ(firstUpdateWith("Tick", 40, 125), 15);
}

TEST_F(MovementTest, ASuspendedTaskKeepsItsTriggersRunningFromTheirStart) {
    // Started at 0.125, due at 2.125 (update 17). A walk without points put in front at update 8
    // ends at update 9, goes at 10, and the clock resumes at 11 with its old reference time.
    give("Clock");
    update(8, 125);
    give("Walk", kDoFirst);
    EXPECT_EQ(front().tasks[0].task->name, "Walk");
    EXPECT_EQ(firstUpdateWith("Tick", 20, 125), 17 - 8);
    EXPECT_EQ(front().tasks[0].triggers[0].referenceTime, 2.125f);
}

TEST_F(MovementTest, ALateTimerCatchesUpOneFiringAnUpdateAndTakesANewPeriodAtEachFiring) {
    setItem(object(11), index(gameSet.items, "Iron"), 1.0f);
    give("Timer");
    update(1);                        // started at 0.1 with a period of 1
    timeManager.currentTime += 3.0f;  // as after a long stall
    EXPECT_EQ(updates(4), "Tick | Tick | Tick | ") << "due at 1.1, 2.1 and 3.1";
    EXPECT_FLOAT_EQ(front().tasks[0].triggers[0].referenceTime, 3.1f);
    setItem(object(11), index(gameSet.items, "Iron"), 10.0f);
    EXPECT_GT(firstUpdateWith("Tick", 10, 100), 0) << "the old period still holds for the running interval";
    EXPECT_FLOAT_EQ(front().tasks[0].triggers[0].period, 10.0f);
    EXPECT_EQ(firstUpdateWith("Tick", 50, 100), 0);
}

}  // namespace
