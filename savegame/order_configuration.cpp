// ORDER_CONFIGURATION: an object's orders with their tasks and triggers, read and written beside
// each other. Its ORDER and TASK keywords and the END_ORDER of a skipped order are matched exactly.

#include <cstdio>
#include <cstdlib>

#include "gameset/gameset.h"
#include "gameset/order_definitions.h"
#include "orders/orders.h"
#include "savegame/savegame_local.h"
#include "text/fatal.h"

namespace {

// The enumerators are the indices of kOrderKeywords, so their order and the table's must stay the
// same; exactKeyword's result is switched on against them.
enum OrderKeyword {
    kOrderTask,
    kOrderProcessState,
    kOrderCycled,
    kOrderId,
    kOrderUniqueTaskId,
    kOrderCurrentTask
};
const char* const kOrderKeywords[] = {"TASK",     "PROCESS_STATE",  "CYCLED",
                                      "ORDER_ID", "UNIQUE_TASK_ID", "CURRENT_TASK"};

// These are the indices of kTaskKeywords, entry by entry, so a new keyword goes in at the same
// place in both.
enum TaskKeyword {
    kTaskTrigger,
    kTaskTarget,
    kTaskProximity,
    kTaskProximitySatisfied,
    kTaskLastDestinationValid,
    kTaskFirstExecution,
    kTaskTriggersStarted,
    kTaskProcessState,
    kTaskId,
    kTaskStartSequenceExecuted,
    kTaskSpawnBlueprint,
    kTaskCostDeducted,
    kTaskDestination,
    kTaskFaceTowards,
    kTaskStartTime,
    kTaskInitialPosition,
    kTaskInitialVelocity,
};
const char* const kTaskKeywords[] = {
    "TRIGGER",
    "TARGET",
    "PROXIMITY",
    "PROXIMITY_SATISFIED",
    "LAST_DESTINATION_VALID",
    "FIRST_EXECUTION",
    "TRIGGERS_STARTED",
    "PROCESS_STATE",
    "TASK_ID",
    "START_SEQUENCE_EXECUTED",
    "SPAWN_BLUEPRINT",
    "COST_DEDUCTED",
    "DESTINATION",
    "FACE_TOWARDS",
    "START_TIME",
    "INITIAL_POSITION",
    "INITIAL_VELOCITY",
};

// Returns the index of the table entry equal to the line's first word, compared with letter case.
// It returns -1 for an empty line or a word not in the table, which the switches pass over, so
// unknown lines in a block are ignored. When two entries are equal, the first wins.
template <size_t N>
int exactKeyword(const char* const (&table)[N], const SavegameLine& line) {
    for (size_t i = 0; i < N; ++i)
        if (line.is(table[i])) return int(i);
    return -1;
}

// Any nonzero first argument sets the flag and 0 clears it. A missing argument reads as 0 and so
// clears it too. Flags the block never names keep what readTask started them with.
void setFlag(TaskInstance& task, uint32_t flag, const SavegameLine& line) {
    if (parseInt64(arg(line, 1)) != 0)
        task.flags |= flag;
    else
        task.flags &= ~flag;
}

// TRIGGER n up to END_TRIGGER. REFERENCE_TIME is whole milliseconds while no period has been
// read, seconds after one.
TriggerInstance readTrigger(SavegameText& text) {
    TriggerInstance trigger;
    trigger.index = wrappedIntArg(text.line, 1);
    for (;;) {
        text.nextBlockLine();
        const SavegameLine& line = text.line;
        // The end word is compared ignoring letter case, unlike the keywords.
        if (equalsIgnoringCase(line.words[0], "END_TRIGGER")) return trigger;
        // The unit of REFERENCE_TIME depends on whether PERIOD came before it in the block. With
        // no period read, "REFERENCE_TIME 2500" gives 2.5 seconds; after "PERIOD 1.00",
        // "REFERENCE_TIME 2.50" gives 2.5. writeTrigger puts PERIOD first for this reason.
        if (line.is("PERIOD"))
            trigger.period = floatArg(line, 1);
        else if (line.is("REFERENCE_TIME"))
            trigger.referenceTime =
                trigger.period == 0.0f ? float(wrappedIntArg(line, 1)) / 1000.0f : floatArg(line, 1);
    }
}

// Word 1 names the object class and word 2 the definition within it. An unknown class skips the
// lookup, and either failing ends loading with a fatal error, so the blueprint is never left null
// by this path.
const CObjectDefinition* spawnBlueprint(const SavegameLine& line) {
    int objectClass = objectClassOf(arg(line, 1));
    int definition = objectClass >= 0 ? findDefinition(objectClass, arg(line, 2)) : -1;
    if (definition < 0) FatalError("A sg task of type SPAWN has an invalid spawn blueprint!");
    return &gameSet.definitions[size_t(definition)];
}

void readTaskLine(SavegameText& text, TaskInstance& task) {
    const SavegameLine& line = text.line;
    // Only TRIGGER reads further lines, up to and including its END_TRIGGER; every other keyword
    // uses the current line alone. Keywords are accepted for any task class, even those
    // writeTaskState never writes for that class.
    switch (exactKeyword(kTaskKeywords, line)) {
        case kTaskTrigger:
            task.triggers.push_back(readTrigger(text));
            break;
        case kTaskTarget:
            // This works in pass 1 even for an object later in the file, since pass 0 created
            // every object with its id.
            task.target = handleOfId(idArg(line, 1));
            break;
        case kTaskProximity:
            task.proximity = floatArg(line, 1);
            break;
        case kTaskProximitySatisfied:
            setFlag(task, kProximitySatisfied, line);
            break;
        case kTaskLastDestinationValid:
            setFlag(task, kLastDestinationValid, line);
            break;
        case kTaskFirstExecution:
            setFlag(task, kFirstExecution, line);
            break;
        case kTaskTriggersStarted:
            setFlag(task, kTriggersStarted, line);
            break;
        case kTaskProcessState:
            task.processState = uint32_t(parseInt64(arg(line, 1)));
            break;
        case kTaskId:
            // The low 32 bits are kept, so the unsigned form the writer puts down reads back as
            // the same signed value, e.g. 4294967295 as -1.
            task.taskId = wrappedIntArg(line, 1);
            break;
        case kTaskStartSequenceExecuted:
            setFlag(task, kStartSequenceExecuted, line);
            break;
        case kTaskSpawnBlueprint:
            task.spawnBlueprint = spawnBlueprint(line);
            break;
        case kTaskCostDeducted:
            setFlag(task, kCostDeducted, line);
            break;
        case kTaskDestination:
            // Each DESTINATION line appends one (x, z) pair, so the path keeps the order of the
            // file.
            task.destinations.emplace_back(floatArg(line, 1), floatArg(line, 2));
            break;
        case kTaskFaceTowards:
            task.faceTowards[0] = floatArg(line, 1);
            task.faceTowards[1] = floatArg(line, 2);
            break;
        case kTaskStartTime:
            task.startTime = floatArg(line, 1);
            break;
        case kTaskInitialPosition:
            for (int i = 0; i < 3; ++i) task.initialPosition[i] = floatArg(line, 1 + i);
            break;
        case kTaskInitialVelocity:
            for (int i = 0; i < 3; ++i) task.initialVelocity[i] = floatArg(line, 1 + i);
            break;
        default:
            break;
    }
}

TaskInstance readTask(SavegameText& text) {
    TaskInstance task;
    // Word 1 is the task definition's name, looked up through requireName in the game set's task
    // list.
    task.task = &gameSet.taskDefinitions[size_t(requireName(gameSet.tasks, arg(text.line, 1)))];
    // Flags start cleared, so only those a block line sets end up on.
    task.flags = 0;
    for (;;) {
        text.nextBlockLine();
        if (equalsIgnoringCase(text.line.words[0], "END_TASK")) return task;
        readTaskLine(text, task);
    }
}

void readOrder(SavegameText& text, OrderInstance& order) {
    for (;;) {
        text.nextBlockLine();
        const SavegameLine& line = text.line;
        // readTask consumes its own END_TASK, so an END_ORDER seen here always closes this order.
        if (equalsIgnoringCase(line.words[0], "END_ORDER")) return;
        switch (exactKeyword(kOrderKeywords, line)) {
            case kOrderTask:
                order.tasks.push_back(readTask(text));
                break;
            case kOrderProcessState:
                order.processState = uint32_t(parseInt64(arg(line, 1)));
                break;
            case kOrderCycled:
                order.cycled = uint32_t(parseInt64(arg(line, 1)));
                break;
            case kOrderId:
                order.orderId = wrappedIntArg(line, 1);
                break;
            case kOrderUniqueTaskId:
                order.uniqueTaskId = wrappedIntArg(line, 1);
                break;
            case kOrderCurrentTask:
                order.currentTask = wrappedIntArg(line, 1);
                break;
            default:
                break;
        }
    }
}

}  // namespace

