#pragma once
// The terrain editor: its brush tools over the 3D view (paint, autotile, elevate, flatten,
// equalize, lakes), the map's properties, saving, making and opening maps, the heightmap on the
// clipboard, and the minimap. Every change of the map is one step of the action manager: a brush
// stroke from press to release, a lake added or moved, a property changed.

#include <cstdint>
#include <functional>
#include <string>

#include "terrain/terrain.h"

struct Bitmap;

struct TerrainEditorState {
    int brushSize = 1;
    int brushShape = kBrushSquare;
    // The texture painted; none until one is chosen (texture painting paints nothing then).
    TextureGroup* group = nullptr;
    TextureEntry* texture = nullptr;
    int rotation = 0, xflip = 0, zflip = 0;
    bool randomizeTextures = false;
    bool randomizeTransformation = false;
    bool floodfill = false;  // "Floodfill when heightmap changes"
    uint8_t flattenHeight = 0;
    // The lake a drag moves (-1 none), and the mouse's y and the lake's level when it began.
    int dragLake = -1;
    int dragMouseY = 0;
    float dragLevel = 0.0f;
    // The minimap window.
    int minimapSize = 128;
    bool minimapEdge = true;
    bool minimapObjects = true;
};
extern TerrainEditorState terrainTools;

// Whether the tool is one of the terrain editor's (presses in the 3D view go to it).
bool isTerrainTool(int tool);
// The tool cell under world (x, z): column truncate(x / 5 + edge), row truncate(height − (edge + z / 5)).
// False without a map or outside it.
bool toolCellAt(float x, float z, GridCell* cell);

// The mouse over the terrain point (x, z), the mouse at client row mouseY: the left button pressed,
// and each frame the left or the right button is held. The first of them opens a stroke.
void ToolPress(float x, float z, int mouseY);
void ToolHoldLeft(float x, float z, int mouseY);
void ToolHoldRight(float x, float z, int mouseY);
// Closes the stroke: what it changed becomes one step. Nothing when no stroke is open.
void endTerrainStroke();
bool terrainStrokeOpen();
// Each frame after the messages: holds the tool while a button is held over the terrain, ends the
// stroke once both are up, and shows the brush over the tiles it would change.
void updateTerrainTool();

// The texture selection becomes none (the map and its texture database were freed).
void forgetTerrainTextureSelection();
// The selected texture := a random entry of its group, and the transformation := random, each when
// its "Randomize" flag is set.
void randomizeTextureSelection();

// Runs edit as one step named name when it changes the map (heights, tiles, lakes or properties);
// joinable steps of the same name made one after another are one step (drags in the windows).
void editTerrain(const std::string& name, const std::function<void()>& edit, bool joinable = false);

// Properties. Each is one step; false when the value is refused (no change).
// The edge: ≥ 0 and below half the width and half the height; the objects' tile grid follows.
bool setMapEdge(int64_t edge);
// Every height follows; with floodfill the lakes flood again.
bool setHeightScale(float scale);

// "Save SNR" / "Save QXM": GAME_DIR\saved\Maps\NAME\NAME.snr or .qxm, asking before replacing a map
// of that name. The level then names the map. False when nothing was written.
bool saveTerrainMap(bool qxm);
// A new map of width × height tiles; the history starts afresh (its steps were on the old map).
// False (with a notice) for a size no map may have.
bool newTerrainMap(int64_t width, int64_t height);
// Loads the map at a game path; "Map file to open does not exist!" when there is none.
bool openTerrainMap(const std::string& path);
// The path the Open popup starts with: "Maps\NAME\NAME.snr" when that file exists, else ".qxm".
std::string defaultOpenPath();

// The heightmap on the clipboard, and back (one step; refused with a notice when the clipboard
// holds no bitmap, one of another size or of a format we cannot read).
void copyHeightmap();
bool pasteHeightmap();

// The minimap as the window shows it: B8G8R8A8, size × size, with the objects as dots of their
// player's colour when objects is set. The caller frees it.
Bitmap* minimapPicture(int size, bool withEdges, bool objects);
// The world (x, z) under the picture's pixel (px, py) (from its top-left corner); false without a map.
bool minimapPointToWorld(int size, bool withEdges, float px, float py, float* x, float* z);

// The "Terrain editor" and "Minimap" windows, while their flags are set.
void drawTerrainEditorWindow();
void drawMinimapWindow();
// Releases the minimap's texture (before the renderer goes).
void releaseMinimapTexture();
