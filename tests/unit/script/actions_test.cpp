// Action lines and blocks: the keyword table, the flow actions and their blocks, the context each
// runner builds, and the actions that change items, aliases, associations, flags and diplomacy,
// each checked on the fixture world afterwards.

#include "script/actions.h"

#include <cmath>

#include "orders/game_time.h"
#include "shell/settings.h"
#include "tests/unit/script/script_test_support.h"

namespace {

// Fixture over the shared script world that adds five items, the Dice equation and five sequences.
// Count adds 1 to Runs, Record stores three context object ids, Ring nests a condition block
// before its last line, Quiet is empty and Forever runs itself.
class ActionsTest : public ScriptTest {
protected:
    // Dice draws a number up to 1000, so a test can tell whether one draw or several fed a result.
    std::string extraGameSet() const override {
        return R"(
DECLARE_ITEM "Runs"
DECLARE_ITEM "Executor"
DECLARE_ITEM "Candidate"
DECLARE_ITEM "Target"
DECLARE_ITEM "Self"
EQUATION "Dice"
	ENODE RANDOM_UP_TO
		ENODE CONSTANT 1000
END_EQUATION
ACTION_SEQUENCE "Count"
	ACTION INCREASE_ITEM "Runs" FINDER_SELF CONSTANT 1
END_ACTION_SEQUENCE
ACTION_SEQUENCE "Record"
	ACTION SET_ITEM "Self" FINDER_SELF OBJECT_ID FINDER_SELF
	ACTION SET_ITEM "Executor" FINDER_SELF OBJECT_ID FINDER_SEQUENCE_EXECUTOR
	ACTION SET_ITEM "Candidate" FINDER_SELF OBJECT_ID FINDER_CANDIDATE
END_ACTION_SEQUENCE
ACTION_SEQUENCE "Ring"
	ACTION UPON_CONDITION CONSTANT 1
		ACTION INCREASE_ITEM "Runs" FINDER_SELF CONSTANT 10
	END_CONDITION
	ACTION INCREASE_ITEM "Runs" FINDER_SELF CONSTANT 1
END_ACTION_SEQUENCE
INDEV_ACTION_SEQUENCE "Quiet"
END_ACTION_SEQUENCE
ACTION_SEQUENCE "Forever"
	ACTION EXECUTE_SEQUENCE "Forever" FINDER_SELF
END_ACTION_SEQUENCE
)";
    }
    // Runs is the counter the sequences here raise; looping tests reset it to 0 with setItem
    // before each case.
    float runs(uint32_t id) const { return itemOf(id, "Runs"); }
};

// Pins the count and four entries by position, including entries 79 and 80, so inserting, dropping
// or reordering a keyword fails here; the pair loop then checks all 118 names against each other
// for duplicates.
TEST_F(ActionsTest, TheKeywordTableHasEveryKeywordOnceInItsOrder) {
    // ASSERT stops the test on a wrong count, so the indexed reads below cannot run past the
    // table.
    ASSERT_EQ(kActionKeywordCount, 118);
    EXPECT_STREQ(kActionKeywords[0].keyword, "REMOVE");
    EXPECT_STREQ(kActionKeywords[79].keyword, "INTERPOLATE_CAMERA_TO_STORED_POSITION");
    EXPECT_STREQ(kActionKeywords[80].keyword, "STOP_SOUND");
    EXPECT_STREQ(kActionKeywords[117].keyword, "PLAY_MUSIC");
    for (int i = 0; i < kActionKeywordCount; ++i)
        for (int j = i + 1; j < kActionKeywordCount; ++j)
            EXPECT_STRNE(kActionKeywords[i].keyword, kActionKeywords[j].keyword);
}

