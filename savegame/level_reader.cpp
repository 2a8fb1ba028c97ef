// The level and savegame reader: pass 0 creates, pass 1 fills in.

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "files/filesystem.h"
#include "gameset/gameset.h"
#include "orders/game_time.h"
#include "render/loading_screen.h"
#include "savegame/savegame.h"
#include "savegame/savegame_local.h"
#include "terrain/terrain.h"
#include "text/fatal.h"
#include "text/reading_position.h"
#include "text/tokenizer.h"
#include "world/world.h"

// Path, base name, savegame flag, game set path and map name of the level last read. readLevel
// clears the game set path and map name, rememberPath sets the rest, and pass 0 fills the game set
// path and map name from the GAME_SET and MAP lines.
LevelFile levelFile;

namespace {

// Each value is the index of its word in kTopLevelKeywords, so the enum and the table must keep
// the same order.
enum TopLevelKeyword {
    kDelayedSequenceExecution,
    kExecuteSequenceOverPeriod,
    kRepeatSequenceOverPeriod,
    kGameSetLine,
    kTopNextUniqueId,
    kPredec,
    kLevelBlock,
    kGameType,
    kPartOfCampaign,
    kServerName,
    kNumHumanPlayers,
    kUpdateId,
    kNextUpdateTimeStamp,
    kCurrentTime,
    kPreviousTime,
    kElapsedTime,
    kPaused,
    kLockCount,
    kClientState,
    kTopLevelKeywordCount
};

const char* const kTopLevelKeywords[kTopLevelKeywordCount] = {
    "DELAYED_SEQUENCE_EXECUTION",
    "EXECUTE_SEQUENCE_OVER_PERIOD",
    "REPEAT_SEQUENCE_OVER_PERIOD",
    "GAME_SET",
    "NEXT_UNIQUE_ID",
    "PREDEC",
    "LEVEL",
    "GAME_TYPE",
    "PART_OF_CAMPAIGN",
    "SERVER_NAME",
    "NUM_HUMAN_PLAYERS",
    "UPDATE_ID",
    "NEXT_UPDATE_TIME_STAMP",
    "CURRENT_TIME",
    "PREVIOUS_TIME",
    "ELAPSED_TIME",
    "PAUSED",
    "LOCK_COUNT",
    "CLIENT_STATE",
};

// Each value is the index of its word in kObjectKeywords. The child-block words must follow the
// object classes from kPlayer in order, because a keyword's offset from kFirstChildBlock is added
// to kPlayer to pick the class.
enum ObjectKeyword {
    kPosition,
    kOrientation,
    kItemLine,
    kSubtype,
    kAppearanceLine,
    kColourIndex,
    kOrderConfiguration,
    kScale,
    kFirstChildBlock,  // PLAYER ... TERRAIN_ZONE: the classes kPlayer to kTerrainZone in order
    kLastChildBlock = kFirstChildBlock + (kTerrainZone - kPlayer),
    kMap,
    kReconnaissance,
    kFogOfWar,
    kRectangle,
    kAlias,
    kAssociate,
    kTerminated,
    kPlayerTerminated,
    kDisableCount,
    kIndividualReaction,
    kDiplomaticStatusBetween,
    kName,
    kParamBlock,
    kObjectNextUniqueId,
    kTiles,
    kSelectable,
    kTargetable,
    kRenderable,
    kAiController,
    kDiplomaticOffer,
    kStartCameraPos,
    kStartCameraOrientation,
    kObjectKeywordCount
};

const char* const kObjectKeywords[kObjectKeywordCount] = {
    "POSITION",
    "ORIENTATION",
    "ITEM",
    "SUBTYPE",
    "APPEARANCE",
    "COLOUR_INDEX",
    "ORDER_CONFIGURATION",
    "SCALE",
    "PLAYER",
    "CITY",
    "TOWN",
    "BUILDING",
    "CHARACTER",
    "CONTAINER",
    "FORMATION",
    "MARKER",
    "MISSILE",
    "PROP",
    "ARMY",
    "TERRAIN_ZONE",
    "MAP",
    "RECONNAISSANCE",
    "FOG_OF_WAR",
    "RECTANGLE",
    "ALIAS",
    "ASSOCIATE",
    "TERMINATED",
    "PLAYER_TERMINATED",
    "DISABLE_COUNT",
    "INDIVIDUAL_REACTION",
    "DIPLOMATIC_STATUS_BETWEEN",
    "NAME",
    "PARAM_BLOCK",
    "NEXT_UNIQUE_ID",
    "TILES",
    "SELECTABLE",
    "TARGETABLE",
    "RENDERABLE",
    "AI_CONTROLLER",
    "DIPLOMATIC_OFFER",
    "START_CAMERA_POS",
    "START_CAMERA_ORIENTATION",
};

// Keyword tables looked up by first word through a hash instead of one comparison per entry; the
// answers are FindKeyword's (exact, first match).
class KeywordIndex {
  public:
    // try_emplace leaves an existing entry alone, so a word listed twice keeps its first index, as
    // a first-match search would. The keys view the tables' string literals, which last for the
    // whole run.
    KeywordIndex(const char* const* table, int length) {
        for (int i = 0; i < length; ++i) indices.try_emplace(table[i], i);
    }
    // Gives -1 for a word not in the table; isChildBlock rejects it and both passes skip it.
    int find(std::string_view word) const {
        auto entry = indices.find(word);
        return entry == indices.end() ? -1 : entry->second;
    }

