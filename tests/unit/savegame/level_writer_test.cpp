// The level and savegame writer: golden files in both layouts written by hand, round trips of
// generated worlds with every kind of block, what the format cannot carry, long lists and names,
// and saving without ever losing the old file.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "orders/camera_playback.h"
#include "orders/game_time.h"
#include "savegame/savegame.h"
#include "savegame/savegame_local.h"
#include "savegame/world_print.h"
#include "terrain/terrain.h"
#include "tests/support/model_placeholders.h"
#include "tests/unit/gameset/gameset_test_support.h"
#include "world/world.h"

namespace {

const char* const kWriterGameSet = R"(
DECLARE_ITEM "Iron"
DECLARE_ITEM "Gold"
APPEARANCE_TAG "Winter"
DECLARE_ALIAS "Heroes"
DECLARE_ALIAS "Guards"
ASSOCIATE_CATEGORY "Workplace"
REACTION "Cheer"
END_REACTION
ACTION_SEQUENCE "Ring"
END_ACTION_SEQUENCE
ORDER "Patrol"
END_ORDER
ORDER "Work"
	USE_TASK "Make"
	USE_TASK "Go"
	USE_TASK "Turn"
	USE_TASK "Shoot"
	USE_TASK "Guard"
END_ORDER
TASK "Make"
	CLASS_TYPE SPAWN
END_TASK
TASK "Go"
	CLASS_TYPE MOVE
END_TASK
TASK "Turn"
	CLASS_TYPE FACE_TOWARDS
END_TASK
TASK "Shoot"
	CLASS_TYPE MISSILE
END_TASK
TASK "Guard"
	TRIGGER TIMER CONSTANT 2
	END_TRIGGER
	TRIGGER STRUCK_FLOOR
	END_TRIGGER
END_TASK
CAMERA_PATH "Flyover"
	INTERPOLATE_TO ABSOLUTE_POSITION 0 50 0 0 0 CONSTANT 1
	INTERPOLATE_TO ABSOLUTE_POSITION 10 50 0 0 0 CONSTANT 2
END_CAMERA_PATH
PLAN "Expand"
END_PLAN
COMMISSION "Barracks"
END_COMMISSION
WORK_ORDER "Chop"
END_WORK_ORDER
OBJECT_FINDER_DEFINITION "Trees"
END_OBJECT_FINDER_DEFINITION
CHARACTER_LADDER "Infantry"
END_CHARACTER_LADDER
DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "Neutral"
	STATUS "Enemy"
END_DIPLOMATIC_LADDER
DEFAULT_DIPLOMATIC_STATUS "Enemy"
PLAYER "Side"
END_PLAYER
CITY "Town"
	PHYSICAL_SUBTYPE "Walled"
	END_PHYSICAL_SUBTYPE
	PHYSICAL_SUBTYPE "Open"
	END_PHYSICAL_SUBTYPE
END_CITY
CHARACTER "Walker"
	ITEM "Iron" 5
	PHYSICAL_SUBTYPE "A"
	END_PHYSICAL_SUBTYPE
	PHYSICAL_SUBTYPE "B"
	END_PHYSICAL_SUBTYPE
END_CHARACTER
BUILDING "Hut"
END_BUILDING
TERRAIN_ZONE "Field"
END_TERRAIN_ZONE
)";

// Lines written with "\n" as the formats show them; files have CR LF.
std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// A world with every kind of line and block, in the second edition's layout, as the formats say
// it is written (the indexed item value is set after reading: the reader cannot take it back).
const std::string kGoldenEdition2 = R"(FORMAT SCENARIO
VERSION 1.0
MODE TEXT

GAME_SET "Veldmark Game Set\multi-player extensions.cpp"
NEXT_UNIQUE_ID 900
GAME_TYPE 3
PART_OF_CAMPAIGN 2 72 105
SERVER_NAME 1 83
NUM_HUMAN_PLAYERS 2 10 20
UPDATE_ID 7
NEXT_UPDATE_TIME_STAMP 12.500000
TIME_MANAGER_STATE
	CURRENT_TIME 93.250000
	PREVIOUS_TIME 93.199997
	ELAPSED_TIME 0.050000
	PAUSED 0
	LOCK_COUNT 2
END_TIME_MANAGER_STATE

