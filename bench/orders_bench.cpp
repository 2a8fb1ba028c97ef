// The game update: characters walking MOVE orders across a 256 × 256 tile map, and characters
// whose task runs a timer trigger, at 1,000, 10,000 and 50,000 characters, in microseconds per
// character and update. The update must grow linearly with the number of characters.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "gameset/gameset.h"
#include "gameset/order_definitions.h"
#include "orders/game_time.h"
#include "orders/orders.h"
#include "platform/system.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace {

constexpr int kMapTiles = 258;  // an edge of one: 256 × 256 tiles, 1,280 m square, to walk on

const char* const kGameSet = R"(
LEVEL "Land"
END_LEVEL
PLAYER "Side"
END_PLAYER
CHARACTER "Walker"
END_CHARACTER
ACTION_SEQUENCE "Nothing"
END_ACTION_SEQUENCE
ORDER "Cross"
	USE_TASK "Cross"
END_ORDER
TASK "Cross"
	CLASS_TYPE MOVE
END_TASK
ORDER "Keep Time"
	USE_TASK "Keep Time"
END_ORDER
TASK "Keep Time"
	TASK_TARGET FINDER_SELF
	TRIGGER TIMER CONSTANT 0.5
		ACTION EXECUTE_SEQUENCE "Nothing" FINDER_SELF
	END_TRIGGER
END_TASK
)";

// A world of walkers, each given the order, on a fresh game clock driven by hand.
struct OrdersWorld {
    BenchGameSet gameSetFolder{"orders", kGameSet};

    OrdersWorld(int characters, const char* orderName) {
        allocateMap(kMapTiles, kMapTiles);
        terrain.edge = 1;
        clearWorld();
        GameObject* level = createObject(definition(kLevel, "Land"), nullptr, 1);
        setLevelObject(level);
        GameObject* player = createObject(definition(kPlayer, "Side"), level, 2);
        const COrder& order = gameSet.orderDefinitions[size_t(gameSet.orders.find(orderName))];
        // Where each walker is sent: a point across the map, level with it.
        GameObject* target = createObject(definition(kCharacter, "Walker"), level, 99);
        for (int i = 0; i < characters; ++i) {
            GameObject* walker = createObject(definition(kCharacter, "Walker"), player, 100 + i);
            // Columns of 1,200 walkers 25 m apart from the west edge, each walking east.
            walker->placement.position[0] = 2.0f + 25.0f * float(i / 1200);
            walker->placement.position[2] = 2.0f + float(i % 1200);
            target->placement.position[0] = 1270.0f;
            target->placement.position[2] = walker->placement.position[2];
            assignOrder(walker, &order, kForgetEverythingElse, target);
        }
        removeObject(target);
        rebuildTileGrid();
        resetGameTime();
        platform::driveTicksByHand(0);
        resetRealClock();
        update();  // starts every order
    }
    ~OrdersWorld() {
        clearWorld();
        FreeMap();
        platform::useSystemTicks();
    }
    static void update() {
        platform::advanceTicks(33);
        gameUpdate();
    }
    static CObjectDefinition& definition(int objectClass, const char* name) {
        return BenchGameSet::definition(objectClass, name);
    }
};

void runUpdates(benchmark::State& state, const char* order) {
    int characters = int(state.range(0));
    OrdersWorld world(characters, order);
    for (auto _ : state) OrdersWorld::update();
    state.SetItemsProcessed(state.iterations() * characters);
    state.counters["time per character"] = benchmark::Counter(
        double(state.iterations()) * characters, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Each character walks one step of its MOVE order per update.
void BM_UpdateWalkers(benchmark::State& state) {
    runUpdates(state, "Cross");
}
BENCHMARK(BM_UpdateWalkers)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Each character's task is in range of itself and tests a timer that fires twice a second.
void BM_UpdateTimers(benchmark::State& state) {
    runUpdates(state, "Keep Time");
}
BENCHMARK(BM_UpdateTimers)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
