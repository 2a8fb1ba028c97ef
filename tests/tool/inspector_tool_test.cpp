// The inspector windows' edits through orvale-tool script's set and level steps, on the demo's
// Greenvale: what each edit does to the printed world, and that each is one step that undo takes
// back exactly and redo does again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/console_script.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kDemo = ORVALE_DEMO_DIR;
const std::string kGreenvale = "Save_Games\\Greenvale.lvl";
ProcessResult script(const std::string& steps, const TempDir& cwd) {
    return runScriptIn(cwd.path(), kDemo, kGreenvale, steps);
}

ProcessResult script(const std::string& steps) {
    TempDir cwd;
    return script(steps, cwd);
}

// The printed line of the object with the id: "\tBUILDING 1012 ...".
std::string objectLine(const std::string& world, const std::string& id) {
    for (const char* kind : {"BUILDING ", "CHARACTER ", "PROP ", "CITY ", "PLAYER ", "TERRAIN_ZONE "}) {
        size_t at = world.find(kind + id + " ");
        if (at == std::string::npos) continue;
        return world.substr(at, world.find('\n', at) - at);
    }
    return "";
}

struct EditCase {
    const char* setup;    // steps before the edit
    const char* edit;     // the set or level step
    const char* step;     // the name undo and redo print
    const char* changed;  // a text the world shows after the edit and not before
};

// Each edit: the world before, after, after undo and after redo; undo gives back the first world
// exactly and redo the second. One run does them all, each case undone again before the next.
TEST(InspectorTool, EveryEditIsOneStepThatUndoTakesBackAndRedoDoesAgain) {
    const EditCase cases[] = {
        // Object information.
        {"", "set 1012 position 60 40\n", "Position", nullptr},
        {"", "set 1012 position 60 9 40\n", "Position", "pos 60.000 9.000 40.000"},
        {"", "set 1013 orientation 90\n", "Orientation", "ori 0.000 1.571 0.000"},
        {"", "set 1013 orientation 0.1 0.2 0.3\n", "Orientation", "ori 0.100 0.200 0.300"},
        {"", "set 1021 scale 2\n", "Scale", "scale 2.000 2.000 2.000"},
        {"", "set 1021 scale 1 2 3\n", "Scale", "scale 1.000 2.000 3.000"},
        {"select 1021 1022 1033\n", "set 1021 copy scale\n", "Copy scale",
         "\"Soldier\" pos 147.000 14.000 122.000 ori 0.000 2.400 0.000 scale 1.000 1.400 1.000"},
        {"select 1013 1014\n", "set 1014 copy orientation\n", "Copy orientation",
         "\"Peasant\" pos 68.200 4.000 44.800 ori 0.000 -0.800 0.000"},
        {"", "set 1003 name Wild lands\n", "Name", "name \"Wild lands\""},
        {"", "set 1000 name \"Green vale\"\n", "Name", "name \"Green vale\""},
        {"", "set 1002 colour 5\n", "Color", "colour 5"},
        {"", "set 1001 \"start camera\" 1 2 3 0.1 0.2\n", "Start camera", "start_camera 1.000 2.000 3.000 0.100 0.200"},
        {"", "set 1013 subtype Man\n", "Subtype", nullptr},
        {"", "set 1013 appearance Default\n", "Appearance", nullptr},
        {"", "set 1013 items Gold 12\n", "Item value", "item \"Gold\" 12.000"},
        {"", "set 1013 flags Selectable off\n", "Flags", nullptr},
        {"", "set 1002 flags \"Fog of war\" off\n", "Flags", nullptr},
        {"", "set 1013 \"disable count\" 5\n", "Disable count", "disable_count 5"},
        {"", "set 1013 reaction add \"Guard Alarm\"\n", "Add reaction", nullptr},
        {"", "set 1022 reaction remove \"Guard Alarm\"\n", "Remove reaction", nullptr},
        {"", "set 1013 type CHARACTER Soldier\n", "Change type", "CHARACTER 1013 \"Soldier\""},
        {"", "set 1013 player 1002\n", "Give to player", nullptr},
        // Level information.
        {"", "level \"game type\" 5\n", "Game type", "game_type 5"},
        {"", "level \"campaign name\" Hill country\n", "Campaign name", "campaign \"Hill country\""},
        {"", "level \"server name\" Vale\n", "Server name", "server \"Vale\""},
        {"", "level map \"Maps\\Other\\Other.snr\"\n", "Map", "map \"Maps\\Other\\Other.snr\""},
        {"", "level \"lock count\" 3\n", "Lock count", "time 0.000 0.000 0.000 1 3\n"},
        {"select 1013 1022\n", "level alias Heroes add\n", "Add selection to alias", "alias \"Heroes\" 1014 1022 1013"},
        {"select 1014\n", "level alias Heroes remove\n", "Remove selection from alias", "alias \"Heroes\" 1022\n"},
        {"", "level alias \"Town Guard\" clear\n", "Clear alias", nullptr},
        {"", "level diplomacy 1002 1001 Enemy\n", "Diplomatic relationship", "status 1001 1002 \"Enemy\""},
        {"", "level \"human players\" add 1003\n", "Add player", "human_players 3 1001 1002 1003"},
        {"select 1002\n", "level \"human players\" up\n", "Move players up", "human_players 2 1002 1001"},
        {"select 1001\n", "level \"human players\" remove\n", "Remove players", "human_players 1 1002"},
    };
    std::string steps;
    for (const EditCase& c : cases)
        steps += std::string(c.setup) + "dump\n" + kMark + c.edit + "dump\n" + kMark + "undo\n" + kMark + "dump\n" +
                 kMark + "redo\n" + kMark + "dump\n" + kMark + "undo\n" + kMark;
    ProcessResult result = script(steps);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> parts = splitAtMarks(result.out);
    constexpr size_t kPartsPerCase = 7;
    ASSERT_EQ(parts.size(), std::size(cases) * kPartsPerCase + 1) << result.out;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const EditCase& c = cases[i];
        const std::string* part = &parts[i * kPartsPerCase];
        const std::string &before = part[0], &after = part[1], &undone = part[3], &redone = part[5];
        EXPECT_NE(before, after) << c.edit;
        EXPECT_EQ(part[2], std::string(c.step) + "\n") << c.edit;
        EXPECT_EQ(part[4], std::string(c.step) + "\n") << c.edit;
        EXPECT_EQ(undone, before) << c.edit;
        EXPECT_EQ(redone, after) << c.edit;
        if (c.changed) {
            EXPECT_EQ(before.find(c.changed), std::string::npos) << c.edit;
            EXPECT_NE(after.find(c.changed), std::string::npos) << c.edit << after;
        }
    }
}

