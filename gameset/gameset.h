#pragma once
// The game set: the game's rules, loaded from a start file and every file it links, in two passes.
// Pass 0 gives every declared name its index in the list of its kind; pass 1 reads the blocks'
// bodies, which may then name anything declared anywhere. Everything lives in the process-wide
// `gameSet` until the process ends; the readers of later block kinds add their slot arrays to it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gameset/commands.h"
#include "gameset/order_definitions.h"
#include "gameset/presentation.h"
#include "script/reactions.h"
#include "script/script.h"
#include "text/growbuffer.h"

class Model;

// The top-level keywords of game set files. The index is the number the loader switches on, and
// indices 4 to 17 are the object class numbers used everywhere.
enum BlockKeyword {
    kDeclareItem,
    kDefineValue,
    kAppearanceTag,
    kAnimationTag,
    kUser,
    kLevel,
    kPlayer,
    kCity,
    kTown,
    kBuilding,
    kCharacter,
    kContainer,
    kFormation,
    kMarker,
    kMissile,
    kProp,
    kArmy,
    kTerrainZone,
    kCommand,
    kActionSequence,
    kCharacterLadder,
    kUserExtension,
    kLevelExtension,
    kPlayerExtension,
    kCityExtension,
    kTownExtension,
    kBuildingExtension,
    kCharacterExtension,
    kContainerExtension,
    kFormationExtension,
    kMarkerExtension,
    kMissileExtension,
    kPropExtension,
    kArmyExtension,
    kDeclareAlias,
    kAssociateCategory,
    kDeclareAssociateCategory,
    kOrder,
    kTask,
    kReaction,
    kDiplomaticLadder,
    kDefaultDiplomaticStatus,
    kIndevEquation,
    kIndevObjectFinderDefinition,
    kIndevActionSequence,
    kEquation,
    kObjectFinderDefinition,
    kTypeTag,
    kObjectCreation,
    kGameEvent,
    kPackageReceiptTrigger,
    kValueTag,
    kDefaultValueTagInterpretation,
    kOrderAssignment,
    kOrderCategory,
    kTaskCategory,
    kPackage,
    kGameTextWindow,
    k3DClip,
    kCameraPath,
    kWorkOrder,
    kCommission,
    kPlan,
    kCondition,
    kIndividualItem,
    kFootprint,
    kDeclareAttachmentPointType,
    kBlockKeywordCount
};
extern const char* const kBlockKeywords[kBlockKeywordCount];

// Object classes are the block keywords USER (4) to TERRAIN_ZONE (17).
constexpr int kFirstObjectClass = kUser;
constexpr int kLastObjectClass = kTerrainZone;
constexpr bool isObjectClass(int keyword) {
    return keyword >= kFirstObjectClass && keyword <= kLastObjectClass;
}
// The class keyword of a class number ("CHARACTER" for 10), or null for other numbers.
const char* objectClassName(int objectClass);
// The class number of a class keyword (exact), or -1.
int objectClassOf(std::string_view keyword);

// The keywords of a class block's body, in the order the reader switches on.
enum DefinitionKeyword {
    kItem,
    kStartsWithItem,
    kBlueprintTooltip,
    kHasDynamicShadow,
    kHasStaticShadow,
    kMapSoundTag,
    kOffersCommand,
    kPhysicalSubtype,
    kScaleAppearance,
    kMovementBand,
    kInheritsFrom,
    kMapTypeTag,
    kIntrinsicReaction,
    kInterpretValueTagAs,
    kRepresentAs,
    kBuildingType,
    kCanSpawn,
    kMovementSpeedEquation,
    kMissileSpeed,
    kDisplaysItem,
    kUseFootprint,
    kFloatsOnWater,
    kSightRangeEquation,
    kDefinitionKeywordCount
};
extern const char* const kDefinitionKeywords[kDefinitionKeywordCount];

// BUILDING_TYPE values, GATEHOUSE (0) to TOWER_CORNER_OUT (11).
constexpr int kBuildingTypeCount = 12;
extern const char* const kBuildingTypes[kBuildingTypeCount];

// The predeclared names, present before any game set file is read.
constexpr int kPredeclaredItemCount = 9;    // "Food" ... "Actual Sight Range"
constexpr int kPredeclaredEventCount = 12;  // "On Stampdown" ... "On Subordinate Received"
constexpr int kHitPointCapacityItem = 5;
constexpr int kHitPointsOfObjectBeingSpawnedItem = 6;
constexpr int kHitPointCapacityOfObjectBeingSpawnedItem = 7;
constexpr int kActualSightRangeItem = 8;
constexpr int kDefaultAppearanceTag = 0;  // "Default"
constexpr int kDefaultSubtype = 0;        // "Default"

