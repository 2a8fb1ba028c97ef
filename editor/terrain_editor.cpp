/*
 * Runs the terrain tools and makes their changes undoable, and also handles map properties, map
 * files, the heightmap clipboard and the minimap. Each change is bracketed: the terrain is
 * captured, the change is applied, then a TerrainEditAction compares the capture with the live
 * terrain. It goes into editorActions only when something differs. A mouse stroke takes its
 * capture on the first press or hold and is recorded by endTerrainStroke once both buttons are up,
 * so a whole drag becomes one step; editTerrain brackets a single function in the same way.
 * Creating or loading a map clears the stroke and the undo history.
 */
#include "editor/terrain_editor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "editor/actions.h"
#include "editor/city_creator.h"
#include "editor/editor.h"
#include "editor/prompts.h"
#include "files/filesystem.h"
#include "gameset/gameset.h"
#include "images/bitmap.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "render/scene.h"
#include "savegame/savegame.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shell/window.h"
#include "world/world.h"

// Tool settings and lake-drag state, read and changed by the handlers below on every frame.
TerrainEditorState terrainTools;

namespace {

// ---- The map as steps record it ----

struct MapProperties {
    uint32_t edge = 0;
    float heightScale = 0.0f;
    uint32_t fogColour = 0, sunColour = 0;
    float sunVector[3] = {0.0f, 0.0f, 0.0f};
    std::string skyDirectory, mapName;

    // sunVector is compared byte for byte, while heightScale uses float ==.
    bool operator==(const MapProperties& o) const {
        return edge == o.edge && heightScale == o.heightScale && fogColour == o.fogColour &&
               sunColour == o.sunColour && std::memcmp(sunVector, o.sunVector, sizeof sunVector) == 0 &&
               skyDirectory == o.skyDirectory && mapName == o.mapName;
    }
};

MapProperties currentProperties() {
    MapProperties p;
    p.edge = terrain.edge;
    p.heightScale = terrain.heightScale;
    p.fogColour = terrain.fogColour;
    p.sunColour = terrain.sunColour;
    std::memcpy(p.sunVector, terrain.sunVector, sizeof p.sunVector);
    p.skyDirectory = terrain.skyDirectory;
    p.mapName = terrain.mapName;
    return p;
}

void applyProperties(const MapProperties& p) {
    // Both changes are noted before assignment, so heights are recomputed and the tile grid
    // rebuilt only when scale or edge really changed; the recompute comes first.
    bool edgeChanged = p.edge != terrain.edge, scaleChanged = p.heightScale != terrain.heightScale;
    terrain.edge = p.edge;
    terrain.heightScale = p.heightScale;
    terrain.fogColour = p.fogColour;
    terrain.sunColour = p.sunColour;
    std::memcpy(terrain.sunVector, p.sunVector, sizeof p.sunVector);
    terrain.skyDirectory = p.skyDirectory;
    terrain.mapName = p.mapName;
    if (scaleChanged) recomputeHeights();
    if (edgeChanged) rebuildTileGrid();
}

// A tile as a step keeps it: its look and its water, so that undo gives back exactly what was.
struct TileState {
    TileLook look;
    float waterLevel = -1.0f;
    int32_t lake = -1;
    uint8_t submerged = 0;

    bool operator==(const TileState& o) const {
        return look == o.look && waterLevel == o.waterLevel && lake == o.lake && submerged == o.submerged;
    }
};

TileState stateOf(const Tile& tile) {
    return {lookOf(tile), tile.waterLevel, tile.lake, tile.submerged};
}

void setState(Tile& tile, const TileState& state) {
    setTileLook(tile, state.look);
    tile.waterLevel = state.waterLevel;
    tile.lake = state.lake;
    tile.submerged = state.submerged;
}

// A full copy: every height value, one state per tile, all lakes and the properties. A stroke
// holds one for as long as it is open.
struct TerrainCapture {
    std::vector<uint8_t> heights;
    std::vector<TileState> tiles;
    std::vector<Lake> lakes;
    MapProperties properties;
};

TerrainCapture captureTerrain() {
    TerrainCapture capture;
    capture.heights = terrain.heightValues;
    capture.tiles.reserve(terrain.tiles.size());
    for (const Tile& tile : terrain.tiles) capture.tiles.push_back(stateOf(tile));
    capture.lakes = terrain.lakes;
    capture.properties = currentProperties();
    return capture;
}

bool sameLakes(const std::vector<Lake>& a, const std::vector<Lake>& b) {
    // Lakes are compared only by x, z and level; changes to any other Lake field do not count for
    // changedAnything.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const Lake& x, const Lake& y) {
               return x.x == y.x && x.level == y.level && x.z == y.z;
           });
}

