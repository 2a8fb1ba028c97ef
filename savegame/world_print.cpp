// The printed world. In the AsSaved style it also states, one rule at a time, what a level or
// savegame file cannot carry: each rule below marked "carried:" is a loss the format accepts.

#include "savegame/world_print.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gameset/gameset.h"
#include "gameset/order_definitions.h"
#include "orders/game_time.h"
#include "orders/orders.h"
#include "savegame/savegame.h"
#include "savegame/savegame_local.h"
#include "text/code_units.h"
#include "world/world.h"

namespace {

const char* nameIn(const GrowStringList& list, int index) {
    const char* name = declaredName(list, index);
    return name ? name : "-";
}

// A 16-bit name as UTF-8 between quotes; quotes, backslashes and control characters escaped.
std::string quoted(const std::u16string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        uint32_t c = nextCodePoint(text, i);
        char buffer[16];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || (c >= 0xD800 && c < 0xE000)) {
            std::snprintf(buffer, sizeof buffer, "\\u%04X", unsigned(c));
            out += buffer;
        } else {
            appendUtf8(out, c);
        }
    }
    return out + "\"";
}

std::u16string widened(const std::string& text) {
    std::u16string wide;
    for (char c : text) wide += char16_t(static_cast<unsigned char>(c));
    return wide;
}

class Printer {
  public:
    explicit Printer(WorldPrint style) : style(style), saved(style == WorldPrint::AsSaved) {}

    std::string world();
    void objectLine(const GameObject& object, int depth);
    std::string out;

  private:
    WorldPrint style;
    bool saved;

