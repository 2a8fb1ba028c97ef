#pragma once
// The 3D scene of one frame: every visible object with its model, tinted when hovered or
// selected, drawn one at a time or gathered into the model batch by texture; then the terrain,
// under the level's fog. On the way it finds the object under the mouse, the objects inside the
// editor's drag rectangle and the terrain point under the mouse, and draws the editor's placement
// preview.

#include <array>
#include <cstdint>
#include <vector>

#include "render/camera.h"
#include "world/world.h"

class Model;
struct CObjectDefinition;

// The editor's view switches that change what the scene draws.
struct SceneViewFlags {
    bool showTerrain = true;
    bool showRepresentations = false;  // definitions' REPRESENT_AS models instead of their appearances
};

// The object type the editor is about to place, previewed at the terrain point under the mouse.
struct PlacementPreview {
    const CObjectDefinition* definition = nullptr;  // none: no preview
    float angle = 0.0f;                             // the placement yaw, radians
    int colourIndex = 0;                            // of the player chosen to own it
    std::array<float, 2> footprintOrigin{};         // the type's footprint origin (x, z), if it uses one
    // The city creator's tool: the building type "Manor" is previewed at the tile centre instead.
    bool cityManor = false;
};

// What the editor asks of the scene beyond drawing; it sets these, the scene reads them each frame.
struct SceneRequests {
    SceneViewFlags view;
    // A drag rectangle from (dragX, dragY) to the mouse, in client pixels.
    bool dragging = false;
    int dragX = 0, dragY = 0;
    PlacementPreview placement;
    // The terrain editor's tools need the ground under the mouse even without gameplay shortcuts.
    bool terrainPointWanted = false;
};
extern SceneRequests sceneRequests;

// What one frame of the scene found; the editor reads it after drawing.
struct ScenePicking {
    // The object under the mouse, stored from the previous frame's candidate, so that the tint
    // follows the mouse one frame late. Stops resolving when the object goes.
    ObjectHandle hovered;
    float hoverDepth = -1.0f;  // projected depth of this frame's candidate, −1 when none
    std::vector<ObjectHandle> insideRectangle;
    TerrainPoint terrainPoint;  // with gameplay shortcuts on, or when terrainPointWanted
    int objectsDrawn = 0;       // ODPF
};
extern ScenePicking scenePicking;

// What the scene is drawn from.
struct SceneFrame {
    CameraPose camera;
    int mouseX = 0, mouseY = 0;  // client pixels
    int width = 0, height = 0;   // client size
};

// Makes the model batch (with MESH_BATCHING) and the terrain's batch and textures with the current
// renderer, as start-up does once the renderer exists.
void prepareSceneDrawing();
// Deletes the batches, for a renderer that is about to go (tests and tools); the next frame makes
// them anew.
void releaseSceneDrawing();

// The whole 3D pass of one frame, between BeginDrawing and the 2D overlays. Needs a renderer.
void DrawScene(const SceneFrame& frame);

// The model an object is drawn with this frame, or null when it takes no part: its appearance's
// model for its animation tag and variant when it is drawn with a model, its definition's
// representation instead while representations are shown.
Model* sceneModelOf(const GameObject& object);
// The animation time (milliseconds) of an object's model at game time gameMs: since its animation
// started; or, when its current task synchronises the animation to a fraction, eased halfway per
// second of game time from the last frame's time towards that fraction of the duration (and kept
// in the task for the next frame); wrapped around the animation's duration when it loops.
int32_t objectAnimationTime(GameObject& object, const Model& model, int32_t gameMs);
// Where a new object of the type lands for a point under the mouse: buildings at the centre of
// the point's tile, moved by their footprint origin turned by the angle, at the ground's height;
// other types at the point unchanged.
Vec3 snapPlacement(const CObjectDefinition& definition, Vec3 point, float angle,
                   std::array<float, 2> footprintOrigin);
// The tint of an object drawn selected and/or hovered (0xAARRGGBB), opaque white for neither.
uint32_t tintColour(bool selected, bool hovered);
