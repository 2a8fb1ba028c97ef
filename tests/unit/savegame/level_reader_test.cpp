// The level and savegame reader on levels written by each test, and on the built-in new level.

#include <string>

#include "orders/game_time.h"
#include "render/loading_screen.h"
#include "savegame/savegame.h"
#include "script/events.h"
#include "terrain/terrain.h"
#include "tests/unit/gameset/gameset_test_support.h"
#include "world/world.h"

namespace {

// Declares the names the tests below look up: an item, an appearance tag, an alias, an associate
// category, a reaction, a sequence, three diplomatic statuses with Enemy as the default, and the
// player, character, building and zone definitions.
const char* const kLevelGameSet = R"(
DECLARE_ITEM "Iron"
APPEARANCE_TAG "Winter"
DECLARE_ALIAS "Heroes"
ASSOCIATE_CATEGORY "Workplace"
REACTION "Cheer"
END_REACTION
ACTION_SEQUENCE "Ring"
END_ACTION_SEQUENCE
DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "Neutral"
	STATUS "Enemy"
END_DIPLOMATIC_LADDER
DEFAULT_DIPLOMATIC_STATUS "Enemy"
PLAYER "Side"
END_PLAYER
CHARACTER "Walker"
	PHYSICAL_SUBTYPE "A"
	END_PHYSICAL_SUBTYPE
	PHYSICAL_SUBTYPE "B"
	END_PHYSICAL_SUBTYPE
END_CHARACTER
CHARACTER "Guard"
END_CHARACTER
BUILDING "Hut"
END_BUILDING
TERRAIN_ZONE "Field"
END_TERRAIN_ZONE
)";

// Every level text read here starts with this header, and its GAME_SET path names the file SetUp
// writes, so each read loads the game set above.
const std::string kHeader =
    "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\n"
    "GAME_SET \"Veldmark Game Set\\multi-player extensions.cpp\"\n";

class LevelReaderTest : public GameSetTest {
  protected:
    // Each script event sent during a test, as (receiver id, event), in the order it was sent.
    std::vector<std::pair<uint32_t, int>> events;

    void SetUp() override {
        GameSetTest::SetUp();
        write("multi-player extensions.cpp", kLevelGameSet);
        // The id counter, save edition and level file are reset so that the values a test checks
        // come from the level it reads, not from an earlier test.
        world.nextUniqueId = 0;
        world.saveEdition = 0;
        levelFile = LevelFile{};
        setEventObserver([this](const ScriptContext*, GameObject& receiver, int event) {
            events.emplace_back(receiver.id, event);
        });
    }
    void TearDown() override {
        // The observer is dropped first because its lambda captures this fixture.
        setEventObserver({});
        clearWorld();
        FreeMap();
        GameSetTest::TearDown();
    }

    // Reads a level made of the standard header and body.
    static void read(const std::string& body, const std::string& path = "Save_Games\\Test.lvl") {
        // The default path ends in .lvl, so a level read here is not marked as a savegame.
        std::string text = kHeader + body;
        readLevel(text.c_str(), path);
    }
    static std::string failure(const std::string& body) {
        return fatalMessageOf([&] { read(body); });
    }
    static GameObject& object(uint32_t id) {
        GameObject* found = findObjectById(id);
        // Throwing instead of returning null makes a missing object fail the test at the lookup
        // rather than at a null dereference.
        if (!found) throw std::runtime_error("no object " + std::to_string(id));
        return *found;
    }
    static std::vector<uint32_t> ids(const std::vector<ObjectHandle>& handles) {
        std::vector<uint32_t> out;
        // An empty handle is listed as 0, so a place kept for an object that does not exist still
        // shows in the list.
        for (ObjectHandle handle : handles) out.push_back(handle.empty() ? 0 : handle.id);
        return out;
    }
    static std::vector<uint32_t> ids(const std::vector<GameObject*>& objects) {
        std::vector<uint32_t> out;
        for (const GameObject* object : objects) out.push_back(object->id);
        return out;
    }
    // The statuses as (first id, second id, status name).
    static std::vector<std::string> statuses() {
        std::vector<std::string> out;
        // Status indices are turned back into the ladder's names, so expectations read as text
        // such as "2 3 Allied".
        for (const DiplomaticStatus& entry : world.statuses)
            out.push_back(std::to_string(entry.first.id) + " " + std::to_string(entry.second.id) + " " +
                          gameSet.diplomaticStatuses.at(uint32_t(entry.status)));
        return out;
    }
};

