// The savegame blocks of running state that objects and clients carry besides their orders: the
// parameter block (PARAM_BLOCK), a player's AI controller (AI_CONTROLLER) and the client states
// (CLIENT_STATE), each read and written here beside each other. Their words and END_ lines are
// compared without letter case.

#include <cmath>
#include <memory>

#include "gameset/gameset.h"
#include "orders/camera_playback.h"
#include "savegame/savegame_local.h"
#include "text/fatal.h"

// The index of the matched word is stored as a requirement's kind, and writeRequirement writes the
// kind back through this same table, so the order of these words must not change or saved kinds
// would read back as other kinds.
const char* const kRequirementKinds[kRequirementKindCount] = {
    "BUILDING_REQUIREMENT",
    "CHARACTER_REQUIREMENT",
    "UPGRADE_REQUIREMENT",
};

// stateIndex stores the index of the matched word and writeRequirement writes it back by index, so
// this order is part of the file format.
const char* const kRequirementStates[kRequirementStateCount] = {"COMPLETE", "ACTIVE", "STALLED", "BLOCKED"};

// Shared by requirements and character rungs. A DETAILED_STATE word that is not listed leaves the
// earlier value in place rather than failing.
const char* const kDetailedStates[kDetailedStateCount] = {
    "OK",
    "WAIT_CONDITION_FAILED",
    "RESOURCE_REQUIRED_RESERVED",
    "IMPOSSIBLE_CONDITION_FAILED",
    "NO_SPAWN_LOCATION_FOUND",
    "NO_SPAWN_LOCATIONS_IDLE",
    "NO_UPGRADE_LOCATION_FOUND",
    "NO_UPGRADE_LOCATIONS_IDLE",
    "CANT_AFFORD",
    "UNPROCESSED",
    "SPAWN_ORDER_ASSIGNMENT_FAILED",
    "UPGRADE_ORDER_ASSIGNMENT_FAILED",
    "FOUNDATION_CREATION_FAILED",
    "NO_VALID_POSITION",
};

namespace {

// The index of a word in a keyword table, letter case ignored, or -1.
int keywordIndex(const char* const* table, int length, std::string_view word) {
    // A linear scan that returns the first match, so if a word appeared twice the later entry
    // could never be read.
    for (int i = 0; i < length; ++i)
        if (equalsIgnoringCase(table[i], word)) return i;
    return -1;
}

// The length comes from the array type, so a table and its count cannot drift apart when words are
// added.
template <size_t N>
int keywordIndex(const char* const (&table)[N], std::string_view word) {
    return keywordIndex(table, int(N), word);
}

// Reads the lines of a block up to its END_ line, handing each split line to apply.
template <class Apply>
void readBlockLines(SavegameText& text, std::string_view endLine, Apply&& apply) {
    // Ends only at the END_ line; running out of lines fails in nextUnsplitBlockLine with "UEOF",
    // and blank lines are skipped there. apply may read further lines itself (a nested block up to
    // its own END_ line), and the loop goes on after them.
    for (;;) {
        text.nextBlockLine();
        // The line is already split, so words[0] is the first word; matching ignores letter case,
        // so "end_client_state" also closes a client block.
        if (equalsIgnoringCase(text.line.words[0], endLine)) return;
        apply(text.line);
    }
}

// A name among the declared names, "" for an index that names nothing: an empty name is never
// declared, so it reads back as "not declared" again.
const char* nameOrEmpty(const GrowStringList& list, int index) {
    // Writers quote the result, so an undeclared index becomes the word "" and the reader's lookup
    // comes back as not found.
    const char* name = declaredName(list, index);
    return name ? name : "";
}

}  // namespace

// ---- PARAM_BLOCK ------------------------------------------------------------------------------

namespace {

// These values are compared with keywordIndex results for kParameterKeywords, so they must follow
// that table's order.
enum ParameterKeyword { kParamOrder, kParamObject, kParamDestination, kParamPositionToFace };
const char* const kParameterKeywords[] = {
    "PARAM_ORDER_BLUEPRINT_NAME",
    "PARAM_OBJECT_ID",
    "PARAM_DESTINATION",
    "PARAM_POSITION_TO_FACE",
};

}  // namespace

