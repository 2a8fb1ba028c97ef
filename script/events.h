#pragma once
// Sending game events to objects. The reactions that answer them come with the script runtime;
// until then an event reaches nothing but the observer that tests and traces may install.

#include <functional>

#include "script/script_context.h"

struct GameObject;

// The predeclared events, numbered as the game set lists them.
enum PredeclaredEvent {
    kOnStampdown,
    kOnLevelStart,
    kOnControlTransferred,
    kOnConversionEnd,
    kOnTermination,
    kOnDestruction,
    kOnSpawn,
    kOnShareTile,
    kOnIdle,
    kOnBusy,
    kOnObjectEnters,
    kOnSubordinateReceived,
};

// Sends an event to an object, running its reactions. sender is the context of whoever sends it,
// or null; the receiver's reactions see themselves as `self` and the sender's `self` as
// `packageSender`.
void sendEvent(const ScriptContext* sender, GameObject& receiver, int event);
// Sends the event without a sender context to the object and then to every object below it, each
// object before its children, children in list order.
void sendEventToTree(GameObject& root, int event);

// Sees every event sent, before the receiver's reactions run; an empty function removes it.
using EventObserver = std::function<void(const ScriptContext* sender, GameObject& receiver, int event)>;
void setEventObserver(EventObserver observer);