// ALONE has one word and is skipped. The first words ACTION and DO are not checked, so both other
// lines run: 3 is set, then 2 is added, giving 5.
TEST_F(ActionsTest, LinesOfOneWordAreSkippedAndTheFirstWordIsNotLookedAt) {
    run("ACTION SET_ITEM Runs FINDER_SELF CONSTANT 3\nALONE\nDO INCREASE_ITEM Runs FINDER_SELF CONSTANT 2");
    EXPECT_EQ(runs(11), 5.0f);
}

TEST_F(ActionsTest, IgnoredKeywordsReadNothingAfterTheKeyword) {
    // Their arguments may name anything, declared or not.
    ActionSequence sequence = block("ACTION PLAY_SOUND \"No Such Sound\" FINDER_NOTHING\nACTION PLAY_MUSIC");
    // Both lines become actions, the first a do-nothing one, even though the sound name is
    // undeclared.
    ASSERT_EQ(sequence.actions.size(), 2u);
    EXPECT_NE(dynamic_cast<ActionDoNothing*>(sequence.actions[0].get()), nullptr);
    runSequence(sequence, selfIs(11));
    // No finder name was recorded as unknown, so the word after the sound name was never read as a
    // finder.
    EXPECT_EQ(gameSet.unknownFinderNames.count, 0u);
}

// An unknown action word is only recorded while reading; the failure comes when the action runs,
// here with an empty context.
TEST_F(ActionsTest, UnknownActionsAreReadAndFailWhenRun) {
    FatalCapture capture;
    ActionSequence sequence = block("ACTION SPARKLE FINDER_SELF");
    EXPECT_EQ(fatalMessageOf([&] { runSequence(sequence, ScriptContext{}); }), "Action SPARKLE is unknown.");
    // The unknown word is kept by name in gameSet.unknownActionNames.
    EXPECT_EQ(namesOf(gameSet.unknownActionNames), Names{"SPARKLE"});
}

// Unlike an unknown action word, an undeclared required name in any of these actions is fatal
// while the block is read, before anything runs.
TEST_F(ActionsTest, UnknownRequiredNamesStopTheReading) {
    FatalCapture capture;
    for (const char* line : {"ACTION EXECUTE_SEQUENCE \"Nope\" FINDER_SELF", "ACTION CLEAR_ALIAS \"Nope\"",
                             "ACTION ADD_REACTION \"Nope\" FINDER_SELF", "ACTION SEND_PACKAGE \"Nope\" FINDER_SELF",
                             "ACTION CONVERT_TO CHARACTER \"Nope\" FINDER_SELF",
                             "ACTION CLEAR_ASSOCIATES \"Nope\" FINDER_SELF",
                             "ACTION SWITCH_APPEARANCE \"Nope\" FINDER_SELF",
                             "ACTION PLAY_CAMERA_PATH \"Nope\" FINDER_SELF"})
        EXPECT_EQ(fatalMessageOf([&] { block(line); }), "Something not found.") << line;
}

// The only END_CONDITION closes the UPON_CONDITION block, so the outer block that readActionBlock
// reads meets the end of the text before its own end line and fails with UEOF.
TEST_F(ActionsTest, ABlockWithoutItsEndIsAnUnexpectedEnd) {
    FatalCapture capture;
    EXPECT_EQ(fatalMessageOf([] {
                  ScriptLines lines("ACTION UPON_CONDITION CONSTANT 1\nACTION TRACE x\nEND_CONDITION\n");
                  readActionBlock(lines);
              }),
              "UEOF");
}

// The INDEV_ACTION_SEQUENCE block counts toward the five stored sequences. Ring gives 10 from its
// condition block plus 1 from its last line, so the END_CONDITION inside it did not end Ring
// early; Quiet adds nothing.
TEST_F(ActionsTest, SequencesAreStoredUnderTheirNamesWithNestedEndLinesPaired) {
    ASSERT_EQ(gameSet.sequenceDefinitions.size(), 5u);
    run("ACTION EXECUTE_SEQUENCE Ring FINDER_SELF\nACTION EXECUTE_SEQUENCE Quiet FINDER_SELF");
    EXPECT_EQ(runs(11), 11.0f);
}