// What one step changed: the heights and tiles that differ, and the lakes and properties whole.
class TerrainEditAction : public EditorAction {
  public:
    // The live terrain is read here, so the action must be built after the change and before
    // anything else edits the map. Index pairs past the shorter of the two arrays are not
    // compared.
    TerrainEditAction(std::string name, const TerrainCapture& before) : name_(std::move(name)) {
        lakesBefore_ = before.lakes;
        lakesAfter_ = terrain.lakes;
        propertiesBefore_ = before.properties;
        propertiesAfter_ = currentProperties();
        // Example: index 5 going from 10 to 12 is stored as {5, 10, 12}.
        for (size_t i = 0; i < before.heights.size() && i < terrain.heightValues.size(); ++i)
            if (before.heights[i] != terrain.heightValues[i])
                heights_.push_back({uint32_t(i), before.heights[i], terrain.heightValues[i]});
        for (size_t i = 0; i < before.tiles.size() && i < terrain.tiles.size(); ++i) {
            TileState now = stateOf(terrain.tiles[i]);
            if (!(before.tiles[i] == now)) tiles_.push_back({uint32_t(i), before.tiles[i], now});
        }
    }

    bool changedAnything() const {
        return !heights_.empty() || !tiles_.empty() || !sameLakes(lakesBefore_, lakesAfter_) ||
               !(propertiesBefore_ == propertiesAfter_);
    }
    std::string name() const override { return name_; }

    void undo() override {
        applyProperties(propertiesBefore_);
        // The walk is backwards because after join an index can appear twice. If index 3 went
        // 10→11 and then 11→12, undo sets 11 and then 10, so the earliest before wins.
        for (size_t i = heights_.size(); i-- > 0;) setHeightValue(heights_[i].index, heights_[i].before);
        for (size_t i = tiles_.size(); i-- > 0;) setState(terrain.tiles[tiles_[i].index], tiles_[i].before);
        terrain.lakes = lakesBefore_;
    }
    void redo() override {
        applyProperties(propertiesAfter_);
        for (const HeightChange& change : heights_) setHeightValue(change.index, change.after);
        for (const TileChange& change : tiles_) setState(terrain.tiles[change.index], change.after);
        terrain.lakes = lakesAfter_;
    }
    // Changes applied in order: the later ones win on redo, the earlier ones on undo.
    void join(EditorAction& next) override {
        // next must be a TerrainEditAction; static_cast does not check this.
        auto& later = static_cast<TerrainEditAction&>(next);
        heights_.insert(heights_.end(), later.heights_.begin(), later.heights_.end());
        tiles_.insert(tiles_.end(), later.tiles_.begin(), later.tiles_.end());
        // The joined step keeps its own before lakes and properties and takes the later step's
        // after values.
        lakesAfter_ = later.lakesAfter_;
        propertiesAfter_ = later.propertiesAfter_;
    }

  private:
    struct HeightChange {
        uint32_t index;
        uint8_t before, after;
    };
    struct TileChange {
        uint32_t index;
        TileState before, after;
    };
    std::string name_;
    std::vector<HeightChange> heights_;
    std::vector<TileChange> tiles_;
    std::vector<Lake> lakesBefore_, lakesAfter_;
    MapProperties propertiesBefore_, propertiesAfter_;
};

