// Sending events and packages, and reading the blocks that answer them: reactions, package receipt
// triggers and packages.

#include "script/events.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "script/reactions.h"
#include "script/script_local.h"
#include "text/fatal.h"
#include "text/problems.h"
#include "world/world.h"

namespace {

// Installed by setEventObserver and called by sendEvent before the check for a negative event, so
// it also sees events whose name was not found (-1), which reach nothing else.
EventObserver observer;

// How many events may be in delivery inside one another. Reactions that send each other events
// without end meet this bound long before the stack runs out.
constexpr int kMaxEventNesting = 200;
// Number of deliveries now in progress, counting each sendEvent call that reaches a Delivery;
// EventNesting keeps it up to date.
int eventNesting = 0;

// Guard held for the length of one delivery. The bound is checked before the count goes up, so 200
// deliveries may be in progress at once and the 201st nested send is fatal.
struct EventNesting {
    EventNesting() {
        if (eventNesting >= kMaxEventNesting)
            FatalError("Events sent from reactions nest more than %d deep (reactions that send each other "
                       "events without end?).",
                       kMaxEventNesting);
        ++eventNesting;
    }
    ~EventNesting() { --eventNesting; }
    // Not copyable, so one guard stands for exactly one increment and one decrement.
    EventNesting(const EventNesting&) = delete;
    EventNesting& operator=(const EventNesting&) = delete;
};

// Position i is the event number of the predeclared keyword, so the order must match
// PredeclaredEvent; the static_assert keeps the count in step with kPredeclaredEventCount.
const char* const kEventKeywords[] = {
    "ON_STAMPDOWN", "ON_LEVEL_START", "ON_CONTROL_TRANSFERRED", "ON_CONVERSION_END",
    "ON_TERMINATION", "ON_DESTRUCTION", "ON_SPAWN", "ON_SHARE_TILE",
    "ON_IDLE", "ON_BUSY", "ON_OBJECT_ENTERS", "ON_SUBORDINATE_RECEIVED",
};
static_assert(std::size(kEventKeywords) == kPredeclaredEventCount);

// Linear search, used for event lists, the done and satisfied lists and trigger event lists.
bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Bounds-checked lookup: a negative or too-large index gives null, and every caller passes over a
// null reaction.
const Reaction* reactionAt(int index) {
    if (index < 0 || size_t(index) >= gameSet.reactionDefinitions.size()) return nullptr;
    return &gameSet.reactionDefinitions[size_t(index)];
}

// One delivery of one event to one receiver.
class Delivery {
public:
    // The receiver is kept as a handle, so a reaction that removes it is noticed by resolve.
    // Without a sender the context starts default-constructed; with one it is the sender's context
    // with `self` replaced by the receiver and `packageSender` set to the sender's `self`.
    Delivery(const ScriptContext* sender, GameObject& receiver, int event)
        : receiver(handleOf(&receiver)), event(event) {
        if (sender) context = *sender;
        context.self = this->receiver;
        if (sender) context.packageSender = sender->self;
    }

    // Three phases in fixed order: the object's own reactions, its definition's intrinsic
    // reactions, then reactions let through by receipt triggers. Any phase that loses the receiver
    // ends the delivery, and `done` keeps a reaction that ran in one phase from running again in a
    // later one.
    void run() {
        if (!runIndividualReactions()) return;
        if (!runIntrinsicReactions()) return;
        runTriggeredReactions();
    }

private:
    ObjectHandle receiver;
    int event;
    // The one context every reaction of this delivery runs with.
    ScriptContext context;
    std::vector<int> done;       // reactions already run in this delivery
    std::vector<int> satisfied;  // receipt triggers whose assessments passed

    // Runs the reaction; false when the receiver is gone afterwards, which ends the delivery.
    bool runReaction(int index, const Reaction& reaction) {
        // The index goes into `done` after the actions, so a later phase skips this reaction even
        // if its actions changed the lists.
        runSequence(reaction.actions, context);
        done.push_back(index);
        // The result is the only signal to callers that the receiver still exists.
        return resolve(receiver) != nullptr;
    }

