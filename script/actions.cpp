// Actions and action sequences: reading action lines and blocks, the flow actions and running
// sequences. The other action families fill their rows of
// the keyword table from files of their own.

#include "script/actions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "script/script_local.h"
#include "shell/random.h"
#include "text/fatal.h"
#include "text/problems.h"

// Upper bound on how many times REPEAT_SEQUENCE runs its sequence for each found object; for
// example, a count of 5e9 is cut to 1000000. It is a plain global, not a constant, so other code
// can change it.
int64_t maxSequenceRepeats = 1000000;

namespace {

// Case-sensitive test of the first four characters, so "END_IF" closes a block and "end_if" does
// not. strncmp stops at a shorter word, so "END" alone does not close one either.
bool beginsWithEnd(const TextLine& line) {
    return std::strncmp(line.words[0], "END_", 4) == 0;
}

// ---- Unknown keywords and the ignored ones ----

class ActionUnknown : public CAction {
public:
    // Stands in for an action whose keyword was not in the table. Reading the script still
    // succeeds, and the fatal error comes only if this action is ever run.
    explicit ActionUnknown(int name) : name(name) {}
    void run(const ScriptContext&) override {
        FatalError("Action %s is unknown.", gameSet.unknownActionNames.at(uint32_t(name)));
    }

private:
    // Index into gameSet.unknownActionNames. run() looks it up with at(), which throws if the
    // index is out of range.
    int name;  // in the game set's unknown action names
};

// Takes no further words from the line, so any arguments after an ignored keyword are left unread.
std::unique_ptr<CAction> readDoNothing(ActionLine&) {
    return std::make_unique<ActionDoNothing>();
}

// ---- Flow ----

class ActionExecuteSequence : public CAction {
public:
    ActionExecuteSequence(int sequence, FinderPtr finder, ValuePtr count)
        : sequence(sequence), finder(std::move(finder)), count(std::move(count)) {}
    // With no count the sequence runs once. The count is evaluated once per run, before the
    // finder. Zero, negative or NaN counts return without consulting the finder, since !(wanted >
    // 0) is true for NaN. Otherwise the count is rounded up and capped: 2.3 gives 3 runs per found
    // object.
    void run(const ScriptContext& context) override {
        int64_t times = 1;
        if (count) {
            float wanted = count->evaluate(context);
            if (!(wanted > 0.0f)) return;
            times = std::min(truncated(std::ceil(wanted)), maxSequenceRepeats);
        }
        // The copy keeps the caller's context intact. sequenceExecutor records who issued the
        // action, and self is then rebound to each found object in turn, so the named sequence
        // runs as that object.
        ScriptContext call = context;
        call.sequenceExecutor = context.self;
        forEachCollected(*finder, context, [&](GameObject* result) {
            call.self = handleOf(result);
            for (int64_t i = 0; i < times; ++i) runNamedSequence(sequence, call);
        });
    }

private:
    int sequence;
    FinderPtr finder;
    ValuePtr count;  // REPEAT_SEQUENCE only
};

// Words are read in order: the sequence name, then the finder, then the repeat count. The count is
// read only for REPEAT_SEQUENCE, so EXECUTE_SEQUENCE carries a null count and runs once.
std::unique_ptr<CAction> readExecuteSequence(ActionLine& line) {
    int sequence = line.required(gameSet.actionSequences);
    FinderPtr finder = line.finder();
    ValuePtr count = line.keyword == kActRepeatSequence ? line.value() : nullptr;
    return std::make_unique<ActionExecuteSequence>(sequence, std::move(finder), std::move(count));
}

class ActionUponCondition : public CAction {
public:
    ActionUponCondition(ValuePtr condition, ConditionBlocks blocks)
        : condition(std::move(condition)), blocks(std::move(blocks)) {}
    // Only a value strictly above zero counts as true. Zero, negatives and NaN take the ELSE block
    // if one was read, and otherwise do nothing.
    void run(const ScriptContext& context) override {
        if (condition->evaluate(context) > 0.0f) runSequence(blocks.then, context);
        else if (blocks.hasElse) runSequence(blocks.otherwise, context);
    }

private:
    ValuePtr condition;
    ConditionBlocks blocks;
};

// The condition comes from the rest of this line. The THEN and ELSE blocks come from the following
// lines, up to and including their END_ line.
std::unique_ptr<CAction> readUponCondition(ActionLine& line) {
    ValuePtr condition = line.value();
    return std::make_unique<ActionUponCondition>(std::move(condition), readConditionBlocks(line.lines));
}

class ActionExecuteOneAtRandom : public CAction {
public:
    explicit ActionExecuteOneAtRandom(ActionSequence block) : block(std::move(block)) {}
    void run(const ScriptContext& context) override {
        // An empty block has nothing to pick, and no number is drawn for it.
        if (block.actions.empty()) return;
        // The draw is converted to unsigned before the modulo, so a negative draw still yields a
        // valid index. With 3 actions, a draw of 7 picks action 1. Exactly one action of the block
        // runs.
        size_t pick = size_t(unsigned(randomNumber())) % block.actions.size();
        ScriptCall call;
        block.actions[pick]->run(context);
    }

private:
    ActionSequence block;
};

std::unique_ptr<CAction> readOneAtRandom(ActionLine& line) {
    return std::make_unique<ActionExecuteOneAtRandom>(readActionBlock(line.lines));
}

class ActionSwitch : public CAction {
public:
    ActionSwitch(ValuePtr condition, std::vector<SwitchCase> cases)
        : condition(std::move(condition)), cases(std::move(cases)) {}
    void run(const ScriptContext& context) override {
        if (condition) runMatching(context);
        else runHighest(context);
    }

private:
    // Whether this is null is what selects between matching and highest-value behaviour in run().
    ValuePtr condition;  // SWITCH_CONDITION; none for SWITCH_HIGHEST
    std::vector<SwitchCase> cases;

