// The demo's commands through orvale-tool: a command's fields, and the console's command and cursor
// steps on Greenvale (1012 and 1015 are farmhouses, 1011 the manor, 1013 and 1018 peasants, 1014 a
// soldier).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kDemo = ORVALE_DEMO_DIR;
const std::string kDemoGameSet = "Veldmark Game Set\\multi-player extensions.cpp";

// Runs from a fresh empty working folder, so no settings.txt can change the result.
ProcessResult tool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--game-dir", kDemo};
    all.insert(all.end(), args.begin(), args.end());
    TempDir cwd;  // no settings.txt: the defaults apply
    return runTool(all, cwd.path());
}

// The steps go into a file in a fresh folder and are run by the script command on Greenvale; the
// steps' output appears on standard output in step order.
ProcessResult console(const std::string& steps) {
    TempDir cwd;
    cwd.write("steps.txt", steps);
    return runTool({"--game-dir", kDemo, "script", "Save_Games\\Greenvale.lvl", cwd.path() + "/steps.txt"},
                   cwd.path());
}

TEST(CommandTool, ShowsACommandsFields) {
    // One field per line, name and value separated by a tab; "-" stands for a field with no value,
    // as cursor below.
    ProcessResult result = tool({"gameset", kDemoGameSet, "--command", "harvest"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "command\tHarvest\n"
              "button-enabled\tInterface\\Buttons\\Harvest.tga\n"
              "button-depressed\tInterface\\Buttons\\Harvest Down.tga\n"
              "button-highlighted\tInterface\\Buttons\\Harvest Lit.tga\n"
              "cursor\t-\n"
              "cursor-available\tOver A Farmhouse\tInterface\\C_Harvest.tga\n"
              "order\tHarvest\n"
              "start-sequence\tyes\n");
    result = tool({"gameset", kDemoGameSet, "--command", "Walk Here"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Only the tail of the output is checked for this command: its cursor, order and
    // start-sequence lines.
    EXPECT_NE(result.out.find("cursor\tInterface\\C_Walk.tga\norder\tGo There\nstart-sequence\tyes\n"),
              std::string::npos)
        << result.out;
    result = tool({"gameset", kDemoGameSet, "--command", "Fly"});
    // An unknown command name gives exit code 1 and a message naming it on standard error.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "orvale-tool: no command named \"Fly\"\n");
}

TEST(CommandTool, TheCursorStepShowsWhatTheCommandWouldShowOverATarget) {
    // Each cursor step prints one line, the cursor image or "none"; the last two cases show that
    // the target and the ordered object's kind both decide the answer.
    ProcessResult result = console(
        "cursor 1013 Harvest 1012\n"
        "cursor 1013 Harvest 1011\n"
        "cursor 1013 \"Walk Here\" -\n"
        "cursor 1013 \"Walk Here\" 1012\n"
        "cursor 1014 Harvest 1012\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "Interface\\C_Harvest.tga\n"  // a farmhouse
              "none\n"                      // the manor is none
              "Interface\\C_Walk.tga\n"
              "Interface\\C_Walk.tga\n"
              "none\n");  // soldiers do not harvest
}

TEST(CommandTool, TheCommandStepGivesOrdersThatTheGameCarriesOut) {
    // Order counts here: a walk gives 1018 one order, a DO_LAST harvest queues a second behind it,
    // and a new walk with no mode replaces both. Step 8 fails for the soldier, so 1014 ends with
    // no orders; after 30 run steps the walk to 1015 is finished.
    ProcessResult result = console(
        "self 1018\n"
        "command 1018 \"Walk Here\" 1015\n"
        "eval NUM_ORDERS FINDER_SELF\n"
        "command 1018 Harvest 1012 DO_LAST\n"
        "eval NUM_ORDERS FINDER_SELF\n"
        "command 1018 \"Walk Here\" 1015\n"
        "eval NUM_ORDERS FINDER_SELF\n"
        "command 1014 Harvest 1012\n"
        "self 1014\n"
        "eval NUM_ORDERS FINDER_SELF\n"
        "self 1018\n"
        "run 30\n"
        "eval NUM_ORDERS FINDER_SELF\n"
        "eval DISTANCE_BETWEEN HORIZONTAL FINDER_SELF FINDER_SPECIFIC_ID 1015\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The failed step is reported on standard error with its line number, but the script carries
    // on to the end and still exits with 0.
    EXPECT_EQ(result.err, "orvale-tool script: line 8: object 1014 does not offer \"Harvest\"\n");
    std::vector<std::string> lines;
    // Splits the output at each newline; text after the last newline, if any, is dropped.
    for (size_t start = 0, end; (end = result.out.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(result.out.substr(start, end - start));
    // Six eval steps, so six lines; eval prints numbers with four decimals.
    ASSERT_EQ(lines.size(), 6u) << result.out;
    EXPECT_EQ(lines[0], "1.0000");
    EXPECT_EQ(lines[1], "2.0000") << "DO_LAST queues behind the walk";
    EXPECT_EQ(lines[2], "1.0000") << "a command forgets everything else by default";
    EXPECT_EQ(lines[3], "0.0000");
    EXPECT_EQ(lines[4], "0.0000") << "the walk ended at the farmhouse";
    // A horizontal distance under 1 to farmhouse 1015 shows that 1018 actually walked there.
    EXPECT_LT(std::atof(lines[5].c_str()), 1.0);
}

TEST(CommandTool, BadCommandStepsStop) {
    struct Case {
        const char* step;
        int exitCode;
        const char* err;
    };
    // Exit code 2 marks a step of the wrong shape (missing arguments, an unknown mode, a target
    // that is neither an id nor -), and 1 a well-formed step naming a command or object that does
    // not exist.
    const Case cases[] = {
        {"command 1018\n", 2, "orvale-tool script: line 1: command takes an object id, a command name, a target id or -, and a mode\n"},
        {"command 1018 Fly\n", 1, "orvale-tool script: line 1: no command \"Fly\"\n"},
        {"command 99 Harvest\n", 1, "orvale-tool script: line 1: no object with the id 99\n"},
        {"command 1018 Harvest - SOMETIMES\n", 2,
         "orvale-tool script: line 1: the mode is FORGET_EVERYTHING_ELSE, DO_FIRST or DO_LAST\n"},
        {"cursor 1018 Harvest\n", 2,
         "orvale-tool script: line 1: cursor takes an object id, a command name and a target id or -\n"},
        {"cursor 1018 Harvest x\n", 2, "orvale-tool script: line 1: an object id, or - for none, was expected\n"},
    };
    for (const Case& c : cases) {
        // Each case runs in its own console, so a step that stops one run cannot affect the next
        // case.
        ProcessResult result = console(c.step);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.step;
        EXPECT_EQ(result.err, c.err) << c.step;
    }
}

}  // namespace
