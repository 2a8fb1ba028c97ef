// Object creation and the city creator through orvale-tool script's steps arm, rightclick,
// leftclick and city, on the demo's Greenvale: where new objects land (the building grid, footprint
// origins turned by the placement yaw, the ground's height), who owns them, the ids they take,
// cities laid out piece by piece and removed again, and undo and redo of each.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/console_script.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kDemo = ORVALE_DEMO_DIR;
const std::string kGreenvale = "Save_Games\\Greenvale.lvl";
const std::string kGreenvaleMap = "Maps\\Greenvale\\Greenvale.snr";
const char* const kRotate = "menu Object \"Rotate selection by 90 deg\"\n";

ProcessResult script(const std::string& steps, const std::string& gameDir = kDemo,
                     const std::string& level = kGreenvale) {
    return runScript(gameDir, level, steps);
}

std::string withoutNextId(const std::string& dump) {
    return std::regex_replace(dump, std::regex("next_id [0-9]+\n"), "");
}

// One object as the world prints it.
struct Shown {
    std::string objectClass;
    unsigned id = 0;
    std::string name;
    double x = 0, y = 0, z = 0, yaw = 0;
    int colour = 0;
    std::string player;
    unsigned parent = 0;  // 0 for the level
    std::vector<std::string> rectangles;
};

std::map<unsigned, Shown> objectsOf(const std::string& dump) {
    static const std::regex objectLine(
        R"re(^(\s*)([A-Z_]+) (\d+) "([^"]*)" pos (\S+) (\S+) (\S+) ori \S+ (\S+) \S+ .* colour (-?\d+) .*player (\S+))re");
    static const std::regex rectangleLine(R"(^\s*rectangle (.*)$)");
    std::map<unsigned, Shown> objects;
    std::vector<std::pair<size_t, unsigned>> open;  // (indentation, id) of the objects above
    unsigned last = 0;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, rectangleLine) && last) {
            objects[last].rectangles.push_back(m[1]);
            continue;
        }
        if (!std::regex_search(line, m, objectLine)) continue;
        size_t indentation = m[1].length();
        while (!open.empty() && open.back().first >= indentation) open.pop_back();
        Shown shown;
        shown.objectClass = m[2];
        shown.id = unsigned(std::stoul(m[3]));
        shown.name = m[4];
        shown.x = std::stod(m[5]), shown.y = std::stod(m[6]), shown.z = std::stod(m[7]),
        shown.yaw = std::stod(m[8]);
        shown.colour = std::stoi(m[9]);
        shown.player = m[10];
        shown.parent = open.empty() ? 0 : open.back().second;
        open.emplace_back(indentation, shown.id);
        objects[shown.id] = shown;
        last = shown.id;
    }
    return objects;
}

// The objects of after that before does not have.
std::vector<Shown> madeBetween(const std::string& before, const std::string& after) {
    std::map<unsigned, Shown> old = objectsOf(before);
    std::vector<Shown> made;
    for (const auto& [id, object] : objectsOf(after))
        if (!old.count(id)) made.push_back(object);
    return made;
}

// The ground's height at each point, as the map tool reads it from the demo's map.
std::vector<double> groundHeights(const std::vector<std::pair<double, double>>& points) {
    std::vector<std::string> arguments = {"--game-dir", kDemo, "map", "height", kGreenvaleMap};
    for (auto [x, z] : points) arguments.push_back(std::to_string(x)), arguments.push_back(std::to_string(z));
    ProcessResult result = runTool(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<double> heights;
    std::istringstream lines(result.out);
    for (double height; lines >> height;) heights.push_back(height);
    return heights;
}

// Runs setup, dumps, runs the click steps, dumps: the objects the clicks made, checked to be ok.
struct Made {
    ProcessResult result;
    std::string before, after;
    std::vector<Shown> objects;
};
Made runAndCompare(const std::string& setup, const std::string& clicks) {
    Made made;
    made.result = script(setup + "dump\n" + kMark + clicks + "dump\n");
    EXPECT_EQ(made.result.exitCode, 0) << made.result.err;
    std::vector<std::string> parts = splitAtMarks(made.result.out);
    if (parts.size() != 2) {
        ADD_FAILURE() << made.result.out;
        return made;
    }
    made.before = parts[0];
    made.after = parts[1];
    made.objects = madeBetween(made.before, made.after);
    return made;
}

std::vector<const Shown*> named(const std::vector<Shown>& objects, const std::string& name) {
    std::vector<const Shown*> found;
    for (const Shown& object : objects)
        if (object.name == name) found.push_back(&object);
    return found;
}

// The positions (x, z) of the objects of a name, to two decimals, in the order made.
std::vector<std::pair<double, double>> positionsOf(const std::vector<Shown>& objects,
                                                   const std::string& name) {
    std::vector<std::pair<double, double>> positions;
    for (const Shown* object : named(objects, name)) positions.emplace_back(object->x, object->z);
    return positions;
}

using Positions = std::vector<std::pair<double, double>>;

void expectPositions(const Positions& actual, const Positions& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, 0.006) << what << " #" << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 0.006) << what << " #" << i;
    }
}

