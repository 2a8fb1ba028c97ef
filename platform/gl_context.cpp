// The OpenGL context of the main window, from SDL. GL's own headers are not included here: the
// declarations of platform/gl.h stand for them.

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>

#include "platform/gl.h"
#include "platform/host_allocations.h"
#include "platform/offscreen_gl_local.h"
#include "platform/window.h"

namespace platform {

namespace {
SDL_GLContext context = nullptr;

SDL_Window* mainWindow() {
    return static_cast<SDL_Window*>(hostWindow());
}

// The OpenGL driver is a library loaded at run time, and its blocks stay reachable only while it
// is loaded. In leak-checking builds it stays loaded until the leak check at the very end.
void keepOpenGLDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

bool createGLContext() {
    if (offscreenContextIsCurrent()) return true;
    if (!mainWindow()) return false;
    HostLibraryAllocations driver;
    context = SDL_GL_CreateContext(mainWindow());
    if (!context) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return false;
    }
    if (SDL_GL_MakeCurrent(mainWindow(), context) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return false;
    }
    keepOpenGLDriverLoaded();
    return true;
}

void swapBuffers() {
    if (offscreenContextIsCurrent())
        finishOffscreenFrame();
    else
        SDL_GL_SwapWindow(mainWindow());
}

SwapIntervalResult setSwapInterval(int interval) {
    // Memory has no vertical retrace to wait for.
    if (offscreenContextIsCurrent()) return SwapIntervalResult::Set;
    // Without any of the window system's swap-control extensions the interval cannot be set at all.
    bool supported = SDL_GL_GetProcAddress("glXSwapIntervalEXT") ||
                     SDL_GL_GetProcAddress("glXSwapIntervalMESA") ||
                     SDL_GL_GetProcAddress("glXSwapIntervalSGI") ||
                     SDL_GL_GetProcAddress("wglSwapIntervalEXT") || SDL_GL_GetProcAddress("eglSwapInterval");
    if (!supported) return SwapIntervalResult::Unsupported;
    return SDL_GL_SetSwapInterval(interval) == 0 ? SwapIntervalResult::Set : SwapIntervalResult::Failed;
}

void* glProcAddress(const char* name) {
    if (offscreenContextIsCurrent()) return offscreenProcAddress(name);
    return SDL_GL_GetProcAddress(name);
}

const void* currentGLContext() {
    if (offscreenContextIsCurrent()) return currentOffscreenContext();
    return SDL_GL_GetCurrentContext();
}

void drawableSize(int& width, int& height) {
    width = height = 0;
    if (offscreenContextIsCurrent())
        offscreenSize(width, height);
    else if (mainWindow())
        SDL_GL_GetDrawableSize(mainWindow(), &width, &height);
}

}  // namespace platform
