// orvale-tool's gameset and text commands, run as a process on the test game set and on small
// broken ones.

#include <gtest/gtest.h>

#include "tests/support/game_set_fixture.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

// Every test here reads this one prepared game set unless a test passes its own folder.
const std::string& kFixture = gameSetFixture(ORVALE_TEST_DATA "/gameset");
const std::string kMain = "Veldmark Game Set\\Main.gs";
// Main.gs links a game set file that is not in the fixture. This warning goes to stderr, and the
// load still succeeds.
const std::string kMissingWarning =
    "WARNING: Linked game set file \"Veldmark Game Set\\Missing.gs\" doesn't exist.\n";

// Each call gets a fresh, empty working directory, so no settings.txt from an earlier test or from
// the fixture can change the run.
ProcessResult tool(std::vector<std::string> args, const std::string& gameDir = kFixture) {
    args.insert(args.begin(), {"--game-dir", gameDir});
    TempDir cwd;  // no settings.txt: the defaults apply
    return runTool(args, cwd.path());
}

TEST(GamesetTool, ListsOneDeclarationListInIndexOrder) {
    struct Case {
        const char* kind;
        const char* out;
    } cases[] = {
        {"animation-tags", "Default\nIdle\nWalk\nRun\n"},
        {"diplomatic-statuses", "War\nPeace\nAlliance\n"},
        {"text-windows", "Welcome\n"},
        {"finder-definitions", ""},
        {"values", "Tax Rate\ntax rate\n"},
    };
    for (const Case& c : cases) {
        // Each run asks for one kind of list; the cases cover lists with one entry, several
        // entries and none.
        ProcessResult result = tool({"gameset", kMain, "--list", c.kind});
        EXPECT_EQ(result.exitCode, 0) << c.kind;
        EXPECT_EQ(result.out, c.out) << c.kind;
        // The missing link is reported twice per run, and nothing else may appear on stderr.
        EXPECT_EQ(result.err, kMissingWarning + kMissingWarning) << c.kind;
    }
}

TEST(GamesetTool, ListsDefinitionsWithClassAndSubtypes) {
    ProcessResult result = tool({"gameset", kMain, "--list", "definitions"});
    EXPECT_EQ(result.exitCode, 0);
    // The comparison only covers the output up to the first USER line. Definitions come in
    // declaration order, not grouped by class; Farm follows Rally Point.
    EXPECT_EQ(result.out.substr(0, result.out.find("USER\t")),
              "CHARACTER\tPeasant\tDefault\n"
              "CHARACTER\tSoldier\tDefault,Red,Blue\n"
              "CHARACTER\tKnight\tDefault\n"
              "PROP\tStandard\tDefault\n"
              "BUILDING\tBarracks\tDefault\n"
              "MARKER\tRally Point\tDefault\n"
              "BUILDING\tFarm\tDefault\n");
    // A TERRAIN_ZONE definition must appear somewhere after the compared part.
    EXPECT_NE(result.out.find("TERRAIN_ZONE\tStandard\tDefault\n"), std::string::npos);
}

