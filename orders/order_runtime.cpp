// The order and task state machine: starting, processing, suspending, resuming, cancelling and
// terminating the front order of an object and its current task, and giving objects new orders.
//
// Hooks run game set scripts, which may remove the object, empty its queue or put another order in
// front. Every step that goes on after a hook therefore holds the object's handle and the front
// order's id, and stops as soon as stillCurrent says the order it was working on is no longer the
// front order of a living object. References into the queue are taken again after every hook.

#include <cmath>
#include <vector>

#include "gameset/gameset.h"
#include "gameset/order_definitions.h"
#include "orders/game_time.h"
#include "orders/orders.h"
#include "script/events.h"
#include "script/script.h"
#include "script/script_local.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace {

OrderInstance* frontOrder(GameObject* object) {
    return object && !object->orderQueue.empty() ? &object->orderQueue.front() : nullptr;
}

TaskInstance* currentTask(GameObject* object) {
    OrderInstance* order = frontOrder(object);
    return order ? order->current() : nullptr;
}

// Where an operation is: the object and the order it works on, to test after each hook.
struct Place {
    ObjectHandle object;
    int32_t orderId = 0;

    explicit Place(GameObject* on) : object(handleOf(on)), orderId(on->orderQueue.front().orderId) {}
    bool current() const { return stillCurrent(object, orderId); }
    GameObject* get() const { return resolve(object); }
};

void runHook(GameObject* object, const ActionSequence* sequence) {
    if (!sequence) return;
    ScriptContext context;
    context.self = handleOf(object);
    runSequence(*sequence, context);
}

void runOrderHook(GameObject* object, int hook) {
    runHook(object, object->orderQueue.front().order->hooks[hook].get());
}

void runTaskHook(GameObject* object, const CTask& task, int hook) {
    runHook(object, task.hooks[hook].get());
}

void startOrder(GameObject* object);
void startTask(GameObject* object);
void processTask(GameObject* object);

bool isOrderEnded(uint32_t state) {
    return state >= kCancelled;
}

// TARGET identification of a starting task; false when the order was terminated for want of one
// or a finder's script changed the front order.
bool identifyTarget(GameObject* object, const Place& place) {
    OrderInstance& order = *frontOrder(object);
    TaskInstance& task = *order.current();
    const CTask& definition = *task.task;
    bool lookAgain = definition.identifyTargetEachCycle;
    if ((!resolve(task.target) || lookAgain) && definition.target) {
        ScriptContext context;
        context.self = handleOf(object);
        task.target = handleOf(firstResult(*definition.target, context));
        if (!place.current()) return false;
    }
    if ((!resolve(task.target) || lookAgain) && definition.usePreviousTaskTarget && order.currentTask > 0)
        task.target = order.tasks[size_t(order.currentTask - 1)].target;
    if (!resolve(task.target) && definition.terminateEntireOrderIfNoTarget) {
        terminateOrder(object);
        return false;
    }
    return true;
}

// The launch of a missile from where it stands towards its target, or straight down without one.
void launchMissile(GameObject* object, TaskInstance& task) {
    const Placement& from = object->placement;
    task.startTime = timeManager.currentTime;
    task.initialPosition[0] = from.position[0];
    task.initialPosition[1] = from.position[1];
    task.initialPosition[2] = from.position[2];
    task.initialVelocity[0] = task.initialVelocity[1] = task.initialVelocity[2] = 0.0f;
    GameObject* target = resolve(task.target);
    if (!target) return;
    const Placement& to = target->placement;
    float dx = to.position[0] - from.position[0];
    float dz = to.position[2] - from.position[2];
    float distance = std::sqrt(dx * dx + dz * dz);
    float speed = 0.0f;
    if (object->definition->missileSpeed && object->definition->missileSpeed->value) {
        ScriptContext context;
        context.self = handleOf(object);
        speed = object->definition->missileSpeed->value->evaluate(context);
    }
    if (!(distance > 0.0f)) return;
    float vx = dx / distance * speed;
    float vz = dz / distance * speed;
    // The flight time comes from the x components; a target straight along z (or a speed of 0)
    // would make it infinite, so the horizontal distance over the speed stands in for it there.
    float time = dx / vx;
    if (!std::isfinite(time) || time <= 0.0f) time = speed != 0.0f ? distance / std::fabs(speed) : 0.0f;
    task.initialVelocity[0] = vx;
    task.initialVelocity[2] = vz;
    if (time > 0.0f && std::isfinite(time))
        task.initialVelocity[1] = (to.position[1] - from.position[1] + kHalfGravity * time * time) / time;
}

