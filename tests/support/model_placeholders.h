#pragma once
// Small real model files for game sets that only need models to be there: a one-triangle mesh and
// an animation of it. Header-only, so that tests, fuzz targets and benchmarks can all write them.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "models/model_files.h"

// The mesh every placeholder animation moves, written beside it.
inline constexpr const char* kPlaceholderBody = "Body.MESH3";

inline Mesh3File placeholderMesh() {
    Mesh3File mesh;
    mesh.positions = {0, 0, 0, 0, 1, 0, 1, 0, 0};
    mesh.sphere = {0.5f, 0.5f, 0.0f, 1.5f};
    mesh.materials = {{0, "Placeholder.tga"}};
    mesh.uvTables = {{0, 1, 0, 0, 1, 1}};
    mesh.groups = {{{0, 0}, {1, 1}, {2, 2}}};
    mesh.polygonLists = {{{0, 1, 2}}};
    return mesh;
}

inline Anim3File placeholderAnim() {
    Anim3File anim;
    anim.meshName = kPlaceholderBody;
    anim.duration = 1000;
    anim.vertexCount = 3;
    for (size_t axis = 0; axis < 3; ++axis) {
        std::vector<float> pose = {0.0f, float(axis == 1), float(axis == 0)};
        std::vector<float> moved = {0.5f, float(axis == 1) + 0.5f, float(axis == 0) + 0.5f};
        anim.axes[axis] = {quantiseAxisKey(0, pose), quantiseAxisKey(999, moved)};
    }
    return anim;
}

inline void writePlaceholderBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Writes a placeholder model at a host path, a mesh or an animation by its extension (letter case
// ignored); an animation gets its body beside it unless one is there.
inline void writePlaceholderModel(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".anim3") {
        writePlaceholderBytes(path, encodeMesh3(placeholderMesh()));
        return;
    }
    writePlaceholderBytes(path, encodeAnim3(placeholderAnim()));
    std::filesystem::path body = path.parent_path() / kPlaceholderBody;
    if (!std::filesystem::exists(body)) writePlaceholderBytes(body, encodeMesh3(placeholderMesh()));
}