void readParameterBlock(SavegameText& text, GameObject* object) {
    // With no object the block is still consumed up to its END_ line so that the cursor stays in
    // step with the file.
    if (!object) return text.skipBlockTo("END_OF_PARAM_BLOCK");
    // An existing block is reused, so any field with no line in the file keeps the value it had
    // before.
    if (!object->parameterBlock) object->parameterBlock = std::make_unique<ParameterBlock>();
    ParameterBlock& block = *object->parameterBlock;
    readBlockLines(text, "END_OF_PARAM_BLOCK", [&](const SavegameLine& line) {
        switch (keywordIndex(kParameterKeywords, line.words[0])) {
            case kParamOrder:
                // Only a found order (index >= 0) replaces the block's order; an unknown name
                // leaves it unchanged.
                if (int order = findName(gameSet.orders, arg(line, 1)); order >= 0) block.order = order;
                break;
            case kParamObject:
                // The id is looked up with findObjectById through handleOfId, so the object must
                // already exist when this line is read.
                block.object = handleOfId(idArg(line, 1));
                break;
            case kParamDestination:
                block.destination[0] = floatArg(line, 1);
                block.destination[1] = floatArg(line, 2);
                break;
            case kParamPositionToFace:
                block.positionToFace[0] = floatArg(line, 1);
                block.positionToFace[1] = floatArg(line, 2);
                break;
            default:
                break;
        }
    });
}

// Nothing is written unless there is a block whose order names a declared order; a block without
// one is dropped as a whole.
void writeParameterBlock(SavegameOut& out, const GameObject& object, int tabs) {
    const ParameterBlock* block = object.parameterBlock.get();
    const char* order = block ? declaredName(gameSet.orders, block->order) : nullptr;
    if (!order) return;
    out.tabs(tabs).put("\tPARAM_BLOCK").endLine();
    out.tabs(tabs).put("\t\tPARAM_ORDER_BLUEPRINT_NAME ").quoted(order).endLine();
    // The target id is written only while its handle still resolves; otherwise the line is left
    // out.
    if (const GameObject* target = resolve(block->object))
        out.tabs(tabs).put("\t\tPARAM_OBJECT_ID ").i(int32_t(target->id)).endLine();
    // An x greater than -1 marks the point as set. -1, anything lower and NaN all fail the test,
    // so the line is left out.
    if (block->destination[0] > -1.0f)
        out.tabs(tabs).put("\t\tPARAM_DESTINATION ").f6(block->destination[0]).space().f6(block->destination[1]).endLine();
    if (block->positionToFace[0] > -1.0f)
        out.tabs(tabs)
            .put("\t\tPARAM_POSITION_TO_FACE ")
            .f6(block->positionToFace[0])
            .space()
            .f6(block->positionToFace[1])
            .endLine();
    // tabs(tabs) plus the leading tab nests the block one level deeper than the object that owns
    // it.
    out.tabs(tabs).put("\tEND_OF_PARAM_BLOCK").endLine();
}

// ---- AI_CONTROLLER ----------------------------------------------------------------------------

