// The game set loader: the start file and its links, read in two passes. Pass 0 declares names,
// pass 1 reads bodies through one reader per block keyword.

#include <cstring>
#include <memory>

#include "files/filesystem.h"
#include "gameset/gameset_local.h"
#include "render/loading_screen.h"
#include "script/reading.h"
#include "shell/settings.h"
#include "text/fatal.h"
#include "text/problems.h"
#include "text/reading_position.h"

// Loads the game set from a start file and every file reached through its LINK_GAME_SET lines,
// reading that whole file tree twice into the global gameSet. loadGameSet clears the set and adds
// built-in names. In pass 0, declareBlock adds each block's name to the list that kBlockKinds
// assigns to its keyword, and skips bodies that could hold further keywords. Between the passes,
// allocateSlots sizes each definition vector to its name list. In pass 1, kPass1Readers sends each
// keyword to a reader, which finds its slot by looking up the block's name. Lines whose first word
// is no block keyword are passed over by the file loop in both passes.
const char* const kBlockKeywords[kBlockKeywordCount] = {
    "DECLARE_ITEM",
    "DEFINE_VALUE",
    "APPEARANCE_TAG",
    "ANIMATION_TAG",
    "USER",
    "LEVEL",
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
    "COMMAND",
    "ACTION_SEQUENCE",
    "CHARACTER_LADDER",
    "USER_EXTENSION",
    "LEVEL_EXTENSION",
    "PLAYER_EXTENSION",
    "CITY_EXTENSION",
    "TOWN_EXTENSION",
    "BUILDING_EXTENSION",
    "CHARACTER_EXTENSION",
    "CONTAINER_EXTENSION",
    "FORMATION_EXTENSION",
    "MARKER_EXTENSION",
    "MISSILE_EXTENSION",
    "PROP_EXTENSION",
    "ARMY_EXTENSION",
    "DECLARE_ALIAS",
    "ASSOCIATE_CATEGORY",
    "DECLARE_ASSOCIATE_CATEGORY",
    "ORDER",
    "TASK",
    "REACTION",
    "DIPLOMATIC_LADDER",
    "DEFAULT_DIPLOMATIC_STATUS",
    "INDEV_EQUATION",
    "INDEV_OBJECT_FINDER_DEFINITION",
    "INDEV_ACTION_SEQUENCE",
    "EQUATION",
    "OBJECT_FINDER_DEFINITION",
    "TYPE_TAG",
    "OBJECT_CREATION",
    "GAME_EVENT",
    "PACKAGE_RECEIPT_TRIGGER",
    "VALUE_TAG",
    "DEFAULT_VALUE_TAG_INTERPRETATION",
    "ORDER_ASSIGNMENT",
    "ORDER_CATEGORY",
    "TASK_CATEGORY",
    "PACKAGE",
    "GAME_TEXT_WINDOW",
    "3D_CLIP",
    "CAMERA_PATH",
    "WORK_ORDER",
    "COMMISSION",
    "PLAN",
    "CONDITION",
    "INDIVIDUAL_ITEM",
    "FOOTPRINT",
    "DECLARE_ATTACHMENT_POINT_TYPE",
};

// The one set that both passes and every reader write into; clearGameSet replaces it with a
// default-constructed GameSet.
GameSet gameSet;

// Words naming each declaration list. requireName matches a list by its address here to say what
// kind of name was missing. The "definition" entry has no list, so requireName never picks it.
const DeclarationKind kDeclarationKinds[] = {
    {"item", "items", &GameSet::items},
    {"value", "values", &GameSet::values},
    {"appearance tag", "appearance-tags", &GameSet::appearanceTags},
    {"animation tag", "animation-tags", &GameSet::animationTags},
    {"definition", "definitions", nullptr},
    {"physical subtype", "subtype-names", &GameSet::subtypeNames},
    {"command", "commands", &GameSet::commands},
    {"action sequence", "action-sequences", &GameSet::actionSequences},
    {"character ladder", "character-ladders", &GameSet::characterLadders},
    {"alias", "aliases", &GameSet::aliases},
    {"associate category", "associate-categories", &GameSet::associateCategories},
    {"order", "orders", &GameSet::orders},
    {"task", "tasks", &GameSet::tasks},
    {"reaction", "reactions", &GameSet::reactions},
    {"diplomatic status", "diplomatic-statuses", &GameSet::diplomaticStatuses},
    {"equation", "equations", &GameSet::equations},
    {"object finder definition", "finder-definitions", &GameSet::finderDefinitions},
    {"type tag", "type-tags", &GameSet::typeTags},
    {"object creation", "object-creations", &GameSet::objectCreations},
    {"event", "events", &GameSet::events},
    {"package receipt trigger", "package-receipt-triggers", &GameSet::packageReceiptTriggers},
    {"value tag", "value-tags", &GameSet::valueTags},
    {"order assignment", "order-assignments", &GameSet::orderAssignments},
    {"order category", "order-categories", &GameSet::orderCategories},
    {"task category", "task-categories", &GameSet::taskCategories},
    {"package", "packages", &GameSet::packages},
    {"game text window", "text-windows", &GameSet::textWindows},
    {"3D clip", "clips", &GameSet::clips},
    {"camera path", "camera-paths", &GameSet::cameraPaths},
    {"work order", "work-orders", &GameSet::workOrders},
    {"commission", "commissions", &GameSet::commissions},
    {"plan", "plans", &GameSet::plans},
    {"condition", "conditions", &GameSet::conditions},
    {"footprint", "footprints", &GameSet::footprints},
    {"attachment point type", "attachment-point-types", &GameSet::attachmentPointTypes},
};
// Counted from the array itself, so adding an entry above needs no other edit.
const int kDeclarationKindCount = int(std::size(kDeclarationKinds));