LEVEL 1 "Standard"
	NAME "Golden"
	POSITION 0.00 0.00 0.00
	ORIENTATION 0.00 0.00 0.00
	LANDSCAPE 1032
		MAP "Maps\G\G.snr"
	END_LANDSCAPE

	PLAYER 10 "Side"
		NAME 3 65 110 110
		POSITION 0.00 0.00 0.00
		ORIENTATION 0.00 0.00 0.00
		ITEM "Gold" 120.00
		COLOUR_INDEX 2
		START_CAMERA_POS 50.00 40.00 20.00
		START_CAMERA_ORIENTATION 0.90 0.40
		RECONNAISSANCE 1
		FOG_OF_WAR 0

		CHARACTER 11 "Walker"
			NAME "Tom"
			PARAM_BLOCK
				PARAM_ORDER_BLUEPRINT_NAME "Patrol"
				PARAM_OBJECT_ID 12
				PARAM_DESTINATION 15.500000 20.250000
			END_OF_PARAM_BLOCK
			POSITION 10.50 2.25 -3.75
			ORIENTATION 0.00 1.57 0.00
			SCALE 1.10 1.10 1.10
			APPEARANCE "B" "Winter"
			ORDER_CONFIGURATION
				UNIQUE_ORDER_ID 1
				ORDER "Work"
					PROCESS_STATE 0
					CYCLED 0
					ORDER_ID 0
					UNIQUE_TASK_ID 5
					CURRENT_TASK 0
				END_ORDER
			END_ORDER_CONFIGURATION
			ITEM "Iron" 2.50
			ITEM "Iron 3" 7.00
			TERMINATED
			DISABLE_COUNT 2
			RECTANGLE 1 2 3 4
			ASSOCIATE "Workplace" 1 12
			INDIVIDUAL_REACTION "Cheer"
			SELECTABLE 0
		END_CHARACTER

		CHARACTER 13 "Walker"
			POSITION 1.00 0.00 1.00
			ORIENTATION 0.00 0.00 0.00
			SUBTYPE "A"
		END_CHARACTER

		BUILDING 12 "Hut"
			POSITION 12.00 0.00 8.00
			ORIENTATION 0.00 0.00 0.00
		END_BUILDING
		AI_CONTROLLER
			MASTER_PLAN "Expand"
			END_MASTER_PLAN
			COMMISSION "Barracks" 12
				COMPLETE
				REQUIREMENT BUILDING_REQUIREMENT "Hut"
					STATE ACTIVE
					REQUIRED_COUNT 2
					EXISTING_COUNT 1
					DETAILED_STATE CANT_AFFORD
					FOUNDATION 12
				END_REQUIREMENT
				REQUIREMENT CHARACTER_REQUIREMENT "Infantry"
					STATE STALLED
					REQUIRED_COUNT 3
					EXISTING_COUNT 0
					CHARACTER_RUNG "Walker"
						BLOCKED
						DETAILED_STATE NO_SPAWN_LOCATION_FOUND
					END_CHARACTER_RUNG
					ORDER_ASSIGNED 11 0
				END_REQUIREMENT
				REQUIREMENT UPGRADE_REQUIREMENT "Patrol"
					STATE BLOCKED
					DETAILED_STATE UNPROCESSED
				END_REQUIREMENT
			END_COMMISSION
			WORK_ORDER 11 "Trees" "Chop"
			END_WORK_ORDER
		END_AI_CONTROLLER
	END_PLAYER

	PLAYER 20 "Side"
		NAME 2 66 111
		POSITION 0.00 0.00 0.00
		ORIENTATION 0.00 0.00 0.00
		COLOUR_INDEX 3
		START_CAMERA_POS 0.00 0.00 0.00
		START_CAMERA_ORIENTATION 0.00 0.00
		RECONNAISSANCE 0
		FOG_OF_WAR 1

		CITY 22 "Town"
			POSITION 30.00 0.00 30.00
			ORIENTATION 0.00 0.00 0.00
			SUBTYPE "Open"
		END_CITY

		TERRAIN_ZONE 21 "Field"
			POSITION 5.00 0.00 5.00
			ORIENTATION 0.00 0.00 0.00
			RENDERABLE 0
			TILES 2 1 1 2 1
		END_TERRAIN_ZONE
	END_PLAYER
	DIPLOMATIC_STATUS_BETWEEN 10 20 "Allied"
	DIPLOMATIC_OFFER 20 10 "Neutral"
	ALIAS "Heroes" 2 11 21
END_LEVEL
DELAYED_SEQUENCE_EXECUTION 120.00 "Ring" 12 1 11 4294967295
EXECUTE_SEQUENCE_OVER_PERIOD "Ring" 10 90.00 10.00 2 1 2 11 12
REPEAT_SEQUENCE_OVER_PERIOD "Ring" 20 5.00 3.00 3 0 1 21
CLIENT_STATE 10
UPDATE_ID 7
CAMERA_POSITION 60.000000 30.000000 20.000000 0.800000 0.000000
STORED_CAMERA_POSITION 1.000000 2.000000 3.000000 0.100000 0.200000
CAMERA_PATH_IN_PROGRESS "Flyover" 1500 GAME_TIME
DIPLOMACY_WINDOW_ENABLED
TRIBUTES_WINDOW_ENABLED
END_CLIENT_STATE
CLIENT_STATE 20
UPDATE_ID 0
CAMERA_POSITION 0.000000 50.000000 0.000000 1.000000 0.000000
CAMERA_INTERPOLATION_IN_PROGRESS 1.000000 2.000000 3.000000 0.500000 0.250000 2.000000 750 GAME_TIME
DIPLOMATIC_REPORT_WINDOW_ENABLED
END_CLIENT_STATE
)";

// The same world in the first edition's layout: NEXT_UNIQUE_ID inside the LEVEL block, no
// campaign or server name, names as quoted text, and APPEARANCE for every building, character,
// container, missile and prop. The city has two subtypes and no line of its own for them in this
// layout, so it is pinned with an APPEARANCE line too.
std::string goldenEdition1() {
    std::string text = kGoldenEdition2;
    auto replace = [&](const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        if (at == std::string::npos) throw std::runtime_error("not in the golden file: " + from);
        text.replace(at, from.size(), to);
    };
    replace("NEXT_UNIQUE_ID 900\n", "");
    replace("PART_OF_CAMPAIGN 2 72 105\nSERVER_NAME 1 83\n", "");
    replace("\tNAME \"Golden\"\n", "\tNAME \"Golden\"\n\tNEXT_UNIQUE_ID 900\n");
    replace("NAME 3 65 110 110", "NAME \"Ann\"");
    replace("NAME 2 66 111", "NAME \"Bo\"");
    replace("\t\t\tSUBTYPE \"A\"\n", "\t\t\tAPPEARANCE \"A\" \"Default\"\n");
    replace("\t\t\tSUBTYPE \"Open\"\n", "\t\t\tAPPEARANCE \"Open\" \"Default\"\n");
    replace("\t\t\tORIENTATION 0.00 0.00 0.00\n\t\tEND_BUILDING",
            "\t\t\tORIENTATION 0.00 0.00 0.00\n\t\t\tAPPEARANCE \"Default\" \"Default\"\n\t\tEND_BUILDING");
    return text;
}

// Everything but the indexed item value, which is set after reading.
std::string withoutIndexedItem(std::string text) {
    const std::string line = "\t\t\tITEM \"Iron 3\" 7.00\n";
    return text.erase(text.find(line), line.size());
}

