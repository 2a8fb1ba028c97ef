// The actions that change objects' state and the world's bookkeeping without creating, removing or
// moving objects: items, aliases, associations, flags, reactions, events and packages, diplomacy,
// scale and appearance, the queued sequences, time locks, client-state flags and tracing.

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "orders/game_time.h"
#include "script/actions.h"
#include "script/events.h"
#include "script/script_local.h"
#include "shell/settings.h"
#include "text/fatal.h"
#include "text/problems.h"

namespace {

// ---- Items ----

enum class Change { kSet, kIncrease, kDecrease };

// Computes an item's new value. For example, kDecrease with now 10 and by 3 gives 7, while kSet
// ignores now and gives 3. A value outside the three enumerators falls through to return the
// amount, as kSet does.
float changed(Change change, float now, float by) {
    switch (change) {
        case Change::kSet: return by;
        case Change::kIncrease: return now + by;
        case Change::kDecrease: return now - by;
    }
    return by;
}

class ActionItem : public CAction {
public:
    ActionItem(Change change, int item, FinderPtr finder, ValuePtr value)
        : change(change), item(item), finder(std::move(finder)), value(std::move(value)) {}
    void run(const ScriptContext& context) override {
        // The amount is evaluated once per run, before the undeclared-item check. So every result
        // gets the same amount, and the expression is evaluated even when nothing changes.
        float by = value->evaluate(context);
        // An undeclared item is read without complaint and changes nothing.
        if (item < 0) return;
        forEachResult(*finder, context, [&](GameObject* result) {
            // Each result's new value comes from its own current value: increasing by 2 turns 5
            // into 7 and 8 into 10.
            setItem(result, item, changed(change, getItem(result, item), by));
        });
    }

private:
    Change change;
    int item;
    FinderPtr finder;
    ValuePtr value;
};

class ActionIndexedItem : public CAction {
public:
    ActionIndexedItem(Change change, int item, ValuePtr index, FinderPtr finder, ValuePtr value)
        : change(change), item(item), index(std::move(index)), finder(std::move(finder)), value(std::move(value)) {}
    void run(const ScriptContext& context) override {
        float by = value->evaluate(context);
        // The amount and then the index are each evaluated once, before the undeclared-item check,
        // and shared by all results.
        int at = truncatedInt(index->evaluate(context));
        if (item < 0) return;
        forEachResult(*finder, context, [&](GameObject* result) {
            setIndexedItem(result, item, at, changed(change, getIndexedItem(result, item, at), by));
        });
    }

private:
    Change change;
    int item;
    ValuePtr index;
    FinderPtr finder;
    ValuePtr value;
};

// SET_ITEM, SET_INDEXED_ITEM and any other keyword fall to the default and set the value.
Change changeOf(int keyword) {
    switch (keyword) {
        case kActIncreaseItem:
        case kActIncreaseIndexedItem: return Change::kIncrease;
        case kActDecreaseItem:
        case kActDecreaseIndexedItem: return Change::kDecrease;
        default: return Change::kSet;
    }
}

// ---- Actions that apply one effect to each pair of results ----

// For each a of the first finder and each b of the second (restarted for every a).
template <class Effect>
class ActionPairs : public CAction {
public:
    ActionPairs(FinderPtr first, FinderPtr second, Effect effect)
        : first(std::move(first)), second(std::move(second)), effect(std::move(effect)) {}
    // The second finder is evaluated again for each result of the first. With 3 and 4 results the
    // effect runs 12 times. If the first finder yields nothing, the second is never evaluated.
    void run(const ScriptContext& context) override {
        forEachResult(*first, context, [&](GameObject* a) {
            forEachResult(*second, context, [&](GameObject* b) { effect(a, b); });
        });
    }

private:
    FinderPtr first;
    FinderPtr second;
    Effect effect;
};
// Lets the effect's type be deduced from a lambda at the call site.
template <class Effect>
std::unique_ptr<CAction> eachPair(FinderPtr first, FinderPtr second, Effect effect) {
    return std::make_unique<ActionPairs<Effect>>(std::move(first), std::move(second), std::move(effect));
}

// A simple effect that runs with the context and no finder.
template <class Effect>
class ActionOnce : public CAction {
public:
    explicit ActionOnce(Effect effect) : effect(std::move(effect)) {}
    void run(const ScriptContext& context) override { effect(context); }

private:
    Effect effect;
};
template <class Effect>
std::unique_ptr<CAction> once(Effect effect) {
    return std::make_unique<ActionOnce<Effect>>(std::move(effect));
}

// SET_RENDERABLE and any unlisted keyword map to the renderable flag.
uint32_t flagOf(int keyword) {
    switch (keyword) {
        case kActSetSelectable: return kFlagSelectable;
        case kActSetTargetable: return kFlagTargetable;
        default: return kFlagRenderable;
    }
}

std::unique_ptr<CAction> readFlag(ActionLine& line) {
    // The number is read as an integer.
    bool on = std::atoi(line.word()) != 0;
    uint32_t flag = flagOf(line.keyword);
    return eachResult(line.finder(), [on, flag](GameObject* result, const ScriptContext&) {
        // Only the chosen bit is set or cleared; the object's other flags are kept.
        result->flags = on ? result->flags | flag : result->flags & ~flag;
    });
}

class ActionSetScale : public CAction {
public:
    ActionSetScale(FinderPtr finder, ValuePtr x, ValuePtr y, ValuePtr z)
        : finder(std::move(finder)), x(std::move(x)), y(std::move(y)), z(std::move(z)) {}
    void run(const ScriptContext& context) override {
        // Brace initialisation evaluates x, y and z in that order, once per run. The three floats
        // are then copied into each result's scale, which must hold at least three floats.
        float scale[3] = {x->evaluate(context), y->evaluate(context), z->evaluate(context)};
        forEachResult(*finder, context, [&](GameObject* result) { std::memcpy(result->scale, scale, sizeof scale); });
    }

private:
    FinderPtr finder;
    ValuePtr x, y, z;
};

// ---- Reactions ----

std::unique_ptr<CAction> reactionProfile(bool remove, int reaction, FinderPtr finder) {
    // The mode is decided when the action is read, so running it never tests the mode.
    if (remove)
        return eachResult(std::move(finder), [reaction](GameObject* result, const ScriptContext&) {
            removeIndividualReaction(result, reaction);
        });
    return eachResult(std::move(finder), [reaction](GameObject* result, const ScriptContext&) {
        addIndividualReaction(result, reaction);
    });
}

std::unique_ptr<CAction> readChangeReactionProfile(ActionLine& line) {
    // The mode word precedes the reaction name. Any mode other than REMOVE, compared ignoring
    // case, adds the reaction.
    const char* mode = line.word();
    const char* name = line.word();
    int reaction = findName(gameSet.reactions, name);
    // An unknown reaction is traced and noted as a problem. The function then returns an action
    // that does nothing, without reading the finder.
    if (reaction < 0) {
        printTrace("WARNING: Reaction \"%s\" in CHANGE_REACTION_PROFILE %s not found!\n", name, mode);
        noteProblem("no reaction \"%s\"", name);
        return std::make_unique<ActionDoNothing>();
    }
    return reactionProfile(equalsIgnoringCase(mode, "REMOVE"), reaction, line.finder());
}

// ---- Queued sequences ----

class ActionQueueSequence : public CAction {
public:
    ActionQueueSequence(int keyword, int sequence, FinderPtr finder, ValuePtr first, ValuePtr second)
        : keyword(keyword), sequence(sequence), finder(std::move(finder)), first(std::move(first)),
          second(std::move(second)) {}
    void run(const ScriptContext& context) override {
        // Targets are stored as handles collected once at run time. With no targets nothing is
        // queued and none of the values is evaluated.
        std::vector<ObjectHandle> targets = collectResults(*finder, context);
        if (targets.empty()) return;
        float now = timeManager.currentTime;
        if (keyword == kActExecuteSequenceAfterDelay) {
            DelayedSequence& entry = pendingSequences.delayed.emplace_back();
            // The delay counts from the current game time: at time 100 a delay of 5 executes at
            // 105.
            entry.executionTime = now + first->evaluate(context);
            entry.sequence = sequence;
            entry.executor = context.self;
            entry.targets = std::move(targets);
        } else if (keyword == kActExecuteSequenceOverPeriod) {
            SequenceOverPeriod& entry = pendingSequences.overPeriod.emplace_back();
            entry.period = first->evaluate(context);
            fill(entry, context, now);
            // Both the total and the remaining count start at the number of targets.
            entry.total = entry.remaining = uint32_t(targets.size());
            entry.objects = std::move(targets);
        } else {
            // The period is evaluated before the count.
            RepeatOverPeriod& entry = pendingSequences.repeats.emplace_back();
            entry.period = second->evaluate(context);
            int64_t count = truncated(first->evaluate(context));
            // Negative counts become 0 and counts above UINT32_MAX are clamped to it, so a count
            // of -3 queues zero repeats.
            entry.total = count < 0 ? 0 : uint32_t(std::min<int64_t>(count, UINT32_MAX));
            fill(entry, context, now);
            entry.objects = std::move(targets);
        }
    }

private:
    int keyword;
    int sequence;
    FinderPtr finder;
    ValuePtr first;   // the delay, the period, or the count
    ValuePtr second;  // the period of REPEAT_SEQUENCE_OVER_PERIOD

