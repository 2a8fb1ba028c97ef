#pragma once
// A small world for the script tests: three players, characters and buildings at known places on a
// 100 × 100 m map with a slope and a submerged tile, aliases, associations and diplomacy, and a game
// set with equations and finder definitions to call. Helpers read one line of script words and run
// it with a context whose `self` is an object given by id.
//
// Ids and places (x, z in metres; every object stands at height 0 unless its line says so):
//   1 LEVEL "Land"
//     10 PLAYER "Side"            allied with 30, enemy of 20
//       11 CHARACTER "Walker"     (10, 10) yaw 0, own Iron 5, in "Heroes", Home: 13
//       12 CHARACTER "Walker"     (20, 10) yaw π/2
//       13 BUILDING "Hut"         (12, 12)
//         14 CHARACTER "Walker"   (12, 12)
//     20 PLAYER "Side"
//       21 CHARACTER "Walker"     (14, 10), in "Heroes"
//       22 CHARACTER "Walker"     (40, 40), disabled
//       23 PROP "Rock"            (11, 11)
//     30 PLAYER "Side"
//       31 CHARACTER "Walker"     (13, 13)
//     40 MARKER "Flag"            (50, 50)

#include <memory>
#include <string>
#include <vector>

#include "script/reading.h"
#include "script/script.h"
#include "shell/random.h"
#include "terrain/terrain.h"
#include "tests/unit/gameset/gameset_test_support.h"
#include "world/world.h"

inline const char* const kScriptGameSet = R"(
DECLARE_ITEM "Iron"
DEFINE_VALUE "Farm Yield" 3.5
APPEARANCE_TAG "Winter"
DECLARE_ALIAS "Heroes"
DECLARE_ALIAS "Guards"
ASSOCIATE_CATEGORY "Home"
VALUE_TAG "Strength"
VALUE_TAG "Speed"
ORDER_CATEGORY "Civil"
TASK_CATEGORY "Labour"
TASK_CATEGORY "War"
COMMISSION "Statue"
END_COMMISSION
DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "Friendly"
	STATUS "Neutral"
	STATUS "Enemy"
END_DIPLOMATIC_LADDER
DEFAULT_DIPLOMATIC_STATUS "Friendly"
DEFAULT_VALUE_TAG_INTERPRETATION "Speed" CONSTANT 7

LEVEL "Land"
END_LEVEL
PLAYER "Side"
END_PLAYER
CHARACTER "Walker"
	ITEM "Iron" 3
	INTERPRET_VALUE_TAG_AS "Strength" EQUATION_RESULT "Double Iron" FINDER_SELF
END_CHARACTER
BUILDING "Hut"
	BUILDING_TYPE RURAL
END_BUILDING
PROP "Rock"
END_PROP
MARKER "Flag"
END_MARKER

EQUATION "Double Iron"
	ENODE MULTIPLICATION
		ENODE CONSTANT 2
		ENODE ITEM_VALUE "Iron" FINDER_SELF
END_EQUATION
EQUATION "Is Character"
	ENODE OBJECT_CLASS CHARACTER FINDER_CANDIDATE
END_EQUATION
EQUATION "Candidate Iron"
	ENODE ITEM_VALUE "Iron" FINDER_CANDIDATE
END_EQUATION
EQUATION "Candidate Id"
	ENODE OBJECT_ID FINDER_CANDIDATE
END_EQUATION
EQUATION "Yes"
	ENODE CONSTANT 1
END_EQUATION
INDEV_EQUATION "Later"
	ENODE EQUATION_RESULT "Defined Below" FINDER_SELF
END_EQUATION
EQUATION "Defined Below"
	ENODE CONSTANT 42
END_EQUATION

OBJECT_FINDER_DEFINITION "Heroes"
	FINDER_ALIAS "Heroes"
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Characters Of Self"
	FINDER_SUBORDINATES OF_CLASS CHARACTER
		FINDER_PLAYER
END_OBJECT_FINDER_DEFINITION
)";

class ScriptTest : public GameSetTest {
protected:
    ScriptContext context;  // `self` is set by the helpers

    void SetUp() override {
        GameSetTest::SetUp();
        write("Main.gs", std::string(kScriptGameSet) + extraGameSet());
        load();
        clearWorld();
        world.nextUniqueId = 1000;
        makeMap();
        makeWorld();
        rebuildTileGrid();
        seedRandom(1);
    }
    void TearDown() override {
        commandSequenceSwitch = false;
        clearWorld();
        FreeMap();
        GameSetTest::TearDown();
    }

    // More game set text for a test suite of its own.
    virtual std::string extraGameSet() const { return ""; }

