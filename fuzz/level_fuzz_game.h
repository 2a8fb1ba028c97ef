#pragma once
// The game folder the level fuzz targets read their levels against: a small game set
// ("Veldmark Game Set\G.gs") that declares a name of every kind a level may use, a texture
// database and a small map with an edge ("Maps\M\M.snr"). Made once per run, removed at exit.

#include <cstdio>
#include <filesystem>

#include "fuzz/fuzz_fatal.h"
#include "fuzz/fuzz_folder.h"
#include "shell/settings.h"
#include "terrain/terrain.h"

inline const std::filesystem::path& levelFuzzGameFolder() {
    static const char* const kGameSet = R"(
DECLARE_ITEM "Iron"
APPEARANCE_TAG "Winter"
DECLARE_ALIAS "Heroes"
ASSOCIATE_CATEGORY "Home"
REACTION "Cheer"
END_REACTION
ACTION_SEQUENCE "Ring"
END_ACTION_SEQUENCE
ORDER "O"
	USE_TASK "T"
	USE_TASK "M"
END_ORDER
TASK "T"
	TRIGGER TIMER CONSTANT 1
	END_TRIGGER
	TRIGGER STRUCK_FLOOR
	END_TRIGGER
END_TASK
TASK "M"
	CLASS_TYPE MOVE
END_TASK
TASK "S"
	CLASS_TYPE SPAWN
END_TASK
CAMERA_PATH "Fly"
	INTERPOLATE_TO ABSOLUTE_POSITION 1 2 3 0 1 CONSTANT 1
	INTERPOLATE_TO ABSOLUTE_POSITION 4 5 6 0 -1 CONSTANT 2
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
)";;
    static const FuzzFolder folder("level-fuzz-game");
    static const bool filled = [] {
        std::filesystem::path saved = folder.root / "saved";
        writeFuzzFile(saved / "Veldmark Game Set" / "G.gs", kGameSet);
        writeFuzzFile(saved / "Maps" / "Map_Textures" / "All_Textures.dat",
                      "TEXTURE_GROUP \"G\"\nTEXTURE \"g.tga\" 0 0 64 64 1\nEND_TEXTURE\nEND_GROUP\n");
        settings.gameDir = folder.root.string();
        NewMap(12, 10);
        terrain.edge = 1;
        std::filesystem::create_directories(saved / "Maps" / "M");
        SaveScenario((saved / "Maps" / "M" / "M.snr").string().c_str());
        return true;
    }();
    (void)filled;
    return folder.root;
}

// What every input starts from: fatal errors thrown, traces dropped, settings at their defaults
// over the game folder, second-edition rules.
inline void startLevelFuzzInput() {
    static std::FILE* nowhere = std::fopen("/dev/null", "w");
    throwOnFatalErrors();
    setTraceStream(nowhere);
    settings = Settings{};
    settings.gameDir = levelFuzzGameFolder().string();
    settings.gameSetVersion = 2;
}