void startSpawn(GameObject* object, const TaskInstance& task) {
    setItem(object, kHitPointsOfObjectBeingSpawnedItem, 0.0f);
    float capacity = 0.0f;
    if (task.spawnBlueprint && size_t(kHitPointCapacityItem) < task.spawnBlueprint->startingItems.size())
        capacity = task.spawnBlueprint->startingItems[size_t(kHitPointCapacityItem)];
    setItem(object, kHitPointCapacityOfObjectBeingSpawnedItem, capacity);
}

// Only when the current task's state is 0 or 5.
void startTask(GameObject* object) {
    TaskInstance* task = currentTask(object);
    if (!task || (task->processState != kNotStarted && task->processState != kTerminated)) return;
    Place place(object);
    task->processState = kActive;
    stopTriggers(object);
    task->flags &= ~(kProximitySatisfied | kStartSequenceExecuted);
    task->flags |= kFirstExecution;
    dropReferencer(object);
    const CTask& definition = *task->task;
    runTaskHook(object, definition, kTaskInitialisation);
    if (!place.current()) return;
    task = currentTask(object);
    if (!task || isOrderEnded(task->processState)) return;
    if (!identifyTarget(object, place)) return;
    task = currentTask(object);
    if (definition.classType == kMissileTask) launchMissile(object, *task);
    if (definition.classType == kSpawn) startSpawn(object, *task);
    if (GameObject* target = resolve(task->target)) registerReferencer(object, target);
    task->flags |= kStartSequenceExecuted;
    runTaskHook(object, definition, kTaskStart);
}

// Only when the order's state is 0 or 5.
void startOrder(GameObject* object) {
    OrderInstance* order = frontOrder(object);
    if (!order || (order->processState != kNotStarted && order->processState != kTerminated)) return;
    Place place(object);
    order->processState = kActive;
    runOrderHook(object, kOrderInitialisation);
    if (!place.current() || isOrderEnded(frontOrder(object)->processState)) return;
    startTask(object);
    if (place.current()) runOrderHook(object, kOrderStart);
}

void suspendTask(GameObject* object) {
    TaskInstance* task = currentTask(object);
    if (!task || task->processState != kActive) return;
    dropReferencer(object);
    task->processState = kSuspended;
    runTaskHook(object, *task->task, kTaskSuspension);
}

void suspendOrder(GameObject* object) {
    OrderInstance* order = frontOrder(object);
    if (!order || order->processState != kActive) return;
    Place place(object);
    order->processState = kSuspended;
    suspendTask(object);
    if (place.current()) runOrderHook(object, kOrderSuspension);
}

void resumeTask(GameObject* object) {
    TaskInstance* task = currentTask(object);
    if (!task || task->processState != kSuspended) return;
    if (GameObject* target = resolve(task->target)) registerReferencer(object, target);
    task->processState = kActive;
    runTaskHook(object, *task->task, kTaskResumption);
}

void resumeOrder(GameObject* object) {
    OrderInstance* order = frontOrder(object);
    if (!order || order->processState != kSuspended) return;
    Place place(object);
    order->processState = kActive;
    resumeTask(object);
    if (place.current()) runOrderHook(object, kOrderResumption);
}

// The animation a task plays while its target is in range.
void playTaskAnimation(GameObject* object, const CTask& task) {
    if (task.animation)
        setAnimation(object, chooseAnimation(*task.animation, *object), !task.playOnce);
    else
        setAnimation(object, kDefaultAnimationTag, true);
}

void faceTowards(GameObject* object, const GameObject& target) {
    float dx = target.placement.position[0] - object->placement.position[0];
    float dz = target.placement.position[2] - object->placement.position[2];
    if (dx == 0.0f && dz == 0.0f) return;
    object->placement.orientation[0] = 0.0f;
    object->placement.orientation[1] = kPi - std::atan2(dx, dz);
    object->placement.orientation[2] = 0.0f;
}

