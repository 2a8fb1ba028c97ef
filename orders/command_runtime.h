#pragma once
// Commands at play: running one for an object, the command a right click would give over the
// object under the mouse (and its cursor), the orders of that right click, and the commands whose
// buttons the in-game interface shows. Commands are indices into the game set's commands.

#include <vector>

#include "world/object_handle.h"

struct CObjectDefinition;
struct GameCursor;
struct GameObject;

// Whether the definition lists the command among those it offers.
bool offersCommand(const CObjectDefinition& definition, int command);

// Runs a command for one object: nothing unless the object's definition offers it; else its start
// sequence with `self` = the object and `target` = the target (FINDER TARGET reading that slot
// while it runs), then its order handed over in the mode (an AssignmentMode) with the target.
// target may be null.
void executeCommand(GameObject* object, int command, GameObject* target, int mode);

// The commands the definitions of the objects that resolve offer, each once, in the order first
// met: objects in list order, each definition's commands in its order.
std::vector<int> offeredCommands(const std::vector<ObjectHandle>& objects);

// What the mouse would command over the hovered object: the current command (-1 for none) and the
// cursor to show. With a command, a null cursor means the cursor shown stays as it is; without
// one, the default cursor shows.
struct CommandCursor {
    int command = -1;
    GameCursor* cursor = nullptr;
};
// Which cursor of the command the object would show over the target (null for none), with
// FINDER TARGET reading the target: the first CURSOR_AVAILABLE entry whose condition holds (its
// index), else kOwnCursor when the command has a cursor and every CURSOR_CONDITION holds, else
// kNoFit; kNoFit also when the object's definition does not offer the command.
constexpr int kNoFit = -1;
constexpr int kOwnCursor = -2;
int fittingCursor(int command, GameObject* self, GameObject* target);

// The first offered command, in the order offeredCommands gives, that one of the selected objects
// offering it could carry out on the hovered object (null for none): the first CURSOR_AVAILABLE
// entry whose condition holds, or else the command's own cursor when every CURSOR_CONDITION holds.
CommandCursor chooseCommandCursor(const std::vector<ObjectHandle>& selection, GameObject* hovered);

// The mode a right click gives orders in: DO_FIRST with Ctrl held, DO_LAST with Shift held (Ctrl
// wins), FORGET_EVERYTHING_ELSE otherwise.
int rightClickMode(bool ctrlHeld, bool shiftHeld);

// Where a right click met the ground; onTerrain only inside the playable part of the map.
struct RightClickPoint {
    bool onTerrain = false;
    float x = 0.0f, z = 0.0f;
};
// A right click with a current command: executeCommand for every selected object that resolves,
// with the hovered object (or none) as target. On the ground, an order the click gave whose first
// task is a MOVE walks to the clicked point instead of wherever its target lies.
void giveRightClickOrders(const std::vector<ObjectHandle>& selection, int command, GameObject* hovered, int mode,
                          const RightClickPoint& point);

// The commands the in-game interface shows buttons for, before the six-button limit: offered by a
// selected object for which every ICON_CONDITION holds, each once, in the order first met.
std::vector<int> commandsWithIcons(const std::vector<ObjectHandle>& selection);
