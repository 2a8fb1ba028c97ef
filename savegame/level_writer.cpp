// The level and savegame writer: the whole world in the text the reader reads, in the layout of
// the first or the second edition.

#include <algorithm>
#include <vector>

#include "files/replacement_file.h"
#include "gameset/gameset.h"
#include "orders/game_time.h"
#include "savegame/savegame.h"
#include "savegame/savegame_local.h"
#include "world/world.h"

namespace {

// ---- Subtype and appearance ----

// The appearance createObject gives an object once its subtype is chosen: the lowest appearance
// tag that subtype has a default model for, else 0.
int appearanceAtCreation(const CObjectDefinition& definition, int subtype) {
    for (int tag = 0; tag < int(gameSet.appearanceTags.count); ++tag)
        if (hasDefaultModel(definition, subtype, tag)) return tag;
    return 0;
}

// Whether creation gives appearance 0 whatever subtype it chooses.
bool creationAlwaysGivesAppearanceZero(const CObjectDefinition& definition) {
    int subtypes = std::max<int>(1, int(definition.subtypes.size()));
    for (int subtype = 0; subtype < subtypes; ++subtype)
        if (appearanceAtCreation(definition, subtype) != 0) return false;
    return true;
}

bool alwaysWritesAppearance(int objectClass) {
    return objectClass == kBuilding || objectClass == kCharacter || objectClass == kContainer ||
           objectClass == kMissile || objectClass == kProp;
}

enum class LooksLine { None, Subtype, Appearance };

// Which line brings the object's subtype and appearance back. The layouts write APPEARANCE when
// the appearance is not 0, SUBTYPE when only the subtype is not 0 (second edition), and nothing
// for "Default" with appearance 0. But the reader's objects start with what creation gives them, a
// subtype at random among two or more, so those lines alone would bring some objects back
// different: where they would, the line that pins the object down is written instead.
LooksLine looksLine(const GameObject& object, int edition) {
    const CObjectDefinition& definition = *object.definition;
    bool creationGivesIt = definition.subtypes.size() < 2 && object.subtype == 0 &&
                           object.appearance == appearanceAtCreation(definition, 0);
    bool subtypeLineKeepsAppearance = creationAlwaysGivesAppearanceZero(definition);
    if (edition != 2) {
        if (alwaysWritesAppearance(object.objectClass()) || !creationGivesIt) return LooksLine::Appearance;
        return LooksLine::None;
    }
    if (object.appearance != 0) return LooksLine::Appearance;
    if (object.subtype == 0 && creationGivesIt) return LooksLine::None;
    return subtypeLineKeepsAppearance ? LooksLine::Subtype : LooksLine::Appearance;
}

const char* subtypeName(const GameObject& object) {
    const std::vector<std::string>& names = object.definition->declaredSubtypes;
    return object.subtype >= 0 && size_t(object.subtype) < names.size() ? names[size_t(object.subtype)].c_str()
                                                                         : nullptr;
}

// ---- The writer ----

class LevelWriter {
  public:
    LevelWriter(SavegameOut& out, int edition) : out(out), edition(edition) {}

    void write();

  private:
    SavegameOut& out;
    int edition;
    // Working storage reused from object to object.
    SavegameOut prefix;
    std::vector<uint32_t> ids;
    std::vector<std::pair<int, float>> ownItems;

