// The game clock (real frames, speed, the long-frame rule, the lock) and the pending sequence runs
// it makes due: delayed, spread over a period, repeated over a period.

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/unit/orders/orders_test_support.h"

namespace {

// Finder unions name fixed ids. "Mark And Queue" runs Mark on 12 from inside a pending run. "Delay
// Now" queues a zero-delay Mark from a task's start sequence, so a test can check that orders
// reach pending runs.
const char* const kTimeGameSet = R"(
GAME_EVENT "Ran"
OBJECT_FINDER_DEFINITION "Four"
	FINDER_UNION 4
	FINDER_SPECIFIC_ID 11
	FINDER_SPECIFIC_ID 12
	FINDER_SPECIFIC_ID 13
	FINDER_SPECIFIC_ID 14
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Pair"
	FINDER_UNION 2
	FINDER_SPECIFIC_ID 11
	FINDER_SPECIFIC_ID 12
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Twelve And Fourteen"
	FINDER_UNION 2
	FINDER_SPECIFIC_ID 12
	FINDER_SPECIFIC_ID 14
END_OBJECT_FINDER_DEFINITION
ACTION_SEQUENCE "Mark"
	ACTION SEND_EVENT "Ran" FINDER_SELF
END_ACTION_SEQUENCE
ACTION_SEQUENCE "Mark And Queue"
	ACTION SEND_EVENT "Ran" FINDER_SELF
	ACTION EXECUTE_SEQUENCE_AFTER_DELAY "Mark" FINDER_SPECIFIC_ID 12 CONSTANT 0
END_ACTION_SEQUENCE
ACTION_SEQUENCE "Executor Mark"
	ACTION SEND_EVENT "Ran" FINDER_SEQUENCE_EXECUTOR
END_ACTION_SEQUENCE
ORDER "Delay Now"
	USE_TASK "Delay Now"
END_ORDER
TASK "Delay Now"
	START_SEQUENCE
		ACTION EXECUTE_SEQUENCE_AFTER_DELAY "Mark" FINDER_SELF CONSTANT 0
	END_START_SEQUENCE
END_TASK
)";

class GameTimeTest : public OrdersTest {
  protected:
    std::string extraGameSet() const override { return kTimeGameSet; }

    // Each "Ran" as "id@time", the time to three decimals.
    std::vector<std::string> runs;
    // The base SetUp comes first. The observer keeps only "Ran" events, so the runs list is the
    // record of sequences that actually ran.
    void SetUp() override {
        OrdersTest::SetUp();
        setEventObserver([this](const ScriptContext*, GameObject& receiver, int event) {
            if (std::string(gameSet.events.at(uint32_t(event))) != "Ran") return;
            char entry[64];
            // The time is read when the event is delivered, so each entry shows the game time at
            // which the pending run fell due and ran.
            std::snprintf(entry, sizeof entry, "%u@%.3f", receiver.id, double(timeManager.currentTime));
            runs.push_back(entry);
        });
    }
};