class LevelWriterTest : public GameSetTest {
  protected:
    void SetUp() override {
        GameSetTest::SetUp();
        write("multi-player extensions.cpp", kWriterGameSet);
        game.write("saved/Maps/Map_Textures/All_Textures.dat",
                   "TEXTURE_GROUP \"G\"\nTEXTURE \"g.tga\" 0 0 64 64 1\nEND_TEXTURE\nEND_GROUP\n");
        NewMap(12, 10);
        game.makeFolder("saved/Maps/G");
        SaveScenario((game / "saved/Maps/G/G.snr").c_str());
        FreeMap();
        world.nextUniqueId = 0;
        world.saveEdition = 0;
        levelFile = LevelFile{};
    }
    void TearDown() override {
        clearWorld();
        FreeMap();
        GameSetTest::TearDown();
    }

    static void read(const std::string& text, const std::string& path = "Save_Games\\Test.sav") {
        readLevel(text.c_str(), path);
    }
    static GameObject& object(uint32_t id) {
        GameObject* found = findObjectById(id);
        if (!found) throw std::runtime_error("no object " + std::to_string(id));
        return *found;
    }
    static int item(const char* name) { return findName(gameSet.items, name); }

    // Reads the golden world (either layout reads into the same world), with the indexed item
    // value that only the writer knows, or without.
    void readGolden(bool indexedItem = true) {
        read(withoutIndexedItem(kGoldenEdition2));
        if (indexedItem) setIndexedItem(&object(11), item("Iron"), 3, 7.0f);
    }

    // Saves the world in an edition, reads it back and returns what was saved.
    static std::string saveAndReread(int edition) {
        std::string saved = levelText(edition);
        read(saved);
        return saved;
    }
};

// ---- Golden files ----

TEST_F(LevelWriterTest, TheSecondEditionLayoutIsWrittenExactlyAsTheFormatsSay) {
    readGolden();
    EXPECT_EQ(levelText(2), crlf(kGoldenEdition2));
}

TEST_F(LevelWriterTest, TheFirstEditionLayoutIsWrittenExactlyAsTheFormatsSay) {
    readGolden();
    EXPECT_EQ(levelText(1), crlf(goldenEdition1()));
}

TEST_F(LevelWriterTest, EveryLineEndsInCarriageReturnAndLineFeed) {
    readGolden();
    std::string text = levelText(2);
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a bare line feed at byte " << at;
    for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 1))
        ASSERT_TRUE(at + 1 < text.size() && text[at + 1] == '\n') << "a bare carriage return at byte " << at;
}

