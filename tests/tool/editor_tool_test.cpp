// The editor's commands through orvale-tool script's editor steps (select, menu, answer, status,
// undo, redo), on the demo game: what each command does to the printed world, what it asks and
// tells, and that every edit is one step that undo takes back and redo does again.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/console_script.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kDemo = ORVALE_DEMO_DIR;
const std::string kGreenvale = "Save_Games\\Greenvale.lvl";

ProcessResult script(const std::string& steps, const std::string& gameDir = kDemo,
                     const std::string& level = kGreenvale) {
    return runScript(gameDir, level, steps);
}

struct EditCase {
    const char* what;
    const char* setup;    // select and answer steps before the command
    const char* command;  // the menu step
    const char* step;     // the name undo and redo print
    const char* changed;  // a line the world shows after the edit and not before
};

// Each edit: the world before, after, after undo and after redo; undo gives back the first world
// exactly and redo the second.
TEST(EditorTool, EveryEditIsOneStepThatUndoTakesBackAndRedoDoesAgain) {
    const EditCase cases[] = {
        {"delete", "select 1013\n", "menu Object \"Delete selection\"\n", "Delete selection", nullptr},
        {"duplicate", "select 1012 1013\n", "menu Object \"Duplicate selection\"\n", "Duplicate selection",
         "CHARACTER 3001"},
        {"scale up", "select 1011\n", "menu Object \"Scale selection by 1.5\"\n", "Scale selection by 1.5",
         "scale 1.500 1.500 1.500"},
        {"scale down", "select 1011 1014\n", "menu Object \"Scale selection by 1/1.5\"\n",
         "Scale selection by 1/1.5", "scale 0.667 0.667 0.667"},
        {"rotate", "select 1011\n", "menu Object \"Rotate selection by 90 deg\"\n", "Rotate selection by 90 deg",
         nullptr},
        {"give", "select 1013\nanswer \"1: Hillguard (obj. id 1002)\"\n", "menu Object \"Give selection to...\"\n",
         "Give selection", nullptr},
        {"heights", "", "menu Object \"Reset objects' heights\"\n", "Reset objects' heights", nullptr},
        {"subtypes", "", "menu Object \"Randomize subtypes\"\n", "Randomize subtypes", nullptr},
        {"convert", "answer CHARACTER Peasant\nanswer CHARACTER Soldier\n",
         "menu Object \"Batch operations\" \"Convert type...\"\n", "Convert type", nullptr},
        {"give type", "answer CHARACTER Peasant\nanswer \"1: Hillguard (obj. id 1002)\"\n",
         "menu Object \"Batch operations\" \"Give type...\"\n", "Give type", nullptr},
        {"delete type", "answer BUILDING Farmhouse\n", "menu Object \"Batch operations\" \"Delete type...\"\n",
         "Delete type", nullptr},
        {"delete class", "answer CHARACTER\n", "menu Object \"Batch operations\" \"Delete class...\"\n",
         "Delete class", nullptr},
        {"event", "select 1000\nanswer \"On Level Start\"\n", "menu Game Advanced \"Send event...\"\n", "Send event",
         "CHARACTER 3000"},
        // After a game ran, positions and clocks hold every digit a float has: undo keeps them all.
        {"after a game", "play\nrun 7\nselect 1013 1014\n", "menu Object \"Scale selection by 1.5\"\n",
         "Scale selection by 1.5", "scale 1.500 1.500 1.500"},
        {"orders", "play\nrun 7\n", "menu Game Advanced \"Cancel all objects' orders\"\n",
         "Cancel all objects' orders", nullptr},
        {"command", "select 1013 1014\nanswer \"Walk Here\"\n", "menu Game Advanced \"Execute command...\"\n",
         "Execute command", "order \"Go There\""},
        {"command with target", "select 1013 1018 1012\nanswer Harvest\n",
         "menu Game Advanced \"Execute command with target...\"\n", "Execute command with target",
         "order \"Harvest\" id 0 task - state 0 task_state 0 target 1012"},
    };
    for (const EditCase& c : cases) {
        std::string steps = std::string(c.setup) + "dump\n" + kMark + c.command + "dump\n" + kMark + "undo\n" +
                            kMark + "dump\n" + kMark + "redo\n" + kMark + "dump\n";
        ProcessResult result = script(steps);
        ASSERT_EQ(result.exitCode, 0) << c.what << "\n" << result.err;
        std::vector<std::string> parts = splitAtMarks(result.out);
        ASSERT_EQ(parts.size(), 6u) << c.what << "\n" << result.out;
        const std::string &before = parts[0], &after = parts[1], &undone = parts[3], &redone = parts[5];
        EXPECT_NE(before, after) << c.what;
        EXPECT_EQ(parts[2], std::string(c.step) + "\n") << c.what;
        EXPECT_EQ(parts[4], std::string(c.step) + "\n") << c.what;
        EXPECT_EQ(undone, before) << c.what;
        EXPECT_EQ(redone, after) << c.what;
        if (c.changed) {
            EXPECT_EQ(before.find(c.changed), std::string::npos) << c.what;
            EXPECT_NE(after.find(c.changed), std::string::npos) << c.what;
        }
    }
}