    // 22 × 22 tiles with an edge of one: a playable area of 100 × 100 m whose ground rises 0.25 m
    // a tile eastwards; the terrain tile under (72.5, 72.5) is submerged.
    static void makeMap() {
        allocateMap(22, 22);
        terrain.edge = 1;
        for (uint32_t row = 0; row <= 22; ++row)
            for (uint32_t column = 0; column <= 22; ++column) setHeightValue(row * 23 + column, uint8_t(column));
        Tile& wet = terrain.tile(uint32_t(72.5f / 5 + 1), uint32_t(22 - (1 + 72.5f / 5)));
        wet.lake = 0;
        wet.submerged = 1;
        wet.waterLevel = 9.0f;
    }

    static CObjectDefinition& def(int objectClass, const char* name) {
        return gameSet.definitions[size_t(findDefinition(objectClass, name))];
    }
    static GameObject* at(GameObject* object, float x, float z, float yaw = 0.0f) {
        object->placement.position[0] = x;
        object->placement.position[2] = z;
        object->placement.orientation[1] = yaw;
        return object;
    }
    static GameObject* make(int objectClass, const char* name, GameObject* parent, uint32_t id) {
        return createObject(def(objectClass, name), parent, id);
    }
    static GameObject* object(uint32_t id) { return findObjectById(id); }
    static int index(const GrowStringList& list, const char* name) { return list.find(name); }

    static void makeWorld() {
        GameObject* level = make(kLevel, "Land", nullptr, 1);
        setLevelObject(level);
        GameObject* p1 = make(kPlayer, "Side", level, 10);
        GameObject* p2 = make(kPlayer, "Side", level, 20);
        GameObject* p3 = make(kPlayer, "Side", level, 30);
        GameObject* hero = at(make(kCharacter, "Walker", p1, 11), 10, 10);
        at(make(kCharacter, "Walker", p1, 12), 20, 10, 3.14159265f / 2);
        GameObject* hut = at(make(kBuilding, "Hut", p1, 13), 12, 12);
        at(make(kCharacter, "Walker", hut, 14), 12, 12);
        GameObject* enemy = at(make(kCharacter, "Walker", p2, 21), 14, 10);
        at(make(kCharacter, "Walker", p2, 22), 40, 40)->disableCount = 1;
        at(make(kProp, "Rock", p2, 23), 11, 11);
        at(make(kCharacter, "Walker", p3, 31), 13, 13);
        at(make(kMarker, "Flag", level, 40), 50, 50);
        setItem(hero, index(gameSet.items, "Iron"), 5.0f);
        addToAlias(hero, index(gameSet.aliases, "Heroes"));
        addToAlias(enemy, index(gameSet.aliases, "Heroes"));
        associate(hero, index(gameSet.associateCategories, "Home"), hut);
        setDiplomaticStatus(p1, p2, index(gameSet.diplomaticStatuses, "Enemy"));
        setDiplomaticStatus(p1, p3, index(gameSet.diplomaticStatuses, "Allied"));
    }

    // The context with `self` the object of that id (0: none).
    ScriptContext selfIs(uint32_t id) const {
        ScriptContext with = context;
        with.self = handleOf(id ? object(id) : nullptr);
        return with;
    }

    // One line of words, tokenized as game set lines are.
    struct Line {
        std::unique_ptr<TextLine> text = std::make_unique<TextLine>();
        explicit Line(const std::string& words) { text->read(words.c_str()); }
        WordCursor cursor() const { return WordCursor(text->words, text->count); }
    };

    float eval(const std::string& words, uint32_t self = 11) const {
        Line line(words);
        WordCursor cursor = line.cursor();
        std::unique_ptr<CValue> value = readValue(cursor);
        return value->evaluate(selfIs(self));
    }
    static std::vector<uint32_t> idsOf(CFinder& finder, const ScriptContext& with) {
        std::vector<uint32_t> ids;
        finder.start(with);
        while (GameObject* result = finder.next()) ids.push_back(result->id);
        return ids;
    }
    std::vector<uint32_t> find(const std::string& words, uint32_t self = 11) const {
        Line line(words);
        WordCursor cursor = line.cursor();
        std::unique_ptr<CFinder> finder = readFinder(cursor);
        return idsOf(*finder, selfIs(self));
    }
    // The results of a finder definition written in lines, read as the loader reads one.
    std::vector<uint32_t> findDefined(const std::string& lines, uint32_t self = 11) const {
        std::string text = lines + "\nEND_OBJECT_FINDER_DEFINITION\n";
        ScriptLines reader(text.c_str());
        std::unique_ptr<CFinder> finder = readFinderDefinitionLine(reader);
        return idsOf(*finder, selfIs(self));
    }
    Placement place(const std::string& words, uint32_t self = 11) const {
        Line line(words);
        WordCursor cursor = line.cursor();
        std::unique_ptr<CPosition> position = readPosition(cursor);
        Placement out;
        position->compute(selfIs(self), out);
        return out;
    }
};
