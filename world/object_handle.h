#pragma once
// A weak reference to a game object: its slot in the object table and its id. It resolves only
// while that slot holds an object with that id, so it outlives the object harmlessly.

#include <cstdint>

struct ObjectHandle {
    int32_t slot = -1;  // -1: the empty handle
    uint32_t id = 0;

    bool empty() const { return slot < 0; }
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};