TEST_F(GameTimeTest, TheClockFollowsRealFramesTimesTheSpeed) {
    struct Case {
        uint32_t frameMs;
        float speed;
        int32_t lock;
        float elapsed;
        const char* why;
    };
    // Frames of 1000 ms or more count as 0.1 s before the speed applies. For example, 1500 ms at
    // speed 3 gives 0.1 × 3 = 0.3 s, while 999 ms still counts in full.
    const Case cases[] = {
        {50, 1.0f, 0, 0.05f, "a plain frame"},
        {50, 2.0f, 0, 0.1f, "double speed"},
        {999, 1.0f, 0, 0.999f, "just under the long frame"},
        {1000, 1.0f, 0, 0.1f, "a frame of a second counts as 0.1 s"},
        {1500, 3.0f, 0, 0.3f, "a long frame at triple speed"},
        {50, 1.0f, 1, 0.0f, "a locked clock stands still"},
        {50, 1.0f, -1, 0.0f, "any lock count but 0 locks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The clock is set back to 7 before each case, so previousTime and currentTime can be
        // checked against the same base.
        timeManager.currentTime = 7.0f;
        timeManager.gameSpeed = c.speed;
        timeManager.lockCount = c.lock;
        platform::advanceTicks(c.frameMs);
        advanceTime();
        EXPECT_FLOAT_EQ(timeManager.elapsedTime, c.elapsed);
        EXPECT_FLOAT_EQ(timeManager.currentTime, 7.0f + c.elapsed);
        EXPECT_FLOAT_EQ(timeManager.previousTime, 7.0f);
    }
}

TEST_F(GameTimeTest, TheTickCounterWrapsAndAResetDiscardsThePause) {
    // The counter starts 20 ticks below its maximum, so the next 70 ticks cross zero. The elapsed
    // 0.07 s shows that the difference survives the wrap.
    platform::driveTicksByHand(UINT32_MAX - 20);
    resetRealClock();
    platform::advanceTicks(70);  // wraps past 0
    advanceTime();
    EXPECT_FLOAT_EQ(timeManager.elapsedTime, 0.07f);
    platform::advanceTicks(400);
    // The reset returns the 0.4 s since the last reading and throws it away, so the next frame
    // measures only its own 30 ms.
    EXPECT_FLOAT_EQ(resetRealClock(), 0.4f);
    platform::advanceTicks(30);
    advanceTime();
    EXPECT_FLOAT_EQ(timeManager.elapsedTime, 0.03f) << "the 400 ms before the reset never count";
}

TEST_F(GameTimeTest, ALockedClockStillProcessesOrders) {
    timeManager.lockCount = 1;
    give("Delay Now");
    update(1);
    // The locked clock does not move, yet the order's start sequence still queued and ran its
    // zero-delay Mark.
    EXPECT_EQ(timeManager.currentTime, 0.0f);
    EXPECT_EQ(runs, std::vector<std::string>{"11@0.000"})
        << "a delay of 0 from a task runs in the same update";
    // Two unlocks from a count of 1 leave 0.
    run("ACTION UNLOCK_TIME\nACTION UNLOCK_TIME");
    EXPECT_EQ(timeManager.lockCount, 0) << "never below 0";
}

TEST_F(GameTimeTest, SpreadAndRepeatedRunsFallDueOnTheirIntervals) {
    timeManager.currentTime = 10.0f;
    run("ACTION EXECUTE_SEQUENCE_OVER_PERIOD \"Mark\" FINDER_RESULTS Four CONSTANT 2");
    // Four objects spread over 2 s are due every 0.5 s from 10. Twenty updates of 0.125 s reach
    // 12.5, so the runs fall at 10.5, 11, 11.5 and 12.
    update(20, 125);
    EXPECT_EQ(runs, (std::vector<std::string>{"11@10.500", "12@11.000", "13@11.500", "14@12.000"}));
    EXPECT_TRUE(pendingSequences.overPeriod.empty());

    runs.clear();
    timeManager.currentTime = 10.0f;
    run("ACTION REPEAT_SEQUENCE_OVER_PERIOD \"Mark\" FINDER_RESULTS Pair CONSTANT 3 CONSTANT 3");
    // The Pair repeats 3 times over 3 s, once a second from 10. Twenty-eight updates of 0.125 s
    // reach 13.5, past the last step at 13.
    update(28, 125);
    EXPECT_EQ(runs, (std::vector<std::string>{"11@11.000", "12@11.000", "11@12.000", "12@12.000", "11@13.000",
                                              "12@13.000"}));
    EXPECT_TRUE(pendingSequences.repeats.empty());
}

TEST_F(GameTimeTest, ALateUpdateCatchesUpEveryDueStep) {
    timeManager.currentTime = 10.0f;
    run("ACTION EXECUTE_SEQUENCE_OVER_PERIOD \"Mark\" FINDER_RESULTS Four CONSTANT 2");
    // The first update reaches 10.625 and runs the step due at 10.5. The second reaches 11.5 and
    // runs the two steps due at 11 and 11.5 together. That leaves 3 done and 1 remaining.
    update(1, 625);
    update(1, 875);
    EXPECT_EQ(runs, (std::vector<std::string>{"11@10.625", "12@11.500", "13@11.500"}));
    ASSERT_EQ(pendingSequences.overPeriod.size(), 1u);
    const SequenceOverPeriod& entry = pendingSequences.overPeriod.front();
    EXPECT_EQ(entry.done, 3u);
    EXPECT_EQ(entry.next, 3u);
    EXPECT_EQ(entry.remaining, 1u);
}

TEST_F(GameTimeTest, DelayedRunsSkipGoneTargetsAndKeepTheExecutor) {
    run("ACTION EXECUTE_SEQUENCE_AFTER_DELAY \"Executor Mark\" FINDER_RESULTS \"Twelve And Fourteen\" "
        "CONSTANT 0.25",
        13);
    run("ACTION EXECUTE_SEQUENCE_AFTER_DELAY \"Mark\" FINDER_RESULTS \"Twelve And Fourteen\" CONSTANT 0.25");
    // Object 12 goes before either entry falls due at 0.25. That needs two updates of 0.125 s.
    removeObject(object(12));
    update(1, 125);
    EXPECT_TRUE(runs.empty());
    update(1, 125);
    // Through 14 the executor 13 hears it once; of the second entry only 14 is left.
    EXPECT_EQ(runs, (std::vector<std::string>{"13@0.250", "14@0.250"}));
    EXPECT_TRUE(pendingSequences.delayed.empty());
}

TEST_F(GameTimeTest, AnEntryQueuedByTheLastEntryWaitsForTheNextUpdate) {
    run("ACTION EXECUTE_SEQUENCE_AFTER_DELAY \"Mark And Queue\" FINDER_SELF CONSTANT 0");
    // The inner zero-delay entry is queued while the list is being walked. It waits one update, so
    // 12 runs at 0.25 rather than at 0.125.
    update(1, 125);
    EXPECT_EQ(runs, std::vector<std::string>{"11@0.125"});
    EXPECT_EQ(pendingSequences.delayed.size(), 1u);
    update(1, 125);
    EXPECT_EQ(runs, (std::vector<std::string>{"11@0.125", "12@0.250"}));
}

TEST_F(GameTimeTest, EntriesWithNothingToRunGoAtOnce) {
    // As a damaged savegame may hold them: no targets, no objects, a count of 0.
    pendingSequences.delayed.push_back(DelayedSequence{5.0f, 0, {}, {}, 0});
    SequenceOverPeriod spread;
    spread.total = 3;
    spread.objects = {handleOf(object(11))};
    pendingSequences.overPeriod.push_back(spread);  // remaining 0
    RepeatOverPeriod repeat;
    repeat.objects = {handleOf(object(11))};
    pendingSequences.repeats.push_back(repeat);  // total 0
    update(1);
    EXPECT_TRUE(pendingSequences.delayed.empty());
    EXPECT_TRUE(pendingSequences.overPeriod.empty());
    EXPECT_TRUE(pendingSequences.repeats.empty());
    EXPECT_TRUE(runs.empty());
}

TEST_F(GameTimeTest, AHugeCountCatchesUpABoundedNumberOfStepsAnUpdate) {
    // As a damaged savegame may hold it: four billion repetitions over no time at all.
    int64_t bound = maxSequenceRepeats;
    // Each update may catch up at most 5 steps. Two updates therefore run exactly 10 of the
    // UINT32_MAX repetitions.
    maxSequenceRepeats = 5;
    RepeatOverPeriod repeat;
    repeat.sequence = index(gameSet.actionSequences, "Mark");
    repeat.objects = {handleOf(object(11))};
    repeat.total = UINT32_MAX;
    pendingSequences.repeats.push_back(repeat);
    update(2, 125);
    // The shared bound is put back before the checks, so a failing check cannot leave 5 in place
    // for later tests.
    maxSequenceRepeats = bound;
    EXPECT_EQ(runs.size(), 10u);
    EXPECT_EQ(pendingSequences.repeats.front().done, 10u);
}

}  // namespace
