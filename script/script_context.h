#pragma once
// The record every piece of script code runs with: nine object slots, all empty in a fresh
// context. Script code never changes its caller's context; it works on a copy when it needs other
// slots.

#include "world/object_handle.h"

struct ScriptContext {
    ObjectHandle self;
    ObjectHandle sequenceExecutor;
    ObjectHandle target;
    ObjectHandle candidate;
    ObjectHandle creator;
    ObjectHandle orderGiver;
    ObjectHandle packageSender;
    ObjectHandle chainOriginalSelf;
    ObjectHandle packageRelatedParty;
};
