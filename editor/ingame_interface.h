#pragma once
// The game's side of the editor: the in-game interface (the panels and the command buttons of the
// selection, which Enter toggles), the command cursor of the 3D view, and the mouse in the 3D view
// as a player uses it: a left click selects the object under the mouse (Ctrl adds or removes it, a
// click on nothing clears the selection), a right click gives the current command to the selection.

struct GameCursor;
class GEContainer;

// The three panel pictures of the in-game interface.
constexpr const char* kTopPanelPicture = "Interface\\InGame\\Top Panel\\Standard Panel.tga";
constexpr const char* kBottomLeftPanelPicture = "Interface\\InGame\\Bottom_Left_Panel.tga";
constexpr const char* kBottomRightPanelPicture = "Interface\\InGame\\Bottom_Right_Panel.tga";

// Once the game set is loaded and the GUI root exists: one hidden picture button per command, in
// declaration order, on the root, with the command's three pictures; a click on one executes its
// command for the selection. Makes the panels' textures.
void createCommandButtons();

// The frame's in-game interface for a client area of width × height pixels: with it on, place the
// buttons of the selection's commands (at most six) and draw the three panels over the scene;
// with it off, hide every command button. Needs InitRectDrawing.
void drawInGameInterface(bool on, int width, int height);

// The cursor the 3D view shows this frame, given the default cursor: the command cursor of the
// object under the mouse with gameplay shortcuts on and the mouse free of the tool windows, else
// the default one. Makes its command the current one (none with the default cursor).
GameCursor* chooseFrameCursor(GameCursor* defaultCursor);
// The command a right click would give now, or -1.
int currentCommand();

// The right-click handler of the GUI root (a click that no element of the game's own GUI took); the
// left click is the editor's selection tool.
void rightClickInView(GEContainer* root, int x, int y, void* userData);