    // Sets the fields that the over-period and repeat entries share, with done starting at 0. The
    // delayed entry is filled field by field in run instead.
    template <class Entry>
    void fill(Entry& entry, const ScriptContext& context, float now) {
        entry.sequence = sequence;
        entry.executor = context.self;
        entry.startTime = now;
        entry.done = 0;
    }
};

std::unique_ptr<CAction> readQueueSequence(ActionLine& line) {
    // The words are read in line order: sequence name, finder, first value, and a second value
    // only for REPEAT_SEQUENCE_OVER_PERIOD. Other keywords leave second null, and run reads it
    // only in the repeat branch.
    int sequence = line.required(gameSet.actionSequences);
    FinderPtr finder = line.finder();
    ValuePtr first = line.value();
    ValuePtr second = line.keyword == kActRepeatSequenceOverPeriod ? line.value() : nullptr;
    return std::make_unique<ActionQueueSequence>(line.keyword, sequence, std::move(finder), std::move(first),
                                                 std::move(second));
}

// ---- Tracing ----

bool tracing() {
    // Any non-zero setting turns tracing on; the setting is read anew on each call.
    return settings.enableGamesetTracing != 0;
}

void traceOut(const char* format, ...) __attribute__((format(printf, 1, 2)));
void traceOut(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stdout, format, arguments);
    va_end(arguments);
    // Flushing after every message keeps trace lines from waiting in the stdout buffer.
    std::fflush(stdout);
}

