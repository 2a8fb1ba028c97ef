// Object definitions: class blocks and their extension blocks, declared in pass 0 and read in
// pass 1 into one CObjectDefinition per (class, name).

#include <algorithm>
#include <cstring>
#include <deque>

#include "files/filesystem.h"
#include "gameset/gameset_local.h"
#include "models/model.h"
#include "text/fatal.h"
#include "text/language.h"

// The position of each keyword here is the number readDefinitionLine switches on. Its cases name
// kItem through kSightRangeEquation in this same order, so a keyword must be added or moved in
// both places together.
const char* const kDefinitionKeywords[kDefinitionKeywordCount] = {
    "ITEM",
    "STARTS_WITH_ITEM",
    "BLUEPRINT_TOOLTIP",
    "HAS_DYNAMIC_SHADOW",
    "HAS_STATIC_SHADOW",
    "MAP_SOUND_TAG",
    "OFFERS_COMMAND",
    "PHYSICAL_SUBTYPE",
    "SCALE_APPEARANCE",
    "MOVEMENT_BAND",
    "INHERITS_FROM",
    "MAP_TYPE_TAG",
    "INTRINSIC_REACTION",
    "INTERPRET_VALUE_TAG_AS",
    "REPRESENT_AS",
    "BUILDING_TYPE",
    "CAN_SPAWN",
    "MOVEMENT_SPEED_EQUATION",
    "MISSILE_SPEED",
    "DISPLAYS_ITEM",
    "USE_FOOTPRINT",
    "FLOATS_ON_WATER",
    "SIGHT_RANGE_EQUATION",
};

// BUILDING_TYPE stores the position FindKeyword reports in this table, so the order fixes the
// stored numbers: GATEHOUSE is 0, WALL is 1 and TOWER_CORNER_OUT is 11.
const char* const kBuildingTypes[kBuildingTypeCount] = {
    "GATEHOUSE",    "WALL",  "WALL_CROSSROADS", "WALL_CORNER_IN", "WALL_CORNER_OUT", "RURAL_CENTRE",
    "CIVIC_CENTRE", "RURAL", "CIVIC",           "TOWER",          "TOWER_CORNER_IN", "TOWER_CORNER_OUT",
};

