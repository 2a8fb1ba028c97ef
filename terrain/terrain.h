#pragma once
// The terrain: one global map of textured tiles over a height grid, with its edge band, lakes,
// light, fog and sky; the map texture database its tiles refer to; the map files (SNR scenario
// files with their TRN tile lists and heightmaps, and QXM maps); and the parts that terrain
// drawing walks.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/matrix.h"
#include "render/renderer.h"
#include "text/growbuffer.h"

struct Bitmap;
struct TextureEntry;
struct TextureGroup;

// ---- Map texture database --------------------------------------------------------------------

enum BorderSide { kNorth, kEast, kSouth, kWest, kBorderSideCount };

// A texture that may lie across one side of another, with the transformation it needs there.
struct BorderEntry {
    TextureEntry* texture;
    int32_t rotation;
    int32_t xflip;
    int32_t zflip;
};

// One list per side; a TEXTURE and its MATCHING entries share one set.
struct BorderLists {
    std::vector<BorderEntry> sides[kBorderSideCount];
};

// A 64 × 64 square of a texture image that tiles are painted with.
struct TextureEntry {
    int32_t id = 0;                      // the number SNR, TRN and QXM files use within the group
    int32_t x = 0, y = 0, w = 0, h = 0;  // pixels in the image, after LTTT redirection
    TextureHandle handle = 0;
    int32_t fileNumber = 0;  // index of the image in the database's distinct image names
    TextureGroup* group = nullptr;
    BorderLists* borders = nullptr;
};

struct TextureGroup {
    std::string name;
    std::vector<std::unique_ptr<TextureEntry>> entries;  // in file order

    // The first entry with that id, or null.
    TextureEntry* find(int32_t id) const;
};

// Packed texture images of one map: squares of source images moved into other images.
struct LtttRedirection {
    uint16_t sourceName;
    uint8_t sourceSquare;
    uint16_t packedName;
    uint8_t packedSquare;
};
struct LtttData {
    std::vector<std::string> packedNames;
    std::vector<std::string> sourceNames;
    std::vector<LtttRedirection> redirections;
};

struct TextureDatabase {
    std::vector<std::unique_ptr<TextureGroup>> groups;  // in file order
    std::vector<std::unique_ptr<BorderLists>> borderLists;
    GrowStringList imageNames;       // distinct image file names, letter case ignored
    std::unique_ptr<LtttData> lttt;  // only while the database loads

    // The first group with exactly that name, or null.
    TextureGroup* findGroup(std::string_view name) const;
    // The number of distinct image files (texture file numbers run below it).
    int imageCount() const { return int(imageNames.count); }
    // The first texture of the first group, or null when there is none.
    TextureEntry* firstTexture() const;
    void clear();
};

extern TextureDatabase textureDatabase;

constexpr const char* kTextureDatabasePath = "Maps\\Map_Textures\\All_Textures.dat";

// Reads "Maps\Map_Textures\All_Textures.dat" in two passes, redirecting squares through the
// LTTT data when LoadLttt ran before; drops the LTTT data afterwards. Fatal for a broken file.
void LoadTextureDatabase();
// Reads the text of a database (zero-terminated) as LoadTextureDatabase does with the file's.
void LoadTextureDatabaseText(const char* text);
// Reads an LTTT file (game path) for the next database load. Fatal for a broken file.
void LoadLttt(std::string_view path);
// The same from bytes; name names the file in messages.
void decodeLttt(const uint8_t* bytes, size_t size, const char* name);

// ---- Terrain model ---------------------------------------------------------------------------

constexpr int kTileSize = 5;  // world units of one tile side
// The largest map we accept from a file or the editor: each side at most kMaxMapSide tiles and at
// most kMaxMapTiles tiles in all, so that a damaged size never asks for gigabytes.
constexpr uint32_t kMaxMapSide = 4096;
constexpr uint64_t kMaxMapTiles = 2048ull * 2048ull;
constexpr size_t kMaxMapPathLength = 254;
constexpr size_t kMaxSkyDirectoryLength = 255;
constexpr const char* kNewMapName = "orvale_NewMap";

struct Lake {
    float x, level, z;  // measured from the map's corner, edges included
};

struct TerrainTileLists;

