#pragma once
// The game clock and the sequence runs that wait for it, and the game update that advances both.
// Game time is real time from the platform's tick counter times the speed factor; a locked clock
// stands still while orders go on being processed.

#include <cstdint>
#include <list>
#include <vector>

#include "world/object_handle.h"

struct TimeManager {
    float currentTime = 0.0f;   // CURRENT_TIME: "now" in game seconds
    float previousTime = 0.0f;  // PREVIOUS_TIME: currentTime before the latest advance
    float elapsedTime = 0.0f;   // ELAPSED_TIME: what the latest advance added
    int32_t paused = 0;         // PAUSED: only read from and written to savegames
    int32_t lockCount = 0;      // LOCK_COUNT: game time stands still while it is not 0
    float gameSpeed = 1.0f;     // multiplier of real time; not saved
    // The real-time clock, not saved.
    uint32_t lastTicks = 0;        // the tick counter's last reading
    float lastRealFrame = 0.0f;    // seconds, after the long-frame rule
    float lastScaledFrame = 0.0f;  // lastRealFrame × gameSpeed
};

extern TimeManager timeManager;

// A sequence to run once on each of its targets when game time reaches executionTime.
struct DelayedSequence {
    float executionTime = 0.0f;
    int sequence = -1;  // action sequence index
    ObjectHandle executor;
    std::vector<ObjectHandle> targets;
    int32_t value = 0;  // the trailing number of the savegame line, kept and written back
};

// A sequence run on the objects of a list one after another, spread over a period.
struct SequenceOverPeriod {
    int sequence = -1;
    ObjectHandle executor;
    float startTime = 0.0f;
    float period = 0.0f;
    uint32_t total = 0;      // N: the number of objects
    uint32_t done = 0;       // k
    uint32_t remaining = 0;  // objects not yet run
    uint32_t next = 0;       // position of the next object in the list
    std::vector<ObjectHandle> objects;
};

// A sequence run on all objects of a list, N times spread over a period.
struct RepeatOverPeriod {
    int sequence = -1;
    ObjectHandle executor;
    float startTime = 0.0f;
    float period = 0.0f;
    uint32_t total = 0;  // N: the number of repetitions
    uint32_t done = 0;   // k
    std::vector<ObjectHandle> objects;
};

// The pending runs, each list in creation order.
struct PendingSequences {
    std::list<DelayedSequence> delayed;
    std::list<SequenceOverPeriod> overPeriod;
    std::list<RepeatOverPeriod> repeats;
};

extern PendingSequences pendingSequences;

// A stopped clock at 0 (the speed factor stays) and no pending runs.
void resetGameTime();
// Game time in whole milliseconds, as animation start times count it.
int32_t gameTimeMilliseconds();

// A real frame of this many seconds or more counts as kLongFrameStep: a stall (a modal dialog, a
// debugger) must not make the world jump.
constexpr float kLongFrame = 1.0f;
constexpr float kLongFrameStep = 0.1f;

// Reads the tick counter and advances the clock by the real time since the last reading, scaled by
// the speed; a locked clock only moves PREVIOUS_TIME up to CURRENT_TIME.
void advanceTime();
// Makes the tick counter's current reading the last one, so that the next frame is measured from
// now; returns the real frame time it discarded, after the long-frame rule.
float resetRealClock();
// Runs what is due of the delayed sequences, then the sequences over a period, then the repeats.
void runDelayedSequences();
// One game update: the clock, every object's orders, what is due, the armies, the cameras.
void gameUpdate();