// The words of a script line as written, from its keyword on.
using ScriptWords = std::vector<std::string>;

// A value determiner read from the words of a game set line, with those words (listings show
// them).
struct ScriptValue {
    ScriptWords words;
    std::unique_ptr<CValue> value;
};

constexpr int kMaxSlotAnimations = 10;

// What an appearance plays for one animation tag, filled from one model folder.
struct AnimationSlot {
    int priority = 0;  // number of the LOAD_ANIMATIONS_FROM line that filled it
    int animationCount = 0;
    std::array<Model*, kMaxSlotAnimations> animations{};  // in the order the folder lists them
    Model* mesh = nullptr;
};

struct Appearance {
    Model* defaultModel = nullptr;
    // One optional slot per animation tag; empty until a folder gives the appearance a slot.
    std::vector<std::optional<AnimationSlot>> slots;

    // The slot of an animation tag, or null.
    const AnimationSlot* slot(int animationTag) const;
};

struct PhysicalSubtype {
    std::string name;
    int nameIndex = 0;  // in the game set's list of physical subtype names
    int appearanceBlocks = 0;
    std::vector<Appearance> appearances;  // one per appearance tag
};

struct MovementBand {
    float naturalSpeed = 0.0f;
    std::optional<CAnimationChoice> animation;
};

enum Shadow { kNoShadow, kStaticShadow, kDynamicShadow };

// The blueprint of one (class, name).
struct CObjectDefinition {
    int state = 0;  // 0 declared only, 1 its class block read, 2 read with its default appearance
    int index = -1;
    int objectClass = 0;
    std::string name;
    // The physical subtype names pass 0 collected; always starts with "Default".
    std::vector<std::string> declaredSubtypes;

    std::vector<float> startingItems;  // one per declared item
    std::optional<std::string> tooltip;
    int shadow = kNoShadow;
    std::vector<PhysicalSubtype> subtypes;
    bool drawnWithModel = false;
    std::array<float, 3> scale = {1.0f, 1.0f, 1.0f};
    std::vector<std::pair<int, int>> typeTagMap;  // (type tag, definition index)
    std::vector<int> intrinsicReactions;
    std::vector<std::pair<int, ScriptValue>> valueTagInterpretations;  // (value tag, value)
    Model* representation = nullptr;
    std::vector<int> offeredCommands;  // duplicates allowed
    int buildingType = -1;
    int movementSpeedEquation = -1;
    std::vector<MovementBand> movementBands;
    std::optional<ScriptValue> missileSpeed;
    std::vector<int> displayedItems;
    int footprint = -1;  // footprint index
    bool floatsOnWater = false;
    int sightRangeEquation = -1;

    // The definition MAP_TYPE_TAG gave for a type tag, or -1.
    int typeTagTarget(int typeTag) const;
    // The value INTERPRET_VALUE_TAG_AS gave for a value tag, or null.
    const ScriptValue* valueTagInterpretation(int valueTag) const;
};

// The model to draw an object with: the variant's animation of the tag's slot (the appearance's
// default model when that variant is empty), the slot's mesh when it has no animations, and the
// default model without a slot. Null when there is none or an index is out of range. The model is
// the cache's, shared by everything drawn with it.
Model* appearanceModel(const CObjectDefinition& definition, int subtype, int appearance,
                       int animationTag, int variant);

struct GameSet {
    // Declaration lists, one per kind: a name's index is its position.
    GrowStringList items;
    GrowStringList values;
    std::vector<float> valueNumbers;  // DEFINE_VALUE's number, at the value's index
    GrowStringList appearanceTags;
    GrowStringList animationTags;
    GrowStringList subtypeNames;  // physical subtype names of all definitions
    GrowStringList commands;
    GrowStringList actionSequences;
    GrowStringList characterLadders;
    GrowStringList aliases;
    GrowStringList associateCategories;
    GrowStringList orders;
    GrowStringList tasks;
    GrowStringList reactions;
    GrowStringList diplomaticStatuses;  // in ladder order: the index is the rung
    GrowStringList equations;
    GrowStringList finderDefinitions;
    GrowStringList typeTags;
    GrowStringList objectCreations;
    GrowStringList events;
    GrowStringList packageReceiptTriggers;
    GrowStringList valueTags;
    GrowStringList orderAssignments;
    GrowStringList orderCategories;
    GrowStringList taskCategories;
    GrowStringList packages;
    GrowStringList textWindows;
    GrowStringList clips;
    GrowStringList cameraPaths;
    GrowStringList workOrders;
    GrowStringList commissions;
    GrowStringList plans;
    GrowStringList conditions;
    GrowStringList footprints;
    GrowStringList attachmentPointTypes;

