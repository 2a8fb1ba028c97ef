// Actions and action sequences: reading action lines and blocks, and running sequences. The
// action classes themselves fill the rows of the keyword table at the end of this file; rows whose
// action is not built yet read placeholders.

#include "script/actions.h"

#include <cstring>

#include "script/script_local.h"
#include "text/fatal.h"

namespace {

bool beginsWithEnd(const TextLine& line) {
    return std::strncmp(line.words[0], "END_", 4) == 0;
}

// ---- Unknown keywords and the ignored ones ----

class ActionUnknown : public CAction {
public:
    explicit ActionUnknown(int name) : name(name) {}
    void run(const ScriptContext&) override {
        FatalError("Action %s is unknown.", gameSet.unknownActionNames.at(uint32_t(name)));
    }

private:
    int name;  // in the game set's unknown action names
};

// Keywords 80 to 117: accepted and ignored; nothing after the keyword is read.
class ActionDoNothing : public CAction {
public:
    void run(const ScriptContext&) override {}
};

std::unique_ptr<CAction> readDoNothing(ActionLine&) {
    return std::make_unique<ActionDoNothing>();
}

// ---- Placeholders ----

std::unique_ptr<ActionPlaceholder> placeholderOf(ActionLine& line) {
    return std::make_unique<ActionPlaceholder>(line.words.copyWords(0));
}

std::unique_ptr<CAction> readPlaceholder(ActionLine& line) {
    return placeholderOf(line);
}

std::unique_ptr<CAction> readUponConditionPlaceholder(ActionLine& line) {
    auto action = placeholderOf(line);
    action->condition = readValue(line.words);
    ConditionBlocks blocks = readConditionBlocks(line.lines);
    action->blocks.push_back(std::move(blocks.then));
    action->blocks.push_back(std::move(blocks.otherwise));
    return action;
}

std::unique_ptr<CAction> readOneAtRandomPlaceholder(ActionLine& line) {
    auto action = placeholderOf(line);
    action->blocks.push_back(readActionBlock(line.lines));
    return action;
}

void readCasesInto(ActionPlaceholder& action, ScriptLines& lines) {
    for (SwitchCase& entry : readSwitchCases(lines)) {
        action.caseValues.push_back(std::move(entry.value));
        action.blocks.push_back(std::move(entry.block));
    }
}

std::unique_ptr<CAction> readSwitchConditionPlaceholder(ActionLine& line) {
    auto action = placeholderOf(line);
    action->condition = readValue(line.words);
    readCasesInto(*action, line.lines);
    return action;
}

std::unique_ptr<CAction> readSwitchHighestPlaceholder(ActionLine& line) {
    auto action = placeholderOf(line);
    readCasesInto(*action, line.lines);
    return action;
}

}  // namespace

// ---- The keyword table ----