// What happens to a task that follows its target. Returns false when a hook changed the front
// order, so that processTask must stop at once.
bool trackTarget(GameObject* object, const Place& place) {
    TaskInstance* task = currentTask(object);
    const CTask& definition = *task->task;
    GameObject* target = resolve(task->target);
    if (!target || (definition.rejectTargetIfTerminated && (target->flags & kFlagTerminated))) {
        terminateTask(object);
        return place.current();
    }
    float dx = target->placement.position[0] - object->placement.position[0];
    float dz = target->placement.position[2] - object->placement.position[2];
    float distance = std::sqrt(dx * dx + dz * dz);
    if (distance < task->proximity || task->proximity <= -1.0f) {
        if (!(task->flags & kProximitySatisfied)) {
            task->flags |= kProximitySatisfied;
            int hook =
                definition.hooks[kProximitySatisfiedHook] ? kProximitySatisfiedHook : kMovementCompletedHook;
            runTaskHook(object, definition, hook);
            if (!place.current()) return false;
            task = currentTask(object);
        }
        if (task->processState != kActive) return true;
        playTaskAnimation(object, definition);
        if (GameObject* stillThere = resolve(task->target)) faceTowards(object, *stillThere);
        startTriggers(object);
        processTriggers(object);
        return place.current();
    }
    if (task->proximity < 1.0f) task->proximity = 1.0f;
    bool wasSatisfied = task->flags & kProximitySatisfied;
    task->flags &= ~kProximitySatisfied;
    stopTriggers(object);
    if (wasSatisfied && definition.hooks[kProximityDissatisfiedHook]) {
        runTaskHook(object, definition, kProximityDissatisfiedHook);
        if (!place.current()) return false;
        task = currentTask(object);
        target = resolve(task->target);
        if (!target) return true;
    }
    if (target != object)
        moveStep(object, target->placement.position[0], target->placement.position[2], task->proximity);
    return place.current();
}

// A MOVE task's walk: drop the first destination once within reach, else step towards it.
void walkDestinations(GameObject* object) {
    TaskInstance* task = currentTask(object);
    if (task->destinations.empty()) {
        terminateTask(object);
        return;
    }
    auto [x, z] = task->destinations.front();
    float dx = x - object->placement.position[0];
    float dz = z - object->placement.position[2];
    if (std::sqrt(dx * dx + dz * dz) < kDestinationReached) {
        task->destinations.erase(task->destinations.begin());
        if (task->destinations.empty()) terminateTask(object);
        return;
    }
    moveStep(object, x, z, kDestinationReached);
}

// A missile's position at the current time along its launch arc.
void flyMissile(GameObject* object, const TaskInstance& task) {
    float dt = timeManager.currentTime - task.startTime;
    Placement& placement = object->placement;
    for (int axis = 0; axis < 3; ++axis)
        placement.position[axis] = task.initialPosition[axis] + task.initialVelocity[axis] * dt;
    placement.position[1] -= kHalfGravity * dt * dt;
    placement.orientation[0] = 0.0f;
    placement.orientation[1] = -std::atan2(task.initialVelocity[0], task.initialVelocity[2]);
    placement.orientation[2] = 0.0f;
    followTerrain(object, false, false);
}

// Moves to the next task after the current one terminated: wraps a cycling order, ends any other.
void nextTask(GameObject* object, const Place& place) {
    OrderInstance& order = *frontOrder(object);
    order.currentTask += 1;
    if (size_t(order.currentTask) >= order.tasks.size()) {
        if (order.order->cycleOrder) {
            order.cycled = 1;
            order.currentTask = 0;
        } else {
            order.currentTask = int32_t(order.tasks.size()) - 1;
            terminateOrder(object);
            return;
        }
    }
    if (place.current()) startTask(object);
}

void processTask(GameObject* object) {
    Place place(object);
    TaskInstance* task = currentTask(object);
    if (!task) return;
    if (task->processState == kNotStarted) {
        startTask(object);
        if (!place.current()) return;
        task = currentTask(object);
    }
    if (task->processState == kActive) {
        task->flags &= ~kFirstExecution;
        switch (task->task->classType) {
            case kObjectReference:
            case kAttack:
            case kBuild:
            case kRepair:
                if (!trackTarget(object, place)) return;
                break;
            case kSpawn:
            case kUpgrade:
                startTriggers(object);
                processTriggers(object);
                if (!place.current()) return;
                break;
            case kMove:
                walkDestinations(object);
                if (!place.current()) return;
                break;
            case kFaceTowards:
                terminateTask(object);
                return;
            case kMissileTask:
                flyMissile(object, *task);
                startTriggers(object);
                processTriggers(object);
                return;
            default:
                break;
        }
        task = currentTask(object);
    }
    if (task->processState == kTerminated) nextTask(object, place);
}

