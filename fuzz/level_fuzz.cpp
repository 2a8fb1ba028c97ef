// Reading a level made of arbitrary text must end either in a loaded world or in a fatal error,
// never in a crash, a hang or a huge allocation, over the game folder of fuzz/level_fuzz_game.h.
// After a load every object is placed on the terrain with tile events, and a few are removed,
// re-parented and duplicated, so that the world's operations meet whatever the file put into it.
// Then the game runs for a few updates, so that the order runtime meets whatever orders, tasks,
// triggers and pending sequences the file put into it.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_fatal.h"
#include "fuzz/level_fuzz_game.h"
#include "gameset/gameset.h"
#include "orders/game_time.h"
#include "platform/system.h"
#include "savegame/savegame.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace {

void exerciseWorld() {
    if (!world.level) return;
    std::vector<ObjectHandle> handles;
    forEachInTree(*world.level, [&](GameObject& object) { handles.push_back(handleOf(&object)); });
    for (ObjectHandle handle : handles)
        if (GameObject* object = resolve(handle)) followTerrain(object, true, true);
    for (size_t i = 1; i < handles.size(); i += 3) {
        GameObject* object = resolve(handles[i]);
        GameObject* other = resolve(handles[(i * 7) % handles.size()]);
        if (!object || !other) continue;
        if (i % 2)
            reparentObject(object, other);
        else if (duplicateObject(object))
            removeObject(object);
    }
    rebuildTileGrid();
}

void runGame(size_t size) {
    platform::driveTicksByHand(0);
    resetRealClock();
    for (int i = 0; i < 20; ++i) {
        // The length of the input chooses the steps; some are long frames.
        platform::advanceTicks(uint32_t(40 + (size * 37 + size_t(i) * 211) % 1300));
        gameUpdate();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startLevelFuzzInput();
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        readLevel(text.c_str(), "Save_Games\\Fuzz.lvl");
        exerciseWorld();
        runGame(size);
    } catch (const FuzzFatal&) {
    }
    clearWorld();
    return 0;
}