    // The wanted value is evaluated once, but each case value is evaluated on every run. Every
    // case that compares exactly equal as a float runs, in listed order, so two cases with the
    // same value both run.
    void runMatching(const ScriptContext& context) {
        float wanted = condition->evaluate(context);
        for (SwitchCase& entry : cases)
            if (entry.value->evaluate(context) == wanted) runSequence(entry.block, context);
    }
    // The strict greater-than keeps the first of equal values: values 2, 5, 5 pick the second
    // case. bestValue's starting zero is never compared, because the first case is always taken,
    // so all-negative values still run one case. A NaN case value wins only if it comes first.
    void runHighest(const ScriptContext& context) {
        SwitchCase* best = nullptr;
        float bestValue = 0.0f;
        for (SwitchCase& entry : cases) {
            float value = entry.value->evaluate(context);
            if (!best || value > bestValue) {
                best = &entry;
                bestValue = value;
            }
        }
        if (best) runSequence(best->block, context);
    }
};

// SWITCH_CONDITION reads a value from the rest of the line. SWITCH_HIGHEST reads none, and that
// null condition is what makes it pick the highest case.
std::unique_ptr<CAction> readSwitch(ActionLine& line) {
    ValuePtr condition = line.keyword == kActSwitchCondition ? line.value() : nullptr;
    return std::make_unique<ActionSwitch>(std::move(condition), readSwitchCases(line.lines));
}

}  // namespace

// ---- The keyword table ----