std::unique_ptr<CAction> readTrace(ActionLine& line) {
    std::string text = line.word();
    // The word is copied into a std::string so the closure keeps its own text after the line is
    // read. Tracing is checked on each run, not when the action is read.
    return once([text](const ScriptContext&) {
        if (tracing()) traceOut("TRACE \"%s\"\n", text.c_str());
    });
}

class ActionTraceValue : public CAction {
public:
    ActionTraceValue(std::string label, ValuePtr value) : label(std::move(label)), value(std::move(value)) {}
    void run(const ScriptContext& context) override {
        // The value is evaluated only while tracing is on.
        if (tracing()) traceOut("TRACE_VALUE \"%s\": %f\n", label.c_str(), double(value->evaluate(context)));
    }

private:
    std::string label;
    ValuePtr value;
};

class ActionTraceFinderResults : public CAction {
public:
    ActionTraceFinderResults(std::string label, FinderPtr finder) : label(std::move(label)), finder(std::move(finder)) {}
    void run(const ScriptContext& context) override {
        if (!tracing()) return;
        // For label x with results 4 and 9 this prints TRACE_FINDER_RESULTS "x":  4 9 (2 objs.).
        // There are two spaces after the colon because the prefix ends in a space and each id adds
        // one.
        std::string out = "TRACE_FINDER_RESULTS \"" + label + "\": ";
        int count = 0;
        forEachResult(*finder, context, [&](GameObject* result) {
            out += " " + std::to_string(int32_t(result->id));
            ++count;
        });
        traceOut("%s (%i objs.)\n", out.c_str(), count);
    }

private:
    std::string label;
    FinderPtr finder;
};

std::unique_ptr<CAction> readTraceWithLabel(ActionLine& line) {
    // With no words left, TRACE_VALUE prints a warning and TRACE_FINDER_RESULTS silently becomes
    // an action that does nothing.
    if (line.words.atEnd()) {
        if (line.keyword == kActTraceValue) printTrace("WARNING: TRACE_VALUE action without arguments.\n");
        return std::make_unique<ActionDoNothing>();
    }
    std::string label = line.word();
    if (line.keyword == kActTraceValue) return std::make_unique<ActionTraceValue>(label, line.value());
    return std::make_unique<ActionTraceFinderResults>(label, line.finder());
}

// ---- Client-state flags ----

