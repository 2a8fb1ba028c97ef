// ORDER, TASK and ORDER_ASSIGNMENT blocks, read in the loader's second pass into the definitions
// of their names, and the animation choice of tasks.

#include "gameset/order_definitions.h"

#include <cstring>
#include <string>

#include "gameset/gameset_local.h"
#include "script/reading.h"
#include "text/fatal.h"
#include "text/reading_position.h"

// order.classType and task.classType hold the position found here; readOrder compares it against
// kSpawn.
const char* const kClassTypes[kClassTypeCount] = {
    "OBJECT_REFERENCE", "SPAWN", "UPGRADE", "MOVE", "FACE_TOWARDS",
    "MISSILE",          "ATTACK", "BUILD",  "REPAIR", "FORMATION_CREATE",
};

// trigger.type holds the position found here. TIMER and ATTACHMENT_POINT are the only types
// readTrigger reads further words for.
const char* const kTriggerTypes[kTriggerTypeCount] = {
    "TIMER", "ANIMATION_LOOP", "UNINTERRUPTIBLE_ANIMATION_LOOP", "ATTACHMENT_POINT", "COLLISION", "STRUCK_FLOOR",
};

// assignment.mode holds the position found here, or a negative value after a warning.
const char* const kAssignmentModes[kAssignmentModeCount] = {"FORGET_EVERYTHING_ELSE", "DO_FIRST", "DO_LAST"};