void recordTerrainStep(const std::string& name, const TerrainCapture& before, bool joinable) {
    auto action = std::make_unique<TerrainEditAction>(name, before);
    // A step that changed nothing never reaches editorActions, so a press that edits nothing
    // leaves no empty undo entry.
    if (!action->changedAnything()) return;
    if (joinable)
        editorActions.addJoinable(std::move(action));
    else
        editorActions.add(std::move(action));
}

// ---- Strokes ----

struct Stroke {
    bool open = false;
    bool leftPressed = false;  // the press went to the tool: holding the left button applies it
    TerrainCapture before;
    std::string name;
};
// One stroke at a time, shared by the press, hold and end functions.
Stroke stroke;

const char* strokeName(int tool, bool right) {
    switch (tool) {
        case kToolTexture: return "Paint texture";
        case kToolAutotile: return "Autotile";
        case kToolElevate: return right ? "Lower terrain" : "Raise terrain";
        case kToolFlatten: return "Flatten terrain";
        case kToolEqualize: return "Equalize terrain";
        case kToolLakeAdd: return "Add lake";
        case kToolLakeMove: return "Move lake";
        case kToolLakeRemove: return "Remove lake";
        default: return "Terrain";
    }
}

void openStroke(bool right) {
    // A second call while open keeps the first capture and name. A stroke begun by a right-button
    // lowering stays "Lower terrain" even if the left button carries on.
    if (stroke.open) return;
    stroke.open = true;
    stroke.before = captureTerrain();
    stroke.name = strokeName(editor.tool, right);
}

bool heightTool(int tool) {
    return tool == kToolElevate || tool == kToolFlatten || tool == kToolEqualize;
}

std::vector<GridCell> cellsAround(const GridCell& cell, bool corners) {
    // Height tools work on corners, with one more column and row than tiles: a 64×64-tile map has
    // 65×65 corners.
    int columns = int(terrain.width) + (corners ? 1 : 0), rows = int(terrain.height) + (corners ? 1 : 0);
    return brushCells(cell.column, cell.row, terrainTools.brushSize, terrainTools.brushShape, columns, rows);
}

TileLook selectedLook() {
    TileLook look;
    look.texture = terrainTools.texture;
    // The masks keep rotation in 0–3 and each flip in 0–1.
    look.rotation = uint8_t(terrainTools.rotation & 3);
    look.xflip = uint8_t(terrainTools.xflip & 1);
    look.zflip = uint8_t(terrainTools.zflip & 1);
    return look;
}

void paintTiles(const GridCell& cell) {
    // With no texture chosen nothing is painted, but the stroke opened by the caller stays open.
    if (!terrainTools.texture) return;
    for (const GridCell& tile : cellsAround(cell, false)) {
        setTileLook(terrain.tile(uint32_t(tile.column), uint32_t(tile.row)), selectedLook());
        // Drawing a new random choice after each tile gives every brushed tile its own pick when
        // randomizing is on.
        randomizeTextureSelection();
    }
}

void floodWhenAsked() {
    if (terrainTools.floodfill) FloodLakes();
}

void pick(const GridCell& cell) {
    // Casting to unsigned turns negative values into huge ones, so one test rejects both sides. It
    // also rejects column == width, which toolCellAt allows.
    if (uint32_t(cell.column) >= terrain.width || uint32_t(cell.row) >= terrain.height) return;
    const Tile& tile = terrain.tile(uint32_t(cell.column), uint32_t(cell.row));
    if (!tile.texture) return;
    terrainTools.group = tile.texture->group;
    terrainTools.texture = tile.texture;
    terrainTools.rotation = tile.rotation;
    terrainTools.xflip = tile.xflip;
    terrainTools.zflip = tile.zflip;
}

bool insideTiles(const GridCell& cell) {
    return uint32_t(cell.column) < terrain.width && uint32_t(cell.row) < terrain.height;
}

