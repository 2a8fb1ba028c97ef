// level: loads a level or savegame as the program does (game set, map, objects; no window) and
// prints the world in a stable, diffable form.

#include <cstdio>
#include <cstring>
#include <string>

#include "render/renderer_null.h"
#include "savegame/savegame.h"
#include "savegame/world_print.h"
#include "shell/settings.h"
#include "tools/commands.h"
#include "world/world.h"

namespace {

constexpr const char* kLevelUsage = "level PATH [--find ID]";

bool parseId(const char* word, uint32_t* id) {
    char* end = nullptr;
    unsigned long long value = std::strtoull(word, &end, 10);
    if (*word == '\0' || *word == '-' || *end != '\0' || value > UINT32_MAX) return false;
    *id = uint32_t(value);
    return true;
}

}  // namespace

void loadLevelAsTheProgramDoes(const char* path) {
    // Textures are made as the program makes them, so that damaged pictures fail here too.
    static NULLRenderer nullRenderer;
    if (!renderer) renderer = &nullRenderer;
    mountGameData();
    loadLanguageFile();
    loadLevel(path);
    giveLevelWithoutMapTheNewMap();
}

int cmdLevel(ToolArgs args) {
    bool find = args.count == 3 && std::strcmp(args[1], "--find") == 0;
    if (args.count != 1 && !find) return usageError(kLevelUsage);
    uint32_t id = 0;
    if (find && !parseId(args[2], &id)) return usageError("level PATH --find ID (ID: a decimal object id)");

    loadLevelAsTheProgramDoes(args[0]);
    if (!find) {
        std::fputs(printWorld().c_str(), stdout);
        return 0;
    }
    const GameObject* object = findObjectById(id);
    if (!object) return 1;
    std::fputs(printObjectLine(*object, 0).c_str(), stdout);
    return 0;
}
