#pragma once
// The world as stable, diffable text: what orvale-tool prints and what round-trip tests and fuzz
// targets compare.

#include <string>

struct GameObject;

enum class WorldPrint {
    // Everything as it is held, reals to three decimals.
    AsHeld,
    // Everything as a level or savegame file carries it: reals in the precision they are written
    // with, and what the format drops or changes on the way dropped or changed likewise. A world
    // saved and read back prints in this style exactly as it printed before.
    AsSaved,
};

std::string printWorld(WorldPrint style = WorldPrint::AsHeld);
// One object's line, at a depth of indentation.
std::string printObjectLine(const GameObject& object, int depth, WorldPrint style = WorldPrint::AsHeld);