namespace {


// Added by predeclareNames before pass 0. DECLARE_ITEM and INDIVIDUAL_ITEM use addUnique, so a
// file declaring one of these again adds no second entry.
constexpr const char* kPredeclaredItems[kPredeclaredItemCount] = {
    "Food",
    "Wood",
    "Gold",
    "Stone",
    "Hit Points",
    "Hit Point Capacity",
    "Hit Points Of Object Being Spawned",
    "Hit Point Capacity Of Object Being Spawned",
    "Actual Sight Range",
};

// Added by predeclareNames ahead of any GAME_EVENT. GAME_EVENT uses plain add, so redeclaring one
// of these in a file is not filtered out.
constexpr const char* kPredeclaredEvents[kPredeclaredEventCount] = {
    "On Stampdown",      "On Level Start",   "On Control Transferred",
    "On Conversion End", "On Termination",   "On Destruction",
    "On Spawn",          "On Share Tile",    "On Idle",
    "On Busy",           "On Object Enters", "On Subordinate Received",
};

// What pass 0 does with a block keyword.
enum class Declare {
    // Pass 0 returns the text unchanged; any lines of the block are then seen by the file loop,
    // which acts only on lines that begin with a block keyword.
    Nothing,
    Name,               // add the name; a one-line declaration
    UniqueName,         // add the name unless it is there
    Value,              // DEFINE_VALUE: the name and its number
    Definition,         // an object class block
    NameAndSkip,        // add the name, skip to the closing line
    UniqueNameAndSkip,  // GAME_TEXT_WINDOW
    DiplomaticLadder,   // STATUS lines up to END_DIPLOMATIC_LADDER
};

// One row per block keyword, saying how pass 0 declares it. skipBlock and readScriptBlock also
// read closingLine in pass 1, so both passes skip to the same line.
struct BlockKind {
    // Selects the case in declareBlock; the other two fields matter only for the cases that use
    // them.
    Declare declare;
    // Member pointer into gameSet, applied as gameSet.*names; it must be non-null for every Name,
    // UniqueName and Skip kind.
    GrowStringList GameSet::*names;  // the declaration list, or null
    // The line that ends the block, for skipping it whole. Class blocks close at their first line
    // that begins with "END_".
    const char* closingLine;
};

// Indexed by BlockKeyword.
const BlockKind kBlockKinds[kBlockKeywordCount] = {
    {Declare::UniqueName, &GameSet::items, nullptr},                             // DECLARE_ITEM
    {Declare::Value, &GameSet::values, nullptr},                                 // DEFINE_VALUE
    {Declare::Name, &GameSet::appearanceTags, nullptr},                          // APPEARANCE_TAG
    {Declare::Name, &GameSet::animationTags, nullptr},                           // ANIMATION_TAG
    {Declare::Definition, nullptr, nullptr},                                     // USER
    {Declare::Definition, nullptr, nullptr},                                     // LEVEL
    {Declare::Definition, nullptr, nullptr},                                     // PLAYER
    {Declare::Definition, nullptr, nullptr},                                     // CITY
    {Declare::Definition, nullptr, nullptr},                                     // TOWN
    {Declare::Definition, nullptr, nullptr},                                     // BUILDING
    {Declare::Definition, nullptr, nullptr},                                     // CHARACTER
    {Declare::Definition, nullptr, nullptr},                                     // CONTAINER
    {Declare::Definition, nullptr, nullptr},                                     // FORMATION
    {Declare::Definition, nullptr, nullptr},                                     // MARKER
    {Declare::Definition, nullptr, nullptr},                                     // MISSILE
    {Declare::Definition, nullptr, nullptr},                                     // PROP
    {Declare::Definition, nullptr, nullptr},                                     // ARMY
    {Declare::Definition, nullptr, nullptr},                                     // TERRAIN_ZONE
    {Declare::NameAndSkip, &GameSet::commands, "END_COMMAND"},                   // COMMAND
    {Declare::NameAndSkip, &GameSet::actionSequences, "END_ACTION_SEQUENCE"},    // ACTION_SEQUENCE
    {Declare::NameAndSkip, &GameSet::characterLadders, "END_CHARACTER_LADDER"},  // CHARACTER_LADDER
    {Declare::Nothing, nullptr, nullptr},                                        // USER_EXTENSION
    {Declare::Nothing, nullptr, nullptr},                                        // LEVEL_EXTENSION
    {Declare::Nothing, nullptr, nullptr},                                        // PLAYER_EXTENSION
    {Declare::Nothing, nullptr, nullptr},                                        // CITY_EXTENSION
    {Declare::Nothing, nullptr, nullptr},                                        // TOWN_EXTENSION
    {Declare::Nothing, nullptr, nullptr},                                        // BUILDING_EXTENSION
    {Declare::Nothing, nullptr, nullptr},                                        // CHARACTER_EXTENSION
    {Declare::Nothing, nullptr, nullptr},                                        // CONTAINER_EXTENSION
    {Declare::Nothing, nullptr, nullptr},                                        // FORMATION_EXTENSION
    {Declare::Nothing, nullptr, nullptr},                                        // MARKER_EXTENSION
    {Declare::Nothing, nullptr, nullptr},                                        // MISSILE_EXTENSION
    {Declare::Nothing, nullptr, nullptr},                                        // PROP_EXTENSION
    {Declare::Nothing, nullptr, nullptr},                                        // ARMY_EXTENSION
    {Declare::Name, &GameSet::aliases, nullptr},                                 // DECLARE_ALIAS
    {Declare::Name, &GameSet::associateCategories, nullptr},                     // ASSOCIATE_CATEGORY
    {Declare::Name, &GameSet::associateCategories, nullptr},                     // DECLARE_ASSOCIATE_CATEGORY
    {Declare::NameAndSkip, &GameSet::orders, "END_ORDER"},                       // ORDER
    {Declare::NameAndSkip, &GameSet::tasks, "END_TASK"},                         // TASK
    {Declare::NameAndSkip, &GameSet::reactions, "END_REACTION"},                 // REACTION
    {Declare::DiplomaticLadder, &GameSet::diplomaticStatuses, "END_DIPLOMATIC_LADDER"},  // DIPLOMATIC_LADDER
    {Declare::Nothing, nullptr, nullptr},                         // DEFAULT_DIPLOMATIC_STATUS
    {Declare::NameAndSkip, &GameSet::equations, "END_EQUATION"},  // INDEV_EQUATION
    {Declare::NameAndSkip, &GameSet::finderDefinitions,
     "END_OBJECT_FINDER_DEFINITION"},                                          // INDEV_OBJECT_FINDER_...
    {Declare::NameAndSkip, &GameSet::actionSequences, "END_ACTION_SEQUENCE"},  // INDEV_ACTION_SEQUENCE
    {Declare::NameAndSkip, &GameSet::equations, "END_EQUATION"},               // EQUATION
    {Declare::NameAndSkip, &GameSet::finderDefinitions,
     "END_OBJECT_FINDER_DEFINITION"},                                          // OBJECT_FINDER_DEFINITION
    {Declare::Name, &GameSet::typeTags, nullptr},                              // TYPE_TAG
    {Declare::NameAndSkip, &GameSet::objectCreations, "END_OBJECT_CREATION"},  // OBJECT_CREATION
    {Declare::Name, &GameSet::events, nullptr},                                // GAME_EVENT
    {Declare::NameAndSkip, &GameSet::packageReceiptTriggers,
     "END_PACKAGE_RECEIPT_TRIGGER"},                // PACKAGE_RECEIPT_...
    {Declare::Name, &GameSet::valueTags, nullptr},  // VALUE_TAG
    {Declare::Nothing, nullptr, nullptr},           // DEFAULT_VALUE_TAG_INTERPRETATION
    {Declare::NameAndSkip, &GameSet::orderAssignments, "END_ORDER_ASSIGNMENT"},   // ORDER_ASSIGNMENT
    {Declare::Name, &GameSet::orderCategories, nullptr},                          // ORDER_CATEGORY
    {Declare::Name, &GameSet::taskCategories, nullptr},                           // TASK_CATEGORY
    {Declare::NameAndSkip, &GameSet::packages, "END_PACKAGE"},                    // PACKAGE
    {Declare::UniqueNameAndSkip, &GameSet::textWindows, "GAME_TEXT_WINDOW_END"},  // GAME_TEXT_WINDOW
    {Declare::NameAndSkip, &GameSet::clips, "END_3D_CLIP"},                       // 3D_CLIP
    {Declare::NameAndSkip, &GameSet::cameraPaths, "END_CAMERA_PATH"},             // CAMERA_PATH
    {Declare::NameAndSkip, &GameSet::workOrders, "END_WORK_ORDER"},               // WORK_ORDER
    {Declare::NameAndSkip, &GameSet::commissions, "END_COMMISSION"},              // COMMISSION
    {Declare::NameAndSkip, &GameSet::plans, "END_PLAN"},                          // PLAN
    {Declare::NameAndSkip, &GameSet::conditions, "END_CONDITION"},                // CONDITION
    {Declare::UniqueName, &GameSet::items, nullptr},                              // INDIVIDUAL_ITEM
    // A footprint is declared by its header alone; its body lines are met as top-level lines.
    {Declare::Name, &GameSet::footprints, nullptr},            // FOOTPRINT
    {Declare::Name, &GameSet::attachmentPointTypes, nullptr},  // DECLARE_ATTACHMENT_POINT_TYPE
};

// ---- Pass 0 ----

const char* requireHeaderName(const BlockHeader& header) {
    // header.name() yields null when the header line carries no name; the fatal message gives the
    // file path and the block keyword.
    const char* name = header.name();
    if (!name)
        FatalError("Game set file \"%s\": %s without a name.", header.path.c_str(),
                   kBlockKeywords[header.keyword]);
    // Reached only with a non-null name; the FatalError above stands on the null case.
    return name;
}

// The ladder's own header name is not declared; only its STATUS lines add names. The closing line
// is matched here rather than through kBlockKinds.
const char* declareDiplomaticLadder(const char* text) {
    TextLine line;
    for (;;) {
        // readBodyLine skips blank lines, and reaching the end of the text before the closing line
        // is fatal with the given message.
        text = readBodyLine(text, line, "UEOF");
        if (line.is("END_DIPLOMATIC_LADDER")) return text;
        // A STATUS line with no second word declares nothing and is passed over.
        if (line.is("STATUS") && line.count >= 2) gameSet.diplomaticStatuses.add(line.words[1]);
    }
}

// Returns where the file loop resumes. Header-only kinds return the text unchanged, so their
// following lines are looked at as top-level lines.
const char* declareBlock(const char* text, const BlockHeader& header) {
    const BlockKind& kind = kBlockKinds[header.keyword];
    switch (kind.declare) {
        case Declare::Nothing:
            return text;
        case Declare::Name:
            (gameSet.*kind.names).add(requireHeaderName(header));
            return text;
        case Declare::UniqueName:
            (gameSet.*kind.names).addUnique(requireHeaderName(header));
            return text;
        case Declare::Value:
            gameSet.values.add(requireHeaderName(header));
            // The number is the header's third word. With two words or fewer, null is passed to
            // parseFloat. values and valueNumbers grow together only here, so a value's index also
            // indexes its number.
            gameSet.valueNumbers.push_back(parseFloat(header.count > 2 ? header.words[2] : nullptr));
            return text;
        case Declare::Definition:
            // Class blocks are declared by declareClassBlock, which also decides where the block
            // ends.
            return declareClassBlock(text, header);
        case Declare::NameAndSkip:
            (gameSet.*kind.names).add(requireHeaderName(header));
            // Skipping the body keeps words inside it that match a block keyword from being taken
            // as new blocks.
            return SkipToKeywordLine(text, kind.closingLine);
        case Declare::UniqueNameAndSkip:
            (gameSet.*kind.names).addUnique(requireHeaderName(header));
            return SkipToKeywordLine(text, kind.closingLine);
        case Declare::DiplomaticLadder:
            return declareDiplomaticLadder(text);
    }
    // Reached only for a Declare value outside the cases above.
    return text;
}

// ---- Pass 1 ----

// Blocks whose readers come with the script runtime and the later definition kinds are skipped
// whole, to the same closing line pass 0 skipped to, so that nothing inside them is taken for a
// top-level line. Their readers replace this entry in the table.
const char* skipBlock(const char* text, const BlockHeader& header) {
    // Only CHARACTER_LADDER maps here, and its closingLine is END_CHARACTER_LADDER. A keyword with
    // a null closingLine must not be given this reader.
    return SkipToKeywordLine(text, kBlockKinds[header.keyword].closingLine);
}

const char* readDefaultDiplomaticStatus(const char* text, const BlockHeader& header) {
    // findName gives -1 for a missing or undeclared name, and that -1 is stored as the default.
    // When several such blocks are read, the last one read wins.
    gameSet.defaultDiplomaticStatus = findName(gameSet.diplomaticStatuses, header.name());
    return text;
}

const char* readDefaultValueTagInterpretation(const char* text, const BlockHeader& header) {
    // A header naming no declared value tag is passed over without a report.
    int valueTag = findName(gameSet.valueTags, header.name());
    if (valueTag >= 0)
        gameSet.defaultValueTagInterpretations[size_t(valueTag)] = readScriptValue(header.words, header.count, 2);
    return text;
}

// The slot a block fills in pass 1: that of the first declaration of its name. A block pass 0 did
// not declare (pass 0 skipped it inside another block that pass 1 ends sooner, at a closing line in
// other letter case) is read all the same, into a slot of its own that nothing keeps.
template <class Slot>
Slot& slotOf(std::vector<Slot>& slots, const GrowStringList& names, const BlockHeader& header, Slot& scratch) {
    // findName returns the first index a name was added at. Later duplicate declarations keep
    // their default slots, and each later block of that name overwrites the first slot.
    int index = findName(names, header.name());
    // scratch belongs to the caller and is discarded when the reader returns.
    return index >= 0 ? slots[size_t(index)] : scratch;
}

// The rest of a block after its script, up to the closing line (which a reader inside the block
// may have met already).
const char* skipRestOfBlock(const ScriptLines& lines, const char* closingLine) {
    // atBlockEnd says the script reader already consumed the closing line; skipping again from
    // there would run on to the next block's end.
    return lines.atBlockEnd() ? lines.position() : SkipToKeywordLine(lines.position(), closingLine);
}

const char* readEquationBlock(const char* text, const BlockHeader& header) {
    ScriptLines lines(text);
    std::unique_ptr<CValue> scratch;
    // The root node is moved into its slot. For an undeclared name it lands in the local scratch
    // and is freed on return.
    slotOf(gameSet.equationRoots, gameSet.equations, header, scratch) = readEquationNode(lines);
    return skipRestOfBlock(lines, "END_EQUATION");
}

const char* readFinderDefinitionBlock(const char* text, const BlockHeader& header) {
    ScriptLines lines(text);
    std::unique_ptr<CFinder> scratch;
    slotOf(gameSet.finderRoots, gameSet.finderDefinitions, header, scratch) = readFinderDefinitionLine(lines);
    return skipRestOfBlock(lines, "END_OBJECT_FINDER_DEFINITION");
}

const char* readActionSequenceBlock(const char* text, const BlockHeader& header) {
    ScriptLines lines(text);
    ActionSequence scratch;
    // Unlike the other readers, no skip to a closing line follows. The file loop resumes wherever
    // readActionBlock leaves the lines.
    slotOf(gameSet.sequenceDefinitions, gameSet.actionSequences, header, scratch) = readActionBlock(lines);
    return lines.position();
}

// A block read by one of the script's block readers into the slot of its name. The reader stops
// at the first line that begins with END_; when that is not the block's own closing line, the rest
// of the block is skipped to it, as pass 0 skipped the whole block.
template <class Record, void (*Read)(ScriptLines&, Record&), std::vector<Record> GameSet::*Slots,
          GrowStringList GameSet::*Names>
const char* readScriptBlock(const char* text, const BlockHeader& header) {
    // Each instantiation of this template is a plain function, so it fits a BlockReader entry in
    // kPass1Readers.
    ScriptLines lines(text);
    Record scratch;
    Read(lines, slotOf(gameSet.*Slots, gameSet.*Names, header, scratch));
    const char* closingLine = kBlockKinds[header.keyword].closingLine;
    // The reader's last line is compared case-sensitively with the exact closing line. If they
    // match, the position is already past the block. For a REACTION block, a stop at any other
    // END_ line leads to a skip on to END_REACTION.
    if (std::strcmp(lines.line().words[0], closingLine) == 0) return lines.position();
    return SkipToKeywordLine(lines.position(), closingLine);
}
// Named instances of readScriptBlock, one per script block kind; each ties a reader to its slot
// vector and name list.
const BlockReader readReactionBlock =
    readScriptBlock<Reaction, readReaction, &GameSet::reactionDefinitions, &GameSet::reactions>;
const BlockReader readReceiptTriggerBlock =
    readScriptBlock<PackageReceiptTrigger, readPackageReceiptTrigger, &GameSet::receiptTriggerDefinitions,
                    &GameSet::packageReceiptTriggers>;
const BlockReader readPackageBlock =
    readScriptBlock<Package, readPackage, &GameSet::packageDefinitions, &GameSet::packages>;
const BlockReader readObjectCreationBlock =
    readScriptBlock<CObjectCreation, readObjectCreation, &GameSet::objectCreationDefinitions,
                    &GameSet::objectCreations>;
const BlockReader readCommandBlock =
    readScriptBlock<CCommand, readCommand, &GameSet::commandDefinitions, &GameSet::commands>;
const BlockReader readConditionBlock =
    readScriptBlock<CCondition, readCondition, &GameSet::conditionDefinitions, &GameSet::conditions>;

// Indexed by BlockKeyword; null: nothing to read, the block's lines are met as top-level lines.
const BlockReader kPass1Readers[kBlockKeywordCount] = {
    nullptr,                            // DECLARE_ITEM
    nullptr,                            // DEFINE_VALUE
    nullptr,                            // APPEARANCE_TAG
    nullptr,                            // ANIMATION_TAG
    readClassBlock,                     // USER
    readClassBlock,                     // LEVEL
    readClassBlock,                     // PLAYER
    readClassBlock,                     // CITY
    readClassBlock,                     // TOWN
    readClassBlock,                     // BUILDING
    readClassBlock,                     // CHARACTER
    readClassBlock,                     // CONTAINER
    readClassBlock,                     // FORMATION
    readClassBlock,                     // MARKER
    readClassBlock,                     // MISSILE
    readClassBlock,                     // PROP
    readClassBlock,                     // ARMY
    readClassBlock,                     // TERRAIN_ZONE
    readCommandBlock,                   // COMMAND
    readActionSequenceBlock,            // ACTION_SEQUENCE
    skipBlock,                          // CHARACTER_LADDER: ladders have names only
    readExtensionBlock,                 // USER_EXTENSION
    readExtensionBlock,                 // LEVEL_EXTENSION
    readExtensionBlock,                 // PLAYER_EXTENSION
    readExtensionBlock,                 // CITY_EXTENSION
    readExtensionBlock,                 // TOWN_EXTENSION
    readExtensionBlock,                 // BUILDING_EXTENSION
    readExtensionBlock,                 // CHARACTER_EXTENSION
    readExtensionBlock,                 // CONTAINER_EXTENSION
    readExtensionBlock,                 // FORMATION_EXTENSION
    readExtensionBlock,                 // MARKER_EXTENSION
    readExtensionBlock,                 // MISSILE_EXTENSION
    readExtensionBlock,                 // PROP_EXTENSION
    readExtensionBlock,                 // ARMY_EXTENSION
    nullptr,                            // DECLARE_ALIAS
    nullptr,                            // ASSOCIATE_CATEGORY
    nullptr,                            // DECLARE_ASSOCIATE_CATEGORY
    readOrder,                          // ORDER
    readTask,                           // TASK
    readReactionBlock,                 // REACTION
    nullptr,                            // DIPLOMATIC_LADDER
    readDefaultDiplomaticStatus,        // DEFAULT_DIPLOMATIC_STATUS
    readEquationBlock,                  // INDEV_EQUATION
    readFinderDefinitionBlock,          // INDEV_OBJECT_FINDER_DEFINITION
    readActionSequenceBlock,            // INDEV_ACTION_SEQUENCE
    readEquationBlock,                  // EQUATION
    readFinderDefinitionBlock,          // OBJECT_FINDER_DEFINITION
    nullptr,                            // TYPE_TAG
    readObjectCreationBlock,           // OBJECT_CREATION
    nullptr,                            // GAME_EVENT
    readReceiptTriggerBlock,           // PACKAGE_RECEIPT_TRIGGER
    nullptr,                            // VALUE_TAG
    readDefaultValueTagInterpretation,  // DEFAULT_VALUE_TAG_INTERPRETATION
    readOrderAssignment,                // ORDER_ASSIGNMENT
    nullptr,                            // ORDER_CATEGORY
    nullptr,                            // TASK_CATEGORY
    readPackageBlock,                  // PACKAGE
    readGameTextWindow,                 // GAME_TEXT_WINDOW
    read3DClip,                         // 3D_CLIP
    readCameraPath,                     // CAMERA_PATH
    nullptr,                            // WORK_ORDER
    nullptr,                            // COMMISSION
    nullptr,                            // PLAN
    readConditionBlock,                 // CONDITION
    nullptr,                            // INDIVIDUAL_ITEM
    readFootprint,                      // FOOTPRINT
    nullptr,                            // DECLARE_ATTACHMENT_POINT_TYPE
};

// ---- Files and links ----

bool hasExtension(std::string_view name, std::string_view extension) {
    // The extension passed in includes its dot. The comparison starts at the last dot and ignores
    // case, so "a.b.TXT" matches ".txt", and a name with no dot never matches.
    size_t dot = name.rfind('.');
    return dot != std::string_view::npos && equalsIgnoringCase(name.substr(dot), extension);
}

// The files a LINK_GAME_SET argument names, below the game set folder.
std::vector<std::string> linkedFiles(std::string_view argument) {
    // Without a star the argument is one file, joined to kGameSetFolder by plain concatenation,
    // and its existence is checked later by readGameSetFile.
    size_t star = argument.find('*');
    if (star == std::string_view::npos) return {kGameSetFolder + std::string(argument)};
    // Only a star followed by a dot is a wildcard. "units\*.dat" lists files, while "units\*" or
    // "a*b.dat" yields no files at all.
    if (star + 1 >= argument.size() || argument[star + 1] != '.') return {};
    // Text before the star is taken as a folder, not a name prefix. "units\*.dat" lists
    // kGameSetFolder + "units\" and keeps names ending in ".dat".
    std::string folder = kGameSetFolder + std::string(argument.substr(0, star));
    std::string_view extension = argument.substr(star + 1);
    GrowStringList names;
    listFiles(folder, names);
    std::vector<std::string> links;
    for (uint32_t i = 0; i < names.count; ++i)
        if (hasExtension(names.at(i), extension)) links.push_back(joinGamePath(folder, names.at(i)));
    return links;
}

// Reads one file in one pass and returns the links it names that were not visited yet.
std::vector<std::string> readGameSetFile(const std::string& path, int pass, GrowStringList& visited) {
    // Marked visited before the existence check, so a missing file is warned about once per pass
    // and not looked up again.
    visited.add(path);
    if (!fileExists(path)) {
        printTrace("WARNING: Linked game set file \"%s\" doesn't exist.\n", path.c_str());
        return {};
    }
    FileData file = loadTextFile(path);
    ReadingFile reading(path, file.text());
    std::string folder = folderOfPath(path);
    std::vector<std::string> links;
    auto line = std::make_unique<TextLine>();
    const char* text = file.text();
    while (*text) {
        // Records where the current line starts, for readingPlace and error messages.
        setReadingLine(text);
        text = line->read(text);
        // Blank lines and lines with no words are passed over.
        if (line->count == 0) continue;
        if (line->count >= 2 && line->is("LINK_GAME_SET")) {
            // Links are collected rather than followed here, so a file's own blocks are all read
            // before any linked file. Already visited files are left out.
            for (std::string& link : linkedFiles(line->words[1]))
                if (!visited.contains(link)) links.push_back(std::move(link));
            continue;
        }
        // Built on the first call and kept for every later file and pass.
        static const KeywordTable blockKeywords(kBlockKeywords, kBlockKeywordCount);
        int keyword = blockKeywords.find(line->words[0]);
        // Lines with an unknown first word are ignored. This includes LINK_GAME_SET with no
        // argument and the body lines of header-only blocks.
        if (keyword < 0) continue;
        // Holds line->words, which stay valid only until the next line is read, so a reader must
        // finish with the header before reading on.
        BlockHeader header{keyword, line->words, line->count, path, folder};
        // In pass 1 a null reader means the header line alone is consumed; the block's following
        // lines are then met by this loop.
        if (pass == 0)
            text = declareBlock(text, header);
        else if (BlockReader read = kPass1Readers[keyword])
            text = read(text, header);
    }
    return links;
}

// A file's own blocks come before those of the files it links; links are followed depth first and
// every file is read at most once per pass.
void readFileTree(std::string_view startFile, int pass) {
    // Shared by all files of one pass; each call to readFileTree starts with an empty set.
    GrowStringList visited;
    // One entry per open file: the links it named and how many of them have been taken so far.
    struct Pending {
        std::vector<std::string> links;
        size_t next = 0;
    };
    std::vector<Pending> stack;
    stack.push_back({readGameSetFile(std::string(startFile), pass, visited)});
    while (!stack.empty()) {
        // A reference into stack. It is not used after the push_back below, which may move the
        // elements.
        Pending& top = stack.back();
        if (top.next == top.links.size()) {
            stack.pop_back();
            continue;
        }
        std::string link = std::move(top.links[top.next++]);
        // Checked again because an earlier link may have read this file after it was collected. If
        // A links B and C, and B links C, then C is read under B and skipped when A's turn reaches
        // it.
        if (visited.contains(link)) continue;
        std::vector<std::string> links = readGameSetFile(link, pass, visited);
        stack.push_back({std::move(links)});
    }
}

// Runs after clearGameSet and before pass 0, so these names stand ahead of any the files declare.
void predeclareNames() {
    gameSet.appearanceTags.add("Default");
    gameSet.animationTags.add("Default");
    gameSet.animationTags.add("Idle");
    gameSet.subtypeNames.add("Default");
    for (const char* event : kPredeclaredEvents) gameSet.events.add(event);
    for (const char* item : kPredeclaredItems) gameSet.items.add(item);
}

// Definitions name themselves after their declaration.
template <class Definition>
void allocateNamed(std::vector<Definition>& slots, const GrowStringList& names) {
    // Sized to the name list, duplicates included, so each index findName can return has a slot.
    slots.resize(names.count);
    for (uint32_t i = 0; i < names.count; ++i) slots[i].name = names.at(i);
}

// Must run after pass 0 and declareStandardDefinitions, since each size is that of a name list
// that is final by then. Pass 1 then indexes these vectors by findName results.
void allocateSlots() {
    allocateDefinitionSlots();
    gameSet.equationRoots.resize(gameSet.equations.count);
    gameSet.finderRoots.resize(gameSet.finderDefinitions.count);
    gameSet.sequenceDefinitions.resize(gameSet.actionSequences.count);
    allocateNamed(gameSet.orderDefinitions, gameSet.orders);
    allocateNamed(gameSet.taskDefinitions, gameSet.tasks);
    gameSet.orderAssignmentDefinitions.resize(gameSet.orderAssignments.count);
    gameSet.reactionDefinitions.resize(gameSet.reactions.count);
    gameSet.receiptTriggerDefinitions.resize(gameSet.packageReceiptTriggers.count);
    gameSet.packageDefinitions.resize(gameSet.packages.count);
    gameSet.objectCreationDefinitions.resize(gameSet.objectCreations.count);
    allocateNamed(gameSet.commandDefinitions, gameSet.commands);
    allocateNamed(gameSet.conditionDefinitions, gameSet.conditions);
    gameSet.defaultValueTagInterpretations.resize(gameSet.valueTags.count);
    allocateNamed(gameSet.cameraPathDefinitions, gameSet.cameraPaths);
    gameSet.clipDefinitions.resize(gameSet.clips.count);
    allocateNamed(gameSet.textWindowDefinitions, gameSet.textWindows);
    gameSet.footprintDefinitions.resize(gameSet.footprints.count);
}

// Forgets the model folder answers when a load ends, also by a fatal error that a test catches.
struct ModelFolderCacheScope {
    // Clearing on entry as well drops any answers left from before this load.
    ModelFolderCacheScope() { clearModelFolderCache(); }
    ~ModelFolderCacheScope() { clearModelFolderCache(); }
};

}  // namespace