TEST_F(LevelReaderTest, TheBuiltInNewLevelLoads) {
    loadLevel(kNewLevelPath);
    EXPECT_EQ(world.saveEdition, 2);
    // The new level brings its own edition 2 and an id counter of 2000, overriding the zeros SetUp
    // set.
    EXPECT_EQ(world.nextUniqueId, 2000u);
    EXPECT_EQ(world.gameType, 4u);
    EXPECT_EQ(timeManager.lockCount, 0);
    EXPECT_EQ(timeManager.paused, 1);
    EXPECT_EQ(levelFile.gameSetPath, "Veldmark Game Set\\multi-player extensions.cpp");
    EXPECT_EQ(levelFile.baseName, "newlevel");
    EXPECT_TRUE(levelFile.mapName.empty());
    ASSERT_NE(world.level, nullptr);
    EXPECT_EQ(world.level->id, 1050u);
    EXPECT_EQ(*world.level->name, u"My new level");
    // The eight human players have ids 1027 to 1048 in steps of 3; ids in between belong to other
    // objects, such as the Baresark player 1037.
    EXPECT_EQ(ids(world.humanPlayers),
              (std::vector<uint32_t>{1027, 1030, 1033, 1036, 1039, 1042, 1045, 1048}));
    const char16_t* names[] = {u"Player 1", u"Player 2", u"Player 3", u"Player 4",
                               u"Player 5", u"Player 6", u"Player 7", u"Player 8"};
    for (size_t i = 0; i < world.humanPlayers.size(); ++i) {
        GameObject* player = resolve(world.humanPlayers[i]);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(*player->name, names[i]);
        // Colour indices run from 1 to 7 and wrap to 0 for the eighth player: (7 + 1) % 8 = 0.
        EXPECT_EQ(player->colourIndex, int32_t((i + 1) % 8));
        EXPECT_EQ(player->objectClass(), kPlayer);
    }
    EXPECT_EQ(*object(1026).name, u"Neutral Player");
    EXPECT_EQ(*object(1037).name, u"Baresark Player");
    int neutral = gameSet.diplomaticStatuses.find("Neutral");
    int enemy = gameSet.diplomaticStatuses.find("Enemy");
    EXPECT_EQ(world.statuses.size(), 45u);
    // Every ordered pair of the level's children is checked, so each status must hold both ways: a
    // pair with the neutral player 1026 is Neutral, and any other pair has the default Enemy.
    for (GameObject* a : world.level->children) {
        for (GameObject* b : world.level->children) {
            if (a == b) continue;
            EXPECT_EQ(getDiplomaticStatus(a, b), a->id == 1026 || b->id == 1026 ? neutral : enemy)
                << a->id << " " << b->id;
        }
    }
    EXPECT_TRUE(world.tileGrid.exists);
}

TEST_F(LevelReaderTest, TheLoadingScreenShowsBothPasses) {
    StartLoadingScreen();
    read("LEVEL 1 \"Standard\"\nEND_LEVEL\n");
    // Pass 0 of the level reaches its GAME_SET line and loads the game set in its own two passes;
    // only after "Game set loaded!" does the level's pass 1 begin.
    EXPECT_EQ(loadingLines(),
              (std::vector<std::string>{"Savegame pass 0", "Gameset pass 0\n", "Gameset pass 1\n",
                                        "Game set loaded!\n", "Savegame pass 1"}));
}

TEST_F(LevelReaderTest, HeadersWithOnlyAnIdTakeThePredeclaredOrTheStandardDefinition) {
    // The first PREDEC line counts four Walker ids, 11 and 12 on the line and 13 and 14 on the
    // next two lines; 11 predeclared again as Guard stays Walker, and 16 names an undeclared
    // definition, which is harmless until 16 is used.
    read(
        "PREDEC\n"
        "\tCHARACTER \"Walker\" 4 11 12\n"
        "\t13\n"
        "\t14\n"
        "\tBUILDING \"Hut\" 1 15\n"
        "\tCHARACTER \"Nobody\" 1 16\n"
        "\tCHARACTER \"Guard\" 1 11\n"
        "END_PREDEC\n"
        "LEVEL 1\n"
        "\tPLAYER 2 \"Side\"\n"
        "\t\tCHARACTER 11\n\t\tEND_CHARACTER\n"
        "\t\tCHARACTER 13 \"Guard\"\n\t\tEND_CHARACTER\n"
        "\t\tCHARACTER 14\n\t\tEND_CHARACTER\n"
        "\t\tBUILDING 15\n\t\tEND_BUILDING\n"
        "\t\tCHARACTER 17\n\t\tEND_CHARACTER\n"
        "\tEND_PLAYER\n"
        "END_LEVEL\n");
    struct Case {
        uint32_t id;
        const char* definition;
        int objectClass;
    } cases[] = {
        {1, "Standard", kLevel},    {11, "Walker", kCharacter}, {13, "Walker", kCharacter},
        {14, "Walker", kCharacter}, {15, "Hut", kBuilding},     {17, "Standard", kCharacter},
    };
    // 13 keeps its predeclared Walker over the Guard named in its own header, while 17, with
    // neither, gets Standard like the unnamed level 1.
    for (const Case& c : cases) {
        EXPECT_EQ(object(c.id).definition->name, c.definition) << c.id;
        EXPECT_EQ(object(c.id).objectClass(), c.objectClass) << c.id;
    }
    // Using id 16 ends the read, because its predeclared definition name was never declared.
    EXPECT_EQ(fatalMessageOf([] {
                  read(
                      "PREDEC\n\tCHARACTER \"Nobody\" 1 16\nEND_PREDEC\n"
                      "LEVEL 1\n\tCHARACTER 16\n\tEND_CHARACTER\nEND_LEVEL\n");
              }),
              "Something not found.");
}

