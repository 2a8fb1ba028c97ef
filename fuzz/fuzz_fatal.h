#pragma once
// Fatal errors in a fuzz target: thrown as FuzzFatal, so that the target carries on with the next
// input instead of ending the process.

#include "text/fatal.h"

struct FuzzFatal {};

inline void throwFuzzFatal(const char*) {
    throw FuzzFatal{};
}

inline void throwOnFatalErrors() {
    setFatalSink(throwFuzzFatal);
}
