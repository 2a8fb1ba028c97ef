// orvale-tool save: every demo level and the built-in new level written in both layouts and read
// back as the same world, the writer's fixed point, and saves that cannot be written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A game folder with the demo's archive, whose "saved" folder takes the files written here.
class SaveToolTest : public testing::Test {
  protected:
    TempDir game;

    void SetUp() override { fs::copy_file(fs::path(ORVALE_DEMO_DIR) / "data.qxp", game / "data.qxp"); }

    ProcessResult tool(std::vector<std::string> args) {
        args.insert(args.begin(), {"--game-dir", game.path()});
        TempDir cwd;  // no settings.txt: the defaults apply
        return runTool(args, cwd.path());
    }
    std::string printed(const std::string& level) {
        ProcessResult result = tool({"level", level});
        EXPECT_EQ(result.exitCode, 0) << level << result.err;
        return result.out;
    }
    std::string saved(const std::string& name) {
        std::ifstream file(game / ("saved/Save_Games/" + name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
};

std::string withEdition(std::string printed, int edition) {
    printed.replace(0, printed.find('\n'), "edition " + std::to_string(edition));
    return printed;
}

// Load, save, load prints the same world (the edition line aside when the layout changes), a
// saved file saved again gives the same bytes, and without --edition the loaded file's is used.
TEST_F(SaveToolTest, EveryDemoLevelReadsBackAsTheSameWorldInBothLayouts) {
    game.makeFolder("saved/Save_Games");
    struct Level {
        std::string path;
        const char* edition;  // the file's own
    } levels[] = {{"Save_Games\\Greenvale.lvl", "2"},
                  {"Save_Games\\Old Mill.sav", "1"},
                  {"Save_Games\\Hilltop.lvl", "2"},
                  {"newlevel.lvl", "2"}};
    int n = 0;
    for (const Level& level : levels) {
        std::string original = printed(level.path);
        for (const char* edition : {"1", "2"}) {
            SCOPED_TRACE(level.path + " edition " + edition);
            std::string first = "first" + std::to_string(n) + ".sav";
            std::string second = "second" + std::to_string(n++) + ".sav";
            ProcessResult result =
                tool({"save", level.path, game / ("saved/Save_Games/" + first), "--edition", edition});
            ASSERT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(result.out, "");
            std::string expected = withEdition(original, std::stoi(edition));
            if (*edition == '1') {
                // The first layout carries no campaign or server names.
                for (const char* line : {"campaign ", "server "})
                    if (size_t at = expected.find(std::string("\n") + line); at != std::string::npos)
                        expected.erase(at + 1, expected.find('\n', at + 1) - at);
            }
            EXPECT_EQ(printed("Save_Games\\" + first), expected);
            ASSERT_EQ(tool({"save", "Save_Games\\" + first, game / ("saved/Save_Games/" + second)}).exitCode, 0);
            EXPECT_EQ(saved(second), saved(first));
            if (std::string(edition) == level.edition) {
                ASSERT_EQ(tool({"save", level.path, game / "saved/Save_Games/own.sav"}).exitCode, 0);
                EXPECT_EQ(saved("own.sav"), saved(first));
            }
        }
    }
}

TEST_F(SaveToolTest, UsageErrorsAndFilesThatCannotBeWritten) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"save", "newlevel.lvl"}, 2, "usage: orvale-tool save LEVEL OUT [--edition N] (N: 1 or 2)\n"},
        {{"save", "newlevel.lvl", "x.sav", "--edition", "3"}, 2,
         "usage: orvale-tool save LEVEL OUT [--edition N] (N: 1 or 2)\n"},
        {{"save", "newlevel.lvl", game / "missing/x.sav"}, 1,
         "orvale-tool: cannot write \"" + game / "missing/x.sav" + "\"\n"},
        {{"save", "Save_Games\\Missing.lvl", game / "x.sav"}, 254,
         "Fatal Error: The file \"Save_Games\\Missing.lvl\" could not be found"},
    };
    for (const Case& c : cases) {
        ProcessResult result = tool(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[1] << result.err;
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err);
    }
}

// A save that fails part way (here the file size limit) reports it and leaves the old file whole.
TEST_F(SaveToolTest, AFailedWriteLeavesTheOldFileWhole) {
    std::string target = game.write("old.sav", "the old savegame");
    ProcessResult result =
        runProcess("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"", toolPath(), "--game-dir",
                               game.path(), "save", "newlevel.lvl", target});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.err, "orvale-tool: cannot write \"" + target + "\"\n");
    std::ifstream file(target, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()),
              "the old savegame");
    EXPECT_FALSE(fs::exists(target + ".tmp"));
}

}  // namespace
