// Loading 1,000 meshes of 2,000 triangles each against reading the same files' bytes; the animated
// positions of a 5,000-vertex animation per frame, alone and put into a batch.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "files/filesystem.h"
#include "models/model.h"
#include "models/model_files.h"
#include "render/renderer_null.h"
#include "shell/settings.h"

namespace {

namespace fs = std::filesystem;

// The number of mesh files, all holding the same bytes.
constexpr int kMeshes = 1000;
constexpr int kGridW = 25, kGridH = 20;  // two groups of 2 × 25 × 20 = 1,000 triangles
constexpr int kAnimatedVertices = 5000;
constexpr uint32_t kAnimationTime = 2000;

// A group of a grid of quads over positions [first, first + (w + 1)(h + 1)).
void addGrid(Mesh3File& file, uint16_t first, float height) {
    // Each call appends a new group and a new triangle list to polygonLists[0].
    std::vector<Mesh3Vertex>& group = file.groups.emplace_back();
    std::vector<uint16_t>& triangles = file.polygonLists[0].emplace_back();
    for (int z = 0; z <= kGridH; ++z)
        for (int x = 0; x <= kGridW; ++x) {
            // The global position index: the first grid uses 0–545, and the second starts at 546.
            uint16_t n = uint16_t(first + z * (kGridW + 1) + x);
            file.positions.insert(file.positions.end(), {float(x), height + std::sin(float(x + z)), float(z)});
            file.uvTables[0].insert(file.uvTables[0].end(), {float(x) / kGridW, float(z) / kGridH});
            file.uvTables[1].insert(file.uvTables[1].end(), {float(z) / kGridH, float(x) / kGridW});
            // Each vertex pairs its position index with itself.
            group.push_back({n, n});
        }
    for (int z = 0; z < kGridH; ++z)
        for (int x = 0; x < kGridW; ++x) {
            // Indices count from the group's own first vertex, not from first. Here a is the
            // vertex at (x, z) and b the one a row further on, and each quad gives two triangles.
            // For example, x = z = 0 gives (0, 26, 27) and (0, 27, 1).
            uint16_t a = uint16_t(z * (kGridW + 1) + x), b = uint16_t(a + kGridW + 1);
            triangles.insert(triangles.end(), {a, b, uint16_t(b + 1), a, uint16_t(b + 1), uint16_t(a + 1)});
        }
}

Mesh3File benchMesh() {
    Mesh3File file;
    file.points = {{"Top", {0, 5, 0}, {}, 1, ""}};
    file.materials = {{0, "Wall.tga"}, {1, "Leaf.tga"}};
    // Sized before addGrid, which writes to both UV tables and to polygonLists[0].
    file.uvTables.resize(2);
    file.polygonLists.assign(1, {});
    addGrid(file, 0, 0);
    // This grid starts after the first grid's 26 × 21 = 546 positions and is raised by 3.
    addGrid(file, uint16_t((kGridW + 1) * (kGridH + 1)), 3);
    return file;
}

// One group of 5,000 vertices, and 17 keys per axis over two seconds.
void writeAnimation(const fs::path& folder) {
    Mesh3File mesh;
    mesh.materials = {{0, "Skin.tga"}};
    mesh.uvTables = {{}};
    mesh.groups.resize(1);
    mesh.polygonLists = {{{}}};
    for (int i = 0; i < kAnimatedVertices; ++i) {
        // Vertices are laid out in rows of 70.
        mesh.positions.insert(mesh.positions.end(), {float(i % 70), float(i / 70), 0});
        mesh.uvTables[0].insert(mesh.uvTables[0].end(), {0, 0});
        mesh.groups[0].push_back({uint16_t(i), uint16_t(i)});
    }
    // Consecutive triples form 1,666 triangles; vertices 4,998 and 4,999 belong to none.
    for (int i = 0; i + 2 < kAnimatedVertices; i += 3)
        mesh.polygonLists[0][0].insert(mesh.polygonLists[0][0].end(), {uint16_t(i), uint16_t(i + 1), uint16_t(i + 2)});
    std::vector<uint8_t> bytes = encodeMesh3(mesh);
    std::ofstream(folder / "Body.MESH3", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    Anim3File anim;
    anim.meshName = "Body.MESH3";
    anim.duration = kAnimationTime;
    anim.vertexCount = kAnimatedVertices;
    // Keys at 0, 125, …, 2,000 give 17 per axis. Each key is the mesh position plus a sine offset
    // that varies by time and by vertex.
    for (uint32_t t = 0; t <= kAnimationTime; t += 125)
        for (size_t axis = 0; axis < 3; ++axis) {
            std::vector<float> values;
            for (int i = 0; i < kAnimatedVertices; ++i)
                values.push_back(mesh.positions[size_t(i) * 3 + axis] + std::sin(float(t) / 300.0f + float(i)));
            anim.axes[axis].push_back(quantiseAxisKey(t, values));
        }
    bytes = encodeAnim3(anim);
    std::ofstream(folder / "Walk.ANIM3", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The game folder, written once per run of the benchmark program.
struct GeneratedModels {
    fs::path root;
    std::vector<std::string> meshes;
    size_t bytes = 0;

    GeneratedModels() {
        std::string name = "orvale-model-bench-";
        // The clock count gives each run its own folder name.
        name += std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        root = fs::temp_directory_path() / name;
        fs::path folder = root / "saved" / "Veldmark Game Set" / "Bench";
        fs::create_directories(folder);
        std::vector<uint8_t> mesh = encodeMesh3(benchMesh());
        for (int i = 0; i < kMeshes; ++i) {
            std::string name = std::to_string(i);
            name.append(".MESH3");
            std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(mesh.data()), std::streamsize(mesh.size()));
            // Each model name is relative to the game folder, matching the folder written above.
            meshes.push_back("Veldmark Game Set\\Bench\\" + name);
            bytes += mesh.size();
        }
        writeAnimation(folder);
        // Set only after every file exists. GetModel and loadFile resolve the names against it.
        settings.gameDir = root.string();
    }
    ~GeneratedModels() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// Built on first use and removed at exit, so the files are written only once however many
// benchmarks run.
const GeneratedModels& generated() {
    static GeneratedModels models;
    return models;
}

// Without a renderer no texture picture is read: what is measured is the mesh file alone.
void BM_LoadMeshes(benchmark::State& state) {
    const GeneratedModels& models = generated();
    renderer = nullptr;
    double load = 0, read = 0;
    for (auto _ : state) {
        // Times reading the raw bytes of every file, the baseline for the "x reading" ratio.
        read += secondsOf([&] {
            for (const std::string& path : models.meshes) benchmark::DoNotOptimize(loadFile(path).size);
        });
        // Emptied between passes so that the timed GetModel calls do not reuse models from the
        // previous iteration.
        clearModelCache();
        load += secondsOf([&] {
            for (const std::string& path : models.meshes) GetModel(path)->Load();
        });
    }
    state.SetBytesProcessed(int64_t(state.iterations() * models.bytes));
    state.counters["MB"] = double(models.bytes) / 1e6;
    // Total load time over total read time. A value of 3 means loading takes three times as long
    // as reading the bytes.
    state.counters["x reading"] = load / read;
    // Seconds are turned into microseconds, then divided by iterations and by 1,000 meshes. For
    // example, 2 s over 10 iterations gives 200 µs.
    state.counters["us per mesh"] = load * 1e6 / double(state.iterations()) / kMeshes;
}
BENCHMARK(BM_LoadMeshes)->Unit(benchmark::kMillisecond);

Anim* benchAnimation() {
    generated();
    // The cast assumes the name ends in ANIM3 and yields an Anim; Load is called before the object
    // is used.
    auto* anim = static_cast<Anim*>(GetModel("Veldmark Game Set\\Bench\\Walk.ANIM3"));
    anim->Load();
    return anim;
}

// A frame every 16 ms, round and round the animation.
void BM_AnimatedPositions(benchmark::State& state) {
    Anim* anim = benchAnimation();
    // Three floats per vertex.
    std::vector<float> out(size_t(kAnimatedVertices) * 3);
    int time = 0;
    for (auto _ : state) {
        anim->animatedPositions(0, time, out.data());
        benchmark::DoNotOptimize(out.data());
        // Steps 16 ms per frame and wraps at the duration: 1,984 + 16 gives 0.
        time = (time + 16) % int(kAnimationTime);
    }
    // Seconds per animated vertex, counting 5,000 vertices per iteration.
    state.counters["s per vertex"] = benchmark::Counter(double(state.iterations()) * kAnimatedVertices,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatedPositions);

// The same, moved by a world matrix into the model batch as the batched pass does.
void BM_AnimatedGroupIntoBatch(benchmark::State& state) {
    // Static so the renderer outlives the batch and the animation set up with it.
    static NULLRenderer nothing;
    renderer = &nothing;
    Anim* anim = benchAnimation();
    std::unique_ptr<RBatch> batch(renderer->CreateBatch(16384, 25000));
    modelWorldMatrix[12] = 100.0f;
    int time = 0;
    for (auto _ : state) {
        anim->DrawGroupInBatch(batch.get(), 0, 0, 0xFFFFFFFF, time);
        // Flushed every frame so each iteration both fills and empties the batch.
        batch->Flush();
        time = (time + 16) % int(kAnimationTime);
    }
    state.counters["s per vertex"] = benchmark::Counter(double(state.iterations()) * kAnimatedVertices,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Cleared so later benchmarks do not draw through this renderer.
    renderer = nullptr;
}
BENCHMARK(BM_AnimatedGroupIntoBatch);

}  // namespace
