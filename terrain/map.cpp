// The terrain model: the height query, loading and making maps, the lake flood fill, the
// minimap and discarding the map.

#include <cmath>
#include <new>

#include "files/filesystem.h"
#include "images/bitmap.h"
#include "terrain/terrain.h"
#include "text/fatal.h"
#include "text/growbuffer.h"

// The single terrain model that every function in these files reads and writes; FreeMap resets it
// by assigning a fresh Terrain.
Terrain terrain;

namespace {

// Packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, the same layout that
// readColour and colourWords build.
constexpr uint32_t kNewMapFog = 159u << 16 | 197u << 8 | 230u;
constexpr uint32_t kNewMapSun = 0xFFFFFF;
constexpr const char* kNewMapSky = "Maps\\Sky Textures\\Bright Cloudy Blue Sky\\";

// The file name after the last backslash or slash.
std::string_view fileNameOf(std::string_view path) {
    // find_last_of accepts either separator, so "Maps\a.snr" and "Maps/a.snr" both give "a.snr"; a
    // path with neither is returned whole.
    size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view withoutExtension(std::string_view name) {
    // rfind gives npos when there is no dot, and substr(0, npos) then keeps the whole name.
    return name.substr(0, name.rfind('.'));
}

// Every map has an LTTT file name: its file name with the extension replaced by "lttt".
std::string ltttPathFor(std::string_view path) {
    // Only the file name is kept, so "Maps\Foo\foo.snr" and "foo.qxm" both give
    // "Maps\Map_Textures\foo.lttt".
    return "Maps\\Map_Textures\\" + std::string(withoutExtension(fileNameOf(path))) + ".lttt";
}

bool isQxmPath(std::string_view path) {
    size_t dot = path.rfind('.');
    return dot != std::string_view::npos && equalsIgnoringCase(path.substr(dot + 1, 3), "qxm");
}

// ---- Lakes ----

// Whether a tile can take a lake of level L: inside the map, not under a lake at least as high,
// and one of its corners below L.
bool canTakeLake(int64_t column, int64_t row, float level) {
    // Indices arrive as int64 so that floodLake can probe one past either edge, and pass
    // tileNumber's -1, without wrapping; those are rejected here before any conversion to
    // uint32_t.
    if (column < 0 || row < 0 || column >= terrain.width || row >= terrain.height) return false;
    const Tile& tile = terrain.tile(uint32_t(column), uint32_t(row));
    // This rejects tiles the current flood has already marked, whose waterLevel equals level, and
    // that is what makes floodLake finish; a tile under a lower lake can still be taken over.
    if (tile.lake >= 0 && tile.waterLevel >= level) return false;
    uint32_t c = uint32_t(column), r = uint32_t(row);
    // Corners c + 1 and r + 1 exist because the corner grid is one larger than the tile grid in
    // each direction.
    return terrain.cornerHeight(c, r) < level || terrain.cornerHeight(c + 1, r) < level ||
           terrain.cornerHeight(c, r + 1) < level || terrain.cornerHeight(c + 1, r + 1) < level;
}

void markLake(uint32_t column, uint32_t row, float level, int32_t lake) {
    Tile& tile = terrain.tile(column, row);
    tile.waterLevel = level;
    tile.lake = lake;
    // submerged needs all four corners strictly below the level, while canTakeLake needs only one,
    // so a shore tile belongs to the lake without being submerged.
    tile.submerged =
        level > terrain.cornerHeight(column, row) && level > terrain.cornerHeight(column + 1, row) &&
        level > terrain.cornerHeight(column, row + 1) && level > terrain.cornerHeight(column + 1, row + 1);
}

// Span fill from the seed with a stack of its own: a lake over a large map spans many rows.
void floodLake(int64_t seedColumn, int64_t seedRow, float level, int32_t lake) {
    struct Seed {
        int64_t column, row;
    };
    std::vector<Seed> pending{{seedColumn, seedRow}};
    while (!pending.empty()) {
        Seed seed = pending.back();
        pending.pop_back();
        // Seeds may name tiles outside the map or tiles already filled; they are discarded here
        // when popped instead of being checked when pushed.
        if (!canTakeLake(seed.column, seed.row, level)) continue;
        int64_t left = seed.column, right = seed.column;
        markLake(uint32_t(seed.column), uint32_t(seed.row), level, lake);
        // The row grows both ways from the seed until a tile fails canTakeLake; left and right end
        // as the first and last marked columns.
        while (canTakeLake(left - 1, seed.row, level))
            markLake(uint32_t(--left), uint32_t(seed.row), level, lake);
        while (canTakeLake(right + 1, seed.row, level))
            markLake(uint32_t(++right), uint32_t(seed.row), level, lake);
        // Every column of the span seeds the rows above and below, which reaches tiles connected
        // through only part of the span.
        for (int64_t column = left; column <= right; ++column) {
            pending.push_back({column, seed.row + 1});
            pending.push_back({column, seed.row - 1});
        }
    }
}

// The integer part of a float as a tile number; values beyond any map become -1.
int64_t tileNumber(float value) {
    // Truncation toward zero makes values between -1 and 0 count as tile 0; NaN fails both
    // comparisons and gives -1, as do values of kMaxMapSide and above.
    double whole = std::trunc(double(value));
    return whole >= 0.0 && whole < double(kMaxMapSide) ? int64_t(whole) : -1;
}

}  // namespace

uint32_t terrainFogColour() {
    return terrain.fogColour;
}

// World units are 5 per tile, x is offset by the edge and z grows upward from the bottom row, and
// the result blends the four corner heights around the point. Example: width = height = 10, edge
// 2, x 7.5, z 12.5 give cx 3.5 and rz 5.5, so corners (3,5) to (4,6) weigh one quarter each.
float GetHeight(float x, float z) {
    if (!terrain.loaded()) return 0.0f;
    float cx = x / 5.0f + float(terrain.edge);
    float rz = float(terrain.height) - (float(terrain.edge) + z / 5.0f);
    // Written so that a NaN ends up at 0 rather than in a conversion to an integer.
    float maxX = float(terrain.width) - 0.001f, maxZ = float(terrain.height) - 0.001f;
    if (!(cx > 0.0f)) cx = 0.0f;
    if (cx > maxX) cx = maxX;
    if (!(rz > 0.0f)) rz = 0.0f;
    if (rz > maxZ) rz = maxZ;
    // Clamping to just under width and height keeps c + 1 and r + 1 inside the corner grid, whose
    // rows are width + 1 floats long.
    uint32_t c = uint32_t(cx), r = uint32_t(rz);
    float fx = cx - float(c), fz = rz - float(r);
    const float* row0 = terrain.heights.data() + size_t(r) * (terrain.width + 1) + c;
    const float* row1 = row0 + terrain.width + 1;
    return (fx * row0[1] + (1.0f - fx) * row0[0]) * (1.0f - fz) + fz * (fx * row1[1] + (1.0f - fx) * row1[0]);
}

void checkMapSize(int64_t width, int64_t height, const char* name) {
    // The || stops at the first failing test, so the 64-bit product is formed only once both sides
    // are bounded and cannot overflow.
    if (width < 1 || height < 1 || width > kMaxMapSide || height > kMaxMapSide ||
        uint64_t(width) * uint64_t(height) > kMaxMapTiles)
        FatalError(
            "The map \"%s\" has %lld x %lld tiles; maps of 1 to %u tiles a side and at most %llu tiles "
            "are supported.",
            name, static_cast<long long>(width), static_cast<long long>(height), kMaxMapSide,
            static_cast<unsigned long long>(kMaxMapTiles));
}

void allocateMap(uint32_t width, uint32_t height) {
    // A 2 by 3 map has 6 tiles and 3 × 4 = 12 corners.
    size_t corners = size_t(width + 1) * size_t(height + 1);
    try {
        // Every tile and height is reset, so nothing carries over from a previous map of the same
        // size.
        terrain.tiles.assign(size_t(width) * height, Tile{});
        terrain.heightValues.assign(corners, 0);
        terrain.heights.assign(corners, 0.0f);
    } catch (const std::bad_alloc&) {
        FatalError("No mem. left for heightmap.");
    }
    // width and height change only after every allocation has succeeded.
    terrain.width = width;
    terrain.height = height;
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t column = 0; column < width; ++column) {
            Tile& tile = terrain.tile(column, row);
            tile.x = int32_t(column);
            tile.z = int32_t(row);
        }
    // The grid points into the storage of heights, so it must be set again after anything
    // reallocates that vector; FreeMap clears it for the same reason.
    terrainHeightGrid = {terrain.heights.data(), int(width + 1), int(height + 1)};
}

