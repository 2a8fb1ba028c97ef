// The OpenGL context of the main window, from SDL. GL's own headers are not included here: the
// declarations of platform/gl.h stand for them.

#include <SDL.h>

#include <cstdio>

#include "platform/gl.h"
#include "platform/window.h"

namespace platform {

namespace {
SDL_GLContext context = nullptr;

SDL_Window* mainWindow() {
    return static_cast<SDL_Window*>(hostWindow());
}
}  // namespace

bool createGLContext() {
    if (!mainWindow()) return false;
    context = SDL_GL_CreateContext(mainWindow());
    if (!context) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return false;
    }
    if (SDL_GL_MakeCurrent(mainWindow(), context) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void swapBuffers() {
    SDL_GL_SwapWindow(mainWindow());
}

SwapIntervalResult setSwapInterval(int interval) {
    // Without any of the window system's swap-control extensions the interval cannot be set at all.
    bool supported = SDL_GL_GetProcAddress("glXSwapIntervalEXT") ||
                     SDL_GL_GetProcAddress("glXSwapIntervalMESA") ||
                     SDL_GL_GetProcAddress("glXSwapIntervalSGI") ||
                     SDL_GL_GetProcAddress("wglSwapIntervalEXT") || SDL_GL_GetProcAddress("eglSwapInterval");
    if (!supported) return SwapIntervalResult::Unsupported;
    return SDL_GL_SetSwapInterval(interval) == 0 ? SwapIntervalResult::Set : SwapIntervalResult::Failed;
}

void* glProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

}  // namespace platform
