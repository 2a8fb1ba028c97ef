// orvale-tool level: every level of the demo game and the built-in new level, printed and compared
// with what their files say, and small broken levels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

// Every test except the broken-levels one runs against this game folder, because it is the default
// gameDir of tool().
const std::string kDemo = ORVALE_DEMO_DIR;

// Puts "--game-dir" and the folder in front of the caller's arguments, then runs the tool from a
// fresh, empty temporary directory. That way no settings.txt in the working directory can change
// the output, and cwd stays alive until runTool returns.
ProcessResult tool(std::vector<std::string> args, const std::string& gameDir = kDemo) {
    args.insert(args.begin(), {"--game-dir", gameDir});
    TempDir cwd;  // no settings.txt: the defaults apply
    return runTool(args, cwd.path());
}

// The shape shared by every object line.
std::string line(int depth, const std::string& head, const std::string& pos, const std::string& ori,
                 const std::string& scale, const std::string& looks, const std::string& tail) {
    // Depth is the nesting level, written as tabs: the level is 0, players 1, their objects 2, and
    // objects inside a city 3. An object's own lines, such as name, item or associate, sit one tab
    // deeper than the object. For example, line(1, "PLAYER 1027 \"Standard\"", kZero, kZero, kOne,
    // kPlain, "colour 0 flags 0xE0 player 1027") gives "\tPLAYER 1027 \"Standard\" pos 0.000 0.000
    // 0.000 ori 0.000 0.000 0.000 scale 1.000 1.000 1.000 subtype \"Default\" appearance
    // \"Default\" colour 0 flags 0xE0 player 1027\n".
    return std::string(size_t(depth), '\t') + head + " pos " + pos + " ori " + ori + " scale " + scale + " " +
           looks + " " + tail + "\n";
}

// Printed for position and orientation wherever an object has none set; floats always print with
// three decimals.
const std::string kZero = "0.000 0.000 0.000";
// The scale printed for objects that are not resized.
const std::string kOne = "1.000 1.000 1.000";
// The looks printed when neither subtype nor appearance is chosen.
const std::string kPlain = "subtype \"Default\" appearance \"Default\"";
// A watchtower's sight range, from its equation when it is made: 40 and 5 % of its 400 hit points.
const std::string kTowerSight = "\t\t\titem \"Actual Sight Range\" 60.000\n";

