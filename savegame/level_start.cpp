// The end of start-up: loading what the start screen chose and starting it.

#include "render/loading_screen.h"
#include "savegame/savegame.h"
#include "script/events.h"
#include "terrain/terrain.h"
#include "text/growbuffer.h"
#include "world/world.h"

namespace {

// Finds the last dot and compares the rest with "lvl" ignoring case, so "Map.LVL" passes, while
// "a.lvl.bak" and a path with no dot do not.
bool hasLevelExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    return dot != std::string::npos && equalsIgnoringCase(std::string_view(path).substr(dot + 1), "lvl");
}

constexpr float kOverviewHeight = 60.0f;  // metres above the ground
constexpr float kOverviewPitch = -0.7f;   // radians, looking down

// If the client's player no longer resolves, the camera is left exactly as it was.
void copyStartCamera(ClientState& client) {
    const GameObject* player = resolve(client.player);
    if (!player) return;
    client.camera.x = player->startCameraPosition[0];
    client.camera.y = player->startCameraPosition[1];
    client.camera.z = player->startCameraPosition[2];
    client.camera.pitch = player->startCameraOrientation[0];
    client.camera.yaw = player->startCameraOrientation[1];
    client.camera.roll = player->startCameraOrientation[2];
}

}  // namespace

// Uses the first client's player start pose unless x, y, z, pitch and yaw are all zero (roll is
// not checked); otherwise it builds an overview pose.
CameraPose levelStartCamera() {
    const GameObject* player = world.clientStates.empty() ? nullptr : resolve(world.clientStates.front()->player);
    if (player) {
        const float* at = player->startCameraPosition;
        const float* angles = player->startCameraOrientation;
        CameraPose start{at[0], at[1], at[2], angles[0], angles[1], angles[2]};
        if (at[0] != 0.0f || at[1] != 0.0f || at[2] != 0.0f || angles[0] != 0.0f || angles[1] != 0.0f) return start;
    }
    CameraPose overview;
    // The overview's x is half the playable width; for example, width 256 with edge 8 gives (256 -
    // 16) * 0.5 = 120 tiles, times kTileSize.
    overview.x = (float(terrain.width) - 2.0f * float(terrain.edge)) * float(kTileSize) * 0.5f;
    // The height is taken at that x with z = 0 and lifted 60 metres, so the camera clears the
    // ground.
    overview.y = GetHeight(overview.x, 0.0f) + kOverviewHeight;
    overview.pitch = kOverviewPitch;
    return overview;
}

void giveLevelWithoutMapTheNewMap() {
    // Acts only when a level exists, names no map and no terrain is loaded.
    if (!world.level || !levelFile.mapName.empty() || terrain.loaded()) return;
    NewMap(kNewLevelMapSize, kNewLevelMapSize);
    rebuildTileGrid();
}

LevelStart startChosenLevel(const std::string& path, bool newEmptyLevel, bool play, void (*beforeStart)()) {
    if (newEmptyLevel) NewMap(kNewLevelMapSize, kNewLevelMapSize);
    loadLevel(path);
    giveLevelWithoutMapTheNewMap();
    // The beforeStart callback runs after the level is loaded but before play starts, whatever
    // play is.
    ShowLoadingMessage("Savegame loaded!\n");
    if (beforeStart) beforeStart();
    LevelStart start;
    start.levelLoaded = true;
    if (!play) return start;
    playLoadedLevel(path);
    start.gameRunning = true;
    return start;
}

void playLoadedLevel(const std::string& path) {
    world.controlledClient = world.clientStates.empty() ? nullptr : world.clientStates.front().get();
    // The controlled client is set for any path, but the start camera and the level-start event
    // apply only to .lvl files.
    if (!hasLevelExtension(path)) return;
    if (world.controlledClient) copyStartCamera(*world.controlledClient);
    if (world.level) sendEventToTree(*world.level, kOnLevelStart);
    // A level started this way is saved as a savegame from now on.
    levelFile.isSavegame = true;
}