// Each case starts from cleared item maps, where Iron of 12 reads 3. The plain changes give 8, 3 +
// 2 = 5 and 3 - 4 = -1. The indexed ones start from 0, and index 2.7 writes index 2, so the index
// is truncated.
TEST_F(ActionsTest, ItemActions) {
    struct Case {
        const char* line;
        float iron;            // afterwards, of 12 (starting value 3)
        float indexed;         // Iron at index 2 of 12
    } cases[] = {
        {"ACTION SET_ITEM Iron FINDER_SPECIFIC_ID 12 CONSTANT 8", 8, 0},
        {"ACTION INCREASE_ITEM Iron FINDER_SPECIFIC_ID 12 CONSTANT 2", 5, 0},
        {"ACTION DECREASE_ITEM Iron FINDER_SPECIFIC_ID 12 CONSTANT 4", -1, 0},
        {"ACTION SET_INDEXED_ITEM Iron CONSTANT 2.7 FINDER_SPECIFIC_ID 12 CONSTANT 6", 3, 6},
        {"ACTION INCREASE_INDEXED_ITEM Iron CONSTANT 2 FINDER_SPECIFIC_ID 12 CONSTANT 6", 3, 6},
        {"ACTION DECREASE_INDEXED_ITEM Iron CONSTANT 2 FINDER_SPECIFIC_ID 12 CONSTANT 6", 3, -6},
        // An undeclared item is read without complaint and changes nothing.
        {"ACTION SET_ITEM Mana FINDER_SPECIFIC_ID 12 CONSTANT 8", 3, 0},
    };
    int iron = index(gameSet.items, "Iron");
    for (const Case& c : cases) {
        // Clearing both maps before each line keeps one case's result from feeding the next.
        object(12)->items.clear();
        object(12)->indexedItems.clear();
        run(c.line);
        EXPECT_EQ(getItem(object(12), iron), c.iron) << c.line;
        EXPECT_EQ(getIndexedItem(object(12), iron, 2), c.indexed) << c.line;
    }
}

// Characters Of Self yields 11, 12 and 14. All three receive the same Dice number, while 21,
// outside the results, keeps 0.
TEST_F(ActionsTest, ItemActionsChangeEveryResultByOneValue) {
    // The value is evaluated once, before the finder starts: RANDOM draws one number.
    run("ACTION SET_ITEM Runs FINDER_RESULTS \"Characters Of Self\" EQUATION_RESULT Dice FINDER_SELF");
    EXPECT_EQ(runs(11), runs(12));
    EXPECT_EQ(runs(11), runs(14));
    EXPECT_EQ(runs(21), 0.0f);
}

// Only a positive condition takes the first branch: 1 and 0.5 add 1, while 0 adds nothing without
// an else, and -1 takes the else branch, adding 100.
TEST_F(ActionsTest, UponCondition) {
    struct Case {
        const char* condition;
        bool withElse;
        float runs;
    } cases[] = {{"CONSTANT 1", true, 1}, {"CONSTANT 0", false, 0}, {"CONSTANT -1", true, 100},
                 {"CONSTANT 0.5", false, 1}};
    for (const Case& c : cases) {
        setItem(object(11), index(gameSet.items, "Runs"), 0);
        std::string lines = std::string("ACTION UPON_CONDITION ") + c.condition +
                            "\n ACTION INCREASE_ITEM Runs FINDER_SELF CONSTANT 1\n";
        // A line starting with else, here in lower case, opens the else branch. The rest of that
        // line is not read as an action, or the -1 case would fail on the word whatever.
        if (c.withElse) lines += " else whatever follows\n ACTION INCREASE_ITEM Runs FINDER_SELF CONSTANT 100\n";
        lines += "END_CONDITION";
        run(lines);
        EXPECT_EQ(runs(11), c.runs) << c.condition;
    }
}