std::unique_ptr<CAction> readClientStateFlag(ActionLine& line) {
    // The text is consumed only so that the finder is read from the word after it.
    line.word();  // a language text, not used
    bool enable = line.keyword == kActEnableDiplomaticReportWindow || line.keyword == kActEnableTributesWindow;
    // This depends on keyword numbering: keywords up to DISABLE_DIPLOMATIC_REPORT_WINDOW select
    // the diplomatic report flag, and the tributes keywords must be numbered above it.
    bool ClientState::*flag = line.keyword <= kActDisableDiplomaticReportWindow
                                  ? &ClientState::diplomaticReportWindowEnabled
                                  : &ClientState::tributesWindowEnabled;
    FinderPtr finder = line.finder();
    struct Effect {
        std::shared_ptr<CFinder> finder;
        bool enable;
        bool ClientState::*flag;
        void operator()(const ScriptContext& context) const {
            // Only the finder's first result is used. With no result, or a result without client
            // state, nothing changes.
            GameObject* first = firstResult(*finder, context);
            if (first && first->clientState) first->clientState->*flag = enable;
        }
    };
    return once(Effect{std::move(finder), enable, flag});
}

// ---- Tasks ----

class ActionReevaluateTaskTarget : public CAction {
public:
    explicit ActionReevaluateTaskTarget(FinderPtr finder) : finder(std::move(finder)) {}
    void run(const ScriptContext& context) override {
        // Results are taken in order. An unresolvable result, an empty order queue, or a front
        // order whose current task is missing or not active ends the whole run, so later results
        // keep their targets. A task with no target finder is only skipped.
        for (ObjectHandle handle : collectResults(*finder, context)) {
            GameObject* result = resolve(handle);
            if (!result || result->orderQueue.empty()) return;
            TaskInstance* task = result->orderQueue.front().current();
            if (!task || task->processState != kActive) return;
            if (!task->task || !task->task->target) continue;
            // The target finder is run in a fresh context whose self is this result, not the
            // caller's context, and its first result becomes the task's target.
            ScriptContext own;
            own.self = handle;
            task->target = handleOf(firstResult(*task->task->target, own));
        }
    }

private:
    FinderPtr finder;
};

}  // namespace