void dragLakeTo(int mouseY) {
    int lake = terrainTools.dragLake;
    // A drag with no lake (-1) or with an index past the lake list changes nothing.
    if (lake < 0 || size_t(lake) >= terrain.lakes.size()) return;
    // The level is the level at the press plus 0.1 for each pixel that mouseY has dropped. Pressed
    // at y = 300 with level 5.0, at y = 280 it becomes 5.0 + 20 × 0.1 = 7.0.
    terrain.lakes[size_t(lake)].level = terrainTools.dragLevel + float(terrainTools.dragMouseY - mouseY) * 0.1f;
    FloodLakes();
}

void startLakeDrag(int lake, int mouseY) {
    terrainTools.dragLake = lake;
    terrainTools.dragMouseY = mouseY;
    // With lake -1 the stored level is 0 and dragLakeTo ignores the drag.
    terrainTools.dragLevel = lake >= 0 ? terrain.lakes[size_t(lake)].level : 0.0f;
}

// ---- Brush highlight ----

void showBrush() {
    BrushHighlight& brush = terrainDrawing.brush;
    const TerrainPoint& under = scenePicking.terrainPoint;
    GridCell cell{};
    int tool = editor.tool;
    bool brushTool = tool == kToolTexture || heightTool(tool);
    // Only the texture, height, autotile and city tools show a highlight, and only over a tool
    // cell on the playable ground; lake tools never show one.
    brush.shown = (brushTool || tool == kToolAutotile || tool == kToolCity) && under.rayMeetsMap &&
                  under.inPlayableArea && toolCellAt(under.point.x, under.point.z, &cell);
    brush.cornerMarkers = heightTool(tool);
    if (!brush.shown) {
        brush.covers = nullptr;
        return;
    }
    if (tool == kToolCity) {
        // The city's outline: the first and last rows and columns of the square of tiles that
        // reaches the city's size plus 2 from the tool cell, ends included.
        int reach = cityTool.size + 2;
        // Example: city size 3 gives reach 5, a ring of cells where the larger of |dc| and |dr| is
        // 5, the border of an 11×11 square.
        brush.covers = [cell, reach](int column, int row) {
            int dc = std::abs(column - cell.column), dr = std::abs(row - cell.row);
            return dc <= reach && dr <= reach && (dc == reach || dr == reach);
        };
        return;
    }
    // Autotile always shows a single square cell, whatever the brush size and shape.
    int size = tool == kToolAutotile ? 1 : terrainTools.brushSize;
    int shape = tool == kToolAutotile ? kBrushSquare : terrainTools.brushShape;
    brush.covers = [cell, size, shape](int column, int row) {
        return brushCovers(cell.column, cell.row, size, shape, column, row);
    };
}

// ---- Files ----

bool safeMapName(const std::string& name) {
    // Rejects empty names, path separators, "." and "..", so the name stays one folder below Maps.
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

// The host folder GAME_DIR\saved\Maps\NAME, made when missing (an existing folder of any letter case
// is used); "" when it cannot be made.
std::string mapFolder(const std::string& name) {
    // Each level is looked up first and joined only when missing: the saved root, else
    // GAME_DIR\saved; then Maps; then the map name. makeFolders creates whatever does not exist
    // yet.
    std::string saved = looseFolderRoot(LooseFolder::Saved);
    if (saved.empty()) {
        saved = platform::joinPath(settings.gameDir, "saved");
        if (!platform::makeFolders(saved)) return "";
    }
    std::string maps = platform::findBelow(saved, "Maps", platform::EntryKind::Folder);
    if (maps.empty()) maps = platform::joinPath(saved, "Maps");
    std::string folder = platform::findBelow(maps, name, platform::EntryKind::Folder);
    if (folder.empty()) folder = platform::joinPath(maps, name);
    return platform::makeFolders(folder) ? folder : "";
}

void startAfreshOnNewMap() {
    forgetTerrainTextureSelection();
    terrainTools.dragLake = -1;
    // Any open stroke is dropped without being recorded, and editorActions.clear() removes every
    // step from before.
    stroke = Stroke{};
    editorActions.clear();
    rebuildTileGrid();
}

}  // namespace