void loadGameSet(std::string_view path) {
    // Starts from an empty set, so reloading does not mix in names from an earlier load.
    clearGameSet();
    // Lives until the function returns or unwinds, so the model folder cache is cleared either
    // way.
    ModelFolderCacheScope folderCache;
    detectEdition();
    predeclareNames();
    ShowLoadingMessage("Gameset pass 0\n");
    readFileTree(path, 0);
    // Placed between the passes and before allocateSlots, so the standard definitions get slots
    // along with those the files declare.
    declareStandardDefinitions();
    allocateSlots();
    ShowLoadingMessage("Gameset pass 1\n");
    readFileTree(path, 1);
    ShowLoadingMessage("Game set loaded!\n");
    // Set only after pass 1 ends. A load that stops early leaves the value clearGameSet gave it.
    gameSet.loaded = true;
}

void clearGameSet() {
    gameSet = GameSet{};
}

int findName(const GrowStringList& list, const char* name) {
    // A null name gives -1 without searching, so a header with no name reads as undeclared.
    return name ? list.find(name) : -1;
}

int requireName(const GrowStringList& list, const char* name) {
    int index = findName(list, name);
    if (index >= 0) return index;
    const char* what = "name";
    for (const DeclarationKind& kind : kDeclarationKinds)
        if (kind.list && &(gameSet.*kind.list) == &list) what = kind.singular;
    // The report comes first, so the message with the name and place is printed before the general
    // fatal error.
    reportMissingName(what, name);
    FatalError("Something not found.");
}