void FloodLakes() {
    // Clearing first makes the result independent of earlier floods; lakes then fill in list
    // order, and a later, higher lake takes over tiles from an earlier one while a lower lake
    // cannot.
    for (Tile& tile : terrain.tiles) {
        tile.waterLevel = -1.0f;
        tile.lake = -1;
        tile.submerged = 0;
    }
    for (size_t i = 0; i < terrain.lakes.size(); ++i) {
        const Lake& lake = terrain.lakes[i];
        // Lakes are measured from the map's corner, edges included, not from the playable area.
        int64_t column = tileNumber(lake.x / 5.0f);
        // Rows count downward while z grows upward, hence height minus z / 5; a seed off the map
        // becomes -1 and floods nothing.
        int64_t row = tileNumber(float(terrain.height) - lake.z / 5.0f);
        floodLake(column, row, lake.level, int32_t(i));
    }
}

void FreeMap() {
    // Parts are freed first, while the tiles they point at still exist, and the grid is cleared
    // because it pointed into the heights being discarded.
    FreeParts();
    terrain = Terrain{};
    terrainHeightGrid = {};
    textureDatabase.clear();
}

void LoadMap(std::string_view path) {
    if (terrain.loaded()) FreeMap();
    std::string lttt = ltttPathFor(path);
    // The LTTT file, when present, is read before the texture database is loaded.
    if (fileExists(lttt)) LoadLttt(lttt);
    LoadTextureDatabase();
    terrain.mapPath = std::string(path);
    terrain.mapName = std::string(withoutExtension(fileNameOf(path)));
    // Any path whose extension is not qxm, case ignored, is read as a scenario.
    if (isQxmPath(path))
        ReadQxm(path);
    else
        ReadScenario(path);
    // BuildParts files tiles under their texture image, so it must follow the reader that sets
    // every texture; FloodLakes needs the heights that were just read.
    BuildParts();
    FloodLakes();
}

