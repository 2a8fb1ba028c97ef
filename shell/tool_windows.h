#pragma once
// The editor's tool-window context (Dear ImGui): created once at start-up, fed by the window
// procedure, started each frame and drawn through the renderer.

// Creates the context with the key map, the font (IMGUI_FONT when it can be read, else the
// default one) and the font atlas as a texture of the current renderer.
void createToolWindowContext();
// Whether the context exists: before, the window procedure keeps input to itself.
bool toolWindowsActive();
bool toolWindowsWantKeyboard();
bool toolWindowsWantMouse();
// A left (0) or right (1) button went down or up. The tool windows see it at their next frame,
// a press even when the release came before that frame.
void setToolWindowMouseButton(int button, bool down);
// Starts a tool-window frame with the client size, the time since the previous one and the
// current Ctrl, Shift and Alt states. This and renderToolWindows do nothing before the context
// exists.
void beginToolWindowFrame();
// Ends the frame and draws it (InitImGuiDrawing and the buffer operations).
void renderToolWindows();
// Forgets the context (the program keeps it to the end; tests start afresh).
void destroyToolWindowContext();