void reportMissingName(const char* what, const char* name) {
    // readingPlace gives the position set by setReadingLine. When it is empty, no separator is
    // added.
    std::string place = readingPlace();
    if (!place.empty()) place += ": ";
    // A null name is printed as an empty pair of quotes rather than passed to printf as null.
    printTrace("%sno %s \"%s\"\n", place.c_str(), what, name ? name : "");
    noteProblem("no %s \"%s\"", what, name ? name : "");
}

const char* readBodyLine(const char* text, TextLine& line, const char* endOfTextMessage) {
    for (;;) {
        // The check comes before reading, so the message is raised even when the text is empty
        // from the start.
        if (*text == 0) FatalError("%s", endOfTextMessage);
        setReadingLine(text);
        text = line.read(text);
        if (line.count > 0) return text;
    }
}

ScriptValue readScriptValue(char* const* words, int count, int first) {
    ScriptValue read;
    // first is clamped to count, so first beyond the words gives an empty list rather than a
    // reversed range. With count 2 and first 2, words is empty.
    read.words.assign(words + std::min(first, count), words + count);
    WordCursor cursor(words, count, first);
    read.value = readValue(cursor);
    return read;
}

bool beginsWithEnd(const TextLine& line) {
    // Case-sensitive, and only the first four characters are compared: "END_IF" counts, "end_if"
    // and "END" do not.
    return line.count > 0 && std::strncmp(line.words[0], "END_", 4) == 0;
}

std::string folderOfPath(std::string_view path) {
    size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string joinGamePath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // A separator is added only between a non-empty folder and the name. "units" with "a.dat"
    // gives "units\a.dat", while an empty folder gives the name alone.
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    path += name;
    return path;
}