namespace {

// declareStandardDefinitions gives every object class a definition of this name, unless a class
// block already declared one.
constexpr const char* kStandardName = "Standard";

// Valid only once allocateDefinitionSlots has sized gameSet.definitions. The index is the one
// declareDefinition returned, which also addresses the name, class and subtype lists.
CObjectDefinition& definitionAt(int index) {
    return gameSet.definitions[size_t(index)];
}

// Gives nullptr past the last word, so callers here test for a missing argument before using it.
const char* wordAt(const TextLine& line, int i) {
    return i < line.count ? line.words[i] : nullptr;
}

// A linear search keeps the list free of repeats, so writing the same INTRINSIC_REACTION or
// DISPLAYS_ITEM line twice stores the value once.
template <class T>
void addUnlessPresent(std::vector<T>& list, const T& value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// Buildings, characters, containers, missiles and props are drawn with models; every other class
// gives false.
bool drawnWithModel(int objectClass) {
    return objectClass == kBuilding || objectClass == kCharacter || objectClass == kContainer ||
           objectClass == kMissile || objectClass == kProp;
}

// ---- Pass 0 ----

uint32_t definitionHash(int objectClass, std::string_view name) {
    // The seed mixes in the class, so one name in two classes hashes differently. The hash ignores
    // case to agree with findDefinition's case-blind comparison, which also tells colliding names
    // apart.
    return hashIgnoringCase(name, 2166136261u ^ uint32_t(objectClass) * 0x9e3779b9u);
}

// The name, class and subtype lists each grow by one entry at the same index. Every definition
// starts with the single subtype "Default", ahead of any PHYSICAL_SUBTYPE names.
int declareDefinition(int objectClass, std::string_view name) {
    int index = gameSet.definitionNames.add(name);
    gameSet.definitionClasses.push_back(uint8_t(objectClass));
    gameSet.definitionSubtypes.push_back({"Default"});
    gameSet.definitionIndex.add(definitionHash(objectClass, name), index);
    return index;
}

// Case-blind linear search; a null name or no match gives -1. The position found in
// declaredSubtypes is also the subtype's position in definition.subtypes, because
// initialiseDefinition builds that list in the same order.
int findSubtype(const std::vector<std::string>& subtypes, const char* name) {
    if (!name) return -1;
    for (size_t i = 0; i < subtypes.size(); ++i)
        if (equalsIgnoringCase(subtypes[i], name)) return int(i);
    return -1;
}

// The name always goes into the game-wide subtype names. It joins this definition's list only when
// no case-blind match is already there, so a subtype named twice keeps one slot and its first
// spelling.
void declareSubtype(std::vector<std::string>& subtypes, const char* name) {
    gameSet.subtypeNames.addUnique(name);
    // "Default" is always there, whatever letter case a block writes it in.
    if (findSubtype(subtypes, name) < 0) subtypes.emplace_back(name);
}

// ---- Model folders ----

// A model file of a declared animation tag in a model folder. Its model is asked for on first use,
// so that files a slot never takes are not made models.
struct FolderModel {
    // Index in gameSet.animationTags of the tag the file name belongs to.
    int tag;
    // True for .ANIM3 files and false for .MESH3 files.
    bool isAnimation;
    std::string path;
    Model* model = nullptr;

    // GetModel runs on the first call and its result is kept. A null result is asked for again on
    // the next call.
    Model* get() {
        if (!model) model = GetModel(path);
        return model;
    }
};

// What a model folder offers: its model files in listing order and the default-model search's find.
struct ModelFolder {
    // Only .ANIM3 and .MESH3 files whose tag is declared are kept, each with its full path.
    std::vector<FolderModel> files;
    std::string defaultPath;  // "" when the search finds nothing
};

// Folders are listed and searched once per load; the files do not change meanwhile.
GrowStringList modelFolderNames;
// A deque, so the references modelFolder returns stay valid when later folders are appended.
std::deque<ModelFolder> modelFolders;  // at the index of the folder's name

// The animation tag a model file belongs to: its name without extension, cut before the first
// digit (Walk2.ANIM3 and Walk.ANIM3 both belong to Walk); -1 for other files and undeclared tags.
int animationTagOfFile(std::string_view fileName, bool* isAnimation) {
    size_t dot = fileName.rfind('.');
    // A name without a dot gives -1 and leaves *isAnimation as the caller set it.
    if (dot == std::string_view::npos) return -1;
    std::string_view extension = fileName.substr(dot + 1);
    *isAnimation = equalsIgnoringCase(extension, "anim3");
    if (!*isAnimation && !equalsIgnoringCase(extension, "mesh3")) return -1;
    std::string_view tag = fileName.substr(0, dot);
    size_t digit = tag.find_first_of("0123456789");
    // Cuts at the first digit anywhere in the name, so "Walk2" and "Walk12" both become "Walk".
    if (digit != std::string_view::npos) tag = tag.substr(0, digit);
    return gameSet.animationTags.find(tag);
}

// The first of Default.ANIM3, Default1.ANIM3, Default.MESH3 and Default1.MESH3 in the folder, or "".
std::string searchDefaultModel(std::string_view folder) {
    // At most four existence checks are made per folder, once per load, since modelFolder caches
    // the result. An animation file is preferred over a mesh, and the plain name over the numbered
    // one.
    for (const char* name : {"Default.ANIM3", "Default1.ANIM3", "Default.MESH3", "Default1.MESH3"}) {
        std::string path = joinGamePath(folder, name);
        if (fileExists(path)) return path;
    }
    return {};
}

ModelFolder& modelFolder(std::string_view folder) {
    // Folders are keyed by their path string exactly as the caller joined it.
    if (int known = modelFolderNames.find(folder); known >= 0) return modelFolders[size_t(known)];
    // The name is appended just before its folder, so the name's index in modelFolderNames is the
    // folder's index in modelFolders.
    modelFolderNames.add(folder);
    ModelFolder& models = modelFolders.emplace_back();
    GrowStringList names;
    listFiles(folder, names);
    for (uint32_t i = 0; i < names.count; ++i) {
        bool isAnimation = false;
        int tag = animationTagOfFile(names.at(i), &isAnimation);
        // Files are kept in the order listFiles returns them. That order decides which mesh a slot
        // takes and which animation comes first.
        if (tag >= 0) models.files.push_back({tag, isAnimation, joinGamePath(folder, names.at(i))});
    }
    models.defaultPath = searchDefaultModel(folder);
    return models;
}

// The tag's slot, made ready for files of a LOAD_ANIMATIONS_FROM line with this priority: a
// lower-priority slot is emptied first, an equal or higher one is added to.
AnimationSlot& slotForPriority(Appearance& appearance, int tag, int priority) {
    // Slots are made on first use, one optional per declared animation tag, so tag must be below
    // animationTags.count.
    if (appearance.slots.empty()) appearance.slots.resize(gameSet.animationTags.count);
    std::optional<AnimationSlot>& slot = appearance.slots[size_t(tag)];
    // With two LOAD_ANIMATIONS_FROM lines, the first has priority 0 and the second priority 1. A
    // Walk slot filled from the first folder is emptied when the second folder also has Walk
    // files. Several Walk files of one folder, such as Walk.ANIM3 and Walk2.ANIM3, share a
    // priority and gather in the same slot.
    if (!slot || slot->priority < priority) {
        slot.emplace();
        slot->priority = priority;
    }
    return *slot;
}

void loadAnimationSlots(Appearance& appearance, ModelFolder& folder, int priority) {
    for (FolderModel& file : folder.files) {
        AnimationSlot& slot = slotForPriority(appearance, file.tag, priority);
        // Animations beyond kMaxSlotAnimations are dropped, and only the first mesh a slot meets
        // is kept; both follow listing order.
        if (file.isAnimation && slot.animationCount < kMaxSlotAnimations)
            slot.animations[size_t(slot.animationCount++)] = file.get();
        else if (!file.isAnimation && !slot.mesh)
            slot.mesh = file.get();
    }
    // The Default tag's slot supplies the appearance's default model, preferring its first
    // animation over its mesh. A slot with neither leaves the previous default in place.
    if (const AnimationSlot* slot = appearance.slot(kDefaultAnimationTag)) {
        if (slot->animationCount > 0)
            appearance.defaultModel = slot->animations[0];
        else if (slot->mesh)
            appearance.defaultModel = slot->mesh;
    }
}

// An appearance that no APPEARANCE block described takes its models from the folder itself.
void resolveDefaultAppearance(Appearance& appearance, std::string_view folder) {
    ModelFolder& models = modelFolder(folder);
    // Priority 0 is the lowest a LOAD_ANIMATIONS_FROM line can have.
    loadAnimationSlots(appearance, models, 0);
    // When the search found a Default file, it replaces the model the Default slot gave.
    if (!models.defaultPath.empty()) appearance.defaultModel = GetModel(models.defaultPath);
}

// ---- Pass 1 ----

void initialiseDefinition(CObjectDefinition& definition) {
    // state 0 means not yet read, 1 means reading has begun and 2 means the class block has
    // finished (readClassBlock). inheritFrom refuses a parent still at 0.
    definition.state = 1;
    definition.subtypes.clear();
    // subtypes is built in declaredSubtypes order, so findSubtype's index addresses it.
    definition.subtypes.reserve(definition.declaredSubtypes.size());
    for (const std::string& name : definition.declaredSubtypes) {
        PhysicalSubtype& subtype = definition.subtypes.emplace_back();
        subtype.name = name;
        subtype.nameIndex = gameSet.subtypeNames.find(name);
        // One Appearance per declared appearance tag, so an appearance tag index addresses this
        // vector directly.
        subtype.appearances.resize(gameSet.appearanceTags.count);
    }
    definition.drawnWithModel = drawnWithModel(definition.objectClass);
}

const char* readAppearanceBlock(const char* text, PhysicalSubtype& subtype, const char* tagName,
                                std::string_view folder) {
    // requireName maps the tag name to its index; the slots touched below belong to that tag only.
    int tag = requireName(gameSet.appearanceTags, tagName);
    // Counted for every APPEARANCE block, whether or not it loads anything. readSubtypeBlock and
    // readClassBlock skip the folder fallback once this is above 0.
    ++subtype.appearanceBlocks;
    Appearance& appearance = subtype.appearances[size_t(tag)];
    std::string defaultModel;
    int lineNumber = 0;
    TextLine line;
    for (;;) {
        text = readBodyLine(text, line, "UEOF");
        if (line.is("END_APPEARANCE")) break;
        if (!line.is("LOAD_ANIMATIONS_FROM")) continue;
        // The counter advances for every LOAD_ANIMATIONS_FROM line, even one missing its folder.
        // The nth such line therefore has priority n-1, and later lines win over earlier ones in
        // slotForPriority.
        int priority = lineNumber++;
        if (line.count < 2) continue;
        // The folder is joined by plain concatenation, so the written name must carry its own
        // separators.
        ModelFolder& models = modelFolder(std::string(folder) + line.words[1]);
        loadAnimationSlots(appearance, models, priority);
        // The last loaded folder that has a Default file gives the default model.
        if (!models.defaultPath.empty()) defaultModel = models.defaultPath;
    }
    // This replaces whatever default loadAnimationSlots set. If no listed folder had a Default
    // file, the result is null.
    appearance.defaultModel = defaultModel.empty() ? nullptr : GetModel(defaultModel);
    return text;
}

// classFolder: where the block's models lie, the game set file's folder and then the class
// block's model folder, joined as written.
const char* readSubtypeBlock(const char* text, CObjectDefinition& definition, const TextLine& header,
                             std::string_view classFolder) {
    // The subtype must have been declared by pass 0 in this definition; an unknown or missing name
    // ends the load with a fatal error.
    int index = findSubtype(definition.declaredSubtypes, wordAt(header, 1));
    if (index < 0) {
        reportMissingName("physical subtype", wordAt(header, 1));
        FatalError("Something not found.");
    }
    PhysicalSubtype& subtype = definition.subtypes[size_t(index)];
    // An optional third header word extends the class folder for this subtype's models.
    std::string folder = std::string(classFolder) + (header.count > 2 ? header.words[2] : "");
    TextLine line;
    for (;;) {
        text = readBodyLine(text, line, "UEOF");
        if (line.is("END_PHYSICAL_SUBTYPE")) break;
        // Lines other than APPEARANCE are passed over.
        if (line.is("APPEARANCE")) text = readAppearanceBlock(text, subtype, wordAt(line, 1), folder);
    }
    Appearance& standing = subtype.appearances[kDefaultAppearanceTag];
    // The standing appearance falls back to the folder only when the subtype had no APPEARANCE
    // block at all. A single block for any other tag is enough to leave it empty.
    if (!standing.defaultModel && subtype.appearanceBlocks == 0) resolveDefaultAppearance(standing, folder);
    return text;
}

// Each MOVEMENT_BAND block adds one band, kept in file order, and any END_ line closes it.
const char* readMovementBand(const char* text, CObjectDefinition& definition) {
    MovementBand band;
    TextLine line;
    for (;;) {
        text = readBodyLine(text, line, "UEOF");
        if (beginsWithEnd(line)) break;
        if (equalsIgnoringCase(line.words[0], "NATURAL_MOVEMENT_SPEED")) {
            // Without a value, the band keeps MovementBand's default speed.
            if (line.count > 1) band.naturalSpeed = parseFloat(line.words[1]);
        } else if (equalsIgnoringCase(line.words[0], "PLAY_ANIMATION")) {
            // A new PLAY_ANIMATION line replaces any earlier choice for this band.
            // readAnimationChoice may read further lines, so the text position comes back from it.
            band.animation.emplace();
            text = readAnimationChoice(text, line.words, line.count, *band.animation);
        }
    }
    definition.movementBands.push_back(std::move(band));
    return text;
}

void inheritFrom(CObjectDefinition& definition, const char* name) {
    // Only definitions of the same class can be inherited from; a null or unknown name does
    // nothing.
    int index = name ? findDefinition(definition.objectClass, name) : -1;
    if (index < 0) return;
    // Only a definition already read has anything to give.
    const CObjectDefinition& parent = definitionAt(index);
    if (parent.state == 0) return;
    // Replaces the item amounts wholesale, so ITEM lines above INHERITS_FROM are lost while those
    // below it still apply.
    definition.startingItems = parent.startingItems;
    std::vector<int>& reactions = definition.intrinsicReactions;
    size_t inherited = parent.intrinsicReactions.size();  // the parent may be the definition itself
    reactions.reserve(reactions.size() + inherited);
    // The loop is bounded by the size taken before appending, and reserve prevents reallocation
    // meanwhile. Inheriting from itself therefore turns reactions {3, 5} into {3, 5, 3, 5}. Unlike
    // INTRINSIC_REACTION, repeats are not filtered.
    for (size_t i = 0; i < inherited; ++i) reactions.push_back(parent.intrinsicReactions[i]);
}

void mapTypeTag(CObjectDefinition& definition, const TextLine& line) {
    // Word 1 is the type tag, word 2 the class keyword and word 3 the definition name. A bad class
    // or definition drops the line before the type tag is looked up.
    int objectClass = line.count > 2 ? objectClassOf(line.words[2]) : -1;
    int target = objectClass >= 0 && line.count > 3 ? findDefinition(objectClass, line.words[3]) : -1;
    if (target < 0) return;
    int typeTag = requireName(gameSet.typeTags, wordAt(line, 1));
    // A second mapping of the same type tag replaces the target of the first.
    for (auto& [tag, mapped] : definition.typeTagMap)
        if (tag == typeTag) {
            mapped = target;
            return;
        }
    definition.typeTagMap.emplace_back(typeTag, target);
}

void interpretValueTag(CObjectDefinition& definition, const TextLine& line) {
    int valueTag = requireName(gameSet.valueTags, wordAt(line, 1));
    // The value is read from word 2 onward; a repeated value tag replaces its earlier
    // interpretation.
    ScriptValue interpretation = readScriptValue(line.words, line.count, 2);
    for (auto& [tag, value] : definition.valueTagInterpretations)
        if (tag == valueTag) {
            value = std::move(interpretation);
            return;
        }
    definition.valueTagInterpretations.emplace_back(valueTag, std::move(interpretation));
}

void representAs(CObjectDefinition& definition, const char* file) {
    if (!file) return;
    // The file is looked up under kGameSetFolder; a missing file keeps any earlier representation.
    std::string path = kGameSetFolder + std::string(file);
    if (fileExists(path)) definition.representation = GetModel(path);
}

void canSpawn(CObjectDefinition& definition, const char* name) {
    if (!name) return;
    // CAN_SPAWN Archer offers the command named "Spawn Archer" if that command exists. Repeats are
    // not filtered.
    int command = gameSet.commands.find("Spawn " + std::string(name));
    if (command >= 0) definition.offeredCommands.push_back(command);
}

void setItem(CObjectDefinition& definition, const TextLine& line) {
    // Needs an item name and an amount, and an unknown item is ignored. startingItems holds one
    // amount per item, set up by allocateDefinitionSlots.
    if (line.count < 3) return;
    int item = gameSet.items.find(line.words[1]);
    if (item >= 0) definition.startingItems[size_t(item)] = parseFloat(line.words[2]);
}

// One line of a class or extension block; returns the text after it and any block it opens.
const char* readDefinitionLine(const char* text, CObjectDefinition& definition, const TextLine& line,
                               std::string_view classFolder) {
    const char* argument = wordAt(line, 1);
    // Built once, on the first call.
    static const KeywordTable definitionKeywords(kDefinitionKeywords, kDefinitionKeywordCount);
    // Unknown keywords fall to default and are ignored.
    switch (definitionKeywords.find(line.words[0])) {
        case kItem:
        case kStartsWithItem:
            setItem(definition, line);
            break;
        case kBlueprintTooltip:
            if (argument) definition.tooltip = lookupText(argument);
            break;
        case kHasDynamicShadow:
            definition.shadow = kDynamicShadow;
            break;
        case kHasStaticShadow:
            definition.shadow = kStaticShadow;
            break;
        case kMapSoundTag:
            break;
        case kOffersCommand:
            if (int command = findName(gameSet.commands, argument); command >= 0)
                definition.offeredCommands.push_back(command);
            break;
        case kPhysicalSubtype:
            // Returns directly because readSubtypeBlock consumes the subtype block's lines.
            return readSubtypeBlock(text, definition, line, classFolder);
        case kScaleAppearance:
            // All three factors are needed; with fewer, the scale is left unchanged.
            if (line.count > 3)
                definition.scale = {parseFloat(line.words[1]), parseFloat(line.words[2]),
                                    parseFloat(line.words[3])};
            break;
        case kMovementBand:
            return readMovementBand(text, definition);
        case kInheritsFrom:
            inheritFrom(definition, argument);
            break;
        case kMapTypeTag:
            mapTypeTag(definition, line);
            break;
        case kIntrinsicReaction:
            if (int reaction = findName(gameSet.reactions, argument); reaction >= 0)
                addUnlessPresent(definition.intrinsicReactions, reaction);
            break;
        case kInterpretValueTagAs:
            interpretValueTag(definition, line);
            break;
        case kRepresentAs:
            representAs(definition, argument);
            break;
        case kBuildingType:
            definition.buildingType =
                argument ? FindKeyword(kBuildingTypes, kBuildingTypeCount, argument) : -1;
            break;
        case kCanSpawn:
            canSpawn(definition, argument);
            break;
        case kMovementSpeedEquation:
            definition.movementSpeedEquation = findName(gameSet.equations, argument);
            break;
        case kMissileSpeed:
            definition.missileSpeed = readScriptValue(line.words, line.count, 1);
            break;
        case kDisplaysItem:
            if (int item = findName(gameSet.items, argument); item >= 0)
                addUnlessPresent(definition.displayedItems, item);
            break;
        case kUseFootprint:
            // An unknown footprint keeps the previous one.
            if (int footprint = findName(gameSet.footprints, argument); footprint >= 0)
                definition.footprint = footprint;
            break;
        case kFloatsOnWater:
            definition.floatsOnWater = true;
            break;
        case kSightRangeEquation:
            definition.sightRangeEquation = findName(gameSet.equations, argument);
            break;
        default:
            break;
    }
    return text;
}

const char* readDefinitionBody(const char* text, CObjectDefinition& definition,
                               std::string_view classFolder) {
    // Only the first body read for a definition initialises it. A repeated class block or an
    // extension block therefore adds to what earlier blocks set.
    if (definition.state == 0) initialiseDefinition(definition);
    TextLine line;
    for (;;) {
        text = readBodyLine(text, line, "Unexpected end of file in class definition.");
        // Any line starting with END_ ends the body.
        if (beginsWithEnd(line)) return text;
        text = readDefinitionLine(text, definition, line, classFolder);
    }
}

}  // namespace

const char* objectClassName(int objectClass) {
    // nullptr for values outside the object class range.
    return isObjectClass(objectClass) ? kBlockKeywords[objectClass] : nullptr;
}

int objectClassOf(std::string_view keyword) {
    // Exact, case-sensitive comparison, unlike the comparison used for definition names.
    for (int objectClass = kFirstObjectClass; objectClass <= kLastObjectClass; ++objectClass)
        if (keyword == kBlockKeywords[objectClass]) return objectClass;
    return -1;
}

int findDefinition(int objectClass, std::string_view name) {
    // A hash lookup whose predicate checks both class and case-blind name. So "archer" finds a
    // CHARACTER declared as "Archer", and two names with equal hashes are told apart.
    return gameSet.definitionIndex.find(definitionHash(objectClass, name), [&](int i) {
        return gameSet.definitionClasses[size_t(i)] == objectClass &&
               equalsIgnoringCase(gameSet.definitionNames.at(uint32_t(i)), name);
    });
}

int requireDefinition(int objectClass, const char* name) {
    // A null or unknown name ends the load, reporting the class keyword when the class is valid.
    int index = name ? findDefinition(objectClass, name) : -1;
    if (index >= 0) return index;
    reportMissingName(isObjectClass(objectClass) ? kBlockKeywords[objectClass] : "definition", name);
    FatalError("Something not found.");
}

const char* declareClassBlock(const char* text, const BlockHeader& header) {
    const char* name = header.name();
    if (!name)
        FatalError("Game set file \"%s\": %s without a name.", header.path.c_str(),
                   kBlockKeywords[header.keyword]);
    // A repeated block adds nothing to the declaration; pass 1 reads it into the same definition.
    if (findDefinition(header.keyword, name) >= 0)
        return SkipToKeywordLine(text, ("END_" + std::string(kBlockKeywords[header.keyword])).c_str());
    int index = declareDefinition(header.keyword, name);
    // Pass 0 looks only at first words, except on the lines that name a subtype.
    char line[kLineBufferSize];
    for (;;) {
        // Running out of text before an END_ line is fatal.
        if (*text == 0) FatalError("UEOF");
        text = ReadLine(text, line);
        std::string_view first = FirstWord(line);
        // Any END_ first word closes the declaration, so nested blocks must be skipped whole
        // below.
        if (first.starts_with("END_")) return text;
        if (first == "PHYSICAL_SUBTYPE") {
            char* words[kMaxWords + 1];
            if (SplitWords(line, words) > 1)
                declareSubtype(gameSet.definitionSubtypes[size_t(index)], words[1]);
            // The subtype's body is skipped so its own END_ lines, such as END_APPEARANCE, do not
            // close the class block early.
            text = SkipToKeywordLine(text, "END_PHYSICAL_SUBTYPE");
        } else if (first == "MOVEMENT_BAND") {
            // Movement bands are skipped the same way, since their nested lines may also start
            // with END_.
            text = SkipToKeywordLine(text, "END_MOVEMENT_BAND");
        }
    }
}

const char* readClassBlock(const char* text, const BlockHeader& header) {
    CObjectDefinition& definition = definitionAt(requireDefinition(header.keyword, header.name()));
    std::string_view classFolder = header.folder;
    std::string withModelFolder;
    // withModelFolder owns the joined string that classFolder views for the rest of the call.
    if (header.count > 2) classFolder = withModelFolder = header.folder + header.words[2];
    text = readDefinitionBody(text, definition, classFolder);
    // Only the first class block to finish does the fallback; later repeats see state 2 and skip
    // it.
    if (definition.state == 1) {
        // The Default subtype is always present, because declareDefinition starts every subtype
        // list with it.
        PhysicalSubtype& standard = definition.subtypes[kDefaultSubtype];
        Appearance& standing = standard.appearances[kDefaultAppearanceTag];
        if (!standing.defaultModel && standard.appearanceBlocks == 0)
            resolveDefaultAppearance(standing, classFolder);
        definition.state = 2;
    }
    return text;
}

// An extension block has no model folder of its own.
const char* readExtensionBlock(const char* text, const BlockHeader& header) {
    // Assumes extension keywords sit at the same offsets from kUserExtension as their classes do
    // from kUser.
    int objectClass = header.keyword - kUserExtension + kUser;
    CObjectDefinition& definition = definitionAt(requireDefinition(objectClass, header.name()));
    return readDefinitionBody(text, definition, header.folder);
}

void declareStandardDefinitions() {
    for (int objectClass = kFirstObjectClass; objectClass <= kLastObjectClass; ++objectClass)
        if (findDefinition(objectClass, kStandardName) < 0) declareDefinition(objectClass, kStandardName);
}

void allocateDefinitionSlots() {
    std::vector<CObjectDefinition>& definitions = gameSet.definitions;
    // Must follow every declaration, because the per-definition subtype lists are moved out and
    // the staging list is cleared.
    definitions.resize(gameSet.definitionNames.count);
    for (size_t i = 0; i < definitions.size(); ++i) {
        CObjectDefinition& definition = definitions[i];
        definition.index = int(i);
        definition.objectClass = gameSet.definitionClasses[i];
        definition.name = gameSet.definitionNames.at(uint32_t(i));
        definition.declaredSubtypes = std::move(gameSet.definitionSubtypes[i]);
        // One zero amount per known item, so setItem can index by item number.
        definition.startingItems.assign(gameSet.items.count, 0.0f);
        definition.drawnWithModel = drawnWithModel(definition.objectClass);
    }
    gameSet.definitionSubtypes.clear();
}

const char* readAnimationChoice(const char* text, char* const* words, int count, CAnimationChoice& choice) {
    // Three forms are accepted. "PLAY_ANIMATION TAG name" sets the default on one line, and
    // "PLAY_ANIMATION TAG" with no name does nothing. Any other form opens a block of
    // ON_EQUATION_SUCCESS and DEFAULT_ANIMATION lines up to an END_ line. The comparison with TAG
    // is case-sensitive.
    if (count > 2 && std::strcmp(words[1], "TAG") == 0) {
        if (int tag = gameSet.animationTags.find(words[2]); tag >= 0) choice.defaultTag = tag;
        return text;
    }
    if (count > 1 && std::strcmp(words[1], "TAG") == 0) return text;
    TextLine line;
    for (;;) {
        text = readBodyLine(text, line, "UEOF");
        if (beginsWithEnd(line)) return text;
        if (line.is("ON_EQUATION_SUCCESS") && line.count > 2) {
            int equation = gameSet.equations.find(line.words[1]);
            int tag = gameSet.animationTags.find(line.words[2]);
            // A pair with an unknown equation or tag is dropped whole, so equations and
            // animationTags stay the same length.
            if (equation < 0 || tag < 0) continue;
            choice.equations.push_back(equation);
            choice.animationTags.push_back(tag);
        } else if (line.is("DEFAULT_ANIMATION") && line.count > 1) {
            if (int tag = gameSet.animationTags.find(line.words[1]); tag >= 0) choice.defaultTag = tag;
        }
    }
}

void clearModelFolderCache() {
    // Both lists are cleared together so name indices keep matching folder indices. Models already
    // fetched are not released here.
    modelFolderNames.clear();
    modelFolders.clear();
}

const AnimationSlot* Appearance::slot(int animationTag) const {
    // nullptr for a tag out of range, for slots not yet made, and for a tag no folder filled.
    if (animationTag < 0 || size_t(animationTag) >= slots.size() || !slots[size_t(animationTag)])
        return nullptr;
    return &*slots[size_t(animationTag)];
}

int CObjectDefinition::typeTagTarget(int typeTag) const {
    // Linear search, giving -1 when the type tag is not mapped.
    for (const auto& [tag, target] : typeTagMap)
        if (tag == typeTag) return target;
    return -1;
}

const ScriptValue* CObjectDefinition::valueTagInterpretation(int valueTag) const {
    // Linear search, giving nullptr when the value tag has no interpretation.
    for (const auto& [tag, value] : valueTagInterpretations)
        if (tag == valueTag) return &value;
    return nullptr;
}

Model* appearanceModel(const CObjectDefinition& definition, int subtype, int appearance,
                       int animationTag, int variant) {
    if (subtype < 0 || size_t(subtype) >= definition.subtypes.size()) return nullptr;
    const std::vector<Appearance>& appearances = definition.subtypes[size_t(subtype)].appearances;
    if (appearance < 0 || size_t(appearance) >= appearances.size()) return nullptr;
    const Appearance& chosen = appearances[size_t(appearance)];
    const AnimationSlot* slot = chosen.slot(animationTag);
    // For a slot with 3 animations, variant 1 gives animations[1] while variant 5 gives the
    // default model, not the mesh. A slot with no animations gives its mesh, and no slot gives the
    // default model.
    if (slot && slot->animationCount > 0) {
        bool present = variant >= 0 && variant < slot->animationCount;
        return present ? slot->animations[size_t(variant)] : chosen.defaultModel;
    }
    if (slot && slot->mesh) return slot->mesh;
    return chosen.defaultModel;
}