namespace {

// Compared with keywordIndex results for kAIKeywords; the order must match that table.
enum AIKeyword { kAIMasterPlan, kAIWorkOrder, kAICommission };
const char* const kAIKeywords[] = {"MASTER_PLAN", "WORK_ORDER", "COMMISSION"};

// Values follow kCommissionKeywords, word for word.
enum CommissionKeyword { kComplete, kForceBalance, kRequirementLine };
const char* const kCommissionKeywords[] = {"COMPLETE", "FORCE_BALANCE", "REQUIREMENT"};

// Values follow kRequirementKeywords in order.
enum RequirementKeyword {
    kState,
    kDetailedState,
    kRequiredCount,
    kExistingCount,
    kFoundation,
    kOrderAssigned,
    kCharacterRung
};
const char* const kRequirementKeywords[] = {
    "STATE", "DETAILED_STATE", "REQUIRED_COUNT", "EXISTING_COUNT", "FOUNDATION", "ORDER_ASSIGNED", "CHARACTER_RUNG",
};

// Values follow kRungKeywords in order.
enum RungKeyword { kBlocked, kRungDetailedState };
const char* const kRungKeywords[] = {"BLOCKED", "DETAILED_STATE"};

// The list a requirement's name is looked up in, by its kind.
const GrowStringList& requiredNames(int kind) {
    // Building requirements, and any other kind, fall to the default and are looked up among
    // definitionNames.
    switch (kind) {
        case kCharacterRequirement:
            return gameSet.characterLadders;
        case kUpgradeRequirement:
            return gameSet.orders;
        default:
            return gameSet.definitionNames;  // any class, the first definition of that name
    }
}

// A state word's index, or the value unchanged when the word is not one of them.
int stateIndex(const char* const* table, int length, const char* word, int unchanged) {
    // For example "stalled" gives 2, while an unknown word gives back unchanged, so the field
    // keeps its earlier value.
    int index = keywordIndex(table, length, word);
    return index >= 0 ? index : unchanged;
}

// Called on a CHARACTER_RUNG line. It consumes every line up to and including END_CHARACTER_RUNG,
// so the requirement's loop goes on with the line after it.
CharacterRung readCharacterRung(SavegameText& text, const char* name) {
    CharacterRung rung;
    // name points into the cursor's current line, so it must be looked up before readBlockLines
    // reads the next line over it.
    rung.definition = findName(gameSet.definitionNames, name);
    readBlockLines(text, "END_CHARACTER_RUNG", [&](const SavegameLine& line) {
        switch (keywordIndex(kRungKeywords, line.words[0])) {
            case kBlocked:
                rung.blocked = true;
                break;
            case kRungDetailedState:
                rung.detailedState =
                    stateIndex(kDetailedStates, kDetailedStateCount, arg(line, 1), rung.detailedState);
                break;
            default:
                break;
        }
    });
    return rung;
}

// The block readers below take what they need from their header line before they read on, which
// replaces it.

// REQUIREMENT kind name: a kind that is not one of the three, or a name that is not declared for
// it, is "Something not found.".
Requirement readRequirement(SavegameText& text, const SavegameLine& header) {
    Requirement requirement;
    // header is the cursor's own line, passed by reference from the commission's loop, so kind and
    // name must both be read from it before readBlockLines.
    requirement.kind = keywordIndex(kRequirementKinds, kRequirementKindCount, arg(header, 1));
    if (requirement.kind < 0) FatalError("Something not found.");
    requirement.required = requireName(requiredNames(requirement.kind), arg(header, 2));
    // The reader stops with a fatal error on a bad kind or name, which is why writeRequirement
    // leaves out any requirement whose kind or name it cannot write.
    readBlockLines(text, "END_REQUIREMENT", [&](const SavegameLine& line) {
        switch (keywordIndex(kRequirementKeywords, line.words[0])) {
            case kState:
                requirement.state =
                    stateIndex(kRequirementStates, kRequirementStateCount, arg(line, 1), requirement.state);
                break;
            case kDetailedState:
                requirement.detailedState =
                    stateIndex(kDetailedStates, kDetailedStateCount, arg(line, 1), requirement.detailedState);
                break;
            case kRequiredCount:
                requirement.requiredCount = intArg(line, 1);
                break;
            case kExistingCount:
                requirement.existingCount = intArg(line, 1);
                break;
            case kFoundation:
                requirement.foundations.push_back(handleOfId(idArg(line, 1)));
                break;
            case kOrderAssigned:  // further words are ignored
                requirement.orderAssigned.push_back(handleOfId(idArg(line, 1)));
                break;
            case kCharacterRung:
                // The rung reads its own nested lines, and this loop goes on after its
                // END_CHARACTER_RUNG line.
                requirement.rungs.push_back(readCharacterRung(text, arg(line, 1)));
                break;
            default:
                break;
        }
    });
    return requirement;
}

Commission readCommission(SavegameText& text, const SavegameLine& header) {
    Commission commission;
    // Both header words are taken here because readBlockLines overwrites the header line. An
    // unknown commission name is stored as whatever findName gives.
    commission.commission = findName(gameSet.commissions, arg(header, 1));
    commission.object = handleOfId(idArg(header, 2));
    readBlockLines(text, "END_COMMISSION", [&](const SavegameLine& line) {
        switch (keywordIndex(kCommissionKeywords, line.words[0])) {
            case kComplete:
                commission.complete = true;
                break;
            case kForceBalance:
                commission.forceBalance = true;
                break;
            case kRequirementLine:
                // Passes the current line as the header, and readRequirement takes its words
                // before it reads on.
                commission.requirements.push_back(readRequirement(text, line));
                break;
            default:
                break;
        }
    });
    return commission;
}

}  // namespace

