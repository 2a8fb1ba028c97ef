#include "shell/frame_loop.h"

#include "platform/system.h"
#include "render/renderer.h"
#include "render/scene.h"
#include "shell/keys.h"
#include "shell/settings.h"
#include "shell/tool_windows.h"
#include "shell/window.h"

FrameState frameState;

namespace {

constexpr int kStatusLineHeight = 20;
constexpr uint32_t kNoticeColor = 0xC0800000;

// A notice is freed once its time is up, whether or not it was ever drawn.
void expireNotice() {
    TimedNotice& notice = frameState.notice;
    if (notice.exists && platform::ticks() - notice.setAt >= notice.duration) notice = TimedNotice{};
}

void drawStatusLine() {
    expireNotice();
    if (!frameState.notice.exists || frameState.inGameInterface) return;
    renderer->NoTexture(0);
    renderer->DrawRect(0, settings.screenSize[1] - kStatusLineHeight, settings.screenSize[0],
                       kStatusLineHeight, kNoticeColor, 0.0f, 0.0f, 1.0f, 1.0f);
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
    renderer->NoTexture(0);
    beginToolWindowFrame();
    renderToolWindows();
    renderer->InitRectDrawing();
    drawStatusLine();
    renderer->EndDrawing();
}

void runFramePass() {
    if (!input.minimised) drawFrame();
    pumpMessages();
    if (input.keyPressed[platform::KeyEnter]) frameState.inGameInterface = !frameState.inGameInterface;
    applyMovementKeys();
    runCommandKeys();
    applyMouseCamera();
    if (settings.enableGameplayShortcuts) runGameplayKeys();
}

void runFrameLoop() {
    for (;;) runFramePass();
}
