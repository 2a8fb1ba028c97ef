// Running scripts: finders over a world of 10,000 characters of two enemy players spread over a
// 1,000 × 1,000 m map, and equation trees of depth 20, in nanoseconds per object and per node.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "gameset/gameset.h"
#include "script/reading.h"
#include "script/script.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace {

constexpr int kCharacters = 10000;
constexpr int kMapTiles = 202;  // an edge of one: 200 × 200 tiles, 1,000 × 1,000 m, to play on

const char* const kGameSet = R"(
DECLARE_ITEM "Iron"
DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "Neutral"
	STATUS "Enemy"
END_DIPLOMATIC_LADDER
LEVEL "Land"
END_LEVEL
PLAYER "Side"
END_PLAYER
CHARACTER "Walker"
	ITEM "Iron" 3
END_CHARACTER
EQUATION "Strong"
	ENODE GREATER_THAN
		ENODE ITEM_VALUE "Iron" FINDER_CANDIDATE
		ENODE CONSTANT 2
END_EQUATION
OBJECT_FINDER_DEFINITION "Everyone"
	FINDER_SUBORDINATES OF_CLASS CHARACTER
		FINDER_LEVEL
END_OBJECT_FINDER_DEFINITION
DECLARE_ITEM "Gold"
GAME_EVENT "On Payday"
REACTION "Earn"
	TRIGGERED_BY "On Payday"
	ACTION INCREASE_ITEM "Gold" FINDER_SELF CONSTANT 2
END_REACTION
REACTION "Spend"
	TRIGGERED_BY "On Payday"
	ACTION DECREASE_ITEM "Iron" FINDER_PACKAGE_SENDER CONSTANT 1
	ACTION SET_ITEM "Iron" FINDER_SELF ITEM_VALUE "Gold" FINDER_SELF
END_REACTION
)";

// The game set, and a world whose characters stand on a grid: half of them of each player.
struct ScriptWorld {
    BenchGameSet gameSetFolder{"script", kGameSet};
    GameObject* centre = nullptr;  // a character of the first player in the middle of the map

    ScriptWorld() {
        allocateMap(kMapTiles, kMapTiles);
        terrain.edge = 1;
        clearWorld();
        GameObject* level = createObject(definition(kLevel, "Land"), nullptr, 1);
        setLevelObject(level);
        GameObject* players[2] = {createObject(definition(kPlayer, "Side"), level, 2),
                                  createObject(definition(kPlayer, "Side"), level, 3)};
        setDiplomaticStatus(players[0], players[1], 2);
        for (int i = 0; i < kCharacters; ++i) {
            GameObject* walker = createObject(definition(kCharacter, "Walker"), players[i % 2], 100 + i);
            walker->placement.position[0] = float(i % 100) * 10.0f + 3.0f;
            walker->placement.position[2] = float(i / 100) * 10.0f + 3.0f;
        }
        centre = findObjectById(100 + 50 * 100 + 50);
        rebuildTileGrid();
    }
    ~ScriptWorld() {
        clearWorld();
        FreeMap();
    }
    static CObjectDefinition& definition(int objectClass, const char* name) {
        return BenchGameSet::definition(objectClass, name);
    }
};

ScriptWorld& scriptWorld() {
    static ScriptWorld world;
    return world;
}

std::unique_ptr<CFinder> definedFinder(const std::string& lines) {
    std::string text = lines + "\nEND_OBJECT_FINDER_DEFINITION\n";
    ScriptLines reader(text.c_str());
    return readFinderDefinitionLine(reader);
}

