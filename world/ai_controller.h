#pragma once
// A player's AI controller state (AI_CONTROLLER of a savegame): its master plan, the commissions it
// works on and its work orders. Computer players do not plan here: the records are read, kept,
// tested by AI_CONTROLLED and saved again, and nothing else acts on them.

#include <cstdint>
#include <vector>

#include "world/object_handle.h"

enum RequirementKind { kBuildingRequirement, kCharacterRequirement, kUpgradeRequirement, kRequirementKindCount };

struct CharacterRung {
    int definition = -1;  // object definition index, -1 when not declared
    bool blocked = false;
    int detailedState = 0;  // index into the detailed states (OK, WAIT_CONDITION_FAILED, ...)
};

struct Requirement {
    int kind = kBuildingRequirement;
    // What is required: an object definition for a building, a character ladder for a character,
    // an order for an upgrade.
    int required = -1;
    int state = 0;          // index into COMPLETE, ACTIVE, STALLED, BLOCKED
    int detailedState = 0;  // index into the detailed states
    int32_t requiredCount = 0;
    int32_t existingCount = 0;
    std::vector<ObjectHandle> foundations;
    std::vector<ObjectHandle> orderAssigned;  // objects given an order for it
    std::vector<CharacterRung> rungs;
};

struct Commission {
    int commission = -1;  // declared commission, -1 when not declared
    ObjectHandle object;  // what it is for
    bool complete = false;
    bool forceBalance = false;
    std::vector<Requirement> requirements;
};

struct WorkOrderEntry {
    ObjectHandle object;
    int finder = -1;     // object finder definition, -1 when not declared
    int workOrder = -1;  // declared work order, -1 when not declared
};

struct AIController {
    int masterPlan = -1;  // declared plan, -1 none
    std::vector<Commission> commissions;
    std::vector<WorkOrderEntry> workOrders;
};
