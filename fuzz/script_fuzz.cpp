// Script lines made of arbitrary text must be read and run to a result or to a fatal error, never to
// a crash or a hang. A small game set (equations and finder definitions to call, names to name) and
// a small world on a small map are made once. Each line of the input is read as a value determiner,
// an object finder and a position determiner, and each is run; then the whole input is read as the
// body of an equation, of a finder definition and of an action block, and those are run too.
//
// Lines are cut to their first 12 words: each FINDER_NEAREST_TO_SATISFY on a line runs its
// condition for every object around, so deep nesting on one line multiplies running time without
// reaching any new code.

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_fatal.h"
#include "fuzz/fuzz_folder.h"
#include "gameset/gameset.h"
#include "script/reading.h"
#include "script/script.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

const char* const kGameSet = R"(
DECLARE_ITEM "Iron"
DEFINE_VALUE "Ten" 10
APPEARANCE_TAG "Winter"
DECLARE_ALIAS "Heroes"
ASSOCIATE_CATEGORY "Home"
VALUE_TAG "Strength"
ORDER_CATEGORY "Civil"
TASK_CATEGORY "Labour"
COMMISSION "Statue"
END_COMMISSION
DECLARE_ATTACHMENT_POINT_TYPE "Hand"
DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "Neutral"
	STATUS "Enemy"
END_DIPLOMATIC_LADDER
DEFAULT_VALUE_TAG_INTERPRETATION "Strength" ITEM_VALUE "Iron" FINDER_SELF
LEVEL "Land"
END_LEVEL
PLAYER "Side"
END_PLAYER
CHARACTER "Walker"
	ITEM "Iron" 3
	INTERPRET_VALUE_TAG_AS "Strength" EQUATION_RESULT "Twice Iron" FINDER_SELF
END_CHARACTER
BUILDING "Hut"
	BUILDING_TYPE RURAL
END_BUILDING
EQUATION "Twice Iron"
	ENODE MULTIPLICATION
		ENODE CONSTANT 2
		ENODE ITEM_VALUE "Iron" FINDER_SELF
END_EQUATION
EQUATION "Is Character"
	ENODE OBJECT_CLASS CHARACTER FINDER_CANDIDATE
END_EQUATION
EQUATION "Forever"
	ENODE EQUATION_RESULT "Forever" FINDER_SELF
END_EQUATION
OBJECT_FINDER_DEFINITION "Heroes"
	FINDER_ALIAS "Heroes"
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Best"
	FINDER_GRADE_SELECT BY_HIGHEST "Twice Iron" CONSTANT 2
		FINDER_SUBORDINATES OF_CLASS CHARACTER
			FINDER_LEVEL
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Loop"
	FINDER_RESULTS "Loop"
END_OBJECT_FINDER_DEFINITION
ORDER "Work"
	IN_ORDER_CATEGORY "Civil"
	USE_TASK "Dig"
END_ORDER
TASK "Dig"
	CLASS_TYPE MOVE
	IN_TASK_CATEGORY "Labour"
END_TASK
)";

CObjectDefinition& definition(int objectClass, const char* name) {
    return gameSet.definitions[size_t(findDefinition(objectClass, name))];
}

GameObject* place(GameObject* object, float x, float z, float yaw) {
    object->placement.position[0] = x;
    object->placement.position[2] = z;
    object->placement.orientation[1] = yaw;
    return object;
}

