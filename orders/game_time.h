#pragma once
// The game clock and the sequence runs that wait for it. Only the records live here so far: the
// level reader fills them; advancing the clock and running what is due come with the order
// runtime.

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
