#pragma once
// Where Dear ImGui put things in the frame just drawn, for tests that click as a user would.

#include <imgui.h>

// The middle of the row-th line (from 0) that the list inside the named window shows: the list is
// the window's child, its lines one text line and the item spacing apart. Throws when the window or
// its list was not drawn.
ImVec2 listLineCentre(const char* windowName, int row);

// The middle of the row-th line (from 0) of items in the named window itself, such as a menu's items.
ImVec2 itemLineCentre(const char* windowName, int row);

// The middle of a button of the given label width at the left of the named window's last row.
ImVec2 lastRowButtonCentre(const char* windowName, float buttonWidth);
