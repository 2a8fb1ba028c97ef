#pragma once
// Orders, tasks and order assignments as the game set defines them. An order is a named list of
// tasks with hooks that run when it starts, is suspended, resumed, cancelled or terminated; a task
// is one step of work with a class, an optional target finder, a proximity requirement, triggers,
// an animation and hooks of its own; an order assignment bundles an order, a mode and a target
// finder for scripts that hand out orders. The game set owns one of each per declared name.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "script/script.h"

struct CObjectDefinition;
struct GameObject;

constexpr int kDefaultAnimationTag = 0;  // "Default"; "Idle" is 1

// The animation to play: the first entry whose equation holds and whose tag the object's
// appearance has, else the default tag.
struct CAnimationChoice {
    int defaultTag = kDefaultAnimationTag;
    std::vector<int> equations;      // equation indices
    std::vector<int> animationTags;  // the tag of the equation at the same position
};

// CLASS_TYPE words, -1 for an unrecognised one.
enum ClassType {
    kObjectReference,
    kSpawn,
    kUpgrade,
    kMove,
    kFaceTowards,
    kMissileTask,
    kAttack,
    kBuild,
    kRepair,
    kFormationCreate,
    kClassTypeCount
};
extern const char* const kClassTypes[kClassTypeCount];

// TRIGGER words, -1 for an unrecognised one.
enum TriggerType {
    kTimerTrigger,
    kAnimationLoopTrigger,
    kUninterruptibleAnimationLoopTrigger,
    kAttachmentPointTrigger,
    kCollisionTrigger,
    kStruckFloorTrigger,
    kTriggerTypeCount
};
extern const char* const kTriggerTypes[kTriggerTypeCount];

// ORDER_ASSIGNMENT_MODE words; -1, an unrecognised one, behaves like FORGET_EVERYTHING_ELSE.
enum AssignmentMode { kForgetEverythingElse, kDoFirst, kDoLast, kAssignmentModeCount };
extern const char* const kAssignmentModes[kAssignmentModeCount];

// A category given as no category at all, as against an undeclared one (-1).
constexpr int kNoCategory = -2;

// The hooks of orders and of tasks, in the order of their fields.
enum OrderHook { kOrderInitialisation, kOrderStart, kOrderSuspension, kOrderResumption, kOrderCancellation,
                 kOrderTermination, kOrderHookCount };
enum TaskHook { kTaskInitialisation, kTaskStart, kTaskSuspension, kTaskResumption, kTaskCancellation,
                kTaskTermination, kProximitySatisfiedHook, kProximityDissatisfiedHook, kMovementStartedHook,
                kMovementCompletedHook, kTaskHookCount };

struct CTrigger {
    int type = -1;  // TriggerType
    std::unique_ptr<ActionSequence> sequence;  // runs when it fires; always present
    std::unique_ptr<CValue> period;            // TIMER: seconds of game time between firings
    int attachmentPointType = -1;              // ATTACHMENT_POINT: declared attachment point type
};

struct CTask {
    std::string name;
    int classType = kObjectReference;  // OBJECT_REFERENCE when the block names none
    int category = kNoCategory;
    std::unique_ptr<CFinder> target;  // TASK_TARGET
    bool usePreviousTaskTarget = false;
    bool rejectTargetIfTerminated = false;
    bool terminateEntireOrderIfNoTarget = false;
    bool identifyTargetEachCycle = false;
    std::unique_ptr<CValue> proximity;  // PROXIMITY_REQUIREMENT
    std::vector<CTrigger> triggers;     // in file order
    std::unique_ptr<CValue> synchFraction;
    std::optional<CAnimationChoice> animation;  // PLAY_ANIMATION
    bool playOnce = false;
    std::unique_ptr<ActionSequence> hooks[kTaskHookCount];  // null unless given
};

struct COrder {
    std::string name;
    int classType = kObjectReference;  // OBJECT_REFERENCE when the block names none
    int category = kNoCategory;
    bool cycleOrder = false;
    bool cannotInterrupt = false;
    std::vector<CTask*> tasks;  // USE_TASK lines in order; undeclared tasks are left out
    std::unique_ptr<ActionSequence> hooks[kOrderHookCount];  // null unless given
    const CObjectDefinition* spawnBlueprint = nullptr;  // SPAWN orders: CHARACTER "<name minus 6>"
};

struct COrderAssignment {
    COrder* order = nullptr;  // null until ORDER_TO_ASSIGN names a declared order
    int mode = kForgetEverythingElse;
    std::unique_ptr<CFinder> target;  // ORDER_TARGET
};

// The animation tag to play: the first entry whose tag the object's current appearance has an
// animation for and whose equation, evaluated with `self` = the object, is greater than 0; else
// the choice's default tag.
int chooseAnimation(const CAnimationChoice& choice, const GameObject& object);
