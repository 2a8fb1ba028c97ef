#include "orders/game_time.h"

#include <cmath>
#include <cstdint>

TimeManager timeManager;
PendingSequences pendingSequences;

void resetGameTime() {
    float speed = timeManager.gameSpeed;
    timeManager = TimeManager{};
    timeManager.gameSpeed = speed;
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
