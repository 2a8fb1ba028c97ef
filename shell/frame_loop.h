#pragma once
// The frame loop: one pass draws the frame, pumps the messages and applies the keys and the mouse.

#include <cstdint>
#include <string>

#include "render/camera.h"

struct GameCursor;

// The cursor pictures start-up loads once a level is loaded.
constexpr const char* kDefaultCursorPicture = "Interface\\C_DEFAULT.TGA";
constexpr const char* kRepairCursorPicture = "Interface\\C_Repair.tga";

// The editor's own camera, used while no client is controlled (its third angle stays 0).
using FreeCamera = CameraPose;

// A line for the status bar that disappears after its duration (real milliseconds).
struct TimedNotice {
    std::string text;
    uint32_t setAt = 0;
    uint32_t duration = 0;
    bool exists = false;
};

struct FrameState {
    int framesLastSecond = 0;
    int objectsDrawnThisFrame = 0;  // ODPF: counted by scene drawing, reset each drawn frame
    bool gameRunning = false;
    bool inGameInterface = false;
    TimedNotice notice;
    std::string selectionSummary;  // the editor's line about the selection; empty for none
    bool tooltips = false;         // the editor's "Show object tooltips"
    std::string tooltipText;       // of the object under the mouse, in the font's text; empty for none
    bool menuBarVisible = true;
    bool alignedMovement = false;
    bool levelLoaded = false;  // from now on closing the window asks first
    FreeCamera freeCamera;
    GameCursor* defaultCursor = nullptr;  // null until a level is loaded
    GameCursor* repairCursor = nullptr;
    // Mouse camera: whether the drag has its first position yet, and the last position.
    bool mouseCameraDragging = false;
    int mouseCameraX = 0, mouseCameraY = 0;
};
extern FrameState frameState;

// Replaces the timed notice of the status line.
void showNotice(const char* text, uint32_t durationMs);

// One pass of the frame loop.
// The tooltip text is the definition's tooltip of the object the scene found under the mouse,
// none without one.
void takeTooltipOfHoveredObject();
void runFramePass();
// Runs frame passes until the process ends; never returns.
[[noreturn]] void runFrameLoop();

// The frame's drawing: nothing of it happens while the window is minimised.
void drawFrame();
// The camera the frame is drawn from and the key and mouse controls move: the controlled client's,
// or the free camera while no client is controlled.
CameraPose& controlledCamera();