struct Tile {
    TextureEntry* texture = nullptr;
    uint8_t rotation = 0;  // quarter turns, 0 to 3
    uint8_t xflip = 0;
    uint8_t zflip = 0;
    int32_t x = 0, z = 0;               // its own column and row
    TerrainTileLists* lists = nullptr;  // its part's per-image tile lists
    Tile* nextInList = nullptr;         // its node in the list of its image
    Tile* previousInList = nullptr;
    float waterLevel = -1.0f;  // -1 when no lake covers it
    int32_t lake = -1;         // index into the lakes, -1 for none
    uint8_t submerged = 0;     // water above all four corners
};

struct Terrain {
    uint32_t width = 0, height = 0;  // tiles, edges included
    uint32_t edge = 0;               // tile rows and columns on each side outside the playable area
    float heightScale = 0.25f;
    std::vector<uint8_t> heightValues;  // (width + 1) × (height + 1), row 0 first
    std::vector<float> heights;         // value × height scale
    uint32_t fogColour = 0;             // 0x00RRGGBB, also the frame's clear colour
    uint32_t sunColour = 0;
    float sunVector[3] = {1.0f, 1.0f, 1.0f};
    std::string skyDirectory;
    std::vector<Lake> lakes;
    std::vector<Tile> tiles;  // width × height, row 0 first
    std::string mapPath;
    std::string mapName = kNewMapName;
    std::vector<MapPart> parts;  // row-major in the part grid
    int partsAcross = 0, partsDown = 0;
    int partWidth = 32, partHeight = 32;
    std::vector<std::unique_ptr<TerrainTileLists>> partLists;  // one per part

    bool loaded() const { return width != 0 && height != 0; }
    Tile& tile(uint32_t column, uint32_t row) { return tiles[size_t(row) * width + column]; }
    const Tile& tile(uint32_t column, uint32_t row) const { return tiles[size_t(row) * width + column]; }
    float cornerHeight(uint32_t column, uint32_t row) const {
        return heights[size_t(row) * (width + 1) + column];
    }
};

extern Terrain terrain;

// The fog colour of the current map (0x00RRGGBB): renderers clear the frame with it and fog
// towards it. Black when no map is loaded.
uint32_t terrainFogColour();

// Terrain height at world (x, z), interpolated between the four grid corners around it; outside
// the map the nearest border point's. 0 when no map is loaded.
float GetHeight(float x, float z);
// Loads a map (game path): SNR with its TRN and heightmap, or QXM by the extension; the texture
// database with the map's LTTT file first. Replaces the current map. Fatal for a broken map.
void LoadMap(std::string_view path);
// Makes an empty map of that many tiles with the default light, fog and sky.
void NewMap(uint32_t width, uint32_t height);
// Writes the map as an SNR file at a host path with its TRN, heightmap and minimap beside it.
// All four files are replaced only once all four were written; fatal on failure.
void SaveScenario(const char* path);
// The minimap: a size × size R8G8B8 bitmap (the caller frees it), the whole map when withEdges,
// else the playable area, fitted into the square keeping its aspect ratio.
Bitmap* MakeMinimap(int size, bool withEdges);
// Recomputes every tile's water level, lake and submerged flag from the lakes.
void FloodLakes();
// Discards the map, its parts and the texture database.
void FreeMap();

// Fatal unless width × height is a map size we accept; name names the file in the message.
void checkMapSize(int64_t width, int64_t height, const char* name);
// Sizes the tile and height arrays for width × height tiles (all heights 0), keeping the
// terrainHeightGrid of the renderer current. Fatal "No mem. left for heightmap." on failure.
void allocateMap(uint32_t width, uint32_t height);
// Sets a height value and its height.
inline void setHeightValue(size_t index, uint8_t value) {
    terrain.heightValues[index] = value;
    terrain.heights[index] = float(value) * terrain.heightScale;
}

// ---- Editing -------------------------------------------------------------------------------------

// A grid corner (height tools) or a tile (texture tools).
struct GridCell {
    int column, row;
    bool operator==(const GridCell& other) const { return column == other.column && row == other.row; }
};

enum BrushShape { kBrushSquare = 0, kBrushCircle = 1 };

