// orvale-tool check, the rules linter, run on game sets with planted mistakes.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kDemo = ORVALE_DEMO_DIR;

// Writes the game set files ('/'-separated below the game set folder) into a game folder of their
// own and runs the linter on the first one.
ProcessResult check(const std::vector<std::pair<std::string, std::string>>& files) {
    TempDir game;
    // Each file is placed under saved/ of a fresh game folder, which --game-dir then points at.
    for (const auto& [name, text] : files) game.write("saved/Veldmark Game Set/" + name, text);
    // Only the first file is passed to the linter, with a backslash-separated game-set path; the
    // working folder is the game folder itself.
    return runTool({"--game-dir", game.path(), "check", "Veldmark Game Set\\" + files.front().first}, game.path());
}

TEST(CheckTool, TheDemoGameSetIsClean) {
    TempDir cwd;
    ProcessResult result =
        runTool({"--game-dir", kDemo, "check", "Veldmark Game Set\\multi-player extensions.cpp"}, cwd.path());
    // A set without problems prints nothing on standard output and exits with 0.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST(CheckTool, ListsEveryProblemSortedByFileAndLine) {
    ProcessResult result = check({
        {"Main.gs",
         "LINK_GAME_SET \"Rules.gs\"\n"
         "DECLARE_ITEM \"Iron\"\n"
         "GAME_EVENT \"On Bell\"\n"
         "REACTION \"Ring\"\n"
         "\tTRIGGERED_BY \"On Gong\"\n"
         "\tACTION SPARKLE FINDER_SELF\n"
         "\tACTION SET_ITEM \"Mana\" FINDER_SELF CONSTANT 1\n"
         "\tACTION SET_ITEM \"Iron\" FINDER_WHOEVER CONSTANT 1\n"
         "END_REACTION\n"
         "PACKAGE \"Gift\"\n"
         "\tGAME_EVENT \"On Gong\"\n"
         "\tITEM_MODIFICATION DOUBLE \"Iron\" CONSTANT 1\n"
         "END_PACKAGE\n"},
        {"Rules.gs",
         "ACTION_SEQUENCE \"Go\"\n"
         "\tACTION SET_ITEM \"Iron\" FINDER_SELF MAGIC 3\n"
         "\tACTION TELEPORT FINDER_SELF SOMEWHERE\n"
         "\tACTION SEND_EVENT \"On Gong\" FINDER_SELF\n"
         "\tACTION SET_ITEM \"Iron\" FINDER_SELF\n"
         "\tACTION PLAY_SOUND \"Anything\" at all\n"
         "END_ACTION_SEQUENCE\n"},
    });
    // Exit code 1 means problems were found; the list below is ordered by file and then by line,
    // Main.gs before Rules.gs, with one line per planted mistake, including those in Rules.gs,
    // which Main.gs links with LINK_GAME_SET.
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.out,
              "Veldmark Game Set\\Main.gs:5: no event or package receipt trigger \"On Gong\"\n"
              "Veldmark Game Set\\Main.gs:6: unknown action keyword \"SPARKLE\"\n"
              "Veldmark Game Set\\Main.gs:7: no item \"Mana\"\n"
              "Veldmark Game Set\\Main.gs:8: unknown object finder keyword \"FINDER_WHOEVER\"\n"
              "Veldmark Game Set\\Main.gs:11: no event \"On Gong\"\n"
              "Veldmark Game Set\\Main.gs:12: ITEM_MODIFICATION mode \"DOUBLE\" is none of REPLACE, INCREASE, REDUCE\n"
              "Veldmark Game Set\\Rules.gs:2: unknown value determiner keyword \"MAGIC\"\n"
              "Veldmark Game Set\\Rules.gs:3: unknown position determiner keyword \"SOMEWHERE\"\n"
              "Veldmark Game Set\\Rules.gs:4: no event \"On Gong\"\n"
              "Veldmark Game Set\\Rules.gs:5: the line ends before its script is complete\n");
}

TEST(CheckTool, AFatalErrorOfTheLoaderIsTheLastLine) {
    ProcessResult missing = check({{"Main.gs",
                                    "ACTION_SEQUENCE \"Go\"\n"
                                    "\tACTION SPARKLE\n"
                                    "\tACTION EXECUTE_SEQUENCE \"Nowhere\" FINDER_SELF\n"
                                    "END_ACTION_SEQUENCE\n"}});
    EXPECT_EQ(missing.exitCode, 1) << missing.err;
    EXPECT_EQ(missing.out,
              "Veldmark Game Set\\Main.gs:2: unknown action keyword \"SPARKLE\"\n"
              "Veldmark Game Set\\Main.gs:3: no action sequence \"Nowhere\"\n"
              "Veldmark Game Set\\Main.gs:3: Something not found.\n");
    // This file ends inside an OBJECT_CREATION block with no closing line; only the file prefix
    // and the UEOF message are checked, not the line number.
    ProcessResult unfinished = check({{"Main.gs",
                                       "GAME_EVENT \"On Bell\"\n"
                                       "OBJECT_CREATION \"Copy\"\n"
                                       "\tPOST_CREATION_SEQUENCE\n"
                                       "\t\tACTION SEND_EVENT \"On Bell\" FINDER_SELF\n"
                                       "\tEND_POST_CREATION_SEQUENCE\n"}});
    EXPECT_EQ(unfinished.exitCode, 1) << unfinished.err;
    EXPECT_NE(unfinished.out.find("Veldmark Game Set\\Main.gs:"), std::string::npos) << unfinished.out;
    EXPECT_NE(unfinished.out.find(": UEOF\n"), std::string::npos) << unfinished.out;
}

TEST(CheckTool, UsageAndMissingFiles) {
    TempDir cwd;
    // Exit code 2 signals a usage error: check given no game set file.
    EXPECT_EQ(runTool({"check"}, cwd.path()).exitCode, 2);
    ProcessResult missing = runTool({"--game-dir", cwd.path(), "check", "Veldmark Game Set\\None.gs"}, cwd.path());
    // A file that does not exist is exit code 1, with the message on standard error and the path
    // quoted as given.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "orvale-tool check: no game set file \"Veldmark Game Set\\None.gs\"\n");
}

}  // namespace