void readOrderConfiguration(SavegameText& text, GameObject* object) {
    // Without an object, the whole block up to END_ORDER_CONFIGURATION is passed over, letter case
    // ignored.
    if (!object) return text.skipBlockTo("END_ORDER_CONFIGURATION");
    for (;;) {
        text.nextBlockLine();
        const SavegameLine& line = text.line;
        if (equalsIgnoringCase(line.words[0], "END_ORDER_CONFIGURATION")) break;
        if (line.is("UNIQUE_ORDER_ID")) {
            // The value is held unsigned, while the writer puts it down signed. For example,
            // 4294967295 is written as -1, and both forms read back as the same value.
            object->nextOrderId = uint32_t(wrappedIntArg(line, 1));
        } else if (line.is("ORDER")) {
            // An order the game set does not declare is skipped, tasks and all, up to an END_ORDER
            // in exact letters, and the object gets no queue entry for it.
            int order = findName(gameSet.orders, arg(line, 1));
            if (order < 0) {
                text.skipToExactLine("END_ORDER");
                continue;
            }
            // Orders are appended to whatever the queue already holds, and filled in place through
            // the reference emplace_back returns.
            OrderInstance& instance = object->orderQueue.emplace_back();
            instance.order = &gameSet.orderDefinitions[size_t(order)];
            readOrder(text, instance);
        }
    }
    if (object->orderQueue.empty()) return;
    // Only the front order's current task is looked at. When it has one and its target resolves,
    // the object is registered with that target through registerReferencer; targets of other tasks
    // are not registered here.
    const TaskInstance* task = object->orderQueue.front().current();
    if (GameObject* target = task ? resolve(task->target) : nullptr) registerReferencer(object, target);
}