// The count is rounded up: 0.5 runs once and 2.5 three times, while 0 and -2 run nothing.
TEST_F(ActionsTest, RepeatSequenceRunsTheCountRoundedUp) {
    for (auto [count, expected] : {std::pair{"0.5", 1.0f}, {"0", 0.0f}, {"-2", 0.0f}, {"2.5", 3.0f}, {"3", 3.0f}}) {
        setItem(object(11), index(gameSet.items, "Runs"), 0);
        run(std::string("ACTION REPEAT_SEQUENCE Count FINDER_SELF CONSTANT ") + count);
        EXPECT_EQ(runs(11), expected) << count;
    }
}

// SWITCH_CONDITION runs every CASE equal to its value. Both CASE 2 blocks run, giving 1 + 100 =
// 101; the stray line between cases is skipped, and the block for 3 does not match.
TEST_F(ActionsTest, SwitchConditionRunsEveryMatchingCaseAndSwitchHighestTheFirstHighest) {
    run("ACTION SWITCH_CONDITION CONSTANT 2\n"
        " CASE CONSTANT 2\n  ACTION INCREASE_ITEM Runs FINDER_SELF CONSTANT 1\n END_CASE\n"
        " stray line\n"
        " case CONSTANT 3\n  ACTION INCREASE_ITEM Runs FINDER_SELF CONSTANT 10\n END_CASE\n"
        " CASE CONSTANT 2\n  ACTION INCREASE_ITEM Runs FINDER_SELF CONSTANT 100\n END_CASE\n"
        "END_SWITCH");
    EXPECT_EQ(runs(11), 101.0f);
    // SWITCH_HIGHEST runs only the first of the tied highest cases, setting 2 rather than 3. The
    // empty SWITCH_HIGHEST after it changes nothing.
    run("ACTION SWITCH_HIGHEST\n"
        " CASE CONSTANT 3\n  ACTION SET_ITEM Runs FINDER_SELF CONSTANT 1\n END_CASE\n"
        " CASE CONSTANT 7\n  ACTION SET_ITEM Runs FINDER_SELF CONSTANT 2\n END_CASE\n"
        " CASE CONSTANT 7\n  ACTION SET_ITEM Runs FINDER_SELF CONSTANT 3\n END_CASE\n"
        "END_SWITCH\n"
        "ACTION SWITCH_HIGHEST\nEND_SWITCH");
    EXPECT_EQ(runs(11), 2.0f);
}

// Across nineteen seeds, one of the two top-level actions is picked. The UPON_CONDITION counts as
// a single choice together with both of its nested lines, and the empty block after it runs
// nothing.
TEST_F(ActionsTest, ExecuteOneAtRandomRunsExactlyOneActionOfItsBlock) {
    for (uint32_t seed = 1; seed < 20; ++seed) {
        seedRandom(seed);
        setItem(object(11), index(gameSet.items, "Runs"), 0);
        run("ACTION EXECUTE_ONE_AT_RANDOM\n"
            " ACTION INCREASE_ITEM Runs FINDER_SELF CONSTANT 1\n"
            " ACTION UPON_CONDITION CONSTANT 1\n  ACTION INCREASE_ITEM Runs FINDER_SELF CONSTANT 10\n"
            "  ACTION INCREASE_ITEM Runs FINDER_SELF CONSTANT 10\n END_CONDITION\n"
            "END_RANDOM\n"
            "ACTION EXECUTE_ONE_AT_RANDOM\nEND_RANDOM");
        // 1 is the plain increase and 20 the whole condition block; 0, 10, 11 or 21 would mean no
        // pick, a split block or two picks.
        EXPECT_TRUE(runs(11) == 1.0f || runs(11) == 20.0f) << runs(11);
    }
}

