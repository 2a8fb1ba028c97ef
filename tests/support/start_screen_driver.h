#pragma once
// Runs the start screen in-process, one frame at a time, and finds where its widgets are, so that
// tests can click them as a user would.

#include <imgui.h>

#include <string>
#include <vector>

#include "shell/start_screen.h"

class StartScreenDriver {
  public:
    StartScreenDriver();

    // One frame as the program runs it: tool-window frame, window, drawing, message pump.
    StartScreenAction frame();
    // Frames until the window has its size and place (ImGui fits it over the first frames).
    void settle();

    // Client position of the middle of the button "Load", "Play" or "Exit".
    ImVec2 buttonCentre(const char* label) const;
    // Client position of the middle of the row-th listed name.
    ImVec2 listedNameCentre(int row) const;
    std::vector<std::string> listedNames() const;

    StartScreen screen;
};
