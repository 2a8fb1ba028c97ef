#include "script/events.h"

#include <vector>

#include "world/world.h"

namespace {
EventObserver observer;
}  // namespace

void sendEvent(const ScriptContext* sender, GameObject& receiver, int event) {
    if (observer) observer(sender, receiver, event);
}

void sendEventToTree(GameObject& root, int event) {
    // Handles, so that an object that goes away on the way is skipped instead of followed.
    std::vector<ObjectHandle> order;
    forEachInTree(root, [&](GameObject& object) { order.push_back(handleOf(&object)); });
    for (ObjectHandle handle : order)
        if (GameObject* object = resolve(handle)) sendEvent(nullptr, *object, event);
}

void setEventObserver(EventObserver newObserver) {
    observer = std::move(newObserver);
}
