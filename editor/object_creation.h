#pragma once
// Putting new objects into the level. The "Object creation" window arms one object definition;
// each right click on the terrain then creates an object of it for the give-to player, buildings
// snapped to the building grid. The placement yaw, which R turns while a type is armed or the city
// creator's tool is active, serves both this tool and the city creator.

#include <string>
#include <vector>

#include "render/camera.h"
#include "world/object_handle.h"

struct CObjectDefinition;
struct GameObject;

struct ObjectCreationState {
    int armed = -1;                // the armed object definition (index in the game set), -1 none
    ObjectHandle giveTo;           // the player that receives created objects
    bool sendOnStampdown = false;  // created objects get "On Stampdown"
    float placementYaw = 0.0f;     // radians
};
extern ObjectCreationState creationTool;

// A level was loaded: nothing armed, nobody to give to, yaw 0 (the game set may be another one).
void resetObjectCreation();

// Arms the definition of that index (-1 disarms) and makes Default the tool.
void armDefinition(int index);
// The armed definition, or null.
CObjectDefinition* armedDefinition();

// Whether Rotate turns the placement yaw (a type armed, or the city tool active) rather than the
// selection; turnPlacementYaw adds π/2, wrapping below 2π.
bool placementYawTurns();
void turnPlacementYaw();

// Where an object of the definition with that yaw lands for a point: a building at the centre of
// the point's tile, moved by its footprint's origin turned by the yaw, at the ground's height;
// other classes at the point unchanged.
Vec3 buildingGridPoint(const CObjectDefinition& definition, Vec3 point, float yaw);

// The right click with a definition armed and no tool active, on the terrain point ground (which
// may lie off the map): creates one object there as one step and disarms unless keepArmed. False
// when it did not take the click (nothing armed, a tool active, no player to give to): the click
// is then a command click.
bool createArmedObject(const TerrainPoint& ground, bool keepArmed);

// Whether the 3D view shows the repair cursor: a definition is armed, and it is a PLAYER or a
// TERRAIN_ZONE or the give-to player resolves.
bool placementCursorShown();

// Each frame: what the scene previews at the mouse (the armed type, or the city's manor).
void updatePlacementPreview();

// The window's list: every object definition as "CLASS \"Name\"", sorted by that text without
// regard to case; the definition indices in that order.
std::vector<int> definitionsInListOrder();
std::string definitionEntry(const CObjectDefinition& definition);

// The "Object creation" window while its flag is set.
void drawObjectCreationWindow();