TEST_F(LevelReaderTest, ReferencesToObjectsDefinedLaterResolveInPassOne) {
    // Every id on these lines refers to objects that appear only further down, inside LEVEL:
    // NUM_HUMAN_PLAYERS reads a count of 3 and then ids 3, 99 and 2.
    read(
        "NUM_HUMAN_PLAYERS 3 3 99 2\n"
        "DELAYED_SEQUENCE_EXECUTION 12.50 \"Ring\" 4 3 5 98 4 7\n"
        "DELAYED_SEQUENCE_EXECUTION 1.00 \"Unknown\" 4 1 5 0\n"
        "EXECUTE_SEQUENCE_OVER_PERIOD \"Ring\" 2 10.00 4.00 3 1 3 4 5 97\n"
        "REPEAT_SEQUENCE_OVER_PERIOD \"Ring\" 3 20.00 6.00 2 0 1 5\n"
        "LEVEL 1 \"Standard\"\n"
        "\tDIPLOMATIC_STATUS_BETWEEN 2 3 \"Allied\"\n"
        "\tDIPLOMATIC_OFFER 3 2 \"Neutral\"\n"
        "\tALIAS \"Heroes\" 3 5 4 96\n"
        "\tPLAYER 2 \"Side\"\n"
        "\t\tCHARACTER 4 \"Walker\"\n"
        "\t\t\tASSOCIATE \"Workplace\" 3 5 95 3\n"
        "\t\tEND_CHARACTER\n"
        "\tEND_PLAYER\n"
        "\tPLAYER 3 \"Side\"\n"
        "\t\tCHARACTER 5 \"Walker\"\n"
        "\t\tEND_CHARACTER\n"
        "\tEND_PLAYER\n"
        "END_LEVEL\n");
    // Human players keep file order; 99 names no object and is dropped rather than kept as 0.
    EXPECT_EQ(ids(world.humanPlayers), (std::vector<uint32_t>{3, 2}));
    // The status between 2 and 3 is stored once, though it is written before either player exists.
    EXPECT_EQ(statuses(), (std::vector<std::string>{"2 3 Allied"}));
    ASSERT_EQ(world.offers.size(), 1u);
    EXPECT_EQ(world.offers[0].from.id, 3u);
    // ALIAS reads a count of 3 and then 5, 4, 96; the unknown 96 is dropped.
    EXPECT_EQ(ids(world.aliasMembers[0]), (std::vector<uint32_t>{5, 4}));
    // ASSOCIATE links both ways: 4's associates are 5 and 3 with the unknown 95 dropped, and 3
    // lists 4 as its associator.
    EXPECT_EQ(ids(associatesOf(&object(4), 0)), (std::vector<uint32_t>{5, 3}));
    EXPECT_EQ(ids(associatorsOf(&object(3), 0)), (std::vector<uint32_t>{4}));

    // Only one delayed sequence is kept: the second one names the undeclared sequence Unknown and
    // is skipped.
    ASSERT_EQ(pendingSequences.delayed.size(), 1u);
    const DelayedSequence& delayed = pendingSequences.delayed.front();
    EXPECT_EQ(delayed.executionTime, 12.5f);
    EXPECT_EQ(resolve(delayed.executor), &object(4));
    EXPECT_EQ(ids(delayed.targets), (std::vector<uint32_t>{5, 0, 4}));  // 98 names no object
    EXPECT_EQ(delayed.value, 7);
    ASSERT_EQ(pendingSequences.overPeriod.size(), 1u);
    const SequenceOverPeriod& spread = pendingSequences.overPeriod.front();
    EXPECT_EQ(spread.startTime, 10.0f);
    EXPECT_EQ(spread.period, 4.0f);
    // The line holds the executor, start 10, period 4, total 3, done 1 and three objects; next and
    // remaining are not on the line and come out as 1 and 3 − 1 = 2.
    EXPECT_EQ(spread.total, 3u);
    EXPECT_EQ(spread.done, 1u);
    // Unlike an alias, a sequence keeps the place of the unknown id 97 as an empty handle.
    EXPECT_EQ(ids(spread.objects), (std::vector<uint32_t>{4, 5, 0}));
    EXPECT_EQ(spread.next, 1u);
    EXPECT_EQ(spread.remaining, 2u);
    ASSERT_EQ(pendingSequences.repeats.size(), 1u);
    // REPEAT reads executor 3, start 20, period 6, two counters, a count of 1 and the single
    // object 5.
    EXPECT_EQ(ids(pendingSequences.repeats.front().objects), (std::vector<uint32_t>{5}));
    EXPECT_EQ(resolve(pendingSequences.repeats.front().executor), &object(3));
}