void readAIController(SavegameText& text, GameObject* object) {
    // Without an object the whole block, nested lines included, is skipped up to its END_ line,
    // matched ignoring case.
    if (!object) return text.skipBlockTo("END_AI_CONTROLLER");
    // An existing controller is reused, so commissions and work orders read here are appended to
    // any that are already there.
    if (!object->aiController) object->aiController = std::make_unique<AIController>();
    AIController& ai = *object->aiController;
    readBlockLines(text, "END_AI_CONTROLLER", [&](const SavegameLine& line) {
        switch (keywordIndex(kAIKeywords, line.words[0])) {
            // END_MASTER_PLAN matches no keyword and falls to default, so it is simply passed
            // over.
            case kAIMasterPlan:  // its END_MASTER_PLAN line has no effect
                ai.masterPlan = findName(gameSet.plans, arg(line, 1));
                break;
            case kAIWorkOrder:  // likewise END_WORK_ORDER
                // Word 1 is the object id, word 2 the finder and word 3 the work order, the same
                // order writeAIController puts them in.
                ai.workOrders.push_back({handleOfId(idArg(line, 1)), findName(gameSet.finderDefinitions, arg(line, 2)),
                                         findName(gameSet.workOrders, arg(line, 3))});
                break;
            case kAICommission:
                ai.commissions.push_back(readCommission(text, line));
                break;
            default:
                break;
        }
    });
}

namespace {

// The name a requirement is written with, or null when its index names nothing (the line would
// not read back).
const char* requiredName(const Requirement& requirement) {
    // Building requirements are written with the definition's own name, while the reader looks the
    // name up among definitionNames.
    if (requirement.kind == kBuildingRequirement)
        return requirement.required >= 0 && size_t(requirement.required) < gameSet.definitions.size()
                   ? gameSet.definitions[size_t(requirement.required)].name.c_str()
                   : nullptr;
    return declaredName(requiredNames(requirement.kind), requirement.required);
}

// An index outside the table gives null, so putStateLine writes no line and the reader keeps its
// default.
const char* tableEntry(const char* const* table, int length, int index) {
    return index >= 0 && index < length ? table[index] : nullptr;
}

void putStateLine(SavegameOut& out, const char* prefix, const char* const* table, int length, int index) {
    if (const char* state = tableEntry(table, length, index)) out.put(prefix).put(state).endLine();
}

void writeRequirement(SavegameOut& out, const Requirement& requirement) {
    const char* kind = tableEntry(kRequirementKinds, kRequirementKindCount, requirement.kind);
    const char* name = requiredName(requirement);
    // A requirement is left out whole when its kind or name cannot be written, since the reader
    // would stop with "Something not found." on it.
    if (!kind || !name) return;
    out.put("\t\t\t\tREQUIREMENT ").put(kind).space().quoted(name).endLine();
    putStateLine(out, "\t\t\t\t\tSTATE ", kRequirementStates, kRequirementStateCount, requirement.state);
    // Upgrade requirements carry no counts and character requirements no detailed state;
    // Printer::requirement states the same rules for the AsSaved print.
    if (requirement.kind != kUpgradeRequirement) {
        out.put("\t\t\t\t\tREQUIRED_COUNT ").i(requirement.requiredCount).endLine();
        out.put("\t\t\t\t\tEXISTING_COUNT ").i(requirement.existingCount).endLine();
    }
    if (requirement.kind != kCharacterRequirement)
        putStateLine(out, "\t\t\t\t\tDETAILED_STATE ", kDetailedStates, kDetailedStateCount, requirement.detailedState);
    // Only foundations that still resolve are written, each one as its own line.
    if (requirement.kind == kBuildingRequirement)
        for (ObjectHandle foundation : requirement.foundations)
            if (const GameObject* object = resolve(foundation))
                out.put("\t\t\t\t\tFOUNDATION ").i(int32_t(object->id)).endLine();
    if (requirement.kind == kCharacterRequirement) {
        for (const CharacterRung& rung : requirement.rungs) {
            // A rung whose definition is not declared is written as "", which reads back as not
            // declared.
            out.put("\t\t\t\t\tCHARACTER_RUNG ").quoted(nameOrEmpty(gameSet.definitionNames, rung.definition)).endLine();
            if (rung.blocked) out.put("\t\t\t\t\t\tBLOCKED").endLine();
            putStateLine(out, "\t\t\t\t\t\tDETAILED_STATE ", kDetailedStates, kDetailedStateCount, rung.detailedState);
            out.put("\t\t\t\t\tEND_CHARACTER_RUNG").endLine();
        }
        // Only objects that still resolve and still have orders are written. The trailing " 0"
        // fills a word the reader does not read.
        for (ObjectHandle assigned : requirement.orderAssigned)
            if (const GameObject* object = resolve(assigned); object && objectHasOrders(*object))
                out.put("\t\t\t\t\tORDER_ASSIGNED ").i(int32_t(object->id)).put(" 0").endLine();
    }
    out.put("\t\t\t\tEND_REQUIREMENT").endLine();
}

}  // namespace