  private:
    std::unordered_map<std::string_view, int> indices;
};

// Built on first use and shared by both passes of every read.
const KeywordIndex& topLevelKeywords() {
    static const KeywordIndex index(kTopLevelKeywords, kTopLevelKeywordCount);
    return index;
}

const KeywordIndex& objectKeywords() {
    static const KeywordIndex index(kObjectKeywords, kObjectKeywordCount);
    return index;
}

// True for PLAYER through TERRAIN_ZONE; the unknown value -1 lies below this range.
bool isChildBlock(int keyword) {
    return keyword >= kFirstChildBlock && keyword <= kLastChildBlock;
}

// ---- Words ----

// How many of the pairs a count at countIndex announces are present after it.
int countedPairs(const SavegameLine& line, int countIndex) {
    int64_t announced = parseInt64(arg(line, countIndex));
    // For TILES 3 1 2 3 4 the line has six words with the count at word 1, so two pairs are
    // present and min(3, 2) = 2 are read. A negative count gives none.
    int64_t present = (line.count - countIndex - 1) / 2;
    if (announced < 0 || present < 0) return 0;
    return int(std::min(announced, present));
}

std::u16string codeUnits(const SavegameLine& line, int countIndex) {
    std::u16string text;
    int count = countedValues(line, countIndex);
    // Each value keeps only its low 16 bits, so 65601 becomes 65 ('A').
    for (int i = 0; i < count; ++i) text += char16_t(uint16_t(parseInt64(line.words[size_t(countIndex + 1 + i)])));
    return text;
}

std::u16string widened(const char* text) {
    std::u16string wide;
    // Each byte becomes the code unit of the same value. The cast through unsigned char stops
    // bytes from 0x80 up turning negative, so 0xE9 gives U+00E9.
    for (; *text; ++text) wide += char16_t(static_cast<unsigned char>(*text));
    return wide;
}

// A subtype by name among the definition's physical subtypes. A definition without subtypes of its
// own (a "Standard" one) still has "Default", which the writer names for it.
int requireSubtype(const CObjectDefinition& definition, const char* name) {
    const std::vector<std::string>& names = definition.declaredSubtypes;
    // Case is ignored and the first match wins; the result is the name's position in
    // declaredSubtypes, which is stored as the object's subtype.
    for (size_t i = 0; i < names.size(); ++i)
        if (equalsIgnoringCase(names[i], name)) return int(i);
    FatalError("Something not found.");
}

void setFlag(GameObject* object, uint32_t flag, bool on) {
    object->flags = on ? object->flags | flag : object->flags & ~flag;
}

std::string_view fileNameOf(std::string_view path) {
    // Both backslash and slash end a directory part.
    size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// ---- Reader ----

class LevelReader {
  public:
    // keepGameSetAndMap: the game set and the map loaded already stay; GAME_SET and MAP lines are
    // read past (restoring a snapshot of the world).
    LevelReader(const char* text, std::string_view path, bool keepGameSetAndMap = false)
        : start(text), path(path), gameSetRead(keepGameSetAndMap), keepMap(keepGameSetAndMap) {}

    // pass0 must run first: it loads the game set and map, creates every object and sets
    // world.saveEdition, and pass 1 relies on all of these.
    void pass0();
    void pass1();

  private:
    // One open block on the nesting stack that both passes keep. The block ends at the line whose
    // first word equals endLine, e.g. END_CITY for a CITY header.
    struct Block {
        GameObject* object;  // null: a block whose object was not found, read but not applied
        std::string endLine;
    };

    const char* start;
    std::string path;
    // Only PREDEC lines read before the LEVEL block can affect which definition an object is
    // created with.
    std::unordered_map<uint32_t, int> predeclared;  // id -> definition index (-1: absent)
    // Starts true when restoring; otherwise it turns true at the first GAME_SET, and any later
    // GAME_SET only gives a warning.
    bool gameSetRead = false;
    bool keepMap = false;  // and the game set: restoring a snapshot

    void readGameSetLine(const SavegameLine& line);
    void readPredec(SavegameText& text);
    GameObject* createFromHeader(const SavegameLine& line, GameObject* parent, int objectClass);
    void createObjects(SavegameText& text);
    void readCreationLine(const SavegameLine& line, Block& block, int keyword);

    void fillObjects(SavegameText& text);
    void applyObjectLine(const SavegameLine& line, GameObject* object, int keyword);
    void readName(const SavegameLine& line, GameObject* object);
    void readDiplomacyLine(const SavegameLine& line, int keyword);
    void applyTopLevelLine(const SavegameLine& line, int keyword);
    void readDelayedSequence(const SavegameLine& line);
    template <class Entry>
    void readSequenceOverPeriod(const SavegameLine& line, std::list<Entry>& list);
};

// ---- Pass 0 ----

void LevelReader::pass0() {
    SavegameText text(start);
    while (!text.atEnd()) {
        text.readUnsplit();
        int keyword = topLevelKeywords().find(text.first);
        // Only these lines are split into words in pass 0; every other line is read past whole,
        // and only its first word is looked at.
        if (keyword == kGameSetLine || keyword == kTopNextUniqueId || keyword == kPredec ||
            keyword == kLevelBlock)
            text.split();
        switch (keyword) {
            case kGameSetLine:
                readGameSetLine(text.line);
                break;
            case kTopNextUniqueId:
                world.nextUniqueId = idArg(text.line, 1);
                // A top-level NEXT_UNIQUE_ID marks a second-edition file, while the one inside the
                // level object marks the first edition. Pass 1 reads names and some top-level
                // lines according to this edition.
                world.saveEdition = 2;
                break;
            case kPredec:
                readPredec(text);
                break;
            case kLevelBlock:
                createObjects(text);
                break;
            default:
                break;
        }
    }
}

// A program run loads one game set, and objects keep pointers into it: only a file's first
// GAME_SET line loads one.
void LevelReader::readGameSetLine(const SavegameLine& line) {
    const char* gameSetPath = arg(line, 1);
    // While restoring, the loaded game set is kept and the line is dropped without a warning.
    if (keepMap) return;
    if (gameSetRead) {
        printTrace("WARNING: Level \"%s\" names a second game set \"%s\"; ignored.\n", path.c_str(),
                   gameSetPath);
        return;
    }
    // The length is checked before anything is loaded.
    if (std::strlen(gameSetPath) > kMaxLevelNameLength)
        FatalError("Level \"%s\": the game set path is longer than %zu characters.", path.c_str(),
                   kMaxLevelNameLength);
    gameSetRead = true;
    levelFile.gameSetPath = gameSetPath;
    loadGameSet(gameSetPath);
    allocateAliasLists();
}

// CLASS definition n id1 id2 ..., the ids continuing on the following lines until n are read.
void LevelReader::readPredec(SavegameText& text) {
    // line refers to text.line, so it always shows the line read most recently, including
    // continuation lines.
    const SavegameLine& line = text.line;
    for (;;) {
        text.nextBlockLine();
        if (line.is("END_PREDEC")) return;
        int objectClass = objectClassOf(line.words[0]);
        // An unknown class or definition is still recorded, as -1, so creating an object with that
        // id later is fatal.
        int definition = objectClass >= 0 ? findDefinition(objectClass, arg(line, 1)) : -1;
        int64_t wanted = parseInt64(arg(line, 2));
        for (int word = 3;; ++word) {
            if (wanted <= 0) break;
            if (word >= line.count) {
                text.nextBlockLine();
                word = 0;
            }
            // try_emplace keeps the first definition for an id listed twice.
            predeclared.try_emplace(uint32_t(parseInt64(line.words[size_t(word)])), definition);
            --wanted;
        }
    }
}

GameObject* LevelReader::createFromHeader(const SavegameLine& line, GameObject* parent, int objectClass) {
    uint32_t id = idArg(line, 1);
    int definition;
    // A predeclared id takes its definition from PREDEC, even over one named in the header.
    // Otherwise the header's third word names the definition, and a header with only class and id
    // uses Standard. For BUILDING 42 Farm with 42 not predeclared, this is
    // findDefinition(kBuilding, "Farm").
    if (auto entry = predeclared.find(id); entry != predeclared.end())
        definition = entry->second;
    else
        definition = findDefinition(objectClass, line.count > 2 ? line.words[2] : "Standard");
    if (definition < 0) FatalError("Something not found.");
    GameObject* object = createObject(gameSet.definitions[size_t(definition)], parent, id);
    if (!object)
        FatalError("Level \"%s\" has more objects than the object table holds (%u).", path.c_str(),
                   kObjectTableSize);
    if (objectClass == kLevel) setLevelObject(object);
    return object;
}

// The LEVEL block whose header is the current line, with everything nested in it.
void LevelReader::createObjects(SavegameText& text) {
    // The loop ends when END_LEVEL pops the last open block, and the top-level loop takes over
    // again after the level.
    std::vector<Block> blocks;
    blocks.push_back({createFromHeader(text.line, nullptr, kLevel), "END_LEVEL"});
    while (!blocks.empty()) {
        text.nextUnsplitBlockLine();
        // The end test uses the unsplit first word, so only child headers and the three creation
        // lines below are split.
        if (text.first == blocks.back().endLine) {
            blocks.pop_back();
            continue;
        }
        int keyword = objectKeywords().find(text.first);
        if (isChildBlock(keyword)) {
            text.split();
            GameObject* child =
                createFromHeader(text.line, blocks.back().object, kPlayer + keyword - kFirstChildBlock);
            // The end word is built from the header's own first word, e.g. END_TOWN for TOWN.
            blocks.push_back({child, std::string("END_") + text.line.words[0]});
        } else if (keyword == kColourIndex || keyword == kMap || keyword == kObjectNextUniqueId) {
            text.split();
            readCreationLine(text.line, blocks.back(), keyword);
        }
    }
}

void LevelReader::readCreationLine(const SavegameLine& line, Block& block, int keyword) {
    switch (keyword) {
        case kColourIndex:
            block.object->colourIndex = intArg(line, 1);
            break;
        case kMap:
            // Restoring keeps the loaded map, so the MAP line is only read past.
            if (keepMap) break;
            levelFile.mapName = arg(line, 1);
            LoadMap(levelFile.mapName);
            break;
        case kObjectNextUniqueId:
            world.nextUniqueId = idArg(line, 1);
            world.saveEdition = 1;
            break;
        default:
            break;
    }
}

// ---- Pass 1 ----

void LevelReader::pass1() {
    SavegameText text(start);
    while (!text.atEnd()) {
        text.readUnsplit();
        int keyword = topLevelKeywords().find(text.first);
        // Unknown top-level words are skipped without being split.
        if (keyword < 0) continue;
        text.split();
        switch (keyword) {
            case kPredec:
                // The predeclarations were used in pass 0, so the whole block is skipped here.
                text.skipToExactLine("END_PREDEC");
                break;
            case kLevelBlock:
                fillObjects(text);
                break;
            case kClientState:
                readClientState(text, idArg(text.line, 1));
                break;
            default:
                // GAME_SET and NEXT_UNIQUE_ID also arrive here and fall to the default case.
                applyTopLevelLine(text.line, keyword);
                break;
        }
    }
}

// A pass-1 header names the parent itself when the id is its own, else the first object with the
// id below it. When there is none (possible only with repeated or inconsistent ids) its block is
// read without effect.
void LevelReader::fillObjects(SavegameText& text) {
    std::vector<Block> blocks;
    blocks.push_back({findObjectInTree(world.level, idArg(text.line, 1)), "END_LEVEL"});
    while (!blocks.empty()) {
        text.nextUnsplitBlockLine();
        if (text.first == blocks.back().endLine) {
            blocks.pop_back();
            continue;
        }
        GameObject* object = blocks.back().object;
        int keyword = objectKeywords().find(text.first);
        if (isChildBlock(keyword)) {
            text.split();
            // A child is looked up below the current block's object. Its end word is stored even
            // when no object is found, so its nested lines are still read through.
            blocks.push_back({findObjectInTree(object, idArg(text.line, 1)), std::string("END_") + text.line.words[0]});
        } else if (keyword == kOrderConfiguration) {
            // These three readers receive the text itself rather than one split line, even when
            // object is null.
            readOrderConfiguration(text, object);
        } else if (keyword == kParamBlock) {
            readParameterBlock(text, object);
        } else if (keyword == kAiController) {
            readAIController(text, object);
        } else if (object && keyword >= 0) {
            text.split();
            applyObjectLine(text.line, object, keyword);
        }
    }
}

void LevelReader::applyObjectLine(const SavegameLine& l, GameObject* object, int keyword) {
    float* position = object->placement.position;
    float* orientation = object->placement.orientation;
    switch (keyword) {
        case kPosition:
            for (int i = 0; i < 3; ++i) position[i] = floatArg(l, 1 + i);
            break;
        case kOrientation:
            orientation[0] = floatArg(l, 1);
            orientation[1] = floatArg(l, 2);
            // The third angle is optional; without it orientation[2] keeps its earlier value.
            if (l.count > 3) orientation[2] = floatArg(l, 3);
            break;
        case kItemLine:
            // An item the game set does not name is ignored, whereas an unknown subtype or
            // appearance tag below is fatal.
            if (int item = findName(gameSet.items, arg(l, 1)); item >= 0)
                setItem(object, item, floatArg(l, 2));
            break;
        case kSubtype:
            object->subtype = requireSubtype(*object->definition, arg(l, 1));
            break;
        case kAppearanceLine:
            // APPEARANCE also sets the subtype, from its first argument, and takes the appearance
            // tag from its second.
            object->subtype = requireSubtype(*object->definition, arg(l, 1));
            object->appearance = requireName(gameSet.appearanceTags, arg(l, 2));
            break;
        case kScale:
            for (int i = 0; i < 3; ++i) object->scale[i] = floatArg(l, 1 + i);
            break;
        case kReconnaissance:
            setFlag(object, kFlagReconnaissance, intArg(l, 1) != 0);
            break;
        case kFogOfWar:
            setFlag(object, kFlagFogOfWar, intArg(l, 1) != 0);
            break;
        case kRectangle:
            // Each RECTANGLE line appends four values, so several lines build one flat list.
            for (int i = 1; i <= 4; ++i) object->rectangles.push_back(intArg(l, i));
            break;
        case kAlias:
            if (int alias = findName(gameSet.aliases, arg(l, 1)); alias >= 0) {
                // ALIAS name n id1 ... idn, with the ids from word 3. An unknown alias drops the
                // whole line, and ids that name no object are skipped.
                int count = countedValues(l, 2);
                for (int i = 0; i < count; ++i)
                    if (GameObject* member = findObjectById(idArg(l, 3 + i))) addToAlias(member, alias);
            }
            break;
        case kAssociate:
            if (int category = findName(gameSet.associateCategories, arg(l, 1)); category >= 0) {
                int count = countedValues(l, 2);
                for (int i = 0; i < count; ++i)
                    if (GameObject* other = findObjectById(idArg(l, 3 + i)))
                        associate(object, category, other);
            }
            break;
        case kTerminated:
            // The keyword alone sets the flag; there is no value to read.
            setFlag(object, kFlagTerminated, true);
            break;
        case kPlayerTerminated:
            setFlag(object, kFlagPlayerTerminated, true);
            break;
        case kDisableCount:
            object->disableCount = intArg(l, 1);
            break;
        case kIndividualReaction:
            if (int reaction = findName(gameSet.reactions, arg(l, 1)); reaction >= 0)
                object->individualReactions.push_back(reaction);
            break;
        case kDiplomaticStatusBetween:
        case kDiplomaticOffer:
            readDiplomacyLine(l, keyword);
            break;
        case kName:
            readName(l, object);
            break;
        case kTiles: {
            // TILES n x1 z1 ...: pair i sits at words 2 + 2i and 3 + 2i.
            int pairs = countedPairs(l, 1);
            for (int i = 0; i < pairs; ++i)
                object->zoneTiles.emplace_back(wrappedIntArg(l, 2 + 2 * i), wrappedIntArg(l, 3 + 2 * i));
            break;
        }
        case kSelectable:
            setFlag(object, kFlagSelectable, intArg(l, 1) != 0);
            break;
        case kTargetable:
            setFlag(object, kFlagTargetable, intArg(l, 1) != 0);
            break;
        case kRenderable:
            setFlag(object, kFlagRenderable, intArg(l, 1) != 0);
            break;
        case kStartCameraPos:
            for (int i = 0; i < 3; ++i) object->startCameraPosition[i] = floatArg(l, 1 + i);
            break;
        case kStartCameraOrientation:
            object->startCameraOrientation[0] = floatArg(l, 1);
            object->startCameraOrientation[1] = floatArg(l, 2);
            // Only two angles are read; the third is always reset to zero.
            object->startCameraOrientation[2] = 0.0f;
            break;
        default:  // pass-0 lines and unknown words
            break;
    }
}

// Second-edition PLAYER names are code units; every other name is one word of 8-bit text.
void LevelReader::readName(const SavegameLine& line, GameObject* object) {
    if (world.saveEdition == 2 && object->objectClass() == kPlayer)
        object->name = codeUnits(line, 1);
    else
        object->name = widened(arg(line, 1));
}

// DIPLOMATIC_STATUS_BETWEEN and DIPLOMATIC_OFFER id1 id2 status: the status must be declared;
// a line whose ids name no object is skipped.
void LevelReader::readDiplomacyLine(const SavegameLine& line, int keyword) {
    // The status is looked up first, so an undeclared status is fatal even on a line whose ids are
    // then skipped.
    int status = requireName(gameSet.diplomaticStatuses, arg(line, 3));
    GameObject* first = findObjectById(idArg(line, 1));
    GameObject* second = findObjectById(idArg(line, 2));
    if (!first || !second) return;
    if (keyword == kDiplomaticStatusBetween)
        setDiplomaticStatus(first, second, status);
    else
        addDiplomaticOffer(first, second, status);
}

void LevelReader::applyTopLevelLine(const SavegameLine& l, int keyword) {
    switch (keyword) {
        case kDelayedSequenceExecution:
            readDelayedSequence(l);
            break;
        case kExecuteSequenceOverPeriod:
            readSequenceOverPeriod(l, pendingSequences.overPeriod);
            break;
        case kRepeatSequenceOverPeriod:
            readSequenceOverPeriod(l, pendingSequences.repeats);
            break;
        case kGameType:
            // The value is parsed as 64 bits and cut to 32.
            world.gameType = uint32_t(parseInt64(arg(l, 1)));
            break;
        case kPartOfCampaign:
            // For first-edition files the line is ignored.
            if (world.saveEdition >= 2) world.campaignName = codeUnits(l, 1);
            break;
        case kServerName:
            if (world.saveEdition >= 2) world.serverName = codeUnits(l, 1);
            break;
        case kNumHumanPlayers: {
            // NUM_HUMAN_PLAYERS n id1 ... idn. Ids that name no object are left out, so the list
            // can be shorter than n.
            int count = countedValues(l, 1);
            for (int i = 0; i < count; ++i)
                if (GameObject* player = findObjectById(idArg(l, 2 + i)))
                    world.humanPlayers.push_back(handleOf(player));
            break;
        }
        case kUpdateId:
            world.updateId = wrappedIntArg(l, 1);
            break;
        case kNextUpdateTimeStamp:
            world.nextUpdateTimeStamp = floatArg(l, 1);
            break;
        case kCurrentTime:
            timeManager.currentTime = floatArg(l, 1);
            break;
        case kPreviousTime:
            timeManager.previousTime = floatArg(l, 1);
            break;
        case kElapsedTime:
            timeManager.elapsedTime = floatArg(l, 1);
            break;
        case kPaused:
            timeManager.paused = intArg(l, 1);
            break;
        case kLockCount:
            // Stored as written; finishReading takes off the extra one afterwards.
            timeManager.lockCount = intArg(l, 1);
            break;
        default:  // pass-0 lines and unknown words
            break;
    }
}

// DELAYED_SEQUENCE_EXECUTION time sequence executor n id1 ... idn value
void LevelReader::readDelayedSequence(const SavegameLine& l) {
    // An unknown sequence name drops the whole entry.
    int sequence = findName(gameSet.actionSequences, arg(l, 2));
    if (sequence < 0) return;
    DelayedSequence entry;
    entry.executionTime = floatArg(l, 1);
    entry.sequence = sequence;
    entry.executor = handleOfId(idArg(l, 3));
    int count = countedValues(l, 4);
    for (int i = 0; i < count; ++i) entry.targets.push_back(handleOfId(idArg(l, 5 + i)));
    // The value follows the target list. With n = 2 the targets are words 5 and 6 and the value is
    // word 7.
    entry.value = wrappedIntArg(l, 5 + count);
    pendingSequences.delayed.push_back(std::move(entry));
}

// EXECUTE_SEQUENCE_OVER_PERIOD and REPEAT_SEQUENCE_OVER_PERIOD:
// sequence executor start period total done n id1 ... idn
template <class Entry>
void LevelReader::readSequenceOverPeriod(const SavegameLine& l, std::list<Entry>& list) {
    int sequence = findName(gameSet.actionSequences, arg(l, 1));
    if (sequence < 0) return;
    Entry entry;
    entry.sequence = sequence;
    entry.executor = handleOfId(idArg(l, 2));
    entry.startTime = floatArg(l, 3);
    entry.period = floatArg(l, 4);
    entry.total = uint32_t(parseInt64(arg(l, 5)));
    entry.done = uint32_t(parseInt64(arg(l, 6)));
    int count = countedValues(l, 7);
    for (int i = 0; i < count; ++i) entry.objects.push_back(handleOfId(idArg(l, 8 + i)));
    // Only entry types with a remaining member get next and remaining, so one reader serves both
    // lists. For five objects and done 3, next is 3 and remaining is 2; done 9 gives next 5 and
    // remaining 0.
    if constexpr (requires { entry.remaining; }) {
        // The list is written whole; the objects before `done` have run already.
        entry.next = std::min<uint32_t>(entry.done, uint32_t(entry.objects.size()));
        entry.remaining = uint32_t(entry.objects.size()) - entry.next;
    }
    list.push_back(std::move(entry));
}

// ---- The whole file ----


void rememberPath(std::string_view path) {
    std::string_view fileName = fileNameOf(path);
    // For maps/demo.sav the base name is demo and the file counts as a savegame. A name without a
    // dot is its own base name. Such a name leaves isSavegame unchanged, as does any extension
    // other than .sav or .lvl.
    size_t dot = fileName.rfind('.');
    std::string_view baseName = fileName.substr(0, dot);
    // The limit applies to the base name, not the whole path.
    if (baseName.size() > kMaxLevelNameLength)
        FatalError("Level \"%.*s\": the file name is longer than %zu characters.", int(path.size()),
                   path.data(), kMaxLevelNameLength);
    levelFile.path = path;
    levelFile.baseName = baseName;
    if (dot == std::string_view::npos) return;
    std::string_view extension = fileName.substr(dot);
    if (extension == ".sav") levelFile.isSavegame = true;
    if (extension == ".lvl") levelFile.isSavegame = false;
}

// What follows both passes.
void finishReading() {
    // In the lock-count step below, a stored 0 stays 0 and INT32_MIN is left as it is instead of
    // wrapping; a stored 3 becomes 2.
    rebuildTileGrid();
    // The file stores the lock count plus one.
    if (timeManager.lockCount != 0 && timeManager.lockCount != INT32_MIN) --timeManager.lockCount;
}

// Used as the path in the reader's messages, since a snapshot has no file.
constexpr const char* kSnapshotName = "(the editor's snapshot of the world)";

}  // namespace

void readLevel(const char* text, std::string_view path) {
    // The world and the game set are cleared first, so the file's first GAME_SET line always loads
    // a game set.
    clearWorld();
    clearGameSet();
    levelFile.gameSetPath.clear();
    levelFile.mapName.clear();
    rememberPath(path);
    ReadingFile reading(path, text);
    LevelReader reader(text, path);
    ShowLoadingMessage("Savegame pass 0");
    // Pass 0 finishes before pass 1 starts, so every id that pass 1 lines refer to already has its
    // object.
    reader.pass0();
    ShowLoadingMessage("Savegame pass 1");
    reader.pass1();
    finishReading();
}

void restoreWorldSnapshot(const std::string& text) {
    // The edition is saved because pass 0 may change it from the snapshot's NEXT_UNIQUE_ID lines;
    // it is put back at the end.
    int saveEdition = world.saveEdition;
    // Only the world is cleared; the game set, the map and levelFile stay as they are.
    clearWorld();
    ReadingFile reading(kSnapshotName, text.c_str());
    LevelReader reader(text.c_str(), kSnapshotName, true);
    reader.pass0();
    reader.pass1();
    finishReading();
    world.saveEdition = saveEdition;
}

void loadLevel(std::string_view path) {
    // file holds the text until readLevel returns, which covers both passes.
    FileData file = loadTextFile(path);
    readLevel(file.text(), path);
}