TEST_F(LevelReaderTest, ObjectLinesSetTheirProperties) {
    read(
        "LEVEL 1 \"Standard\"\n"
        "\tPLAYER 2 \"Side\"\n"
        "\t\tCOLOUR_INDEX 6\n"
        "\t\tSTART_CAMERA_POS 1 2 3\n"
        "\t\tSTART_CAMERA_ORIENTATION 0.5 1.5\n"
        "\t\tRECONNAISSANCE 1\n"
        "\t\tFOG_OF_WAR 7\n"
        "\t\tCHARACTER 4 \"Walker\"\n"
        "\t\t\tPOSITION 10.50 2.25 -3\n"
        "\t\t\tORIENTATION 0.1 0.2\n"
        "\t\t\tSCALE 1 2 3\n"
        "\t\t\tAPPEARANCE \"b\" \"WINTER\"\n"
        "\t\t\tITEM \"Iron\" 4.5\n"
        "\t\t\tITEM \"Iron 3\" 9\n"
        "\t\t\tITEM \"Nothing\" 9\n"
        "\t\t\tITEM \"Food\" 2\n"
        "\t\t\tITEM \"Iron\" 5.5\n"
        "\t\t\tRECTANGLE 1 2 3 4\n"
        "\t\t\tRECTANGLE 5 6 7 8\n"
        "\t\t\tTERMINATED\n"
        "\t\t\tPLAYER_TERMINATED\n"
        "\t\t\tDISABLE_COUNT 2\n"
        "\t\t\tSELECTABLE 0\n"
        "\t\t\tTARGETABLE 0\n"
        "\t\t\tRENDERABLE 1\n"
        "\t\t\tINDIVIDUAL_REACTION \"Cheer\"\n"
        "\t\t\tINDIVIDUAL_REACTION \"Cheer\"\n"
        "\t\t\tINDIVIDUAL_REACTION \"Sulk\"\n"
        "\t\t\tUNKNOWN_LINE 1 2 3\n"
        "\t\tEND_CHARACTER\n"
        "\t\tCHARACTER 5 \"Walker\"\n"
        "\t\t\tORIENTATION 0.1 0.2 0.3\n"
        "\t\t\tSUBTYPE \"A\"\n"
        "\t\tEND_CHARACTER\n"
        "\t\tTERRAIN_ZONE 6 \"Field\"\n"
        "\t\t\tTILES 3 1 2 3 4 5 6\n"
        "\t\t\tTILES 5 7 8\n"
        "\t\tEND_TERRAIN_ZONE\n"
        "\tEND_PLAYER\n"
        "END_LEVEL\n");
    GameObject& player = object(2);
    EXPECT_EQ(player.colourIndex, 6);
    EXPECT_EQ(player.flags, 0xE3u);
    EXPECT_EQ(player.startCameraPosition[2], 3.0f);
    EXPECT_EQ(player.startCameraOrientation[1], 1.5f);
    // Two orientation values leave the third at 0; object 5's line with three values sets it to
    // 0.3.
    EXPECT_EQ(player.startCameraOrientation[2], 0.0f);
    GameObject& walker = object(4);
    // The walker has no COLOUR_INDEX line of its own and shows its player's 6.
    EXPECT_EQ(walker.colourIndex, 6);
    EXPECT_EQ(walker.placement.position[0], 10.5f);
    EXPECT_EQ(walker.placement.position[2], -3.0f);
    EXPECT_EQ(walker.placement.orientation[1], 0.2f);
    EXPECT_EQ(walker.placement.orientation[2], 0.0f);
    EXPECT_EQ(walker.scale[1], 2.0f);
    // APPEARANCE "b" "WINTER" matches subtype and tag without regard to letter case: with Default
    // at 0 and A at 1, subtype B is 2, and Winter is appearance 1.
    EXPECT_EQ(walker.subtype, 2);
    EXPECT_EQ(walker.appearance, 1);
    int iron = gameSet.items.find("Iron");
    // Iron is read twice yet has a single entry holding the later value 5.5, and no line here
    // fills indexedItems.
    EXPECT_EQ(walker.items, (std::vector<std::pair<int, float>>{{iron, 5.5f}, {0, 2.0f}}));
    EXPECT_TRUE(walker.indexedItems.empty());
    // Each RECTANGLE line appends its four values rather than replacing the earlier ones.
    EXPECT_EQ(walker.rectangles, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(walker.flags, 0x8Cu);
    EXPECT_EQ(walker.disableCount, 2);
    // Each INDIVIDUAL_REACTION adds an entry, repeats included, while the undeclared Sulk adds
    // none; UNKNOWN_LINE is passed over without error.
    EXPECT_EQ(walker.individualReactions, (std::vector<int>{0, 0}));
    EXPECT_EQ(object(5).placement.orientation[2], 0.3f);
    EXPECT_EQ(object(5).subtype, 1);
    // Each TILES line appends pairs: the first adds three, and the second, though its count is 5,
    // adds only {7, 8}.
    EXPECT_EQ(object(6).zoneTiles,
              (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {3, 4}, {5, 6}, {7, 8}}));
}

