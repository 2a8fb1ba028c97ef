// Terrain drawing: the tiles near the camera as lit, textured quads through one batch, an image at
// a time; the terrain editor's brush markers; the lakes' water over their tiles.

#include <algorithm>
#include <cmath>

#include "render/texture_cache.h"
#include "shell/settings.h"
#include "terrain/terrain.h"

// Holds the grid and brush settings that drawing reads, plus one batch and grid texture shared by
// DrawTerrain, DrawBrushHighlight and DrawLakes. Each pass takes the parts visibleParts finds near
// the camera and in front of it, walks their tile lists, keeps the tiles tileOnScreen accepts and
// appends each one as a quad through emitQuad. DrawTerrain colours corners with cornerBrightness,
// maps textures with tileTextureCoordinates and flushes once per image. The other two passes draw
// untextured, blended quads and flush once. terrainBatch makes the batch on first use when
// prepareTerrainDrawing was not called.
TerrainDrawing terrainDrawing;

namespace {

// Each quad takes 4 vertices and 6 indices, so both sizes hold exactly 1024 quads.
constexpr int kBatchVertices = 4096;
constexpr int kBatchIndices = 6144;
constexpr int kFullMipmapChain = 0;
constexpr const char* kGridTexture = "grid.tga";
// Pixel positions of texture squares become coordinates from 0 to 1 by dividing by this side.
constexpr float kTextureImageSide = 256.0f;
// 0xAARRGGBB: half-transparent white over the covered tiles.
constexpr uint32_t kBrushColour = 0x80FFFFFF;
// Corner markers span a quarter of a tile side and lie this far above the ground beneath them.
constexpr float kMarkerSide = 0.25f;   // tiles
constexpr float kMarkerRise = 0.05f;

// Made once and kept, as the renderer keeps its batches; only tests and tools release it.
RBatch* batch = nullptr;
TextureHandle gridTexture = 0;

// Every pass gets the batch through here, so the first drawing makes it when it does not exist
// yet.
RBatch& terrainBatch() {
    if (!batch) prepareTerrainDrawing();
    return *batch;
}

struct Corner {
    float x, y, z;
};

// A quad of four corners in the order (column, row), (column + 1, row), (column + 1, row + 1),
// (column, row + 1), wound as the terrain's culling expects.
void emitQuad(const Corner corners[4], const uint32_t colours[4], const float uv[4][2]) {
    // Next reserves 4 vertices and 6 indices; first is the batch index of the first reserved
    // vertex, which every index adds to.
    BatchVertex* vertices = nullptr;
    uint16_t* indices = nullptr;
    int first = 0;
    terrainBatch().Next(4, 6, &vertices, &indices, &first);
    for (int i = 0; i < 4; ++i)
        vertices[i] = {corners[i].x, corners[i].y, corners[i].z, colours[i], uv[i][0], uv[i][1]};
    // Two triangles, (0, 3, 1) and (1, 3, 2), that share the diagonal from (column + 1, row) to
    // (column, row + 1).
    const int order[6] = {0, 3, 1, 1, 3, 2};
    for (int i = 0; i < 6; ++i) indices[i] = uint16_t(first + order[i]);
}

// Coordinates spanning the whole bound texture, used for the grid and for the untextured markers
// and water.
const float kWholeSquare[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

void tileCorners(const Tile& tile, const float heights[4], Corner out[4]) {
    float c = float(tile.x), r = float(tile.z);
    out[0] = {c, heights[0], r};
    out[1] = {c + 1, heights[1], r};
    out[2] = {c + 1, heights[2], r + 1};
    out[3] = {c, heights[3], r + 1};
}

void cornerHeights(const Tile& tile, float out[4]) {
    // The height grid has one more column and row than the tiles, so c + 1 and r + 1 stay within
    // it.
    uint32_t c = uint32_t(tile.x), r = uint32_t(tile.z);
    out[0] = terrain.cornerHeight(c, r);
    out[1] = terrain.cornerHeight(c + 1, r);
    out[2] = terrain.cornerHeight(c + 1, r + 1);
    out[3] = terrain.cornerHeight(c, r + 1);
}

uint32_t greyColour(uint8_t level) {
    // Opaque grey as 0xAARRGGBB: level 201 gives 0xFFC9C9C9.
    return 0xFF000000u | uint32_t(level) << 16 | uint32_t(level) << 8 | level;
}

// Calls visit(tile) for each tile of the visible parts, part by part, image list by image list.
template <class Visit>
void forEachVisibleTile(const TerrainView& view, Visit&& visit) {
    // Unlike DrawTerrain, this walks part by part with no image order, which suits passes that
    // bind no texture.
    for (const MapPart* part : visibleParts(view))
        for (const TileList& list : part->tileLists->images)
            for (Tile* tile = list.first; tile; tile = tile->nextInList) visit(*tile);
}

}  // namespace

Matrix terrainToWorldMatrix() {
    // Tile (column, row) lands at world x = 5 × (column − edge) and z = 5 × (height − edge − row):
    // with edge 8 and height 200, tile (8, 192) lies at the world origin.
    float edge = float(terrain.edge) * kTileSize;
    return scalingMatrix({kTileSize, 1.0f, -kTileSize}) *
           translationMatrix({-edge, 0.0f, float(terrain.height) * kTileSize - edge});
}

void prepareTerrainDrawing() {
    // Without a renderer nothing is made; the batch is made only once, but the grid texture is
    // looked up on every call.
    if (!renderer) return;
    if (!batch) batch = renderer->CreateBatch(kBatchVertices, kBatchIndices);
    gridTexture = GetTexture(kGridTexture, kFullMipmapChain);
}

void releaseTerrainDrawing() {
    delete batch;
    batch = nullptr;
    gridTexture = 0;
}

std::vector<const MapPart*> visibleParts(const TerrainView& view) {
    std::vector<const MapPart*> parts;
    if (!terrain.loaded() || terrain.parts.empty()) return parts;
    int64_t pw = terrain.partWidth, ph = terrain.partHeight;
    int64_t edge = terrain.edge, height = terrain.height;
    // Integer divisions as the camera's part is defined: towards zero.
    int64_t pc = (edge + int64_t(truncateToInt(view.cameraX)) / kTileSize) / pw;
    // World z runs opposite to rows, so the row is height − z / 5 − edge: with height 200, edge 8,
    // cameraZ 400 and parts 32 high, (200 − 80 − 8) / 32 gives part row 3.
    int64_t pr = (height - int64_t(truncateToInt(view.cameraZ)) / kTileSize - edge) / ph;
    // The part reach is the far distance over a part's side in metres, plus one, truncated: a far
    // distance of 500 with 32-tile parts gives 500 / 160 + 1 = 4.125, so 4 parts each way, clamped
    // to the part grid below.
    int64_t rx = truncateToInt(double(settings.farZValue) / double(pw * kTileSize) + 1.0);
    int64_t rz = truncateToInt(double(settings.farZValue) / double(ph * kTileSize) + 1.0);
    int64_t firstRow = std::max<int64_t>(pr - rz, 0), lastRow = std::min<int64_t>(pr + rz, terrain.partsDown - 1);
    int64_t firstColumn = std::max<int64_t>(pc - rx, 0);
    int64_t lastColumn = std::min<int64_t>(pc + rx, terrain.partsAcross - 1);
    for (int64_t row = firstRow; row <= lastRow; ++row)
        for (int64_t column = firstColumn; column <= lastColumn; ++column) {
            const MapPart& part = terrain.parts[size_t(row * terrain.partsAcross + column)];
            float x = float(part.x), z = float(part.z), w = float(part.w), h = float(part.h);
            // The part's ground square at height 0 in tile units; the part is kept when any corner
            // transforms to a positive z.
            const Vec3 ground[4] = {{x, 0, z}, {x + w, 0, z}, {x + w, 0, z + h}, {x, 0, z + h}};
            bool inFront = std::any_of(std::begin(ground), std::end(ground),
                                       [&](Vec3 corner) { return transformPoint(view.transform, corner).z > 0.0f; });
            if (inFront) parts.push_back(&part);
        }
    return parts;
}

bool tileOnScreen(const TerrainView& view, int column, int row, const float heights[4]) {
    const float dc[4] = {0, 1, 1, 0}, dr[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        Vec3 p = transformPoint(view.transform, {float(column) + dc[i], heights[i], float(row) + dr[i]});
        // A corner counts as on screen when x / z stays within 1.2, y / z within 1.15, and z lies
        // between −1.5 and the far distance; one such corner keeps the tile.
        if (std::fabs(p.x / p.z) < 1.2f && std::fabs(p.y / p.z) < 1.15f && p.z > -1.5f && p.z < settings.farZValue)
            return true;
    }
    return false;
}

uint8_t cornerBrightness(uint32_t c, uint32_t r) {
    const uint32_t width = terrain.width, height = terrain.height;
    float c0 = terrain.cornerHeight(c, r);
    // Height differences towards the four neighbouring corners, 0 where the grid ends.
    float up = r >= 1 ? terrain.cornerHeight(c, r - 1) - c0 : 0.0f;
    float left = c > 0 ? terrain.cornerHeight(c - 1, r) - c0 : 0.0f;
    float down = r < height ? terrain.cornerHeight(c, r + 1) - c0 : 0.0f;
    float right = c < width ? terrain.cornerHeight(c + 1, r) - c0 : 0.0f;
    Vec3 n;
    // Each quadrant the corner touches adds a normal from its two slopes with a vertical part of
    // 5, the tile side in metres; border corners sum fewer quadrants.
    if (c > 0 && r > 0) n = n + Vec3{left, 5.0f, -up};
    if (c > 0 && r < height) n = n + Vec3{left, 5.0f, down};
    if (c < width && r < height) n = n + Vec3{-right, 5.0f, down};
    if (c < width && r > 0) n = n + Vec3{-right, 5.0f, -up};
    n = normalised(n);
    Vec3 sun = normalised({terrain.sunVector[0], terrain.sunVector[1], terrain.sunVector[2]});
    // Maps the cosine between the normal and the sun from −1..1 to 0..1: flat ground under sun
    // vector (1, 1, 1) gives (0.577 + 1) / 2 = 0.789, which is grey 201.
    float e = (dot(n, sun) + 1.0f) * 0.5f;
    const uint32_t edge = terrain.edge;
    // With width 100 and edge 8, corner columns 0 to 7 and 93 to 100 are halved; column 92 is not,
    // since 92 + 8 is not above 100.
    if (c < edge || c + edge > width || r < edge || r + edge > height) e *= 0.5f;
    return uint8_t(truncateToInt(double(e) * 255.0) & 255);
}

void tileTextureCoordinates(const Tile& tile, float uv[4][2]) {
    const TextureEntry& entry = *tile.texture;
    // Half-pixel inset: x 64 with w 64 gives u from 64.5 / 256 = 0.252 to 127.5 / 256 = 0.498, so
    // sampling stays inside the square.
    float uMin = (float(entry.x) + 0.5f) / kTextureImageSide, uMax = (float(entry.x + entry.w) - 0.5f) / kTextureImageSide;
    float vMin = (float(entry.y) + 0.5f) / kTextureImageSide, vMax = (float(entry.y + entry.h) - 0.5f) / kTextureImageSide;
    // zflip mirrors u and xflip mirrors v, by swapping the ends before corners are assigned.
    if (tile.zflip) std::swap(uMin, uMax);
    if (tile.xflip) std::swap(vMin, vMax);
    const float pairs[4][2] = {{uMin, vMin}, {uMax, vMin}, {uMax, vMax}, {uMin, vMax}};
    for (int j = 0; j < 4; ++j) {
        // Pair j goes to corner j + rotation: with rotation 1, corner 1 gets (uMin, vMin) and
        // corner 0 gets (uMin, vMax).
        int corner = (j + tile.rotation) % 4;
        uv[corner][0] = pairs[j][0];
        uv[corner][1] = pairs[j][1];
    }
}

void DrawTerrain(const TerrainView& view) {
    if (!terrain.loaded()) return;
    RBatch& b = terrainBatch();
    bool grid = terrainDrawing.showGrid;
    renderer->BeginMapDrawing();
    renderer->BeginBatchDrawing();
    b.Begin();
    // With the grid shown, the grid texture stays bound for every image and each tile gets the
    // whole square.
    if (grid) renderer->SetTexture(0, gridTexture);
    std::vector<const MapPart*> parts = visibleParts(view);
    // Images are the outer loop and parts the inner one, so each image's tiles from all visible
    // parts share one texture binding and one Flush.
    for (int image = 0; image < textureDatabase.imageCount(); ++image) {
        bool bound = false;
        for (const MapPart* part : parts) {
            // A part may hold fewer lists than the database has images.
            if (size_t(image) >= part->tileLists->images.size()) continue;
            for (Tile* tile = part->tileLists->images[size_t(image)].first; tile; tile = tile->nextInList) {
                float heights[4];
                cornerHeights(*tile, heights);
                if (!tileOnScreen(view, tile->x, tile->z, heights)) continue;
                // The texture is bound at the image's first on-screen tile, and that tile's handle
                // serves the whole image.
                if (!bound && !grid) renderer->SetTexture(0, tile->texture->handle);
                bound = true;
                Corner corners[4];
                tileCorners(*tile, heights, corners);
                uint32_t c = uint32_t(tile->x), r = uint32_t(tile->z);
                // Brightness is computed for each corner of each tile, so a shared corner is
                // computed once for every tile that touches it.
                uint32_t colours[4] = {
                    renderer->ConvertColor(greyColour(cornerBrightness(c, r))),
                    renderer->ConvertColor(greyColour(cornerBrightness(c + 1, r))),
                    renderer->ConvertColor(greyColour(cornerBrightness(c + 1, r + 1))),
                    renderer->ConvertColor(greyColour(cornerBrightness(c, r + 1)))};
                float uv[4][2];
                if (grid)
                    std::copy(&kWholeSquare[0][0], &kWholeSquare[0][0] + 8, &uv[0][0]);
                else
                    tileTextureCoordinates(*tile, uv);
                emitQuad(corners, colours, uv);
            }
        }
        // Flushing here draws the collected quads while this image's texture is still bound.
        b.Flush();
    }
    b.End();
}

void DrawBrushHighlight(const TerrainView& view) {
    const BrushHighlight& brush = terrainDrawing.brush;
    if (!terrain.loaded() || !brush.shown || !brush.covers) return;
    RBatch& b = terrainBatch();
    renderer->EnableAlphaBlend();
    renderer->BeginBatchDrawing();
    b.Begin();
    renderer->NoTexture(0);
    uint32_t colour = renderer->ConvertColor(kBrushColour);
    const uint32_t colours[4] = {colour, colour, colour, colour};
    forEachVisibleTile(view, [&](const Tile& tile) {
        // The brush test comes before the screen test, so uncovered tiles need no height reads.
        if (!brush.covers(tile.x, tile.z)) return;
        float heights[4];
        cornerHeights(tile, heights);
        if (!tileOnScreen(view, tile.x, tile.z, heights)) return;
        Corner corners[4];
        if (brush.cornerMarkers) {
            // The marker follows the slope along the tile's two edges from its first corner:
            // corner heights 10, 12 and 11 at (column, row), (column + 1, row) and (column, row +
            // 1) give marker corners 10.05, 10.55, 10.8 and 10.3.
            float h = heights[0], dx = heights[1] - h, dz = heights[3] - h;
            float c = float(tile.x), r = float(tile.z);
            corners[0] = {c, h + kMarkerRise, r};
            corners[1] = {c + kMarkerSide, h + dx * kMarkerSide + kMarkerRise, r};
            corners[2] = {c + kMarkerSide, h + (dx + dz) * kMarkerSide + kMarkerRise, r + kMarkerSide};
            corners[3] = {c, h + dz * kMarkerSide + kMarkerRise, r + kMarkerSide};
        } else {
            tileCorners(tile, heights, corners);
        }
        emitQuad(corners, colours, kWholeSquare);
    });
    b.Flush();
    b.End();
}

void DrawLakes(const TerrainView& view) {
    if (!terrain.loaded()) return;
    RBatch& b = terrainBatch();
    renderer->EnableAlphaBlend();
    renderer->BeginBatchDrawing();
    b.Begin();
    renderer->NoTexture(0);
    // The fog colour's RGB with alpha 0x80, so water is a half-transparent layer of the fog
    // colour.
    uint32_t colour = renderer->ConvertColor(0x80000000u | (terrainFogColour() & 0xFFFFFFu));
    const uint32_t colours[4] = {colour, colour, colour, colour};
    forEachVisibleTile(view, [&](const Tile& tile) {
        if (tile.lake < 0) return;
        // Water is flat at the tile's water level, and the screen test uses that level instead of
        // the ground beneath it.
        const float level[4] = {tile.waterLevel, tile.waterLevel, tile.waterLevel, tile.waterLevel};
        if (!tileOnScreen(view, tile.x, tile.z, level)) return;
        Corner corners[4];
        tileCorners(tile, level, corners);
        emitQuad(corners, colours, kWholeSquare);
    });
    b.Flush();
    b.End();
}
