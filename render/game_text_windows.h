#pragma once
// The game text windows: one window of the game's own GUI (render/gui.h) per GAME_TEXT_WINDOW of
// the game set, made once the game set is loaded, shown and hidden by scripts, paged by their
// buttons, whose sequences run for the local player. The windows live under the GUI root; the
// definitions keep which page is shown.

#include <string>
#include <vector>

struct CGameTextWindow;
struct CGameTextButton;
class GEWindow;
class GEStaticText;
class GETextButton;

// The elements made for one definition.
struct GameTextWindowElements {
    CGameTextWindow* definition = nullptr;
    GEWindow* window = nullptr;
    GEStaticText* page = nullptr;
    std::vector<GETextButton*> buttons;  // one per button of the definition, in order
};

// Makes the windows of the loaded game set's definitions, in declaration order, under the GUI
// root, all hidden; the windows made by an earlier call are removed first. Nothing without a root.
// Called again whenever a game set is loaded: the buttons point at the definitions.
void CreateGameTextWindows();
// The windows made, one per definition in declaration order; empty before CreateGameTextWindows.
const std::vector<GameTextWindowElements>& gameTextWindows();
// The elements of the definition's window, or null when none was made for it.
GameTextWindowElements* gameTextWindowOf(const CGameTextWindow& definition);

// Shows the window on page 0, at the bottom middle of the screen (SCREEN_SIZE), unless it is up
// already: then its page and place stay.
void ShowGameTextWindow(CGameTextWindow& definition);
void HideGameTextWindow(CGameTextWindow& definition);
void HideAllGameTextWindows();
// Whether the definition's window is up.
bool gameTextWindowShown(const CGameTextWindow& definition);
// Shows page i of the definition's text (the current page := i).
void showGameTextPage(CGameTextWindow& definition, int page);
// What a press of the button does: its window action, then its ON_CLICK_SEQUENCE with `self` = the
// object with id 1027.
void clickGameTextButton(CGameTextButton& button);