TEST_F(LevelReaderTest, TheSaveEditionDecidesHowPlayerNamesAreRead) {
    const std::string players =
        "\tNAME 3 72 105 33\n"
        "\tPLAYER 2 \"Side\"\n\t\tNAME 3 72 105 33\n\tEND_PLAYER\n"
        "\tPLAYER 3 \"Side\"\n\t\tNAME 9 65 66\n\tEND_PLAYER\n"
        "\tPLAYER 4 \"Side\"\n\t\tNAME \"Al\xE9\"\n\tEND_PLAYER\n";
    // NEXT_UNIQUE_ID before LEVEL marks the second edition, where a player's name is a count
    // followed by code units: 3 72 105 33 gives "Hi!", and 9 65 66 stops after the two units
    // present.
    read("NEXT_UNIQUE_ID 10\nPART_OF_CAMPAIGN 2 67 68\nSERVER_NAME 1 83\nLEVEL 1 \"Standard\"\n" + players +
         "END_LEVEL\n");
    EXPECT_EQ(world.saveEdition, 2);
    EXPECT_EQ(world.nextUniqueId, 10u);
    EXPECT_EQ(*world.level->name, u"3");  // only players' names are code units
    EXPECT_EQ(*object(2).name, u"Hi!");
    EXPECT_EQ(*object(3).name, u"AB");
    EXPECT_EQ(*object(4).name, u"");  // a count that is no number reads as 0
    EXPECT_EQ(*world.campaignName, u"CD");
    EXPECT_EQ(*world.serverName, u"S");

    // NEXT_UNIQUE_ID inside LEVEL marks the first edition: names are quoted text, so player 2
    // keeps only the word 3, the byte E9 becomes U+00E9, and PART_OF_CAMPAIGN sets no campaign
    // name.
    read("PART_OF_CAMPAIGN 2 67 68\nLEVEL 1 \"Standard\"\n\tNEXT_UNIQUE_ID 20\n" + players + "END_LEVEL\n");
    EXPECT_EQ(world.saveEdition, 1);
    EXPECT_EQ(world.nextUniqueId, 20u);
    EXPECT_EQ(*object(2).name, u"3");
    EXPECT_EQ(*object(4).name, u"Al\u00E9");
    EXPECT_FALSE(world.campaignName.has_value());

    read("LEVEL 1 \"Standard\"\n" + players + "END_LEVEL\n");
    EXPECT_EQ(world.saveEdition, 1) << "a file without NEXT_UNIQUE_ID keeps the edition";
}

TEST_F(LevelReaderTest, TheExtensionSetsOrClearsTheSavegameFlag) {
    struct Case {
        const char* path;
        bool before;
        bool after;
        const char* baseName;
    } cases[] = {
        {"Save_Games\\a.sav", false, true, "a"},
        {"Save_Games\\a.lvl", true, false, "a"},
        {"Save_Games\\x.SAV", false, false, "x"},
        {"Save_Games\\x.LVL", true, true, "x"},
        {"Save_Games\\plain", true, true, "plain"},
        {"Save_Games\\v1.sav\\plain", false, false, "plain"},
        {"Save_Games\\two.dots.sav", false, true, "two.dots"},
    };
    // Only a lower-case .sav or .lvl ending changes the flag, .sav setting it and .lvl clearing
    // it; other endings, and a dot in a folder name, leave it as it was, while baseName drops the
    // folders and only the last extension.
    for (const Case& c : cases) {
        // The flag is preset to the value the opposite extension would give, so an unchanged flag
        // is visible.
        levelFile.isSavegame = c.before;
        read("LEVEL 1 \"Standard\"\nEND_LEVEL\n", c.path);
        EXPECT_EQ(levelFile.isSavegame, c.after) << c.path;
        EXPECT_EQ(levelFile.baseName, c.baseName) << c.path;
        EXPECT_EQ(levelFile.path, c.path);
    }
}

TEST_F(LevelReaderTest, TimeValuesAreReadAndTheStoredLockCountLowered) {
    struct Case {
        const char* lockLine;
        int32_t lockCount;
    } cases[] = {
        {"LOCK_COUNT 1", 0}, {"LOCK_COUNT 3", 2}, {"LOCK_COUNT 0", 0}, {"", 0}, {"LOCK_COUNT -2", -3}};
    // The stored count is lowered by one, except that 0, or no LOCK_COUNT line at all, stays 0: 3
    // gives 2, 1 gives 0 and -2 gives -3.
    for (const Case& c : cases) {
        read(
            "TIME_MANAGER_STATE\n\tCURRENT_TIME 93.25\n\tPREVIOUS_TIME 93.2\n\tELAPSED_TIME 0.05\n\tPAUSED "
            "1\n\t" +
            std::string(c.lockLine) +
            "\nEND_TIME_MANAGER_STATE\nUPDATE_ID 12\nNEXT_UPDATE_TIME_STAMP 95.5\n" +
            "GAME_TYPE 4294967295\nLEVEL 1 \"Standard\"\nEND_LEVEL\n");
        EXPECT_EQ(timeManager.lockCount, c.lockCount) << c.lockLine;
        EXPECT_EQ(timeManager.currentTime, 93.25f);
        EXPECT_EQ(timeManager.previousTime, 93.2f);
        EXPECT_EQ(timeManager.elapsedTime, 0.05f);
        EXPECT_EQ(timeManager.paused, 1);
        EXPECT_EQ(world.updateId, 12);
        EXPECT_EQ(world.nextUpdateTimeStamp, 95.5f);
        // GAME_TYPE takes the full unsigned 32-bit range.
        EXPECT_EQ(world.gameType, 4294967295u);
    }
}