    bool runIndividualReactions() {
        // The list may change while it is walked: the entry after the running one is noted first,
        // and the walk goes on from wherever that entry is afterwards.
        GameObject* object = resolve(receiver);
        // Index into the live list; it is re-aimed after every reaction that runs, because the
        // reaction may add or remove entries.
        size_t i = 0;
        while (object && i < object->individualReactions.size()) {
            int index = object->individualReactions[i];
            bool hasNext = i + 1 < object->individualReactions.size();
            int nextIndex = hasNext ? object->individualReactions[i + 1] : -1;
            const Reaction* reaction = reactionAt(index);
            if (reaction && reaction->answers(event)) {
                if (!runReaction(index, *reaction)) return false;
                // Re-resolved because the reaction may have changed the object; runReaction
                // returned true, so it is not null.
                object = resolve(receiver);
                // The reaction that ran was the last entry when it started, so nothing follows it.
                if (!hasNext) return true;
                auto& list = object->individualReactions;
                auto found = std::find(list.begin(), list.end(), nextIndex);
                // The noted next entry was removed by the reaction, so the walk ends here and the
                // entries after it are not run in this phase.
                if (found == list.end()) return true;
                // Example: list [4, 7, 9]; reaction 4 runs and removes itself, leaving [7, 9]; 7
                // is found at position 0 and the walk goes on from there.
                i = size_t(found - list.begin());
                continue;
            }
            ++i;
        }
        return true;
    }

    // Returned by value, so the caller's loop walks a copy that reactions cannot change; empty
    // when the receiver is gone or has no definition.
    std::vector<int> intrinsicReactions() const {
        GameObject* object = resolve(receiver);
        if (!object || !object->definition) return {};
        return object->definition->intrinsicReactions;
    }

    bool runIntrinsicReactions() {
        for (int index : intrinsicReactions()) {
            const Reaction* reaction = reactionAt(index);
            // A reaction also listed among the object's own was run in the first phase and is
            // skipped here.
            if (!reaction || contains(done, index) || !reaction->answers(event)) continue;
            if (!runReaction(index, *reaction)) return false;
        }
        return true;
    }

    // Whether one of the reaction's receipt triggers lets it run for this event.
    bool triggered(const Reaction& reaction) {
        for (int trigger : reaction.triggers) {
            if (contains(satisfied, trigger)) return true;
            if (trigger < 0 || size_t(trigger) >= gameSet.receiptTriggerDefinitions.size()) continue;
            const PackageReceiptTrigger& definition = gameSet.receiptTriggerDefinitions[size_t(trigger)];
            if (!contains(definition.events, event)) continue;
            // all_of stops at the first equation that is not above zero, so later assessments of
            // that trigger are not evaluated.
            bool allTrue = std::all_of(definition.assessments.begin(), definition.assessments.end(),
                                       [&](int equation) { return evaluateEquation(equation, context) > 0.0f; });
            if (allTrue) {
                satisfied.push_back(trigger);
                return true;
            }
        }
        return false;
    }

    void runTriggeredReactions() {
        GameObject* object = resolve(receiver);
        if (!object) return;
        // A snapshot taken once at the start of this phase: the object's own reactions first, then
        // the intrinsic ones. Reactions added while this phase runs are not seen.
        std::vector<int> candidates = object->individualReactions;
        std::vector<int> intrinsic = intrinsicReactions();
        candidates.insert(candidates.end(), intrinsic.begin(), intrinsic.end());
        for (int index : candidates) {
            const Reaction* reaction = reactionAt(index);
            // Reactions without triggers answer only by their events and were handled already;
            // `done` also keeps a reaction listed in both lists from running twice here.
            if (!reaction || reaction->triggers.empty() || contains(done, index)) continue;
            // The assessments are evaluated only for reactions that reach this line, and a lost
            // receiver ends the phase.
            if (triggered(*reaction) && !runReaction(index, *reaction)) return;
        }
    }
};

// The line keywords of the three blocks are matched without regard to case.
bool isKeyword(const TextLine& line, const char* keyword) {
    // Only the first word is compared; operands follow in the later words.
    return equalsIgnoringCase(line.words[0], keyword);
}

bool beginsWithEnd(const TextLine& line) {
    // Case-sensitive prefix test, unlike isKeyword: any word starting with END_ closes the block
    // being read, whichever block it names.
    return std::strncmp(line.words[0], "END_", 4) == 0;
}

const char* secondWord(const TextLine& line) {
    // Null when the line holds only its keyword; findEvent answers -1 for null and noteUnknown
    // prints it as an empty name.
    return line.count > 1 ? line.words[1] : nullptr;
}

void noteUnknown(const char* what, const char* name) {
    noteProblem("no %s \"%s\"", what, name ? name : "");
}

}  // namespace