// A command whose question is cancelled, or never answered, changes nothing and leaves no step.
TEST(EditorTool, CancelledQuestionsChangeNothingAndLeaveNoStep) {
    const struct {
        const char* setup;
        const char* command;
    } cases[] = {
        {"select 1013\nanswer cancel\n", "menu Object \"Give selection to...\"\n"},
        {"answer cancel\n", "menu Object \"Batch operations\" \"Delete type...\"\n"},
        {"answer CHARACTER Peasant\nanswer cancel\n", "menu Object \"Batch operations\" \"Convert type...\"\n"},
        {"", "menu Object \"Batch operations\" \"Delete class...\"\n"},  // nothing queued: cancelled
        {"answer \"NO SUCH CLASS\"\n", "menu Object \"Batch operations\" \"Delete class...\"\n"},
        {"", "menu Object \"Delete selection\"\n"},  // nothing selected
        {"select 1013\nanswer cancel\n", "menu File \"Save as...\"\n"},
        {"select 1013 1012\nanswer cancel\n", "menu Game Advanced \"Execute command with target...\"\n"},
        {"select 1013\nanswer Harvest\n", "menu Game Advanced \"Execute command with target...\"\n"},  // no target
    };
    for (const auto& c : cases) {
        ProcessResult result =
            script(std::string(c.setup) + "dump\n" + kMark + c.command + "dump\n" + kMark + "undo\n");
        ASSERT_EQ(result.exitCode, 0) << c.command << result.err;
        std::vector<std::string> parts = splitAtMarks(result.out);
        ASSERT_EQ(parts.size(), 3u) << c.command;
        EXPECT_EQ(parts[0], parts[1]) << c.command;
        EXPECT_EQ(parts[2], "") << c.command;
        EXPECT_NE(result.err.find("nothing to undo"), std::string::npos) << c.command << result.err;
    }
    // The command chooser lists what the selected objects offer, each once, in selection order.
    ProcessResult commands = script("select 1014 1013 1018\nmenu Game Advanced \"Execute command...\"\n");
    EXPECT_EQ(commands.err,
              "unanswered question (list): \"Which command do you want to execute on the selected objects (with no "
              "target)?\" [\"Walk Here\", \"Harvest\"]\n");
    // The console says what it was asked when nothing answered.
    ProcessResult unanswered = script("menu Object \"Batch operations\" \"Delete class...\"\n");
    EXPECT_EQ(unanswered.err,
              "unanswered question (list): \"Delete all objects of class:\" [\"USER\", \"LEVEL\", \"PLAYER\", "
              "\"CITY\", \"TOWN\", \"BUILDING\", \"CHARACTER\", \"CONTAINER\", \"FORMATION\", \"MARKER\", "
              "\"MISSILE\", \"PROP\", \"ARMY\", \"TERRAIN_ZONE\"]\n");
}

TEST(EditorTool, SelectionAndSelectById) {
    ProcessResult result = script(
        "selection\n"
        "select 1013\nselection\n"
        "select 1013 1014 1011\nselection\n"
        "answer 1014\nmenu Object \"Select object by ID...\"\nselection\n"
        "answer 999999\nmenu Object \"Select object by ID...\"\nselection\nstatus\n"
        "select\nselection\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "\n"
              "Object ID 1013, CHARACTER \"Peasant\"\n"
              "3 objects selected.\n"
              "Object ID 1014, CHARACTER \"Soldier\"\n"
              "Object ID 1014, CHARACTER \"Soldier\"\n"  // an unknown id keeps the selection
              "Object with specified ID not found.\n"
              "\n");
}

