#include "orders/game_time.h"

#include <cmath>
#include <cstdint>
#include <iterator>

#include "orders/camera_playback.h"
#include "orders/orders.h"
#include "platform/system.h"
#include "script/actions.h"
#include "script/script.h"
#include "script/script_context.h"
#include "world/world.h"

TimeManager timeManager;
PendingSequences pendingSequences;

void resetGameTime() {
    TimeManager fresh;
    fresh.gameSpeed = timeManager.gameSpeed;
    fresh.lastTicks = timeManager.lastTicks;
    timeManager = fresh;
    pendingSequences = PendingSequences{};
}

int32_t gameTimeMilliseconds() {
    // A clock read from a damaged file may hold anything; the conversion must stay defined.
    double milliseconds = std::trunc(double(timeManager.currentTime) * 1000.0);
    if (std::isnan(milliseconds)) return 0;
    if (milliseconds <= double(INT32_MIN)) return INT32_MIN;
    if (milliseconds >= double(INT32_MAX)) return INT32_MAX;
    return int32_t(milliseconds);
}

namespace {

// Seconds since the last reading, which becomes now; the counter wraps, so the difference is taken
// unsigned.
float readRealFrame() {
    uint32_t now = platform::ticks();
    float real = float(now - timeManager.lastTicks) / 1000.0f;
    timeManager.lastTicks = now;
    return real >= kLongFrame ? kLongFrameStep : real;
}

}  // namespace

void advanceTime() {
    float real = readRealFrame();
    float scaled = real * timeManager.gameSpeed;
    timeManager.lastRealFrame = real;
    timeManager.lastScaledFrame = scaled;
    timeManager.previousTime = timeManager.currentTime;
    if (timeManager.lockCount != 0) {
        timeManager.elapsedTime = 0.0f;
    } else {
        timeManager.elapsedTime = scaled;
        timeManager.currentTime += scaled;
    }
}

float resetRealClock() {
    return readRealFrame();
}

namespace {

// Runs the sequence for one object of a pending entry: `self` the object, `sequenceExecutor` the
// entry's executor, nothing else. Objects that have gone are skipped.
void runFor(int sequence, ObjectHandle executor, ObjectHandle object) {
    if (!resolve(object)) return;
    ScriptContext context;
    context.self = object;
    context.sequenceExecutor = executor;
    runNamedSequence(sequence, context);
}

// The moment step k (from 0) of an entry spread over a period falls due.
bool stepDue(float startTime, float period, uint32_t total, uint32_t k) {
    float interval = period / float(total);
    return startTime + float(k + 1) * interval <= timeManager.currentTime;
}

// A late update catches up every due step of an entry, but no more than maxSequenceRepeats of them
// in one update, so that a count read from a damaged file (billions of steps over no time) cannot
// stop the game; the rest follow in the next updates.

// Each pass notes the entry after the one it runs before running it: entries appended meanwhile
// behind the last one wait for the next update, and the entry run can be erased safely.
void runDelayed() {
    auto& list = pendingSequences.delayed;
    for (auto entry = list.begin(); entry != list.end();) {
        auto following = std::next(entry);
        if (entry->targets.empty()) {
            list.erase(entry);
        } else if (entry->executionTime <= timeManager.currentTime) {
            for (size_t i = 0; i < entry->targets.size(); ++i)
                runFor(entry->sequence, entry->executor, entry->targets[i]);
            list.erase(entry);
        }
        entry = following;
    }
}

void runOverPeriod() {
    auto& list = pendingSequences.overPeriod;
    for (auto entry = list.begin(); entry != list.end();) {
        auto following = std::next(entry);
        bool finished = entry->remaining == 0 || entry->done >= entry->total;
        for (int64_t steps = 0; !finished && steps < maxSequenceRepeats &&
                                stepDue(entry->startTime, entry->period, entry->total, entry->done);
             ++steps) {
            if (entry->next < entry->objects.size())
                runFor(entry->sequence, entry->executor, entry->objects[entry->next]);
            entry->remaining -= 1;
            entry->next += 1;
            entry->done += 1;
            finished = entry->remaining == 0 || entry->done >= entry->total;
        }
        if (finished) list.erase(entry);
        entry = following;
    }
}

void runRepeats() {
    auto& list = pendingSequences.repeats;
    for (auto entry = list.begin(); entry != list.end();) {
        auto following = std::next(entry);
        bool finished = entry->objects.empty() || entry->done >= entry->total;
        for (int64_t steps = 0; !finished && steps < maxSequenceRepeats &&
                                stepDue(entry->startTime, entry->period, entry->total, entry->done);
             ++steps) {
            for (size_t i = 0; i < entry->objects.size(); ++i)
                runFor(entry->sequence, entry->executor, entry->objects[i]);
            entry->done += 1;
            finished = entry->done >= entry->total;
        }
        if (finished) list.erase(entry);
        entry = following;
    }
}

}  // namespace

void runDelayedSequences() {
    runDelayed();
    runOverPeriod();
    runRepeats();
}

void gameUpdate() {
    advanceTime();
    processOrders();
    runDelayedSequences();
    updateArmies();
    updateCameras();
}
