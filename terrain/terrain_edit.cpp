// Editing the map in place: brushes over grid corners and tiles, painting with automatic
// transitions, lakes, and the heightmap as the clipboard's device-independent bitmap.

#include <algorithm>

#include "shell/random.h"
#include "terrain/terrain.h"

namespace {

// The sign test comes first, so a negative column is rejected instead of wrapping to a huge
// unsigned value.
bool insideMap(int column, int row) {
    return column >= 0 && row >= 0 && uint32_t(column) < terrain.width && uint32_t(row) < terrain.height;
}

// Corners form a grid width + 1 wide, stored row by row: with width 4, column 2 of row 3 is at 3 ×
// 5 + 2 = 17.
size_t cornerIndex(const GridCell& cell) {
    return size_t(cell.row) * (terrain.width + 1) + size_t(cell.column);
}

// ---- Automatic transitions ----

// The tile across a side of (column, row), clamped into the map, and the side of it that faces back.
struct Across {
    int column, row;
    int facingSide;
};

// Clamping makes the tile across an edge the nearest tile in the map, the tile itself when
// stepping west from column 0; any side other than north, east or south counts as west.
Across across(int column, int row, int side) {
    switch (side) {
        case kNorth: row -= 1; break;
        case kEast: column += 1; break;
        case kSouth: row += 1; break;
        default: column -= 1; break;
    }
    column = std::clamp(column, 0, int(terrain.width) - 1);
    row = std::clamp(row, 0, int(terrain.height) - 1);
    // (side + 2) % 4 is the opposite side, with sides numbered north, east, south, west from 0.
    return {column, row, (side + 2) % 4};
}

// The side of the neighbour's texture (as written in the database) that lies on its facing side once
// its flips and rotation are applied.
int textureSide(const Tile& neighbour, int side) {
    if (neighbour.xflip && side % 2 == 0) side ^= 2;
    if (neighbour.zflip && side % 2 == 1) side ^= 2;
    int rotation = neighbour.rotation;
    // The flips are taken back first, an x flip swapping north and south and a z flip east and
    // west; then the rotation is subtracted, or added when only one flip is set. With no flips and
    // rotation 1, the facing east side (1) is the texture's north side (0).
    return neighbour.xflip == neighbour.zflip ? (side - rotation + 8) % 4 : (side + rotation) % 4;
}

// The looks the neighbour's border list offers across one side, turned by the neighbour's own
// transformation; a half turn is written as a quarter turn with both flips.
std::vector<TileLook> offeredAcross(int column, int row, int side) {
    Across n = across(column, row, side);
    const Tile& neighbour = terrain.tile(uint32_t(n.column), uint32_t(n.row));
    std::vector<TileLook> looks;
    if (!neighbour.texture || !neighbour.texture->borders) return looks;
    for (const BorderEntry& entry : neighbour.texture->borders->sides[textureSide(neighbour, n.facingSide)]) {
        if (!entry.texture) continue;
        TileLook look;
        look.texture = entry.texture;
        // A combined rotation of 2 or 3 is stored as 0 or 1 with both flips toggled: entry
        // rotation 1 on a neighbour with rotation 1 gives rotation 0, flipped both ways.
        int rotation = (entry.rotation + neighbour.rotation) % 4;
        int xflip = (entry.xflip ^ neighbour.xflip) & 1;
        int zflip = (entry.zflip ^ neighbour.zflip) & 1;
        if (rotation & 2) {
            rotation &= 1;
            xflip ^= 1;
            zflip ^= 1;
        }
        look.rotation = uint8_t(rotation);
        look.xflip = uint8_t(xflip);
        look.zflip = uint8_t(zflip);
        looks.push_back(look);
    }
    return looks;
}

// Leaves the tile alone off the map, when no look fits all listed sides, when it has no texture,
// or when its texture is of the painted group; otherwise picks a random fitting look, the
// emptiness check keeping the modulo from dividing by zero.
void retile(int column, int row, const std::vector<int>& sides, const TextureGroup* paintedGroup) {
    if (!insideMap(column, row)) return;
    std::vector<TileLook> candidates = offeredLooks(column, row, sides);
    Tile& tile = terrain.tile(uint32_t(column), uint32_t(row));
    if (candidates.empty() || !tile.texture || tile.texture->group == paintedGroup) return;
    setTileLook(tile, candidates[size_t(randomNumber()) % candidates.size()]);
}

// ---- Device-independent bitmaps ----

constexpr uint32_t kInfoHeaderSize = 40;
// Plain uncompressed pixels in the Windows bitmap format; 40 is the size of a BITMAPINFOHEADER.
constexpr uint32_t kUncompressed = 0;

uint32_t readU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void putU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

void putU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

// Bitmap rows are padded to a multiple of 4 bytes: 5 becomes 8, 8 stays 8.
size_t paddedRow(uint64_t bytes) {
    return size_t((bytes + 3) & ~uint64_t(3));
}

}  // namespace

