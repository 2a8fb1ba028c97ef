#pragma once
// Map files for tests, written by our own code: a small texture database, SNR and TRN texts and
// heightmap pictures, placed where the file search finds them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TempDir;

// Three groups: "Grass" (ids 1 and its MATCHING 2, and 3, all in grass.tga whatever the case),
// "Rock" (7 in rock.tga, 8 in shared.tga) and "Sand dunes" (1 in shared.tga), with border lists.
extern const char* const kSampleTextureDatabase;

// Writes a file for a game path ("Maps\X\X.snr") into the game folder's loose "saved" folder.
std::string writeGameFile(const TempDir& game, std::string_view gamePath, std::string_view bytes);
// Writes the sample database as "Maps\Map_Textures\All_Textures.dat".
void writeSampleDatabase(const TempDir& game);

// The bytes of a P8 PCX heightmap of w × h values, row 0 first.
std::string heightmapPcx(int w, int h, const std::vector<uint8_t>& values);

// One TRN line for the tile at X, Z (counted from 1 at the near-left corner).
std::string trnLine(int x, int z, std::string_view group, int id, int rotation = 0, int xflip = 0,
                    int zflip = 0);