// Numbers come out exactly as printf's conversions put them, however awkward the value.
TEST_F(LevelWriterTest, NumbersAreWrittenAsPrintfWritesThem) {
    const float values[] = {0.0f,     -0.0f,     0.125f,    0.005f,   0.015f,      2.675f,
                            -3.75f,   1e-9f,     131072.01f, 8388607.5f, 3.4e38f,   -1.5e10f,
                            93.2f,    1.0f / 3.0f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (float value : values) {
        char two[64], six[64];
        std::snprintf(two, sizeof two, "%.2f", double(value));
        std::snprintf(six, sizeof six, "%f", double(value));
        SavegameOut out;
        out.f2(value).space().f6(value);
        EXPECT_EQ(out.str(), std::string(two) + " " + six) << value;
    }
    // Any float at all, and the halfway cases of both precisions, where rounding goes either way.
    std::mt19937 random(14);
    for (int i = 0; i < 20000; ++i) {
        uint32_t bits = random();
        float any;
        std::memcpy(&any, &bits, sizeof any);
        float halfway = float(int(random() % 2000000) - 1000000) / 200.0f;
        float scaled = std::ldexp(float(random() % 1000) + 0.5f, int(random() % 40) - 30);
        for (float value : {any, halfway, scaled}) {
            char two[64], six[64];
            std::snprintf(two, sizeof two, "%.2f", double(value));
            std::snprintf(six, sizeof six, "%f", double(value));
            SavegameOut out;
            out.f2(value).space().f6(value);
            ASSERT_EQ(out.str(), std::string(two) + " " + six) << bits;
        }
    }
    SavegameOut out;
    out.u(4294967295u).space().i(-2147483648LL).space().i(2147483648LL);
    EXPECT_EQ(out.str(), "4294967295 -2147483648 2147483648");
}

// ---- Round trips ----

// Whatever is read from a file written here prints as the world that was saved, and saving it
// again writes the same bytes.
TEST_F(LevelWriterTest, TheGoldenWorldReadsBackAsItWasInBothLayouts) {
    for (int edition : {1, 2}) {
        SCOPED_TRACE(edition);
        readGolden(false);
        std::string before = printWorld(WorldPrint::AsSaved);
        std::string saved = saveAndReread(edition);
        std::string after = printWorld(WorldPrint::AsSaved);
        if (edition == 1) {
            EXPECT_EQ(world.saveEdition, 1);
            // The first layout has no campaign or server names and a different edition line.
            before.replace(before.find("edition 2"), 9, "edition 1");
            before.erase(before.find("campaign"), before.find("LEVEL") - before.find("campaign"));
            before.insert(before.find("LEVEL"), "update 7 12.500000\n");
        }
        EXPECT_EQ(after, before);
        EXPECT_EQ(levelText(edition), saved);
    }
}

// A world made through the world's own operations rather than read: every kind of block, with
// values that two decimals hold exactly, comes back whole.
TEST_F(LevelWriterTest, AGeneratedWorldWithEveryKindOfBlockReadsBack) {
    read("GAME_SET \"Veldmark Game Set\\multi-player extensions.cpp\"\nNEXT_UNIQUE_ID 100\n"
         "LEVEL 1\nEND_LEVEL\n");
    CObjectDefinition& side = gameSet.definitions[size_t(findDefinition(kPlayer, "Side"))];
    CObjectDefinition& walker = gameSet.definitions[size_t(findDefinition(kCharacter, "Walker"))];
    CObjectDefinition& town = gameSet.definitions[size_t(findDefinition(kCity, "Town"))];
    std::vector<GameObject*> players;
    for (int p = 0; p < 3; ++p) {
        GameObject* player = createObject(side, world.level);
        player->name = u"Pläyer \u4e2d";  // code units carry every character
        player->colourIndex = p + 1;
        player->startCameraPosition[0] = float(p) + 0.25f;
        players.push_back(player);
        world.humanPlayers.push_back(handleOf(player));
        GameObject* city = createObject(town, player);
        city->subtype = p % 2;
        for (int c = 0; c < 4; ++c) {
            GameObject* walkerObject = createObject(walker, c % 2 ? city : player);
            walkerObject->placement.position[0] = float(c) * 1.5f;
            walkerObject->subtype = c % 3;
            walkerObject->appearance = c == 3 ? 1 : 0;
            setItem(walkerObject, item("Gold"), float(c) + 0.75f);
            associate(walkerObject, 0, city);
            addToAlias(walkerObject, c % 2);
            walkerObject->rectangles = {c, c + 1, c + 2, c + 3};
            walkerObject->disableCount = c;
            walkerObject->flags ^= kFlagTargetable;
        }
    }
    setDiplomaticStatus(players[0], players[2], 1);
    addDiplomaticOffer(players[1], players[0], 0);
    players[0]->parameterBlock = std::make_unique<ParameterBlock>();
    players[0]->parameterBlock->order = 0;
    players[0]->parameterBlock->object = handleOf(players[1]);
    players[1]->aiController = std::make_unique<AIController>();
    players[1]->aiController->workOrders.push_back({handleOf(players[2]), 0, 0});
    world.clientStates.push_back(std::make_unique<ClientState>());
    world.clientStates.back()->player = handleOf(players[2]);
    world.clientStates.back()->playbackState = 2;
    world.clientStates.back()->interpolationElapsed = 0.003f;  // 2.9999998 ms when cut
    std::vector<ObjectHandle> everyone;
    forEachInTree(*world.level, [&](GameObject& each) { everyone.push_back(handleOf(&each)); });
    pendingSequences.delayed.push_back({4.5f, 0, handleOf(players[0]), everyone, 3});
    uint32_t count = uint32_t(everyone.size());
    pendingSequences.overPeriod.push_back({0, handleOf(players[1]), 1.0f, 8.0f, count, 2, count - 2, 2, everyone});
    pendingSequences.repeats.push_back({0, handleOf(players[2]), 2.0f, 6.0f, 3, 1, everyone});
    timeManager.currentTime = 17.25f;
    timeManager.lockCount = 3;

    for (int edition : {2, 1}) {
        SCOPED_TRACE(edition);
        std::string before = printWorld();
        std::string saved = saveAndReread(edition);
        std::string after = printWorld();
        if (edition == 1) {
            // The first layout writes names as 8-bit text and reads back edition 1.
            EXPECT_NE(after.find("name \"Pl\u00e4yer ?\""), std::string::npos);
            return;
        }
        EXPECT_EQ(after, before);
        EXPECT_EQ(levelText(edition), saved);
        EXPECT_NE(saved.find("CAMERA_INTERPOLATION_IN_PROGRESS 0.000000 0.000000 0.000000 0.000000 0.000000 "
                             "0.000000 3 GAME_TIME"),
                  std::string::npos);
    }
}

// What the format cannot carry changes on the way, and only that: the world prints the same as
// saved before and after, while as held it does not.
TEST_F(LevelWriterTest, WhatTheFormatCannotCarryIsAllThatChanges) {
    readGolden();
    GameObject& walker = object(11);
    walker.placement.position[0] = 1.23456f;                  // two decimals
    setItem(&walker, item("Gold"), 0.0f);                     // equal to the starting value
    walker.flags |= kFlagSelected;                            // the editor's selection
    walker.parameterBlock->destination[0] = -4.0f;            // absent: x -1 or less
    setDiplomaticStatus(&walker, &object(12), 0);             // not a pair of the level's players
    timeManager.lockCount = -1;                               // written as 0, which stays 0
    world.saveEdition = 0;                                    // written in the first layout
    removeObject(&object(12));                                // gone from every list
    std::string before = printWorld(WorldPrint::AsSaved);
    std::string held = printWorld();
    saveAndReread(0);
    EXPECT_EQ(printWorld(WorldPrint::AsSaved), before);
    EXPECT_NE(printWorld(), held);
}

// Objects that have gone are dropped where their lists allow, and keep their place where the
// place matters: the objects of a sequence over a period run one interval after another.
TEST_F(LevelWriterTest, ObjectsThatHaveGoneAreDroppedOrKeepTheirPlace) {
    readGolden();
    removeObject(&object(11));
    std::string saved = levelText(2);
    EXPECT_EQ(saved.find("DELAYED_SEQUENCE_EXECUTION"), std::string::npos);  // its only target
    EXPECT_NE(saved.find("EXECUTE_SEQUENCE_OVER_PERIOD \"Ring\" 10 90.00 10.00 2 1 2 4294967295 12\r\n"),
              std::string::npos);
    EXPECT_NE(saved.find("ALIAS \"Heroes\" 1 21\r\n"), std::string::npos);
    EXPECT_EQ(saved.find("ORDER_ASSIGNED"), std::string::npos);
    EXPECT_EQ(saved.find("WORK_ORDER 11"), std::string::npos);
    removeObject(&object(10));
    saved = levelText(2);
    EXPECT_EQ(saved.find("CLIENT_STATE 10"), std::string::npos);
    EXPECT_NE(saved.find("NUM_HUMAN_PLAYERS 1 20\r\n"), std::string::npos);
    EXPECT_EQ(saved.find("EXECUTE_SEQUENCE_OVER_PERIOD"), std::string::npos);  // its executor
    read(saved);
    ASSERT_EQ(pendingSequences.overPeriod.size(), 0u);
    EXPECT_EQ(world.humanPlayers.size(), 1u);
}

// ---- The two mends ----

// A new empty level names no map file: it is written without a LANDSCAPE block and reads back
// with the empty map the start screen makes, instead of naming a map that does not exist.
TEST_F(LevelWriterTest, ALevelWhoseMapIsNewIsWrittenWithoutAMapAndReadsBackWithTheNewMap) {
    NewMap(kNewLevelMapSize, kNewLevelMapSize);
    loadLevel(kNewLevelPath);
    std::string saved = levelText(world.saveEdition);
    EXPECT_EQ(saved.find("LANDSCAPE"), std::string::npos);
    EXPECT_EQ(saved.find("MAP"), std::string::npos);
    FreeMap();
    read(saved);
    giveLevelWithoutMapTheNewMap();
    EXPECT_TRUE(terrain.loaded());
    EXPECT_EQ(terrain.width, 128u);
    EXPECT_EQ(world.tileGrid.columns, 128);
    EXPECT_EQ(levelText(world.saveEdition), saved);
}

// Objects are made with a subtype at random among two or more, so "Default" with appearance 0
// must be written down where the layout would write nothing.
TEST_F(LevelWriterTest, SubtypeAndAppearanceAreWrittenWhereCreationWouldChooseOthers) {
    struct Case {
        const char* definition;
        int objectClass;
        int subtype, appearance, edition;
        const char* line;  // "" for none
    } cases[] = {
        {"Walker", kCharacter, 0, 0, 2, "SUBTYPE \"Default\""},  // creation would pick A or B
        {"Walker", kCharacter, 2, 0, 2, "SUBTYPE \"B\""},
        {"Walker", kCharacter, 1, 1, 2, "APPEARANCE \"A\" \"Winter\""},
        {"Walker", kCharacter, 0, 0, 1, "APPEARANCE \"Default\" \"Default\""},
        {"Hut", kBuilding, 0, 0, 2, ""},  // one subtype: creation gives it back
        {"Hut", kBuilding, 0, 0, 1, "APPEARANCE \"Default\" \"Default\""},
        {"Town", kCity, 0, 0, 1, "APPEARANCE \"Default\" \"Default\""},  // no line in this layout
        {"Town", kCity, 2, 0, 1, "APPEARANCE \"Open\" \"Default\""},
        {"Standard", kCity, 0, 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.definition) + " " + std::to_string(c.subtype) + " edition " +
                     std::to_string(c.edition));
        read("GAME_SET \"Veldmark Game Set\\multi-player extensions.cpp\"\nLEVEL 1\nEND_LEVEL\n");
        CObjectDefinition& definition = gameSet.definitions[size_t(findDefinition(c.objectClass, c.definition))];
        GameObject* made = createObject(definition, world.level, 5);
        made->subtype = c.subtype;
        made->appearance = c.appearance;
        std::string saved = levelText(c.edition);
        size_t header = saved.find(" 5 \"");
        std::string tail = saved.substr(header, saved.find("END_", header) - header);
        bool hasLine = tail.find("SUBTYPE") != std::string::npos || tail.find("APPEARANCE") != std::string::npos;
        if (*c.line)
            EXPECT_NE(tail.find(c.line), std::string::npos) << tail;
        else
            EXPECT_FALSE(hasLine) << tail;
        // Read back many times, the random choice never shows.
        for (int i = 0; i < 20; ++i) {
            read(saved);
            ASSERT_EQ(object(5).subtype, c.subtype);
            ASSERT_EQ(object(5).appearance, c.appearance);
        }
    }
}

