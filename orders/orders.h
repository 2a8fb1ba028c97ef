#pragma once
// The running state of orders and tasks: each game object's queue of orders, the front one being
// carried out, and inside it one current task. Scripts read it (what an object is doing, its task's
// target); the order runtime advances it, and savegames carry it.

#include <cstdint>
#include <list>
#include <utility>
#include <vector>

#include "world/object_handle.h"

struct COrder;
struct CTask;
struct CObjectDefinition;

// Process states of orders (0 not started, 1 active, 2 suspended, 4 cancelled, 5 terminated) and of
// tasks (0, 1, 2 and 5). A loaded 3 counts as active.
enum ProcessState : uint32_t {
    kNotStarted = 0,
    kActive = 1,
    kSuspended = 2,
    kCancelled = 4,
    kTerminated = 5,
};
// The highest state in which an order or task is still being done.
constexpr uint32_t kLastRunningState = 3;

// TaskInstance flags.
constexpr uint32_t kProximitySatisfied = 0x01;
constexpr uint32_t kLastDestinationValid = 0x02;
constexpr uint32_t kFirstExecution = 0x04;
constexpr uint32_t kTriggersStarted = 0x08;
constexpr uint32_t kStartSequenceExecuted = 0x10;
constexpr uint32_t kCostDeducted = 0x20;

// A started trigger of the current task (TRIGGER of a savegame).
struct TriggerInstance {
    int32_t index = 0;           // its CTrigger's position in the task's trigger list
    float period = 0.0f;         // a timer's latest period; 0 for the other kinds
    float referenceTime = 0.0f;  // game seconds from which the next firing is measured
};

struct TaskInstance {
    const CTask* task = nullptr;
    ObjectHandle target;  // TARGET: empty while the task has none
    uint32_t flags = kFirstExecution;
    uint32_t processState = kNotStarted;
    int32_t taskId = 0;       // the task's position in its order
    float proximity = -1.0f;  // metres; -1: no requirement
    const CObjectDefinition* spawnBlueprint = nullptr;
    std::vector<std::pair<float, float>> destinations;  // (x, z) points still to walk to
    float faceTowards[2] = {-1.0f, 0.0f};               // (x, z); absent while x is -1
    float startTime = 0.0f;                             // a missile's launch, game seconds
    float initialPosition[3] = {0.0f, 0.0f, 0.0f};
    float initialVelocity[3] = {0.0f, 0.0f, 0.0f};
    std::vector<TriggerInstance> triggers;  // empty unless kTriggersStarted
    // SYNCH_ANIMATION_TO_FRACTION: the animation time (ms) the scene drew last, which it eases
    // towards the fraction's target.
    int32_t synchedAnimationTime = 0;
};

struct OrderInstance {
    const COrder* order = nullptr;
    uint32_t processState = kNotStarted;
    uint32_t cycled = 0;
    int32_t orderId = 0;       // the object's nextOrderId when it was given
    int32_t uniqueTaskId = 0;  // the order's number of tasks when it was given
    int32_t currentTask = 0;
    std::vector<TaskInstance> tasks;  // one per USE_TASK line of the order

    // The current task, or null when the index lies outside the tasks.
    const TaskInstance* current() const {
        return currentTask >= 0 && size_t(currentTask) < tasks.size() ? &tasks[size_t(currentTask)] : nullptr;
    }
    TaskInstance* current() {
        return currentTask >= 0 && size_t(currentTask) < tasks.size() ? &tasks[size_t(currentTask)] : nullptr;
    }
};

// An object's orders; the front one is being carried out.
using OrderQueue = std::list<OrderInstance>;

struct GameObject;
struct COrderAssignment;
struct ScriptContext;

// A walk's point counts as reached this near (metres).
constexpr float kDestinationReached = 0.5f;
// Missiles fall by kHalfGravity · t² metres after t seconds.
constexpr float kHalfGravity = 4.905f;

// ---- The order runtime ------------------------------------------------------------------------
// Every operation acts on the object's front order and its current task and does nothing when the
// queue is empty. Hooks run scripts that may remove the object or replace its front order; an
// operation that goes on after a script first checks stillCurrent and stops when it is false.

// Advances the front order of every object that has orders, once per game update: depth first
// from the level object, each object before its children; objects created meanwhile wait for the
// next update.
void processOrders();
// Queues a new order (not started; the next processOrders starts it). mode is an AssignmentMode;
// -1 counts as FORGET_EVERYTHING_ELSE. An order without tasks is refused. target may be null.
void assignOrder(GameObject* object, const COrder* order, int mode, GameObject* target);
// ASSIGN_ORDER_VIA for one object: finds the target through the assignment's finders in a context
// built from the caller's, then assignOrder. An assignment without an order does nothing.
void assignOrderVia(GameObject* object, const COrderAssignment& assignment, const ScriptContext& caller);
void cancelAllOrders(GameObject* object);
void cancelOrder(GameObject* object);
void terminateOrder(GameObject* object);
void terminateTask(GameObject* object);

// Whether the object still exists, has orders, and its front order has that ORDER_ID.
bool stillCurrent(ObjectHandle object, int32_t orderId);

// ---- Triggers of the current task --------------------------------------------------------------
void startTriggers(GameObject* object);
void stopTriggers(GameObject* object);
// Tests the started triggers in order and fires at most one.
void processTriggers(GameObject* object);

// ---- Movement ---------------------------------------------------------------------------------
// One update's walk towards (x, z), unless the object is nearer than minimumDistance.
void moveStep(GameObject* object, float x, float z, float minimumDistance);
// Switches the object's animation; forced restarts it even when the tag is already playing.
void setAnimation(GameObject* object, int tag, bool loop, bool forced = false);
// Keeps every ARMY that has members at their mean position and facing.
void updateArmies();
