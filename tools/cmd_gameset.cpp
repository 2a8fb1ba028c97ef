// gameset, text: what a game set declares and defines, and the language file's texts, as the
// program loads them.

#include <cstdio>
#include <cstring>
#include <string>

#include "gameset/gameset.h"
#include "models/model.h"
#include "script/reading.h"
#include "shell/settings.h"
#include "text/language.h"
#include "tools/commands.h"

namespace {

constexpr const char* kGamesetUsage = "gameset PATH [--list KIND | --definition CLASS NAME | --command NAME]";


// Texts may hold line ends and tabs; written escaped, every field stays on its line.
std::string escaped(std::string_view text) {
    std::string out;
    // Inverts TranslateEscapeSequences for the characters it produces: a backslash doubles, line
    // ends and tab become \n, \r and \t, and the 0x01 byte becomes \c, so a tab prints as the two
    // characters \t and the line stays whole.
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\x01':
                out += "\\c";
                break;
            default:
                out += c;
        }
    }
    return out;
}

const char* nameIn(const GrowStringList& list, int index) {
    // Any index outside the list, negative ones included, prints as "-".
    return index >= 0 && uint32_t(index) < list.count ? list.at(uint32_t(index)) : "-";
}

const char* modelName(const Model* model) {
    return model ? model->name.c_str() : "-";
}

void printDefinitionList() {
    // One tab-separated line per definition: class, name and declared subtypes joined by commas,
    // the last field empty when there are none.
    for (const CObjectDefinition& definition : gameSet.definitions) {
        std::string subtypes;
        for (const std::string& subtype : definition.declaredSubtypes)
            subtypes += (subtypes.empty() ? "" : ",") + subtype;
        std::printf("%s\t%s\t%s\n", objectClassName(definition.objectClass), definition.name.c_str(),
                    subtypes.c_str());
    }
}

const DeclarationKind* declarationKind(const char* name) {
    // Matches the kind's plural name exactly and case-sensitively; null tells the caller to print
    // the usage.
    for (int i = 0; i < kDeclarationKindCount; ++i)
        if (std::strcmp(kDeclarationKinds[i].plural, name) == 0) return &kDeclarationKinds[i];
    return nullptr;
}

void printList(const DeclarationKind& kind) {
    // A kind with no list member stands for the definitions, which are printed with class and
    // subtypes instead of as plain names.
    if (!kind.list) {
        printDefinitionList();
        return;
    }
    // kind.list is a pointer to a GrowStringList member of the game set, selected here on the
    // global gameSet.
    const GrowStringList& list = gameSet.*kind.list;
    for (uint32_t i = 0; i < list.count; ++i) std::printf("%s\n", list.at(i));
}

void printSummary() {
    for (int i = 0; i < kDeclarationKindCount; ++i) {
        const DeclarationKind& entry = kDeclarationKinds[i];
        // Counts come from the same source printList would print, so each summary line matches the
        // length of its --list output.
        size_t count = entry.list ? (gameSet.*entry.list).count : gameSet.definitions.size();
        std::printf("%s\t%zu\n", entry.plural, count);
    }
}

void printAppearance(const Appearance& appearance, int tag) {
    bool hasSlots = false;
    for (const auto& slot : appearance.slots) hasSlots = hasSlots || slot.has_value();
    // An appearance with neither a default model nor any filled slot prints nothing, not even its
    // header line.
    if (!appearance.defaultModel && !hasSlots) return;
    // The appearance's position in the subtype's appearances is its tag index into appearanceTags.
    std::printf("appearance\t%s\t%s\n", gameSet.appearanceTags.at(uint32_t(tag)),
                modelName(appearance.defaultModel));
    for (size_t animationTag = 0; animationTag < appearance.slots.size(); ++animationTag) {
        const std::optional<AnimationSlot>& slot = appearance.slots[animationTag];
        if (!slot) continue;
        std::string animations;
        // Only the first animationCount entries are joined; an empty join prints as "-".
        for (int i = 0; i < slot->animationCount; ++i)
            animations += (i ? "," : "") + slot->animations[size_t(i)]->name;
        std::printf("slot\t%s\t%d\t%s\t%s\n", gameSet.animationTags.at(uint32_t(animationTag)),
                    slot->priority, animations.empty() ? "-" : animations.c_str(), modelName(slot->mesh));
    }
}