namespace {

// The position of a name is its slot in COrder::hooks. readHook reads any other *_SEQUENCE block
// and drops it.
const char* const kOrderHooks[kOrderHookCount] = {
    "INITIALISATION_SEQUENCE", "START_SEQUENCE",        "SUSPENSION_SEQUENCE",
    "RESUMPTION_SEQUENCE",     "CANCELLATION_SEQUENCE", "TERMINATION_SEQUENCE",
};

// The first six names match kOrderHooks in order; the last four exist for tasks only.
const char* const kTaskHooks[kTaskHookCount] = {
    "INITIALISATION_SEQUENCE",         "START_SEQUENCE",      "SUSPENSION_SEQUENCE",
    "RESUMPTION_SEQUENCE",             "CANCELLATION_SEQUENCE", "TERMINATION_SEQUENCE",
    "PROXIMITY_SATISFIED_SEQUENCE",    "PROXIMITY_DISSATISFIED_SEQUENCE",
    "MOVEMENT_STARTED_SEQUENCE",       "MOVEMENT_COMPLETED_SEQUENCE",
};

const char* wordAt(const TextLine& line, int i) {
    // Gives "" past the last word, so strcmp and name lookups can take the result directly.
    return i < line.count ? line.words[i] : "";
}

// A reference the runtime could not use: the line is left out, and the author told where.
void leaveOut(const char* what, const char* name) {
    // When readingPlace gives nothing, the place is left out together with its separator.
    std::string place = readingPlace();
    printTrace("WARNING: %s%sno %s \"%s\"; the line is left out.\n", place.c_str(), place.empty() ? "" : ": ", what,
               name);
}

// The definition a block fills in pass 1: that of the first declaration of its name, or, for a
// block pass 0 did not declare (it lay inside a block pass 0 skipped further), one that nothing
// keeps.
template <class Definition>
Definition& slotOf(std::vector<Definition>& slots, const GrowStringList& names, const BlockHeader& header,
                   Definition& scratch) {
    // The scratch definition lives in the caller, so whatever its block sets is dropped when that
    // call returns.
    int index = findName(names, header.name());
    return index >= 0 ? slots[size_t(index)] : scratch;
}

// A keyword that opens a nested action sequence: any that ends in _SEQUENCE, except a stray
// closing line such as END_SEQUENCE.
bool opensSequence(const char* word) {
    size_t length = std::strlen(word);
    // "START_SEQUENCE" (14 characters) ends in the 9-character "_SEQUENCE" and opens a sequence.
    // "END_SEQUENCE" is excluded by its prefix.
    return length >= 9 && std::strcmp(word + length - 9, "_SEQUENCE") == 0 && std::strncmp(word, "END_", 4) != 0;
}

// Reads the sequence that follows a *_SEQUENCE line into a hook of the table, or reads it and
// drops it when the table has no hook of that name.
template <int N>
void readHook(const char* word, ScriptLines& lines, const char* const (&names)[N],
              std::unique_ptr<ActionSequence> (&hooks)[N]) {
    int hook = FindKeyword(names, N, word);
    // The sequence is read even for an unknown hook name so that its lines are consumed. A
    // repeated hook replaces the earlier sequence.
    auto sequence = std::make_unique<ActionSequence>(readActionBlock(lines));
    if (hook >= 0) hooks[hook] = std::move(sequence);
}

std::unique_ptr<CFinder> finderFrom(TextLine& line) {
    // Finder words start after the keyword.
    WordCursor words(line.words, line.count, 1);
    return readFinder(words);
}

std::unique_ptr<CValue> valueFrom(TextLine& line, int first) {
    WordCursor words(line.words, line.count, first);
    return readValue(words);
}

// ---- ORDER ----

// One line of an ORDER body (the line ScriptLines read last), and any block it opens.
void readOrderLine(COrder& order, ScriptLines& lines) {
    TextLine& line = lines.line();
    // Copied into a std::string so that == compares text.
    std::string keyword = line.words[0];
    if (keyword == "USE_TASK") {
        int task = findName(gameSet.tasks, wordAt(line, 1));
        // An unknown task name produces a warning through leaveOut rather than stopping the load.
        if (task >= 0)
            order.tasks.push_back(&gameSet.taskDefinitions[size_t(task)]);
        else
            leaveOut("task", wordAt(line, 1));
    } else if (keyword == "FLAG") {
        // FLAG only ever sets these to true; other flag names are ignored.
        if (std::strcmp(wordAt(line, 1), "CYCLE_ORDER") == 0) order.cycleOrder = true;
        if (std::strcmp(wordAt(line, 1), "CANNOT_INTERRUPT_ORDER") == 0) order.cannotInterrupt = true;
    } else if (keyword == "CLASS_TYPE") {
        order.classType = FindKeyword(kClassTypes, kClassTypeCount, wordAt(line, 1));
    } else if (keyword == "IN_ORDER_CATEGORY") {
        order.category = findName(gameSet.orderCategories, wordAt(line, 1));
    } else if (opensSequence(keyword.c_str())) {
        readHook(keyword.c_str(), lines, kOrderHooks, order.hooks);
    }
}

// ---- TASK ----

void readTrigger(CTask& task, ScriptLines& lines) {
    TextLine& line = lines.line();
    CTrigger& trigger = task.triggers.emplace_back();
    // An unknown trigger type matches neither case below, but the trigger and its sequence are
    // still kept.
    trigger.type = FindKeyword(kTriggerTypes, kTriggerTypeCount, wordAt(line, 1));
    if (trigger.type == kTimerTrigger) trigger.period = valueFrom(line, 2);
    if (trigger.type == kAttachmentPointTrigger) {
        trigger.attachmentPointType = findName(gameSet.attachmentPointTypes, wordAt(line, 2));
        if (trigger.attachmentPointType < 0) leaveOut("attachment point type", wordAt(line, 2));
    }
    // Every TRIGGER line is followed by an action block, which is read here whatever the type.
    trigger.sequence = std::make_unique<ActionSequence>(readActionBlock(lines));
}

// One line of a TASK body (the line ScriptLines read last), and any block it opens.
void readTaskLine(CTask& task, ScriptLines& lines) {
    TextLine& line = lines.line();
    std::string keyword = line.words[0];
    if (keyword == "CLASS_TYPE") {
        task.classType = FindKeyword(kClassTypes, kClassTypeCount, wordAt(line, 1));
    } else if (keyword == "IN_TASK_CATEGORY") {
        task.category = findName(gameSet.taskCategories, wordAt(line, 1));
    } else if (keyword == "TASK_TARGET") {
        task.target = finderFrom(line);
    } else if (keyword == "USE_PREVIOUS_TASK_TARGET") {
        task.usePreviousTaskTarget = true;
    } else if (keyword == "PROXIMITY_REQUIREMENT") {
        task.proximity = valueFrom(line, 1);
    } else if (keyword == "TRIGGER") {
        readTrigger(task, lines);
    } else if (keyword == "SYNCH_ANIMATION_TO_FRACTION") {
        task.synchFraction = valueFrom(line, 1);
    } else if (keyword == "REJECT_TARGET_IF_IT_IS_TERMINATED") {
        task.rejectTargetIfTerminated = true;
    } else if (keyword == "TERMINATE_ENTIRE_ORDER_IF_NO_TARGET") {
        task.terminateEntireOrderIfNoTarget = true;
    } else if (keyword == "IDENTIFY_TARGET_EACH_CYCLE") {
        task.identifyTargetEachCycle = true;
    } else if (keyword == "PLAY_ANIMATION") {
        task.animation.emplace();
        // readAnimationChoice works on the raw text, so ScriptLines is moved on to where it
        // stopped.
        lines.continueAt(readAnimationChoice(lines.position(), line.words, line.count, *task.animation));
    } else if (keyword == "PLAY_ANIMATION_ONCE") {
        task.playOnce = true;
    } else if (opensSequence(keyword.c_str())) {
        readHook(keyword.c_str(), lines, kTaskHooks, task.hooks);
    }
}

// ---- ORDER_ASSIGNMENT ----

void readAssignmentLine(COrderAssignment& assignment, TextLine& line) {
    const char* keyword = line.words[0];
    if (std::strcmp(keyword, "ORDER_ASSIGNMENT_MODE") == 0) {
        assignment.mode = FindKeyword(kAssignmentModes, kAssignmentModeCount, wordAt(line, 1));
        // An unknown mode is stored as found and warned about.
        if (assignment.mode < 0) printTrace("WARNING: Unknown order assignment mode: %s\n", wordAt(line, 1));
    } else if (std::strcmp(keyword, "ORDER_TO_ASSIGN") == 0) {
        int order = findName(gameSet.orders, wordAt(line, 1));
        // An unknown order leaves the assignment without one, with a warning.
        assignment.order = order >= 0 ? &gameSet.orderDefinitions[size_t(order)] : nullptr;
        if (order < 0) leaveOut("order", wordAt(line, 1));
    } else if (std::strcmp(keyword, "ORDER_TARGET") == 0) {
        assignment.target = finderFrom(line);
    }
}

// The body of a block up to its closing line, one line at a time.
template <class IsEnd, class ReadLine>
const char* readBody(const char* text, IsEnd&& isEnd, ReadLine&& readLine) {
    // Each line is tested for the end before readLine sees it. readLine may consume more lines
    // through lines, and the position after the closing line is returned.
    ScriptLines lines(text);
    for (;;) {
        TextLine& line = lines.next();
        if (isEnd(line)) return lines.position();
        readLine(lines);
    }
}

}  // namespace