const ActionKeyword kActionKeywords[] = {
    {"REMOVE", readObjectAction},
    {"CREATE_OBJECT", readObjectAction},
    {"EXECUTE_SEQUENCE", readExecuteSequence},
    {"REPEAT_SEQUENCE", readExecuteSequence},
    {"SET_ITEM", readWorldAction},
    {"INCREASE_ITEM", readWorldAction},
    {"DECREASE_ITEM", readWorldAction},
    {"UPON_CONDITION", readUponCondition},
    {"CREATE_OBJECT_VIA", readObjectAction},
    {"SEND_EVENT", readWorldAction},
    {"CLEAR_ALIAS", readWorldAction},
    {"ASSIGN_ALIAS", readWorldAction},
    {"UNASSIGN_ALIAS", readWorldAction},
    {"DISABLE", readWorldAction},
    {"ENABLE", readWorldAction},
    {"CLEAR_ASSOCIATES", readWorldAction},
    {"REGISTER_ASSOCIATES", readWorldAction},
    {"DEREGISTER_ASSOCIATES", readWorldAction},
    {"EXECUTE_ONE_AT_RANDOM", readOneAtRandom},
    {"TRACE_VALUE", readWorldAction},
    {"TRACE_FINDER_RESULTS", readWorldAction},
    {"TERMINATE_THIS_TASK", readOrderAction},
    {"TRACE", readWorldAction},
    {"ASSIGN_ORDER_VIA", readOrderAction},
    {"TERMINATE_TASK", readOrderAction},
    {"TERMINATE_ORDER", readOrderAction},
    {"TERMINATE_THIS_ORDER", readOrderAction},
    {"CANCEL_ORDER", readOrderAction},
    {"TRANSFER_CONTROL", readObjectAction},
    {"SWITCH_APPEARANCE", readWorldAction},
    {"CONVERT_TO", readObjectAction},
    {"CONVERT_ACCORDING_TO_TAG", readObjectAction},
    {"EXECUTE_SEQUENCE_AFTER_DELAY", readWorldAction},
    {"EXECUTE_SEQUENCE_OVER_PERIOD", readWorldAction},
    {"REPEAT_SEQUENCE_OVER_PERIOD", readWorldAction},
    {"ADD_REACTION", readWorldAction},
    {"REMOVE_REACTION", readWorldAction},
    {"CHANGE_REACTION_PROFILE", readWorldAction},
    {"SET_SCALE", readWorldAction},
    {"TERMINATE", readObjectAction},
    {"SINK_AND_REMOVE", readObjectAction},
    {"SEND_PACKAGE", readWorldAction},
    {"SET_SELECTABLE", readWorldAction},
    {"SET_TARGETABLE", readWorldAction},
    {"SET_RENDERABLE", readWorldAction},
    {"SWITCH_CONDITION", readSwitch},
    {"SWITCH_HIGHEST", readSwitch},
    {"DISPLAY_GAME_TEXT_WINDOW", readCameraAction},
    {"HIDE_GAME_TEXT_WINDOW", readCameraAction},
    {"HIDE_CURRENT_GAME_TEXT_WINDOW", readCameraAction},
    {"PLAY_CLIP", readCameraAction},
    {"SNAP_CAMERA_TO_POSITION", readCameraAction},
    {"FACE_TOWARDS", readObjectAction},
    {"IDENTIFY_AND_MARK_CLUSTERS", readObjectAction},
    {"STORE_CAMERA_POSITION", readCameraAction},
    {"SNAP_CAMERA_TO_STORED_POSITION", readCameraAction},
    {"SET_INDEXED_ITEM", readWorldAction},
    {"INCREASE_INDEXED_ITEM", readWorldAction},
    {"DECREASE_INDEXED_ITEM", readWorldAction},
    {"SET_RECONNAISSANCE", readWorldAction},
    {"ENABLE_DIPLOMATIC_REPORT_WINDOW", readWorldAction},
    {"DISABLE_DIPLOMATIC_REPORT_WINDOW", readWorldAction},
    {"ENABLE_TRIBUTES_WINDOW", readWorldAction},
    {"DISABLE_TRIBUTES_WINDOW", readWorldAction},
    {"COPY_FACING_OF", readObjectAction},
    {"TELEPORT", readObjectAction},
    {"LOCK_TIME", readWorldAction},
    {"UNLOCK_TIME", readWorldAction},
    {"REMOVE_MULTIPLAYER_PLAYER", readWorldAction},
    {"REEVALUATE_TASK_TARGET", readWorldAction},
    {"CREATE_FORMATION", readObjectAction},
    {"CREATE_FORMATION_REFERENCE", readObjectAction},
    {"CHANGE_DIPLOMATIC_STATUS", readWorldAction},
    {"DISBAND_FORMATION", readObjectAction},
    {"LEAVE_FORMATION", readObjectAction},
    {"PLAY_CAMERA_PATH", readCameraAction},
    {"STOP_CAMERA_PATH_PLAYBACK", readCameraAction},
    {"INTERPOLATE_CAMERA_TO_POSITION", readCameraAction},
    {"SKIP_CAMERA_PATH_PLAYBACK", readCameraAction},
    {"INTERPOLATE_CAMERA_TO_STORED_POSITION", readCameraAction},
    // Accepted and ignored.
    {"STOP_SOUND", readDoNothing},
    {"PLAY_SOUND", readDoNothing},
    {"PLAY_SOUND_AT_POSITION", readDoNothing},
    {"PLAY_SPECIAL_EFFECT", readDoNothing},
    {"PLAY_SPECIAL_EFFECT_BETWEEN", readDoNothing},
    {"PLAY_ANIMATION_IF_IDLE", readDoNothing},
    {"ATTACH_SPECIAL_EFFECT", readDoNothing},
    {"ATTACH_LOOPING_SPECIAL_EFFECT", readDoNothing},
    {"DETACH_LOOPING_SPECIAL_EFFECT", readDoNothing},
    {"REVEAL_FOG_OF_WAR", readDoNothing},
    {"COLLAPSING_CIRCLE_ON_MINIMAP", readDoNothing},
    {"SHOW_BLINKING_DOT_ON_MINIMAP", readDoNothing},
    {"ENABLE_GAME_INTERFACE", readDoNothing},
    {"DISABLE_GAME_INTERFACE", readDoNothing},
    {"SET_ACTIVE_MISSION_OBJECTIVES", readDoNothing},
    {"SHOW_MISSION_OBJECTIVES_ENTRY", readDoNothing},
    {"SHOW_MISSION_OBJECTIVES_ENTRY_INACTIVE", readDoNothing},
    {"HIDE_MISSION_OBJECTIVES_ENTRY", readDoNothing},
    {"TRACK_OBJECT_POSITION_FROM_MISSION_OBJECTIVES_ENTRY", readDoNothing},
    {"STOP_INDICATING_POSITION_OF_MISSION_OBJECTIVES_ENTRY", readDoNothing},
    {"FORCE_PLAY_MUSIC", readDoNothing},
    {"ADOPT_APPEARANCE_FOR", readDoNothing},
    {"ADOPT_DEFAULT_APPEARANCE_FOR", readDoNothing},
    {"ACTIVATE_COMMISSION", readDoNothing},
    {"DEACTIVATE_COMMISSION", readDoNothing},
    {"SWITCH_ON_INTENSITY_MAP", readDoNothing},
    {"FADE_STOP_MUSIC", readDoNothing},
    {"DECLINE_DIPLOMATIC_OFFER", readDoNothing},
    {"SEND_CHAT_MESSAGE", readDoNothing},
    {"MAKE_DIPLOMATIC_OFFER", readDoNothing},
    {"SET_CHAT_PERSONALITY", readDoNothing},
    {"UPDATE_USER_PROFILE", readDoNothing},
    {"UNLOCK_LEVEL", readDoNothing},
    {"BOOT_LEVEL", readDoNothing},
    {"EXIT_TO_MAIN_MENU", readDoNothing},
    {"CONQUER_LEVEL", readDoNothing},
    {"DISPLAY_LOAD_GAME_MENU", readDoNothing},
    {"PLAY_MUSIC", readDoNothing},
};
// readAction uses the number returned by findActionKeyword directly as an index into this table. A
// row's position therefore is its keyword number.
const int kActionKeywordCount = int(std::size(kActionKeywords));
// Pins the row count, so adding or removing a keyword fails to compile until this number is
// updated as well.
static_assert(std::size(kActionKeywords) == 118);