// Offsets from the centre run from -size/2 to -size/2 + size - 1, so an even size reaches further
// on the low side: size 4 covers -2 to 1. A circle also needs dc² + dr² ≤ (size/2)², so with size
// 4, (1, 1) stays and (-2, -2) goes.
bool brushCovers(int centreColumn, int centreRow, int size, int shape, int column, int row) {
    int half = size / 2;
    int first = -half, last = -half + size - 1;
    int dc = column - centreColumn, dr = row - centreRow;
    if (dc < first || dc > last || dr < first || dr > last) return false;
    return shape != kBrushCircle || dc * dc + dr * dr <= half * half;
}

// Only the brush's square clipped to columns × rows is scanned, so one call serves both corners
// and tiles; a size below 1 gives nothing.
std::vector<GridCell> brushCells(int centreColumn, int centreRow, int size, int shape, int columns, int rows) {
    std::vector<GridCell> cells;
    if (size < 1) return cells;
    int half = size / 2;
    int firstRow = std::max(centreRow - half, 0), lastRow = std::min(centreRow - half + size - 1, rows - 1);
    int firstColumn = std::max(centreColumn - half, 0);
    int lastColumn = std::min(centreColumn - half + size - 1, columns - 1);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            if (brushCovers(centreColumn, centreRow, size, shape, column, row)) cells.push_back({column, row});
    return cells;
}

void raiseCorners(const std::vector<GridCell>& cells, int delta) {
    for (const GridCell& cell : cells) {
        size_t index = cornerIndex(cell);
        // Clamped before storing, so raising 250 by 10 gives 255 instead of wrapping.
        int value = std::clamp(int(terrain.heightValues[index]) + delta, 0, 255);
        setHeightValue(index, uint8_t(value));
    }
}

void flattenCorners(const std::vector<GridCell>& cells, uint8_t value) {
    for (const GridCell& cell : cells) setHeightValue(cornerIndex(cell), value);
}

void equalizeCorners(const std::vector<GridCell>& cells) {
    // Neighbours are read from this copy, so corners already moved in this loop do not pull on
    // later ones and the order of the cells does not matter.
    const std::vector<uint8_t> before = terrain.heightValues;
    const int columns = int(terrain.width) + 1, rows = int(terrain.height) + 1;
    const GridCell offsets[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const GridCell& cell : cells) {
        int sum = 0, count = 0;
        for (const GridCell& offset : offsets) {
            int column = cell.column + offset.column, row = cell.row + offset.row;
            if (column < 0 || row < 0 || column >= columns || row >= rows) continue;
            sum += before[size_t(row) * size_t(columns) + size_t(column)];
            ++count;
        }
        if (count == 0) continue;
        // Integer mean, and the corner moves one step toward it: neighbours 10, 12 and 14 give 12,
        // so 15 becomes 14 and 12 stays; border corners average only the neighbours that exist.
        int mean = sum / count;
        int value = before[cornerIndex(cell)];
        if (mean < value && value > 0) --value;
        if (value < mean && value < 255) ++value;
        setHeightValue(cornerIndex(cell), uint8_t(value));
    }
}

void recomputeHeights() {
    // Feeding every corner its own value through setHeightValue brings whatever that function
    // derives up to date for the whole grid.
    for (size_t i = 0; i < terrain.heightValues.size(); ++i) setHeightValue(i, terrain.heightValues[i]);
}

