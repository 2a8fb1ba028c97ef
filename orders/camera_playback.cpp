// Camera paths and camera interpolations, advanced by the game update.

#include "orders/camera_playback.h"

#include <algorithm>
#include <cmath>

#include "gameset/gameset.h"
#include "orders/game_time.h"
#include "text/fatal.h"
#include "world/world.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
// Keyframe times are whole milliseconds; a duration beyond this (about 24 days) is held to it.
constexpr int64_t kLongestStep = 2147483647;

// Null for an index outside the declared paths, which callers take as nothing to play or run.
const CCameraPath* pathOf(int path) {
    if (path < 0 || size_t(path) >= gameSet.cameraPathDefinitions.size()) return nullptr;
    return &gameSet.cameraPathDefinitions[size_t(path)];
}

// A path or clip without a sequence runs nothing; the sequence gets a default-made context with
// only self set here.
void runPostSequence(const ActionSequence* sequence, ObjectHandle self) {
    if (!sequence) return;
    ScriptContext context;
    context.self = self;
    runSequence(*sequence, context);
}

// Seconds as whole milliseconds, truncated; negative and undefined durations count as none.
int64_t stepMilliseconds(float seconds) {
    // NaN and negative or zero seconds fail the test below and count as 0; 1.5 s gives 1500,
    // 0.0004 s gives 0, and anything past kLongestStep is held there.
    double milliseconds = double(seconds) * 1000.0;
    if (!(milliseconds > 0.0)) return 0;
    return milliseconds >= double(kLongestStep) ? kLongestStep : int64_t(milliseconds);
}

// Scaled frame seconds as whole milliseconds.
int64_t frameMilliseconds() {
    return stepMilliseconds(timeManager.lastScaledFrame);
}

// An angle brought into [−π, π).
float wrapAngle(float angle) {
    // Infinities and NaN are returned unchanged. Example: 4 becomes 4 + π, fmod by 2π leaves about
    // 0.858, minus π gives about −2.283, which is 4 − 2π.
    if (!std::isfinite(angle)) return angle;
    angle = std::fmod(angle + kPi, kTwoPi);
    // fmod keeps the sign of its dividend, so a negative remainder is moved up one turn: −4 gives
    // about −0.858, then 5.425, then 2.283.
    if (angle < 0.0f) angle += kTwoPi;
    return angle - kPi;
}

// From a to b the shorter way round, a fraction t of the turn.
float turnBetween(float a, float b, float t) {
    a = wrapAngle(a);
    b = wrapAngle(b);
    float d = b - a;
    // Both angles lie in [−π, π), so d lies in (−2π, 2π); more than half a turn is swapped for the
    // other way round. Example: a = 3, b = −3 gives d = −6, taken as about 0.283, so the turn
    // crosses π. The result is not wrapped again.
    if (std::fabs(d) > kPi) d = d > 0.0f ? d - kTwoPi : d + kTwoPi;
    return a + d * t;
}

// The camera at `elapsed` on the keyframes.
CameraPose poseAt(const ClientState& client, int64_t elapsed) {
    const std::vector<CameraPose>& keys = client.pathKeyframes;
    const std::vector<int64_t>& times = client.pathTimes;
    // Needs at least two keyframes and one time per keyframe, which updateCameraPath checks; last
    // is the start index of the final segment.
    size_t last = keys.size() - 2;
    size_t i = 0;
    while (i < last && elapsed >= times[i + 1]) ++i;
    // i is the segment whose start time has been reached, held at the final segment. A segment of
    // zero length jumps to its end key, and the clamp keeps t within [0, 1] past either end.
    int64_t span = times[i + 1] - times[i];
    float t = span > 0 ? float(double(elapsed - times[i]) / double(span)) : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const CameraPose& a = keys[i];
    const CameraPose& b = keys[i + 1];
    CameraPose pose;
    pose.x = a.x + (b.x - a.x) * t;
    pose.y = a.y + (b.y - a.y) * t;
    pose.z = a.z + (b.z - a.z) * t;
    pose.pitch = turnBetween(a.pitch, b.pitch, t);
    pose.yaw = turnBetween(a.yaw, b.yaw, t);
    // Roll comes from the segment's start key and is not interpolated.
    pose.roll = a.roll;
    return pose;
}

}  // namespace

CameraPose computeCameraPose(CPosition& position, const ScriptContext& context) {
    Placement placement;
    position.compute(context, placement);
    return CameraPose{placement.position[0],    placement.position[1],    placement.position[2],
                      placement.orientation[0], placement.orientation[1], placement.orientation[2]};
}