const ActionKeyword kActionKeywords[] = {
    {"REMOVE", readPlaceholder},
    {"CREATE_OBJECT", readPlaceholder},
    {"EXECUTE_SEQUENCE", readPlaceholder},
    {"REPEAT_SEQUENCE", readPlaceholder},
    {"SET_ITEM", readPlaceholder},
    {"INCREASE_ITEM", readPlaceholder},
    {"DECREASE_ITEM", readPlaceholder},
    {"UPON_CONDITION", readUponConditionPlaceholder},
    {"CREATE_OBJECT_VIA", readPlaceholder},
    {"SEND_EVENT", readPlaceholder},
    {"CLEAR_ALIAS", readPlaceholder},
    {"ASSIGN_ALIAS", readPlaceholder},
    {"UNASSIGN_ALIAS", readPlaceholder},
    {"DISABLE", readPlaceholder},
    {"ENABLE", readPlaceholder},
    {"CLEAR_ASSOCIATES", readPlaceholder},
    {"REGISTER_ASSOCIATES", readPlaceholder},
    {"DEREGISTER_ASSOCIATES", readPlaceholder},
    {"EXECUTE_ONE_AT_RANDOM", readOneAtRandomPlaceholder},
    {"TRACE_VALUE", readPlaceholder},
    {"TRACE_FINDER_RESULTS", readPlaceholder},
    {"TERMINATE_THIS_TASK", readPlaceholder},
    {"TRACE", readPlaceholder},
    {"ASSIGN_ORDER_VIA", readPlaceholder},
    {"TERMINATE_TASK", readPlaceholder},
    {"TERMINATE_ORDER", readPlaceholder},
    {"TERMINATE_THIS_ORDER", readPlaceholder},
    {"CANCEL_ORDER", readPlaceholder},
    {"TRANSFER_CONTROL", readPlaceholder},
    {"SWITCH_APPEARANCE", readPlaceholder},
    {"CONVERT_TO", readPlaceholder},
    {"CONVERT_ACCORDING_TO_TAG", readPlaceholder},
    {"EXECUTE_SEQUENCE_AFTER_DELAY", readPlaceholder},
    {"EXECUTE_SEQUENCE_OVER_PERIOD", readPlaceholder},
    {"REPEAT_SEQUENCE_OVER_PERIOD", readPlaceholder},
    {"ADD_REACTION", readPlaceholder},
    {"REMOVE_REACTION", readPlaceholder},
    {"CHANGE_REACTION_PROFILE", readPlaceholder},
    {"SET_SCALE", readPlaceholder},
    {"TERMINATE", readPlaceholder},
    {"SINK_AND_REMOVE", readPlaceholder},
    {"SEND_PACKAGE", readPlaceholder},
    {"SET_SELECTABLE", readPlaceholder},
    {"SET_TARGETABLE", readPlaceholder},
    {"SET_RENDERABLE", readPlaceholder},
    {"SWITCH_CONDITION", readSwitchConditionPlaceholder},
    {"SWITCH_HIGHEST", readSwitchHighestPlaceholder},
    {"DISPLAY_GAME_TEXT_WINDOW", readPlaceholder},
    {"HIDE_GAME_TEXT_WINDOW", readPlaceholder},
    {"HIDE_CURRENT_GAME_TEXT_WINDOW", readPlaceholder},
    {"PLAY_CLIP", readPlaceholder},
    {"SNAP_CAMERA_TO_POSITION", readPlaceholder},
    {"FACE_TOWARDS", readPlaceholder},
    {"IDENTIFY_AND_MARK_CLUSTERS", readPlaceholder},
    {"STORE_CAMERA_POSITION", readPlaceholder},
    {"SNAP_CAMERA_TO_STORED_POSITION", readPlaceholder},
    {"SET_INDEXED_ITEM", readPlaceholder},
    {"INCREASE_INDEXED_ITEM", readPlaceholder},
    {"DECREASE_INDEXED_ITEM", readPlaceholder},
    {"SET_RECONNAISSANCE", readPlaceholder},
    {"ENABLE_DIPLOMATIC_REPORT_WINDOW", readPlaceholder},
    {"DISABLE_DIPLOMATIC_REPORT_WINDOW", readPlaceholder},
    {"ENABLE_TRIBUTES_WINDOW", readPlaceholder},
    {"DISABLE_TRIBUTES_WINDOW", readPlaceholder},
    {"COPY_FACING_OF", readPlaceholder},
    {"TELEPORT", readPlaceholder},
    {"LOCK_TIME", readPlaceholder},
    {"UNLOCK_TIME", readPlaceholder},
    {"REMOVE_MULTIPLAYER_PLAYER", readPlaceholder},
    {"REEVALUATE_TASK_TARGET", readPlaceholder},
    {"CREATE_FORMATION", readPlaceholder},
    {"CREATE_FORMATION_REFERENCE", readPlaceholder},
    {"CHANGE_DIPLOMATIC_STATUS", readPlaceholder},
    {"DISBAND_FORMATION", readPlaceholder},
    {"LEAVE_FORMATION", readPlaceholder},
    {"PLAY_CAMERA_PATH", readPlaceholder},
    {"STOP_CAMERA_PATH_PLAYBACK", readPlaceholder},
    {"INTERPOLATE_CAMERA_TO_POSITION", readPlaceholder},
    {"SKIP_CAMERA_PATH_PLAYBACK", readPlaceholder},
    {"INTERPOLATE_CAMERA_TO_STORED_POSITION", readPlaceholder},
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
const int kActionKeywordCount = int(std::size(kActionKeywords));
static_assert(std::size(kActionKeywords) == 118);

namespace {

int findActionKeyword(const char* word) {
    static const RowKeywords table(kActionKeywords);
    return table.find(word);
}

}  // namespace

std::unique_ptr<CAction> readAction(ScriptLines& lines) {
    ReadNesting nesting;
    TextLine& line = lines.line();
    // The first word is not looked at; by convention it is ACTION.
    WordCursor words(line.words, line.count, 1);
    const char* word = words.take();
    int keyword = findActionKeyword(word);
    if (keyword < 0) return std::make_unique<ActionUnknown>(rememberUnknownName(gameSet.unknownActionNames, word));
    ActionLine action{words, lines, keyword};
    return kActionKeywords[keyword].read(action);
}

ActionSequence readActionBlock(ScriptLines& lines) {
    ReadNesting nesting;
    ActionSequence sequence;
    for (;;) {
        TextLine& line = lines.next();
        if (beginsWithEnd(line)) return sequence;
        if (line.count >= 2) sequence.actions.push_back(readAction(lines));
    }
}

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

void runSequence(const ActionSequence& sequence, const ScriptContext& context) {
    ScriptCall call;
    for (const std::unique_ptr<CAction>& action : sequence.actions) action->run(context);
}

void ActionPlaceholder::run(const ScriptContext&) {
    printTrace("PLACEHOLDER %s\n", joinedWords(words).c_str());
}