TileLook lookOf(const Tile& tile) {
    TileLook look;
    look.texture = tile.texture;
    look.rotation = tile.rotation;
    look.xflip = tile.xflip;
    look.zflip = tile.zflip;
    return look;
}

void setTileLook(Tile& tile, const TileLook& look) {
    // A look without a texture keeps the tile's texture but still sets the rotation, masked to
    // 0–3, and the flips, masked to 0 or 1.
    if (look.texture && look.texture != tile.texture) setTileTexture(tile, look.texture);
    tile.rotation = look.rotation & 3;
    tile.xflip = look.xflip & 1;
    tile.zflip = look.zflip & 1;
}

// Intersects the lists offered across the listed sides, walking the shortest so the fewest looks
// are searched for; no sides or one empty list gives nothing, and a look listed twice there is
// kept twice, doubling its chance in retile.
std::vector<TileLook> offeredLooks(int column, int row, const std::vector<int>& sides) {
    std::vector<std::vector<TileLook>> lists;
    for (int side : sides) lists.push_back(offeredAcross(column, row, side));
    if (lists.empty()) return {};
    size_t shortest = 0;
    for (size_t i = 1; i < lists.size(); ++i)
        if (lists[i].size() < lists[shortest].size()) shortest = i;
    std::vector<TileLook> kept;
    for (const TileLook& candidate : lists[shortest]) {
        bool everywhere = true;
        for (size_t i = 0; i < lists.size() && everywhere; ++i)
            everywhere = i == shortest || std::find(lists[i].begin(), lists[i].end(), candidate) != lists[i].end();
        if (everywhere) kept.push_back(candidate);
    }
    return kept;
}

// Paints the tile, then retiles its neighbours: the west and east ones must fit across their east
// and west sides, the north and south ones across north and south, and the diagonals, done last so
// they see the retiled tiles, across all four.
void autotileAt(int column, int row, const TileLook& look) {
    if (!insideMap(column, row)) return;
    Tile& painted = terrain.tile(uint32_t(column), uint32_t(row));
    setTileLook(painted, look);
    const TextureGroup* group = painted.texture ? painted.texture->group : nullptr;
    const std::vector<int> eastWest{kEast, kWest}, northSouth{kNorth, kSouth};
    const std::vector<int> allSides{kNorth, kEast, kSouth, kWest};
    retile(column - 1, row, eastWest, group);
    retile(column + 1, row, eastWest, group);
    retile(column, row - 1, northSouth, group);
    retile(column, row + 1, northSouth, group);
    for (int dr : {-1, 1})
        for (int dc : {-1, 1}) retile(column + dc, row + dr, allSides, group);
}

int lakeAt(int column, int row) {
    if (!insideMap(column, row)) return -1;
    int lake = terrain.tile(uint32_t(column), uint32_t(row)).lake;
    // A lake number that is negative or past the end of terrain.lakes counts as no lake.
    return lake >= 0 && size_t(lake) < terrain.lakes.size() ? lake : -1;
}

int addLakeAt(int column, int row) {
    uint32_t c = uint32_t(column), r = uint32_t(row);
    // The level is 2.5 above the mean of the tile's four corners.
    float mean = (terrain.cornerHeight(c, r) + terrain.cornerHeight(c + 1, r) + terrain.cornerHeight(c, r + 1) +
                  terrain.cornerHeight(c + 1, r + 1)) /
                 4.0f;
    Lake lake;
    lake.x = float(column) * kTileSize + 2.5f;
    // z runs against the row: row 0 of a map 10 tiles high gives 10 × kTileSize - 2.5.
    lake.z = float(int64_t(terrain.height) - row) * kTileSize - 2.5f;
    lake.level = mean + 2.5f;
    terrain.lakes.push_back(lake);
    FloodLakes();
    return int(terrain.lakes.size()) - 1;
}

void removeLake(int index) {
    if (index < 0 || size_t(index) >= terrain.lakes.size()) return;
    // Later lakes move down one index; FloodLakes then reruns over the shorter list.
    terrain.lakes.erase(terrain.lakes.begin() + index);
    FloodLakes();
}

