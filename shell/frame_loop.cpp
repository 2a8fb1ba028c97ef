#include "shell/frame_loop.h"

#include <algorithm>
#include <cstdio>

#include "editor/ingame_interface.h"
#include "editor/commands.h"
#include "editor/selection_tool.h"
#include "editor/terrain_editor.h"
#include "gameset/gameset.h"
#include "orders/game_time.h"
#include "platform/system.h"
#include "render/cursor.h"
#include "render/font.h"
#include "render/gui.h"
#include "render/renderer.h"
#include "render/scene.h"
#include "shell/keys.h"
#include "shell/settings.h"
#include "shell/tool_windows.h"
#include "shell/window.h"
#include "world/world.h"

FrameState frameState;

namespace {

constexpr int kStatusLineHeight = 20;
constexpr uint32_t kNoticeColor = 0xC0800000;
constexpr uint32_t kSummaryColor = 0xC0000080;  // the selection summary's band and the tooltip
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int kTimeAndCameraTop = 60;
constexpr int kFrameRateFromRight = 188;

// A notice is freed once its time is up, whether or not it was ever drawn.
void expireNotice() {
    TimedNotice& notice = frameState.notice;
    if (notice.exists && platform::ticks() - notice.setAt >= notice.duration) notice = TimedNotice{};
}

// The notice, or else the selection summary, on a band along the bottom of the window.
void drawStatusLine() {
    expireNotice();
    if (frameState.inGameInterface) return;
    bool notice = frameState.notice.exists;
    const std::string& text = notice ? frameState.notice.text : frameState.selectionSummary;
    if (!notice && text.empty()) return;
    int top = settings.screenSize[1] - kStatusLineHeight;
    renderer->NoTexture(0);
    renderer->DrawRect(0, top, settings.screenSize[0], kStatusLineHeight,
                       notice ? kNoticeColor : kSummaryColor, 0.0f, 0.0f, 1.0f, 1.0f);
    DrawText(0, top, text.c_str(), kWhite);
}

// The rubber band from where the drag began to the mouse.
void drawRubberBand() {
    renderer->NoTexture(0);
    renderer->DrawFrame(sceneRequests.dragX, sceneRequests.dragY, input.mouseX - sceneRequests.dragX,
                        input.mouseY - sceneRequests.dragY, kWhite);
}

// SHOW_TIME_OBJ_INFO: game time and the camera below the menu bar.
void drawTimeAndCamera() {
    const FreeCamera& camera = controlledCamera();
    char text[256];
    std::snprintf(text, sizeof text, "current_time = %f\nCamera pos: %.2f %.2f %.2f %.2f %.2f",
                  double(timeManager.currentTime), double(camera.x), double(camera.y), double(camera.z),
                  double(camera.pitch), double(camera.yaw));
    DrawText(0, kTimeAndCameraTop, text, kWhite);
}

// The tooltip of the object under the mouse, below and right of the cursor picture, moved left and
// up as far as it takes to stay inside the window but never past its top-left corner.
void drawTooltip() {
    if (!frameState.tooltips || frameState.tooltipText.empty()) return;
    int width = 0, height = 0;
    MeasureText(frameState.tooltipText.c_str(), &width, &height);
    const GameCursor* cursor = currentGameCursor();
    int x = input.mouseX + (cursor ? cursor->width : 0);
    int y = input.mouseY + (cursor ? cursor->height : 0);
    x = std::max(0, std::min(x, settings.screenSize[0] - width));
    y = std::max(0, std::min(y, settings.screenSize[1] - height));
    renderer->NoTexture(0);
    renderer->DrawRect(x, y, width, height, kSummaryColor, 0.0f, 0.0f, 1.0f, 1.0f);
    DrawText(x, y, frameState.tooltipText.c_str(), kWhite);
}

// SHOW_TIME_OBJ_INFO: the last second's frame count and this frame's drawn objects, top right.
void drawFrameRate() {
    char text[64];
    std::snprintf(text, sizeof text, "FPS: %i - ODPF: %i", frameState.framesLastSecond,
                  frameState.objectsDrawnThisFrame);
    DrawText(settings.screenSize[0] - kFrameRateFromRight, 0, text, kWhite);
}

// The cursor the mouse shows this frame: the repair cursor while a type is armed for placement,
// else the command cursor of what lies under the mouse.
GameCursor* frameCursor() {
    return chooseFrameCursor(frameState.defaultCursor);
}

}  // namespace

void showNotice(const char* text, uint32_t durationMs) {
    frameState.notice = TimedNotice{text, platform::ticks(), durationMs, true};
}

CameraPose& controlledCamera() {
    return world.controlledClient ? world.controlledClient->camera : frameState.freeCamera;
}

void drawFrame() {
    frameState.objectsDrawnThisFrame = 0;
    renderer->BeginDrawing();
    DrawScene(SceneFrame{controlledCamera(), input.mouseX, input.mouseY, settings.screenSize[0], settings.screenSize[1]});
    frameState.objectsDrawnThisFrame = scenePicking.objectsDrawn;
    renderer->InitRectDrawing();
    drawInGameInterface(frameState.inGameInterface, settings.screenSize[0], settings.screenSize[1]);
    if (sceneRequests.dragging) drawRubberBand();
    if (!frameState.inGameInterface && settings.showTimeObjInfo) drawTimeAndCamera();
    drawGui();
    drawTooltip();
    beginToolWindowFrame();
    if (toolWindowsActive() && frameState.levelLoaded) {
        if (frameState.menuBarVisible) drawMainMenu();
        drawEditorWindows();
    }
    renderToolWindows();
    renderer->InitRectDrawing();
    drawStatusLine();
    if (settings.showTimeObjInfo) drawFrameRate();
    if (GameCursor* cursor = frameCursor()) SetGameCursor(cursor);
    DrawGameCursor(input.mouseX, input.mouseY);
    renderer->EndDrawing();
}

void takeTooltipOfHoveredObject() {
    const GameObject* hovered = resolve(scenePicking.hovered);
    const CObjectDefinition* definition = hovered ? hovered->definition : nullptr;
    frameState.tooltipText = definition && definition->tooltip ? *definition->tooltip : std::string();
}

void runFramePass() {
    // The 0 key steps a paused game by one frame; pressed while it runs, the frame is not doubled.
    // While the game stands, each pass restarts the real clock, so that a step covers one frame
    // and not all the time since the game stopped.
    if (frameState.gameRunning || input.keyPressed[platform::Key0])
        gameUpdate();
    else
        resetRealClock();
    if (!input.minimised) drawFrame();
    pumpMessages();
    takeTooltipOfHoveredObject();
    if (input.keyPressed[platform::KeyEnter]) frameState.inGameInterface = !frameState.inGameInterface;
    applyMovementKeys();
    runCommandKeys();
    applyMouseCamera();
    endRubberBandWhenReleased();
    updateTerrainTool();
    if (settings.enableGameplayShortcuts) runGameplayKeys();
}

void runFrameLoop() {
    for (;;) runFramePass();
}