// Whether a brush of that size and shape around (centreColumn, centreRow) covers (column, row): the
// square from centre − size div 2 to centre − size div 2 + size − 1; with the circle only the cells
// whose offsets (dc, dr) satisfy dc² + dr² ≤ (size div 2)².
bool brushCovers(int centreColumn, int centreRow, int size, int shape, int column, int row);
// The cells such a brush covers that lie in [0, columns) × [0, rows), row by row.
std::vector<GridCell> brushCells(int centreColumn, int centreRow, int size, int shape, int columns, int rows);

// Height values of grid corners: each cell + delta, held within 0 to 255 (the heights follow).
void raiseCorners(const std::vector<GridCell>& cells, int delta);
void flattenCorners(const std::vector<GridCell>& cells, uint8_t value);
// One smoothing pass: each cell moves one step towards the mean of its neighbours above, below, left
// and right, read from the values before the pass. Corners on the map's border have fewer neighbours;
// the mean is then over those they have.
void equalizeCorners(const std::vector<GridCell>& cells);
// Every height from its value and the height scale (after the scale or the values changed).
void recomputeHeights();

// What a tile looks like: its texture and transformation.
struct TileLook {
    TextureEntry* texture = nullptr;
    uint8_t rotation = 0, xflip = 0, zflip = 0;
    bool operator==(const TileLook& other) const {
        return texture == other.texture && rotation == other.rotation && xflip == other.xflip && zflip == other.zflip;
    }
};
TileLook lookOf(const Tile& tile);
// Gives the tile that look (a null texture keeps its texture), keeping the part lists right.
void setTileLook(Tile& tile, const TileLook& look);

// Paints tile (column, row) with look, then re-tiles its eight neighbours from theirs: the tile
// across each side offers the textures its border list allows there, and a neighbour of another
// group than the painted tile takes one (at random) that every side offers.
void autotileAt(int column, int row, const TileLook& look);
// The looks the neighbours of tile (column, row) offer for it across the given sides (kNorth…),
// those that every side offers; empty when the sides agree on none.
std::vector<TileLook> offeredLooks(int column, int row, const std::vector<int>& sides);

// The lake covering tile (column, row), or -1.
int lakeAt(int column, int row);
// Adds a lake on the tile, 2.5 above the mean of its corners, and floods; returns its index.
int addLakeAt(int column, int row);
// Deletes a lake and floods again.
void removeLake(int index);

// The heightmap as a device-independent bitmap (a 40-byte header, a grey palette of 256 entries, rows
// bottom-up padded to 4 bytes), as the clipboard carries it.
std::vector<uint8_t> encodeHeightmapDib();
enum class DibRead { Ok, NotABitmap, WrongSize, Unsupported };
// Reads such a bitmap of 8, 24 or 32 bits into (width + 1) × (height + 1) height values (row 0
// first); a pixel's value is the mean of its three colour bytes. Every size and offset is checked
// against the bytes held: a damaged bitmap is NotABitmap, never read past its end.
DibRead decodeHeightmapDib(const uint8_t* bytes, size_t size, uint32_t columns, uint32_t rows,
                           std::vector<uint8_t>& values);

// ---- Scenario files (SNR + TRN) -----------------------------------------------------------------

// What an SNR file says besides its tiles and heights.
struct ScenarioHeader {
    uint32_t width = 0, height = 0, edge = 0;
    float heightScale = 0.0f;
    std::string heightmapPath;
    std::string terrainPath;
    uint32_t fogColour = 0, sunColour = 0;
    float sunVector[3] = {0.0f, 0.0f, 0.0f};
    std::string skyDirectory;
    std::vector<Lake> lakes;
};

// Reads the keyword lines of an SNR text (zero-terminated); unknown lines are ignored.
ScenarioHeader parseScenario(const char* text);
// Takes the header's values into the terrain and sizes its arrays; every tile starts with the
// first texture of the database's first group. name names the file in messages.
void applyScenarioHeader(const ScenarioHeader& header, const char* name);
// Reads a TRN text into the tiles: unknown groups and ids are fatal, lines outside the map are
// skipped with a warning. name names the file in warnings.
void readTerrainTiles(const char* text, const char* name);
// Takes the heightmap picture's indices as height values; fatal unless it is an 8-bit palette
// picture of (width + 1) × (height + 1) pixels.
void applyHeightmap(const Bitmap* heightmap);
// SNR reading as LoadMap does it, without parts and lakes.
void ReadScenario(std::string_view path);