namespace {

// The lookup table is built once, on the first call, from kActionKeywords. A negative result means
// the word is not a known keyword.
int findActionKeyword(const char* word) {
    static const RowKeywords table(kActionKeywords);
    return table.find(word);
}

}  // namespace

// The word at position first is skipped, and the keyword is the word after it. The stored source
// text starts at first, so it includes that skipped word. Unknown keywords are remembered by name
// and become ActionUnknown, so reading carries on past them. Readers for block keywords consume
// their own following lines from lines.
std::unique_ptr<CAction> readAction(ScriptLines& lines, int first) {
    ReadNesting nesting;
    TextLine& line = lines.line();
    // The first word is not looked at; by convention it is ACTION.
    WordCursor words(line.words, line.count, first + 1);
    const char* word = words.take();
    int keyword = findActionKeyword(word);
    std::string source = joinedWords(words.copyWords(first));
    std::unique_ptr<CAction> action;
    if (keyword < 0) {
        action = std::make_unique<ActionUnknown>(rememberUnknownName(gameSet.unknownActionNames, word));
    } else {
        ActionLine actionLine{words, lines, keyword};
        action = kActionKeywords[keyword].read(actionLine);
    }
    action->source = std::move(source);
    return action;
}

// Reads lines until one begins with END_ and consumes that line. Lines with fewer than two words
// are skipped, since an action needs a keyword after its leading word. Nested blocks consume their
// own END_ line inside readAction, so an inner END_ never ends this block.
ActionSequence readActionBlock(ScriptLines& lines) {
    ReadNesting nesting;
    ActionSequence sequence;
    for (;;) {
        TextLine& line = lines.next();
        if (beginsWithEnd(line)) return sequence;
        if (line.count >= 2) sequence.actions.push_back(readAction(lines));
    }
}