    void header();
    void timeManager();
    void objectTree();
    void objectHead(const GameObject& object, int tabs);
    void name(const GameObject& object, int tabs);
    void looks(const GameObject& object, int tabs);
    void items(const GameObject& object, int tabs);
    void associations(const GameObject& object, int tabs);
    void playerLines(const GameObject& object, int tabs);
    void flagLines(const GameObject& object, int tabs);
    void zoneTiles(const GameObject& object, int tabs);
    void levelRelations(int tabs);
    void objectTail(const GameObject& object, int tabs);
    void delayedSequences();
    void sequencesOverPeriod();
    void repeatsOverPeriod();
};

void LevelWriter::write() {
    out.reserve(size_t(world.occupied) * 192 + 4096);
    header();
    timeManager();
    objectTree();
    delayedSequences();
    sequencesOverPeriod();
    repeatsOverPeriod();
    writeClientStates(out);
}

void putCodeUnits(SavegameOut& out, const std::u16string& text) {
    out.u(uint32_t(text.size()));
    for (char16_t unit : text) out.space().u(unit);
}

void LevelWriter::header() {
    out.put("FORMAT SCENARIO").endLine().put("VERSION 1.0").endLine().put("MODE TEXT").endLine().endLine();
    out.put("GAME_SET ").quoted(levelFile.gameSetPath).endLine();
    if (edition > 1) out.put("NEXT_UNIQUE_ID ").u(world.nextUniqueId).endLine();
    if (world.gameType != 0) out.put("GAME_TYPE ").u(world.gameType).endLine();
    if (edition > 1 && world.campaignName) {
        putCodeUnits(out.put("PART_OF_CAMPAIGN "), *world.campaignName);
        out.endLine();
    }
    if (edition > 1 && world.serverName) {
        putCodeUnits(out.put("SERVER_NAME "), *world.serverName);
        out.endLine();
    }
    std::erase_if(world.humanPlayers, [](ObjectHandle player) { return !resolve(player); });
    std::vector<uint32_t> players;
    for (ObjectHandle player : world.humanPlayers) players.push_back(player.id);
    putIdLines(out, "NUM_HUMAN_PLAYERS ", players);
    out.put("UPDATE_ID ").u(uint32_t(world.updateId)).endLine();
    out.put("NEXT_UPDATE_TIME_STAMP ").f6(world.nextUpdateTimeStamp).endLine();
}

void LevelWriter::timeManager() {
    const TimeManager& time = ::timeManager;
    out.put("TIME_MANAGER_STATE").endLine();
    out.put("\tCURRENT_TIME ").f6(time.currentTime).endLine();
    out.put("\tPREVIOUS_TIME ").f6(time.previousTime).endLine();
    out.put("\tELAPSED_TIME ").f6(time.elapsedTime).endLine();
    out.put("\tPAUSED ").i(time.paused).endLine();
    // One more than held: the reader takes one off again.
    out.put("\tLOCK_COUNT ").i(int64_t(time.lockCount) + 1).endLine();
    out.put("END_TIME_MANAGER_STATE").endLine();
}

// The tree depth first, each object before its children and closed after them. A stack rather
// than recursion, so that a tree nested many thousands deep is written as it is read.
void LevelWriter::objectTree() {
    if (!world.level) return;
    struct Open {
        const GameObject* object;
        int depth;
        size_t nextChild;
    };
    std::vector<Open> open;
    objectHead(*world.level, 0);
    open.push_back({world.level, 0, 0});
    while (!open.empty()) {
        Open& top = open.back();
        if (top.nextChild < top.object->children.size()) {
            const GameObject* child = top.object->children[top.nextChild++];
            int depth = top.depth + 1;
            objectHead(*child, objectTabs(depth));
            open.push_back({child, depth, 0});
            continue;
        }
        objectTail(*top.object, objectTabs(top.depth));
        open.pop_back();
    }
}

// Everything of an object up to its children.
void LevelWriter::objectHead(const GameObject& object, int tabs) {
    const float* position = object.placement.position;
    const float* orientation = object.placement.orientation;
    const float* definitionScale = object.definition->scale.data();
    out.endLine().tabs(tabs).put(objectClassName(object.objectClass())).space().i(int32_t(object.id)).space();
    out.quoted(object.definition->name).endLine();
    name(object, tabs);
    if (&object == world.level && edition != 2) out.put("\tNEXT_UNIQUE_ID ").u(world.nextUniqueId).endLine();
    writeParameterBlock(out, object, tabs);
    out.tabs(tabs).put("\tPOSITION ").f2(position[0]).space().f2(position[1]).space().f2(position[2]).endLine();
    out.tabs(tabs).put("\tORIENTATION ").f2(orientation[0]).space().f2(orientation[1]).space().f2(orientation[2]);
    out.endLine();
    if (!std::equal(object.scale, object.scale + 3, definitionScale))
        out.tabs(tabs).put("\tSCALE ").f2(object.scale[0]).space().f2(object.scale[1]).space().f2(object.scale[2]).endLine();
    looks(object, tabs);
    writeOrderConfiguration(out, object, tabs, edition);
    items(object, tabs);
    if (object.flags & kFlagTerminated) out.tabs(tabs).put("\tTERMINATED").endLine();
    if (object.flags & kFlagPlayerTerminated) out.tabs(tabs).put("\tPLAYER_TERMINATED").endLine();
    if (object.disableCount != 0) out.tabs(tabs).put("\tDISABLE_COUNT ").i(object.disableCount).endLine();
    for (size_t i = 0; i + 4 <= object.rectangles.size(); i += 4) {
        out.tabs(tabs).put("\tRECTANGLE ").i(object.rectangles[i]).space().i(object.rectangles[i + 1]).space();
        out.i(object.rectangles[i + 2]).space().i(object.rectangles[i + 3]).endLine();
    }
    associations(object, tabs);
    if (&object == world.level && !levelFile.mapName.empty()) {
        out.tabs(tabs).put("\tLANDSCAPE 1032").endLine();
        out.tabs(tabs).put("\t\tMAP ").quoted(levelFile.mapName).endLine();
        out.tabs(tabs).put("\tEND_LANDSCAPE").endLine();
    }
    playerLines(object, tabs);
    for (int reaction : object.individualReactions)
        if (const char* name = declaredName(gameSet.reactions, reaction))
            out.tabs(tabs).put("\tINDIVIDUAL_REACTION ").quoted(name).endLine();
    if (!(object.flags & kFlagSelectable)) out.tabs(tabs).put("\tSELECTABLE 0").endLine();
    if (!(object.flags & kFlagTargetable)) out.tabs(tabs).put("\tTARGETABLE 0").endLine();
    if (!(object.flags & kFlagRenderable)) out.tabs(tabs).put("\tRENDERABLE 0").endLine();
    zoneTiles(object, tabs);
}

// Second-edition player names are code units; every other name is one word of 8-bit text.
void LevelWriter::name(const GameObject& object, int tabs) {
    if (!object.name) return;
    out.tabs(tabs).put("\tNAME ");
    if (edition == 2 && object.objectClass() == kPlayer)
        putCodeUnits(out, *object.name);
    else
        out.quoted(eightBitName(*object.name));
    out.endLine();
}

void LevelWriter::looks(const GameObject& object, int tabs) {
    LooksLine line = looksLine(object, edition);
    const char* subtype = subtypeName(object);
    if (line == LooksLine::None || !subtype) return;
    if (line == LooksLine::Subtype) {
        out.tabs(tabs).put("\tSUBTYPE ").quoted(subtype).endLine();
        return;
    }
    if (const char* appearance = declaredName(gameSet.appearanceTags, object.appearance))
        out.tabs(tabs).put("\tAPPEARANCE ").quoted(subtype).space().quoted(appearance).endLine();
}

// Own values that differ from the definition's starting values, in the order items are declared.
// getItem gives the starting value for every other item, so nothing else need be written.
void LevelWriter::items(const GameObject& object, int tabs) {
    auto byItem = [](const auto& a, const auto& b) { return a.first < b.first; };
    const std::vector<std::pair<int, float>>* own = &object.items;
    if (!out.snapshot && !std::is_sorted(own->begin(), own->end(), byItem)) {
        ownItems = object.items;
        std::sort(ownItems.begin(), ownItems.end(), byItem);
        own = &ownItems;
    }
    const std::vector<float>& starting = object.definition->startingItems;
    for (const auto& [item, value] : *own) {
        const char* name = declaredName(gameSet.items, item);
        float start = size_t(item) < starting.size() ? starting[size_t(item)] : 0.0f;
        if (name && (value != start || out.snapshot)) out.tabs(tabs).put("\tITEM ").quoted(name).space().f2(value).endLine();
    }
    // Indexed values are written as the reader cannot take them back: the item name, a space and
    // the index in one quoted word.
    for (const IndexedItemValue& indexed : object.indexedItems) {
        const char* name = declaredName(gameSet.items, indexed.item);
        if (!name) continue;
        out.tabs(tabs).put("\tITEM \"").put(name).space().i(indexed.index).put("\" ").f2(indexed.value).endLine();
    }
}

void LevelWriter::associations(const GameObject& object, int tabs) {
    for (size_t category = 0; category < object.associations.size(); ++category) {
        const std::vector<GameObject*>& associates = object.associations[category].associates;
        const char* name = declaredName(gameSet.associateCategories, int(category));
        if (associates.empty() || !name) continue;
        ids.clear();
        for (const GameObject* other : associates) ids.push_back(other->id);
        prefix.clear();
        prefix.tabs(tabs).put("\tASSOCIATE ").quoted(name).space();
        putIdLines(out, prefix.view(), ids);
    }
}

void LevelWriter::playerLines(const GameObject& object, int tabs) {
    bool isPlayer = object.objectClass() == kPlayer;
    // Other objects take their colour from their parent when they are made; one that holds
    // another keeps it with a line of its own.
    int32_t madeWith = object.parent ? object.parent->colourIndex : 0;
    if (isPlayer || object.colourIndex != madeWith)
        out.tabs(tabs).put("\tCOLOUR_INDEX ").i(object.colourIndex).endLine();
    if (isPlayer) {
        const float* position = object.startCameraPosition;
        const float* orientation = object.startCameraOrientation;
        out.tabs(tabs).put("\tSTART_CAMERA_POS ").f2(position[0]).space().f2(position[1]).space().f2(position[2]);
        out.endLine();
        out.tabs(tabs).put("\tSTART_CAMERA_ORIENTATION ").f2(orientation[0]).space().f2(orientation[1]).endLine();
    }
    // Players always write both flags; another object only a flag that is set, which only a file
    // can have given it.
    if (isPlayer || (object.flags & kFlagReconnaissance))
        out.tabs(tabs).put("\tRECONNAISSANCE ").i((object.flags & kFlagReconnaissance) ? 1 : 0).endLine();
    if (isPlayer || (object.flags & kFlagFogOfWar))
        out.tabs(tabs).put("\tFOG_OF_WAR ").i((object.flags & kFlagFogOfWar) ? 1 : 0).endLine();
}

void LevelWriter::zoneTiles(const GameObject& object, int tabs) {
    constexpr size_t kPairsPerLine = 50;
    const auto& tiles = object.zoneTiles;
    for (size_t first = 0; first < tiles.size(); first += kPairsPerLine) {
        size_t count = std::min(kPairsPerLine, tiles.size() - first);
        out.tabs(tabs).put("\tTILES ").i(int64_t(count));
        for (size_t i = first; i < first + count; ++i)
            out.space().u(uint32_t(tiles[i].first)).space().u(uint32_t(tiles[i].second));
        out.endLine();
    }
}

// The status names a player pair is written with: a default status that names no rung (the game
// set's DEFAULT_DIPLOMATIC_STATUS names an undeclared one) is written as the first rung.
const char* statusName(int status) {
    if (const char* name = declaredName(gameSet.diplomaticStatuses, status)) return name;
    return status < 0 ? declaredName(gameSet.diplomaticStatuses, 0) : nullptr;
}

// The level's diplomacy and aliases, after its children.
void LevelWriter::levelRelations(int tabs) {
    std::vector<const GameObject*> players;
    for (const GameObject* child : world.level->children)
        if (child->objectClass() == kPlayer) players.push_back(child);
    for (size_t p = 0; p < players.size(); ++p) {
        for (size_t q = p + 1; q < players.size(); ++q) {
            const char* name = statusName(getDiplomaticStatus(players[p], players[q]));
            if (!name) continue;
            out.put("\tDIPLOMATIC_STATUS_BETWEEN ").u(players[p]->id).space().u(players[q]->id).space();
            out.quoted(name).endLine();
        }
    }
    // An offer between objects of which one has gone would be skipped by the reader: it is not
    // written, so that a saved file saves again the same.
    for (const DiplomaticOffer& offer : world.offers) {
        const char* name = declaredName(gameSet.diplomaticStatuses, offer.status);
        const GameObject* from = resolve(offer.from);
        const GameObject* to = resolve(offer.to);
        if (!name || !from || !to) continue;
        out.put("\tDIPLOMATIC_OFFER ").u(from->id).space().u(to->id).space().quoted(name).endLine();
    }
    for (size_t alias = 0; alias < world.aliasMembers.size(); ++alias) {
        purgeAlias(int(alias));
        const char* name = declaredName(gameSet.aliases, int(alias));
        if (world.aliasMembers[alias].empty() || !name) continue;
        ids.clear();
        for (ObjectHandle member : world.aliasMembers[alias]) ids.push_back(member.id);
        prefix.clear();
        prefix.tabs(tabs).put("\tALIAS ").quoted(name).space();
        putIdLines(out, prefix.view(), ids);
    }
}

// Everything of an object after its children.
void LevelWriter::objectTail(const GameObject& object, int tabs) {
    if (&object == world.level) levelRelations(tabs);
    // Players keep their AI controller here; another object that has one (only a file can give it
    // one) keeps it the same way.
    writeAIController(out, object);
    out.tabs(tabs).put("END_").put(objectClassName(object.objectClass())).endLine();
}

// ---- Pending sequences ----

std::vector<uint32_t> resolvingIds(const std::vector<ObjectHandle>& handles) {
    std::vector<uint32_t> ids;
    for (ObjectHandle handle : handles)
        if (const GameObject* object = resolve(handle)) ids.push_back(object->id);
    return ids;
}

void putIds(SavegameOut& out, const std::vector<uint32_t>& ids) {
    out.space().u(uint32_t(ids.size()));
    for (uint32_t id : ids) out.space().u(id);
}

void LevelWriter::delayedSequences() {
    for (const DelayedSequence& entry : pendingSequences.delayed) {
        const GameObject* executor = resolve(entry.executor);
        const char* sequence = declaredName(gameSet.actionSequences, entry.sequence);
        std::vector<uint32_t> targets = resolvingIds(entry.targets);
        if (!executor || !sequence || targets.empty()) continue;
        out.put("DELAYED_SEQUENCE_EXECUTION ").f2(entry.executionTime).space().quoted(sequence).space().u(executor->id);
        putIds(out, targets);
        out.space().u(uint32_t(entry.value)).endLine();
    }
}

// The objects of a sequence over a period run one after another, the k-th one interval after the
// one before; the reader takes the first `done` of the list as run. So every place of the list is
// written, an object that has gone as the id that names none (4294967295): dropping it would make
// the objects after it run early, or another one be taken for run.
void LevelWriter::sequencesOverPeriod() {
    constexpr uint32_t kNoObject = 4294967295u;
    for (const SequenceOverPeriod& entry : pendingSequences.overPeriod) {
        const GameObject* executor = resolve(entry.executor);
        const char* sequence = declaredName(gameSet.actionSequences, entry.sequence);
        if (!executor || !sequence || resolvingIds(entry.objects).empty()) continue;
        std::vector<uint32_t> places;
        for (ObjectHandle handle : entry.objects) {
            const GameObject* object = resolve(handle);
            places.push_back(object ? object->id : kNoObject);
        }
        out.put("EXECUTE_SEQUENCE_OVER_PERIOD ").quoted(sequence).space().u(executor->id).space();
        out.f2(entry.startTime).space().f2(entry.period).space().u(entry.total).space().u(entry.done);
        putIds(out, places);
        out.endLine();
    }
}

void LevelWriter::repeatsOverPeriod() {
    for (const RepeatOverPeriod& entry : pendingSequences.repeats) {
        const GameObject* executor = resolve(entry.executor);
        const char* sequence = declaredName(gameSet.actionSequences, entry.sequence);
        std::vector<uint32_t> objects = resolvingIds(entry.objects);
        if (!executor || !sequence || objects.empty()) continue;
        out.put("REPEAT_SEQUENCE_OVER_PERIOD ").quoted(sequence).space().u(executor->id).space();
        out.f2(entry.startTime).space().f2(entry.period).space().u(entry.total).space().u(entry.done);
        putIds(out, objects);
        out.endLine();
    }
}

}  // namespace

std::string levelText(int edition) {
    SavegameOut out;
    LevelWriter(out, edition).write();
    return out.str();
}

std::string worldSnapshotText() {
    SavegameOut out;
    out.snapshot = true;
    LevelWriter(out, 2).write();
    return out.str();
}

bool saveLevelAs(const std::string& path, int edition) {
    SavegameOut out;
    LevelWriter(out, edition).write();
    ReplacementFile file;
    if (!file.open(path)) return false;
    file.write(out.view().data(), out.view().size());
    return file.commit();
}

bool saveLevel(const std::string& path) {
    return saveLevelAs(path, world.saveEdition);
}
