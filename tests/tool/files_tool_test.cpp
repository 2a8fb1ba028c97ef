// orvale-tool's file commands, run as a process on a generated game folder.

#include <gtest/gtest.h>

#include "tests/support/process.h"
#include "tests/support/qxp_builder.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds 18 bytes: four raw bytes, " binary", CR LF, an embedded NUL and "tail". Subtracting one
// from sizeof drops only the literal's own terminator, so the inner NUL stays. Those 18 bytes are
// the size that the qxp listing expects for Maps\M\M.snr.
std::string binaryContent() {
    const char bytes[] = "\x00\x01\x02\xff binary\r\n\0tail";
    return std::string(bytes, sizeof bytes - 1);
}

class FilesTool : public testing::Test {
protected:
    TempDir game;
    // The archive holds four entries, and the saved folder adds host files. mine.sav exists only
    // there, while ALPHA.LVL differs from the archive's Alpha.lvl only in case, which is what the
    // ls test needs.
    void SetUp() override {
        game.write("data.qxp", TestArchive()
                                   .add("Save_Games\\Alpha.lvl", "alpha")
                                   .add("Save_Games\\beta.sav", "beta")
                                   .add("Maps\\M\\M.snr", binaryContent())
                                   .add("Readme.txt", "hello")
                                   .bytes());
        game.write("saved/Save_Games/mine.sav", "mine");
        game.write("saved/Save_Games/ALPHA.LVL", "shadowed");
    }
    // Every command gets --game-dir ahead of its own arguments and runs with the game folder as
    // the working directory.
    ProcessResult tool(std::vector<std::string> args) {
        args.insert(args.begin(), {"--game-dir", game.path()});
        return runTool(args, game.path());
    }
};

TEST_F(FilesTool, CatWritesTheFileByteForByte) {
    // Lower case and forward slashes still have to reach the archive's Maps\M\M.snr, and the
    // output must equal the bytes, NUL included.
    ProcessResult result = tool({"cat", "maps/m/M.SNR"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, binaryContent());
    EXPECT_EQ(result.err, "");
}

TEST_F(FilesTool, ExistsAnswersWithItsExitCode) {
    EXPECT_EQ(tool({"exists", "Readme.txt"}).exitCode, 0);
    // A backslash path must also find a file that exists only under saved/.
    EXPECT_EQ(tool({"exists", "Save_Games\\mine.sav"}).exitCode, 0);
    EXPECT_EQ(tool({"exists", "newlevel.lvl"}).exitCode, 0);
    ProcessResult missing = tool({"exists", "nope.txt"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
}

TEST_F(FilesTool, LsListsArchiveFilesFirstWithoutDuplicates) {
    ProcessResult result = tool({"ls", "Save_Games"});
    EXPECT_EQ(result.exitCode, 0);
    // Archive names come first, in archive order. The host's ALPHA.LVL matches Alpha.lvl ignoring
    // case, so it is not listed a second time.
    EXPECT_EQ(result.out, "Alpha.lvl\nbeta.sav\nmine.sav\n");
}

TEST_F(FilesTool, QxpListShowsEveryFileWithSizeAndMethod) {
    ProcessResult result = tool({"qxp", "list", game / "data.qxp"});
    EXPECT_EQ(result.exitCode, 0);
    // Each line is name, size and method, separated by tabs. Readme.txt was added last yet comes
    // first, so the order comes from the archive file and not from the order the builder was
    // called in.
    EXPECT_EQ(result.out,
              "Readme.txt\t5\t1\n"
              "Save_Games\\Alpha.lvl\t5\t1\n"
              "Save_Games\\beta.sav\t4\t1\n"
              "Maps\\M\\M.snr\t18\t1\n");
}

TEST_F(FilesTool, FatalErrorsPrintOneLineAndExitWithMinusTwo) {
    ProcessResult result = tool({"cat", "Missing\\file.txt"});
    // An exit of -2 shows up to the parent process as the 8-bit status 254.
    EXPECT_EQ(result.exitCode, 254);
    EXPECT_EQ(result.out, "");
    // rfind with position 0 only matches at the start, so this checks the first line's prefix and
    // allows text after it.
    EXPECT_EQ(result.err.rfind("Fatal Error: The file \"Missing\\file.txt\" could not be found", 0), 0u) << result.err;
}

TEST_F(FilesTool, SettingsComeFromTheWorkingDirectory) {
    TempDir elsewhere;
    // No --game-dir is given, so the game folder can only come from this settings.txt, read from
    // the working directory the tool runs in.
    elsewhere.write("settings.txt", "GAME_DIR \"" + game.path() + "\"\n");
    ProcessResult result = runTool({"cat", "Readme.txt"}, elsewhere.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "hello");
}

TEST_F(FilesTool, UsageErrorsExitWithTwo) {
    EXPECT_EQ(tool({"cat"}).exitCode, 2);
    EXPECT_EQ(tool({"qxp", "frobnicate"}).exitCode, 2);
    EXPECT_EQ(tool({"no-such-command"}).exitCode, 2);
    // No arguments at all also counts as a usage error.
    EXPECT_EQ(runTool({}).exitCode, 2);
}

}  // namespace
