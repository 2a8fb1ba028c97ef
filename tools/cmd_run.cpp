// run: a headless game run from a level, started as the program's "Play" starts it, with a
// hand-driven tick counter so that the same level, seed and steps always give the same world; the
// world is printed as `level` prints it, or saved.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "orders/game_time.h"
#include "platform/system.h"
#include "savegame/savegame.h"
#include "savegame/world_print.h"
#include "shell/random.h"
#include "tools/commands.h"
#include "world/world.h"

namespace {

constexpr const char* kRunUsage = "run LEVEL SECONDS [--step MS] [--seed N] [--save OUT]";

// Accepts only a word that strtod reads to its end as a finite number, so an empty word, trailing
// letters, "inf" and "nan" all fail.
bool parseNumber(const char* word, double* value) {
    char* end = nullptr;
    *value = std::strtod(word, &end);
    return *word && *end == '\0' && std::isfinite(*value);
}

// Requiring a digit first refuses a sign or leading space that strtoull would accept (it would
// wrap "-1" to a huge count); anything above UINT32_MAX is refused.
bool parseCount(const char* word, uint32_t* value) {
    char* end = nullptr;
    unsigned long long number = std::strtoull(word, &end, 10);
    if (*word < '0' || *word > '9' || *end != '\0' || number > UINT32_MAX) return false;
    *value = uint32_t(number);
    return true;
}

}  // namespace

// Ticks start from 0 and advance only by hand, so a run does not depend on how long loading took.
void startHeadlessClock() {
    platform::driveTicksByHand(0);
    resetRealClock();
}

// Updates are rounded from seconds times 1000 over the step: 1.0 s at 33 ms gives 30.3, so 30;
// 0.05 s gives 1.52, so 2. It returns -1 for a zero step, for seconds that are zero, negative or
// NaN, and for more than kMaxHeadlessUpdates.
int64_t headlessUpdateCount(double seconds, uint32_t stepMilliseconds) {
    if (stepMilliseconds == 0 || !(seconds > 0.0)) return -1;
    double updates = std::round(seconds * 1000.0 / double(stepMilliseconds));
    return updates > double(kMaxHeadlessUpdates) ? -1 : int64_t(updates);
}

void runHeadless(int64_t updates, uint32_t stepMilliseconds) {
    for (int64_t i = 0; i < updates; ++i) {
        // The clock moves before each update, so the first update already sees one step of elapsed
        // time.
        platform::advanceTicks(stepMilliseconds);
        gameUpdate();
    }
}

int cmdRun(ToolArgs args) {
    if (args.count < 2) return usageError(kRunUsage);
    double seconds = 0.0;
    uint32_t step = kDefaultStepMilliseconds, seed = 1;
    const char* savePath = nullptr;
    if (!parseNumber(args[1], &seconds) || seconds < 0.0) return usageError(kRunUsage);
    // Options come in pairs, so a lone trailing word is a usage error.
    for (int i = 2; i < args.count; i += 2) {
        if (i + 1 >= args.count) return usageError(kRunUsage);
        if (std::strcmp(args[i], "--step") == 0) {
            if (!parseCount(args[i + 1], &step) || step == 0) return usageError(kRunUsage);
        } else if (std::strcmp(args[i], "--seed") == 0) {
            if (!parseCount(args[i + 1], &seed)) return usageError(kRunUsage);
        } else if (std::strcmp(args[i], "--save") == 0) {
            savePath = args[i + 1];
        } else {
            return usageError(kRunUsage);
        }
    }
    int64_t updates = headlessUpdateCount(seconds, step);
    // A -1 with zero seconds just means no updates; with positive seconds it can only mean too
    // many, since a zero step was refused above.
    if (updates < 0 && seconds > 0.0) return usageError("run LEVEL SECONDS: at most 10,000,000 updates");
    loadLevelAsTheProgramDoes(args[0]);
    // The seed is set after loading and before play, so the level start runs on the seeded
    // generator.
    seedRandom(seed);
    // As the program's "Play": a level starts with "On Level Start".
    playLoadedLevel(args[0]);
    startHeadlessClock();
    runHeadless(updates < 0 ? 0 : updates, step);
    if (savePath) {
        if (!saveLevelAs(savePath, world.saveEdition)) {
            std::fprintf(stderr, "orvale-tool: cannot write \"%s\"\n", savePath);
            return 1;
        }
        return 0;
    }
    std::fputs(printWorld().c_str(), stdout);
    return 0;
}