// ---- Tools ----

bool isTerrainTool(int tool) {
    switch (tool) {
        case kToolTexture:
        case kToolAutotile:
        case kToolElevate:
        case kToolFlatten:
        case kToolEqualize:
        case kToolLakeAdd:
        case kToolLakeMove:
        case kToolLakeRemove: return true;
        default: return false;
    }
}

bool toolCellAt(float x, float z, GridCell* cell) {
    if (!terrain.loaded() || !std::isfinite(x) || !std::isfinite(z)) return false;
    // The column counts from the west including the edge; the row is flipped so that z grows
    // toward row 0. Example with x ÷ kTileSize = 3.4 and edge 2: column trunc(5.4) = 5; with
    // height 64 and z ÷ kTileSize = 10.2: row trunc(64 − 12.2) = 51.
    double column = std::trunc(double(x) / kTileSize + terrain.edge);
    double row = std::trunc(double(terrain.height) - (double(terrain.edge) + double(z) / kTileSize));
    // The bounds are inclusive, so a cell can be the last corner column or row, one past the last
    // tile.
    if (column < 0 || row < 0 || column > terrain.width || row > terrain.height) return false;
    *cell = {int(column), int(row)};
    return true;
}

void forgetTerrainTextureSelection() {
    terrainTools.group = nullptr;
    terrainTools.texture = nullptr;
}

void randomizeTextureSelection() {
    if (terrainTools.randomizeTextures && terrainTools.group && !terrainTools.group->entries.empty()) {
        const auto& entries = terrainTools.group->entries;
        // randomNumber() modulo the entry count picks a texture from the selected group.
        terrainTools.texture = entries[size_t(randomNumber()) % entries.size()].get();
    }
    if (terrainTools.randomizeTransformation) {
        terrainTools.rotation = randomNumber() & 3;
        terrainTools.xflip = randomNumber() & 1;
        terrainTools.zflip = randomNumber() & 1;
    }
}

void ToolPress(float x, float z, int mouseY) {
    GridCell cell{};
    if (!isTerrainTool(editor.tool) || !toolCellAt(x, z, &cell)) return;
    // The press names the stroke with the left-button name and marks it as a left press, which
    // lets updateTerrainTool apply holds.
    openStroke(false);
    stroke.leftPressed = true;
    switch (editor.tool) {
        case kToolFlatten:
            // Flatten samples the pressed corner in the (width + 1)-wide corner grid: width 64 and
            // cell (3, 2) read index 2 × 65 + 3 = 133.
            terrainTools.flattenHeight =
                terrain.heightValues[size_t(cell.row) * (terrain.width + 1) + size_t(cell.column)];
            break;
        case kToolAutotile:
            if (insideTiles(cell)) {
                autotileAt(cell.column, cell.row, selectedLook());
                randomizeTextureSelection();
            }
            break;
        case kToolLakeAdd:
            // The new lake's level then follows the mouse while the button is held.
            if (insideTiles(cell)) startLakeDrag(addLakeAt(cell.column, cell.row), mouseY);
            break;
        case kToolLakeRemove: {
            int lake = insideTiles(cell) ? lakeAt(cell.column, cell.row) : -1;
            // Lakes are removed on the press only; holding the button removes nothing more.
            if (lake >= 0) removeLake(lake);
            break;
        }
        case kToolLakeMove: startLakeDrag(insideTiles(cell) ? lakeAt(cell.column, cell.row) : -1, mouseY); break;
        default: break;
    }
}