struct CreationCase {
    const char* what;
    std::string setup;  // arm and rotate steps
    double clickX, clickZ;
    const char* objectClass;
    const char* name;
    double x, z, yaw;
    unsigned parent;
    int colour;
};

// One right click with a type armed: the object it makes, where, facing where, under whom, on the
// ground, with the level's next free id.
TEST(ObjectCreationTool, RightClickCreatesTheArmedTypeOnTheBuildingGrid) {
    const std::string r = kRotate;
    const CreationCase cases[] = {
        // A building goes to the middle of its tile.
        {"building", "arm BUILDING Farmhouse 1001\n", 301.7, 288.2, "BUILDING", "Farmhouse", 302.5, 287.5,
         0.0, 1001, 1},
        {"tile corner", "arm BUILDING Farmhouse 1002\n", 300.0, 285.0, "BUILDING", "Farmhouse", 302.5, 287.5,
         0.0, 1002, 2},
        // The gatehouse's footprint origin (-2.5, 1.5) counts in whole metres (-2, 1), turned by the yaw.
        {"footprint", "arm BUILDING \"Stockade Gatehouse\" 1001\n", 301.7, 288.2, "BUILDING",
         "Stockade Gatehouse", 300.5, 288.5, 0.0, 1001, 1},
        {"footprint a quarter turned", ("arm BUILDING \"Stockade Gatehouse\" 1001\n" + r), 301.7, 288.2,
         "BUILDING", "Stockade Gatehouse", 301.5, 285.5, 1.57, 1001, 1},
        {"footprint half turned", ("arm BUILDING \"Stockade Gatehouse\" 1001\n" + r + r), 301.7, 288.2,
         "BUILDING", "Stockade Gatehouse", 304.5, 286.5, 3.14, 1001, 1},
        {"footprint three quarters turned", ("arm BUILDING \"Stockade Gatehouse\" 1001\n" + r + r + r), 301.7,
         288.2, "BUILDING", "Stockade Gatehouse", 303.5, 289.5, 4.71, 1001, 1},
        // Four quarter turns come back round to 0.
        {"turned all round", ("arm BUILDING \"Stockade Gatehouse\" 1001\n" + r + r + r + r), 301.7, 288.2,
         "BUILDING", "Stockade Gatehouse", 300.5, 288.5, 0.0, 1001, 1},
        // Other classes stand where the mouse points, with the yaw.
        {"character", ("arm CHARACTER Peasant 1002\n" + r), 301.7, 288.2, "CHARACTER", "Peasant", 301.7,
         288.2, 1.57, 1002, 2},
        // Players and zones hang from the level, whoever is chosen to own objects.
        {"player", "arm PLAYER \"Human Player\"\n", 301.7, 288.2, "PLAYER", "Human Player", 301.7, 288.2, 0.0,
         1000, 0},
        {"zone", "arm TERRAIN_ZONE Meadow 1001\n", 301.7, 288.2, "TERRAIN_ZONE", "Meadow", 301.7, 288.2, 0.0,
         1000, 0},
    };
    Positions grounds;
    std::vector<double> heights;
    for (const CreationCase& c : cases) {
        Made made = runAndCompare(
            c.setup, "rightclick " + std::to_string(c.clickX) + " " + std::to_string(c.clickZ) + "\n");
        ASSERT_EQ(made.objects.size(), 1u) << c.what << "\n" << made.result.err;
        const Shown& object = made.objects[0];
        EXPECT_EQ(object.id, 3000u) << c.what;
        EXPECT_EQ(object.objectClass, c.objectClass) << c.what;
        EXPECT_EQ(object.name, c.name) << c.what;
        EXPECT_NEAR(object.x, c.x, 0.006) << c.what;
        EXPECT_NEAR(object.z, c.z, 0.006) << c.what;
        EXPECT_NEAR(object.yaw, c.yaw, 0.006) << c.what;
        EXPECT_EQ(object.parent, c.parent) << c.what;
        EXPECT_EQ(object.colour, c.colour) << c.what;
        grounds.emplace_back(c.x, c.z);
        heights.push_back(object.y);
    }
    // Each stands on the ground, as the map tool reads its height there.
    std::vector<double> expected = groundHeights(grounds);
    ASSERT_EQ(expected.size(), heights.size());
    for (size_t i = 0; i < heights.size(); ++i) EXPECT_NEAR(heights[i], expected[i], 0.006) << cases[i].what;
}