// Once an appearance has a model, creation picks it: then appearance 0 is pinned with APPEARANCE.
TEST_F(LevelWriterTest, AppearanceZeroIsPinnedWhenCreationWouldGiveAnotherOne) {
    read("GAME_SET \"Veldmark Game Set\\multi-player extensions.cpp\"\nLEVEL 1\nEND_LEVEL\n");
    CObjectDefinition& walker = gameSet.definitions[size_t(findDefinition(kCharacter, "Walker"))];
    writePlaceholderModel(game / "saved/Models/Winter.mesh3");
    Model* model = GetModel("Models\\Winter.mesh3");
    ASSERT_NE(model, nullptr);
    for (PhysicalSubtype& subtype : walker.subtypes) subtype.appearances.resize(gameSet.appearanceTags.count);
    walker.subtypes[2].appearances[1].defaultModel = model;
    GameObject* made = createObject(walker, world.level, 5);
    made->subtype = 2;
    made->appearance = 0;
    std::string saved = levelText(2);
    EXPECT_NE(saved.find("APPEARANCE \"B\" \"Default\""), std::string::npos);
    EXPECT_EQ(saved.find("SUBTYPE"), std::string::npos);
}

// ---- Long lists and names ----

// The game's tokenizer reads 4,095 characters and 1,024 words of a line: lists that may be cut
// into several lines are, and what cannot be cut (a name, a sequence's objects) is read whole.
TEST_F(LevelWriterTest, LongListsAndNamesReadBackWhole) {
    read("GAME_SET \"Veldmark Game Set\\multi-player extensions.cpp\"\nNEXT_UNIQUE_ID 5\nLEVEL 1\n"
         "\tPLAYER 2 \"Side\"\n\tEND_PLAYER\nEND_LEVEL\n");
    CObjectDefinition& hut = gameSet.definitions[size_t(findDefinition(kBuilding, "Hut"))];
    std::vector<ObjectHandle> huts;
    for (uint32_t id = 1000000; id < 1003000; ++id) {
        GameObject* made = createObject(hut, &object(2), id);
        addToAlias(made, 0);
        associate(&object(2), 0, made);
        huts.push_back(handleOf(made));
    }
    object(2).name = std::u16string(3000, u'\u263A');
    pendingSequences.overPeriod.push_back({0, handleOf(&object(2)), 0.0f, 1.0f, 3000, 0, 3000, 0, huts});
    for (uint32_t column = 0; column < 120; ++column) object(2).zoneTiles.emplace_back(column % 10, column / 10);
    std::string before = printWorld();
    std::string saved = saveAndReread(2);
    EXPECT_EQ(printWorld(), before);
    std::istringstream lines(saved);
    int aliasLines = 0, associateLines = 0, tileLines = 0;
    for (std::string line; std::getline(lines, line);) {
        aliasLines += line.find("\tALIAS ") == 0;
        associateLines += line.find("\t\tASSOCIATE ") == 0;
        tileLines += line.find("\t\tTILES ") == 0;
        if (line.find("NAME ") != std::string::npos || line.find("EXECUTE_SEQUENCE") == 0) continue;
        EXPECT_LT(line.size(), size_t(kLineBufferSize)) << line.substr(0, 40);
    }
    EXPECT_GT(aliasLines, 1);
    EXPECT_GT(associateLines, 1);
    EXPECT_EQ(tileLines, 3);  // 50, 50 and 20 pairs
}

