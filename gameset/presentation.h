#pragma once
// Four small kinds of game set definition that present the game rather than rule it: camera paths
// (scripted flights of a client's camera), 3D clips (cinematics; nothing is shown, only their
// follow-up sequence runs), game text windows (paged message boxes with buttons) and footprints (the
// placement origin of buildings). The game set owns one record per declared name; pass 1 reads
// their bodies. Playing them is the camera code's (orders/camera_playback.h) and the game text
// windows' (render/game_text_windows.h).

#include <memory>
#include <string>
#include <vector>

#include "script/script.h"

// One INTERPOLATE_TO line: where the camera flies (its position and orientation) and in how many
// seconds.
struct CCameraPathStep {
    std::unique_ptr<CPosition> position;
    std::unique_ptr<CValue> duration;
};

struct CCameraPath {
    std::string name;
    bool startAtCurrent = false;  // keyframe 0 is where the camera is when the path starts
    bool loop = false;
    std::vector<CCameraPathStep> steps;
    std::unique_ptr<ActionSequence> postPlaySequence;  // null for none
};

struct C3DClip {
    std::unique_ptr<ActionSequence> postClipSequence;  // null for none
};

// What a game text window button does to its window before its sequence runs; -1 for a word that
// is not one of these.
enum GameTextWindowAction { kCloseWindow, kMovePreviousPage, kMoveNextPage, kMoveFirstPage, kWindowActionCount };
extern const char* const kGameTextWindowActions[kWindowActionCount];

struct CGameTextWindow;

struct CGameTextButton {
    CGameTextWindow* window = nullptr;
    int bottomLeftX = 0, bottomLeftY = 0;
    int pixelWidth = 0, pixelHeight = 0;
    std::string text;  // localised
    int windowAction = -1;
    std::unique_ptr<ActionSequence> onClickSequence;  // null for none
};

struct CGameTextWindow {
    std::string name;
    float bottomLeftX = 0.0f, bottomLeftY = 0.0f;
    int pixelWidth = 0;
    bool forceReadAllPages = false;
    bool putAtBottomOfScreen = false;
    std::vector<std::string> pages;  // localised texts
    // Buttons keep their address: each points back to its window.
    std::vector<std::unique_ptr<CGameTextButton>> buttons;
    int currentPage = 0;  // the page shown while the window is up
};

struct CFootprint {
    float origin[2] = {0.0f, 0.0f};  // x, z
};