// What the edits make of the values typed, one printed world after each group of steps.
TEST(InspectorTool, EditsDoWhatTheWindowSays) {
    const char* const groups[] = {
        // 0: the Basic scale is one value for all three axes.
        "set 1012 scale 1 2 3\nset 1012 scale 4\n",
        // 1: the Advanced position keeps the typed height; the Basic one puts the building on the
        // ground (2), where resetting the heights puts another one moved there (3).
        "set 1015 position 100 30 100\n",
        "set 1015 position 100 100\n",
        "set 1017 position 100 30 100\nmenu Object \"Reset objects' heights\"\n",
        // 4: a Basic orientation turns about the vertical only, in degrees.
        "set 1013 orientation 0.5 0.5 0.5\nset 1013 orientation 180\n",
        // 5: a negative lock count or disable count becomes 0.
        "level \"lock count\" 2\nlevel \"lock count\" -3\nset 1018 \"disable count\" 4\nset 1018 \"disable count\" -5\n",
        // 6: a player's colour goes down to everything it holds.
        "set 1003 colour 6\n",
        // 7: giving the village to the hill people through the Player combo recolours all of it.
        "set 1010 player 1002\n",
    };
    // Adding a reaction the object has already, or choosing the player it has, changes nothing
    // and leaves no step: undo finds nothing.
    std::string steps = "set 1014 reaction add \"Guard Alarm\"\nundo\nset 1013 player 1001\nundo\n";
    for (const char* group : groups) steps += std::string(group) + "dump\n" + kMark;
    ProcessResult result = script(steps);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "orvale-tool script: line 2: nothing to undo\norvale-tool script: line 4: nothing to undo\n");
    std::vector<std::string> world = splitAtMarks(result.out);
    ASSERT_EQ(world.size(), std::size(groups) + 1);
    EXPECT_NE(objectLine(world[0], "1012").find("scale 4.000 4.000 4.000"), std::string::npos);
    EXPECT_NE(objectLine(world[1], "1015").find("pos 100.000 30.000 100.000"), std::string::npos);
    std::string onGround = objectLine(world[2], "1015");
    EXPECT_EQ(onGround.find("pos 100.000 30.000"), std::string::npos) << onGround;
    std::string reset = objectLine(world[3], "1017");
    EXPECT_EQ(reset.substr(reset.find(" pos "), 30), onGround.substr(onGround.find(" pos "), 30));
    EXPECT_NE(objectLine(world[4], "1013").find("ori 0.500 3.142 0.500"), std::string::npos);
    EXPECT_NE(world[5].find("time 0.000 0.000 0.000 1 0\n"), std::string::npos) << world[5];
    EXPECT_EQ(world[5].find("disable_count"), std::string::npos) << world[5];
    for (const char* id : {"1003", "1031", "1033"})
        EXPECT_NE(objectLine(world[6], id).find("colour 6 "), std::string::npos) << objectLine(world[6], id);
    for (const char* id : {"1010", "1011", "1013", "1020"}) {
        std::string line = objectLine(world[7], id);
        EXPECT_NE(line.find("colour 2 "), std::string::npos) << line;
        EXPECT_NE(line.find("player 1002"), std::string::npos) << line;
    }
}