// A click disarms the type; with Shift held it stays armed and places copy after copy, each with
// the next id.
TEST(ObjectCreationTool, ShiftKeepsTheTypeArmed) {
    Made made = runAndCompare("arm BUILDING Farmhouse 1001\n",
                              "rightclick 301 288 shift\nrightclick 311 288 shift\nrightclick 321 288\n"
                              "rightclick 331 288\n");
    ASSERT_EQ(made.objects.size(), 3u) << made.result.err;
    expectPositions(positionsOf(made.objects, "Farmhouse"), {{302.5, 287.5}, {312.5, 287.5}, {322.5, 287.5}},
                    "copies");
    EXPECT_EQ(made.objects[0].id, 3000u);
    EXPECT_EQ(made.objects[2].id, 3002u);
}

// Undo puts back a world of new objects under the same ids: the players chosen in the windows
// still receive what is placed after it.
TEST(ObjectCreationTool, ChosenPlayersOutliveUndo) {
    Made object = runAndCompare("arm BUILDING Farmhouse 1001\n",
                                "rightclick 301 288 shift\nundo\nrightclick 311 288\n");
    ASSERT_EQ(object.objects.size(), 1u) << object.result.err;
    EXPECT_EQ(object.objects[0].parent, 1001u);
    EXPECT_NEAR(object.objects[0].x, 312.5, 0.006);
    Made city = runAndCompare("city 1002\n", "leftclick 302 287\nundo\nleftclick 352 287\n");
    std::vector<const Shown*> cities = named(city.objects, "New City");
    ASSERT_EQ(cities.size(), 1u) << city.result.err;
    EXPECT_EQ(cities[0]->parent, 1002u);
}

// Clicks that create nothing: nobody to give to (a command click then), a click beside the
// playable map, nothing armed, a type disarmed again.
TEST(ObjectCreationTool, ClicksThatCreateNothingLeaveNoStep) {
    const struct {
        const char* what;
        const char* steps;
    } cases[] = {
        {"nobody to give to", "arm BUILDING Farmhouse\nrightclick 301 288\n"},
        {"beside the map", "arm BUILDING Farmhouse 1001\nrightclick 700 288\n"},
        {"nothing armed", "rightclick 301 288\n"},
        {"disarmed", "arm BUILDING Farmhouse 1001\narm -\nrightclick 301 288\n"},
        {"a left click disarms", "arm BUILDING Farmhouse 1001\nleftclick 250 250\nrightclick 301 288\n"},
    };
    for (const auto& c : cases) {
        Made made = runAndCompare("", std::string(c.steps) + "undo\n");
        EXPECT_TRUE(made.objects.empty()) << c.what;
        EXPECT_NE(made.result.err.find("nothing to undo"), std::string::npos) << c.what << made.result.err;
    }
    // A click beside the map keeps the type armed for the next one.
    Made beside = runAndCompare("arm BUILDING Farmhouse 1001\n", "rightclick 700 288\nrightclick 301 288\n");
    EXPECT_EQ(beside.objects.size(), 1u);
}

// With the check box ticked the new object gets "On Stampdown": the demo's banner raises its
// player's morale.
TEST(ObjectCreationTool, StampdownEventOnlyWhenAsked) {
    for (bool stampdown : {false, true}) {
        Made made =
            runAndCompare(std::string("arm BUILDING Banner1 1002") + (stampdown ? " stampdown" : "") + "\n",
                          "rightclick 301 288\n");
        ASSERT_EQ(made.objects.size(), 1u);
        bool raised = made.after.find("item \"Morale\" 1.000") != std::string::npos;
        EXPECT_EQ(raised, stampdown) << made.after;
        EXPECT_EQ(made.before.find("item \"Morale\" 1.000"), std::string::npos);
    }
}