    void line(int depth, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void add(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A real as held (three decimals) or as written: with two decimals or, for %f fields, six.
    std::string real(float value, int writtenDecimals) const;
    std::string id(ObjectHandle handle) const;
    std::string idList(const std::vector<ObjectHandle>& handles, bool onlyResolving) const;
    int edition() const;

    void header();
    void tree();
    void details(const GameObject& object, int depth);
    void name(const GameObject& object, int depth);
    void items(const GameObject& object, int depth);
    void aliases(int depth);
    void parameterBlock(const GameObject& object, int depth);
    void orders(const GameObject& object, int depth);
    void trigger(const TriggerInstance& trigger, int depth);
    void aiController(const GameObject& object, int depth);
    void requirement(const Requirement& requirement, int depth);
    std::vector<ObjectHandle> orderAssigned(const Requirement& requirement) const;
    void diplomacy();
    void humanPlayers();
    void pendingSequences();
    void clientStates();
};

void Printer::add(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < int(sizeof buffer)) {
        out.append(buffer, size_t(std::max(length, 0)));
        return;
    }
    std::string long_(size_t(length) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(long_.data(), long_.size(), format, args);
    va_end(args);
    out.append(long_.data(), size_t(length));
}

void Printer::line(int depth, const char* format, ...) {
    out.append(size_t(depth), '\t');
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    out.append(buffer, size_t(std::clamp(length, 0, int(sizeof buffer) - 1)));
    out += '\n';
}

std::string Printer::real(float value, int writtenDecimals) const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", saved ? writtenDecimals : 3, double(value));
    return buffer;
}

// The id of a handle's object; "-" for the empty handle and, as saved, for one that no longer
// resolves.
std::string Printer::id(ObjectHandle handle) const {
    if (handle.empty() || (saved && !resolve(handle))) return "-";
    return std::to_string(handle.id);
}

// " n id1 id2 ...": carried: only the objects that still exist, where onlyResolving says so.
std::string Printer::idList(const std::vector<ObjectHandle>& handles, bool onlyResolving) const {
    std::vector<std::string> ids;
    for (ObjectHandle handle : handles)
        if (!(saved && onlyResolving && !resolve(handle))) ids.push_back(id(handle));
    std::string text = " " + std::to_string(ids.size());
    for (const std::string& each : ids) text += " " + each;
    return text;
}

// Carried: any edition but the second is written in the first's layout, and read back as 1.
int Printer::edition() const {
    if (!saved) return ::world.saveEdition;
    return ::world.saveEdition == 2 ? 2 : 1;
}

std::string Printer::world() {
    header();
    if (::world.level) tree();
    diplomacy();
    humanPlayers();
    pendingSequences();
    clientStates();
    return std::move(out);
}

// Carried: the lock count is written one higher and read back one lower unless it reads 0, so -1
// comes back as 0; the largest count comes back one lower.
int32_t carriedLockCount(int32_t lockCount) {
    if (lockCount == -1) return 0;
    if (lockCount == INT32_MAX) return INT32_MAX - 1;
    return lockCount;
}

void Printer::header() {
    const TimeManager& time = timeManager;
    add("edition %d\nnext_id %" PRIu32 "\ngame_type %" PRIu32 "\n", edition(), ::world.nextUniqueId,
        ::world.gameType);
    add("time %s %s %s %" PRId32 " %" PRId32 "\n", real(time.currentTime, 6).c_str(), real(time.previousTime, 6).c_str(),
        real(time.elapsedTime, 6).c_str(), time.paused, saved ? carriedLockCount(time.lockCount) : time.lockCount);
    if (!levelFile.mapName.empty()) add("map \"%s\"\n", levelFile.mapName.c_str());
    // Carried: campaign and server names only in the second edition's layout.
    if (::world.campaignName && edition() == 2) add("campaign %s\n", quoted(*::world.campaignName).c_str());
    if (::world.serverName && edition() == 2) add("server %s\n", quoted(*::world.serverName).c_str());
    if (::world.updateId != 0 || ::world.nextUpdateTimeStamp != 0.0f)
        add("update %" PRId32 " %s\n", ::world.updateId, real(::world.nextUpdateTimeStamp, 6).c_str());
}

void Printer::tree() {
    std::vector<std::pair<const GameObject*, int>> pending{{::world.level, 0}};
    while (!pending.empty()) {
        auto [object, depth] = pending.back();
        pending.pop_back();
        objectLine(*object, depth);
        details(*object, depth + 1);
        for (auto child = object->children.rbegin(); child != object->children.rend(); ++child)
            pending.push_back({*child, depth + 1});
    }
}

const char* subtypeName(const GameObject& object) {
    const std::vector<std::string>& names = object.definition->declaredSubtypes;
    return object.subtype >= 0 && size_t(object.subtype) < names.size() ? names[size_t(object.subtype)].c_str()
                                                                         : "-";
}

void Printer::objectLine(const GameObject& object, int depth) {
    const Placement& placement = object.placement;
    auto triple = [&](const float* values) {
        return real(values[0], 2) + " " + real(values[1], 2) + " " + real(values[2], 2);
    };
    // Carried: whether an object is selected in the editor is not saved.
    uint32_t flags = saved ? object.flags & ~kFlagSelected : object.flags;
    line(depth, "%s %" PRIu32 " \"%s\" pos %s ori %s scale %s subtype \"%s\" appearance \"%s\" colour %" PRId32
                " flags 0x%02" PRIX32 " player %s",
         objectClassName(object.objectClass()), object.id, object.definition->name.c_str(),
         triple(placement.position).c_str(), triple(placement.orientation).c_str(), triple(object.scale).c_str(),
         subtypeName(object), nameIn(gameSet.appearanceTags, object.appearance), object.colourIndex, flags,
         id(object.player).c_str());
}

void Printer::details(const GameObject& object, int depth) {
    name(object, depth);
    items(object, depth);
    if (&object == ::world.level) aliases(depth);
    for (size_t category = 0; category < object.associations.size(); ++category) {
        const std::vector<GameObject*>& associates = object.associations[category].associates;
        if (associates.empty()) continue;
        std::string ids;
        for (const GameObject* other : associates) ids += " " + std::to_string(other->id);
        line(depth, "associate \"%s\"%s", nameIn(gameSet.associateCategories, int(category)), ids.c_str());
    }
    for (int reaction : object.individualReactions)
        line(depth, "reaction \"%s\"", nameIn(gameSet.reactions, reaction));
    if (!object.zoneTiles.empty()) {
        std::string tiles;
        for (auto [column, row] : object.zoneTiles) tiles += " " + std::to_string(column) + " " + std::to_string(row);
        line(depth, "tiles %zu%s", object.zoneTiles.size(), tiles.c_str());
    }
    for (size_t i = 0; i + 4 <= object.rectangles.size(); i += 4)
        line(depth, "rectangle %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32, object.rectangles[i],
             object.rectangles[i + 1], object.rectangles[i + 2], object.rectangles[i + 3]);
    if (object.disableCount != 0) line(depth, "disable_count %" PRId32, object.disableCount);
    const float* camera = object.startCameraPosition;
    const float* cameraAngles = object.startCameraOrientation;
    bool cameraSet = std::any_of(camera, camera + 3, [](float v) { return v != 0.0f; }) || cameraAngles[0] != 0.0f ||
                     cameraAngles[1] != 0.0f;
    // Carried: only players keep a start camera.
    if (object.objectClass() == kPlayer && cameraSet)
        line(depth, "start_camera %s %s %s %s %s", real(camera[0], 2).c_str(), real(camera[1], 2).c_str(),
             real(camera[2], 2).c_str(), real(cameraAngles[0], 2).c_str(), real(cameraAngles[1], 2).c_str());
    orders(object, depth);
    parameterBlock(object, depth);
    aiController(object, depth);
}

// Whether a task of the class keeps its target in a savegame.
bool targetCarried(int classType) {
    return classType != kSpawn && classType != kUpgrade && classType != kMove;
}

// Front order first, each with its current task ("-" before the order has started) and the
// current task's started triggers.
void Printer::orders(const GameObject& object, int depth) {
    for (const OrderInstance& order : object.orderQueue) {
        const TaskInstance* task = order.current();
        std::string taskName = order.processState == kNotStarted || !task ? "-" : "\"" + task->task->name + "\"";
        std::string target;
        if (task && targetCarried(task->task->classType)) target = " target " + id(task->target);
        line(depth, "order \"%s\" id %" PRId32 " task %s state %" PRIu32 " task_state %" PRIu32 "%s",
             order.order->name.c_str(), order.orderId, taskName.c_str(), order.processState,
             task ? task->processState : 0u, target.c_str());
        if (task)
            for (const TriggerInstance& each : task->triggers) trigger(each, depth + 1);
    }
}

// Carried: a timer's period and reference to two decimals; a reference that reads back without a
// period (another trigger's, or a timer's whose period rounds to 0.00) in whole milliseconds in the
// second edition's layout and not at all in the first's.
void Printer::trigger(const TriggerInstance& trigger, int depth) {
    float period = trigger.period;
    float reference = trigger.referenceTime;
    if (saved) {
        char written[64];
        std::snprintf(written, sizeof written, "%.2f", double(period));
        float readPeriod = std::strtof(written, nullptr);
        if (period == 0.0f) {
            reference = edition() == 2 ? float(savedMilliseconds(reference)) / 1000.0f : 0.0f;
        } else if (readPeriod == 0.0f) {
            std::snprintf(written, sizeof written, "%.2f", double(reference));
            reference = float(int32_t(uint32_t(parseInt64(written)))) / 1000.0f;
        }
        period = readPeriod;
    }
    line(depth, "trigger %" PRId32 " period %s reference %s", trigger.index, real(period, 2).c_str(),
         real(reference, period == 0.0f ? 3 : 2).c_str());
}

void Printer::name(const GameObject& object, int depth) {
    if (!object.name) return;
    // Carried: only second-edition player names are saved as code units; every other name goes
    // through one quoted word of 8-bit text.
    bool codeUnits = edition() == 2 && object.objectClass() == kPlayer;
    std::u16string text = saved && !codeUnits ? widened(eightBitName(*object.name)) : *object.name;
    line(depth, "name %s", quoted(text).c_str());
}

void Printer::items(const GameObject& object, int depth) {
    if (!saved) {
        for (const auto& [item, value] : object.items)
            line(depth, "item \"%s\" %s", nameIn(gameSet.items, item), real(value, 2).c_str());
        for (const IndexedItemValue& indexed : object.indexedItems)
            line(depth, "indexed_item \"%s\" %d %s", nameIn(gameSet.items, indexed.item), indexed.index,
                 real(indexed.value, 2).c_str());
        return;
    }
    // Carried: own values in the order items are declared, and only those that differ from the
    // definition's starting value (getItem gives the same either way); indexed values not at all.
    std::vector<std::pair<int, float>> own = object.items;
    std::sort(own.begin(), own.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::vector<float>& starting = object.definition->startingItems;
    for (const auto& [item, value] : own) {
        float start = item >= 0 && size_t(item) < starting.size() ? starting[size_t(item)] : 0.0f;
        if (value != start) line(depth, "item \"%s\" %s", nameIn(gameSet.items, item), real(value, 2).c_str());
    }
}

// The level object carries the aliases, as the writer puts them in its block. Carried: members
// that no longer exist are dropped.
void Printer::aliases(int depth) {
    for (size_t alias = 0; alias < ::world.aliasMembers.size(); ++alias) {
        std::string members;
        for (ObjectHandle member : ::world.aliasMembers[alias])
            if (!saved || resolve(member)) members += " " + id(member);
        if (members.empty()) continue;
        line(depth, "alias \"%s\"%s", nameIn(gameSet.aliases, int(alias)), members.c_str());
    }
}

void Printer::parameterBlock(const GameObject& object, int depth) {
    const ParameterBlock* block = object.parameterBlock.get();
    if (!block) return;
    // Carried: a block without an order is not saved, and a point whose x is -1 or less reads
    // back as absent (x -1, z 0).
    if (saved && !declaredName(gameSet.orders, block->order)) return;
    auto point = [&](const float* xz) {
        if (saved && !(xz[0] > -1.0f)) return std::string("-");
        return real(xz[0], 6) + " " + real(xz[1], 6);
    };
    line(depth, "param_block \"%s\" object %s destination %s face %s", nameIn(gameSet.orders, block->order),
         id(block->object).c_str(), point(block->destination).c_str(), point(block->positionToFace).c_str());
}

const char* tableName(const char* const* table, int length, int index) {
    return index >= 0 && index < length ? table[index] : "-";
}

const char* requiredName(const Requirement& requirement) {
    switch (requirement.kind) {
        case kBuildingRequirement:
            return requirement.required >= 0 && size_t(requirement.required) < gameSet.definitions.size()
                       ? gameSet.definitions[size_t(requirement.required)].name.c_str()
                       : "-";
        case kCharacterRequirement:
            return nameIn(gameSet.characterLadders, requirement.required);
        case kUpgradeRequirement:
            return nameIn(gameSet.orders, requirement.required);
        default:
            return "-";
    }
}

void Printer::aiController(const GameObject& object, int depth) {
    const AIController* ai = object.aiController.get();
    if (!ai) return;
    line(depth, "ai_controller plan \"%s\"", nameIn(gameSet.plans, ai->masterPlan));
    for (const Commission& commission : ai->commissions) {
        // Carried: commissions, work orders and their objects only while those objects exist.
        if (saved && !resolve(commission.object)) continue;
        line(depth + 1, "commission \"%s\" object %s%s%s", nameIn(gameSet.commissions, commission.commission),
             id(commission.object).c_str(), commission.complete ? " complete" : "",
             commission.forceBalance ? " force_balance" : "");
        for (const Requirement& each : commission.requirements) requirement(each, depth + 2);
    }
    for (const WorkOrderEntry& entry : ai->workOrders) {
        if (saved && !resolve(entry.object)) continue;
        line(depth + 1, "work_order object %s finder \"%s\" order \"%s\"", id(entry.object).c_str(),
             nameIn(gameSet.finderDefinitions, entry.finder), nameIn(gameSet.workOrders, entry.workOrder));
    }
}

// Carried: each kind of requirement keeps only its own fields: no counts for upgrades, no detailed
// state for characters, foundations only for buildings, rungs and order-assigned objects only for
// characters; the others read back as 0 or empty.
// Carried: an order-assigned object only while it still has orders.
std::vector<ObjectHandle> Printer::orderAssigned(const Requirement& requirement) const {
    std::vector<ObjectHandle> kept;
    for (ObjectHandle handle : requirement.orderAssigned) {
        const GameObject* object = resolve(handle);
        if (!saved || (object && objectHasOrders(*object))) kept.push_back(handle);
    }
    return kept;
}

void Printer::requirement(const Requirement& requirement, int depth) {
    int kind = requirement.kind;
    bool counts = !saved || kind != kUpgradeRequirement;
    bool detailed = !saved || kind != kCharacterRequirement;
    bool foundations = !saved || kind == kBuildingRequirement;
    bool characters = !saved || kind == kCharacterRequirement;
    line(depth, "requirement %s \"%s\" state %s detailed %s required %" PRId32 " existing %" PRId32 "%s%s",
         tableName(kRequirementKinds, kRequirementKindCount, kind), requiredName(requirement),
         tableName(kRequirementStates, kRequirementStateCount, requirement.state),
         detailed ? tableName(kDetailedStates, kDetailedStateCount, requirement.detailedState) : "OK",
         counts ? requirement.requiredCount : 0, counts ? requirement.existingCount : 0,
         (" foundations" + idList(foundations ? requirement.foundations : std::vector<ObjectHandle>{}, true)).c_str(),
         (" order_assigned" + idList(characters ? orderAssigned(requirement) : std::vector<ObjectHandle>{}, true)).c_str());
    if (!characters) return;
    for (const CharacterRung& rung : requirement.rungs)
        line(depth + 1, "rung \"%s\"%s detailed %s", nameIn(gameSet.definitionNames, rung.definition),
             rung.blocked ? " blocked" : "", tableName(kDetailedStates, kDetailedStateCount, rung.detailedState));
}

// Statuses between the level's players, each pair as getDiplomaticStatus gives it, then any other
// pair that has a status. Carried: only the level's player pairs (a pair without an entry is
// written with the default status, and a default that names no rung as the first rung).
void Printer::diplomacy() {
    std::vector<const GameObject*> players;
    if (::world.level)
        for (const GameObject* child : ::world.level->children)
            if (child->objectClass() == kPlayer) players.push_back(child);
    auto isLevelPlayer = [&](ObjectHandle handle) {
        const GameObject* object = resolve(handle);
        return object && std::find(players.begin(), players.end(), object) != players.end();
    };
    for (size_t p = 0; p < players.size(); ++p) {
        for (size_t q = p + 1; q < players.size(); ++q) {
            int status = getDiplomaticStatus(players[p], players[q]);
            if (saved && status < 0) status = 0;
            add("status %" PRIu32 " %" PRIu32 " \"%s\"\n", players[p]->id, players[q]->id,
                nameIn(gameSet.diplomaticStatuses, status));
        }
    }
    if (!saved)
        for (const DiplomaticStatus& entry : ::world.statuses)
            if (!isLevelPlayer(entry.first) || !isLevelPlayer(entry.second) || entry.first == entry.second)
                add("status %s %s \"%s\"\n", id(entry.first).c_str(), id(entry.second).c_str(),
                    nameIn(gameSet.diplomaticStatuses, entry.status));
    // Carried: offers between objects that still exist.
    for (const DiplomaticOffer& entry : ::world.offers)
        if (!saved || (resolve(entry.from) && resolve(entry.to)))
            add("offer %s %s \"%s\"\n", id(entry.from).c_str(), id(entry.to).c_str(),
                nameIn(gameSet.diplomaticStatuses, entry.status));
}

void Printer::humanPlayers() {
    add("human_players%s\n", idList(::world.humanPlayers, true).c_str());
}

// Carried: a pending run is saved only while its executor and at least one of its objects exist,
// with the objects that still exist (a sequence over a period keeps every place of its list, the
// objects that have gone as empty places), its times to two decimals; the reader takes the first
// `done` places of a sequence over a period as run.
void Printer::pendingSequences() {
    auto kept = [&](ObjectHandle executor, const std::vector<ObjectHandle>& objects, int sequence) {
        return !saved || (resolve(executor) && declaredName(gameSet.actionSequences, sequence) &&
                          std::any_of(objects.begin(), objects.end(), [](ObjectHandle h) { return resolve(h); }));
    };
    for (const DelayedSequence& entry : ::pendingSequences.delayed)
        if (kept(entry.executor, entry.targets, entry.sequence))
            add("delayed %s \"%s\" executor %s targets%s value %" PRId32 "\n", real(entry.executionTime, 2).c_str(),
                nameIn(gameSet.actionSequences, entry.sequence), id(entry.executor).c_str(),
                idList(entry.targets, true).c_str(), entry.value);
    for (const SequenceOverPeriod& entry : ::pendingSequences.overPeriod) {
        if (!kept(entry.executor, entry.objects, entry.sequence)) continue;
        uint32_t size = uint32_t(entry.objects.size());
        uint32_t next = saved ? std::min(entry.done, size) : entry.next;
        uint32_t remaining = saved ? size - next : entry.remaining;
        add("over_period \"%s\" executor %s start %s period %s total %" PRIu32 " done %" PRIu32 " next %" PRIu32
            " remaining %" PRIu32 " objects%s\n",
            nameIn(gameSet.actionSequences, entry.sequence), id(entry.executor).c_str(), real(entry.startTime, 2).c_str(),
            real(entry.period, 2).c_str(), entry.total, entry.done, next, remaining, idList(entry.objects, false).c_str());
    }
    for (const RepeatOverPeriod& entry : ::pendingSequences.repeats)
        if (kept(entry.executor, entry.objects, entry.sequence))
            add("repeat \"%s\" executor %s start %s period %s total %" PRIu32 " done %" PRIu32 " objects%s\n",
                nameIn(gameSet.actionSequences, entry.sequence), id(entry.executor).c_str(),
                real(entry.startTime, 2).c_str(), real(entry.period, 2).c_str(), entry.total, entry.done,
                idList(entry.objects, true).c_str());
}

// Carried: client states of players that still exist; a camera path only while it is declared;
// interpolation time in whole milliseconds.
void Printer::clientStates() {
    for (const std::unique_ptr<ClientState>& each : ::world.clientStates) {
        const ClientState& client = *each;
        if (saved && !resolve(client.player)) continue;
        auto pose = [&](const CameraPose& p) {
            return real(p.x, 6) + " " + real(p.y, 6) + " " + real(p.z, 6) + " " + real(p.pitch, 6) + " " +
                   real(p.yaw, 6);
        };
        std::string stored = client.storedCamera.x >= 0.0f ? pose(client.storedCamera) : "-";
        std::string playback = "-";
        if (client.playbackState == 1 && (!saved || declaredName(gameSet.cameraPaths, client.cameraPath)))
            playback = "path \"" + std::string(nameIn(gameSet.cameraPaths, client.cameraPath)) + "\" " +
                       std::to_string(client.pathElapsedMilliseconds) + " ms";
        if (client.playbackState == 2) {
            char elapsed[32];
            // Carried: whole milliseconds.
            float seconds = saved ? float(double(savedMilliseconds(client.interpolationElapsed)) / 1000.0)
                                  : client.interpolationElapsed;
            std::snprintf(elapsed, sizeof elapsed, "%.3f", double(seconds));
            playback = "interpolation " + pose(client.interpolationTarget) + " duration " +
                       real(client.interpolationDuration, 6) + " elapsed " + elapsed;
        }
        add("client %s update %" PRId32 " camera %s stored %s playback %s windows %d%d%d\n", id(client.player).c_str(),
            client.updateId, pose(client.camera).c_str(), stored.c_str(), playback.c_str(),
            client.diplomacyWindowEnabled, client.diplomaticReportWindowEnabled, client.tributesWindowEnabled);
    }
}

}  // namespace

std::string printWorld(WorldPrint style) {
    return Printer(style).world();
}

std::string printObjectLine(const GameObject& object, int depth, WorldPrint style) {
    Printer printer(style);
    printer.objectLine(object, depth);
    return std::move(printer.out);
}
