#pragma once
// The main window: its messages, the input state they leave for everyone to read, the message pump
// and the question before quitting.

#include <cstdint>

#include "platform/window.h"

// Written by the window procedure and the message pump, read by the frame loop and the editor.
struct InputState {
    // 1 when a key-down (first press or auto-repeat) arrived during this frame's pump.
    uint8_t keyPressed[platform::kVirtualKeyCount] = {};
    // The key's down state sampled at the start of this frame's pump; all 0 while the window is
    // not active or the tool windows want the keyboard.
    uint8_t keyHeld[platform::kVirtualKeyCount] = {};
    int mouseX = 0, mouseY = 0;  // client pixels of the last mouse message
    bool leftHeld = false, rightHeld = false, middleHeld = false;
    float wheel = 0.0f;  // notches not yet consumed by the frame loop
    bool minimised = false;
};
extern InputState input;

// The window's title and the title line of the one-second timer.
constexpr const char* kProgramName = "orvale";

// Creates and shows the window, starts the one-second title timer, creates the renderer chosen by
// RENDERER (0 null, 2 OpenGL 1, any other value Direct3D 9) and initialises it. Failures are fatal.
void createMainWindow();

// The window procedure: turns one message into input state, tool-window input and actions.
void handleWindowMessage(const platform::Message& message);

// One pump: clears key pressed, samples key held, sleeps while minimised until a message arrives,
// then handles every queued message. A quit message ends the process with its code.
void pumpMessages();

// The close button and the editor's "Quit": before a level is loaded the process ends at once
// with code 0; afterwards the user is asked first, and No keeps the program running.
void confirmQuit();

// The one-second timer: puts the last second's frame count and the ODPF counter in the title.
void updateTitleOnTimer();