// While a type is armed or the city tool is on, R turns what is placed next, not the selection:
// the world stays as it was and there is nothing to undo.
TEST(ObjectCreationTool, RotateTurnsThePlacementNotTheSelection) {
    for (const char* setup : {"select 1011\narm BUILDING Farmhouse 1001\n", "select 1011\ncity 1001\n"}) {
        ProcessResult result =
            script(std::string(setup) + "dump\n" + kMark + kRotate + "dump\n" + kMark + "undo\n");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::vector<std::string> parts = splitAtMarks(result.out);
        ASSERT_EQ(parts.size(), 3u);
        EXPECT_EQ(parts[0], parts[1]) << setup;
        EXPECT_NE(result.err.find("nothing to undo"), std::string::npos) << setup << result.err;
    }
}

// Ctrl+click moves a building onto the grid with its footprint's origin, as placing it would.
TEST(ObjectCreationTool, CtrlClickMovesBuildingsWithTheirFootprint) {
    Made made = runAndCompare("arm BUILDING \"Stockade Gatehouse\" 1001\nrightclick 301 288\nselect 3000\n",
                              "leftclick 311 288 ctrl\n");
    std::map<unsigned, Shown> after = objectsOf(made.after);
    ASSERT_EQ(after.count(3000u), 1u) << made.result.err;
    EXPECT_NEAR(after[3000].x, 310.5, 0.006);
    EXPECT_NEAR(after[3000].z, 288.5, 0.006);
}

struct CityCase {
    const char* what;
    std::string setup;  // the city step and rotations
    double clickX, clickZ;
    int stockades;
    Positions gatehouse, corners, banners, peasants;
    const char* rectangle;
};

// Cities laid out by a left click: every piece where the layout puts it, counted by definition,
// under a new city of the player, and the city's ground recorded in tiles.
TEST(CityCreatorTool, LeftClickLaysOutAWalledCity) {
    const CityCase cases[] = {
        // Size 2 facing -z: the front wall at z = 267.5, the gatehouse 2.5 m aside of the middle;
        // one stockade beside it, three sides of seven, and a closing run of two.
        {"size 2",
         "city 1001 Size=2\n",
         302.0,
         287.0,
         24,
         {{300.0, 267.5}},
         {{282.5, 267.5}, {282.5, 307.5}, {322.5, 307.5}, {322.5, 267.5}},
         {},
         // F = (302.5, 262.5); peasants at -2, 1, 4, 7 m along (-1, 0).
         {{304.5, 262.5}, {301.5, 262.5}, {298.5, 262.5}, {295.5, 262.5}},
         "56 53 64 61"},
        // Size 3 turned a quarter: the front faces +x; banners at F ± along (0, -1).
        {"size 3 turned",
         "city 1002 \"Num. peasants=3\" \"Flags in front of gatehouse=yes\"\n" + std::string(kRotate),
         302.0,
         287.0,
         32,
         {{327.5, 285.0}},
         {{327.5, 262.5}, {277.5, 262.5}, {277.5, 312.5}, {327.5, 312.5}},
         {{332.5, 277.5}, {332.5, 292.5}},
         {{332.5, 288.0}, {332.5, 285.0}, {332.5, 282.0}},
         "55 52 65 62"},
        // A size below 2 is taken as 2, a negative number of peasants as none.
        {"bounds",
         "city 1001 Size=0 \"Num. peasants=-5\"\n",
         302.0,
         287.0,
         24,
         {{300.0, 267.5}},
         {{282.5, 267.5}, {282.5, 307.5}, {322.5, 307.5}, {322.5, 267.5}},
         {},
         {},
         "56 53 64 61"},
    };
    for (const CityCase& c : cases) {
        Made made = runAndCompare(
            c.setup, "leftclick " + std::to_string(c.clickX) + " " + std::to_string(c.clickZ) + "\n");
        std::vector<const Shown*> cities = named(made.objects, "New City");
        ASSERT_EQ(cities.size(), 1u) << c.what << made.result.err;
        const Shown& city = *cities[0];
        EXPECT_EQ(city.id, 3000u) << c.what;
        EXPECT_EQ(city.objectClass, "CITY") << c.what;
        EXPECT_EQ(std::to_string(city.parent), city.player) << c.what;
        EXPECT_EQ(city.rectangles, std::vector<std::string>{c.rectangle}) << c.what;
        for (const Shown& object : made.objects) {
            if (object.id == city.id) continue;
            EXPECT_EQ(object.parent, city.id) << c.what << " " << object.name;
        }
        expectPositions(positionsOf(made.objects, "Manor"), {{302.5, 287.5}}, c.what + std::string(" manor"));
        expectPositions(positionsOf(made.objects, "Stockade Gatehouse"), c.gatehouse,
                        c.what + std::string(" gate"));
        expectPositions(positionsOf(made.objects, "Stockade Corner Out"), c.corners,
                        c.what + std::string(" corners"));
        expectPositions(positionsOf(made.objects, "Banner1"), c.banners, c.what + std::string(" banners"));
        expectPositions(positionsOf(made.objects, "Peasant"), c.peasants, c.what + std::string(" peasants"));
        EXPECT_EQ(named(made.objects, "Stockade").size(), size_t(c.stockades)) << c.what;
        // The city, its manor, gatehouse and corners, and the rest.
        size_t pieces = 1 + 1 + 1 + 4 + size_t(c.stockades) + c.banners.size() + c.peasants.size();
        EXPECT_EQ(made.objects.size(), pieces) << c.what;
        for (const Shown& object : made.objects)
            if (object.objectClass != "CITY") {
                EXPECT_NEAR(object.y, groundHeights({{object.x, object.z}})[0], 0.006)
                    << c.what << " " << object.name;
                break;
            }
    }
}