// The human players list: Move up goes from the top, Move down from the bottom; each selected
// player with an unselected one before it on that side swaps with its neighbour there.
TEST(InspectorTool, HumanPlayersMoveAsABlock) {
    const struct {
        const char* steps;
        const char* list;
    } cases[] = {
        {"select 1027\nlevel \"human players\" up\n", "human_players 4 1001 1002 1027 1003\n"},
        {"select 1003 1027\nlevel \"human players\" up\n", "human_players 4 1001 1003 1027 1002\n"},
        // The first player has nobody unselected above it and stays; the last moves one place.
        {"select 1001 1027\nlevel \"human players\" up\n", "human_players 4 1001 1002 1027 1003\n"},
        {"select 1001\nlevel \"human players\" down\n", "human_players 4 1002 1001 1003 1027\n"},
        {"select 1001 1027\nlevel \"human players\" down\n", "human_players 4 1002 1001 1003 1027\n"},
        {"select 1001 1002\nlevel \"human players\" down\n", "human_players 4 1003 1001 1002 1027\n"},
        {"select 1001 1003\nlevel \"human players\" remove\n", "human_players 2 1002 1027\n"},
        // A player that is gone is dropped from the list first.
        {"select 1003\nmenu Object \"Delete selection\"\nselect 1027\nlevel \"human players\" up\n",
         "human_players 3 1001 1027 1002\n"},
    };
    std::string steps = "level \"human players\" add 1003\nlevel \"human players\" add 1027\n";
    for (const auto& c : cases) steps += std::string(c.steps) + "dump\n" + kMark + "undo\n" + kMark;
    ProcessResult result = script(steps);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> parts = splitAtMarks(result.out);
    ASSERT_EQ(parts.size(), std::size(cases) * 2 + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string& world = parts[i * 2];
        size_t list = world.find("human_players");
        EXPECT_NE(world.find(cases[i].list), std::string::npos)
            << cases[i].steps << (list == std::string::npos ? world : world.substr(list));
    }
}

// Game set and map paths are only written to the file: Save as writes what the fields hold, and
// undo puts back the old paths.
TEST(InspectorTool, LevelPathsAreWrittenAndUndone) {
    TempDir cwd;
    ProcessResult result = script("level \"game set\" \"Other Set\\start.cpp\"\nsave edited.lvl\nundo\nsave undone.lvl\n", cwd);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(readHostFile(cwd / "edited.lvl").find("GAME_SET \"Other Set\\start.cpp\"\r\n"), std::string::npos);
    EXPECT_NE(readHostFile(cwd / "undone.lvl").find("GAME_SET \"Veldmark Game Set\\multi-player extensions.cpp\"\r\n"),
              std::string::npos);
}

// Steps that do not fit say why; the run stops there.
TEST(InspectorTool, WrongStepsSayWhy) {
    const struct {
        const char* step;
        int exitCode;
        const char* message;
    } cases[] = {
        {"set 9999 name X\n", 1, "no object with the id 9999"},
        {"set 1013 nothing 1\n", 2, "no field \"nothing\""},
        {"set 1013 position 1\n", 2, "position takes X Z (Basic) or X Y Z (Advanced)"},
        {"set 1013 name X\n", 1, "only levels, players and terrain zones have a name"},
        {"set 1001 player 1002\n", 1, "the object has no player to change"},
        {"set 1013 player 1011\n", 1, "no player with the id 1011"},
        {"set 1013 flags Invisible on\n", 1, "no flag \"Invisible\""},
        {"level diplomacy 1001 1001 Enemy\n", 1, "diplomacy needs two different players"},
        {"level weather rain\n", 2, "no field \"weather\""},
    };
    for (const auto& c : cases) {
        ProcessResult result = script(c.step);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.step << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.step << result.err;
    }
}

}  // namespace
