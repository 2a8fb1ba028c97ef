// The parts of the map that terrain drawing visits: blocks of tiles, each listing its tiles per
// texture image so that an image is bound once for all its tiles.

#include <algorithm>

#include "shell/settings.h"
#include "terrain/terrain.h"

namespace {

// Tiles are linked through their own previousInList and nextInList, so a tile sits in one list at
// a time; appending keeps insertion order.
void appendToList(TileList& list, Tile& tile) {
    tile.previousInList = list.last;
    tile.nextInList = nullptr;
    if (list.last)
        list.last->nextInList = &tile;
    else
        list.first = &tile;
    list.last = &tile;
    ++list.count;
}

// The tile must be in this list: the list's ends are updated from the tile's own links, and count
// drops either way.
void removeFromList(TileList& list, Tile& tile) {
    if (tile.previousInList)
        tile.previousInList->nextInList = tile.nextInList;
    else
        list.first = tile.nextInList;
    if (tile.nextInList)
        tile.nextInList->previousInList = tile.previousInList;
    else
        list.last = tile.previousInList;
    tile.nextInList = tile.previousInList = nullptr;
    --list.count;
}

// Lists the part's tiles, row by row, by the image of their texture.
void fillPartLists(const MapPart& part, TerrainTileLists& lists) {
    // One list per texture image, indexed by the texture's fileNumber; a negative image count
    // gives no lists.
    lists.images.assign(size_t(std::max(textureDatabase.imageCount(), 0)), TileList{});
    // Rows are visited top to bottom, so each image's list runs row by row.
    for (int32_t row = part.z; row < part.z + part.h; ++row)
        for (int32_t column = part.x; column < part.x + part.w; ++column) {
            Tile& tile = terrain.tile(uint32_t(column), uint32_t(row));
            // This back pointer lets setTileTexture find the part's lists when the tile's texture
            // changes.
            tile.lists = &lists;
            appendToList(lists.images[size_t(tile.texture->fileNumber)], tile);
        }
}

}  // namespace

void BuildParts() {
    FreeParts();
    if (!terrain.loaded()) return;
    // A part's strip is indexed with 16 bits, so (pw + 1) × (ph + 1) corners must stay below 65536.
    int pw = std::clamp(settings.mapMaxPartSize[0], 1, kMaxPartSide);
    int ph = std::clamp(settings.mapMaxPartSize[1], 1, kMaxPartSide);
    terrain.partWidth = pw;
    terrain.partHeight = ph;
    // Counts round up so that the parts cover the map: width 100 with pw 32 gives 4 parts across,
    // the last one 4 tiles wide.
    terrain.partsAcross = int((terrain.width + uint32_t(pw) - 1) / uint32_t(pw));
    terrain.partsDown = int((terrain.height + uint32_t(ph) - 1) / uint32_t(ph));
    size_t count = size_t(terrain.partsAcross) * size_t(terrain.partsDown);
    terrain.parts.assign(count, MapPart{});
    terrain.partLists.clear();
    for (int pr = 0; pr < terrain.partsDown; ++pr)
        for (int pc = 0; pc < terrain.partsAcross; ++pc) {
            MapPart& part = terrain.parts[size_t(pr) * size_t(terrain.partsAcross) + size_t(pc)];
            part.x = pc * pw;
            part.z = pr * ph;
            part.w = std::min(pw, int(terrain.width) - part.x);
            part.h = std::min(ph, int(terrain.height) - part.z);
            // The lists are held by unique_ptr, so the pointer kept in part.tileLists stays valid
            // as partLists grows.
            terrain.partLists.push_back(std::make_unique<TerrainTileLists>());
            part.tileLists = terrain.partLists.back().get();
            fillPartLists(part, *part.tileLists);
            // Without a renderer the parts and their lists are still built.
            if (renderer) renderer->CreateMapPart(&part, part.x, part.z, part.w, part.h);
        }
}

void FreeParts() {
    // Renderer parts are freed while the parts they were made for still exist.
    if (renderer)
        for (MapPart& part : terrain.parts) renderer->FreeMapPart(&part);
    terrain.parts.clear();
    terrain.partLists.clear();
    terrain.partsAcross = terrain.partsDown = 0;
    // With lists and links cleared, setTileTexture leaves the lists alone until BuildParts runs
    // again.
    for (Tile& tile : terrain.tiles) {
        tile.lists = nullptr;
        tile.nextInList = tile.previousInList = nullptr;
    }
}

void setTileTexture(Tile& tile, TextureEntry* texture) {
    // When parts exist the tile moves from the old image's list to the end of the new one's, so
    // texture must then be non-null.
    if (tile.lists && tile.texture) {
        removeFromList(tile.lists->images[size_t(tile.texture->fileNumber)], tile);
        appendToList(tile.lists->images[size_t(texture->fileNumber)], tile);
    }
    tile.texture = texture;
}
