// Reading a level made of arbitrary text must end either in a loaded world or in a fatal error,
// never in a crash, a hang or a huge allocation. The game folder holds a small game set
// ("Veldmark Game Set\G.gs") and a small map with an edge ("Maps\M\M.snr"). After a load every
// object is placed on the terrain with tile events, and a few are removed, re-parented and
// duplicated, so that the world's operations meet whatever the file put into it.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_fatal.h"
#include "fuzz/fuzz_folder.h"
#include "gameset/gameset.h"
#include "savegame/savegame.h"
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
DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "Enemy"
END_DIPLOMATIC_LADDER
PLAYER "Side"
END_PLAYER
CHARACTER "Walker"
	PHYSICAL_SUBTYPE "A"
	END_PHYSICAL_SUBTYPE
	PHYSICAL_SUBTYPE "B"
	END_PHYSICAL_SUBTYPE
END_CHARACTER
TERRAIN_ZONE "Field"
END_TERRAIN_ZONE
)";

// The game folder of the run: a small game set and a small map with an edge.
const fs::path& gameFolder() {
    static const FuzzFolder folder("level-fuzz");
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* nowhere = std::fopen("/dev/null", "w");
    throwOnFatalErrors();
    setTraceStream(nowhere);
    settings = Settings{};
    settings.gameDir = gameFolder().string();
    settings.gameSetVersion = 2;
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        readLevel(text.c_str(), "Save_Games\\Fuzz.lvl");
        exerciseWorld();
    } catch (const FuzzFatal&) {
    }
    clearWorld();
    return 0;
}