// Only the first ELSE line, in any letter case, switches reading into the otherwise block. A later
// ELSE line is treated like any other line: it is skipped if it has one word, or read as an action
// if it has more.
ConditionBlocks readConditionBlocks(ScriptLines& lines) {
    ReadNesting nesting;
    ConditionBlocks blocks;
    for (;;) {
        TextLine& line = lines.next();
        if (beginsWithEnd(line)) return blocks;
        if (!blocks.hasElse && equalsIgnoringCase(line.words[0], "ELSE")) {
            blocks.hasElse = true;
            continue;
        }
        if (line.count >= 2) (blocks.hasElse ? blocks.otherwise : blocks.then).actions.push_back(readAction(lines));
    }
}

// Lines not starting with CASE, in any letter case, are skipped. The case value comes from the
// words after CASE, and its block runs up to its own END_ line. The switch therefore needs one
// further END_ line to close it.
std::vector<SwitchCase> readSwitchCases(ScriptLines& lines) {
    ReadNesting nesting;
    std::vector<SwitchCase> cases;
    for (;;) {
        TextLine& line = lines.next();
        if (beginsWithEnd(line)) return cases;
        if (!equalsIgnoringCase(line.words[0], "CASE")) continue;
        WordCursor words(line.words, line.count, 1);
        SwitchCase entry;
        entry.value = readValue(words);
        entry.block = readActionBlock(lines);
        cases.push_back(std::move(entry));
    }
}

// Actions run in stored order, and each one receives the same context.
void runSequence(const ActionSequence& sequence, const ScriptContext& context) {
    ScriptCall call;
    for (const std::unique_ptr<CAction>& action : sequence.actions) action->run(context);
}

// An index outside the defined sequences, including a negative one, quietly runs nothing.
void runNamedSequence(int sequence, const ScriptContext& context) {
    if (sequence < 0 || size_t(sequence) >= gameSet.sequenceDefinitions.size()) return;
    runSequence(gameSet.sequenceDefinitions[size_t(sequence)], context);
}

// Takes the next word and looks it up in list. An unknown name is noted as a problem rather than
// being fatal, and the negative index is returned for the caller to handle.
int ActionLine::optional(const GrowStringList& list, const char* what) {
    const char* name = words.take();
    int index = findName(list, name);
    if (index < 0) noteProblem("no %s \"%s\"", what, name);
    return index;
}

// Gathers a handle for each result, in the order forEachResult reports them, so the caller can act
// on them after the finder has finished.
std::vector<ObjectHandle> collectResults(CFinder& finder, const ScriptContext& context) {
    std::vector<ObjectHandle> handles;
    forEachResult(finder, context, [&](GameObject* result) { handles.push_back(handleOf(result)); });
    return handles;
}