namespace {

void writeTarget(SavegameOut& out, const TaskInstance& task, int tabs) {
    const GameObject* target = resolve(task.target);
    // An empty or unresolved handle is written as 4294967295, which idArg reads back as the same
    // id as -1.
    out.tabs(tabs).put("\t\t\t\tTARGET ").u(target ? target->id : 0xFFFFFFFFu).endLine();
}

void writeFaceTowards(SavegameOut& out, const TaskInstance& task, int tabs) {
    // FACE_TOWARDS is left out when the first component is -1 or less.
    if (task.faceTowards[0] > -1.0f)
        out.tabs(tabs)
            .put("\t\t\t\tFACE_TOWARDS ")
            .f6(task.faceTowards[0])
            .space()
            .f6(task.faceTowards[1])
            .endLine();
}

void writeFlag(SavegameOut& out, const char* keyword, const TaskInstance& task, uint32_t flag, int tabs) {
    out.tabs(tabs).put("\t\t\t\t").put(keyword).space().u(task.flags & flag ? 1 : 0).endLine();
}

void writeTriple(SavegameOut& out, const char* keyword, const float* values, int tabs) {
    out.tabs(tabs)
        .put("\t\t\t\t")
        .put(keyword)
        .space()
        .f6(values[0])
        .space()
        .f6(values[1])
        .space()
        .f6(values[2]);
    out.endLine();
}

// What a task carries besides its triggers depends on its class.
void writeTaskState(SavegameOut& out, const TaskInstance& task, int tabs) {
    // Only the lines for the task's class are written: kUpgrade adds none, and every class without
    // its own case gets target, proximity and three flags. Reading accepts all of these keywords
    // in any order.
    switch (task.task->classType) {
        case kSpawn:
            // The object class name followed by the quoted definition name are the two words
            // spawnBlueprint looks up. Without a blueprint, the line is left out.
            if (task.spawnBlueprint)
                out.tabs(tabs)
                    .put("\t\t\t\tSPAWN_BLUEPRINT ")
                    .put(objectClassName(task.spawnBlueprint->objectClass))
                    .space()
                    .quoted(task.spawnBlueprint->name)
                    .endLine();
            out.tabs(tabs).put("\t\t\t\tCOST_DEDUCTED ").i(task.flags & kCostDeducted ? 1 : 0).endLine();
            break;
        case kUpgrade:
            break;
        case kMove:
            for (auto [x, z] : task.destinations)
                out.tabs(tabs).put("\t\t\t\tDESTINATION ").f6(x).space().f6(z).endLine();
            writeFaceTowards(out, task, tabs);
            writeFlag(out, "FIRST_EXECUTION", task, kFirstExecution, tabs);
            writeFlag(out, "LAST_DESTINATION_VALID", task, kLastDestinationValid, tabs);
            break;
        case kFaceTowards:
            writeFaceTowards(out, task, tabs);
            writeTarget(out, task, tabs);
            break;
        case kMissileTask:
            writeTarget(out, task, tabs);
            out.tabs(tabs).put("\t\t\t\tSTART_TIME ").f6(task.startTime).endLine();
            writeTriple(out, "INITIAL_POSITION", task.initialPosition, tabs);
            writeTriple(out, "INITIAL_VELOCITY", task.initialVelocity, tabs);
            break;
        default:
            writeTarget(out, task, tabs);
            out.tabs(tabs).put("\t\t\t\tPROXIMITY ").f2(task.proximity).endLine();
            writeFlag(out, "PROXIMITY_SATISFIED", task, kProximitySatisfied, tabs);
            writeFlag(out, "LAST_DESTINATION_VALID", task, kLastDestinationValid, tabs);
            writeFlag(out, "FIRST_EXECUTION", task, kFirstExecution, tabs);
            break;
    }
}

void writeTrigger(SavegameOut& out, const TriggerInstance& trigger, int tabs, int edition) {
    // The index is written unsigned; wrappedIntArg brings negative indices back.
    out.tabs(tabs).put("\t\t\t\tTRIGGER ").u(uint32_t(trigger.index)).endLine();
    // A nonzero period writes REFERENCE_TIME in seconds after PERIOD, which readTrigger must see
    // first. With no period, edition 2 and above write whole milliseconds, e.g. 2.5 s as 2500,
    // while the first edition writes no REFERENCE_TIME at all.
    if (trigger.period != 0.0f) {
        out.tabs(tabs).put("\t\t\t\t\tPERIOD ").f2(trigger.period).endLine();
        out.tabs(tabs).put("\t\t\t\t\tREFERENCE_TIME ").f2(trigger.referenceTime).endLine();
    } else if (edition > 1) {
        out.tabs(tabs)
            .put("\t\t\t\t\tREFERENCE_TIME ")
            .u(uint32_t(savedMilliseconds(trigger.referenceTime)))
            .endLine();
    }
    out.tabs(tabs).put("\t\t\t\tEND_TRIGGER").endLine();
}

void writeTask(SavegameOut& out, const TaskInstance& task, int tabs, int edition) {
    // Tabs follow depth: the task line gets three after the object's, its contents four and a
    // trigger's contents five.
    out.tabs(tabs).put("\t\t\tTASK ").quoted(task.task->name).endLine();
    writeTaskState(out, task, tabs);
    writeFlag(out, "TRIGGERS_STARTED", task, kTriggersStarted, tabs);
    for (const TriggerInstance& trigger : task.triggers) writeTrigger(out, trigger, tabs, edition);
    out.tabs(tabs).put("\t\t\t\tPROCESS_STATE ").u(task.processState).endLine();
    out.tabs(tabs).put("\t\t\t\tTASK_ID ").u(uint32_t(task.taskId)).endLine();
    writeFlag(out, "START_SEQUENCE_EXECUTED", task, kStartSequenceExecuted, tabs);
    out.tabs(tabs).put("\t\t\tEND_TASK").endLine();
}

}  // namespace