// Called on every frame the left button is held, so Elevate raises the brushed corners by 1 on
// each of those frames.
void ToolHoldLeft(float x, float z, int mouseY) {
    GridCell cell{};
    if (!isTerrainTool(editor.tool) || !toolCellAt(x, z, &cell)) return;
    openStroke(false);
    switch (editor.tool) {
        case kToolTexture: paintTiles(cell); break;
        case kToolElevate:
            raiseCorners(cellsAround(cell, true), 1);
            floodWhenAsked();
            break;
        case kToolFlatten:
            flattenCorners(cellsAround(cell, true), terrainTools.flattenHeight);
            floodWhenAsked();
            break;
        case kToolEqualize:
            equalizeCorners(cellsAround(cell, true));
            floodWhenAsked();
            break;
        case kToolLakeAdd:
        case kToolLakeMove: dragLakeTo(mouseY); break;
        case kToolAutotile:
            if (insideTiles(cell)) {
                autotileAt(cell.column, cell.row, selectedLook());
                randomizeTextureSelection();
            }
            break;
        default: break;
    }
}

// Texture and autotile pick the tile's look without opening a stroke, since only tool settings
// change. Elevate lowers and names the stroke "Lower terrain" unless a stroke is already open.
void ToolHoldRight(float x, float z, int) {
    GridCell cell{};
    if (!isTerrainTool(editor.tool) || !toolCellAt(x, z, &cell)) return;
    switch (editor.tool) {
        case kToolTexture:
        case kToolAutotile: pick(cell); break;
        case kToolElevate:
            openStroke(true);
            raiseCorners(cellsAround(cell, true), -1);
            floodWhenAsked();
            break;
        default: break;
    }
}

void endTerrainStroke() {
    if (!stroke.open) return;
    // The global is reset before recording, so the stroke is closed whatever happens during
    // recording; dragLake -1 ends any lake drag.
    Stroke ended = std::move(stroke);
    stroke = Stroke{};
    terrainTools.dragLake = -1;
    if (terrain.loaded()) recordTerrainStep(ended.name, ended.before, false);
}

bool terrainStrokeOpen() {
    return stroke.open;
}

void updateTerrainTool() {
    // The city creator's clicks and outline need the ground point as the terrain tools do.
    sceneRequests.terrainPointWanted = isTerrainTool(editor.tool) || editor.tool == kToolCity;
    showBrush();
    // A stroke outlives a tool change only until the buttons are up.
    if (!input.leftHeld && !input.rightHeld) {
        endTerrainStroke();
        return;
    }
    const TerrainPoint& under = scenePicking.terrainPoint;
    if (!isTerrainTool(editor.tool) || !under.rayMeetsMap || !under.inPlayableArea) return;
    // Left holds apply only after ToolPress took the press, so a left button held since some other
    // press does not edit.
    if (input.leftHeld && stroke.leftPressed) ToolHoldLeft(under.point.x, under.point.z, input.mouseY);
    if (input.rightHeld) ToolHoldRight(under.point.x, under.point.z, input.mouseY);
}

void editTerrain(const std::string& name, const std::function<void()>& edit, bool joinable) {
    // Without a loaded map neither the capture nor the edit runs.
    if (!terrain.loaded()) return;
    TerrainCapture before = captureTerrain();
    edit();
    recordTerrainStep(name, before, joinable);
}

// ---- Properties ----

bool setMapEdge(int64_t edge) {
    // The edge must differ from the current one, be non-negative and be below half of each side: a
    // 64×40 map allows at most 19. When refused, false is returned and no step is made.
    if (edge == int64_t(terrain.edge) || edge < 0 || edge >= int64_t(terrain.width) / 2.0 ||
        edge >= int64_t(terrain.height) / 2.0)
        return false;
    editTerrain("Edge", [edge] {
        MapProperties p = currentProperties();
        p.edge = uint32_t(edge);
        applyProperties(p);
    });
    return true;
}

bool setHeightScale(float scale) {
    if (!std::isfinite(scale) || scale == terrain.heightScale) return false;
    // Recorded as joinable, through addJoinable rather than add.
    editTerrain(
        "Height scale",
        [scale] {
            MapProperties p = currentProperties();
            p.heightScale = scale;
            applyProperties(p);
            floodWhenAsked();
        },
        true);
    return true;
}

// ---- Files ----