// Two players with a few characters and a hut on a 50 × 50 m map, one of them busy with an order.
void makeWorld() {
    static const FuzzFolder folder("script-fuzz");
    writeFuzzFile(folder.root / "saved" / "Veldmark Game Set" / "S.gs", kGameSet);
    settings = Settings{};
    settings.gameDir = folder.root.string();
    settings.gameSetVersion = 2;
    loadGameSet("Veldmark Game Set\\S.gs");
    allocateMap(12, 12);
    terrain.edge = 1;
    clearWorld();
    GameObject* level = createObject(definition(kLevel, "Land"), nullptr, 1);
    setLevelObject(level);
    GameObject* first = createObject(definition(kPlayer, "Side"), level, 2);
    GameObject* second = createObject(definition(kPlayer, "Side"), level, 3);
    GameObject* walker = place(createObject(definition(kCharacter, "Walker"), first, 4), 10, 10, 0.5f);
    GameObject* hut = place(createObject(definition(kBuilding, "Hut"), first, 5), 12, 14, 0);
    place(createObject(definition(kCharacter, "Walker"), hut, 6), 12, 14, 2);
    GameObject* enemy = place(createObject(definition(kCharacter, "Walker"), second, 7), 30, 20, 1);
    setDiplomaticStatus(first, second, 2);
    addToAlias(walker, 0);
    addToAlias(enemy, 0);
    associate(walker, 0, hut);
    registerReferencer(enemy, walker);
    OrderInstance& order = enemy->orderQueue.emplace_back();
    order.order = &gameSet.orderDefinitions[0];
    TaskInstance& task = order.tasks.emplace_back();
    task.task = &gameSet.taskDefinitions[0];
    task.target = handleOf(walker);
    task.destinations.push_back({20, 20});
    world.editorSelection = {handleOf(walker), handleOf(hut)};
    rebuildTileGrid();
}

// The input with every line cut to its first 12 words.
std::string shortLines(const std::string& input) {
    std::string out;
    int words = 0;
    bool inWord = false;
    for (char c : input) {
        if (c == '\n' || c == '\r') {
            words = 0;
            inWord = false;
            out += c;
            continue;
        }
        bool space = c == ' ' || c == '\t';
        if (!space && !inWord && ++words > 12) continue;
        if (words > 12) continue;
        inWord = !space;
        out += c;
    }
    return out;
}

ScriptContext contextOf(uint32_t self) {
    ScriptContext context;
    context.self = handleOf(findObjectById(self));
    context.candidate = handleOf(findObjectById(6));
    context.chainOriginalSelf = handleOf(findObjectById(7));
    return context;
}

template <class Action>
void survivingFatalErrors(Action&& action) {
    try {
        action();
    } catch (const FuzzFatal&) {
    }
}

void runFinder(CFinder& finder, const ScriptContext& context) {
    finder.start(context);
    for (int i = 0; i < 64 && finder.next(); ++i) {
    }
}

void readLines(const std::string& text, const ScriptContext& context) {
    auto line = std::make_unique<TextLine>();
    for (const char* position = text.c_str(); *position;) {
        position = line->read(position);
        survivingFatalErrors([&] {
            WordCursor words(line->words, line->count);
            readValue(words)->evaluate(context);
        });
        survivingFatalErrors([&] {
            WordCursor words(line->words, line->count);
            runFinder(*readFinder(words), context);
        });
        survivingFatalErrors([&] {
            WordCursor words(line->words, line->count);
            Placement placement;
            readPosition(words)->compute(context, placement);
        });
    }
}

void readBlocks(const std::string& text, const ScriptContext& context) {
    survivingFatalErrors([&] {
        ScriptLines lines(text.c_str());
        if (std::unique_ptr<CValue> root = readEquationNode(lines)) root->evaluate(context);
    });
    survivingFatalErrors([&] {
        ScriptLines lines(text.c_str());
        if (std::unique_ptr<CFinder> root = readFinderDefinitionLine(lines)) runFinder(*root, context);
    });
    survivingFatalErrors([&] {
        ScriptLines lines(text.c_str());
        runSequence(readActionBlock(lines), context);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* nowhere = std::fopen("/dev/null", "w");
    throwOnFatalErrors();
    setTraceStream(nowhere);
    static const bool made = (makeWorld(), true);
    (void)made;
    if (size > 4096) return 0;
    std::string text = shortLines(std::string(reinterpret_cast<const char*>(data), size));
    // Both editions read OBJECT_ID differently.
    settings.gameSetVersion = size % 2 ? 1 : 2;
    seedRandom(uint32_t(size));
    ScriptContext context = contextOf(size % 3 ? 4 : 7);
    readLines(text, context);
    readBlocks(text, context);
    gameSet.unknownValueNames.clear();
    gameSet.unknownFinderNames.clear();
    gameSet.unknownPositionNames.clear();
    gameSet.unknownActionNames.clear();
    return 0;
}