// The built-in new level has no map or campaign line, unlike the levels read from Save_Games.
TEST(LevelTool, PrintsTheBuiltInNewLevel) {
    // The path has no Save_Games prefix, because this level is built into the tool rather than
    // read from the demo folder.
    ProcessResult result = tool({"level", "newlevel.lvl"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The level object has "-" as its owner, since no player owns it.
    std::string expected =
        "edition 2\nnext_id 2000\ngame_type 4\ntime 0.000 0.000 0.000 1 0\n" +
        line(0, "LEVEL 1050 \"Standard\"", kZero, kZero, kOne, kPlain, "colour 0 flags 0xE0 player -") +
        "\tname \"My new level\"\n";
    // The rows are in the order the players are printed, and ids are not consecutive. Neutral,
    // Baresark and Player 8 share colour 0.
    struct Player {
        const char* id;
        const char* colour;
        const char* name;
    } players[] = {{"1026", "0", "Neutral Player"}, {"1027", "1", "Player 1"},
                   {"1030", "2", "Player 2"},       {"1033", "3", "Player 3"},
                   {"1036", "4", "Player 4"},       {"1037", "0", "Baresark Player"},
                   {"1039", "5", "Player 5"},       {"1042", "6", "Player 6"},
                   {"1045", "7", "Player 7"},       {"1048", "0", "Player 8"}};
    // Each player is owned by itself, so its id appears both after PLAYER and after "player". Its
    // name line is one tab deeper.
    for (const Player& p : players)
        expected += line(1, std::string("PLAYER ") + p.id + " \"Standard\"", kZero, kZero, kOne, kPlain,
                         std::string("colour ") + p.colour + " flags 0xE0 player " + p.id) +
                    "\t\tname \"" + p.name + "\"\n";
    // Neutral between the neutral player and every other, enemy between all other pairs.
    for (size_t a = 0; a < std::size(players); ++a)
        for (size_t b = a + 1; b < std::size(players); ++b)
            expected += std::string("status ") + players[a].id + " " + players[b].id +
                        (a == 0 ? " \"Neutral\"\n" : " \"Enemy\"\n");
    // Before this line come the status lines: 10 players give 10*9/2 = 45 pairs, 9 of them neutral
    // (pairs with 1026) and 36 enemy. Human players are all except Neutral 1026 and Baresark 1037.
    // Only 1027 gets a client line, with a zero camera.
    expected += "human_players 8 1027 1030 1033 1036 1039 1042 1045 1048\n"
                "client 1027 update 0 camera 0.000 0.000 0.000 0.000 0.000 stored - playback - windows 000\n";
    // The whole stdout is compared, so any change in line order, indentation or number formatting
    // fails this test.
    EXPECT_EQ(result.out, expected);
}

// The demo campaign level, with a city, per-object items, aliases, associates, reactions,
// diplomatic offers and one client per human player.
TEST(LevelTool, PrintsGreenvale) {
    // Builds an orientation that turns only about the middle (yaw) axis, as every Greenvale farm,
    // peasant and oak does.
    auto turned = [](const std::string& yaw) { return "0.000 " + yaw + " 0.000"; };
    // Only the subtype varies; the appearance stays "Default".
    auto looks = [](const std::string& subtype) { return "subtype \"" + subtype + "\" appearance \"Default\""; };
    // Farmhouses sit at depth 3 because they are inside city 1010 of player 1001.
    auto farm = [&](const std::string& id, const std::string& pos, const std::string& yaw, const std::string& subtype) {
        return line(3, "BUILDING " + id + " \"Farmhouse\"", pos, turned(yaw), kOne, looks(subtype),
                    "colour 1 flags 0xE0 player 1001");
    };
    // The peasants, like the farms, belong to city 1010 and player 1001.
    auto peasant = [&](const std::string& id, const std::string& pos, const std::string& yaw, const std::string& subtype) {
        return line(3, "CHARACTER " + id + " \"Peasant\"", pos, turned(yaw), kOne, looks(subtype),
                    "colour 1 flags 0xE0 player 1001");
    };
    // Oaks sit directly under player 1003 at depth 2 and use colour 0, that player's colour.
    auto oak = [&](const std::string& id, const std::string& pos, const std::string& yaw, const std::string& subtype) {
        return line(2, "PROP " + id + " \"Oak Tree\"", pos, turned(yaw), kOne, looks(subtype),
                    "colour 0 flags 0xE0 player 1003");
    };
    // The path uses backslashes as the game does; the tool resolves it inside the --game-dir
    // folder.
    ProcessResult result = tool({"level", "Save_Games\\Greenvale.lvl"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Objects are not printed in id order: oaks 1050–1059 come before terrain zone 1040 and marker
    // 1041. Soldier 1014 is in both aliases and names watchtower 1021, which belongs to another
    // player and is printed later. Both towers print the same sight despite different scales. Each
    // client camera repeats its player's start_camera.
    EXPECT_EQ(
        result.out,
        "edition 2\nnext_id 3000\ngame_type 2\ntime 0.000 0.000 0.000 1 0\n"
        "map \"Maps\\Greenvale\\Greenvale.snr\"\ncampaign \"Greenvale\"\n" +
            line(0, "LEVEL 1000 \"Valley\"", kZero, kZero, kOne, kPlain, "colour 0 flags 0xE0 player -") +
            "\tname \"Greenvale\"\n"
            "\talias \"Heroes\" 1014 1022\n"
            "\talias \"Town Guard\" 1014\n" +
            line(1, "PLAYER 1001 \"Human Player\"", kZero, kZero, kOne, kPlain,
                 "colour 1 flags 0xE2 player 1001") +
            "\t\tname \"Meadowfolk\"\n"
            "\t\titem \"Gold\" 120.000\n"
            "\t\tstart_camera 72.000 26.000 12.000 -0.450 0.350\n" +
            line(2, "CITY 1010 \"Village\"", "55.000 0.000 50.000", kZero, kOne, kPlain,
                 "colour 1 flags 0xE0 player 1001") +
            line(3, "BUILDING 1011 \"Manor\"", "52.500 4.250 47.500", "0.000 1.570 0.000", kOne, kPlain,
                 "colour 1 flags 0xE0 player 1001") +
            line(3, "BUILDING 1012 \"Farmhouse\"", "72.500 3.800 42.500", "0.000 3.140 0.000", kOne,
                 "subtype \"Timbered\" appearance \"Default\"", "colour 1 flags 0xE0 player 1001") +
            "\t\t\t\titem \"Food\" 45.000\n"
            "\t\t\t\trectangle 70 40 75 45\n" +
            line(3, "CHARACTER 1013 \"Peasant\"", "68.200 4.000 44.800", "0.000 0.500 0.000", kOne,
                 "subtype \"Woman\" appearance \"Winter\"", "colour 1 flags 0xE0 player 1001") +
            "\t\t\t\titem \"Morale\" 7.500\n"
            "\t\t\t\titem \"Experience\" 3.000\n"
            "\t\t\t\tassociate \"Workplace\" 1012\n"
            "\t\t\t\tassociate \"Home\" 1012\n" +
            line(3, "CHARACTER 1014 \"Soldier\"", "57.000 4.100 52.000", "0.000 -0.800 0.000",
                 "1.100 1.100 1.100", "subtype \"Man\" appearance \"Default\"",
                 "colour 1 flags 0xE0 player 1001") +
            "\t\t\t\tassociate \"Workplace\" 1011 1021\n"
            "\t\t\t\treaction \"Guard Alarm\"\n" +
            farm("1015", "37.500 4.000 57.500", "0.500", "Thatched") + farm("1016", "47.500 3.750 67.500", "2.000", "Thatched") +
            farm("1017", "67.500 3.750 62.500", "-1.000", "Timbered") +
            peasant("1018", "45.000 4.000 60.000", "1.200", "Man") + peasant("1019", "62.000 3.900 58.000", "-2.000", "Woman") +
            peasant("1020", "40.000 4.150 52.000", "2.800", "Man") +
            line(1, "PLAYER 1002 \"Human Player\"", kZero, kZero, kOne, kPlain,
                 "colour 2 flags 0xE3 player 1002") +
            "\t\tname \"Hillguard\"\n"
            "\t\tstart_camera 178.000 42.000 150.000 -0.500 2.500\n" +
            line(2, "BUILDING 1021 \"Watchtower\"", "152.500 16.900 127.500", kZero, "1.000 1.400 1.000",
                 kPlain, "colour 2 flags 0xE0 player 1002") +
            kTowerSight +
            line(2, "CHARACTER 1022 \"Soldier\"", "147.000 14.000 122.000", "0.000 2.400 0.000",
                 "1.100 1.100 1.100", "subtype \"Woman\" appearance \"Default\"",
                 "colour 2 flags 0xE0 player 1002") +
            "\t\t\titem \"Hit Points\" 65.000\n"
            "\t\t\treaction \"Guard Alarm\"\n"
            "\t\t\treaction \"Greet Neighbour\"\n" +
            line(1, "PLAYER 1003 \"Standard\"", kZero, kZero, kOne, kPlain,
                 "colour 0 flags 0xE0 player 1003") +
            "\t\tname \"Wildlands\"\n" +
            line(2, "PROP 1031 \"Oak Tree\"", "95.000 4.000 80.000", "0.000 0.700 0.000", kOne,
                 "subtype \"Old\" appearance \"Default\"", "colour 0 flags 0xE0 player 1003") +
            line(2, "PROP 1032 \"Oak Tree\"", "99.000 4.200 84.500", "0.000 2.100 0.000", kOne,
                 "subtype \"Young\" appearance \"Default\"", "colour 0 flags 0xC0 player 1003") +
            line(2, "PROP 1033 \"Boulder\"", "120.000 3.250 60.000", kZero, "2.000 1.500 2.000", kPlain,
                 "colour 0 flags 0xA0 player 1003") +
            oak("1050", "85.000 3.250 70.000", "0.000", "Old") +
            oak("1051", "104.000 3.880 78.000", "0.900", "Young") +
            oak("1052", "108.000 4.500 90.000", "1.800", "Old") +
            oak("1053", "90.000 4.000 92.000", "2.700", "Old") +
            oak("1054", "30.000 3.750 75.000", "3.600", "Young") +
            oak("1055", "24.000 3.510 84.000", "4.500", "Old") +
            oak("1056", "36.000 3.500 88.000", "5.400", "Old") +
            oak("1057", "18.000 3.750 70.000", "0.020", "Young") +
            oak("1058", "70.000 3.500 95.000", "0.920", "Old") +
            oak("1059", "78.000 3.750 100.000", "1.820", "Young") +
            line(2, "TERRAIN_ZONE 1040 \"Meadow\"", "87.500 0.000 77.500", kZero, kOne, kPlain,
                 "colour 0 flags 0x60 player 1003") +
            "\t\t\ttiles 4 17 15 18 15 17 16 18 16\n" +
            line(2, "MARKER 1041 \"Waypoint\"", "100.000 0.000 100.000", kZero, kOne, kPlain,
                 "colour 0 flags 0x60 player 1003") +
            line(1, "PLAYER 1027 \"Standard\"", kZero, kZero, kOne, kPlain, "colour 0 flags 0xE0 player 1027") +
            "\t\tname \"Onlooker\"\n"
            "status 1001 1002 \"Friendly\"\n"
            "status 1001 1003 \"Neutral\"\n"
            "status 1001 1027 \"Neutral\"\n"
            "status 1002 1003 \"Neutral\"\n"
            "status 1002 1027 \"Neutral\"\n"
            "status 1003 1027 \"Neutral\"\n"
            "offer 1002 1001 \"Allied\"\n"
            "human_players 2 1001 1002\n"
            "client 1001 update 0 camera 72.000 26.000 12.000 -0.450 0.350 stored - playback - windows 000\n"
            "client 1002 update 0 camera 178.000 42.000 150.000 -0.500 2.500 stored - playback - windows 000\n");
}

// A savegame (edition 1) prints state that the .lvl files lack: a nonzero time, an update line, a
// disabled character with a running order, a missile, and the delayed and over_period events at
// the end.
TEST(LevelTool, PrintsTheOldMillSavegame) {
    ProcessResult result = tool({"level", "Save_Games\\Old Mill.sav"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(
        result.out,
        "edition 1\nnext_id 2100\ngame_type 0\ntime 93.250 93.200 0.050 0 1\n"
        "map \"Maps\\Old Mill.qxm\"\nupdate 12 95.500\n" +
            line(0, "LEVEL 2000 \"Valley\"", kZero, kZero, kOne, kPlain, "colour 0 flags 0xE0 player -") +
            "\tname \"Old Mill\"\n"
            "\talias \"Heroes\" 2011\n" +
            line(1, "PLAYER 2001 \"Human Player\"", kZero, kZero, kOne, kPlain,
                 "colour 3 flags 0xE0 player 2001") +
            "\t\tname \"Miller\"\n"
            "\t\titem \"Food\" 86.000\n"
            "\t\titem \"Wood\" 40.000\n"
            "\t\tstart_camera 60.000 30.000 20.000 -0.600 0.000\n" +
            line(2, "BUILDING 2010 \"Farmhouse\"", "62.500 2.000 57.500", kZero, kOne,
                 "subtype \"Thatched\" appearance \"Ruined\"", "colour 3 flags 0xE0 player 2001") +
            "\t\t\titem \"Hit Points\" 120.000\n" +
            line(2, "CHARACTER 2011 \"Peasant\"", "64.000 2.100 52.000", "0.000 1.200 0.000", kOne,
                 "subtype \"Man\" appearance \"Default\"", "colour 3 flags 0xE0 player 2001") +
            "\t\t\titem \"Food\" 4.000\n"
            "\t\t\tassociate \"Home\" 2010\n"
            "\t\t\tdisable_count 1\n"
            "\t\t\torder \"Harvest\" id 2 task \"Gather\" state 1 task_state 0 target 2010\n" +
            line(2, "CHARACTER 2012 \"Ferryman\"", "80.000 0.500 80.000", kZero, kOne, kPlain,
                 "colour 3 flags 0xE0 player 2001") +
            "\t\t\treaction \"Harvest Festival\"\n" +
            line(2, "MISSILE 2013 \"Sling Stone\"", "70.000 6.000 60.000", "0.000 0.300 0.000",
                 "0.200 0.200 0.200", kPlain, "colour 3 flags 0xE0 player 2001") +
            line(1, "PLAYER 2002 \"Standard\"", kZero, kZero, kOne, kPlain,
                 "colour 0 flags 0xE0 player 2002") +
            "\t\tname \"Wilderness\"\n" +
            line(2, "PROP 2020 \"Oak Tree\"", "40.000 3.000 90.000", kZero, kOne,
                 "subtype \"Old\" appearance \"Ruined\"", "colour 0 flags 0xE4 player 2002") +
            line(2, "CHARACTER 2021 \"Soldier\"", "30.000 3.000 100.000", kZero, "1.100 1.100 1.100",
                 "subtype \"Woman\" appearance \"Default\"", "colour 0 flags 0xE8 player 2002") +
            "status 2001 2002 \"Enemy\"\n"
            "human_players 1 2001\n"
            "delayed 120.000 \"Ring Bell\" executor 2010 targets 1 2011 value 0\n"
            "over_period \"Bring In The Harvest\" executor 2001 start 90.000 period 10.000 total 2 done 1 next 1 "
            "remaining 1 objects 2 2011 2012\n"
            "client 2001 update 12 camera 60.000 30.000 20.000 -0.600 0.000 stored - playback - windows 000\n");
}

// Soldier 421 names 430 as a workplace, and 430 is only declared later under player 402. It prints
// as a "Standard" character with default looks and scale. Player 402 has no name in the output
// beyond "(No name)".
TEST(LevelTool, PrintsHilltopWithItsPredeclaredAndForwardReferencedObjects) {
    ProcessResult result = tool({"level", "Save_Games\\Hilltop.lvl"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Despite its name, this is the soldiers' scale, passed in the scale position of line().
    const std::string soldierLooks = "1.100 1.100 1.100";
    EXPECT_EQ(
        result.out,
        "edition 2\nnext_id 500\ngame_type 0\ntime 0.000 0.000 0.000 1 0\nmap \"Maps\\Old Mill.qxm\"\n" +
            line(0, "LEVEL 400 \"Standard\"", kZero, kZero, kOne, kPlain, "colour 0 flags 0xE0 player -") +
            "\tname \"Hilltop\"\n"
            "\talias \"Town Guard\" 420 421\n" +
            line(1, "PLAYER 401 \"Human Player\"", kZero, kZero, kOne, kPlain,
                 "colour 4 flags 0xE0 player 401") +
            "\t\tname \"Keepers\"\n" +
            line(2, "BUILDING 410 \"Watchtower\"", "80.000 10.000 80.000", kZero, kOne, kPlain,
                 "colour 4 flags 0xE0 player 401") +
            kTowerSight +
            line(2, "CHARACTER 420 \"Soldier\"", "78.000 10.000 76.000", kZero, soldierLooks,
                 "subtype \"Man\" appearance \"Default\"", "colour 4 flags 0xE0 player 401") +
            "\t\t\tassociate \"Workplace\" 410\n" +
            line(2, "CHARACTER 421 \"Soldier\"", "82.000 10.000 76.000", kZero, soldierLooks,
                 "subtype \"Woman\" appearance \"Default\"", "colour 4 flags 0xE0 player 401") +
            "\t\t\tassociate \"Workplace\" 410 430\n" +
            line(1, "PLAYER 402 \"Human Player\"", kZero, kZero, kOne, kPlain,
                 "colour 5 flags 0xE0 player 402") +
            "\t\tname \"(No name)\"\n" +
            line(2, "CHARACTER 422 \"Soldier\"", "20.000 2.000 30.000", kZero, soldierLooks,
                 "subtype \"Woman\" appearance \"Default\"", "colour 5 flags 0xE0 player 402") +
            line(2, "CHARACTER 430 \"Standard\"", "24.000 2.000 30.000", kZero, kOne, kPlain,
                 "colour 5 flags 0xE0 player 402") +
            "status 401 402 \"Allied\"\n"
            "human_players 2 401 402\n");
}

// --find prints just the object's own line at depth 0, wherever it is nested; 1040 is normally at
// depth 2. Exit 1 means the id is valid but absent, and exit 2 is a usage error. 4294967296 is
// 2^32, one past the largest 32-bit unsigned value, and it is rejected just like -1, a missing id
// or a missing path.
TEST(LevelTool, FindsOneObjectById) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string out;
    } cases[] = {
        {{"level", "Save_Games\\Greenvale.lvl", "--find", "1040"},
         0,
         line(0, "TERRAIN_ZONE 1040 \"Meadow\"", "87.500 0.000 77.500", kZero, kOne, kPlain,
              "colour 0 flags 0x60 player 1003")},
        {{"level", "Save_Games\\Greenvale.lvl", "--find", "1000"},
         0,
         line(0, "LEVEL 1000 \"Valley\"", kZero, kZero, kOne, kPlain, "colour 0 flags 0xE0 player -")},
        {{"level", "Save_Games\\Greenvale.lvl", "--find", "999"}, 1, ""},
        {{"level", "Save_Games\\Greenvale.lvl", "--find", "4294967296"}, 2, ""},
        {{"level", "Save_Games\\Greenvale.lvl", "--find", "-1"}, 2, ""},
        {{"level", "Save_Games\\Greenvale.lvl", "--find"}, 2, ""},
        {{"level"}, 2, ""},
    };
    for (const Case& c : cases) {
        ProcessResult result = tool(c.args);
        // args.back() labels each case; for the bare {"level"} case that label is just "level".
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.back() << result.err;
        EXPECT_EQ(result.out, c.out) << c.args.back();
        if (c.exitCode == 2) {
            // rfind with position 0 returning 0 means stderr begins with the usage text.
            EXPECT_EQ(result.err.rfind("usage: orvale-tool level PATH", 0), 0u) << result.err;
        }
    }
}

// Builds a tiny game folder of its own, so the broken levels do not touch the demo data.
TEST(LevelTool, BrokenLevelsEndInAFatalErrorAndWarningsGoToStandardError) {
    TempDir game;
    // An empty language file is enough for loading to go on.
    game.write("saved/Languages/Language.txt", "");
    // The ladder declares a single status, "Calm". The linked "Gone.gs" is never written, so every
    // run prints the linked-file warning.
    game.write("saved/Veldmark Game Set/Main.gs",
               "DIPLOMATIC_LADDER\nSTATUS \"Calm\"\nEND_DIPLOMATIC_LADDER\nLINK_GAME_SET \"Gone.gs\"\n");
    // The tool needs a texture database in the folder even though these levels have no map.
    game.write("saved/Maps/Map_Textures/All_Textures.dat",
               "TEXTURE_GROUP \"G\"\nTEXTURE \"g.tga\" 0 0 64 64 1\nEND_TEXTURE\nEND_GROUP\n");
    // Each level starts by naming the game set, with a backslash path relative to the saved
    // folder.
    const std::string header = "GAME_SET \"Veldmark Game Set\\Main.gs\"\n";
    // The file ends inside PLAYER with no END lines, which gives the UEOF fatal error.
    game.write("saved/Save_Games/Open.lvl", header + "LEVEL 1\n\tPLAYER 2\n");
    game.write("saved/Save_Games/Status.lvl",
               header + "LEVEL 1\n\tDIPLOMATIC_OFFER 1 1 \"Wild\"\nEND_LEVEL\n");
    // The same level with a declared status must load, proving that only the name made Status.lvl
    // fail.
    game.write("saved/Save_Games/Fine.lvl", header + "LEVEL 1\n\tDIPLOMATIC_OFFER 1 1 \"Calm\"\nEND_LEVEL\n");
    struct Case {
        const char* path;
        int exitCode;
        std::string err;
    } cases[] = {
        {"Save_Games\\Open.lvl", 254, "Fatal Error: UEOF\n"},
        // A name that is not declared is said with the file and line that name it.
        {"Save_Games\\Status.lvl", 254,
         "Save_Games\\Status.lvl:3: no diplomatic status \"Wild\"\nFatal Error: Something not found.\n"},
        {"Save_Games\\Missing.lvl", 254,
         "Fatal Error: The file \"Save_Games\\Missing.lvl\" could not be found"},
        {"Save_Games\\Fine.lvl", 0, ""},
    };
    // Each run that reads the game set expects this warning exactly twice, before anything else on
    // stderr.
    const std::string warning =
        "WARNING: Linked game set file \"Veldmark Game Set\\Gone.gs\" doesn't exist.\n";
    for (const Case& c : cases) {
        ProcessResult result = tool({"level", c.path}, game.path());
        EXPECT_EQ(result.exitCode, c.exitCode) << c.path << result.err;
        // On success stderr holds only the two warnings, and the offer prints with both ids and
        // the status name.
        if (c.exitCode == 0) {
            EXPECT_EQ(result.err, warning + warning);
            EXPECT_NE(result.out.find("offer 1 1 \"Calm\"\n"), std::string::npos) << result.out;
        } else if (c.exitCode == 254 && std::string(c.path).find("Missing") != std::string::npos) {
            // A missing file fails in the file search's own words, before any game set is read.
            EXPECT_EQ(result.err.rfind(c.err, 0), 0u) << result.err;
            // Only the start of stderr is matched for a missing file, because the message goes on
            // after the quoted path; nothing reaches stdout.
            EXPECT_EQ(result.out, "");
        } else {
            // The fatal message follows the two warnings, and no partial level is printed to
            // stdout.
            EXPECT_EQ(result.err, warning + warning + c.err) << c.path;
            EXPECT_EQ(result.out, "") << c.path;
        }
    }
}

}  // namespace