// The nearest enemy character within the radius (metres), among every character gathered.
void BM_NearestEnemyWithinRadius(benchmark::State& state) {
    ScriptWorld& bench = scriptWorld();
    std::unique_ptr<CFinder> finder =
        definedFinder("FINDER_NEAREST_CANDIDATE\nFINDER_METRE_RADIUS CONSTANT " +
                      std::to_string(state.range(0)) + " ENEMY_UNITS CHARACTERS_ONLY");
    ScriptContext context;
    context.self = handleOf(bench.centre);
    // The objects a run looks at: those on the tiles of the square around the centre.
    std::unique_ptr<CFinder> square =
        definedFinder("FINDER_TILE_RADIUS CONSTANT " + std::to_string(state.range(0) / 5));
    int64_t looked = 1;
    square->start(context);
    while (square->next()) ++looked;
    for (auto _ : state) {
        finder->start(context);
        benchmark::DoNotOptimize(finder->next());
    }
    state.SetItemsProcessed(state.iterations() * looked);
    state.counters["objects looked at"] = double(looked);
}
BENCHMARK(BM_NearestEnemyWithinRadius)->Arg(30)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Every character of the world through a filter that runs an equation per object.
void BM_FilterEveryCharacter(benchmark::State& state) {
    ScriptWorld& bench = scriptWorld();
    std::unique_ptr<CFinder> finder =
        definedFinder("FINDER_FILTER \"Strong\"\nFINDER_SUBORDINATES OF_CLASS CHARACTER\nFINDER_LEVEL");
    ScriptContext context;
    context.self = handleOf(bench.centre);
    int64_t found = 0;
    for (auto _ : state) {
        finder->start(context);
        while (finder->next()) ++found;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_FilterEveryCharacter)->Unit(benchmark::kMillisecond);

// A complete binary tree of arithmetic nodes, depth levels deep, with constants at its leaves.
std::string treeLines(int depth, int& nodes) {
    static const char* const kNodes[] = {"ADDITION", "MULTIPLICATION", "SUBTRACTION", "MAX", "MIN"};
    std::string text;
    // Written in prefix order without recursion: each pending entry is the depth still below it.
    std::vector<int> pending{depth};
    int leaf = 0;
    while (!pending.empty()) {
        int below = pending.back();
        pending.pop_back();
        ++nodes;
        if (below == 0) {
            text += "ENODE CONSTANT " + std::to_string(1 + leaf++ % 3) + "\n";
            continue;
        }
        text += std::string("ENODE ") + kNodes[below % 5] + "\n";
        pending.push_back(below - 1);
        pending.push_back(below - 1);
    }
    return text + "END_EQUATION\n";
}

void BM_EquationTreeOfDepth20(benchmark::State& state) {
    scriptWorld();
    int nodes = 0;
    std::string text = treeLines(20, nodes);
    ScriptLines lines(text.c_str());
    std::unique_ptr<CValue> root = readEquationNode(lines);
    for (auto _ : state) benchmark::DoNotOptimize(root->evaluate(ScriptContext{}));
    state.SetItemsProcessed(state.iterations() * nodes);
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_EquationTreeOfDepth20)->Unit(benchmark::kMillisecond);

// A rule as game sets write them: twenty nested conditions on an item value of `self`, all of
// which fail, so every level runs (an IF_THEN_ELSE, a GREATER_THAN, an ITEM_VALUE with its finder
// and a constant), and the last else.
void BM_ConditionChainOfDepth20(benchmark::State& state) {
    ScriptWorld& bench = scriptWorld();
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "ENODE IF_THEN_ELSE\nENODE GREATER_THAN\nENODE ITEM_VALUE Iron FINDER_SELF\nENODE CONSTANT " +
                std::to_string(20 + i) + "\nENODE CONSTANT " + std::to_string(i) + "\n";
    text += "ENODE CONSTANT -1\nEND_EQUATION\n";
    ScriptLines lines(text.c_str());
    std::unique_ptr<CValue> root = readEquationNode(lines);
    ScriptContext context;
    context.self = handleOf(bench.centre);
    for (auto _ : state) benchmark::DoNotOptimize(root->evaluate(context));
    state.SetItemsProcessed(state.iterations() * (20 * 4 + 1));
}
BENCHMARK(BM_ConditionChainOfDepth20);

// One event sent to every character of the world, each of which answers it with two reactions
// that change items (one individual, one it is given as well): microseconds per object.
void BM_EventToEveryCharacter(benchmark::State& state) {
    ScriptWorld& bench = scriptWorld();
    int earn = gameSet.reactions.find("Earn");
    int spend = gameSet.reactions.find("Spend");
    std::vector<ObjectHandle> characters;
    for (int i = 0; i < kCharacters; ++i) {
        GameObject* walker = findObjectById(uint32_t(100 + i));
        addIndividualReaction(walker, earn);
        addIndividualReaction(walker, spend);
        characters.push_back(handleOf(walker));
    }
    std::string text = "ACTION SEND_EVENT \"On Payday\" FINDER_RESULTS Everyone\nEND_X\n";
    ScriptLines lines(text.c_str());
    ActionSequence sequence = readActionBlock(lines);
    ScriptContext context;
    context.self = handleOf(bench.centre);
    for (auto _ : state) runSequence(sequence, context);
    for (ObjectHandle handle : characters) {
        removeIndividualReaction(resolve(handle), earn);
        removeIndividualReaction(resolve(handle), spend);
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
    // Seconds per object; the report shows it scaled (u for microseconds).
    state.counters["per object"] = benchmark::Counter(
        double(state.iterations()) * kCharacters, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EventToEveryCharacter)->Unit(benchmark::kMillisecond);

}  // namespace
