/*
 * Creates the main window and its renderer, and turns window messages into the shared input record
 * and the tool windows' input. handleWindowMessage is given to createWindow as the window
 * procedure, and pumpMessages dispatches the queued messages after it has cleared the key presses
 * and sampled the held keys. Key, button and wheel input is offered to the tool windows first; the
 * game's input and GUI get only what the tool windows do not capture. A resize writes the new
 * client size into settings.screenSize and resets the renderer, and the one-second timer puts the
 * frame count in the title.
 */
#include "shell/window.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "platform/system.h"
#include "render/gui.h"
#include "render/renderer.h"
#include "render/renderer_d3d9.h"
#include "render/renderer_null.h"
#include "render/renderer_ogl1.h"
#include "shell/frame_loop.h"
#include "shell/settings.h"
#include "shell/tool_windows.h"
#include "text/fatal.h"

InputState input;

namespace {

constexpr uint32_t kTitleTimerMs = 1000;

enum class RendererKind { Null, Direct3D9, OpenGL1 };

RendererKind chosenRenderer() {
    switch (settings.renderer) {
        case 0:
            return RendererKind::Null;
        case 2:
            return RendererKind::OpenGL1;
        default:
            return RendererKind::Direct3D9;
    }
}

IRenderer* makeRenderer(RendererKind kind) {
    switch (kind) {
        case RendererKind::Null:
            return new NULLRenderer;
        case RendererKind::OpenGL1:
            return new OGL1Renderer;
        case RendererKind::Direct3D9:
            break;
    }
    return new D3D9Renderer;
}

void onSize(const platform::Message& message) {
    // Minimising leaves screenSize and the renderer as they were; pumpMessages then waits for
    // messages instead of running frames on.
    if (message.sizeKind == platform::SizeKind::Minimised) {
        input.minimised = true;
        return;
    }
    input.minimised = false;
    // An unchanged size, such as 800 x 600 again after restoring from minimised, does not reset
    // the renderer.
    if (message.x == settings.screenSize[0] && message.y == settings.screenSize[1]) return;
    settings.screenSize[0] = message.x;
    settings.screenSize[1] = message.y;
    // A message handled before makeRenderer has run finds renderer null.
    if (renderer) renderer->Reset();
}

void onKeyDown(const platform::Message& message) {
    int key = message.key;
    // Keys outside the table are dropped, so they index neither KeysDown nor keyPressed.
    if (key < 0 || key >= platform::kVirtualKeyCount) return;
    // While the tool windows want the keyboard, a key goes to them alone and the game sees no
    // press.
    if (toolWindowsWantKeyboard()) {
        ImGui::GetIO().KeysDown[key] = true;
        return;
    }
    input.keyPressed[key] = 1;
}

void onKeyUp(const platform::Message& message) {
    int key = message.key;
    if (key < 0 || key >= platform::kVirtualKeyCount) return;
    // Releases go to both sides, so a key pressed before the keyboard focus moved is left down in
    // neither.
    if (toolWindowsActive()) ImGui::GetIO().KeysDown[key] = false;
    input.keyPressed[key] = 0;
}

void onCharacter(const platform::Message& message) {
    if (message.character < 0x10000 && toolWindowsWantKeyboard())
        ImGui::GetIO().AddInputCharacter(message.character);
}

void onMouseMove(const platform::Message& message) {
    input.mouseX = message.x;
    input.mouseY = message.y;
    if (toolWindowsActive()) ImGui::GetIO().MousePos = ImVec2(float(message.x), float(message.y));
    guiMouseMove(message.x, message.y);
}

// Left and right buttons: the tool windows see every change, the game's own elements only what
// the tool windows do not take (the right button's release goes to nobody).
void onButton(const platform::Message& message, int guiButton, bool down, bool& held) {
    input.mouseX = message.x;
    input.mouseY = message.y;
    bool left = guiButton == 0;
    // A drag of the game's GUI ends on any left release, even one the tool windows take.
    if (left && !down) stopGuiDrag();
    if (toolWindowsActive()) {
        setToolWindowMouseButton(guiButton, down);
        // When the tool windows capture the mouse, the held flag keeps its old value and the
        // game's GUI sees nothing.
        if (toolWindowsWantMouse()) return;
    }
    held = down;
    if (left && down)
        guiLeftButtonDown(message.x, message.y);
    else if (left)
        guiLeftButtonUp(message.x, message.y);
    else if (down)
        guiRightButtonDown(message.x, message.y);
}

void onMiddleButton(const platform::Message& message, bool down) {
    input.mouseX = message.x;
    input.mouseY = message.y;
    input.middleHeld = down;
}

void onWheel(const platform::Message& message) {
    // A delta of 120 is one notch: -240 gives -2.0, two notches towards the user.
    float notches = float(message.wheelDelta) / 120.0f;
    if (toolWindowsActive()) ImGui::GetIO().MouseWheel += notches;
    if (!toolWindowsWantMouse()) input.wheel += notches;
}

}  // namespace

