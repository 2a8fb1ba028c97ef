// A level that loads must save and read back as the same world, apart from what the format cannot
// carry: the world printed as saved before and after must be equal, and saving the world read back
// must give the same bytes again. Between loading and saving a few objects are removed and
// re-parented, so that the writer meets references to objects that have gone. The first byte of
// the input chooses the layout the world is saved in.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "fuzz/fuzz_fatal.h"
#include "fuzz/fuzz_folder.h"
#include "gameset/gameset.h"
#include "savegame/savegame.h"
#include "savegame/world_print.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

const char* const kGameSet = R"(
DECLARE_ITEM "Iron"
APPEARANCE_TAG "Winter"
DECLARE_ALIAS "Heroes"
ASSOCIATE_CATEGORY "Home"
REACTION "Cheer"
END_REACTION
ACTION_SEQUENCE "Ring"
END_ACTION_SEQUENCE
ORDER "O"
END_ORDER
CAMERA_PATH "Fly"
END_CAMERA_PATH
PLAN "P"
END_PLAN
COMMISSION "C"
END_COMMISSION
WORK_ORDER "W"
END_WORK_ORDER
OBJECT_FINDER_DEFINITION "F"
END_OBJECT_FINDER_DEFINITION
CHARACTER_LADDER "L"
END_CHARACTER_LADDER
DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "Enemy"
END_DIPLOMATIC_LADDER
PLAYER "Side"
END_PLAYER
CHARACTER "Walker"
	ITEM "Iron" 2
	PHYSICAL_SUBTYPE "A"
	END_PHYSICAL_SUBTYPE
	PHYSICAL_SUBTYPE "B"
	END_PHYSICAL_SUBTYPE
END_CHARACTER
TERRAIN_ZONE "Field"
END_TERRAIN_ZONE
)";

const fs::path& gameFolder() {
    static const FuzzFolder folder("level-save-fuzz");
    static const bool filled = [] {
        fs::path saved = folder.root / "saved";
        writeFuzzFile(saved / "Veldmark Game Set" / "G.gs", kGameSet);
        writeFuzzFile(saved / "Maps" / "Map_Textures" / "All_Textures.dat",
                      "TEXTURE_GROUP \"G\"\nTEXTURE \"g.tga\" 0 0 64 64 1\nEND_TEXTURE\nEND_GROUP\n");
        settings.gameDir = folder.root.string();
        NewMap(12, 10);
        terrain.edge = 1;
        fs::create_directories(saved / "Maps" / "M");
        SaveScenario((saved / "Maps" / "M" / "M.snr").string().c_str());
        return true;
    }();
    (void)filled;
    return folder.root;
}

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
    static std::FILE* nowhere = std::fopen("/dev/null", "w");
    throwOnFatalErrors();
    setTraceStream(nowhere);
    settings = Settings{};
    settings.gameDir = gameFolder().string();
    settings.gameSetVersion = 2;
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