// Reads the action for one world keyword; any unlisted keyword yields an action that does nothing.
std::unique_ptr<CAction> readWorldAction(ActionLine& line) {
    switch (line.keyword) {
        case kActSetItem:
        case kActIncreaseItem:
        case kActDecreaseItem: {
            int item = line.optional(gameSet.items, "item");
            FinderPtr finder = line.finder();
            // The finder is read into a local before the amount; only one read sits in the
            // argument list, so the words are taken in line order.
            return std::make_unique<ActionItem>(changeOf(line.keyword), item, std::move(finder), line.value());
        }
        case kActSetIndexedItem:
        case kActIncreaseIndexedItem:
        case kActDecreaseIndexedItem: {
            int item = line.optional(gameSet.items, "item");
            // The line order is item, index, finder, amount. Locals hold the earlier reads because
            // the order in which function arguments are evaluated is unspecified.
            ValuePtr index = line.value();
            FinderPtr finder = line.finder();
            return std::make_unique<ActionIndexedItem>(changeOf(line.keyword), item, std::move(index),
                                                       std::move(finder), line.value());
        }
        case kActSendEvent: {
            const char* name = line.word();
            // An unknown event is noted as a problem, but the action is still built and carries
            // the negative index.
            int event = findEvent(name);
            if (event < 0) noteProblem("no event \"%s\"", name);
            return eachCollected(line.finder(), [event](GameObject* result, const ScriptContext& context) {
                sendEvent(&context, *result, event);
            });
        }
        case kActSendPackage: {
            int package = line.required(gameSet.packages);
            return eachCollected(line.finder(), [package](GameObject* result, const ScriptContext& context) {
                sendPackage(*result, gameSet.packageDefinitions[size_t(package)], context);
            });
        }
        case kActClearAlias: {
            int alias = line.required(gameSet.aliases);
            // Clearing an alias reads no finder and runs once.
            return once([alias](const ScriptContext&) { clearAlias(alias); });
        }
        case kActAssignAlias: {
            int alias = line.required(gameSet.aliases);
            return eachResult(line.finder(), [alias](GameObject* r, const ScriptContext&) { addToAlias(r, alias); });
        }
        case kActUnassignAlias: {
            int alias = line.required(gameSet.aliases);
            return eachResult(line.finder(), [alias](GameObject* r, const ScriptContext&) { removeFromAlias(r, alias); });
        }
        case kActDisable:
            // Disabling nests as a counter: two DISABLE actions need two ENABLE actions. ENABLE at
            // 0 leaves the count at 0.
            return eachResult(line.finder(), [](GameObject* r, const ScriptContext&) { ++r->disableCount; });
        case kActEnable:
            return eachResult(line.finder(), [](GameObject* r, const ScriptContext&) {
                if (r->disableCount > 0) --r->disableCount;
            });
        case kActClearAssociates: {
            int category = line.required(gameSet.associateCategories);
            return eachResult(line.finder(),
                              [category](GameObject* r, const ScriptContext&) { dissociateCategory(r, category); });
        }
        case kActRegisterAssociates:
        case kActDeregisterAssociates: {
            // The words are first finder, category, then second finder, read in that order.
            FinderPtr first = line.finder();
            int category = line.required(gameSet.associateCategories);
            FinderPtr second = line.finder();
            if (line.keyword == kActRegisterAssociates)
                return eachPair(std::move(first), std::move(second),
                                [category](GameObject* a, GameObject* b) { associate(a, category, b); });
            return eachPair(std::move(first), std::move(second),
                            [category](GameObject* a, GameObject* b) { dissociate(a, category, b); });
        }
        case kActChangeDiplomaticStatus: {
            FinderPtr first = line.finder();
            FinderPtr second = line.finder();
            // The status follows both finders on the line and, unlike the category, is optional.
            int status = line.optional(gameSet.diplomaticStatuses, "diplomatic status");
            return eachPair(std::move(first), std::move(second), [status](GameObject* a, GameObject* b) {
                // An undeclared status is read without complaint and changes nothing.
                if (status >= 0) setDiplomaticStatus(a, b, status);
            });
        }
        case kActSwitchAppearance: {
            int tag = line.required(gameSet.appearanceTags);
            return eachResult(line.finder(), [tag](GameObject* r, const ScriptContext&) {
                // The appearance changes only when the object has a definition with a default
                // model for its subtype and this tag; otherwise it is left as it was.
                if (r->definition && hasDefaultModel(*r->definition, r->subtype, tag)) r->appearance = tag;
            });
        }
        case kActAddReaction:
        case kActRemoveReaction: {
            int reaction = line.required(gameSet.reactions);
            return reactionProfile(line.keyword == kActRemoveReaction, reaction, line.finder());
        }
        case kActChangeReactionProfile: return readChangeReactionProfile(line);
        case kActSetScale: {
            FinderPtr finder = line.finder();
            ValuePtr x = line.value();
            ValuePtr y = line.value();
            // x and y go into locals so that finder, x, y and z are read in line order whatever
            // order the arguments are evaluated in.
            return std::make_unique<ActionSetScale>(std::move(finder), std::move(x), std::move(y), line.value());
        }
        case kActSetSelectable:
        case kActSetTargetable:
        case kActSetRenderable: return readFlag(line);
        case kActSetReconnaissance:
            // The reconnaissance flag is only ever set here, never cleared.
            return eachResult(line.finder(), [](GameObject* r, const ScriptContext&) { r->flags |= kFlagReconnaissance; });
        case kActRemoveMultiplayerPlayer:
            return eachResult(line.finder(), [](GameObject* r, const ScriptContext&) {
                // Only player-class objects are affected, and both termination flags are set
                // together.
                if (r->objectClass() == kPlayer) r->flags |= kFlagTerminated | kFlagPlayerTerminated;
            });
        case kActExecuteSequenceAfterDelay:
        case kActExecuteSequenceOverPeriod:
        case kActRepeatSequenceOverPeriod: return readQueueSequence(line);
        // Time locks nest as a counter, and UNLOCK_TIME at 0 leaves it at 0.
        case kActLockTime: return once([](const ScriptContext&) { ++timeManager.lockCount; });
        case kActUnlockTime:
            return once([](const ScriptContext&) {
                if (timeManager.lockCount > 0) --timeManager.lockCount;
            });
        case kActTrace: return readTrace(line);
        case kActTraceValue:
        case kActTraceFinderResults: return readTraceWithLabel(line);
        case kActEnableDiplomaticReportWindow:
        case kActDisableDiplomaticReportWindow:
        case kActEnableTributesWindow:
        case kActDisableTributesWindow: return readClientStateFlag(line);
        case kActReevaluateTaskTarget: return std::make_unique<ActionReevaluateTaskTarget>(line.finder());
    }
    return std::make_unique<ActionDoNothing>();
}
