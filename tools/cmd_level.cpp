// level: loads a level or savegame as the program does (game set, map, objects; no window) and
// prints the world in a stable, diffable form.

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "gameset/gameset.h"
#include "orders/game_time.h"
#include "render/renderer_null.h"
#include "savegame/savegame.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "tools/commands.h"
#include "world/world.h"

namespace {

constexpr const char* kLevelUsage = "level PATH [--find ID]";

const char* nameIn(const GrowStringList& list, int index) {
    return index >= 0 && uint32_t(index) < list.count ? list.at(uint32_t(index)) : "-";
}

// A 16-bit name as UTF-8 between quotes; quotes, backslashes and control characters escaped.
std::string quoted(const std::u16string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        bool pairs =
            c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
        if (pairs) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        char buffer[16];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || (c >= 0xD800 && c < 0xE000)) {
            std::snprintf(buffer, sizeof buffer, "\\u%04X", unsigned(c));
            out += buffer;
        } else if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out + "\"";
}

const char* subtypeName(const GameObject& object) {
    const std::vector<std::string>& names = object.definition->declaredSubtypes;
    return object.subtype >= 0 && size_t(object.subtype) < names.size()
               ? names[size_t(object.subtype)].c_str()
               : "-";
}

void printIndent(int depth) {
    for (int i = 0; i < depth; ++i) std::putchar('\t');
}

// The id of a handle's object, or "-" when it has none.
std::string idOf(ObjectHandle handle) {
    return handle.empty() ? "-" : std::to_string(handle.id);
}

void printObjectLine(const GameObject& object, int depth) {
    const Placement& placement = object.placement;
    printIndent(depth);
    std::printf("%s %" PRIu32
                " \"%s\" pos %.3f %.3f %.3f ori %.3f %.3f %.3f scale %.3f %.3f %.3f subtype \"%s\" "
                "appearance \"%s\" colour %" PRId32 " flags 0x%02" PRIX32 " player %s\n",
                objectClassName(object.objectClass()), object.id, object.definition->name.c_str(),
                double(placement.position[0]), double(placement.position[1]), double(placement.position[2]),
                double(placement.orientation[0]), double(placement.orientation[1]),
                double(placement.orientation[2]), double(object.scale[0]), double(object.scale[1]),
                double(object.scale[2]), subtypeName(object),
                nameIn(gameSet.appearanceTags, object.appearance), object.colourIndex, object.flags,
                idOf(object.player).c_str());
}

void printIdList(const std::vector<GameObject*>& objects) {
    for (const GameObject* object : objects) std::printf(" %" PRIu32, object->id);
}

// The level object carries the aliases, as the writer puts them in its block.
void printAliases(int depth) {
    for (size_t alias = 0; alias < world.aliasMembers.size(); ++alias) {
        const std::vector<ObjectHandle>& members = world.aliasMembers[alias];
        if (members.empty()) continue;
        printIndent(depth);
        std::printf("alias \"%s\"", nameIn(gameSet.aliases, int(alias)));
        for (ObjectHandle member : members) std::printf(" %s", idOf(member).c_str());
        std::printf("\n");
    }
}

void printObjectDetails(const GameObject& object, int depth) {
    if (object.name) {
        printIndent(depth);
        std::printf("name %s\n", quoted(*object.name).c_str());
    }
    for (const auto& [item, value] : object.items) {
        printIndent(depth);
        std::printf("item \"%s\" %.3f\n", nameIn(gameSet.items, item), double(value));
    }
    if (&object == world.level) printAliases(depth);
    for (size_t category = 0; category < object.associations.size(); ++category) {
        const std::vector<GameObject*>& associates = object.associations[category].associates;
        if (associates.empty()) continue;
        printIndent(depth);
        std::printf("associate \"%s\"", nameIn(gameSet.associateCategories, int(category)));
        printIdList(associates);
        std::printf("\n");
    }
    for (int reaction : object.individualReactions) {
        printIndent(depth);
        std::printf("reaction \"%s\"\n", nameIn(gameSet.reactions, reaction));
    }
    if (!object.zoneTiles.empty()) {
        printIndent(depth);
        std::printf("tiles %zu", object.zoneTiles.size());
        for (auto [column, row] : object.zoneTiles) std::printf(" %" PRId32 " %" PRId32, column, row);
        std::printf("\n");
    }
}

void printTree(GameObject& level) {
    std::vector<std::pair<GameObject*, int>> pending{{&level, 0}};
    while (!pending.empty()) {
        auto [object, depth] = pending.back();
        pending.pop_back();
        printObjectLine(*object, depth);
        printObjectDetails(*object, depth + 1);
        for (auto child = object->children.rbegin(); child != object->children.rend(); ++child)
            pending.push_back({*child, depth + 1});
    }
}

void printWorld() {
    std::printf("edition %d\nnext_id %" PRIu32 "\ngame_type %" PRIu32 "\n", world.saveEdition,
                world.nextUniqueId, world.gameType);
    std::printf("time %.3f %.3f %.3f %" PRId32 " %" PRId32 "\n", double(timeManager.currentTime),
                double(timeManager.previousTime), double(timeManager.elapsedTime), timeManager.paused,
                timeManager.lockCount);
    if (world.level) printTree(*world.level);
    for (const DiplomaticStatus& entry : world.statuses)
        std::printf("status %s %s \"%s\"\n", idOf(entry.first).c_str(), idOf(entry.second).c_str(),
                    nameIn(gameSet.diplomaticStatuses, entry.status));
    for (const DiplomaticOffer& entry : world.offers)
        std::printf("offer %s %s \"%s\"\n", idOf(entry.from).c_str(), idOf(entry.to).c_str(),
                    nameIn(gameSet.diplomaticStatuses, entry.status));
    std::printf("human_players %zu", world.humanPlayers.size());
    for (ObjectHandle player : world.humanPlayers) std::printf(" %s", idOf(player).c_str());
    std::printf("\n");
}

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
    renderer = &nullRenderer;
    mountGameData();
    loadLanguageFile();
    loadLevel(path);
    // A level without a map gets the empty map the start screen makes for a new level; the tile
    // grid then covers it as if it had been there before loading.
    if (levelFile.mapName.empty()) {
        NewMap(kNewLevelMapSize, kNewLevelMapSize);
        rebuildTileGrid();
    }
}

int cmdLevel(ToolArgs args) {
    bool find = args.count == 3 && std::strcmp(args[1], "--find") == 0;
    if (args.count != 1 && !find) return usageError(kLevelUsage);
    uint32_t id = 0;
    if (find && !parseId(args[2], &id)) return usageError("level PATH --find ID (ID: a decimal object id)");

    loadLevelAsTheProgramDoes(args[0]);
    if (!find) {
        printWorld();
        return 0;
    }
    const GameObject* object = findObjectById(id);
    if (!object) return 1;
    printObjectLine(*object, 0);
    return 0;
}
