#pragma once
// The window that owns message boxes: none until the main window exists.

namespace platform {
void* messageBoxOwner();
void setMessageBoxOwner(void* sdlWindow);
}  // namespace platform
