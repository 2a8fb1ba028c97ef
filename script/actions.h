#pragma once
// The action keyword table and the pieces its readers share. Each row of the table says how a line
// with that keyword is read into its action class. The files of the action families
// (actions_world.cpp, actions_objects.cpp) define the readers their rows name.

#include <memory>
#include <string>
#include <vector>

#include "gameset/gameset.h"
#include "script/reading.h"
#include "script/script.h"

// What an action's reader gets: the cursor after the keyword (the line's third word on), the
// lines after the action's line (flow actions read their blocks from them; read the words first,
// the line buffer is reused) and the keyword's index in the table.
struct ActionLine {
    WordCursor& words;
    ScriptLines& lines;
    int keyword;

    const char* word() { return words.take(); }
    std::unique_ptr<CFinder> finder() { return readFinder(words); }
    std::unique_ptr<CValue> value() { return readValue(words); }
    std::unique_ptr<CPosition> position() { return readPosition(words); }
    // A declared name of the list; a name that is not declared is the fatal error "Something not
    // found.", after a line that says where.
    int required(const GrowStringList& list) { return requireName(list, words.take()); }
    // A declared name of the list, or -1; a name that is not declared is noted as a problem
    // ("no `what` ...") for the linter.
    int optional(const GrowStringList& list, const char* what);
};
using ActionReader = std::unique_ptr<CAction> (*)(ActionLine& line);

struct ActionKeyword {
    const char* keyword;
    ActionReader read;
};
// The 118 action keywords in table order; keywords 80 to 117 read ActionDoNothing.
extern const ActionKeyword kActionKeywords[];
extern const int kActionKeywordCount;

// Does nothing: the ignored keywords, and the fallbacks for some unknown names.
class ActionDoNothing : public CAction {
public:
    void run(const ScriptContext&) override {}
};

// The results of a finder started in the context, as handles, before anything acts on them.
std::vector<ObjectHandle> collectResults(CFinder& finder, const ScriptContext& context);
// Runs the effect on each result as the finder yields it.
template <class Effect>
void forEachResult(CFinder& finder, const ScriptContext& context, Effect&& effect) {
    finder.start(context);
    while (GameObject* result = finder.next()) effect(result);
}
// Runs the effect on each collected result that still exists when its turn comes. For actions
// whose effect runs scripts or changes the tree, which would disturb a finder walking live lists.
template <class Effect>
void forEachCollected(CFinder& finder, const ScriptContext& context, Effect&& effect) {
    for (ObjectHandle handle : collectResults(finder, context))
        if (GameObject* result = resolve(handle)) effect(result);
}

// An action that applies one effect to each result of its finder; the effect gets the result and
// the action's context, and holds the operands read before the finder. With Collected, the results
// are collected first (effects that run scripts or change the tree); otherwise each is handled as
// the finder yields it.
template <class Effect, bool Collected>
class ActionEach : public CAction {
public:
    ActionEach(std::unique_ptr<CFinder> finder, Effect effect) : finder(std::move(finder)), effect(std::move(effect)) {}
    void run(const ScriptContext& context) override {
        auto apply = [&](GameObject* result) { effect(result, context); };
        if (Collected) forEachCollected(*finder, context, apply);
        else forEachResult(*finder, context, apply);
    }

private:
    std::unique_ptr<CFinder> finder;
    Effect effect;
};
template <class Effect>
std::unique_ptr<CAction> eachResult(std::unique_ptr<CFinder> finder, Effect effect) {
    return std::make_unique<ActionEach<Effect, false>>(std::move(finder), std::move(effect));
}
template <class Effect>
std::unique_ptr<CAction> eachCollected(std::unique_ptr<CFinder> finder, Effect effect) {
    return std::make_unique<ActionEach<Effect, true>>(std::move(finder), std::move(effect));
}

// Runs a declared action sequence in the context (nothing for an index outside the list).
void runNamedSequence(int sequence, const ScriptContext& context);

