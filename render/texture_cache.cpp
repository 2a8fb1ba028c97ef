/*
 * Keeps one texture per file name for the whole run. GetTexture looks up the lower-cased name in
 * indexByName, which gives a position in textures. On a miss it loads the bitmap, creates the
 * texture and records both. forgetTextures empties the two together so the positions stay in step.
 */
#include "render/texture_cache.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "files/filesystem.h"
#include "images/bitmap.h"
#include "text/growbuffer.h"

namespace {

constexpr const char* kMissingTexture = "netexfb.tga";

struct CachedTexture {
    std::string name;
    TextureHandle handle;
};

// The cache in request order, with an index of the lower-cased names.
std::vector<CachedTexture> textures;
std::unordered_map<std::string, size_t> indexByName;

}  // namespace

TextureHandle GetTexture(std::string_view name, int mipmaps) {
    if (!renderer) return 0;
    std::string key = toLowerAscii(name);
    auto found = indexByName.find(key);
    if (found != indexByName.end()) return textures[found->second].handle;

    // A missing file is loaded as kMissingTexture but cached under the requested name, so later
    // requests for that name skip the file check.
    BitmapPtr bitmap(LoadBitmap(fileExists(name) ? name : std::string_view(kMissingTexture)));
    TextureHandle handle = renderer->CreateTexture(bitmap.get(), mipmaps);
    indexByName.emplace(std::move(key), textures.size());
    textures.push_back({std::string(name), handle});
    return handle;
}

int cachedTextureCount() {
    return int(textures.size());
}

void forgetTextures() {
    textures.clear();
    indexByName.clear();
}
