#pragma once
// The one pseudo-random generator of the process: 15-bit results, seeded once at start-up.

#include <cstdint>

void seedRandom(uint32_t seed);
// The next number from 0 to 32767.
int randomNumber();