void startCameraPath(int pathIndex, GameObject& object) {
    const CCameraPath* path = pathOf(pathIndex);
    ClientState* client = object.clientState;
    if (!path || !client) return;
    if (client->playbackState == 1) stopCameraPath(*client, false);
    ScriptContext context;
    context.self = handleOf(&object);
    // With startAtCurrent the present camera pose becomes keyframe 0 and the declared steps follow
    // it, so there is one key more than steps.
    int offset = path->startAtCurrent ? 1 : 0;
    size_t count = path->steps.size() + size_t(offset);
    if (!path->startAtCurrent && count == 1) {
        client->camera = computeCameraPose(*path->steps[0].position, context);
        client->playbackState = 0;
        runPostSequence(path->postPlaySequence.get(), context.self);
        return;
    }
    std::vector<CameraPose> keys(count);
    std::vector<int64_t> times(count, 0);
    if (path->startAtCurrent) keys[0] = client->camera;
    for (size_t i = 0; i < path->steps.size(); ++i) {
        keys[i + size_t(offset)] = computeCameraPose(*path->steps[i].position, context);
        times[i + size_t(offset)] = stepMilliseconds(path->steps[i].duration->evaluate(context));
    }
    // The first keyframe is where playback starts, so its time is 0 whatever its step declared;
    // the running sum turns durations into arrival times. Example: startAtCurrent with steps of 2
    // s and 3 s gives 0, 2000, 5000; without it, steps of 1 s, 2 s and 3 s give 0, 2000, 5000.
    if (count > 0) times[0] = 0;
    for (size_t k = 1; k < count; ++k) times[k] += times[k - 1];
    client->pathKeyframes = std::move(keys);
    client->pathTimes = std::move(times);
    client->cameraPath = pathIndex;
    client->pathElapsedMilliseconds = 0;
    client->playbackState = 1;
    // With fewer than two keyframes there is nothing to fly along (a path without steps, or only
    // the current camera): it ends at once.
    if (count < 2) stopCameraPath(*client, false);
}

void stopCameraPath(ClientState& client, bool skipPostPlaySequence) {
    if (client.playbackState != 1) return;
    // The state is cleared before the post-play sequence runs, so a sequence that starts or stops
    // a path on this client does not find this one still playing.
    client.playbackState = 0;
    client.pathKeyframes.clear();
    client.pathTimes.clear();
    const CCameraPath* path = pathOf(client.cameraPath);
    if (!skipPostPlaySequence && path) runPostSequence(path->postPlaySequence.get(), client.player);
}

void updateCameraPath(ClientState& client) {
    const CCameraPath* path = pathOf(client.cameraPath);
    // Also stops a client whose keyframes are fewer than two or whose times do not match them one
    // to one, so poseAt only sees usable data.
    if (!path || client.pathKeyframes.size() < 2 || client.pathTimes.size() != client.pathKeyframes.size()) {
        stopCameraPath(client, false);
        return;
    }
    int64_t total = client.pathTimes.back();
    // Summed in 64 bits, so a long frame added to a nearly full counter cannot wrap.
    int64_t elapsed = int64_t(client.pathElapsedMilliseconds) + frameMilliseconds();
    if (elapsed >= total) {
        if (!path->loop) {
            stopCameraPath(client, false);
            return;
        }
        // A looping path that began at the current camera restarts at its first declared step, the
        // time of keyframe 1, rather than flying back from the old pose; the frame's overrun is
        // dropped.
        elapsed = path->startAtCurrent ? client.pathTimes[1] : 0;
    }
    // The stored counter is 32-bit, so a larger value is held at its maximum.
    client.pathElapsedMilliseconds = uint32_t(std::min<int64_t>(elapsed, UINT32_MAX));
    client.camera = poseAt(client, elapsed);
}

bool updateCameraInterpolation(ClientState& client) {
    if (client.interpolationElapsed < 0.0f) client.interpolationElapsed = 0.0f;
    float remaining = client.interpolationDuration - client.interpolationElapsed;
    // A duration used up, zero, negative or NaN ends the interpolation at once with the camera
    // where it is.
    if (!(remaining > 0.0f)) {
        printTrace("Camera interpolation terminated.\n");
        client.playbackState = 0;
        return false;
    }
    // The step never passes the remaining time; a zero or negative frame moves nothing but keeps
    // the interpolation running.
    float step = std::min(remaining, timeManager.lastScaledFrame);
    if (!(step > 0.0f)) return true;
    // Moving the fraction step/remaining of what is left lands on the target exactly when time
    // runs out: 2 s left with 0.5 s frames gives weights 0.25, 1/3, 0.5 and 1. Angles move
    // directly, not the shorter way round.
    float w = step / remaining;
    CameraPose& camera = client.camera;
    const CameraPose& target = client.interpolationTarget;
    camera.x += (target.x - camera.x) * w;
    camera.y += (target.y - camera.y) * w;
    camera.z += (target.z - camera.z) * w;
    camera.pitch += (target.pitch - camera.pitch) * w;
    camera.yaw += (target.yaw - camera.yaw) * w;
    camera.roll += (target.roll - camera.roll) * w;
    client.interpolationElapsed += step;
    return true;
}

void startCameraInterpolation(ClientState& client, const CameraPose& target, float seconds) {
    stopCameraPath(client, false);
    client.playbackState = 2;
    client.interpolationTarget = target;
    client.interpolationDuration = seconds;
    client.interpolationElapsed = 0.0f;
}

void updateCameras() {
    // Index by index: a post-play sequence may change the world, never the list of client states.
    for (size_t i = 0; i < world.clientStates.size(); ++i) {
        ClientState& client = *world.clientStates[i];
        // An interpolation that ends returns from the whole step, so client states after it are
        // not advanced in this update.
        if (client.playbackState == 1) updateCameraPath(client);
        else if (client.playbackState == 2 && !updateCameraInterpolation(client)) return;
    }
}

void playClip(int clip) {
    // An index outside the declared clips does nothing.
    if (clip < 0 || size_t(clip) >= gameSet.clipDefinitions.size()) return;
    runPostSequence(gameSet.clipDefinitions[size_t(clip)].postClipSequence.get(),
                    handleOf(findObjectById(kLocalPlayerId)));
}