// Written with the indentation of a PLAYER at depth 1, wherever the object stands.
void writeAIController(SavegameOut& out, const GameObject& object) {
    const AIController* ai = object.aiController.get();
    if (!ai) return;
    out.put("\t\tAI_CONTROLLER").endLine();
    // END_MASTER_PLAN follows at once; the reader ignores it, but it keeps the block layout the
    // same as other nested blocks.
    if (const char* plan = declaredName(gameSet.plans, ai->masterPlan))
        out.put("\t\t\tMASTER_PLAN ").quoted(plan).endLine().put("\t\t\tEND_MASTER_PLAN").endLine();
    for (const Commission& commission : ai->commissions) {
        const GameObject* target = resolve(commission.object);
        // A commission whose object is gone is dropped with all its requirements, since its header
        // needs the object's id as word 2.
        if (!target) continue;
        out.put("\t\t\tCOMMISSION ").quoted(nameOrEmpty(gameSet.commissions, commission.commission));
        out.space().i(int32_t(target->id)).endLine();
        if (commission.complete) out.put("\t\t\t\tCOMPLETE").endLine();
        if (commission.forceBalance) out.put("\t\t\t\tFORCE_BALANCE").endLine();
        for (const Requirement& requirement : commission.requirements) writeRequirement(out, requirement);
        out.put("\t\t\tEND_COMMISSION").endLine();
    }
    // Work orders are written after commissions; the reader takes the blocks in any order.
    for (const WorkOrderEntry& entry : ai->workOrders) {
        const GameObject* target = resolve(entry.object);
        if (!target) continue;
        out.put("\t\t\tWORK_ORDER ").i(int32_t(target->id)).space();
        out.quoted(nameOrEmpty(gameSet.finderDefinitions, entry.finder)).space();
        out.quoted(nameOrEmpty(gameSet.workOrders, entry.workOrder)).endLine();
        out.put("\t\t\tEND_WORK_ORDER").endLine();
    }
    out.put("\t\tEND_AI_CONTROLLER").endLine();
}

// ---- CLIENT_STATE -----------------------------------------------------------------------------

namespace {

// Values follow kClientKeywords in order.
enum ClientKeyword {
    kClientUpdateId,
    kCameraPosition,
    kDiplomacyWindow,
    kDiplomaticReportWindow,
    kTributesWindow,
    kStoredCameraPosition,
    kCameraPathInProgress,
    kCameraInterpolationInProgress
};
const char* const kClientKeywords[] = {
    "UPDATE_ID",
    "CAMERA_POSITION",
    "DIPLOMACY_WINDOW_ENABLED",
    "DIPLOMATIC_REPORT_WINDOW_ENABLED",
    "TRIBUTES_WINDOW_ENABLED",
    "STORED_CAMERA_POSITION",
    "CAMERA_PATH_IN_PROGRESS",
    "CAMERA_INTERPOLATION_IN_PROGRESS",
};

// x y z pitch yaw from the words at first.
void readPose(const SavegameLine& line, int first, CameraPose& pose) {
    // Five words in a row from first. CAMERA_INTERPOLATION_IN_PROGRESS uses words 1 to 5, so its
    // duration is word 6.
    pose.x = floatArg(line, first);
    pose.y = floatArg(line, first + 1);
    pose.z = floatArg(line, first + 2);
    pose.pitch = floatArg(line, first + 3);
    pose.yaw = floatArg(line, first + 4);
}

void putPose(SavegameOut& out, const CameraPose& pose) {
    out.f6(pose.x).space().f6(pose.y).space().f6(pose.z).space().f6(pose.pitch).space().f6(pose.yaw);
}

}  // namespace