const char* readOrder(const char* text, const BlockHeader& header) {
    COrder scratch;
    COrder& order = slotOf(gameSet.orderDefinitions, gameSet.orders, header, scratch);
    // These fields are reset so that a repeated ORDER block for the same name starts them afresh.
    order.category = kNoCategory;
    order.cycleOrder = order.cannotInterrupt = false;
    for (auto& hook : order.hooks) hook.reset();
    order.spawnBlueprint = nullptr;
    text = readBody(
        text, [](TextLine& line) { return equalsIgnoringCase(line.words[0], "END_ORDER"); },
        [&](ScriptLines& lines) { readOrderLine(order, lines); });
    // A SPAWN order makes the CHARACTER named like the order without its first six characters.
    if (order.classType == kSpawn && order.name.size() > 6) {
        // An order named "Spawn Archer" looks for the CHARACTER "Archer"; the name must be longer
        // than six characters.
        int blueprint = findDefinition(kCharacter, std::string_view(order.name).substr(6));
        if (blueprint >= 0) order.spawnBlueprint = &gameSet.definitions[size_t(blueprint)];
    }
    return text;
}

const char* readTask(const char* text, const BlockHeader& header) {
    CTask scratch;
    CTask& task = slotOf(gameSet.taskDefinitions, gameSet.tasks, header, scratch);
    // These fields are reset so that a repeated TASK block for the same name starts them afresh.
    task.category = kNoCategory;
    task.target.reset();
    task.usePreviousTaskTarget = task.rejectTargetIfTerminated = false;
    task.terminateEntireOrderIfNoTarget = task.identifyTargetEachCycle = false;
    task.proximity.reset();
    task.synchFraction.reset();
    task.animation.reset();
    task.playOnce = false;
    for (auto& hook : task.hooks) hook.reset();
    return readBody(
        text, [](TextLine& line) { return equalsIgnoringCase(line.words[0], "END_TASK"); },
        [&](ScriptLines& lines) { readTaskLine(task, lines); });
}

const char* readOrderAssignment(const char* text, const BlockHeader& header) {
    COrderAssignment scratch;
    COrderAssignment& assignment =
        slotOf(gameSet.orderAssignmentDefinitions, gameSet.orderAssignments, header, scratch);
    // The whole assignment is reset before reading.
    assignment = COrderAssignment{};
    return readBody(
        text, [](TextLine& line) { return beginsWithEnd(line); },
        [&](ScriptLines& lines) { readAssignmentLine(assignment, lines.line()); });
}

// Pairs are tried in file order. A pair is skipped without evaluating its equation when the
// object's current appearance has no animation or mesh for its tag. For pairs (Run, Walk) where
// Run has no slot, only Walk's equation runs. The first equation above 0 picks its tag; otherwise
// defaultTag is returned.
int chooseAnimation(const CAnimationChoice& choice, const GameObject& object) {
    const CObjectDefinition& definition = *object.definition;
    const Appearance* appearance = nullptr;
    // A subtype or appearance out of range leaves appearance null, so every pair is skipped and
    // defaultTag is returned.
    if (object.subtype >= 0 && size_t(object.subtype) < definition.subtypes.size()) {
        const std::vector<Appearance>& appearances = definition.subtypes[size_t(object.subtype)].appearances;
        if (object.appearance >= 0 && size_t(object.appearance) < appearances.size())
            appearance = &appearances[size_t(object.appearance)];
    }
    ScriptContext context;
    context.self = handleOf(&object);
    // Pairs beyond the shorter of the two lists are ignored.
    for (size_t i = 0; i < choice.equations.size() && i < choice.animationTags.size(); ++i) {
        const AnimationSlot* slot = appearance ? appearance->slot(choice.animationTags[i]) : nullptr;
        if (!slot || (slot->animationCount == 0 && !slot->mesh)) continue;
        if (evaluateEquation(choice.equations[i], context) > 0.0f) return choice.animationTags[i];
    }
    return choice.defaultTag;
}