// Record runs once for each of 11, 12 and 14 with that object as self. The executor is the
// caller's self, 13, and the candidate 31 passes through unchanged.
TEST_F(ActionsTest, ExecuteSequenceGivesEachResultItsOwnSelfAndKeepsTheCallersContext) {
    ScriptContext caller = selfIs(13);
    caller.candidate = handleOf(object(31));
    // Copy taken before the run, to show afterwards that the caller's self and executor were left
    // as they were.
    ScriptContext before = caller;
    runSequence(block("ACTION EXECUTE_SEQUENCE Record FINDER_RESULTS \"Characters Of Self\""), caller);
    for (uint32_t id : {11u, 12u, 14u}) {
        EXPECT_EQ(itemOf(id, "Self"), float(id));
        EXPECT_EQ(itemOf(id, "Executor"), 13.0f);
        EXPECT_EQ(itemOf(id, "Candidate"), 31.0f);
    }
    EXPECT_EQ(caller.self, before.self);
    EXPECT_EQ(caller.sequenceExecutor, before.sequenceExecutor);
}

// Forever calls itself with no end; the runner stops it with a fatal error whose message mentions
// nesting too deeply.
TEST_F(ActionsTest, ASequenceThatRunsItselfEndsInAFatalErrorNotACrash) {
    FatalCapture capture;
    std::string message = fatalMessageOf([&] { run("ACTION EXECUTE_SEQUENCE Forever FINDER_SELF"); });
    EXPECT_NE(message.find("too deeply"), std::string::npos) << message;
}

// Assigning 12 to Guards twice leaves one member. REGISTER_ASSOCIATES appends in finder order and
// fills both directions, and an unknown status name leaves a pair's diplomacy as it was. The
// second run then deregisters one link and empties Guards.
TEST_F(ActionsTest, AliasesAssociationsAndDiplomacy) {
    int heroes = index(gameSet.aliases, "Heroes");
    int guards = index(gameSet.aliases, "Guards");
    int home = index(gameSet.associateCategories, "Home");
    run("ACTION ASSIGN_ALIAS Guards FINDER_SPECIFIC_ID 12\n"
        "ACTION ASSIGN_ALIAS Guards FINDER_SPECIFIC_ID 12\n"
        "ACTION UNASSIGN_ALIAS Heroes FINDER_SELF\n"
        "ACTION REGISTER_ASSOCIATES FINDER_SPECIFIC_ID 12 Home FINDER_ALIAS Heroes\n"
        "ACTION REGISTER_ASSOCIATES FINDER_SPECIFIC_ID 12 Home FINDER_SPECIFIC_ID 31\n"
        "ACTION CLEAR_ASSOCIATES Home FINDER_SELF\n"
        "ACTION CHANGE_DIPLOMATIC_STATUS FINDER_SPECIFIC_ID 10 FINDER_SPECIFIC_ID 20 Neutral\n"
        "ACTION CHANGE_DIPLOMATIC_STATUS FINDER_SPECIFIC_ID 10 FINDER_SPECIFIC_ID 30 \"No Such Status\"");
    EXPECT_EQ(world.aliasMembers[size_t(guards)].size(), 1u);
    EXPECT_FALSE(isInAlias(object(11), heroes));
    EXPECT_TRUE(isInAlias(object(21), heroes));
    // Heroes after the unassignment: 21 alone; then 31.
    ASSERT_EQ(associatesOf(object(12), home).size(), 2u);
    EXPECT_EQ(associatesOf(object(12), home)[0], object(21));
    EXPECT_EQ(associatesOf(object(12), home)[1], object(31));
    // 31 lists 12 as its one associator, so registration also fills the reverse list.
    EXPECT_EQ(associatorsOf(object(31), home).size(), 1u);
    EXPECT_TRUE(associatesOf(object(11), home).empty());
    EXPECT_TRUE(associatorsOf(object(13), home).empty());
    EXPECT_EQ(getDiplomaticStatus(object(10), object(20)), index(gameSet.diplomaticStatuses, "Neutral"));
    // The unknown status name left 10 and 30 at Allied.
    EXPECT_EQ(getDiplomaticStatus(object(10), object(30)), index(gameSet.diplomaticStatuses, "Allied"));
    run("ACTION DEREGISTER_ASSOCIATES FINDER_SPECIFIC_ID 12 Home FINDER_SPECIFIC_ID 31\nACTION CLEAR_ALIAS Guards");
    // Only 21 remains after 31 is deregistered, and 31's reverse list is emptied too.
    ASSERT_EQ(associatesOf(object(12), home).size(), 1u);
    EXPECT_TRUE(associatorsOf(object(31), home).empty());
    EXPECT_TRUE(world.aliasMembers[size_t(guards)].empty());
}