// ---- Saving to a file ----

TEST_F(LevelWriterTest, SavingWritesTheFileAndAFailedSaveLeavesTheOldOneWhole) {
    readGolden();
    std::string path = game / "out.sav";
    ASSERT_TRUE(saveLevel(path));
    std::ifstream file(path, std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, levelText(2));

    EXPECT_FALSE(saveLevel(game / "no such folder/out.sav"));
    // A folder in the way: the new file cannot take its place, and the folder stays as it was.
    game.write("busy/inside.txt", "kept");
    EXPECT_FALSE(saveLevel(game / "busy"));
    std::ifstream kept(game / "busy/inside.txt");
    std::string content((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "kept");
}

// ---- Reading the blocks of running state ----

const std::string kBlockLevel =
    "GAME_SET \"Veldmark Game Set\\multi-player extensions.cpp\"\nNEXT_UNIQUE_ID 50\nLEVEL 1\n"
    "\tPLAYER 10 \"Side\"\n\t\tCHARACTER 11 \"Walker\"\n";
const std::string kBlockLevelEnd = "\t\tEND_CHARACTER\n\tEND_PLAYER\nEND_LEVEL\n";

// Words and END_ lines inside these blocks are compared without letter case (their header is an
// object keyword, matched exactly); names that are not
// declared leave their field as it was or -1, ids that name nothing give empty handles.
TEST_F(LevelWriterTest, BlockWordsIgnoreLetterCaseAndUndeclaredNamesNameNothing) {
    read(kBlockLevel +
         "\t\t\tPARAM_BLOCK\n\t\t\t\tPARAM_ORDER_BLUEPRINT_NAME \"Patrol\"\n"
         "\t\t\t\tParam_Order_Blueprint_Name \"Unknown\"\n\t\t\t\tPARAM_OBJECT_ID 99\n"
         "\t\t\t\tPARAM_POSITION_TO_FACE 3 4\n\t\t\tEnd_Of_Param_Block\n" +
         kBlockLevelEnd.substr(0, kBlockLevelEnd.find("\tEND_PLAYER")) +
         "\t\tAI_CONTROLLER\n\t\t\tMASTER_PLAN \"Nothing\"\n\t\t\tEND_MASTER_PLAN\n"
         "\t\t\tcommission \"Unknown\" 11\n\t\t\t\trequirement building_requirement \"walker\"\n"
         "\t\t\t\t\tSTATE stalled\n\t\t\t\t\tSTATE NOT_A_STATE\n\t\t\t\t\tORDER_ASSIGNED 11 0\n"
         "\t\t\t\t\tCHARACTER_RUNG \"Nobody\"\n\t\t\t\t\t\tblocked\n\t\t\t\t\tend_character_rung\n"
         "\t\t\t\tEND_REQUIREMENT\n\t\t\tend_commission\n"
         "\t\t\tWORK_ORDER 99 \"Trees\" \"Unknown\"\n\t\t\tEND_WORK_ORDER\n\t\tEND_AI_CONTROLLER\n"
         "\tEND_PLAYER\nEND_LEVEL\n"
         "CLIENT_STATE 77\nUPDATE_ID 4294967295\nCamera_Position 1 2 3 4 5\nend_client_state\n"
         "CLIENT_STATE 10\nCAMERA_INTERPOLATION_IN_PROGRESS 1 2 3 4 5 6 250 GAME_TIME\nEND_CLIENT_STATE\n");
    const ParameterBlock& block = *object(11).parameterBlock;
    EXPECT_EQ(block.order, 0);
    EXPECT_TRUE(block.object.empty());
    EXPECT_EQ(block.destination[0], -1.0f);
    EXPECT_EQ(block.positionToFace[1], 4.0f);

    const AIController& ai = *object(10).aiController;
    EXPECT_EQ(ai.masterPlan, -1);
    ASSERT_EQ(ai.commissions.size(), 1u);
    EXPECT_EQ(ai.commissions[0].commission, -1);
    const Requirement& requirement = ai.commissions[0].requirements.at(0);
    EXPECT_EQ(requirement.required, findName(gameSet.definitionNames, "Walker"));
    EXPECT_EQ(requirement.state, 2);  // STALLED; the unknown word leaves it
    EXPECT_EQ(requirement.orderAssigned.size(), 1u);
    ASSERT_EQ(requirement.rungs.size(), 1u);
    EXPECT_EQ(requirement.rungs[0].definition, -1);
    EXPECT_TRUE(requirement.rungs[0].blocked);
    ASSERT_EQ(ai.workOrders.size(), 1u);
    EXPECT_TRUE(ai.workOrders[0].object.empty());
    EXPECT_EQ(ai.workOrders[0].finder, 0);
    EXPECT_EQ(ai.workOrders[0].workOrder, -1);

    // A client state of a player no object has stays in the list, and is not written back.
    ASSERT_EQ(world.clientStates.size(), 2u);
    EXPECT_TRUE(world.clientStates[0]->player.empty());
    EXPECT_EQ(world.clientStates[0]->updateId, -1);
    EXPECT_EQ(world.clientStates[0]->camera.yaw, 5.0f);
    EXPECT_EQ(object(10).clientState, world.clientStates[1].get());
    EXPECT_EQ(world.clientStates[1]->playbackState, 2);
    EXPECT_EQ(world.clientStates[1]->interpolationElapsed, 0.25f);
    std::string saved = levelText(2);
    EXPECT_EQ(saved.find("CLIENT_STATE 77"), std::string::npos);
    EXPECT_NE(saved.find("CLIENT_STATE 10"), std::string::npos);
}

TEST_F(LevelWriterTest, BrokenBlocksAreFatal) {
    struct Case {
        std::string blocks;
        const char* message;
    } cases[] = {
        {"\t\tAI_CONTROLLER\n\t\t\tCOMMISSION \"Barracks\" 10\n\t\t\t\tREQUIREMENT SHIP_REQUIREMENT \"Hut\"\n",
         "Something not found."},
        {"\t\tAI_CONTROLLER\n\t\t\tCOMMISSION \"Barracks\" 10\n"
         "\t\t\t\tREQUIREMENT CHARACTER_REQUIREMENT \"Hut\"\n",  // not a character ladder
         "Something not found."},
        {"\t\tAI_CONTROLLER\n\t\t\tCOMMISSION \"Barracks\" 10\n\t\tEND_AI_CONTROLLER\n", "UEOF"},
        {"\t\tPARAM_BLOCK\n\t\tEND_PARAM_BLOCK\n", "UEOF"},
    };
    for (const Case& c : cases) {
        std::string text = kBlockLevel + "\t\tEND_CHARACTER\n" + c.blocks + "\tEND_PLAYER\nEND_LEVEL\n";
        EXPECT_EQ(fatalMessageOf([&] { read(text); }), c.message) << c.blocks;
    }
    std::string client = kBlockLevel + kBlockLevelEnd + "CLIENT_STATE 10\nCAMERA_PATH_IN_PROGRESS \"Nowhere\" 5\n";
    EXPECT_EQ(fatalMessageOf([&] { read(client + "END_CLIENT_STATE\n"); }), "Something not found.");
    EXPECT_EQ(fatalMessageOf([&] { read(kBlockLevel + kBlockLevelEnd + "CLIENT_STATE 10\n"); }), "UEOF");
}

// A camera path in progress starts again for the client's player when read, its keyframes made
// anew, and goes on from the saved time; the game update moves it on and the writer saves where it
// is. An interpolation goes on from its saved elapsed time.
TEST_F(LevelWriterTest, CameraPlaybackInProgressGoesOnAfterLoadingAndIsSavedWhereItIs) {
    read(kBlockLevel + kBlockLevelEnd +
         "CLIENT_STATE 10\nCAMERA_POSITION 5 50 0 0 0\nCAMERA_PATH_IN_PROGRESS \"Flyover\" 1500 GAME_TIME\n"
         "END_CLIENT_STATE\nCLIENT_STATE 11\nCAMERA_POSITION 0 0 0 0 0\n"
         "CAMERA_INTERPOLATION_IN_PROGRESS 10 0 0 0 0 2 1000 GAME_TIME\nEND_CLIENT_STATE\n");
    ASSERT_EQ(world.clientStates.size(), 2u);
    ClientState& path = *world.clientStates[0];
    ClientState& interpolation = *world.clientStates[1];
    EXPECT_EQ(path.playbackState, 1);
    EXPECT_EQ(path.pathTimes, (std::vector<int64_t>{0, 2000}));
    EXPECT_EQ(path.pathElapsedMilliseconds, 1500u);
    EXPECT_EQ(interpolation.playbackState, 2);
    EXPECT_FLOAT_EQ(interpolation.interpolationElapsed, 1.0f);
    // A quarter of a second more: 1750 of the path's 2000 ms, and half of the interpolation's rest.
    timeManager.lastScaledFrame = 0.25f;
    updateCameras();
    EXPECT_FLOAT_EQ(path.camera.x, 8.75f);
    EXPECT_FLOAT_EQ(interpolation.camera.x, 2.5f);
    std::string saved = levelText(2);
    EXPECT_NE(saved.find("CAMERA_PATH_IN_PROGRESS \"Flyover\" 1750 GAME_TIME\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("CAMERA_INTERPOLATION_IN_PROGRESS 10.000000 0.000000 0.000000 0.000000 0.000000 "
                         "2.000000 1250 GAME_TIME\r\n"),
              std::string::npos)
        << saved;
    read(saved);
    EXPECT_EQ(world.clientStates[0]->pathElapsedMilliseconds, 1750u);
    EXPECT_EQ(world.clientStates[0]->pathKeyframes.size(), 2u);
    EXPECT_FLOAT_EQ(world.clientStates[1]->interpolationElapsed, 1.25f);
    timeManager.lastScaledFrame = 0.0f;
}

// A name read as a bare word may hold a quote; it is written back bare, as the one word it was.
TEST_F(LevelWriterTest, ANameHoldingAQuoteIsWrittenAsTheBareWordItWas) {
    read("GAME_SET Veldmark\"Set\nLEVEL 1\nEND_LEVEL\n");
    std::string saved = levelText(2);
    EXPECT_NE(saved.find("GAME_SET Veldmark\"Set\r\n"), std::string::npos);
    read(saved);
    EXPECT_EQ(levelFile.gameSetPath, "Veldmark\"Set");
}

}  // namespace