void NewMap(uint32_t width, uint32_t height) {
    // The size is checked before the current map is discarded.
    checkMapSize(width, height, kNewMapName);
    FreeMap();
    LoadTextureDatabase();
    TextureEntry* first = textureDatabase.firstTexture();
    // Every tile gets this first texture, so an empty database is fatal before anything is
    // allocated.
    if (!first) FatalError("The map texture database \"%s\" has no textures.", kTextureDatabasePath);
    terrain.heightScale = 0.25f;
    // Edge 0 makes the whole new map the playable area.
    terrain.edge = 0;
    terrain.fogColour = kNewMapFog;
    terrain.sunColour = kNewMapSun;
    terrain.sunVector[0] = terrain.sunVector[1] = terrain.sunVector[2] = 1.0f;
    terrain.skyDirectory = kNewMapSky;
    allocateMap(width, height);
    for (Tile& tile : terrain.tiles) tile.texture = first;
    BuildParts();
    FloodLakes();
}

// The playable area, or the whole map with withEdges, is scaled into a size by size square,
// centred and keeping its aspect ratio. Example: size 128 and a 200 by 100 area give 64 rows of
// 128 columns, starting at row 32.
Bitmap* MakeMinimap(int size, bool withEdges) {
    Bitmap* out = CreateBitmap(size, size, kBitmapR8G8B8);
    int64_t edge = withEdges ? 0 : terrain.edge;
    int64_t areaWidth = int64_t(terrain.width) - 2 * edge, areaHeight = int64_t(terrain.height) - 2 * edge;
    if (areaWidth <= 0 || areaHeight <= 0) return out;  // no playable area: all black
    int64_t rows = size, columns = size;
    if (areaHeight < areaWidth)
        rows = size * areaHeight / areaWidth;
    else
        columns = size * areaWidth / areaHeight;
    int64_t top = size / 2 - rows / 2, left = size / 2 - columns / 2;
    for (int64_t k = 0; k < rows; ++k) {
        uint8_t* pixel = out->pixels + ((top + k) * size + left) * 3;
        // Heights are sampled over the area's areaHeight + 1 corner rows and lakes over its
        // areaHeight tile rows, so k / rows spans each grid from end to end.
        int64_t heightRow = edge + k * (areaHeight + 1) / rows;
        int64_t tileRow = edge + k * areaHeight / rows;
        for (int64_t m = 0; m < columns; ++m, pixel += 3) {
            int64_t heightColumn = edge + m * (areaWidth + 1) / columns;
            int64_t tileColumn = edge + m * areaWidth / columns;
            uint32_t value =
                terrain.heightValues[size_t(heightRow) * (terrain.width + 1) + size_t(heightColumn)];
            pixel[0] = 0;
            // Height values 0 to 255 become 64 to 255, since 255 * 3 >> 2 is 191; the third byte
            // is 255 on any tile that belongs to a lake.
            pixel[1] = uint8_t((value * 3 >> 2) + 64);
            pixel[2] = terrain.tile(uint32_t(tileColumn), uint32_t(tileRow)).lake >= 0 ? 255 : 0;
        }
    }
    return out;
}
