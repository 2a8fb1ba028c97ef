/*
 * Holds the window that message boxes belong to, as an untyped pointer.
 */
#include "platform/window_owner.h"

namespace platform {
namespace {
void* owner = nullptr;
}
void* messageBoxOwner() {
    return owner;
}
void setMessageBoxOwner(void* sdlWindow) {
    owner = sdlWindow;
}
}  // namespace platform