// ---- Orders ----

// Two orders of a character at depth 2, every kind of task, both kinds of trigger, exactly as the
// second edition's layout writes them ("\n" for CR LF).
const std::string kOrderBlock = R"(			ORDER_CONFIGURATION
				UNIQUE_ORDER_ID 7
				ORDER "Work"
					PROCESS_STATE 1
					CYCLED 1
					ORDER_ID 6
					UNIQUE_TASK_ID 5
					TASK "Make"
						SPAWN_BLUEPRINT CHARACTER "Walker"
						COST_DEDUCTED 1
						TRIGGERS_STARTED 0
						PROCESS_STATE 5
						TASK_ID 0
						START_SEQUENCE_EXECUTED 1
					END_TASK
					TASK "Go"
						DESTINATION 10.500000 20.250000
						DESTINATION 30.000000 40.000000
						FACE_TOWARDS 5.000000 6.000000
						FIRST_EXECUTION 1
						LAST_DESTINATION_VALID 1
						TRIGGERS_STARTED 0
						PROCESS_STATE 0
						TASK_ID 1
						START_SEQUENCE_EXECUTED 0
					END_TASK
					TASK "Turn"
						TARGET 4294967295
						TRIGGERS_STARTED 0
						PROCESS_STATE 0
						TASK_ID 2
						START_SEQUENCE_EXECUTED 0
					END_TASK
					TASK "Shoot"
						TARGET 10
						START_TIME 12.500000
						INITIAL_POSITION 1.000000 2.000000 3.000000
						INITIAL_VELOCITY 4.000000 -5.000000 6.000000
						TRIGGERS_STARTED 0
						PROCESS_STATE 0
						TASK_ID 3
						START_SEQUENCE_EXECUTED 0
					END_TASK
					TASK "Guard"
						TARGET 10
						PROXIMITY 2.50
						PROXIMITY_SATISFIED 1
						LAST_DESTINATION_VALID 0
						FIRST_EXECUTION 0
						TRIGGERS_STARTED 1
						TRIGGER 0
							PERIOD 2.00
							REFERENCE_TIME 91.25
						END_TRIGGER
						TRIGGER 1
							REFERENCE_TIME 90500
						END_TRIGGER
						PROCESS_STATE 1
						TASK_ID 4
						START_SEQUENCE_EXECUTED 1
					END_TASK
					CURRENT_TASK 4
				END_ORDER
				ORDER "Work"
					PROCESS_STATE 0
					CYCLED 0
					ORDER_ID 5
					UNIQUE_TASK_ID 5
					CURRENT_TASK 0
				END_ORDER
			END_ORDER_CONFIGURATION
)";