// The stockade of size 2 closes: every stockade piece stands on the square's edge, 20 m from the
// manor on one axis and within it on the other, and no two share a place.
TEST(CityCreatorTool, StockadeFormsAClosedSquare) {
    Made made = runAndCompare("city 1001 Size=2\n", "leftclick 302 287\n");
    Positions stockades = positionsOf(made.objects, "Stockade");
    ASSERT_EQ(stockades.size(), 24u);
    std::map<std::pair<long, long>, int> seen;
    for (auto [x, z] : stockades) {
        double dx = std::fabs(x - 302.5), dz = std::fabs(z - 287.5);
        EXPECT_TRUE((std::fabs(dx - 20) < 0.01 && dz < 20) || (std::fabs(dz - 20) < 0.01 && dx < 20))
            << x << " " << z;
        EXPECT_EQ((++seen[{std::lround(x * 10), std::lround(z * 10)}]), 1) << x << " " << z;
    }
}

// Tiles are truncated towards zero: a city centred at x = 2.5 records x0 = trunc(0.5 - 5) = -4.
TEST(CityCreatorTool, RectangleTruncatesTowardsZero) {
    Made made = runAndCompare("city 1001\n", "leftclick 1 1\n");
    std::vector<const Shown*> cities = named(made.objects, "New City");
    ASSERT_EQ(cities.size(), 1u) << made.result.err;
    EXPECT_EQ(cities[0]->rectangles, std::vector<std::string>{"-4 -4 5 5"});
}

// A right click with the city tool removes the first city whose ground holds the tile, bounds
// included, with all it holds; elsewhere nothing.
TEST(CityCreatorTool, RightClickRemovesTheCityUnderTheMouse) {
    const struct {
        const char* what;
        const char* click;
        bool removed;
    } cases[] = {
        {"inside", "rightclick 302 287\n", true},
        {"last tile of the rectangle", "rightclick 324.9 309.9\n", true},
        {"first tile of the rectangle", "rightclick 280 265\n", true},
        {"one tile beyond", "rightclick 325.1 287\n", false},
    };
    for (const auto& c : cases) {
        ProcessResult result = script(std::string("city 1001 Size=2\ndump\n") + kMark +
                                      "leftclick 302 287\ndump\n" + kMark + c.click + "dump\n");
        ASSERT_EQ(result.exitCode, 0) << c.what << result.err;
        std::vector<std::string> parts = splitAtMarks(result.out);
        ASSERT_EQ(parts.size(), 3u) << c.what;
        EXPECT_NE(parts[0], parts[1]) << c.what;
        // Ids once given stay given: only the next free id tells the worlds apart.
        if (c.removed) {
            EXPECT_EQ(withoutNextId(parts[2]), withoutNextId(parts[0])) << c.what;
        } else {
            EXPECT_EQ(parts[2], parts[1]) << c.what;
        }
    }
}

