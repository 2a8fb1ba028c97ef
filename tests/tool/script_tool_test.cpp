// orvale-tool script, the console for game set authors, run as a process on the demo game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/random.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kDemo = ORVALE_DEMO_DIR;
const std::string kGreenvale = "Save_Games\\Greenvale.lvl";

// Runs the console on Greenvale with the steps in a file of their own.
ProcessResult script(const std::string& steps, std::vector<std::string> extra = {}) {
    TempDir cwd;  // no settings.txt: the defaults apply
    cwd.write("steps.txt", steps);
    std::vector<std::string> args = {"--game-dir", kDemo, "script", kGreenvale, cwd.path() + "/steps.txt"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runTool(args, cwd.path());
}

// The faces of the demo's die ("Harvest Luck") after seeding the generator as the console does.
std::vector<int> dice(uint32_t seed, int count) {
    seedRandom(seed);
    std::vector<int> faces;
    for (int i = 0; i < count; ++i) faces.push_back(randomNumber() % 6 + 1);
    return faces;
}

TEST(ScriptTool, RunsStepsAgainstTheLoadedLevel) {
    ProcessResult result = script(
        "// Greenvale, from the manor's point of view\n"
        "self 1011\n"
        "eval NUM_OBJECTS FINDER_RESULTS \"Farm Hands\"\n"
        "eval EQUATION_RESULT \"Tower Sight\" FINDER_SPECIFIC_ID 1021\n"
        "eval VALUE_TAG_INTERPRETATION Strength FINDER_SPECIFIC_ID 1014\n"
        "eval VALUE_TAG_INTERPRETATION Strength FINDER_SPECIFIC_ID 1013\n"
        "find FINDER_RESULTS \"Home Or Manor\"\n"
        "\n"
        "self 1013   // now from the peasant's\n"
        "find FINDER_RESULTS \"Home Or Manor\"\n"
        "find FINDER_RESULTS \"Nearest Farm\"\n"
        "find FINDER_ALIAS \"Town Guard\"\n"
        "find FINDER_CANDIDATE\n"
        "place LOCATION_OF FINDER_ALIAS Heroes\n"
        "place IN_FRONT_OF FINDER_SELF CONSTANT 10\n"
        "place LOCATION_OF FINDER_CANDIDATE\n"
        "candidate 1022\n"
        "eval EQUATION_RESULT \"Is Enemy Soldier\" FINDER_SELF\n"
        "candidate -\n"
        "eval EQUATION_RESULT \"Is Enemy Soldier\" FINDER_SELF\n"
        "\n// the end\n\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "4.0000\n"     // four peasants work for the manor's player
              "60.0000\n"    // the tower's sight: 40 and 5 % of 400 hit points
              "160.0000\n"   // a soldier's strength: twice its hit points
              "40.0000\n"    // a peasant's: the default, its hit points
              "1011\n"       // the manor has no home: its player's manor
              "1012\n"       // the peasant's home
              "1012\n"
              "1014\n"
              "\n"
              "102.000 4.290 87.000 0.000 0.800 0.000\n"  // the heroes' average, on the ground there
              "72.994 4.004 36.024 0.000 0.500 0.000\n"   // 10 m ahead of the peasant
              "none\n"
              "1.0000\n"
              "0.0000\n");
}

TEST(ScriptTool, RandomNumbersStartFromSeedOneAndSeedStartsThemAgain) {
    ProcessResult result = script(
        "self 1013\n"
        "eval EQUATION_RESULT \"Harvest Luck\" FINDER_SELF\n"
        "seed 7\n"
        "eval EQUATION_RESULT \"Harvest Luck\" FINDER_SELF\n"
        "eval EQUATION_RESULT \"Harvest Luck\" FINDER_SELF\n"
        "seed 7\n"
        "eval EQUATION_RESULT \"Harvest Luck\" FINDER_SELF\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<int> first = dice(1, 1), seven = dice(7, 2);
    EXPECT_EQ(result.out, std::to_string(first[0]) + ".0000\n" + std::to_string(seven[0]) + ".0000\n" +
                              std::to_string(seven[1]) + ".0000\n" + std::to_string(seven[0]) + ".0000\n");
}

TEST(ScriptTool, ReadsStepsFromStandardInputWithoutAStepsFile) {
    TempDir cwd;
    cwd.write("steps.txt", "self 1014\nfind FINDER_PLAYER\neval OBJECT_TYPE CHARACTER Dragon FINDER_SELF\n");
    ProcessResult result = runProcess(
        "/bin/sh", {"-c", "\"$0\" --game-dir \"$1\" script \"$2\" < steps.txt", toolPath(), kDemo, kGreenvale},
        cwd.path());
    EXPECT_EQ(result.exitCode, 254);
    EXPECT_EQ(result.out, "1001\n");
    // A missing name says where the steps name it.
    EXPECT_EQ(result.err, "(standard input):3: no CHARACTER \"Dragon\"\nFatal Error: Something not found.\n");
}

TEST(ScriptTool, BadStepsStopWithTheLineTheyAreOn) {
    struct Case {
        const char* steps;
        int exitCode;
        const char* out;
        const char* err;  // the start of standard error
    } cases[] = {
        {"eval CONSTANT 1\nfrobnicate 2\neval CONSTANT 2\n", 2, "1.0000\n",
         "orvale-tool script: line 2: unknown step \"frobnicate\" (steps: self, sequenceExecutor, target,"},
        {"self 424242\n", 1, "", "orvale-tool script: line 1: no object with the id 424242\n"},
        {"\n\nself one\n", 2, "", "orvale-tool script: line 3: a slot takes one object id, or - for none\n"},
        {"target 1011 1012\n", 2, "", "orvale-tool script: line 1: a slot takes one object id, or - for none\n"},
        {"seed\n", 2, "", "orvale-tool script: line 1: seed takes one number\n"},
        {"eval\n", 2, "", "orvale-tool script: line 1: eval takes a value determiner\n"},
        {"find // nothing\n", 2, "", "orvale-tool script: line 1: find takes an object finder\n"},
        {"eval GLITTER\n", 254, "", "Fatal Error: Value determinator GLITTER is unknown.\n"},
        {"find FINDER_GLITTER\n", 254, "", "Fatal Error: Object finder FINDER_GLITTER is unknown.\n"},
        {"place NOWHERE\n", 254, "", "Fatal Error: Position determinator NOWHERE is unknown.\n"},
        {"do ACTION\n", 2, "", "orvale-tool script: line 1: do takes an action line (ACTION KEYWORD ...)\n"},
        {"do ACTION SPARKLE\n", 254, "", "Fatal Error: Action SPARKLE is unknown.\n"},
        {"sequence \"No Such Sequence\"\n", 1, "", "orvale-tool script: line 1: no action sequence \"No Such Sequence\"\n"},
        {"sequence\n", 2, "", "orvale-tool script: line 1: sequence takes one sequence name\n"},
        {"event 1013 \"On Gong\"\n", 1, "", "orvale-tool script: line 1: no event \"On Gong\"\n"},
        {"event 424242 ON_IDLE\n", 1, "", "orvale-tool script: line 1: no object with the id 424242\n"},
        {"event 1013\n", 2, "", "orvale-tool script: line 1: event takes an object id and an event name\n"},
        {"dump now\n", 2, "", "orvale-tool script: line 1: dump takes nothing\n"},
    };
    for (const auto& c : cases) {
        ProcessResult result = script(c.steps);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.steps << result.err;
        EXPECT_EQ(result.out, c.out) << c.steps;
        EXPECT_EQ(result.err.rfind(c.err, 0), 0u) << c.steps << result.err;
    }
}

// The demo's harvest, muster and dismissal, driven by actions, a named sequence and an event.
TEST(ScriptTool, ActionsSequencesAndEventsChangeTheWorld) {
    ProcessResult result = script(
        "self 1014\n"
        "do ACTION SET_ITEM \"Morale\" FINDER_SELF CONSTANT 3\n"
        "do ACTION UPON_CONDITION ITEM_VALUE \"Morale\" FINDER_SELF\n"
        "\tACTION INCREASE_ITEM \"Morale\" FINDER_SELF CONSTANT 2\n"
        "ELSE\n"
        "\tACTION SET_ITEM \"Morale\" FINDER_SELF CONSTANT 100\n"
        "END_CONDITION\n"
        "eval ITEM_VALUE \"Morale\" FINDER_SELF\n"
        "// the peasant brings in the harvest: a basket for the player, who counts it\n"
        "event 1013 \"On Harvest\"\n"
        "eval ITEM_VALUE \"Food\" FINDER_SPECIFIC_ID 1001\n"
        "eval ITEM_VALUE \"Wood\" FINDER_SPECIFIC_ID 1001\n"
        "eval ITEM_VALUE \"Morale\" FINDER_SPECIFIC_ID 1001\n"
        "eval ITEM_VALUE \"Morale\" FINDER_SPECIFIC_ID 1013\n"
        "sequence \"Call To Arms\"\n"
        "find FINDER_ALIAS \"Town Guard\"\n"
        "eval ITEM_VALUE \"Morale\" FINDER_SPECIFIC_ID 3000\n"
        "eval OBJECT_CLASS CHARACTER FINDER_SPECIFIC_ID 3000\n"
        "find FINDER_RESULTS \"Farm Hands\"\n"
        "sequence \"Dismiss Guard\"\n"
        "find FINDER_ALIAS \"Heroes\"\n"
        "do ACTION CANCEL_ORDER FINDER_SPECIFIC_ID 1022\n"
        "do ACTION STOP_CAMERA_PATH_PLAYBACK FINDER_SPECIFIC_ID 1022\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "5.0000\n"
              "210.0000\n"  // 200 and a basket of 10
              "149.0000\n"
              "1.0000\n"    // the player counted the basket
              "9.5000\n"    // 7.5 and 2 for the festival
              "1014 3000 3001 3002 3003\n"  // a recruit for each of the four farm hands joined the guard
              "10.0000\n"
              "1.0000\n"
              "\n"          // the farm hand was armed
              "1022\n");    // the old guard and the recruit are dismissed
    // Every action runs now: nothing is left waiting for a runtime.
    EXPECT_EQ(result.err.find("NOT YET RUN"), std::string::npos) << result.err;
}

// Greenvale's level answers "On Level Start" (sent when a game of it starts) with the muster.
TEST(ScriptTool, TheValleyMustersItsGuardWhenAGameStarts) {
    ProcessResult result = script(
        "event 1000 ON_LEVEL_START\n"
        "find FINDER_ALIAS \"Town Guard\"\n"
        "self 3000\n"
        "find FINDER_PLAYER\n"
        "eval DISTANCE_BETWEEN HORIZONTAL FINDER_SPECIFIC_ID 1013 FINDER_SELF\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Each of the four farm hands trains a recruit; the first stands 3 m in front of the one who trained it.
    EXPECT_EQ(result.out, "1014 3000 3001 3002 3003\n1001\n3.0000\n");
}

TEST(ScriptTool, DumpPrintsTheWorldAsTheLevelCommandDoes) {
    TempDir cwd;
    ProcessResult level = runTool({"--game-dir", kDemo, "level", kGreenvale}, cwd.path());
    ASSERT_EQ(level.exitCode, 0) << level.err;
    ProcessResult dumped = script("dump\n");
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    EXPECT_EQ(dumped.out, level.out);
    ProcessResult changed = script("do ACTION SINK_AND_REMOVE FINDER_SPECIFIC_ID 1033\ndump\n");
    EXPECT_EQ(changed.out.find("1033"), std::string::npos);
    EXPECT_NE(changed.out.find("1032"), std::string::npos);
}

TEST(ScriptTool, UsageErrors) {
    TempDir cwd;
    ProcessResult noLevel = runTool({"--game-dir", kDemo, "script"}, cwd.path());
    EXPECT_EQ(noLevel.exitCode, 2);
    EXPECT_EQ(noLevel.err, "usage: orvale-tool script LEVEL [STEPS]\n");
    ProcessResult noSteps = runTool({"--game-dir", kDemo, "script", kGreenvale, "missing.txt"}, cwd.path());
    EXPECT_EQ(noSteps.exitCode, 2);
    EXPECT_EQ(noSteps.err, "orvale-tool script: cannot read the steps file \"missing.txt\"\n");
}

}  // namespace

namespace {

// Greenvale's welcome: the camera of the valley folk flies from its start camera over the village
// (3 s), out to the watchtower (4 s) and back (4 s); then the welcome window opens for the local
// player, and its buttons page through it and close it, running their sequences.
TEST(ScriptTool, TheWelcomeFlightEndsInAWindowWhoseButtonsWork) {
    ProcessResult result = script(
        "play\n"
        "camera\n"
        "run 3 100\n"
        "camera\n"
        "windows\n"
        "run 4 100\n"
        "camera\n"
        "run 4 100\n"
        "windows\n"
        "click \"Welcome To Greenvale\" Next\n"
        "click \"Welcome To Greenvale\" Next\n"
        "windows\n"
        "do ACTION SET_ITEM \"Gold\" FINDER_SPECIFIC_ID 1001 CONSTANT 0\n"
        "click \"welcome to greenvale\" 2\n"
        "windows\n"
        "eval ITEM_VALUE \"Gold\" FINDER_SPECIFIC_ID 1001\n"
        "click \"Welcome To Greenvale\" Next\n");
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.out,
              "72.000 26.000 12.000 -0.450 0.350\n"  // the start camera
              "55.000 22.000 30.000 -0.550 0.600\n"  // over the village
              "none\n"
              "125.000 38.000 95.000 -0.500 2.400\n"  // at the watchtower
              "window \"Welcome To Greenvale\" page 0 of 2\n"
              "  button 0 \"Next\"\n"
              "  button 1 \"Fly again\"\n"
              "  button 2 \"Begin\"\n"
              "window \"Welcome To Greenvale\" page 1 of 2\n"  // Next on the last page keeps it
              "  button 0 \"Next\"\n"
              "  button 1 \"Fly again\"\n"
              "  button 2 \"Begin\"\n"
              "none\n"        // Begin closed it
              "10.0000\n");  // and gave the valley folk ten gold
    EXPECT_NE(result.err.find("line 17: no open game text window \"Welcome To Greenvale\""), std::string::npos)
        << result.err;
}

TEST(ScriptTool, TheCameraAndWindowStepsCheckTheirWords) {
    const struct {
        const char* steps;
        int exitCode;
        const char* message;
    } rows[] = {
        {"camera 1\n", 2, "camera takes nothing"},
        {"windows x\n", 2, "windows takes nothing"},
        {"click \"Welcome To Greenvale\"\n", 2, "click takes a window name and a button"},
        {"click Nowhere 0\n", 1, "no open game text window \"Nowhere\""},
        {"play\nrun 11 100\nclick \"Welcome To Greenvale\" 9\n", 1, "no button \"9\""},
    };
    for (const auto& row : rows) {
        ProcessResult result = script(row.steps);
        EXPECT_EQ(result.exitCode, row.exitCode) << row.steps;
        EXPECT_NE(result.err.find(row.message), std::string::npos) << row.steps << result.err;
    }
}

}  // namespace
