#pragma once
// A small game set and an empty world for the world's tests, with helpers that make objects by
// class and definition name and that search the tree the slow way the ids index must agree with.

#include <string>
#include <vector>

#include "script/events.h"
#include "terrain/terrain.h"
#include "tests/support/model_placeholders.h"
#include "tests/unit/gameset/gameset_test_support.h"
#include "world/world.h"

inline const char* const kWorldGameSet = R"(
DECLARE_ITEM "Iron"
APPEARANCE_TAG "Winter"
APPEARANCE_TAG "Ruined"
DECLARE_ALIAS "Heroes"
DECLARE_ALIAS "Guards"
ASSOCIATE_CATEGORY "Workplace"
ASSOCIATE_CATEGORY "Home"
REACTION "Cheer"
END_REACTION
REACTION "Flee"
END_REACTION
DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "Neutral"
	STATUS "Enemy"
END_DIPLOMATIC_LADDER
DEFAULT_DIPLOMATIC_STATUS "Neutral"
LEVEL "Land"
END_LEVEL
PLAYER "Side"
END_PLAYER
CITY "Town"
END_CITY
CHARACTER "Walker"
	ITEM "Iron" 3
	SCALE_APPEARANCE 2 3 4
	PHYSICAL_SUBTYPE "A"
	END_PHYSICAL_SUBTYPE
	PHYSICAL_SUBTYPE "B"
	END_PHYSICAL_SUBTYPE
END_CHARACTER
CHARACTER "Swimmer"
	FLOATS_ON_WATER
END_CHARACTER
CHARACTER "Modelled" "Models\"
	PHYSICAL_SUBTYPE "A" "A\"
		APPEARANCE "Ruined"
			LOAD_ANIMATIONS_FROM "Ruined\"
		END_APPEARANCE
	END_PHYSICAL_SUBTYPE
END_CHARACTER
BUILDING "Hut"
	PHYSICAL_SUBTYPE "B"
	END_PHYSICAL_SUBTYPE
	PHYSICAL_SUBTYPE "C"
	END_PHYSICAL_SUBTYPE
END_BUILDING
MISSILE "Arrow"
END_MISSILE
PROP "Rock"
END_PROP
TERRAIN_ZONE "Field"
END_TERRAIN_ZONE
)";

// Every test starts with the game set above loaded and an empty world (table cursor and next
// unique id at 0, no map, no tile grid), and records every event sent.
class WorldTest : public GameSetTest {
  protected:
    struct SentEvent {
        uint32_t receiver;
        int event;
        ObjectHandle sender;  // the sender context's self; empty without a context
    };
    std::vector<SentEvent> events;

    void SetUp() override {
        GameSetTest::SetUp();
        writePlaceholderModel(game / "saved/Veldmark Game Set/Models/A/Ruined/Default.MESH3");
        write("Main.gs", kWorldGameSet);
        load();
        resetWorld();
        setEventObserver([this](const ScriptContext* sender, GameObject& receiver, int event) {
            events.push_back({receiver.id, event, sender ? sender->self : ObjectHandle{}});
        });
    }
    void TearDown() override {
        setEventObserver({});
        resetWorld();
        FreeMap();
        GameSetTest::TearDown();
    }

    static void resetWorld() {
        clearWorld();
        world.nextUniqueId = 0;
        world.cursor = 0;
        world.saveEdition = 0;
    }

    static CObjectDefinition& def(int objectClass, const std::string& name) {
        return gameSet.definitions[size_t(findDefinition(objectClass, name))];
    }
    static GameObject* make(int objectClass, const std::string& name, GameObject* parent = nullptr,
                            int64_t id = kNewId) {
        return createObject(def(objectClass, name), parent, id);
    }
    // A level object with the id, made the root of the tree.
    static GameObject* makeLevel(uint32_t id = 1) {
        GameObject* level = make(kLevel, "Land", nullptr, id);
        setLevelObject(level);
        return level;
    }

    // The search the id index replaces: depth first from root, each object before its children.
    static GameObject* walkFind(GameObject* root, uint32_t id) {
        GameObject* found = nullptr;
        if (root)
            forEachInTree(*root, [&](GameObject& object) {
                if (!found && object.id == id) found = &object;
            });
        return found;
    }
    static std::vector<uint32_t> childIds(const GameObject* object) {
        std::vector<uint32_t> ids;
        for (const GameObject* child : object->children) ids.push_back(child->id);
        return ids;
    }
    static std::vector<uint32_t> idsOf(const ObjectList& list, ListLinks GameObject::*links) {
        std::vector<uint32_t> ids;
        for (GameObject* object = list.first; object; object = (object->*links).next)
            ids.push_back(object->id);
        return ids;
    }
    static std::vector<uint32_t> idsOf(const std::vector<GameObject*>& objects) {
        std::vector<uint32_t> ids;
        for (const GameObject* object : objects) ids.push_back(object->id);
        return ids;
    }
};
