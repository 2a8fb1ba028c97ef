/*
 * Runs the commands that object definitions offer and works out what a selection can do with them.
 * executeCommand runs a command's start sequence with the command sequence switch on, then hands
 * the command's order to the object, resolving handles again in between because scripts may remove
 * objects. The cursor, right-click and icon functions walk the selection's offered commands in
 * order of first appearance. A right click executes the command on each selected object, then
 * points the move task of the order just given at the clicked terrain point. Command indices out
 * of range and objects without a definition are skipped, not fatal.
 */
#include "orders/command_runtime.h"

#include <algorithm>

#include "gameset/gameset.h"
#include "orders/orders.h"
#include "script/script.h"
#include "script/script_context.h"
#include "world/world.h"

namespace {

const CCommand* commandAt(int command) {
    if (command < 0 || size_t(command) >= gameSet.commandDefinitions.size()) return nullptr;
    return &gameSet.commandDefinitions[size_t(command)];
}

// FINDER TARGET reads the context's target while a command's scripts run, also when one throws.
class CommandSequenceSwitch {
public:
    // The previous value is restored rather than reset to false, so a command run from inside
    // another command's scripts leaves the switch on for the outer one.
    CommandSequenceSwitch() : before(commandSequenceSwitch) { commandSequenceSwitch = true; }
    ~CommandSequenceSwitch() { commandSequenceSwitch = before; }
    CommandSequenceSwitch(const CommandSequenceSwitch&) = delete;
    CommandSequenceSwitch& operator=(const CommandSequenceSwitch&) = delete;

private:
    bool before;
};

// A null object or one without a definition offers nothing.
bool offeredBy(const GameObject* object, int command) {
    return object && object->definition && offersCommand(*object->definition, command);
}

// An equation holds when it evaluates above zero; an empty list holds.
bool everyEquationHolds(const std::vector<int>& equations, const ScriptContext& context) {
    return std::all_of(equations.begin(), equations.end(),
                       [&](int equation) { return evaluateEquation(equation, context) > 0.0f; });
}

// The cursor of a fitting command, null when it keeps the cursor shown.
GameCursor* cursorOf(const CCommand& command, int fitting) {
    // fitting is kOwnCursor or an index into availableCursors as fittingCursor returns it.
    return fitting == kOwnCursor ? command.cursor : command.availableCursors[size_t(fitting)].cursor;
}

}  // namespace

bool offersCommand(const CObjectDefinition& definition, int command) {
    const std::vector<int>& offered = definition.offeredCommands;
    return std::find(offered.begin(), offered.end(), command) != offered.end();
}

// Nothing happens unless the command exists and the object offers it; the target may be null and
// the mode goes to assignOrder unchanged.
void executeCommand(GameObject* object, int command, GameObject* target, int mode) {
    const CCommand* definition = commandAt(command);
    if (!definition || !offeredBy(object, command)) return;
    ObjectHandle self = handleOf(object);
    ObjectHandle targetHandle = handleOf(target);
    if (definition->startSequence) {
        ScriptContext context;
        context.self = self;
        context.target = targetHandle;
        CommandSequenceSwitch on;
        runSequence(*definition->startSequence, context);
    }
    // The start sequence may have removed the object or the target.
    object = resolve(self);
    // The target is resolved afresh too, so assignOrder gets what resolve returns for it after the
    // scripts.
    if (definition->order && object) assignOrder(object, definition->order, mode, resolve(targetHandle));
}

std::vector<int> offeredCommands(const std::vector<ObjectHandle>& objects) {
    std::vector<int> commands;
    for (ObjectHandle handle : objects) {
        const GameObject* object = resolve(handle);
        if (!object || !object->definition) continue;
        // Each declared command is listed once, at its first appearance across the objects.
        for (int command : object->definition->offeredCommands)
            if (commandAt(command) && std::find(commands.begin(), commands.end(), command) == commands.end())
                commands.push_back(command);
    }
    return commands;
}

int fittingCursor(int command, GameObject* self, GameObject* target) {
    const CCommand* definition = commandAt(command);
    if (!definition || !offeredBy(self, command)) return kNoFit;
    CommandSequenceSwitch on;
    ScriptContext context;
    context.self = handleOf(self);
    context.target = handleOf(target);
    // Available cursors are tried in declared order and the first whose condition holds wins; the
    // command's own cursor comes last and needs every cursor condition, none counting as holding.
    for (size_t i = 0; i < definition->availableCursors.size(); ++i)
        if (conditionHolds(definition->availableCursors[i].condition, context)) return int(i);
    if (definition->cursor && everyEquationHolds(definition->cursorConditions, context)) return kOwnCursor;
    return kNoFit;
}

CommandCursor chooseCommandCursor(const std::vector<ObjectHandle>& selection, GameObject* hovered) {
    ObjectHandle target = handleOf(hovered);
    // Commands are tried in the order offeredCommands gives, each against every selected object in
    // turn, so the first command fitting any selected object decides; an empty result means none
    // fits.
    for (int command : offeredCommands(selection)) {
        for (ObjectHandle handle : selection) {
            int fitting = fittingCursor(command, resolve(handle), resolve(target));
            if (fitting != kNoFit) return {command, cursorOf(*commandAt(command), fitting)};
        }
    }
    return {};
}

int rightClickMode(bool ctrlHeld, bool shiftHeld) {
    // Ctrl wins over Shift when both are held.
    if (ctrlHeld) return kDoFirst;
    return shiftHeld ? kDoLast : kForgetEverythingElse;
}

void giveRightClickOrders(const std::vector<ObjectHandle>& selection, int command, GameObject* hovered, int mode,
                          const RightClickPoint& point) {
    const CCommand* definition = commandAt(command);
    if (!definition) return;
    ObjectHandle target = handleOf(hovered);
    // The selection may change while scripts run; the click acts on the objects selected when it
    // came.
    std::vector<ObjectHandle> objects = selection;
    for (ObjectHandle handle : objects) {
        GameObject* object = resolve(handle);
        if (!object) continue;
        executeCommand(object, command, resolve(target), mode);
        // Resolved again because the command's scripts may have removed the object.
        object = resolve(handle);
        // Only the order this click gave walks to the point: an order refused (the front order
        // cannot be interrupted) leaves the queue as it was, and another order must keep its way.
        if (!point.onTerrain || !object || object->orderQueue.empty() || !definition->order) continue;
        // With kDoFirst the order just given sits at the front of the queue; with any other mode
        // it is looked for at the back.
        OrderInstance& given = mode == kDoFirst ? object->orderQueue.front() : object->orderQueue.back();
        if (given.order != definition->order || given.processState != kNotStarted || given.tasks.empty()) continue;
        TaskInstance& first = given.tasks.front();
        if (first.task->classType != kMove) continue;
        // Only a first task of class kMove is redirected, its destinations replaced by the clicked
        // point alone.
        first.destinations.assign(1, {point.x, point.z});
    }
}

std::vector<int> commandsWithIcons(const std::vector<ObjectHandle>& selection) {
    std::vector<int> commands;
    for (ObjectHandle handle : selection) {
        const GameObject* object = resolve(handle);
        if (!object || !object->definition) continue;
        ScriptContext context;
        context.self = handle;
        // Conditions are evaluated per object with self set to it and no target, so a command
        // failing for one object can still be added for a later one; each command appears once.
        for (int command : object->definition->offeredCommands) {
            const CCommand* definition = commandAt(command);
            if (!definition || std::find(commands.begin(), commands.end(), command) != commands.end()) continue;
            if (everyEquationHolds(definition->iconConditions, context)) commands.push_back(command);
        }
    }
    return commands;
}
