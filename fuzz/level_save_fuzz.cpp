// A level that loads must save and read back as the same world, apart from what the format cannot
// carry: the world printed as saved before and after must be equal, and saving the world read back
// must give the same bytes again. Between loading and saving a few objects are removed and
// re-parented, so that the writer meets references to objects that have gone. The first byte of
// the input chooses the layout the world is saved in.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "fuzz/fuzz_fatal.h"
#include "fuzz/level_fuzz_game.h"
#include "gameset/gameset.h"
#include "savegame/savegame.h"
#include "savegame/world_print.h"
#include "shell/settings.h"
#include "world/world.h"

namespace {

void changeWorld() {
    if (!world.level) return;
    std::vector<ObjectHandle> handles;
    forEachInTree(*world.level, [&](GameObject& object) { handles.push_back(handleOf(&object)); });
    for (size_t i = 1; i < handles.size(); i += 4) {
        GameObject* object = resolve(handles[i]);
        GameObject* other = resolve(handles[(i * 5) % handles.size()]);
        if (!object) continue;
        if (i % 3 == 1)
            removeObject(object);
        else if (other)
            reparentObject(object, other);
    }
}

// Worlds the format cannot hold as they are: ids that name two objects (their references read
// back as the first), and objects whose class has no block keyword where they stand (a level
// object of another class, a nested level or user), which only PREDEC records can make.
bool fitsTheFormat() {
    if (!world.level) return true;
    if (world.level->objectClass() != kLevel) return false;
    std::unordered_set<uint32_t> ids;
    bool fits = true;
    forEachInTree(*world.level, [&](GameObject& object) {
        if (!ids.insert(object.id).second) fits = false;
        int objectClass = object.objectClass();
        if (&object != world.level && (objectClass == kLevel || objectClass == kUser)) fits = false;
    });
    return fits;
}

[[noreturn]] void finding(const char* what, const std::string& expected, const std::string& got) {
    std::fprintf(stderr, "level_save_fuzz: %s\n---- before\n%s\n---- after\n%s\n", what, expected.c_str(), got.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startLevelFuzzInput();
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* path = "Save_Games\\Fuzz.sav";
    try {
        readLevel(text.c_str(), path);
        changeWorld();
    } catch (const FuzzFatal&) {
        clearWorld();
        return 0;
    }
    if (fitsTheFormat()) {
        world.saveEdition = size > 0 && (data[0] & 1) ? 1 : 2;
        std::string before = printWorld(WorldPrint::AsSaved);
        std::string first = levelText(world.saveEdition);
        try {
            readLevel(first.c_str(), path);
        } catch (const FuzzFatal&) {
            finding("the saved level does not read back", text, first);
        }
        std::string after = printWorld(WorldPrint::AsSaved);
        if (after != before) finding("the world read back differs", before, after);
        std::string second = levelText(world.saveEdition);
        if (second != first) finding("saving it again writes other bytes", first, second);
    }
    clearWorld();
    return 0;
}