    // 0 without a DEFAULT_DIPLOMATIC_STATUS line, -1 when the line names no declared status.
    int defaultDiplomaticStatus = 0;

    // Object definitions, identified by (class, name). Pass 0 declares them in order with their
    // physical subtype names; the table of definitions is then made, one per declaration, and never
    // grows afterwards, so pointers into it stay valid.
    GrowStringList definitionNames;
    std::vector<uint8_t> definitionClasses;
    std::vector<std::vector<std::string>> definitionSubtypes;  // pass 0's subtype names; moved into the table
    NameIndex definitionIndex;
    std::vector<CObjectDefinition> definitions;

    // Slots of the kinds whose bodies pass 1 reads, one per declared name, allocated after pass 0;
    // a slot stays empty until pass 1 reads the block of its name (the first of a repeated name).
    std::vector<std::unique_ptr<CValue>> equationRoots;       // per equation
    std::vector<std::unique_ptr<CFinder>> finderRoots;        // per object finder definition
    std::vector<ActionSequence> sequenceDefinitions;          // per action sequence
    std::vector<COrder> orderDefinitions;                     // per order
    std::vector<CTask> taskDefinitions;                       // per task
    std::vector<COrderAssignment> orderAssignmentDefinitions;  // per order assignment
    std::vector<Reaction> reactionDefinitions;                 // per reaction
    std::vector<PackageReceiptTrigger> receiptTriggerDefinitions;  // per package receipt trigger
    std::vector<Package> packageDefinitions;                   // per package
    std::vector<CObjectCreation> objectCreationDefinitions;    // per object creation
    std::vector<CCommand> commandDefinitions;                  // per command
    std::vector<CCondition> conditionDefinitions;              // per condition
    std::vector<CCameraPath> cameraPathDefinitions;            // per camera path
    std::vector<C3DClip> clipDefinitions;                      // per 3D clip
    std::vector<CGameTextWindow> textWindowDefinitions;        // per game text window
    std::vector<CFootprint> footprintDefinitions;              // per footprint
    // DEFAULT_VALUE_TAG_INTERPRETATION, per value tag.
    std::vector<std::optional<ScriptValue>> defaultValueTagInterpretations;
    // Keywords the script readers did not know, each once per family, in the order first read;
    // the placeholders made for them hold their index.
    GrowStringList unknownValueNames;
    GrowStringList unknownFinderNames;
    GrowStringList unknownPositionNames;
    GrowStringList unknownActionNames;
    // Member lists of the aliases are allocated with the world's objects.
    bool loaded = false;
};

extern GameSet gameSet;

// Loads the game set from its start file (a game path, as the level names it) with every file it
// links, into `gameSet`. Missing files are warnings; broken blocks and missing required names are
// fatal errors. Loading again starts from an empty game set.
void loadGameSet(std::string_view path);
// Empties the game set (the program loads one per run; tests start afresh).
void clearGameSet();

// The kinds of declarations: what one of them is called in messages ("item"), the name of its list
// in listings ("items") and the list itself (null for object definitions, which have their own).
struct DeclarationKind {
    const char* singular;
    const char* plural;
    GrowStringList GameSet::*list;
};
extern const DeclarationKind kDeclarationKinds[];
extern const int kDeclarationKindCount;

// Index of a name in a declaration list, letter case ignored, or -1 (also for a missing word).
int findName(const GrowStringList& list, const char* name);
// As findName, but a name that is not declared is the fatal error "Something not found.", after a
// line that says where the game set names it: `Veldmark Game Set\Units.cpp:120: no item "Mana"`.
int requireName(const GrowStringList& list, const char* name);
// Prints that line for a name that is missing: what (a DeclarationKind's singular, "CHARACTER",
// ...) and the name, after the file and line being read when a file is being read.
void reportMissingName(const char* what, const char* name);

// Index of the definition (class, name), name compared without letter case, or -1.
int findDefinition(int objectClass, std::string_view name);
// As findDefinition; a definition that does not exist is the fatal error "Something not found.",
// after the line that says where.
int requireDefinition(int objectClass, const char* name);