// The block as one layout writes it: the first edition has no reference time for a trigger
// without a period.
std::string orderBlock(int edition) {
    std::string block = kOrderBlock;
    std::string millisecondLine = "\t\t\t\t\t\t\tREFERENCE_TIME 90500\n";
    if (edition == 1) block.erase(block.find(millisecondLine), millisecondLine.size());
    return crlf(block);
}

// The written block of the saved text.
std::string writtenOrderBlock(const std::string& saved) {
    size_t begin = saved.rfind("\r\n", saved.find("ORDER_CONFIGURATION")) + 2;
    std::string end = "END_ORDER_CONFIGURATION\r\n";
    return saved.substr(begin, saved.find(end) + end.size() - begin);
}

TEST_F(LevelWriterTest, OrdersAreWrittenExactlyAsTheFormatsSayAndReadBack) {
    for (int edition : {2, 1}) {
        SCOPED_TRACE(edition);
        read(kBlockLevel + kOrderBlock + kBlockLevelEnd);
        const OrderInstance& work = object(11).orderQueue.front();
        EXPECT_EQ(work.tasks[1].destinations.size(), 2u);
        EXPECT_EQ(work.tasks[4].triggers[1].referenceTime, 90.5f) << "milliseconds without a period";
        EXPECT_EQ(work.tasks[4].triggers[0].referenceTime, 91.25f) << "seconds after a period";
        EXPECT_EQ(object(10).referencers.first, &object(11)) << "registered with the current task's target";
        world.saveEdition = edition;
        std::string saved = levelText(edition);
        EXPECT_EQ(writtenOrderBlock(saved), orderBlock(edition));
        std::string before = printWorld(WorldPrint::AsSaved);
        read(saved);
        EXPECT_EQ(printWorld(WorldPrint::AsSaved), before);
        EXPECT_EQ(levelText(edition), saved) << "a fixed point after one save";
    }
}

TEST_F(LevelWriterTest, OrdersOfAnUndeclaredKindAreSkippedAndBrokenOnesAreFatal) {
    read(kBlockLevel +
         "\t\t\tORDER_CONFIGURATION\n\t\t\t\tORDER \"Nowhere\"\n\t\t\t\t\tTASK \"Undeclared\"\n\t\t\t\t\tEND_TASK\n"
         "\t\t\t\tEND_ORDER\n\t\t\t\tUNIQUE_ORDER_ID 4\n\t\t\tEND_ORDER_CONFIGURATION\n" +
         kBlockLevelEnd);
    EXPECT_TRUE(object(11).orderQueue.empty());
    EXPECT_EQ(object(11).nextOrderId, 4u);
    struct Case {
        std::string block;
        const char* message;
    } cases[] = {
        {"ORDER \"Work\"\nTASK \"Undeclared\"\nEND_TASK\nEND_ORDER\n", "Something not found."},
        {"ORDER \"Work\"\nTASK \"Make\"\nSPAWN_BLUEPRINT CHARACTER \"Nobody\"\nEND_TASK\nEND_ORDER\n",
         "A sg task of type SPAWN has an invalid spawn blueprint!"},
        {"ORDER \"Work\"\nTASK \"Guard\"\nTRIGGER 0\n", "UEOF"},
        {"ORDER \"Work\"\n", "UEOF"},
    };
    for (const Case& c : cases) {
        std::string text = kBlockLevel + "ORDER_CONFIGURATION\n" + c.block + "END_ORDER_CONFIGURATION\n" + kBlockLevelEnd;
        EXPECT_EQ(fatalMessageOf([&] { read(text); }), c.message) << c.block;
    }
}