bool saveTerrainMap(bool qxm) {
    if (!terrain.loaded()) return false;
    const std::string name = terrain.mapName;
    const char* extension = qxm ? ".qxm" : ".snr";
    std::string folder = safeMapName(name) ? mapFolder(name) : "";
    if (folder.empty()) {
        warn("orvale was not able to create the folder for your map.\n\nBe sure that the map name is not empty, "
             "doesn't contain special characters and that the \"saved\" folder is not write-protected.");
        return false;
    }
    // An existing file of the same name is looked up with findBelow; its path is reused, but only
    // after Yes to the overwrite question.
    std::string existing = platform::findBelow(folder, name + extension, platform::EntryKind::File);
    std::string path = existing.empty() ? platform::joinPath(folder, name + extension) : existing;
    if (!existing.empty() && !askYesNo("The map name already exists. Do you want to overwrite the map?")) return false;
    if (qxm)
        WriteQxm(path.c_str());
    else
        SaveScenario(path.c_str());
    // The stored path is relative, with backslashes, whatever the host folder is.
    terrain.mapPath = "Maps\\" + name + "\\" + name + extension;
    levelFile.mapName = terrain.mapPath;
    showStatus(qxm ? "QXM map saved!" : "SNR map saved!");
    return true;
}

bool newTerrainMap(int64_t width, int64_t height) {
    // Both sides and their product are checked; the product is taken in uint64_t so it cannot
    // overflow.
    if (width < 1 || height < 1 || width > kMaxMapSide || height > kMaxMapSide ||
        uint64_t(width) * uint64_t(height) > kMaxMapTiles) {
        warn("Maps have 1 to 4096 tiles a side and at most 2048 x 2048 tiles in all.");
        return false;
    }
    // An open stroke is recorded against the old map before NewMap replaces it.
    endTerrainStroke();
    NewMap(uint32_t(width), uint32_t(height));
    terrain.mapPath.clear();
    levelFile.mapName.clear();
    startAfreshOnNewMap();
    return true;
}

bool openTerrainMap(const std::string& path) {
    if (path.empty() || !fileExists(path)) {
        showStatus("Map file to open does not exist!");
        return false;
    }
    endTerrainStroke();
    LoadMap(path);
    levelFile.mapName = path;
    startAfreshOnNewMap();
    return true;
}

std::string defaultOpenPath() {
    std::string base = "Maps\\" + terrain.mapName + "\\" + terrain.mapName + ".";
    // .snr is chosen when it exists; otherwise .qxm, without checking that it exists.
    return base + (fileExists(base + "snr") ? "snr" : "qxm");
}

// ---- Clipboard ----

void copyHeightmap() {
    if (terrain.loaded()) platform::setClipboardBitmap(encodeHeightmapDib());
}

bool pasteHeightmap() {
    if (!terrain.loaded()) return false;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> values;
    DibRead read = DibRead::NotABitmap;
    // When the clipboard gives no bitmap, read stays NotABitmap.
    if (platform::clipboardBitmap(bytes))
        read = decodeHeightmapDib(bytes.data(), bytes.size(), terrain.width + 1, terrain.height + 1, values);
    switch (read) {
        case DibRead::NotABitmap: warn("Could not obtain clipboard data. Be sure you copied a bitmap."); return false;
        case DibRead::WrongSize: warn("The bitmap to be pasted does not match map size."); return false;
        case DibRead::Unsupported: warn("Clipboard bitmap's format/compression is not supported."); return false;
        case DibRead::Ok: break;
    }
    // values is captured by reference; editTerrain runs the edit before returning, while values is
    // still alive.
    editTerrain("Paste heightmap", [&values] {
        terrain.heightValues = values;
        recomputeHeights();
        floodWhenAsked();
    });
    return true;
}

// ---- Minimap ----