bool Reaction::answers(int event) const {
    // Only the event list is consulted; triggers are checked separately by the third delivery
    // phase.
    return contains(events, event);
}

int findEvent(const char* name) {
    if (!name) return -1;
    // The game set's event names are searched first; the predeclared keywords below are compared
    // case-sensitively and only when that search fails, giving the keyword's position as the event
    // number.
    int declared = findName(gameSet.events, name);
    if (declared >= 0) return declared;
    for (int i = 0; i < kPredeclaredEventCount; ++i)
        if (std::strcmp(kEventKeywords[i], name) == 0) return i;
    return -1;
}

void sendEvent(const ScriptContext* sender, GameObject& receiver, int event) {
    // The observer runs even for events that are not delivered, and before the nesting guard, so
    // it is not counted against the bound.
    if (observer) observer(sender, receiver, event);
    if (event < 0) return;
    EventNesting nesting;
    ScriptCall call;
    // A temporary Delivery holds the per-delivery state for exactly this one send.
    Delivery(sender, receiver, event).run();
}

void sendEventToTree(GameObject& root, int event) {
    // Handles, so that an object that goes away on the way is skipped instead of followed.
    std::vector<ObjectHandle> order;
    forEachInTree(root, [&](GameObject& object) { order.push_back(handleOf(&object)); });
    for (ObjectHandle handle : order)
        if (GameObject* object = resolve(handle)) sendEvent(nullptr, *object, event);
}

void setEventObserver(EventObserver newObserver) {
    // An empty function turns the observer off, since sendEvent tests it before calling.
    observer = std::move(newObserver);
}

void sendPackage(GameObject& receiver, const Package& package, const ScriptContext& sender) {
    ObjectHandle handle = handleOf(&receiver);
    for (const ItemModification& modification : package.modifications) {
        // Every value is evaluated in the sender's context before the receiver is checked, so a
        // value may remove the receiver; then the rest of the package, events included, is
        // dropped.
        float x = modification.value->evaluate(sender);
        GameObject* object = resolve(handle);
        if (!object) return;
        // A negative item marks an unknown mode or item from readPackage; its value has been
        // evaluated but no item changes.
        if (modification.item < 0) continue;
        float now = getItem(object, modification.item);
        // Example with the item at 10 and x = 3: replace gives 3, increase 13, reduce 7. Any other
        // mode value changes nothing.
        switch (modification.mode) {
            case kReplaceItem: setItem(object, modification.item, x); break;
            case kIncreaseItem: setItem(object, modification.item, now + x); break;
            case kReduceItem: setItem(object, modification.item, now - x); break;
        }
    }
    // A copy of the sender's context, so sendEvent makes its `self` the package's `packageSender`
    // in each reaction.
    ScriptContext eventContext = sender;
    // The related party is found once for all of the package's events, taking only the finder's
    // first result.
    if (package.relatedParty) eventContext.packageRelatedParty = handleOf(firstResult(*package.relatedParty, sender));
    for (int event : package.events)
        if (GameObject* object = resolve(handle)) sendEvent(&eventContext, *object, event);
}

// ---- Readers ----