// The level object is never deleted, given away or converted, even when selected or matched.
TEST(EditorTool, TheLevelObjectStays) {
    ProcessResult result = script(
        "select 1000\nmenu Object \"Delete selection\"\nanswer \"0: Meadowfolk (obj. id 1001)\"\n"
        "menu Object \"Give selection to...\"\nanswer LEVEL\nmenu Object \"Batch operations\" \"Delete class...\"\n"
        "selection\nundo\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Object ID 1000, LEVEL \"Valley\"\n");
    EXPECT_NE(result.err.find("nothing to undo"), std::string::npos) << result.err;
}

TEST(EditorTool, TogglesAndGameCommandsShowTheirStatus) {
    const struct {
        const char* steps;
        const char* out;
    } cases[] = {
        {"menu Object \"Enable aligned movement\"\nstatus\nmenu Object \"Enable aligned movement\"\nstatus\n",
         "Aligned object movement ON.\nAligned object movement OFF.\n"},
        {"menu Game \"Increase game speed\"\nstatus\nmenu Game \"Decrease game speed\"\nmenu Game \"Decrease game "
         "speed\"\nstatus\n",
         "Game speed: 2\nGame speed: 0.5\n"},
        {"menu Game \"Start level\"\nstatus\n", "Level started.\n"},
        {"undo\nmenu Edit Undo\nstatus\n", ""},
    };
    for (const auto& c : cases) {
        ProcessResult result = script(c.steps);
        ASSERT_EQ(result.exitCode, 0) << c.steps << result.err;
        EXPECT_EQ(result.out, c.out) << c.steps;
    }
}

// Quit asks first once a level is loaded: No goes on, Yes ends at once with exit code 0.
TEST(EditorTool, QuitAsksAndYesEndsTheProgram) {
    ProcessResult no = script("answer no\nmenu File Quit\neval CONSTANT 1\n");
    EXPECT_EQ(no.exitCode, 0);
    EXPECT_EQ(no.out, "1.0000\n");
    ProcessResult yes = script("answer yes\nmenu File Quit\neval CONSTANT 1\n");
    EXPECT_EQ(yes.exitCode, 0);
    EXPECT_EQ(yes.out, "");
    ProcessResult unanswered = script("menu File Quit\neval CONSTANT 1\n");
    EXPECT_EQ(unanswered.out, "1.0000\n");
    EXPECT_EQ(unanswered.err,
              "unanswered question (yes/no): \"Do you really want to quit orvale? Unsaved changes will be lost!\"\n");
}

TEST(EditorTool, MenuStepsNameExistingItems) {
    const char* cases[] = {
        "menu Object\n",
        "menu Object \"No such item\"\n",
        "menu \"Batch operations\" \"Delete type...\"\n",
        "menu Object \"Delete type...\"\n",  // an item of a submenu needs the submenu
    };
    for (const char* steps : cases) {
        ProcessResult result = script(steps);
        EXPECT_EQ(result.exitCode, 2) << steps;
        EXPECT_EQ(result.err,
                  "orvale-tool script: line 1: menu takes a menu, a submenu when there is one, and an item of it\n")
            << steps;
    }
}