void writeOrderConfiguration(SavegameOut& out, const GameObject& object, int tabs, int edition) {
    // An object without orders gets no block at all, so there is nothing for
    // readOrderConfiguration to read for it.
    if (object.orderQueue.empty()) return;
    out.tabs(tabs).put("\tORDER_CONFIGURATION").endLine();
    // The value is written signed although held unsigned: 4294967295 comes out as -1, which
    // wrappedIntArg reads back as 4294967295.
    out.tabs(tabs).put("\t\tUNIQUE_ORDER_ID ").i(int32_t(object.nextOrderId)).endLine();
    for (const OrderInstance& order : object.orderQueue) {
        out.tabs(tabs).put("\t\tORDER ").quoted(order.order->name).endLine();
        out.tabs(tabs).put("\t\t\tPROCESS_STATE ").u(order.processState).endLine();
        out.tabs(tabs).put("\t\t\tCYCLED ").u(order.cycled).endLine();
        out.tabs(tabs).put("\t\t\tORDER_ID ").u(uint32_t(order.orderId)).endLine();
        out.tabs(tabs).put("\t\t\tUNIQUE_TASK_ID ").u(uint32_t(order.uniqueTaskId)).endLine();
        for (const TaskInstance& task : order.tasks) writeTask(out, task, tabs, edition);
        // CURRENT_TASK comes after the tasks; readOrder takes its keywords in any order.
        out.tabs(tabs).put("\t\t\tCURRENT_TASK ").u(uint32_t(order.currentTask)).endLine();
        out.tabs(tabs).put("\t\tEND_ORDER").endLine();
    }
    out.tabs(tabs).put("\tEND_ORDER_CONFIGURATION").endLine();
}

// This is the same emptiness test writeOrderConfiguration uses to decide to write nothing.
bool objectHasOrders(const GameObject& object) {
    return !object.orderQueue.empty();
}