void readReaction(ScriptLines& lines, Reaction& reaction) {
    // Reads lines up to the next END_ line. Lines with other keywords, and ACTION lines without an
    // operand, are passed over.
    ReadNesting nesting;
    for (;;) {
        TextLine& line = lines.next();
        if (beginsWithEnd(line)) return;
        if (isKeyword(line, "TRIGGERED_BY")) {
            // A name is looked up as a receipt trigger first, so a name that is both a trigger and
            // an event counts as a trigger.
            int trigger = findName(gameSet.packageReceiptTriggers, secondWord(line));
            if (trigger >= 0) {
                reaction.triggers.push_back(trigger);
                continue;
            }
            int event = findEvent(secondWord(line));
            if (event >= 0) reaction.events.push_back(event);
            else noteUnknown("event or package receipt trigger", secondWord(line));
        } else if (isKeyword(line, "ACTION") && line.count >= 2) {
            // readAction goes on reading lines from `lines`, so the action's own lines are
            // consumed here and not seen by this loop.
            reaction.actions.actions.push_back(readAction(lines));
        }
    }
}

void readPackageReceiptTrigger(ScriptLines& lines, PackageReceiptTrigger& trigger) {
    // Unknown events and equations are noted and left out, so the trigger keeps only names that
    // were found.
    for (;;) {
        TextLine& line = lines.next();
        if (beginsWithEnd(line)) return;
        if (isKeyword(line, "TRIGGERED_BY")) {
            int event = findEvent(secondWord(line));
            if (event >= 0) trigger.events.push_back(event);
            else noteUnknown("event", secondWord(line));
        } else if (isKeyword(line, "ASSESSMENT")) {
            int equation = findName(gameSet.equations, secondWord(line));
            if (equation >= 0) trigger.assessments.push_back(equation);
            else noteUnknown("equation", secondWord(line));
        }
    }
}

void readPackage(ScriptLines& lines, Package& package) {
    ReadNesting nesting;
    // Lines with other keywords are passed over until an END_ line.
    for (;;) {
        TextLine& line = lines.next();
        if (beginsWithEnd(line)) return;
        // Unlike the other readers, an unknown event is kept as -1; sendPackage later sends it,
        // and it reaches only the observer.
        if (isKeyword(line, "GAME_EVENT")) {
            package.events.push_back(findEvent(secondWord(line)));
            if (package.events.back() < 0) noteUnknown("event", secondWord(line));
        } else if (isKeyword(line, "ITEM_MODIFICATION")) {
            // The mode word is matched case-sensitively, and its position here is stored as the
            // mode that sendPackage switches on.
            static const char* const kModes[] = {"REPLACE", "INCREASE", "REDUCE"};
            const char* modeWord = secondWord(line) ? secondWord(line) : "";
            auto mode = std::find_if(std::begin(kModes), std::end(kModes),
                                     [&](const char* known) { return std::strcmp(known, modeWord) == 0; });
            ItemModification modification;
            // An unknown mode word or item leaves the items alone; the value is read all the same.
            modification.item = mode == std::end(kModes) ? -1 : findName(gameSet.items, line.count > 2 ? line.words[2] : nullptr);
            modification.mode = mode == std::end(kModes) ? kReplaceItem : int(mode - std::begin(kModes));
            if (mode == std::end(kModes)) noteProblem("ITEM_MODIFICATION mode \"%s\" is none of REPLACE, INCREASE, REDUCE", modeWord);
            else if (modification.item < 0) noteUnknown("item", line.count > 2 ? line.words[2] : nullptr);
            // The value starts at word 3, after the keyword, the mode and the item name.
            WordCursor words(line.words, line.count, 3);
            modification.value = readValue(words);
            package.modifications.push_back(std::move(modification));
        } else if (isKeyword(line, "RELATED_PARTY")) {
            // The finder starts at word 1; a later RELATED_PARTY line replaces an earlier one.
            WordCursor words(line.words, line.count, 1);
            package.relatedParty = readFinder(words);
        }
    }
}
