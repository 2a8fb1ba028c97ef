/*
 * Wraps SDL colour cursors in Cursor handles and records which Cursor the window was last given.
 * createCursor pairs with destroyCursor; destroying the current cursor first returns the window to
 * the system default. Without SDL's video subsystem every Cursor has no host cursor and nothing
 * reaches the window.
 */
#include "platform/cursor.h"

#include <SDL.h>

#include "platform/host_allocations.h"
#include "text/fatal.h"

namespace platform {

struct Cursor {
    SDL_Cursor* host = nullptr;
};

namespace {

Cursor* current = nullptr;

// Memory B8G8R8A8 is a little-endian 0xAARRGGBB word: SDL's ARGB8888.
SDL_Cursor* makeHostCursor(const uint8_t* pixels, int width, int height) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    HostLibraryAllocations hostLibraries;
    // The surface uses pixels in place, with rows width · 4 bytes apart, and is freed once the
    // cursor is made; the cursor's hotspot is the top-left pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Cursor* cursor = surface ? SDL_CreateColorCursor(surface, 0, 0) : nullptr;
    if (!cursor)
        printTrace(
            "WARNING: the window system refused a cursor of %i x %i pixels (%s); the arrow shows instead.\n",
            width, height, SDL_GetError());
    SDL_FreeSurface(surface);
    return cursor;
}

}  // namespace

Cursor* createCursor(const uint8_t* pixels, int width, int height) {
    // A Cursor is returned even when no host cursor could be made; isHostCursor tells the two
    // apart.
    auto* cursor = new Cursor;
    cursor->host = makeHostCursor(pixels, width, height);
    return cursor;
}

void destroyCursor(Cursor* cursor) {
    if (!cursor) return;
    if (current == cursor) setWindowCursor(nullptr);
    if (cursor->host) SDL_FreeCursor(cursor->host);
    delete cursor;
}

void setWindowCursor(Cursor* cursor) {
    // The choice is recorded even without video; a null or hostless Cursor shows the system
    // default.
    current = cursor;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_Cursor* host = cursor && cursor->host ? cursor->host : SDL_GetDefaultCursor();
    if (host) SDL_SetCursor(host);
}

Cursor* windowCursor() {
    return current;
}

bool isHostCursor(const Cursor* cursor) {
    return cursor && cursor->host;
}

}  // namespace platform
