#pragma once
// What the map fuzz targets and their seeds share: a small texture database held in memory and
// the check that a map read from arbitrary bytes writes as QXM and reads back the same.

#include <cstring>
#include <vector>

#include "platform/system.h"
#include "terrain/terrain.h"

inline const char* const kFuzzTextureDatabase =
    "TEXTURE_GROUP Grass\n"
    "TEXTURE grass.tga 0 0 64 64 1\n"
    "EDGE e Rock 7 1 0 1\n"
    "MATCHING grass.tga 64 0 64 64 2\n"
    "END_TEXTURE\n"
    "END_GROUP\n"
    "TEXTURE_GROUP Rock\n"
    "TEXTURE rock.tga 0 64 64 64 7\n"
    "END_TEXTURE\n"
    "TEXTURE rock.tga 64 64 64 64 8\n"
    "END_TEXTURE\n"
    "END_GROUP\n"
    "TEXTURE_GROUP \"Sand dunes\"\n"
    "TEXTURE sand.tga 0 0 64 64 1\n"
    "END_TEXTURE\n"
    "END_GROUP\n";

// Loads the database once; without a renderer no picture is read.
inline void loadFuzzDatabase() {
    if (!textureDatabase.groups.empty()) return;
    LoadTextureDatabaseText(kFuzzTextureDatabase);
    platform::setMessageBoxHandler([](const char*, const char*, platform::MessageButtons,
                                      platform::MessageIcon) { return platform::MessageAnswer::Ok; });
}

// Forgets the map but keeps the database.
inline void clearFuzzMap() {
    FreeParts();
    terrain = Terrain{};
}

// A map of the fuzz database for the seeds.
inline void makeFuzzMap(uint32_t width, uint32_t height, uint32_t edge, int lakes) {
    loadFuzzDatabase();
    clearFuzzMap();
    allocateMap(width, height);
    terrain.edge = edge;
    terrain.heightScale = 0.25f;
    terrain.fogColour = 0x123456;
    terrain.sunColour = 0xFFFFFF;
    terrain.skyDirectory = "Maps\\Sky\\";
    std::vector<TextureEntry*> textures;
    for (const auto& group : textureDatabase.groups)
        for (const auto& entry : group->entries) textures.push_back(entry.get());
    for (size_t i = 0; i < terrain.tiles.size(); ++i) {
        terrain.tiles[i].texture = textures[i * 7 / 3 % textures.size()];
        terrain.tiles[i].rotation = uint8_t(i % 4);
        terrain.tiles[i].xflip = uint8_t(i / 2 % 2);
    }
    for (size_t i = 0; i < terrain.heightValues.size(); ++i) setHeightValue(i, uint8_t(i * 29 % 97));
    for (int i = 0; i < lakes; ++i) terrain.lakes.push_back({float(i * 7), float(i * 3 + 5), float(i * 11)});
}

template <typename T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Writes the current map as QXM, reads it back and stops the fuzzer on any difference.
inline void checkQxmRoundTrip() {
    if (terrain.lakes.size() > size_t(kQxmMaxLakes)) terrain.lakes.resize(size_t(kQxmMaxLakes));
    std::vector<uint8_t> bytes = encodeQxm();
    Terrain before = std::move(terrain);
    terrain = Terrain{};
    decodeQxm(bytes.data(), bytes.size(), "again.qxm");
    bool same = terrain.width == before.width && terrain.height == before.height &&
                terrain.edge == before.edge && sameBits(terrain.heightScale, before.heightScale) &&
                terrain.fogColour == before.fogColour && terrain.sunColour == before.sunColour &&
                sameBits(terrain.sunVector, before.sunVector) &&
                terrain.skyDirectory == before.skyDirectory.substr(0, kMaxSkyDirectoryLength) &&
                terrain.heightValues == before.heightValues && terrain.lakes.size() == before.lakes.size();
    for (size_t i = 0; same && i < terrain.lakes.size(); ++i)
        same = sameBits(terrain.lakes[i], before.lakes[i]);
    for (size_t i = 0; same && i < terrain.tiles.size(); ++i) {
        const Tile& a = terrain.tiles[i];
        const Tile& b = before.tiles[i];
        same = a.texture == b.texture && a.rotation == b.rotation && a.xflip == b.xflip && a.zflip == b.zflip;
    }
    if (!same) __builtin_trap();
}