// Without a definition of the seven, the city creator warns and makes nothing.
TEST(CityCreatorTool, MissingDefinitionsWarnAndCreateNothing) {
    // A bare game of our own on the demo's Old Mill map: every piece but the corner.
    TempDir game;
    game.write("data.qxp", readHostFile(kDemo + "/data.qxp"));
    game.write(
        "saved/Veldmark Game Set/Bare.cpp",
        "PLAYER \"Human Player\"\nEND_PLAYER\nLEVEL \"Valley\"\nEND_LEVEL\nCITY \"New City\"\nEND_CITY\n"
        "BUILDING \"Manor\"\nEND_BUILDING\nBUILDING \"Stockade\"\nEND_BUILDING\n"
        "BUILDING \"Stockade Gatehouse\"\nEND_BUILDING\nBUILDING \"Banner1\"\nEND_BUILDING\n"
        "CHARACTER \"Peasant\"\nEND_CHARACTER\n");
    game.write("saved/Save_Games/Bare.lvl",
               "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\nGAME_SET \"Veldmark Game "
               "Set\\Bare.cpp\"\nNEXT_UNIQUE_ID 100\n"
               "LEVEL 1 \"Valley\"\n\tMAP \"Maps\\Old Mill.qxm\"\n\tPLAYER 2 \"Human "
               "Player\"\n\tEND_PLAYER\nEND_LEVEL\n");
    ProcessResult result =
        script(std::string("city 2\ndump\n") + kMark + "leftclick 52 47\ndump\n" + kMark + "undo\n",
               game.path(), "Save_Games\\Bare.lvl");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> parts = splitAtMarks(result.out);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], parts[1]);
    EXPECT_NE(result.err.find("Some object types are missing for city creation."), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("nothing to undo"), std::string::npos) << result.err;
}

// Each creation is one step: undo gives back the world before it, redo the world after it.
TEST(CreationTools, EveryCreationIsOneStepThatUndoTakesBackAndRedoDoesAgain) {
    const struct {
        const char* what;
        const char* setup;
        const char* click;
        const char* step;
    } cases[] = {
        {"object", "arm BUILDING \"Stockade Gatehouse\" 1001\n", "rightclick 301 288\n", "Create object"},
        {"object with stampdown", "arm BUILDING Banner1 1002 stampdown\n", "rightclick 301 288\n",
         "Create object"},
        {"city", "city 1002 \"Flags in front of gatehouse=yes\"\n", "leftclick 302 287\n", "Create city"},
        {"removed city", "city 1002\nleftclick 302 287\n", "rightclick 302 287\n", "Remove city"},
    };
    for (const auto& c : cases) {
        std::string steps = std::string(c.setup) + "dump\n" + kMark + c.click + "dump\n" + kMark + "undo\n" +
                            kMark + "dump\n" + kMark + "redo\n" + kMark + "dump\n";
        ProcessResult result = script(steps);
        ASSERT_EQ(result.exitCode, 0) << c.what << "\n" << result.err;
        std::vector<std::string> parts = splitAtMarks(result.out);
        ASSERT_EQ(parts.size(), 6u) << c.what << "\n" << result.out;
        EXPECT_NE(parts[0], parts[1]) << c.what;
        EXPECT_EQ(parts[2], std::string(c.step) + "\n") << c.what;
        EXPECT_EQ(parts[4], std::string(c.step) + "\n") << c.what;
        EXPECT_EQ(parts[3], parts[0]) << c.what;
        EXPECT_EQ(parts[5], parts[1]) << c.what;
    }
}

// The console's mistakes are usage errors or missing objects, never a crash.
TEST(CreationTools, BadStepsAreRefused) {
    const struct {
        const char* steps;
        int exitCode;
    } cases[] = {
        {"arm\n", 2},
        {"arm BUILDING\n", 2},
        {"arm BUILDING Nowhere 1001\n", 1},
        {"arm NOCLASS Farmhouse\n", 1},
        {"arm BUILDING Farmhouse 1011\n", 1},  // the manor is no player
        {"arm BUILDING Farmhouse 99999\n", 1},
        {"rightclick 3\n", 2},
        {"rightclick x 3\n", 2},
        {"leftclick 3 4 alt\n", 2},
        {"city\n", 2},
        {"city 1013\n", 1},
        {"city 1001 Size\n", 2},
        {"city 1001 Size=big\n", 2},
        {"city 1001 Colour=2\n", 2},
        {"city 1001 \"Flags in front of gatehouse=maybe\"\n", 2},
    };
    for (const auto& c : cases) {
        ProcessResult result = script(c.steps);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.steps << result.err;
        EXPECT_NE(result.err.find("orvale-tool script: line 1: "), std::string::npos)
            << c.steps << result.err;
    }
}

}  // namespace