void createMainWindow() {
    RendererKind kind = chosenRenderer();
    platform::WindowDescription description;
    description.title = kProgramName;
    description.clientWidth = settings.screenSize[0];
    description.clientHeight = settings.screenSize[1];
    description.fullscreen = settings.fullscreen != 0;
    description.openGL = kind != RendererKind::Null;  // Direct3D 9 draws through OpenGL too
    platform::createWindow(description, handleWindowMessage);
    // Full screen without a display mode of that size fills the screen at the desktop's size.
    platform::windowClientSize(settings.screenSize[0], settings.screenSize[1]);
    platform::startTimer(kTitleTimerMs, updateTitleOnTimer);
    renderer = makeRenderer(kind);
    renderer->Init();
}

void handleWindowMessage(const platform::Message& message) {
    using platform::MessageKind;
    switch (message.kind) {
        case MessageKind::Destroy:
            // The quit message this posts is caught by the next pump, which ends the process with
            // its code.
            platform::postQuitMessage(0);
            return;
        case MessageKind::Size:
            onSize(message);
            return;
        case MessageKind::Paint:
            return;  // drawing happens only in the frame loop
        case MessageKind::Close:
            // Close is not passed to the default procedure, so the window stays unless the user
            // agrees to quit.
            confirmQuit();
            return;
        case MessageKind::EraseBackground:
            return;  // the frame covers the whole client area
        case MessageKind::KeyDown:
            onKeyDown(message);
            return;
        case MessageKind::KeyUp:
            onKeyUp(message);
            return;
        case MessageKind::Character:
            onCharacter(message);
            return;
        case MessageKind::SystemCommand:
            // Alt or F10 alone would open the window menu and stop the frame loop.
            if (message.command == platform::SystemCommandKind::KeyMenu) return;
            platform::defaultWindowProcedure(message);
            return;
        case MessageKind::MouseMove:
            onMouseMove(message);
            return;
        case MessageKind::LeftButtonDown:
            onButton(message, 0, true, input.leftHeld);
            return;
        case MessageKind::LeftButtonUp:
            onButton(message, 0, false, input.leftHeld);
            return;
        case MessageKind::RightButtonDown:
            onButton(message, 1, true, input.rightHeld);
            return;
        case MessageKind::RightButtonUp:
            onButton(message, 1, false, input.rightHeld);
            return;
        case MessageKind::MiddleButtonDown:
            onMiddleButton(message, true);
            return;
        case MessageKind::MiddleButtonUp:
            onMiddleButton(message, false);
            return;
        case MessageKind::MouseWheel:
            onWheel(message);
            return;
        default:
            platform::defaultWindowProcedure(message);
            return;
    }
}

void pumpMessages() {
    // Presses last one pump: cleared here, then set again by the key-down messages dispatched
    // below.
    std::memset(input.keyPressed, 0, sizeof input.keyPressed);
    uint8_t state[platform::kVirtualKeyCount];
    platform::keyboardState(state);
    // Bit 0x80 of a key's state byte is its down bit.
    bool sample = platform::isWindowActive() && !toolWindowsWantKeyboard();
    for (int key = 0; key < platform::kVirtualKeyCount; ++key)
        input.keyHeld[key] = sample && (state[key] & 0x80);
    // While minimised, the pump sleeps until a message arrives instead of looping without drawing.
    if (input.minimised) platform::waitMessage();
    platform::Message message;
    while (platform::peekMessage(message)) {
        // The quit message is handled here, not dispatched.
        if (message.kind == platform::MessageKind::Quit) platform::exitProcess(message.exitCode);
        platform::dispatchMessage(message);
    }
}

void confirmQuit() {
    if (!frameState.levelLoaded) platform::exitProcess(0);
    platform::MessageAnswer answer =
        platform::messageBox("Do you really want to quit orvale?\nUnsaved changes will be lost!",
                             kProgramName, platform::MessageButtons::YesNo, platform::MessageIcon::Warning);
    if (answer == platform::MessageAnswer::Yes) platform::exitProcess(0);
}

void updateTitleOnTimer() {
    char title[256];
    std::snprintf(title, sizeof title, "%s - FPS: %i - ODPF: %i", kProgramName, framesPresented,
                  frameState.objectsDrawnThisFrame);
    platform::setWindowTitle(title);
    // framesPresented counts the frames since the last tick, so with one tick a second it is the
    // frame rate; it is kept in framesLastSecond and then restarts from 0.
    frameState.framesLastSecond = framesPresented;
    framesPresented = 0;
}