// Here 2 sets a flag and 0 clears it. REMOVE_MULTIPLAYER_PLAYER marks 20 with both termination
// flags but leaves 21 unmarked, and each DISABLE adds one to the object's count.
TEST_F(ActionsTest, FlagsDisableCountsAndScale) {
    // Clearing selectable first makes the set by the value 2 visible.
    object(12)->flags &= ~kFlagSelectable;
    run("ACTION SET_SELECTABLE 2 FINDER_SPECIFIC_ID 12\n"
        "ACTION SET_TARGETABLE 0 FINDER_SPECIFIC_ID 12\n"
        "ACTION SET_RECONNAISSANCE FINDER_SPECIFIC_ID 10\n"
        "ACTION REMOVE_MULTIPLAYER_PLAYER FINDER_SPECIFIC_ID 20\n"
        "ACTION REMOVE_MULTIPLAYER_PLAYER FINDER_SPECIFIC_ID 21\n"
        "ACTION DISABLE FINDER_SPECIFIC_ID 12\n"
        "ACTION DISABLE FINDER_SPECIFIC_ID 13\n"
        "ACTION SET_SCALE FINDER_SELF CONSTANT 2 CONSTANT 3 CONSTANT 4");
    // Selectable is set, targetable is cleared, and renderable is untouched by either setter.
    EXPECT_EQ(object(12)->flags & (kFlagSelectable | kFlagTargetable | kFlagRenderable), kFlagSelectable | kFlagRenderable);
    EXPECT_TRUE(object(10)->flags & kFlagReconnaissance);
    EXPECT_EQ(object(20)->flags & (kFlagTerminated | kFlagPlayerTerminated), kFlagTerminated | kFlagPlayerTerminated);
    EXPECT_FALSE(object(21)->flags & kFlagTerminated);
    EXPECT_EQ(object(12)->disableCount, 1);
    EXPECT_EQ(object(13)->disableCount, 1);
    // FINDER_SELF yields disabled objects too; a count of 0 stays 0.
    run("ACTION ENABLE FINDER_SELF\nACTION ENABLE FINDER_SELF", 13);
    EXPECT_EQ(object(13)->disableCount, 0);
    // SET_SCALE wrote its three values into self 11's scale: x 2 and z 4 are checked.
    EXPECT_EQ(object(11)->scale[0], 2.0f);
    EXPECT_EQ(object(11)->scale[2], 4.0f);
}