// The readers of the rows, by family.
// Cameras, camera paths, clips and game text windows.
std::unique_ptr<CAction> readCameraAction(ActionLine& line);
// Items, aliases, associations, flags, reactions, packages, events, diplomacy, tracing, time.
std::unique_ptr<CAction> readWorldAction(ActionLine& line);
// Creating, removing, converting, re-parenting and placing objects.
std::unique_ptr<CAction> readObjectAction(ActionLine& line);
// Giving, cancelling and terminating orders and tasks.
std::unique_ptr<CAction> readOrderAction(ActionLine& line);

// The two parts of an UPON_CONDITION block: its lines up to the next END_ line, split at the first
// line whose first word is ELSE (letter case ignored; the rest of that line is ignored).
struct ConditionBlocks {
    ActionSequence then;
    ActionSequence otherwise;
    bool hasElse = false;
};
ConditionBlocks readConditionBlocks(ScriptLines& lines);

// The cases of a SWITCH_CONDITION or SWITCH_HIGHEST block, up to its END_ line: a line whose first
// word is CASE (letter case ignored) starts a case, whose value is read from the words after CASE
// and whose own action block follows up to its END_ line; other lines between cases are skipped.
struct SwitchCase {
    std::unique_ptr<CValue> value;
    ActionSequence block;
};
std::vector<SwitchCase> readSwitchCases(ScriptLines& lines);

// Action keywords by index, for the few places that name them.
enum ActionKeywordIndex {
    kActRemove = 0, kActCreateObject = 1, kActExecuteSequence = 2, kActRepeatSequence = 3, kActSetItem = 4,
    kActIncreaseItem = 5, kActDecreaseItem = 6, kActUponCondition = 7, kActCreateObjectVia = 8,
    kActSendEvent = 9, kActClearAlias = 10, kActAssignAlias = 11, kActUnassignAlias = 12, kActDisable = 13,
    kActEnable = 14, kActClearAssociates = 15, kActRegisterAssociates = 16, kActDeregisterAssociates = 17,
    kActExecuteOneAtRandom = 18, kActTraceValue = 19, kActTraceFinderResults = 20, kActTerminateThisTask = 21,
    kActTrace = 22, kActAssignOrderVia = 23, kActTerminateTask = 24, kActTerminateOrder = 25,
    kActTerminateThisOrder = 26, kActCancelOrder = 27, kActTransferControl = 28, kActSwitchAppearance = 29,
    kActConvertTo = 30, kActConvertAccordingToTag = 31, kActExecuteSequenceAfterDelay = 32,
    kActExecuteSequenceOverPeriod = 33, kActRepeatSequenceOverPeriod = 34, kActAddReaction = 35,
    kActRemoveReaction = 36, kActChangeReactionProfile = 37, kActSetScale = 38, kActTerminate = 39,
    kActSinkAndRemove = 40, kActSendPackage = 41, kActSetSelectable = 42, kActSetTargetable = 43,
    kActSetRenderable = 44, kActSwitchCondition = 45, kActSwitchHighest = 46, kActDisplayGameTextWindow = 47,
    kActHideGameTextWindow = 48, kActHideCurrentGameTextWindow = 49, kActPlayClip = 50,
    kActSnapCameraToPosition = 51, kActFaceTowards = 52, kActIdentifyAndMarkClusters = 53,
    kActStoreCameraPosition = 54, kActSnapCameraToStoredPosition = 55, kActSetIndexedItem = 56,
    kActIncreaseIndexedItem = 57, kActDecreaseIndexedItem = 58, kActSetReconnaissance = 59,
    kActEnableDiplomaticReportWindow = 60, kActDisableDiplomaticReportWindow = 61,
    kActEnableTributesWindow = 62, kActDisableTributesWindow = 63, kActCopyFacingOf = 64, kActTeleport = 65,
    kActLockTime = 66, kActUnlockTime = 67, kActRemoveMultiplayerPlayer = 68, kActReevaluateTaskTarget = 69,
    kActCreateFormation = 70, kActCreateFormationReference = 71, kActChangeDiplomaticStatus = 72,
    kActDisbandFormation = 73, kActLeaveFormation = 74, kActPlayCameraPath = 75,
    kActStopCameraPathPlayback = 76, kActInterpolateCameraToPosition = 77, kActSkipCameraPathPlayback = 78,
    kActInterpolateCameraToStoredPosition = 79,
};