TEST(GamesetTool, ShowsADefinitionsFields) {
    // The name is given as "peasant" but printed as Peasant, so name lookup ignores case. The
    // class itself must be upper case; see the usage test.
    ProcessResult result = tool({"gameset", kMain, "--definition", "CHARACTER", "peasant"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string models = "Veldmark Game Set\\Models\\Peasant\\";
    // The tooltip keeps the language file's \n as a backslash and an n. The fields of each line
    // are tab separated, and "-" stands for an empty field.
    EXPECT_EQ(result.out,
              "definition\tCHARACTER\tPeasant\n"
              "state\t2\n"
              "item\tFood\t5\n"
              "item\tWood\t7\n"
              "item\tStone\t3\n"
              "item\tHit Points\t40\n"
              "item\tLumber Carried\t2\n"
              "tooltip\tA humble worker.\\nWorks the fields.\n"
              "shadow\tdynamic\n"
              "scale\t1.5 1.5 2\n"
              "command\tChop\n"
              "command\tChop\n"
              "command\tSpawn Peasant\n"
              "reaction\tFlee\n"
              "building-type\t-\n"
              "displays\tFood\n"
              "type-tag\tUpgrade\tCHARACTER\tSoldier\n"
              "value-tag\tWorth\tITEM_VALUE Gold SELF\n"
              "missile-speed\tEQUATION_RESULT \"Walking Speed\" FINDER_SELF\n"
              "movement-speed-equation\tWalking Speed\n"
              "movement-band\t2.5\tWalk\n"
              "movement-band\t6\tWalk\tIs Hurried=Run\n"
              "footprint\tSmall\n"
              "floats-on-water\n"
              "represent-as\t" +
                  models +
                  "Icon.MESH3\n"
                  "subtype\tDefault\n"
                  "appearance\tDefault\t" +
                  models +
                  "Default.MESH3\n"
                  "slot\tDefault\t0\t-\t" +
                  models +
                  "Default.MESH3\n"
                  "slot\tIdle\t0\t" +
                  models +
                  "Idle.anim3\t-\n"
                  "slot\tWalk\t0\t" +
                  models + "Walk1.ANIM3," + models + "Walk2.ANIM3\t-\n");
}

TEST(GamesetTool, ShowsEveryAppearanceOfEverySubtype) {
    ProcessResult result = tool({"gameset", kMain, "--definition", "CHARACTER", "Soldier"});
    EXPECT_EQ(result.exitCode, 0);
    const std::string red = "Veldmark Game Set\\Models\\Soldier\\Red\\";
    EXPECT_NE(result.out.find("building-type\tWALL\n"), std::string::npos);
    // The Red subtype's Idle slot reports 1 and points into Override, while its other slots report
    // 0. The Winter appearance has no mesh and only a Walk slot.
    EXPECT_NE(result.out.find("subtype\tRed\n"
                              "appearance\tDefault\t" +
                              red +
                              "Base\\Default.MESH3\n"
                              "slot\tDefault\t0\t-\t" +
                              red +
                              "Base\\Default.MESH3\n"
                              "slot\tIdle\t1\t" +
                              red +
                              "Override\\Idle.ANIM3\t-\n"
                              "slot\tWalk\t0\t" +
                              red +
                              "Base\\Walk.ANIM3\t-\n"
                              "appearance\tWinter\t-\n"
                              "slot\tWalk\t0\t" +
                              red +
                              "Snow\\Walk.ANIM3\t-\n"
                              "subtype\tBlue\n"),
              std::string::npos)
        << result.out;
}

TEST(GamesetTool, WithoutAnOptionCountsEveryList) {
    ProcessResult result = tool({"gameset", kMain});
    EXPECT_EQ(result.exitCode, 0);
    // Without an option each list is printed as its name and count; this checks the first five
    // lines as a prefix.
    EXPECT_EQ(
        result.out.rfind("items\t11\nvalues\t2\nappearance-tags\t2\nanimation-tags\t4\ndefinitions\t20\n", 0),
        0u)
        << result.out;
    EXPECT_NE(result.out.find("\nattachment-point-types\t1\n"), std::string::npos);
}

TEST(GamesetTool, AnUnknownDefinitionIsANegativeAnswer) {
    ProcessResult result = tool({"gameset", kMain, "--definition", "PROP", "Peasant"});
    // An unknown definition is an answer, not a failure: exit 1, empty stdout and an explanation
    // on stderr.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("no PROP definition named \"Peasant\""), std::string::npos) << result.err;
}

TEST(TextTool, PrintsTheLanguageFilesText) {
    struct Case {
        const char* name;
        const char* out;
    } cases[] = {
        {"TIP_FARM", "Grows food and hay\n"},
        {"Tip Soldier", "Guards the\tgate\n"},
        {"Nothing", "<Not localized>\n"},
    };
    for (const Case& c : cases) {
        ProcessResult result = tool({"text", c.name});
        EXPECT_EQ(result.exitCode, 0) << c.name;
        EXPECT_EQ(result.out, c.out) << c.name;
    }
}

TEST(TextTool, HonoursADisabledLanguageFile) {
    TempDir cwd;
    // With the language file turned off, even a key that exists yields <Not localized>. GAME_DIR
    // here replaces the --game-dir the helper would add.
    cwd.write("settings.txt", "ENABLE_LANGUAGE_FILE 0\nGAME_DIR \"" + kFixture + "\"\n");
    ProcessResult result = runTool({"text", "Tip_Farm"}, cwd.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "<Not localized>\n");
}

TEST(GamesetTool, FatalErrorsExitWithMinusTwo) {
    TempDir game;
    // The empty language file lets loading get past the language step, so the broken game set is
    // what fails.
    game.write("saved/Languages/Language.txt", "");
    game.write("saved/Veldmark Game Set/Main.gs",
               "CHARACTER_EXTENSION \"Nobody\"\nEND_CHARACTER_EXTENSION\n");
    ProcessResult broken = tool({"gameset", kMain, "--list", "items"}, game.path());
    EXPECT_EQ(broken.exitCode, 254);
    EXPECT_EQ(broken.out, "");
    // The parse error names the file and line first, and then comes the single fatal line.
    EXPECT_EQ(broken.err,
              "Veldmark Game Set\\Main.gs:1: no CHARACTER \"Nobody\"\nFatal Error: Something not found.\n");

    TempDir empty;
    // An empty game folder has no language file, which is fatal for the text command.
    ProcessResult noLanguage = tool({"text", "Tip"}, empty.path());
    EXPECT_EQ(noLanguage.exitCode, 254);
    EXPECT_EQ(noLanguage.err.rfind("Fatal Error: The file \"Languages\\Language.txt\" could not be found", 0),
              0u);
}

TEST(GamesetTool, UsageErrorsExitWithTwoBeforeLoadingAnything) {
    // The game folder is empty, so any attempt to load would fail fatally. Exit 2 therefore shows
    // that arguments are checked before loading.
    TempDir empty;  // nothing to load: a usage error must come first
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"gameset"},
             {"gameset", kMain, "--list"},
             {"gameset", kMain, "--list", "nonsense"},
             {"gameset", kMain, "--definition", "character", "Peasant"},
             {"gameset", kMain, "--definition", "CHARACTER"},
             {"gameset", kMain, "--other", "x"},
             {"text"},
             {"text", "a", "b"},
         }) {
        ProcessResult result = tool(args, empty.path());
        EXPECT_EQ(result.exitCode, 2) << args.size();
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("usage: orvale-tool ", 0), 0u) << result.err;
    }
}

}  // namespace