// The blocks of orders, parameters, AI and clients are read by their own readers, so nothing
// inside them is taken for a line of the object or the file.
TEST_F(LevelReaderTest, NothingInsideTheRunningStateBlocksIsTakenForAnObjectLine) {
    read(
        "LEVEL 1 \"Standard\"\n"
        "\tPLAYER 2 \"Side\"\n"
        "\t\tCHARACTER 4 \"Walker\"\n"
        "\t\t\tORDER_CONFIGURATION\n\t\t\t\tPOSITION 9 9 9\n\t\t\t\tORDER \"x\"\n\t\t\t\tEND_ORDER\n"
        "\t\t\tend_order_configuration\n"
        "\t\t\tPARAM_BLOCK\n\t\t\t\tSCALE 9 9 9\n\t\t\tEND_OF_PARAM_BLOCK\n"
        "\t\t\tPOSITION 1 2 3\n"
        "\t\tEND_CHARACTER\n"
        "\t\tAI_CONTROLLER\n\t\t\tFOG_OF_WAR 1\n\t\tEnd_AI_Controller\n"
        "\tEND_PLAYER\n"
        "END_LEVEL\n"
        "CLIENT_STATE 2\nLOCK_COUNT 5\nGAME_TYPE 7\nEND_CLIENT_STATE\n");
    // POSITION and SCALE inside the order and parameter blocks leave the character alone; only the
    // POSITION after them reaches it.
    EXPECT_EQ(object(4).placement.position[0], 1.0f);
    EXPECT_EQ(object(4).scale[0], 1.0f);
    // FOG_OF_WAR inside the AI block does not change the player's flags.
    EXPECT_EQ(object(2).flags, 0xE0u);
    // LOCK_COUNT and GAME_TYPE inside CLIENT_STATE belong to the client state, so the time manager
    // and the world keep 0; the lower- and mixed-case end lines still close their blocks.
    EXPECT_EQ(timeManager.lockCount, 0);
    EXPECT_EQ(world.gameType, 0u);
    EXPECT_EQ(world.clientStates.size(), 1u);
}

TEST_F(LevelReaderTest, LinesNamingNothingAreSkipped) {
    // The status and offer with the unknown object 77 and the alias with the undeclared name
    // Nobody are skipped without a fatal error.
    read(
        "LEVEL 1 \"Standard\"\n"
        "\tDIPLOMATIC_STATUS_BETWEEN 2 77 \"Allied\"\n"
        "\tDIPLOMATIC_OFFER 77 2 \"Allied\"\n"
        "\tALIAS \"Nobody\" 1 2\n"
        "\tPLAYER 2 \"Side\"\n"
        "\t\tASSOCIATE \"Nothing\" 1 1\n"
        "\t\tASSOCIATE \"Workplace\" -4 1\n"
        "\t\tASSOCIATE \"Workplace\" 99 1\n"
        "\tEND_PLAYER\n"
        "END_LEVEL\n");
    EXPECT_TRUE(world.statuses.empty());
    EXPECT_TRUE(world.offers.empty());
    EXPECT_TRUE(world.aliasMembers[0].empty());
    // Of the three ASSOCIATE lines, with an undeclared category, a negative count and a count of
    // 99 over one id, only a single link to object 1 remains.
    EXPECT_EQ(ids(associatesOf(&object(2), 0)), (std::vector<uint32_t>{1}));
}

// With repeated ids every block of an id fills the first object of that id below the block's parent
// (the parent itself when the id is its own).
TEST_F(LevelReaderTest, RepeatedIdsFillTheFirstObjectOfTheIdBelowTheParent) {
    read(
        "LEVEL 1 \"Standard\"\n"
        "\tPLAYER 2 \"Side\"\n"
        "\t\tCHARACTER 2 \"Walker\"\n\t\t\tPOSITION 5 0 0\n\t\tEND_CHARACTER\n"
        "\tEND_PLAYER\n"
        "\tPLAYER 3 \"Side\"\n"
        "\t\tCHARACTER 4 \"Walker\"\n\t\t\tPOSITION 1 0 0\n\t\tEND_CHARACTER\n"
        "\t\tCHARACTER 4 \"Walker\"\n\t\t\tSCALE 2 2 2\n\t\tEND_CHARACTER\n"
        "\tEND_PLAYER\n"
        "END_LEVEL\n");
    // The POSITION inside CHARACTER 2 under PLAYER 2 lands on the player, whose own id is 2, and
    // the character keeps 0.
    EXPECT_EQ(object(2).placement.position[0], 5.0f);
    EXPECT_EQ(object(2).children[0]->placement.position[0], 0.0f);
    const std::vector<GameObject*>& fours = object(3).children;
    // Both CHARACTER 4 blocks fill the first object 4, which gets POSITION 1 and SCALE 2, while
    // the second keeps scale 1.
    EXPECT_EQ(fours[0]->placement.position[0], 1.0f);
    EXPECT_EQ(fours[0]->scale[0], 2.0f);
    EXPECT_EQ(fours[1]->scale[0], 1.0f);
}

