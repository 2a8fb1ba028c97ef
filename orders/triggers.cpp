// The triggers of the current task: instances made when the task starts triggering, tested once
// per update, at most one firing per object and update.

#include <cmath>
#include <cstring>

#include "gameset/gameset.h"
#include "gameset/order_definitions.h"
#include "models/model.h"
#include "orders/game_time.h"
#include "orders/orders.h"
#include "script/script.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace {

// Null when the object is null, has no orders, or the front order's currentTask index lies outside
// its tasks.
TaskInstance* currentTask(GameObject* object) {
    if (!object || object->orderQueue.empty()) return nullptr;
    return object->orderQueue.front().current();
}

// A context naming only the object as self; every script evaluated here sees just that.
ScriptContext selfContext(GameObject* object) {
    ScriptContext context;
    context.self = handleOf(object);
    return context;
}

// A timer without a period script gets 0, so it then sees now ≥ referenceTime + 0 and fires on
// every update.
float timerPeriod(GameObject* object, const CTrigger& trigger) {
    return trigger.period ? trigger.period->evaluate(selfContext(object)) : 0.0f;
}

// The model the object shows now: its animation tag's model in its appearance.
Model* currentModel(const GameObject& object) {
    return appearanceModel(*object.definition, object.subtype, object.appearance, object.animation.tag,
                           object.animation.variant);
}

// An animation's length in seconds, or 0 when the object shows no animation.
float animationLength(const GameObject& object, Anim** animation) {
    // Writes *animation only when the current model is an animation, so callers preset it to null
    // and test it rather than the length. Load runs before dur is read; dur is milliseconds, so
    // 1500 gives 1.5 s.
    Model* model = currentModel(object);
    if (!model || model->kind != ModelKind::Anim) return 0.0f;
    *animation = static_cast<Anim*>(model);
    (*animation)->Load();
    return float((*animation)->dur) / 1000.0f;
}

bool animationLoopFires(GameObject* object, const CTask& task, TriggerInstance& instance) {
    // With a SYNCH_ANIMATION_TO_FRACTION script the instance is left untouched, so the trigger
    // fires on every update while the fraction stays at or above 1.
    if (task.synchFraction) return task.synchFraction->evaluate(selfContext(object)) >= 1.0f;
    Anim* animation = nullptr;
    float length = animationLength(*object, &animation);
    if (!animation) return false;
    // Fires once a whole loop has passed since referenceTime and moves it on by one length, so a
    // lag of several loops is worked off at one firing per update: reference 10 s, length 1.5 s
    // and now 11.6 s fire and leave 11.5 s.
    if (timeManager.currentTime < instance.referenceTime + length) return false;
    instance.referenceTime += length;
    return true;
}

int32_t milliseconds(float seconds) {
    // Truncates toward zero and saturates to the int32 range, with NaN giving 0; 1.2349 s gives
    // 1234 ms.
    double value = std::trunc(double(seconds) * 1000.0);
    if (!(value > double(INT32_MIN))) return value != value ? 0 : INT32_MIN;
    return value >= double(INT32_MAX) ? INT32_MAX : int32_t(value);
}

// Model space to world space as objects are drawn: scale, turn by the negated angles about Y, X
// and Z in that order, then move to the object's position.
void toWorld(const GameObject& object, float point[3]) {
    // Each axis's scale applies before any turn.
    float x = point[0] * object.scale[0], y = point[1] * object.scale[1], z = point[2] * object.scale[2];
    float a = -object.placement.orientation[1];
    float turnedX = x * std::cos(a) + z * std::sin(a);
    float turnedZ = -x * std::sin(a) + z * std::cos(a);
    x = turnedX;
    z = turnedZ;
    a = -object.placement.orientation[0];
    float turnedY = y * std::cos(a) - z * std::sin(a);
    turnedZ = y * std::sin(a) + z * std::cos(a);
    y = turnedY;
    z = turnedZ;
    a = -object.placement.orientation[2];
    turnedX = x * std::cos(a) - y * std::sin(a);
    turnedY = x * std::sin(a) + y * std::cos(a);
    point[0] = turnedX + object.placement.position[0];
    point[1] = turnedY + object.placement.position[1];
    // The turn about Z leaves z as the turn about X left it.
    point[2] = z + object.placement.position[2];
}