// Redo is forgotten once a new edit is made; undo goes back step by step.
TEST(EditorTool, UndoGoesBackStepByStepAndANewEditForgetsRedo) {
    ProcessResult result = script(
        "select 1011\n"
        "menu Object \"Scale selection by 1.5\"\nmenu Object \"Rotate selection by 90 deg\"\n"
        "undo\nundo\nundo\nredo\nmenu Object \"Delete selection\"\nredo\nundo\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "Rotate selection by 90 deg\nScale selection by 1.5\nScale selection by 1.5\nDelete selection\n");
    EXPECT_NE(result.err.find("line 6: nothing to undo"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("line 9: nothing to redo"), std::string::npos) << result.err;
}

// Reset to before start puts back the world of the moment the game was started, as a step that can
// be undone; undo waits while the game runs.
TEST(EditorTool, ResetToBeforeStartAndUndoWhileTheGameRuns) {
    ProcessResult result = script(std::string("menu Game \"Reset to before start\"\n") +
                                  "dump\n" + kMark + "menu Game Pause\nrun 7\nundo\nmenu Game Pause\n" + "dump\n" +
                                  kMark + "menu Game \"Reset to before start\"\ndump\n" + kMark + "undo\ndump\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> parts = splitAtMarks(result.out);
    ASSERT_EQ(parts.size(), 4u) << result.out;
    // Greyed until the game was started.
    EXPECT_NE(result.err.find("line 1: \"Reset to before start\" is greyed"), std::string::npos) << result.err;
    const std::string& atStart = parts[0];
    const std::string& ran = parts[1];
    EXPECT_NE(ran, atStart);
    EXPECT_EQ(parts[2], atStart);
    EXPECT_EQ(parts[3], "Reset to before start\n" + ran);
    EXPECT_NE(result.err.find("line 6: Undo and redo are not possible while the game runs."), std::string::npos)
        << result.err;
}

// A game folder of its own: the demo's archive and an empty "saved/Save_Games" to write into.
struct GameFolder {
    TempDir dir;
    GameFolder() {
        dir.makeFolder("saved/Save_Games");
        std::string archive = readHostFile(kDemo + "/data.qxp");
        dir.write("data.qxp", archive);
    }
    std::string saved(const std::string& name) const { return dir / ("saved/Save_Games/" + name); }
};

bool exists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// The number of entries in a host folder.
int platformFiles(const std::string& folder) {
    ProcessResult listed = runProcess("/bin/sh", {"-c", "ls -A \"$0\" | wc -l", folder});
    return std::atoi(listed.out.c_str());
}

// Every command that asks, asked with nothing queued: the console prints each question as the
// program would put it, with its kind, its exact words and, for short lists, its entries. One run
// asks them all in turn; a cancelled question changes nothing for the next.
TEST(EditorTool, EveryCommandAsksInItsOwnWords) {
    const struct {
        const char* steps;
        const char* asked;  // what standard error holds
    } cases[] = {
        {"menu File \"Save as...\"\n", "unanswered question (text): \"Save level (.lvl) as:\"\n"},
        {"menu File \"Change Veldmark version\"\n",
         "unanswered question (list): \"Make next saves compatible with:\" [\"Veldmark\", \"Veldmark Ascent\"]\n"},
        // Give selection asks even with nothing selected, and gives nothing then.
        {"menu Object \"Give selection to...\"\n",
         "unanswered question (list): \"Give selected object to:\" [\"0: Meadowfolk (obj. id 1001)\", "
         "\"1: Hillguard (obj. id 1002)\", \"2: Wildlands (obj. id 1003)\", \"3: Onlooker (obj. id 1027)\"]\n"},
        {"menu Object \"Select object by ID...\"\n",
         "unanswered question (text): \"Enter the ID of the object you'd like to select.\"\n"},
        {"menu Object \"Batch operations\" \"Convert type...\"\n",
         "unanswered question (list): \"What type of object do you want to convert?\" [\"BUILDING Manor\", "},
        {"answer CHARACTER Peasant\nmenu Object \"Batch operations\" \"Convert type...\"\n",
         "unanswered question (list): \"Which object type should they be converted to?\" [\"BUILDING Manor\", "},
        {"menu Object \"Batch operations\" \"Give type...\"\n",
         "unanswered question (list): \"What type of objects do you want to give?\" [\"BUILDING Manor\", "},
        {"answer CHARACTER Peasant\nmenu Object \"Batch operations\" \"Give type...\"\n",
         "unanswered question (list): \"Give the objects to:\" [\"0: Meadowfolk (obj. id 1001)\", "},
        {"menu Object \"Batch operations\" \"Delete type...\"\n",
         "unanswered question (list): \"Select the type of objects you want to delete.\" [\"BUILDING Manor\", "},
        {"menu Game \"Control client...\"\n",
         "unanswered question (list): \"Which client to you want to take control?\" [\"<No client>\", "
         "\"Meadowfolk\", \"Hillguard\"]\n"},
        // Only the first selected object's commands, in its definition's order.
        {"select 1013 1012\nmenu Game Advanced \"Execute command with target...\"\n",
         "unanswered question (list): \"Which command do you want to execute on the first selected objects with "
         "the last selected object as the target?\" [\"Harvest\", \"Walk Here\"]\n"},
        {"menu Game Advanced \"Execute action sequence...\"\n",
         "unanswered question (list): \"Which action sequence do you want to execute?\" [\"Ring Bell\", "},
        {"menu Game Advanced \"Send event...\"\n",
         "unanswered question (list): \"Which event do you want to send to the selected objects?\" [\"On "
         "Stampdown\", "},
        {"menu View \"Move camera to...\" \"Player's manor...\"\n",
         "unanswered question (list): \"Set camera position to the manor of player:\" [\"0: Meadowfolk (obj. id "
         "1001)\", "},
        {"menu View \"Move camera to...\" \"Client's position...\"\n",
         "unanswered question (list): \"Copy camera position and rotation from whose client?\" [\"Meadowfolk\", "
         "\"Hillguard\"]\n"},
        // Once the level is started: Save as offers a savegame, Start level asks before starting again.
        {"menu Game \"Start level\"\nmenu File \"Save as...\"\n",
         "unanswered question (text): \"Save savegame (.sav) as:\"\n"},
        {"menu Game \"Start level\"\n",
         "unanswered question (yes/no): \"The level has already been started! (It is a SAV file.) Starting the "
         "level again can cause weird behavior (especially an infinite loop)! Do you really want to start "
         "again?\"\n"},
    };
    std::string steps;
    for (const auto& c : cases) steps += c.steps;
    ProcessResult result = script(steps);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    size_t from = 0;
    for (const auto& c : cases) {
        size_t at = result.err.find(c.asked, from);
        EXPECT_NE(at, std::string::npos) << c.steps << "\n" << result.err.substr(from);
        if (at != std::string::npos) from = at;
    }
}

// The camera commands move the controlled client's camera, or the free camera without one.
// Greenvale's map is 128 tiles with an edge of 4 on each side: 600 metres of playable land.
TEST(EditorTool, CameraCommandsMoveTheControlledCamera) {
    ProcessResult result = script(
        "menu View \"Move camera to...\" \"Up-right corner\"\ncamera\n"
        "menu View \"Move camera to...\" \"Down-right corner\"\ncamera\n"
        "answer Meadowfolk\nmenu Game \"Control client...\"\ncamera\n"
        "menu View \"Reset orientation\"\ncamera\n"
        "menu View \"Move camera to...\" \"Up-left corner\"\ncamera\n"
        "answer \"<No client>\"\nmenu Game \"Control client...\"\n"
        "answer Hillguard\nmenu View \"Move camera to...\" \"Client's position...\"\ncamera\n"
        "answer \"0: Meadowfolk (obj. id 1001)\"\nmenu View \"Move camera to...\" \"Player's manor...\"\nstatus\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = result.out.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(result.out.substr(start, end - start));
    ASSERT_EQ(lines.size(), 7u) << result.out;
    EXPECT_EQ(lines[0].substr(0, 22), "600.000 0.000 600.000 ");
    EXPECT_EQ(lines[1].substr(0, 20), "600.000 0.000 0.000 ");
    EXPECT_EQ(lines[2], "72.000 26.000 12.000 -0.450 0.350");  // the client's own camera
    EXPECT_EQ(lines[3], "72.000 26.000 12.000 0.000 0.000");
    EXPECT_EQ(lines[4], "0.000 0.000 600.000 0.000 0.000");
    EXPECT_EQ(lines[5], "178.000 42.000 150.000 -0.500 2.500");  // the free camera took the second client's
    EXPECT_EQ(lines[6], "The player's manor was not found.");
}

// Export map to a place that cannot take the archive says so and goes on: the program is not ended,
// so unsaved edits are not lost. A Save as name that would leave "Save_Games" writes nothing.
TEST(EditorTool, FailedWritesAreToldAndTheProgramGoesOn) {
    GameFolder folder;
    folder.dir.makeFolder("taken.qxp");
    std::string exports;
    for (const std::string& path : {folder.dir / "no/such/folder/valley.qxp", folder.dir / "taken.qxp"})
        exports += "answer " + path + "\nmenu File \"Export map to QXP...\"\nstatus\n";
    ProcessResult exported = script(exports + "eval CONSTANT 1\n", folder.dir.path());
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, "1.0000\n");
    EXPECT_EQ(exported.err, "orvale: Failed to create QXP for writing.\norvale: Failed to create QXP for writing.\n");
    EXPECT_EQ(platformFiles(folder.dir.path()), 3);  // data.qxp, saved and taken.qxp

    std::string saves;
    for (const char* name : {"../escaped", "sub/dir", "..\\escaped"})
        saves += std::string("answer \"") + name + "\"\nmenu File \"Save as...\"\nstatus\n";
    ProcessResult saved = script(saves, folder.dir.path());
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(saved.out, "");
    const std::string failure = "orvale: orvale was not able to create the file for your savegame.";
    size_t failures = 0;
    for (size_t at = saved.err.find(failure); at != std::string::npos; at = saved.err.find(failure, at + 1))
        ++failures;
    EXPECT_EQ(failures, 3u) << saved.err;
    EXPECT_EQ(platformFiles(folder.saved("")), 0);
    EXPECT_EQ(platformFiles(folder.dir / "saved"), 1);
    EXPECT_EQ(platformFiles(folder.dir.path()), 3);
}

TEST(EditorTool, SaveAsAddsTheExtensionOfTheLevelsStateAndAsksBeforeReplacing) {
    const struct {
        const char* steps;
        const char* file;    // written into saved/Save_Games, or null for nothing
        const char* status;  // printed by the status step at the end
    } cases[] = {
        {"answer mine\nmenu File \"Save as...\"\n", "mine.lvl", "Savegame saved!\n"},
        {"menu Game \"Start level\"\nanswer mine\nmenu File \"Save as...\"\n", "mine.sav", "Savegame saved!\n"},
        {"menu Game \"Start level\"\nanswer mine.LVL\nmenu File \"Save as...\"\n", "mine.LVL", "Savegame saved!\n"},
        {"answer my.level\nmenu File \"Save as...\"\n", "my.level.lvl", "Savegame saved!\n"},
        {"answer cancel\nmenu File \"Save as...\"\n", nullptr, ""},
        // The level exists in the archive: the question comes first, and No writes nothing.
        {"answer Greenvale.lvl\nanswer no\nmenu File \"Save as...\"\n", nullptr, ""},
        {"answer Greenvale.lvl\nanswer yes\nmenu File \"Save as...\"\n", "Greenvale.lvl", "Savegame saved!\n"},
    };
    for (const auto& c : cases) {
        GameFolder folder;
        ProcessResult result = script(std::string(c.steps) + "status\n", folder.dir.path());
        ASSERT_EQ(result.exitCode, 0) << c.steps << result.err;
        EXPECT_NE(result.out.find(c.status), std::string::npos) << c.steps << result.out;
        if (c.file) {
            ASSERT_TRUE(exists(folder.saved(c.file))) << c.steps;
            // What was written reads back as the world that was saved.
            ProcessResult back = runTool({"--game-dir", folder.dir.path(), "level", std::string("Save_Games\\") + c.file});
            EXPECT_EQ(back.exitCode, 0) << back.err;
        } else {
            EXPECT_EQ(platformFiles(folder.saved("")), 0) << c.steps;
        }
    }
}

// Export map packs the saved level with its map and the map's companion files; the archive is read
// back by a game folder that has it.
TEST(EditorTool, ExportMapWritesAnArchiveWithTheLevelAndItsMap) {
    GameFolder folder;
    TempDir out;
    std::string archive = out / "valley";  // the dialog's default extension is added
    ProcessResult result = script("answer \"Green Copy\"\nmenu File \"Save as...\"\nanswer " + archive +
                                      "\nmenu File \"Export map to QXP...\"\nstatus\n",
                                  folder.dir.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Map successfully exported to QXP.\n");
    ProcessResult listed = runTool({"qxp", "list", archive + ".qxp"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    for (const char* name : {"Save_Games\\Green Copy.lvl", "Maps\\Greenvale\\Greenvale.snr",
                             "Maps\\Greenvale\\Greenvale.trn", "Maps\\Greenvale\\Greenvale_heightmap.pcx"})
        EXPECT_NE(listed.out.find(name), std::string::npos) << name << "\n" << listed.out;

    // A game folder with the demo and the exported archive finds the level in it.
    GameFolder fresh;
    fresh.dir.write("valley.qxp", readHostFile(archive + ".qxp"));
    ProcessResult level = runTool({"--game-dir", fresh.dir.path(), "level", "Save_Games\\Green Copy.lvl"});
    EXPECT_EQ(level.exitCode, 0) << level.err;

    // Cancelling the dialog writes nothing.
    ProcessResult cancelled = script("answer cancel\nmenu File \"Export map to QXP...\"\nstatus\n", folder.dir.path());
    EXPECT_EQ(cancelled.out, "");
}

// The new level has no terrain file: Save as and Export map warn and ask nothing.
TEST(EditorTool, TheNewLevelWithoutATerrainFileIsNotSaved) {
    ProcessResult result = script("menu File \"Save as...\"\nmenu File \"Export map to QXP...\"\n", kDemo,
                                  "newlevel.lvl");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("The savegame is not linked to a terrain file."), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Your new terrain is not saved."), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("unanswered question"), std::string::npos) << result.err;
}

}  // namespace
