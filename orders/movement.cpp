// Walking, the walking animation, switching animations and keeping armies with their members.

#include <cmath>

#include "gameset/gameset.h"
#include "gameset/order_definitions.h"
#include "orders/game_time.h"
#include "orders/orders.h"
#include "script/script.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Metres per second: 1, or the definition's movement speed equation for the object.
float movementSpeed(GameObject* object) {
    // A negative equation index means the definition has no speed equation, so the object walks at
    // 1 metre per second.
    int equation = object->definition->movementSpeedEquation;
    if (equation < 0) return 1.0f;
    ScriptContext context;
    context.self = handleOf(object);
    return evaluateEquation(equation, context);
}

bool appearanceHasAnimation(const GameObject& object, int tag) {
    const CObjectDefinition& definition = *object.definition;
    // Both the subtype and the appearance index are range-checked, so an out-of-range index reads
    // as "no animation" instead of indexing past the vectors.
    if (object.subtype < 0 || size_t(object.subtype) >= definition.subtypes.size()) return false;
    const std::vector<Appearance>& appearances = definition.subtypes[size_t(object.subtype)].appearances;
    if (object.appearance < 0 || size_t(object.appearance) >= appearances.size()) return false;
    const AnimationSlot* slot = appearances[size_t(object.appearance)].slot(tag);
    return slot && (slot->animationCount > 0 || slot->mesh);
}

// The animation of the fastest movement band the object's speed reaches.
void chooseWalkingAnimation(GameObject* object) {
    const std::vector<MovementBand>& bands = object->definition->movementBands;
    if (bands.empty()) return;
    // A single band is used without evaluating the speed or checking that the appearance has the
    // animation.
    if (bands.size() == 1) {
        if (bands[0].animation)
            setAnimation(object, chooseAnimation(*bands[0].animation, *object), true);
        else
            setAnimation(object, kDefaultAnimationTag, true);
        return;
    }
    float speed = movementSpeed(object);
    // Bands are scanned from the last to the first. The first band whose naturalSpeed is at most
    // the speed, and whose animation the appearance has, wins. For example, with naturalSpeeds 1,
    // 3, 5 and speed 4, band 5 is skipped and band 3 is taken. A NaN speed fails every test and
    // falls through to the default.
    for (size_t i = bands.size(); i-- > 0;) {
        if (!(bands[i].naturalSpeed <= speed)) continue;
        int tag = bands[i].animation ? chooseAnimation(*bands[i].animation, *object) : kDefaultAnimationTag;
        if (appearanceHasAnimation(*object, tag)) {
            setAnimation(object, tag, true);
            return;
        }
    }
    // In the fallback, loop is set even when the tag is already the default. setAnimation is
    // called only on a change, so a running default animation keeps its start time.
    object->animation.loop = 1;
    if (object->animation.tag != kDefaultAnimationTag) setAnimation(object, kDefaultAnimationTag, true);
}

}  // namespace

void setAnimation(GameObject* object, int tag, bool loop, bool forced) {
    AnimationState& animation = object->animation;
    animation.loop = loop ? 1 : 0;
    // When the tag is unchanged and the change is not forced, only the loop flag changes. Variant
    // and start time stay, so the animation goes on without restarting.
    if (tag == animation.tag && !forced) return;
    animation.tag = tag;
    animation.variant = 0;
    animation.startTime = gameTimeMilliseconds();
    animation.finished = 0;
}

void moveStep(GameObject* object, float x, float z, float minimumDistance) {
    float dx = x - object->placement.position[0];
    float dz = z - object->placement.position[2];
    float distance = std::sqrt(dx * dx + dz * dz);
    // Also refuses a distance of 0, which has no direction.
    if (!(distance >= minimumDistance) || !(distance > 0.0f)) return;
    float directionX = dx / distance, directionZ = dz / distance;
    // With a locked clock elapsedTime is 0, so the position stays but the heading still turns. For
    // example, 0.1 s at 2 m/s moves 0.2 m.
    float step = timeManager.elapsedTime * movementSpeed(object);
    Placement& placement = object->placement;
    placement.position[0] += step * directionX;
    placement.position[2] += step * directionZ;
    placement.position[1] = GetHeight(placement.position[0], placement.position[2]);
    placement.orientation[0] = 0.0f;
    // A direction of (0, 1) gives atan2 = 0, so the heading is pi.
    placement.orientation[1] = kPi - std::atan2(directionX, directionZ);
    placement.orientation[2] = 0.0f;
    ObjectHandle handle = handleOf(object);
    followTerrain(object, true, true);
    // The tile events may have removed the walker.
    if (GameObject* still = resolve(handle)) chooseWalkingAnimation(still);
}

void updateArmies() {
    if (!world.level) return;
    // Children before their parent: walk each object before its children, then go backwards.
    std::vector<GameObject*> order;
    forEachInTree(*world.level, [&](GameObject& object) { order.push_back(&object); });
    for (size_t i = order.size(); i-- > 0;) {
        GameObject* army = order[i];
        // Empty armies are skipped, which keeps count above zero for the division below.
        if (army->objectClass() != kArmy || army->children.empty()) continue;
        // The first three entries sum positions and the last three sum orientations. Each axis is
        // averaged on its own: members at x = 2 and x = 4 put the army at x = 3.
        float sum[6] = {0, 0, 0, 0, 0, 0};
        for (const GameObject* member : army->children)
            for (int axis = 0; axis < 3; ++axis) {
                sum[axis] += member->placement.position[axis];
                sum[3 + axis] += member->placement.orientation[axis];
            }
        float count = float(army->children.size());
        for (int axis = 0; axis < 3; ++axis) {
            army->placement.position[axis] = sum[axis] / count;
            army->placement.orientation[axis] = sum[3 + axis] / count;
        }
        followTerrain(army, false, true);
    }
}
