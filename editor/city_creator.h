#pragma once
// The city creator: with its tool active, a left click on the terrain lays out a walled city for
// the chosen player (a city object holding a manor, a square stockade with a gatehouse, banners
// and peasants), and a right click removes the city whose ground lies under the mouse. Each is one
// step of the action manager.

#include "render/camera.h"
#include "world/object_handle.h"

struct CityCreatorState {
    ObjectHandle player;  // the player the city is made for
    int size = 3;         // never below kSmallestCity
    int peasants = 4;     // never below 0
    bool flagsInFront = false;
};
extern CityCreatorState cityTool;

constexpr int kSmallestCity = 2;

// A level was loaded: the window's choices as at start.
void resetCityCreator();
// The window's fields, kept in their bounds.
void setCitySize(int size);
void setCityPeasants(int peasants);

// The left click with the city tool active, on the terrain point ground: lays out a city around
// its tile when ground lies in the playable map and the player resolves. With a definition of the
// city missing, shows the warning instead and changes nothing. False when nothing was made.
bool layOutCity(const TerrainPoint& ground);
// The right click with the city tool active: removes the first city of any player with a
// rectangle holding the tile under ground, with everything it holds. False when there was none.
bool removeCity(const TerrainPoint& ground);

// The "City creator" window while its flag is set.
void drawCityCreatorWindow();
