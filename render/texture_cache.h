#pragma once
// The texture cache: every texture made from a file, by file name, for the whole run.

#include <string_view>

#include "render/renderer.h"

// The texture of an image file (game path), made on first request with CreateTexture(mipmaps)
// and cached under the requested name, letter case ignored; a file that does not exist gives the
// built-in "netexfb.tga" picture instead. Never freed. Without a renderer it returns 0 and caches
// nothing. A damaged image file is fatal.
TextureHandle GetTexture(std::string_view name, int mipmaps);
// The number of cached textures.
int cachedTextureCount();
// Forgets every cached texture without freeing it (the program never does; tests start afresh).
void forgetTextures();