void processObjectOrders(GameObject* object) {
    Place place(object);
    OrderInstance& order = object->orderQueue.front();
    switch (order.processState) {
        case kNotStarted:
            order.currentTask = 0;
            startOrder(object);
            break;
        case kSuspended:
            resumeOrder(object);
            break;
        case kActive:
        case kLastRunningState:
            break;
        default:
            object->orderQueue.pop_front();
            if (object->orderQueue.empty()) sendEvent(nullptr, *object, kOnIdle);
            return;
    }
    if (place.current()) processTask(object);
}

// A new instance of the order, its tasks ready and none started.
OrderInstance makeOrderInstance(GameObject* object, const COrder& order) {
    OrderInstance instance;
    instance.order = &order;
    instance.orderId = int32_t(object->nextOrderId);
    object->nextOrderId += 1;
    instance.uniqueTaskId = int32_t(order.tasks.size());
    ScriptContext context;
    context.self = handleOf(object);
    for (size_t i = 0; i < order.tasks.size(); ++i) {
        const CTask& definition = *order.tasks[i];
        TaskInstance& task = instance.tasks.emplace_back();
        task.task = &definition;
        task.taskId = int32_t(i);
        task.proximity = definition.proximity ? definition.proximity->evaluate(context) : -1.0f;
        if (order.classType == kSpawn && definition.classType == kSpawn) {
            task.spawnBlueprint = order.spawnBlueprint;
            task.flags |= kCostDeducted;
        }
    }
    return instance;
}

// Gives the new instance its target: a destination for a walk, else the first task's target.
void aimOrder(OrderInstance& instance, GameObject* target) {
    if (!target) return;
    TaskInstance& first = instance.tasks.front();
    if (first.task->classType == kMove)
        first.destinations.emplace_back(target->placement.position[0], target->placement.position[2]);
    else
        first.target = handleOf(target);
}

// Hands the spawner's parameter block on to the new object: the order, its target, where to walk
// and what to face.
void handOnParameterBlock(GameObject* made, const ParameterBlock& block) {
    ObjectHandle handle = handleOf(made);
    GameObject* target = resolve(block.object);
    ObjectHandle targetHandle = handleOf(target);
    if (block.order < 0 || size_t(block.order) >= gameSet.orderDefinitions.size()) return;
    const COrder& order = gameSet.orderDefinitions[size_t(block.order)];
    if (order.tasks.empty()) return;
    if (made->orderQueue.empty()) {
        sendEvent(nullptr, *made, kOnBusy);
        made = resolve(handle);
        if (!made) return;
    }
    if (made->orderQueue.empty() || !made->orderQueue.front().order->cannotInterrupt) {
        cancelAllOrders(made);
        made = resolve(handle);
        if (!made) return;
        made->orderQueue.push_back(makeOrderInstance(made, order));
        aimOrder(made->orderQueue.back(), resolve(targetHandle));
    }
    if (made->orderQueue.empty()) return;
    TaskInstance& first = made->orderQueue.front().tasks.front();
    if (first.task->classType != kMove) return;
    if (block.destination[0] >= 0.0f)
        first.destinations.emplace_back(block.destination[0], block.destination[1]);
    if (block.positionToFace[0] >= 0.0f) {
        first.faceTowards[0] = block.positionToFace[0];
        first.faceTowards[1] = block.positionToFace[1];
    }
}

// The end of a SPAWN task: the new object stands where its spawner stands, below the spawner's
// player, and is told so.
void finishSpawn(GameObject* object, const TaskInstance& task) {
    setItem(object, kHitPointsOfObjectBeingSpawnedItem, 0.0f);
    GameObject* player = resolve(object->player);
    if (!task.spawnBlueprint || !player) return;
    GameObject* made = createScriptObject(const_cast<CObjectDefinition&>(*task.spawnBlueprint), *player);
    made->placement.position[0] = object->placement.position[0];
    made->placement.position[1] = object->placement.position[1];
    made->placement.position[2] = object->placement.position[2];
    followTerrain(made, false, true);
    ObjectHandle handle = handleOf(made);
    if (object->parameterBlock) {
        ParameterBlock block = *object->parameterBlock;
        handOnParameterBlock(made, block);
    }
    made = resolve(handle);
    if (!made) return;
    ScriptContext context;
    context.self = handle;
    sendEvent(&context, *made, kOnSpawn);
}

}  // namespace