bool attachmentPointFires(GameObject* object, const CTrigger& trigger, TriggerInstance& instance) {
    Anim* animation = nullptr;
    float length = animationLength(*object, &animation);
    if (!animation) return false;
    float now = timeManager.currentTime;
    // Steps referenceTime on by at most one loop per call, so that while the object is tested
    // every update it stays the start of the loop now playing.
    if (now >= instance.referenceTime + length) instance.referenceTime += length;
    // attachmentPointType indexes the game set's type names; a negative or out-of-range index
    // means no type, and the trigger never fires.
    const char* type = trigger.attachmentPointType >= 0 &&
                               uint32_t(trigger.attachmentPointType) < gameSet.attachmentPointTypes.count
                           ? gameSet.attachmentPointTypes.at(uint32_t(trigger.attachmentPointType))
                           : nullptr;
    if (!type) return false;
    const std::vector<AttachmentPoint>& points = animation->mesh->attachmentPoints;
    const std::vector<std::string>& names = attachmentPointNames();
    size_t typeLength = std::strlen(type);
    int found = -1;
    // Takes the first of the mesh's points whose name, looked up by nameNumber, begins with the
    // type name; a point whose number lies outside the names is passed over.
    for (size_t i = 0; i < points.size() && found < 0; ++i) {
        int number = points[i].nameNumber;
        if (number >= 0 && size_t(number) < names.size() &&
            names[size_t(number)].compare(0, typeLength, type) == 0)
            found = int(i);
    }
    if (found < 0) return false;
    // The window runs from the previous update's time to now, both measured from the loop's start
    // in milliseconds. Clamping to referenceTime keeps its start at 0 or later just after a new
    // loop begins: previous 11.4 s, now 11.6 s and reference 11.5 s give 0 to 100 ms.
    float from = std::max(instance.referenceTime, timeManager.previousTime);
    int32_t start = milliseconds(from - instance.referenceTime);
    int32_t end = milliseconds(now - instance.referenceTime);
    // Fires only if the point switched within that window; the point's position at the window's
    // end, turned into world space, is left in firingAttachmentPoint.
    if (animation->CountAttachmentPointSwitches(found, start, end) <= 0) return false;
    float point[3];
    animation->GetAttachmentPoint(point, found, end);
    toWorld(*object, point);
    std::memcpy(firingAttachmentPoint, point, sizeof point);
    return true;
}

// Whether the trigger fires now, with the change firing makes to its instance.
bool fires(GameObject* object, const CTask& task, const CTrigger& trigger, TriggerInstance& instance) {
    switch (trigger.type) {
        case kTimerTrigger:
            // The negated >= keeps a NaN time or period from firing. On firing, referenceTime
            // moves on by the old period before the period script is evaluated again, so each
            // firing may pick a new period.
            if (!(timeManager.currentTime >= instance.referenceTime + instance.period)) return false;
            instance.referenceTime += instance.period;
            instance.period = timerPeriod(object, trigger);
            return true;
        case kAnimationLoopTrigger:
        case kUninterruptibleAnimationLoopTrigger:
            return animationLoopFires(object, task, instance);
        case kAttachmentPointTrigger:
            return attachmentPointFires(object, trigger, instance);
        case kStruckFloorTrigger:
            // Fires on every update while the terrain at the object's x and z lies above its y,
            // and changes nothing in the instance.
            return GetHeight(object->placement.position[0], object->placement.position[2]) >
                   object->placement.position[1];
        default:
            return false;  // COLLISION and unknown kinds never fire
    }
}

}  // namespace

void startTriggers(GameObject* object) {
    TaskInstance* task = currentTask(object);
    // A second call while triggers are started does nothing. The flag is set before any period
    // script runs, so a stopTriggers from that script clears it and ends the loop below.
    if (!task || (task->flags & kTriggersStarted)) return;
    task->flags |= kTriggersStarted;
    task->triggers.clear();
    const std::vector<CTrigger>& triggers = task->task->triggers;
    for (size_t i = 0; i < triggers.size(); ++i) {
        TriggerInstance instance;
        instance.index = int32_t(i);
        // Every trigger measures its first firing from the moment triggering starts.
        instance.referenceTime = timeManager.currentTime;
        if (triggers[i].type == kTimerTrigger) instance.period = timerPeriod(object, triggers[i]);
        // The period's script may have changed the queue; the instance belongs to the task as it is now.
        task = currentTask(object);
        if (!task || !(task->flags & kTriggersStarted)) return;
        task->triggers.push_back(instance);
    }
}

void stopTriggers(GameObject* object) {
    TaskInstance* task = currentTask(object);
    if (!task || !(task->flags & kTriggersStarted)) return;
    task->flags &= ~kTriggersStarted;
    task->triggers.clear();
}

void processTriggers(GameObject* object) {
    TaskInstance* task = currentTask(object);
    if (!task || !(task->flags & kTriggersStarted)) return;
    const CTask& definition = *task->task;
    ObjectHandle handle = handleOf(object);
    // Triggers are tested in list order and the first that fires ends the pass, so those after it
    // are not tested that update and their instances do not advance.
    for (size_t i = 0; i < task->triggers.size(); ++i) {
        TriggerInstance& instance = task->triggers[i];
        // A loaded savegame may name a trigger the task does not have.
        if (instance.index < 0 || size_t(instance.index) >= definition.triggers.size()) continue;
        const CTrigger& trigger = definition.triggers[size_t(instance.index)];
        if (!fires(object, definition, trigger, instance)) continue;
        // A trigger without a sequence still uses up the update's one firing.
        if (trigger.sequence) {
            ScriptContext context;
            context.self = handle;
            // The sequence sees only the object as self, through the handle taken before any
            // trigger was tested.
            runSequence(*trigger.sequence, context);
        }
        return;
    }
}