// A second LEVEL block makes a new level object; pass 1 then finds nothing of the first block
// below it and reads that block, nested blocks included, without effect.
TEST_F(LevelReaderTest, ABlockWhoseObjectIsNotFoundIsReadWithoutEffect) {
    read(
        "LEVEL 1 \"Standard\"\n"
        "\tPLAYER 2 \"Side\"\n\t\tPOSITION 3 3 3\n"
        "\t\tCHARACTER 4 \"Walker\"\n\t\t\tPOSITION 4 4 4\n\t\tEND_CHARACTER\n"
        "\tEND_PLAYER\n"
        "END_LEVEL\n"
        "LEVEL 9 \"Standard\"\n"
        "\tPLAYER 10 \"Side\"\n\t\tPOSITION 7 7 7\n\tEND_PLAYER\n"
        "END_LEVEL\n");
    // Level 9 replaced level 1, so object 4 is gone and only the second block's values are seen.
    EXPECT_EQ(world.level->id, 9u);
    EXPECT_EQ(object(10).placement.position[0], 7.0f);
    EXPECT_EQ(findObjectById(4), nullptr);
}

TEST_F(LevelReaderTest, BrokenFilesEndInTheirFatalErrors) {
    struct Case {
        const char* body;
        const char* message;
    } cases[] = {
        {"LEVEL 1 \"Nowhere\"\nEND_LEVEL\n", "Something not found."},
        {"LEVEL 1\n\tCHARACTER 2 \"Nobody\"\n\tEND_CHARACTER\nEND_LEVEL\n", "Something not found."},
        {"LEVEL 1\n\tCHARACTER 2 \"Walker\"\n\t\tSUBTYPE \"C\"\n\tEND_CHARACTER\nEND_LEVEL\n",
         "Something not found."},
        {"LEVEL 1\n\tCHARACTER 2 \"Walker\"\n\t\tAPPEARANCE \"A\" \"Summer\"\n\tEND_CHARACTER\nEND_LEVEL\n",
         "Something not found."},
        {"LEVEL 1\n\tCHARACTER 2 \"Walker\"\n\t\tAPPEARANCE \"C\" \"Winter\"\n\tEND_CHARACTER\nEND_LEVEL\n",
         "Something not found."},
        {"LEVEL 1\n\tPLAYER 2\n\tEND_PLAYER\n\tDIPLOMATIC_STATUS_BETWEEN 1 2 \"Wary\"\nEND_LEVEL\n",
         "Something not found."},
        {"LEVEL 1\n\tDIPLOMATIC_OFFER 77 78 \"Wary\"\nEND_LEVEL\n", "Something not found."},
        {"LEVEL 1\n\tPLAYER 2\n\tEND_LEVEL\n", "UEOF"},
        {"LEVEL 1\n\tPLAYER 2\n", "UEOF"},
        {"PREDEC\n\tCHARACTER \"Walker\" 3 1\n", "UEOF"},
        {"PREDEC\n\tCHARACTER \"Walker\" 1 1\n", "UEOF"},
        {"LEVEL 1\n\tPLAYER 2\n\t\tPARAM_BLOCK\n\tEND_PLAYER\nEND_LEVEL\n", "UEOF"},
        {"LEVEL 1\nEND_LEVEL\nCLIENT_STATE 1\n", "UEOF"},
    };
    // Undeclared definitions, subtypes, tags and status names are fatal, even Wary on an offer
    // between unknown objects; a block or PREDEC left open, or END_PLAYER inside PARAM_BLOCK,
    // reads on to UEOF.
    for (const Case& c : cases) EXPECT_EQ(failure(c.body), c.message) << c.body;
}

TEST_F(LevelReaderTest, ASubtypeLessDefinitionStillKnowsDefault) {
    // Object 2 names no definition and takes Standard, which still accepts Default as appearance
    // and default as subtype, both 0.
    read(
        "LEVEL 1\n\tCHARACTER 2\n\t\tAPPEARANCE \"Default\" \"Default\"\n\t\tSUBTYPE \"default\"\n"
        "\tEND_CHARACTER\nEND_LEVEL\n");
    EXPECT_EQ(object(2).subtype, 0);
}

TEST_F(LevelReaderTest, OnlyTheFirstGameSetLineLoadsAGameSet) {
    // The second set declares Others but not Heroes, so Heroes resolving shows the first set
    // stayed loaded.
    write("Other.gs", "DECLARE_ALIAS \"Others\"\n");
    read(
        "GAME_SET \"Veldmark Game Set\\Other.gs\"\nLEVEL 1 \"Standard\"\n\tALIAS \"Heroes\" 1 "
        "1\nEND_LEVEL\n");
    EXPECT_EQ(levelFile.gameSetPath, "Veldmark Game Set\\multi-player extensions.cpp");
    EXPECT_EQ(ids(world.aliasMembers[0]), (std::vector<uint32_t>{1}));
    EXPECT_EQ(
        trace.text(),
        "WARNING: Level \"Save_Games\\Test.lvl\" names a second game set \"Veldmark Game Set\\Other.gs\"; "
        "ignored.\n");
    // 384 characters is one past the 383 the message allows.
    std::string longPath(384, 'x');
    EXPECT_EQ(fatalMessageOf([&] { readLevel(("GAME_SET \"" + longPath + "\"\n").c_str(), "a.lvl"); }),
              "Level \"a.lvl\": the game set path is longer than 383 characters.");
}