// A clipboard bitmap starts at the 40-byte BITMAPINFOHEADER, with no file header: one 8-bit pixel
// per corner, a grey palette so each pixel's index equals its height, and a positive height,
// meaning rows stored bottom-up.
std::vector<uint8_t> encodeHeightmapDib() {
    uint32_t columns = terrain.width + 1, rows = terrain.height + 1;
    size_t stride = paddedRow(columns);
    std::vector<uint8_t> out;
    out.reserve(kInfoHeaderSize + 1024 + stride * rows);
    putU32(out, kInfoHeaderSize);
    putU32(out, columns);
    putU32(out, rows);
    putU16(out, 1);
    putU16(out, 8);
    putU32(out, kUncompressed);
    putU32(out, uint32_t(stride * rows));
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 256);
    putU32(out, 0);
    // Palette entries are blue, green, red and a zero byte, all set to the same grey.
    for (uint32_t grey = 0; grey < 256; ++grey) {
        for (int channel = 0; channel < 3; ++channel) out.push_back(uint8_t(grey));
        out.push_back(0);
    }
    for (uint32_t k = rows; k-- > 0;) {
        const uint8_t* values = terrain.heightValues.data() + size_t(k) * columns;
        out.insert(out.end(), values, values + columns);
        // Rows are padded with zeros to the stride: 5 corners get 3 zero bytes.
        out.insert(out.end(), stride - columns, 0);
    }
    return out;
}

// Accepts a header of 40 bytes or more, the palette following the whole header, and turns each
// pixel, or its palette entry, into the mean of its first three bytes: (30, 60, 90) gives 60.
// `values` changes only when Ok is returned.
DibRead decodeHeightmapDib(const uint8_t* bytes, size_t size, uint32_t columns, uint32_t rows,
                           std::vector<uint8_t>& values) {
    if (!bytes || size < kInfoHeaderSize) return DibRead::NotABitmap;
    uint32_t headerSize = readU32(bytes);
    if (headerSize < kInfoHeaderSize || headerSize > size) return DibRead::NotABitmap;
    int32_t width = int32_t(readU32(bytes + 4));
    int32_t height = int32_t(readU32(bytes + 8));
    uint32_t bits = uint32_t(bytes[14]) | uint32_t(bytes[15]) << 8;
    uint32_t compression = readU32(bytes + 16);
    uint32_t colours = readU32(bytes + 32);
    // A negative height stores the rows top-down.
    bool topDown = height < 0;
    int64_t shownHeight = topDown ? -int64_t(height) : int64_t(height);
    if (int64_t(width) != int64_t(columns) || shownHeight != int64_t(rows)) return DibRead::WrongSize;
    if (compression != kUncompressed || (bits != 8 && bits != 24 && bits != 32)) return DibRead::Unsupported;
    size_t paletteEntries = 0;
    if (bits == 8) {
        if (colours > 256) return DibRead::NotABitmap;
        // A colour count of 0 means all 256 entries.
        paletteEntries = colours == 0 ? 256 : colours;
    }
    size_t palette = headerSize;
    size_t pixels = palette + paletteEntries * 4;
    size_t bytesPerPixel = bits / 8;
    size_t stride = paddedRow(uint64_t(columns) * bytesPerPixel);
    // Dividing rather than multiplying keeps the size check from overflowing.
    if (pixels > size || (size - pixels) / stride < rows) return DibRead::NotABitmap;
    std::vector<uint8_t> read(size_t(columns) * rows);
    for (uint32_t k = 0; k < rows; ++k) {
        const uint8_t* line = bytes + pixels + size_t(k) * stride;
        uint32_t row = topDown ? k : rows - 1 - k;
        for (uint32_t m = 0; m < columns; ++m) {
            const uint8_t* colour = line + size_t(m) * bytesPerPixel;
            if (bits == 8) {
                // An index past the palette rejects the whole bitmap.
                if (*colour >= paletteEntries) return DibRead::NotABitmap;
                colour = bytes + palette + size_t(*colour) * 4;
            }
            read[size_t(row) * columns + m] = uint8_t((uint32_t(colour[0]) + colour[1] + colour[2]) / 3);
        }
    }
    values = std::move(read);
    return DibRead::Ok;
}