void printAnimationChoice(const CAnimationChoice& choice) {
    // Continues the caller's line: the default tag, then one equation=tag pair per equation, with
    // equations and animationTags read as parallel arrays; the caller ends the line.
    std::printf("\t%s", nameIn(gameSet.animationTags, choice.defaultTag));
    for (size_t i = 0; i < choice.equations.size(); ++i)
        std::printf("\t%s=%s", nameIn(gameSet.equations, choice.equations[i]),
                    nameIn(gameSet.animationTags, choice.animationTags[i]));
}

void printDefinition(const CObjectDefinition& definition) {
    // Indexed by the shadow value, so a shadow of 1 prints "static": the array order is the value
    // order.
    static const char* const kShadows[] = {"none", "static", "dynamic"};
    std::printf("definition\t%s\t%s\n", objectClassName(definition.objectClass), definition.name.c_str());
    std::printf("state\t%d\n", definition.state);
    // Items are indexed by their position in gameSet.items; only nonzero starting amounts print.
    for (size_t item = 0; item < definition.startingItems.size(); ++item)
        if (definition.startingItems[item] != 0.0f)
            std::printf("item\t%s\t%g\n", gameSet.items.at(uint32_t(item)),
                        double(definition.startingItems[item]));
    if (definition.tooltip) std::printf("tooltip\t%s\n", escaped(*definition.tooltip).c_str());
    std::printf("shadow\t%s\n", kShadows[definition.shadow]);
    std::printf("scale\t%g %g %g\n", double(definition.scale[0]), double(definition.scale[1]),
                double(definition.scale[2]));
    for (int command : definition.offeredCommands)
        std::printf("command\t%s\n", nameIn(gameSet.commands, command));
    for (int reaction : definition.intrinsicReactions)
        std::printf("reaction\t%s\n", nameIn(gameSet.reactions, reaction));
    std::printf("building-type\t%s\n",
                definition.buildingType >= 0 ? kBuildingTypes[definition.buildingType] : "-");
    for (int item : definition.displayedItems) std::printf("displays\t%s\n", nameIn(gameSet.items, item));
    // target indexes gameSet.definitions, so the line names the target's class and name.
    for (const auto& [typeTag, target] : definition.typeTagMap)
        std::printf("type-tag\t%s\t%s\t%s\n", nameIn(gameSet.typeTags, typeTag),
                    objectClassName(gameSet.definitions[size_t(target)].objectClass),
                    gameSet.definitions[size_t(target)].name.c_str());
    for (const auto& [valueTag, value] : definition.valueTagInterpretations)
        std::printf("value-tag\t%s\t%s\n", nameIn(gameSet.valueTags, valueTag), joinedWords(value.words).c_str());
    // missileSpeed is optional and printed as its words rejoined.
    if (definition.missileSpeed)
        std::printf("missile-speed\t%s\n", joinedWords(definition.missileSpeed->words).c_str());
    if (definition.movementSpeedEquation >= 0)
        std::printf("movement-speed-equation\t%s\n",
                    nameIn(gameSet.equations, definition.movementSpeedEquation));
    if (definition.sightRangeEquation >= 0)
        std::printf("sight-range-equation\t%s\n", nameIn(gameSet.equations, definition.sightRangeEquation));
    for (const MovementBand& band : definition.movementBands) {
        std::printf("movement-band\t%g", double(band.naturalSpeed));
        // A band without an animation choice prints just its natural speed.
        if (band.animation) printAnimationChoice(*band.animation);
        std::printf("\n");
    }
    if (definition.footprint >= 0)
        std::printf("footprint\t%s\n", nameIn(gameSet.footprints, definition.footprint));
    if (definition.floatsOnWater) std::printf("floats-on-water\n");
    if (definition.representation) std::printf("represent-as\t%s\n", definition.representation->name.c_str());
    for (const PhysicalSubtype& subtype : definition.subtypes) {
        std::printf("subtype\t%s\n", subtype.name.c_str());
        // Each subtype lists its appearances under it, tag by tag, skipping empty ones.
        for (size_t tag = 0; tag < subtype.appearances.size(); ++tag)
            printAppearance(subtype.appearances[tag], int(tag));
    }
}

