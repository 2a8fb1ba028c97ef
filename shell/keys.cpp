#include "shell/keys.h"

#include <cmath>
#include <cstdio>

#include "editor/commands.h"
#include "editor/selection_tool.h"
#include "shell/frame_loop.h"
#include "shell/window.h"

namespace {

using namespace platform;

constexpr float kTurnPerFrame = 0.01f;  // radians
constexpr float kMousePixelsPerRadian = 200.0f;
constexpr float kWheelRisePerNotch = 3.0f;

bool held(int key) {
    return input.keyHeld[key] != 0;
}

float cameraStep() {
    return held(KeyShift) ? 4.0f : 1.0f;
}

// The arrows' direction on the ground, normalised: Up along the camera's horizontal viewing
// direction d, Down against it, Left along (-d.z, d.x), Right along (d.z, -d.x). Zero when the
// arrows cancel out or the camera looks straight down.
// keys: the key state the arrows are read from (held, or pressed).
bool arrowDirection(const CameraPose& camera, const uint8_t* keys, float* dx, float* dz) {
    // The viewing direction is (0, 0, 1) turned by the pitch about x and then by the yaw about y.
    float viewX = -std::cos(camera.pitch) * std::sin(camera.yaw);
    float viewZ = std::cos(camera.pitch) * std::cos(camera.yaw);
    float x = 0.0f, z = 0.0f;
    if (keys[KeyUp]) x += viewX, z += viewZ;
    if (keys[KeyDown]) x -= viewX, z -= viewZ;
    if (keys[KeyLeft]) x -= viewZ, z += viewX;
    if (keys[KeyRight]) x += viewZ, z -= viewX;
    float length = std::sqrt(x * x + z * z);
    if (length < 1e-6f) return false;
    *dx = x / length;
    *dz = z / length;
    return true;
}

}  // namespace

void applyMovementKeys() {
    CameraPose& camera = controlledCamera();
    float step = cameraStep();
    float dx, dz;
    // With Ctrl the arrows move the selection instead of the camera; with aligned movement once
    // per press (and auto-repeat) rather than every frame.
    if (!held(KeyControl) && arrowDirection(camera, input.keyHeld, &dx, &dz)) {
        camera.x += dx * step;
        camera.z += dz * step;
    }
    const uint8_t* selectionKeys = frameState.alignedMovement ? input.keyPressed : input.keyHeld;
    if (held(KeyControl) && arrowDirection(camera, selectionKeys, &dx, &dz)) {
        float objectStep = frameState.alignedMovement ? (held(KeyShift) ? 5.0f : 2.5f) : (held(KeyShift) ? 4.0f : 1.0f);
        moveSelectionBy(dx * objectStep, dz * objectStep);
    }
    if (held(KeyE)) camera.y += step;
    if (held(KeyD)) camera.y -= step;
    if (held(KeyT)) camera.pitch += kTurnPerFrame;
    if (held(KeyG)) camera.pitch -= kTurnPerFrame;
    if (held(KeyU)) camera.yaw += kTurnPerFrame;
    if (held(KeyI)) camera.yaw -= kTurnPerFrame;
}

void runCommandKeys() {
    runChosenMenuItem();
    runEditorKeys(KeyUse::Always);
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

void runGameplayKeys() {
    runEditorKeys(KeyUse::Gameplay);
}