void readClientState(SavegameText& text, uint32_t playerId) {
    // A state is always appended, even when no player has that id; its player handle then stays
    // empty and writeClientStates skips it.
    world.clientStates.push_back(std::make_unique<ClientState>());
    ClientState& client = *world.clientStates.back();
    GameObject* player = findObjectById(playerId);
    if (player) {
        client.player = handleOf(player);
        // The player points at the ClientState owned by the unique_ptr, whose address stays the
        // same when clientStates grows.
        player->clientState = &client;
    }
    readBlockLines(text, "END_CLIENT_STATE", [&](const SavegameLine& line) {
        switch (keywordIndex(kClientKeywords, line.words[0])) {
            case kClientUpdateId:
                client.updateId = wrappedIntArg(line, 1);
                break;
            case kCameraPosition:
                readPose(line, 1, client.camera);
                break;
            case kDiplomacyWindow:
                client.diplomacyWindowEnabled = true;
                break;
            case kDiplomaticReportWindow:
                client.diplomaticReportWindowEnabled = true;
                break;
            case kTributesWindow:
                client.tributesWindowEnabled = true;
                break;
            case kStoredCameraPosition:
                readPose(line, 1, client.storedCamera);
                break;
            case kCameraPathInProgress: {
                // The path starts again for the client's player, its keyframes computed now, and
                // goes on from where it was. Further words (GAME_TIME) are ignored.
                int path = requireName(gameSet.cameraPaths, arg(line, 1));
                if (!player) break;
                startCameraPath(path, *player);
                // The elapsed time is kept only if the client is in path playback (state 1) after
                // startCameraPath. A negative word wraps when cast to uint32_t.
                if (client.playbackState == 1) client.pathElapsedMilliseconds = uint32_t(parseInt64(arg(line, 2)));
                break;
            }
            case kCameraInterpolationInProgress:
                // Word 7 holds whole milliseconds, so 1500 gives an elapsed time of 1.5 seconds.
                client.playbackState = 2;
                readPose(line, 1, client.interpolationTarget);
                client.interpolationDuration = floatArg(line, 6);
                client.interpolationElapsed = float(double(intArg(line, 7)) / 1000.0);
                break;
            default:
                break;
        }
    });
}

// Only states whose player still resolves are written; the id on the CLIENT_STATE line is the
// player's.
void writeClientStates(SavegameOut& out) {
    for (const std::unique_ptr<ClientState>& each : world.clientStates) {
        const ClientState& client = *each;
        const GameObject* player = resolve(client.player);
        if (!player) continue;
        out.put("CLIENT_STATE ").u(player->id).endLine();
        // Written unsigned, so an updateId of -1 appears as 4294967295.
        out.put("UPDATE_ID ").u(uint32_t(client.updateId)).endLine();
        out.put("CAMERA_POSITION ");
        putPose(out, client.camera);
        out.endLine();
        // A negative x marks the stored camera as unset, and then the line is left out.
        if (client.storedCamera.x >= 0.0f) {
            out.put("STORED_CAMERA_POSITION ");
            putPose(out, client.storedCamera);
            out.endLine();
        }
        const char* path = declaredName(gameSet.cameraPaths, client.cameraPath);
        // Written only in path playback and only while the path index names a declared path, so
        // the reader's requireName finds it again.
        if (client.playbackState == 1 && path)
            out.put("CAMERA_PATH_IN_PROGRESS ").quoted(path).space().u(client.pathElapsedMilliseconds).put(" GAME_TIME").endLine();
        if (client.playbackState == 2) {
            out.put("CAMERA_INTERPOLATION_IN_PROGRESS ");
            putPose(out, client.interpolationTarget);
            // The elapsed time is stored as whole milliseconds through savedMilliseconds: 0.25 s
            // is written as 250, NaN as 0, and values beyond int32 are clamped.
            out.space().f6(client.interpolationDuration).space().i(savedMilliseconds(client.interpolationElapsed));
            out.put(" GAME_TIME").endLine();
        }
        if (client.diplomacyWindowEnabled) out.put("DIPLOMACY_WINDOW_ENABLED").endLine();
        if (client.diplomaticReportWindowEnabled) out.put("DIPLOMATIC_REPORT_WINDOW_ENABLED").endLine();
        if (client.tributesWindowEnabled) out.put("TRIBUTES_WINDOW_ENABLED").endLine();
        // The closing word that readBlockLines looks for, without letter case, to end this
        // client's block.
        out.put("END_CLIENT_STATE").endLine();
    }
}