int showDefinition(int objectClass, const char* name) {
    // A negative index means no definition of that class has that name; the tool then reports on
    // standard error and exits with 1.
    int index = findDefinition(objectClass, name);
    if (index < 0) {
        std::fprintf(stderr, "orvale-tool: no %s definition named \"%s\"\n", objectClassName(objectClass),
                     name);
        return 1;
    }
    printDefinition(gameSet.definitions[size_t(index)]);
    return 0;
}

const char* fileOrDash(const std::string& file) {
    return file.empty() ? "-" : file.c_str();
}

void printCommand(const CCommand& command) {
    std::printf("command\t%s\n", command.name.c_str());
    std::printf("button-enabled\t%s\n", fileOrDash(command.enabledFile));
    std::printf("button-depressed\t%s\n", fileOrDash(command.depressedFile));
    std::printf("button-highlighted\t%s\n", fileOrDash(command.highlightedFile));
    std::printf("cursor\t%s\n", fileOrDash(command.cursorFile));
    for (int equation : command.cursorConditions)
        std::printf("cursor-condition\t%s\n", nameIn(gameSet.equations, equation));
    for (size_t i = 0; i < command.availableCursors.size(); ++i)
        std::printf("cursor-available\t%s\t%s%s\n", nameIn(gameSet.conditions, command.availableCursors[i].condition),
                    command.availableCursorFiles[i].c_str(), command.availableCursors[i].cursor ? "" : "\t(missing)");
    for (int equation : command.iconConditions)
        std::printf("icon-condition\t%s\n", nameIn(gameSet.equations, equation));
    std::printf("order\t%s\n", command.order ? command.order->name.c_str() : "-");
    std::printf("start-sequence\t%s\n", command.startSequence ? "yes" : "no");
}

int showCommand(const char* name) {
    // The index into the command names also indexes commandDefinitions.
    int index = gameSet.commands.find(name);
    if (index < 0) {
        std::fprintf(stderr, "orvale-tool: no command named \"%s\"\n", name);
        return 1;
    }
    printCommand(gameSet.commandDefinitions[size_t(index)]);
    return 0;
}

}  // namespace

int cmdGameset(ToolArgs args) {
    // Exactly four forms are accepted: PATH alone, PATH --list KIND, PATH --definition CLASS NAME
    // and PATH --command NAME; argument counts decide which flag is even compared.
    bool list = args.count == 3 && std::strcmp(args[1], "--list") == 0;
    bool definition = args.count == 4 && std::strcmp(args[1], "--definition") == 0;
    bool command = args.count == 3 && std::strcmp(args[1], "--command") == 0;
    if (args.count != 1 && !list && !definition && !command) return usageError(kGamesetUsage);
    // Kind and class are checked before anything is mounted or loaded, so a bad name fails fast
    // with its own usage line.
    const DeclarationKind* kind = list ? declarationKind(args[2]) : nullptr;
    if (list && !kind)
        return usageError("gameset PATH --list KIND (KIND: items, values, definitions, ... see README.md)");
    int objectClass = definition ? objectClassOf(args[2]) : -1;
    if (definition && objectClass < 0)
        return usageError("gameset PATH --definition CLASS NAME (CLASS: USER ... TERRAIN_ZONE)");

    // Mounting comes first so the language file and game set paths resolve through the game's file
    // search.
    mountGameData();
    loadLanguageFile();
    loadGameSet(args[0]);
    if (list)
        printList(*kind);
    else if (definition)
        return showDefinition(objectClass, args[3]);
    else if (command)
        return showCommand(args[2]);
    else
        printSummary();
    // Only the definition and command lookups report a missing name with exit status 1.
    return 0;
}

int cmdText(ToolArgs args) {
    if (args.count != 1) return usageError("text NAME");
    mountGameData();
    loadLanguageFile();
    // A name with no definition prints "<Not localized>" and still exits with 0; the match ignores
    // letter case.
    std::printf("%s\n", lookupText(args[0]));
    return 0;
}