// ---- QXM maps ----------------------------------------------------------------------------------

constexpr int kQxmMaxLakes = 63;
constexpr int kQxmMinimapSize = 128;

// Replaces the terrain's values, lakes, tiles and heights with those of a QXM file (game path).
void ReadQxm(std::string_view path);
// The same from bytes; name names the file in messages.
void decodeQxm(const uint8_t* bytes, size_t size, const char* name);
// Writes the current map as a QXM file at a host path, replacing it only once complete; more than
// 63 lakes are cut to 63 after a warning box. Fatal on failure.
void WriteQxm(const char* path);
// The bytes of that file (the warning box included).
std::vector<uint8_t> encodeQxm();

// ---- Parts for drawing -------------------------------------------------------------------------

// The tiles of one image within a part, in row-major order when built.
struct TileList {
    Tile* first = nullptr;
    Tile* last = nullptr;
    int count = 0;
};

// A part's tile lists, one per texture image number.
struct TerrainTileLists {
    std::vector<TileList> images;
};

// The largest part side that MAP_MAX_PART_SIZE may ask for; larger values are taken as this.
constexpr int kMaxPartSide = 254;

// Cuts the map into parts of MAP_MAX_PART_SIZE tiles and lists each part's tiles by image; asks
// the renderer (when there is one) to build each part's strip.
void BuildParts();
// Releases the parts and their strips.
void FreeParts();
// Gives a tile another texture, moving it to its part's list for the new texture's image.
void setTileTexture(Tile& tile, TextureEntry* texture);

// ---- Drawing -----------------------------------------------------------------------------------

// Where the terrain is seen from: the transform from tile units (x = column, y = height, z = row)
// to clip space that scene drawing sets before drawing it, and the camera's ground position in
// world metres.
struct TerrainView {
    Matrix transform;
    float cameraX = 0.0f, cameraZ = 0.0f;
};

// The transform of tile units into world metres: S(5, 1, −5) × T(−edge × 5, 0, (height − edge) × 5).
Matrix terrainToWorldMatrix();

// The terrain editor's brush, shown over the tiles it covers while its mode shows one.
struct BrushHighlight {
    bool shown = false;
    // Modes that edit grid corners (elevate, flatten, equalize) mark a quarter tile at each covered
    // tile's first corner; the others cover whole tiles.
    bool cornerMarkers = false;
    // The brush test: whether the brush covers the tile (column, row). Unset: it covers nothing.
    std::function<bool(int column, int row)> covers;
};

struct TerrainDrawing {
    bool showGrid = false;  // every tile with the grid texture instead of its own
    BrushHighlight brush;
};
extern TerrainDrawing terrainDrawing;

// Makes the terrain batch (4096 vertices, 6144 indices) and the grid texture "grid.tga" with the
// current renderer. Drawing makes them on first use when this was not called.
void prepareTerrainDrawing();
// Deletes the terrain batch (while its renderer still exists); the next drawing makes a new one.
void releaseTerrainDrawing();

// Draw the map's tiles, the brush markers and the lakes, in this order, with the renderer's
// transform set to view.transform. Only parts within the far distance of the camera's part that
// lie in front of it, and only tiles with a corner on screen, are drawn. Nothing without a map.
void DrawTerrain(const TerrainView& view);
void DrawBrushHighlight(const TerrainView& view);
void DrawLakes(const TerrainView& view);

// What drawing computes, for tests and tools.
// The parts drawing visits, rows outer and columns inner.
std::vector<const MapPart*> visibleParts(const TerrainView& view);
// Whether a tile with these corner heights, in the order (column, row), (column + 1, row),
// (column + 1, row + 1), (column, row + 1), has a corner on screen.
bool tileOnScreen(const TerrainView& view, int column, int row, const float heights[4]);
// The grey level (0 to 255) of grid corner (column, row): lit by the sun over the four quadrants
// around it, at half brightness in the edge band.
uint8_t cornerBrightness(uint32_t column, uint32_t row);
// The texture coordinates of a tile's four corners in the order above, from its texture's square,
// turned by its rotation and mirrored by its flips.
void tileTextureCoordinates(const Tile& tile, float uv[4][2]);