TEST_F(LevelReaderTest, DeeplyNestedBlocksNeedNoDeepStack) {
    // Twenty thousand PROP blocks each open inside the last, with every END_PROP at the end, so a
    // reader recursing once per block would need that depth of stack.
    const int depth = 20000;
    std::string body = "LEVEL 1 \"Standard\"\n";
    for (int i = 0; i < depth; ++i) body += "PROP " + std::to_string(10 + i) + "\nPOSITION 1 2 3\n";
    for (int i = 0; i < depth; ++i) body += "END_PROP\n";
    body += "END_LEVEL\n";
    read(body);
    // The ids run from 10 to 20009, so the deepest is 10 + 20000 − 1.
    GameObject* deepest = findObjectById(10 + depth - 1);
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->placement.position[1], 2.0f);
    clearWorld();
}

TEST_F(LevelReaderTest, TheTileGridIsBuiltForTheMapAfterLoading) {
    allocateMap(10, 10);  // a map made before the level, as for a new empty level
    read(
        "LEVEL 1 \"Standard\"\n"
        "\tPLAYER 2 \"Side\"\n"
        "\t\tCHARACTER 4 \"Walker\"\n\t\t\tPOSITION 12 0 7\n\t\tEND_CHARACTER\n"
        "\tEND_PLAYER\n"
        "END_LEVEL\n");
    ASSERT_TRUE(world.tileGrid.exists);
    // The grid is built after reading, for the 10×10 map that existed before the level, and the
    // character is found on its tile.
    EXPECT_EQ(world.tileGrid.columns, 10);
    EXPECT_EQ(world.tileGrid.at(2, 1)->objects.first, &object(4));
}

// ---- The start screen's choice ----

class LevelStartTest : public LevelReaderTest {
  protected:
    void SetUp() override {
        LevelReaderTest::SetUp();
        // Both start files carry the standard header: Start.lvl holds level 1, player 2 with Guard
        // 3 and player 4, and Start.sav only the level.
        game.write("saved/Maps/Map_Textures/All_Textures.dat",
                   "TEXTURE_GROUP \"Grass\"\n\tTEXTURE \"g.tga\" 0 0 64 64 1\n\tEND_TEXTURE\nEND_GROUP\n");
        game.write("saved/Save_Games/Start.lvl",
                   kHeader +
                       "LEVEL 1 \"Standard\"\n\tPLAYER 2 \"Side\"\n\t\tCHARACTER 3 \"Guard\"\n"
                       "\t\tEND_CHARACTER\n\tEND_PLAYER\n\tPLAYER 4 \"Side\"\n\tEND_PLAYER\nEND_LEVEL\n");
        game.write("saved/Save_Games/Start.sav", kHeader + "LEVEL 1 \"Standard\"\nEND_LEVEL\n");
    }
};

TEST_F(LevelStartTest, TheNewEmptyLevelIsTheEmptyMapAndTheNewLevelFile) {
    StartLoadingScreen();
    // The new empty level is loaded without play, so the game does not run and no event is sent.
    LevelStart start = startChosenLevel(kNewLevelPath, true, false);
    EXPECT_TRUE(start.levelLoaded);
    EXPECT_FALSE(start.gameRunning);
    EXPECT_EQ(terrain.width, 128u);
    EXPECT_EQ(terrain.height, 128u);
    EXPECT_EQ(world.tileGrid.columns, 128);
    EXPECT_EQ(world.humanPlayers.size(), 8u);
    // The new map is 128 tiles square and the tile grid follows it; the last loading line marks
    // the end of the savegame load.
    EXPECT_EQ(loadingLines().back(), "Savegame loaded!\n");
    EXPECT_TRUE(events.empty());
}

TEST_F(LevelStartTest, PlayingALevelStartsItAndMakesItASavegame) {
    LevelStart start = startChosenLevel("Save_Games\\Start.lvl", false, true);
    EXPECT_TRUE(start.gameRunning);
    EXPECT_TRUE(levelFile.isSavegame);
    // OnLevelStart goes to every object in tree order: level 1, player 2, its Guard 3, then player
    // 4; playing a .lvl also turns it into a savegame.
    EXPECT_EQ(events, (std::vector<std::pair<uint32_t, int>>{
                          {1, kOnLevelStart}, {2, kOnLevelStart}, {3, kOnLevelStart}, {4, kOnLevelStart}}));
    EXPECT_EQ(world.controlledClient, nullptr);  // the level has no client states
}

TEST_F(LevelStartTest, LoadingWithoutPlayLeavesTheLevelAsItIs) {
    struct Case {
        const char* path;
        bool play;
        bool savegame;
    } cases[] = {{"Save_Games\\Start.lvl", false, false}, {"Save_Games\\Start.sav", true, true}};
    for (const Case& c : cases) {
        events.clear();
        // A .lvl loaded without play stays a level, and a played .sav runs but sends no
        // OnLevelStart.
        LevelStart start = startChosenLevel(c.path, false, c.play);
        EXPECT_EQ(start.gameRunning, c.play) << c.path;
        EXPECT_EQ(levelFile.isSavegame, c.savegame) << c.path;
        EXPECT_TRUE(events.empty()) << c.path;
    }
}

}  // namespace
