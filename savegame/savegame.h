#pragma once
// Levels (.lvl) and savegames (.sav): one text format, read in two passes. Pass 0 loads the game
// set and the map and creates every object with its id, definition and colour; pass 1 fills in
// everything else, which may name any object of the file by id.

#include <string>
#include <string_view>

#include "world/world.h"

constexpr size_t kMaxLevelNameLength = 383;  // base name and game set path

// What the loaded file said about itself, kept for saving it again and for the editor.
struct LevelFile {
    std::string path;         // as given to loadLevel
    std::string baseName;     // last path component without its extension
    std::string gameSetPath;  // the GAME_SET line's path as written
    std::string mapName;      // the MAP line's file; empty when the level names no map
    bool isSavegame = false;  // written as a savegame; set by ".sav", cleared by ".lvl"
};

extern LevelFile levelFile;

// Replaces the world with the content of the level or savegame at a game path: its game set, its
// map, its objects and the world state. Broken files end in a fatal error.
void loadLevel(std::string_view path);
// The same with the file's text already in memory (zero-terminated); path names the file.
void readLevel(const char* text, std::string_view path);

// Writes the world as a level or savegame to a host path, in the layout of the world's save
// edition (2: the second edition's, any other value: the first edition's). The file is replaced
// only once all of it was written; false when it could not be (the old file then stays whole).
bool saveLevel(const std::string& path);
// The same in the layout of the edition given.
bool saveLevelAs(const std::string& path, int edition);
// The text saveLevelAs writes.
std::string levelText(int edition);

// The world as a savegame of the second edition's layout with every real in full precision, and
// back: restoring clears the world and reads the text into it, keeping the loaded game set, the
// map, the level file's record and the save edition. What the format does not carry (the selection,
// indexed item values, diplomacy other than the players') does not survive; everything else does.
std::string worldSnapshotText();
void restoreWorldSnapshot(const std::string& text);

// What the start screen chose, and what follows from it.
struct LevelStart {
    bool gameRunning = false;  // "Play": the game clock runs at once
    bool levelLoaded = false;  // from now on closing the window asks first
};
// Loads the start screen's choice: the new empty level (an empty 128 × 128 map and "newlevel.lvl")
// or a file of "Save_Games" (path as the start screen makes it). Shows "Savegame loaded!" and, for
// "Play", makes the first client state the controlled one; a ".lvl" started this way gets its
// start camera, "On Level Start" and becomes a savegame. beforeStart, when given, runs once the
// file is loaded and before anything starts (the program builds its interface there, so that
// "On Level Start" finds the game text windows).
LevelStart startChosenLevel(const std::string& path, bool newEmptyLevel, bool play,
                            void (*beforeStart)() = nullptr);
// What "Play" does to a loaded level: the first client state becomes the controlled one and, for a
// level (.lvl) file, takes its player's start camera, every object hears "On Level Start", and the
// level counts as a savegame from then on.
void playLoadedLevel(const std::string& path);

// The camera a loaded level is first seen from while no client is controlled: the start camera of
// the first client state's player. When that is all zero (no start camera was set) or the level has
// no client state, the camera looks into the map from 60 m above the middle of the playable area's
// near side.
CameraPose levelStartCamera();

// A level that names no map (the new level, or one saved before its new map was) gets the empty
// 128 × 128 map the start screen makes for a new level, and its objects the tile grid over it;
// nothing when the level has a map or a map is there already.
void giveLevelWithoutMapTheNewMap();

constexpr const char* kNewLevelPath = "newlevel.lvl";
constexpr int kNewLevelMapSize = 128;