// At time 5, a delay of 2 queues one entry due at 7, with self 11 as executor and three targets;
// the Guards line queues nothing. REPEAT_SEQUENCE_OVER_PERIOD truncates 3.9 to 3. The lock count
// goes 1, 2, 1, 0, a third unlock keeps it at 0, and the last lock makes it 1.
TEST_F(ActionsTest, QueuedSequencesAndTimeLocks) {
    // Resetting game time before and after keeps queued entries and the lock count from carrying
    // into other tests.
    resetGameTime();
    timeManager.currentTime = 5.0f;
    run("ACTION EXECUTE_SEQUENCE_AFTER_DELAY Count FINDER_RESULTS \"Characters Of Self\" CONSTANT 2\n"
        "ACTION EXECUTE_SEQUENCE_AFTER_DELAY Count FINDER_ALIAS Guards EQUATION_RESULT Dice FINDER_SELF\n"
        "ACTION EXECUTE_SEQUENCE_OVER_PERIOD Count FINDER_SELF CONSTANT 4\n"
        "ACTION REPEAT_SEQUENCE_OVER_PERIOD Count FINDER_SELF CONSTANT 3.9 CONSTANT 6\n"
        "ACTION LOCK_TIME\nACTION LOCK_TIME\nACTION UNLOCK_TIME\nACTION UNLOCK_TIME\nACTION UNLOCK_TIME\nACTION LOCK_TIME");
    ASSERT_EQ(pendingSequences.delayed.size(), 1u);
    const DelayedSequence& delayed = pendingSequences.delayed.front();
    EXPECT_EQ(delayed.executionTime, 7.0f);
    EXPECT_EQ(delayed.executor, handleOf(object(11)));
    EXPECT_EQ(delayed.targets.size(), 3u);
    ASSERT_EQ(pendingSequences.overPeriod.size(), 1u);
    EXPECT_EQ(pendingSequences.overPeriod.front().period, 4.0f);
    EXPECT_EQ(pendingSequences.overPeriod.front().remaining, 1u);
    ASSERT_EQ(pendingSequences.repeats.size(), 1u);
    EXPECT_EQ(pendingSequences.repeats.front().total, 3u);
    EXPECT_EQ(pendingSequences.repeats.front().period, 6.0f);
    EXPECT_EQ(timeManager.lockCount, 1);
    resetGameTime();
}

// With tracing off, TRACE_VALUE neither prints nor evaluates Dice, so the generator's next number
// is unchanged. With tracing on, values print with six decimals and finder results print as ids
// followed by their count.
TEST_F(ActionsTest, TracingPrintsOnlyWhenTurnedOnAndThenEvaluates) {
    testing::internal::CaptureStdout();
    settings.enableGamesetTracing = 0;
    seedRandom(5);
    run("ACTION TRACE hello\nACTION TRACE_VALUE v EQUATION_RESULT Dice FINDER_SELF");
    // The number the generator gives next if the first run drew none; compared at the end.
    int next = randomNumber();
    seedRandom(5);
    settings.enableGamesetTracing = 1;
    run("ACTION TRACE \"hello there\"\nACTION TRACE_VALUE v CONSTANT 2.5\n"
        "ACTION TRACE_FINDER_RESULTS chars FINDER_RESULTS \"Characters Of Self\"");
    settings.enableGamesetTracing = 0;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "TRACE \"hello there\"\nTRACE_VALUE \"v\": 2.500000\nTRACE_FINDER_RESULTS \"chars\":  11 12 14 (3 objs.)\n");
    // Tracing off drew no number.
    EXPECT_EQ(randomNumber(), next);
    // TRACE_VALUE without arguments writes its warning to the trace while the block is read.
    block("ACTION TRACE_VALUE");
    EXPECT_NE(trace.text().find("WARNING: TRACE_VALUE action without arguments.\n"), std::string::npos);
}

// Stopping or skipping camera playback on self 11, which has no client, leaves the trace empty.
TEST_F(ActionsTest, CameraActionsOnObjectsWithoutAClientDoNothing) {
    run("ACTION STOP_CAMERA_PATH_PLAYBACK FINDER_SELF\nACTION SKIP_CAMERA_PATH_PLAYBACK FINDER_SELF");
    EXPECT_EQ(trace.text(), "");
    // An unknown game text window makes DISPLAY_GAME_TEXT_WINDOW do nothing at all.
    ActionSequence window = block("ACTION DISPLAY_GAME_TEXT_WINDOW \"No Window\" FINDER_SELF");
    EXPECT_NE(dynamic_cast<ActionDoNothing*>(window.actions.at(0).get()), nullptr);
}

}  // namespace
