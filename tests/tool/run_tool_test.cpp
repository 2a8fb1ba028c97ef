// orvale-tool run and the console's run, speed and save steps: headless game runs on the demo
// levels, the same world for the same level, seed and steps, and the usage they refuse.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

// The demo game folder the build passes in; tool() hands it to every run as --game-dir.
const std::string kDemo = ORVALE_DEMO_DIR;
// Two levels and one savegame, each run by the tests below; the backslashes are part of the names
// the tool is given.
const char* const kLevels[] = {"Save_Games\\Greenvale.lvl", "Save_Games\\Hilltop.lvl",
                               "Save_Games\\Old Mill.sav"};

// Puts the game folder first and runs the tool in cwd, or, when none is given, in a new empty
// folder that exists only until runTool returns.
ProcessResult tool(std::vector<std::string> args, const std::string& cwd = "") {
    args.insert(args.begin(), {"--game-dir", kDemo});
    TempDir here;  // no settings.txt: the defaults apply
    return runTool(args, cwd.empty() ? here.path() : cwd);
}

// The line of the world printout that starts with the prefix (after its tabs), or "".
std::string lineStarting(const std::string& printed, const std::string& prefix) {
    // The first match anywhere counts; on a last line without a newline, find returns npos and
    // substr then keeps everything to the end.
    size_t at = printed.find(prefix);
    if (at == std::string::npos) return "";
    return printed.substr(at, printed.find('\n', at) - at);
}

// Each level is run twice with the same arguments, and the two printouts must match byte for byte.
TEST(RunTool, TheSameLevelSeedAndStepsGiveTheSameWorld) {
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        ProcessResult first = tool({"run", level, "20", "--step", "40", "--seed", "7"});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        ProcessResult second = tool({"run", level, "20", "--step", "40", "--seed", "7"});
        EXPECT_EQ(second.out, first.out);
        // The level command prints the world as loaded, so a run that printed the same would have
        // changed nothing.
        ProcessResult still = tool({"level", level});
        EXPECT_NE(first.out, still.out) << "the world moved on";
    }
}

TEST(RunTool, RunsAsManyUpdatesAsTheStepsFitIntoTheTime) {
    // 1 s in steps of 300 ms is round(3.33) = 3 updates: 0.9 s of game time on a new level.
    ProcessResult result = tool({"run", kLevels[0], "1", "--step", "300"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(lineStarting(result.out, "time "), "time 0.900 0.600 0.300 1 0");
    // Steps of a second or more count as 0.1 s each.
    result = tool({"run", kLevels[0], "3", "--step", "1000"});
    // 3 s in steps of 1000 ms is 3 updates at 0.1 s each, which makes 0.3 s, not 3 s.
    EXPECT_EQ(lineStarting(result.out, "time "), "time 0.300 0.200 0.100 1 0");
}

TEST(RunTool, TheConsoleRunsTheSameGameAsTheShorthand) {
    TempDir cwd;
    cwd.write("steps.txt", "run 2 100\nspeed 2\nrun 1 50\ndump\n");
    ProcessResult console = tool({"script", kLevels[1], cwd.path() + "/steps.txt"}, cwd.path());
    ASSERT_EQ(console.exitCode, 0) << console.err;
    // 2 s at speed 1 plus 1 s at speed 2 gives the 4.000 that heads the time line.
    EXPECT_EQ(lineStarting(console.out, "time "), "time 4.000 3.900 0.100 1 0")
        << "2 s, then 1 s at double speed";

    cwd.write("steps.txt", "play\nrun 2 100\ndump\n");
    console = tool({"script", kLevels[1], cwd.path() + "/steps.txt"}, cwd.path());
    // The shorthand is given seed 1 so that its printout can equal the console's after play and
    // the same two-second run.
    ProcessResult shorthand = tool({"run", kLevels[1], "2", "--step", "100", "--seed", "1"});
    EXPECT_EQ(console.out, shorthand.out);
}

TEST(RunTool, ARunCanEndInASavegameThatLoads) {
    TempDir cwd;
    std::string out = cwd.path() + "/after.sav";
    ProcessResult result = tool({"run", kLevels[2], "5", "--save", out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(out));
    cwd.write("steps.txt", "save " + cwd.path() + "/console.sav\n");
    result = tool({"script", kLevels[2], cwd.path() + "/steps.txt"}, cwd.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(cwd.path() + "/console.sav"));
    // A folder that does not exist makes the save fail with exit code 1, which is kept apart from
    // the code 2 of usage errors.
    result = tool({"run", kLevels[2], "1", "--save", cwd.path() + "/no/such/folder/x.sav"});
    EXPECT_EQ(result.exitCode, 1);
}

TEST(RunTool, RefusesWhatIsNoRun) {
    const std::vector<std::vector<std::string>> refused = {
        {"run", kLevels[0]},
        {"run", kLevels[0], "ten"},
        {"run", kLevels[0], "-1"},
        {"run", kLevels[0], "1", "--step", "0"},
        {"run", kLevels[0], "1", "--step"},
        {"run", kLevels[0], "1", "--seed", "x"},
        {"run", kLevels[0], "1", "--fast", "1"},
        {"run", kLevels[0], "100000000", "--step", "1"},
    };
    // rfind from position 0 matches only at the start, so each error must begin with the usage
    // line; the last case asks for 100000000 s in 1 ms steps, which is 10^11 updates.
    for (const auto& args : refused) {
        ProcessResult result = tool(args);
        EXPECT_EQ(result.exitCode, 2) << args[2] << " " << result.err;
        EXPECT_EQ(result.err.rfind("usage: orvale-tool run", 0), 0u) << result.err;
    }
    TempDir cwd;
    // Console steps that lack or mangle their arguments end the script with the same exit code 2.
    for (const char* step : {"run\n", "run x\n", "run 1 0\n", "speed\n", "speed fast\n", "save\n"}) {
        cwd.write("steps.txt", step);
        ProcessResult result = tool({"script", kLevels[0], cwd.path() + "/steps.txt"}, cwd.path());
        EXPECT_EQ(result.exitCode, 2) << step;
    }
}

}  // namespace
