#include "shell/keys.h"

#include <cmath>
#include <cstdio>

#include "orders/game_time.h"
#include "render/scene.h"
#include "shell/frame_loop.h"
#include "shell/window.h"
#include "terrain/terrain.h"

namespace {

using namespace platform;

constexpr float kTurnPerFrame = 0.01f;  // radians
constexpr float kMousePixelsPerRadian = 200.0f;
constexpr float kWheelRisePerNotch = 3.0f;
constexpr uint32_t kNoticeMs = 3000;

bool held(int key) {
    return input.keyHeld[key] != 0;
}

bool pressed(int key) {
    return input.keyPressed[key] != 0;
}

float cameraStep() {
    return held(KeyShift) ? 4.0f : 1.0f;
}

// The arrows' direction on the ground, normalised: Up along the camera's horizontal viewing
// direction d, Down against it, Left along (-d.z, d.x), Right along (d.z, -d.x). Zero when the
// arrows cancel out or the camera looks straight down.
bool arrowDirection(const CameraPose& camera, float* dx, float* dz) {
    // The viewing direction is (0, 0, 1) turned by the pitch about x and then by the yaw about y.
    float viewX = -std::cos(camera.pitch) * std::sin(camera.yaw);
    float viewZ = std::cos(camera.pitch) * std::cos(camera.yaw);
    float x = 0.0f, z = 0.0f;
    if (held(KeyUp)) x += viewX, z += viewZ;
    if (held(KeyDown)) x -= viewX, z -= viewZ;
    if (held(KeyLeft)) x -= viewZ, z += viewX;
    if (held(KeyRight)) x += viewZ, z -= viewX;
    float length = std::sqrt(x * x + z * z);
    if (length < 1e-6f) return false;
    *dx = x / length;
    *dz = z / length;
    return true;
}

void quit() {
    confirmQuit();
}

void toggleMenuBar() {
    frameState.menuBarVisible = !frameState.menuBarVisible;
}

// "Show terrain" (on at start): the terrain, its lakes and markers are drawn.
void toggleTerrain() {
    sceneRequests.view.showTerrain = !sceneRequests.view.showTerrain;
}

// "Show grid": every tile with the grid texture instead of its own.
void toggleGrid() {
    terrainDrawing.showGrid = !terrainDrawing.showGrid;
}

struct CommandKey {
    int key;
    void (*run)();
};

// In the order the keys are tested each frame.
const CommandKey kCommandKeys[] = {
    {KeyM, toggleTerrain},
    {KeyEscape, quit},
    {KeyBackspace, toggleMenuBar},
    {KeyK, toggleGrid},
};

}  // namespace

void applyMovementKeys() {
    CameraPose& camera = controlledCamera();
    float step = cameraStep();
    float dx, dz;
    // With Ctrl the arrows move the selection instead of the camera.
    if (!held(KeyControl) && arrowDirection(camera, &dx, &dz)) {
        camera.x += dx * step;
        camera.z += dz * step;
    }
    if (held(KeyE)) camera.y += step;
    if (held(KeyD)) camera.y -= step;
    if (held(KeyT)) camera.pitch += kTurnPerFrame;
    if (held(KeyG)) camera.pitch -= kTurnPerFrame;
    if (held(KeyU)) camera.yaw += kTurnPerFrame;
    if (held(KeyI)) camera.yaw -= kTurnPerFrame;
}

void runCommandKeys() {
    for (const CommandKey& command : kCommandKeys)
        if (pressed(command.key)) command.run();
}

void applyMouseCamera() {
    CameraPose& camera = controlledCamera();
    if (input.middleHeld || held(KeyNumpad0)) {
        if (frameState.mouseCameraDragging) {
            camera.pitch -= float(input.mouseY - frameState.mouseCameraY) / kMousePixelsPerRadian;
            camera.yaw -= float(input.mouseX - frameState.mouseCameraX) / kMousePixelsPerRadian;
        }
        frameState.mouseCameraDragging = true;
        frameState.mouseCameraX = input.mouseX;
        frameState.mouseCameraY = input.mouseY;
    } else {
        frameState.mouseCameraDragging = false;
    }
    if (input.wheel != 0.0f) {
        camera.y += kWheelRisePerNotch * input.wheel;
        input.wheel = 0.0f;
    }
}

void changeGameSpeed(float factor) {
    timeManager.gameSpeed *= factor;
    char text[64];
    std::snprintf(text, sizeof text, "Game speed: %g", double(timeManager.gameSpeed));
    showNotice(text, kNoticeMs);
}

void runGameplayKeys() {
    if (pressed(KeyP)) {
        frameState.gameRunning = !frameState.gameRunning;
        // The time the game stood still must not reach game time.
        if (frameState.gameRunning) resetRealClock();
    }
    if (pressed(KeyNumpadAdd)) changeGameSpeed(2.0f);
    if (pressed(KeyNumpadSubtract)) changeGameSpeed(0.5f);
    if (pressed(KeyS) && !held(KeyControl)) showNotice("Press CTRL+S to start the level.", kNoticeMs);
}