namespace {

constexpr uint8_t kPlayerColours[8][3] = {{128, 64, 64}, {0, 0, 255},   {255, 255, 0}, {255, 0, 0},
                                          {0, 255, 0},   {255, 0, 255}, {255, 128, 0}, {0, 255, 255}};

// The picture's fitted size and offsets within the square, as the minimap lays it out.
struct MinimapLayout {
    int64_t areaWidth, areaHeight, edge;
    int64_t pw, ph, xoff, yoff;
};

// Fits the area into a size-pixel square keeping its shape. Example: w = 128, h = 64, size 256
// gives 256 columns and 128 rows, xoff 0 and yoff 128 − 64 = 64.
bool minimapLayout(int size, bool withEdges, MinimapLayout* layout) {
    if (!terrain.loaded()) return false;
    int64_t edge = withEdges ? 0 : terrain.edge;
    int64_t w = int64_t(terrain.width) - 2 * edge, h = int64_t(terrain.height) - 2 * edge;
    if (w <= 0 || h <= 0) return false;
    int64_t rows = size, columns = size;
    if (h < w)
        rows = size * h / w;
    else
        columns = size * w / h;
    // A very thin map can round to zero rows or columns and is refused.
    if (rows <= 0 || columns <= 0) return false;
    *layout = {w, h, int64_t(terrain.edge), columns, rows, size / 2 - columns / 2, size / 2 - rows / 2};
    return true;
}

bool hasPosition(const GameObject& object) {
    int type = object.objectClass();
    return type != kUser && type != kLevel && type != kPlayer;
}

}  // namespace

Bitmap* minimapPicture(int size, bool withEdges, bool objects) {
    BitmapPtr map(MakeMinimap(size, withEdges));
    Bitmap* picture = ConvertBitmapToB8G8R8A8(map.get());
    MinimapLayout layout{};
    if (!objects || !world.level || !minimapLayout(size, withEdges, &layout)) return picture;
    // Shown edges move world positions by edge tiles, matching toolCellAt's column of x ÷
    // kTileSize + edge.
    float shift = withEdges ? float(layout.edge) : 0.0f;
    forEachInTree(*world.level, [&](GameObject& object) {
        if (!hasPosition(object)) return;
        double tx = double(object.placement.position[0]) / kTileSize + shift;
        double tz = double(object.placement.position[2]) / kTileSize + shift;
        double column = double(layout.xoff) + std::floor(double(layout.pw) * tx / double(layout.areaWidth));
        // Rows are flipped, so z grows upward in the picture, counted from the bottom of the
        // fitted area.
        double row = double(size - layout.yoff - 1) - std::floor(double(layout.ph) * tz / double(layout.areaHeight));
        // Objects outside the fitted area are skipped, including those in a hidden edge.
        if (!(column >= double(layout.xoff) && column < double(layout.xoff + layout.pw) &&
              row >= double(layout.yoff) && row < double(layout.yoff + layout.ph)))
            return;
        const uint8_t* colour = kPlayerColours[object.colourIndex & 7];
        // The picture is indexed as size pixels wide with 4 bytes a pixel; the table is stored R,
        // G, B, and the bytes are written B, G, R, A.
        uint8_t* pixel = picture->pixels + (size_t(row) * size_t(size) + size_t(column)) * 4;
        pixel[0] = colour[2];
        pixel[1] = colour[1];
        pixel[2] = colour[0];
        pixel[3] = 255;
    });
    return picture;
}

// Runs the minimap's pixel mapping backward: the offset is removed, the position is scaled back by
// area ÷ fitted size in tiles times kTileSize, the edge shift is taken off, and z is flipped back
// from the picture row.
bool minimapPointToWorld(int size, bool withEdges, float px, float py, float* x, float* z) {
    MinimapLayout layout{};
    if (!minimapLayout(size, withEdges, &layout)) return false;
    float o = withEdges ? float(layout.edge) * kTileSize : 0.0f;
    float areaWidth = float(layout.areaWidth), areaHeight = float(layout.areaHeight);
    *x = (px - float(layout.xoff)) * areaWidth * kTileSize / float(layout.pw) - o;
    *z = areaHeight * kTileSize - (py - float(layout.yoff)) * areaHeight * kTileSize / float(layout.ph) - o;
    return true;
}