void terminateTask(GameObject* object) {
    TaskInstance* task = currentTask(object);
    if (!task || task->processState == kTerminated) return;
    ObjectHandle handle = handleOf(object);
    dropReferencer(object);
    task->processState = kTerminated;
    setAnimation(object, kDefaultAnimationTag, true, true);
    const CTask& definition = *task->task;
    if (definition.classType == kSpawn) {
        // The task may go while the new object's events run; keep what the spawn needs.
        TaskInstance spawning;
        spawning.spawnBlueprint = task->spawnBlueprint;
        finishSpawn(object, spawning);
        object = resolve(handle);
        if (!object) return;
    }
    runTaskHook(object, definition, kTaskTermination);
}

bool stillCurrent(ObjectHandle handle, int32_t orderId) {
    GameObject* object = resolve(handle);
    return object && !object->orderQueue.empty() && object->orderQueue.front().orderId == orderId;
}

void processOrders() {
    if (!world.level) return;
    std::vector<ObjectHandle> visits;
    forEachInTree(*world.level, [&](GameObject& object) {
        if (!object.orderQueue.empty()) visits.push_back(handleOf(&object));
    });
    for (ObjectHandle handle : visits) {
        GameObject* object = resolve(handle);
        if (object && !object->orderQueue.empty()) processObjectOrders(object);
    }
}

void assignOrder(GameObject* object, const COrder* order, int mode, GameObject* target) {
    // An order without tasks has nothing to do and no current task to point at; it is refused.
    if (!object || !order || order->tasks.empty()) return;
    ObjectHandle handle = handleOf(object);
    ObjectHandle targetHandle = handleOf(target);
    if (object->orderQueue.empty()) {
        sendEvent(nullptr, *object, kOnBusy);
        object = resolve(handle);
        if (!object) return;
    } else if (object->orderQueue.front().order->cannotInterrupt && mode != kDoLast) {
        return;
    }
    if (mode == kDoFirst) {
        suspendOrder(object);
        object = resolve(handle);
        if (!object) return;
        object->orderQueue.push_front(makeOrderInstance(object, *order));
        aimOrder(object->orderQueue.front(), resolve(targetHandle));
    } else {
        if (mode != kDoLast) {
            cancelAllOrders(object);
            object = resolve(handle);
            if (!object) return;
        }
        object->orderQueue.push_back(makeOrderInstance(object, *order));
        aimOrder(object->orderQueue.back(), resolve(targetHandle));
    }
}

void assignOrderVia(GameObject* object, const COrderAssignment& assignment, const ScriptContext& caller) {
    if (!object || !assignment.order) return;
    ScriptContext context = caller;
    context.orderGiver = caller.self;
    context.self = handleOf(object);
    ObjectHandle handle = context.self;
    GameObject* target = nullptr;
    if (assignment.target) target = firstResult(*assignment.target, context);
    const COrder& order = *assignment.order;
    if (!target && assignment.mode != kDoLast && !order.tasks.empty() && order.tasks.front()->target)
        target = firstResult(*order.tasks.front()->target, context);
    // Finders run no scripts that remove objects, but the handle is the safe way to hold on.
    assignOrder(resolve(handle), &order, assignment.mode, target);
}

void cancelOrder(GameObject* object) {
    OrderInstance* order = frontOrder(object);
    if (!order || isOrderEnded(order->processState)) return;
    Place place(object);
    order->processState = kCancelled;
    terminateTask(object);
    if (place.current()) runOrderHook(object, kOrderCancellation);
}

void terminateOrder(GameObject* object) {
    OrderInstance* order = frontOrder(object);
    if (!order || isOrderEnded(order->processState)) return;
    Place place(object);
    order->processState = kTerminated;
    terminateTask(object);
    if (place.current()) runOrderHook(object, kOrderTermination);
}

void cancelAllOrders(GameObject* object) {
    if (!object) return;
    ObjectHandle handle = handleOf(object);
    while (!object->orderQueue.empty()) {
        cancelOrder(object);
        object = resolve(handle);
        if (!object) return;
        if (!object->orderQueue.empty()) object->orderQueue.pop_front();
    }
}
