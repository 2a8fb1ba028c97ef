// Terrain maps: loading and writing a 256 × 256 map as SNR (with TRN, heightmap and minimap) and
// as QXM, and a million GetHeight calls against a plain bilinear interpolation over the same
// height array in the same run. Each reports its time per map or per call.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "files/filesystem.h"
#include "render/renderer_null.h"
#include "shell/settings.h"
#include "terrain/terrain.h"

namespace {

// Tiles per side. The reference interpolation takes 5 world units per tile, so positions() spreads
// points from -60 to 256 × 5 − 20 = 1,260.
constexpr uint32_t kMapSide = 256;
// GetHeight calls per benchmark iteration; perCall multiplies the iteration count by it.
constexpr int kHeightCalls = 1000000;

// Written as All_Textures.dat before the map is built. The constructor looks up groups Grass (ids
// 1, 2, 3) and Rock (id 7) and dereferences the group pointers unchecked, so those entries must
// stay in this text.
const char* const kDatabase =
    "TEXTURE_GROUP Grass\nTEXTURE grass.tga 0 0 64 64 1\nMATCHING grass.tga 64 0 64 64 2\nEND_TEXTURE\n"
    "TEXTURE grass.tga 128 0 64 64 3\nEND_TEXTURE\nEND_GROUP\n"
    "TEXTURE_GROUP Rock\nTEXTURE rock.tga 0 0 64 64 7\nEND_TEXTURE\nEND_GROUP\n";

// A game folder with the database and one map in both formats, removed at exit.
struct BenchGame {
    std::filesystem::path root;
    NULLRenderer nullRenderer;

    BenchGame() {
        // A random suffix keeps separate runs from sharing one folder.
        root = std::filesystem::temp_directory_path() /
               ("orvale-map-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "saved/Maps/Map_Textures");
        std::filesystem::create_directories(root / "saved/Maps/Bench");
        std::ofstream(root / "saved/Maps/Map_Textures/All_Textures.dat") << kDatabase;
        // The relative names given to LoadMap below are resolved against this folder, and the
        // global renderer must be set before the map is made.
        settings.gameDir = root.string();
        renderer = &nullRenderer;
        NewMap(kMapSide, kMapSide);
        terrain.edge = 8;
        // A fixed seed gives the same tiles and heights in every run, so timings compare across
        // runs.
        std::mt19937 random(7);
        TextureEntry* textures[] = {
            textureDatabase.findGroup("Grass")->find(1), textureDatabase.findGroup("Grass")->find(2),
            textureDatabase.findGroup("Grass")->find(3), textureDatabase.findGroup("Rock")->find(7)};
        for (Tile& tile : terrain.tiles) {
            tile.texture = textures[random() % 4];
            tile.rotation = uint8_t(random() % 4);
        }
        for (size_t i = 0; i < terrain.heightValues.size(); ++i)
            setHeightValue(i, uint8_t(random() % 64 + i % 97));
        terrain.lakes = {{300.0f, 10.0f, 300.0f}, {900.0f, 6.0f, 1000.0f}};
        // Both files are written once from the same map, so the two load benchmarks read the same
        // content.
        SaveScenario(snr().c_str());
        WriteQxm(qxm().c_str());
    }
    ~BenchGame() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string snr() const { return (root / "saved/Maps/Bench/Bench.snr").string(); }
    std::string qxm() const { return (root / "saved/Maps/Bench.qxm").string(); }
};

// Built on the first call and destroyed at program exit, which removes the folder. Each benchmark
// calls it before touching the files.
BenchGame& game() {
    static BenchGame instance;
    return instance;
}

// kIsRate divides the iteration count by the elapsed seconds, and kInvert turns that into seconds
// per iteration, that is, per map.
void perMap(benchmark::State& state) {
    state.counters["per_map"] = benchmark::Counter(double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LoadScenario(benchmark::State& state) {
    game();
    for (auto _ : state) LoadMap("Maps\\Bench\\Bench.snr");
    perMap(state);
}
BENCHMARK(BM_LoadScenario)->Unit(benchmark::kMillisecond);

void BM_LoadQxm(benchmark::State& state) {
    game();
    for (auto _ : state) LoadMap("Maps\\Bench.qxm");
    perMap(state);
}
BENCHMARK(BM_LoadQxm)->Unit(benchmark::kMillisecond);

void BM_SaveScenario(benchmark::State& state) {
    // The map being written comes from the QXM file, so both writers save the same content. Each
    // iteration overwrites the one file.
    LoadMap("Maps\\Bench.qxm");
    for (auto _ : state) SaveScenario(game().snr().c_str());
    perMap(state);
}
BENCHMARK(BM_SaveScenario)->Unit(benchmark::kMillisecond);

void BM_WriteQxm(benchmark::State& state) {
    LoadMap("Maps\\Bench.qxm");
    for (auto _ : state) WriteQxm(game().qxm().c_str());
    perMap(state);
}
BENCHMARK(BM_WriteQxm)->Unit(benchmark::kMillisecond);

// World positions all over the map, a few outside it.
const std::vector<float>& positions() {
    // Computed once and shared by both height benchmarks. The values are consecutive (x, z) pairs,
    // 2 × kHeightCalls floats in all.
    static const std::vector<float> xz = [] {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> across(-60.0f, float(kMapSide) * 5.0f - 20.0f);
        std::vector<float> out(2 * kHeightCalls);
        for (float& v : out) v = across(random);
        return out;
    }();
    return xz;
}

void perCall(benchmark::State& state) {
    state.counters["per_call"] = benchmark::Counter(
        double(state.iterations()) * kHeightCalls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GetHeight(benchmark::State& state) {
    game();
    LoadMap("Maps\\Bench.qxm");
    const std::vector<float>& xz = positions();
    for (auto _ : state) {
        float sum = 0.0f;
        // The sum is handed to DoNotOptimize so the calls cannot be dropped as unused.
        for (int i = 0; i < kHeightCalls; ++i) sum += GetHeight(xz[2 * size_t(i)], xz[2 * size_t(i) + 1]);
        benchmark::DoNotOptimize(sum);
    }
    perCall(state);
}
BENCHMARK(BM_GetHeight)->Unit(benchmark::kMillisecond);

// The reference: the same interpolation over the same array with only the clamping it needs.
void BM_PlainBilinear(benchmark::State& state) {
    game();
    LoadMap("Maps\\Bench.qxm");
    const std::vector<float>& xz = positions();
    const float* h = terrain.heights.data();
    // Heights are stored per tile corner, so a row holds width + 1 values.
    const size_t stride = terrain.width + 1;
    const float edge = float(terrain.edge), rows = float(terrain.height), limit = float(kMapSide) - 0.001f;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kHeightCalls; ++i) {
            // Column in tiles plus the edge, clamped so that c ≤ 255 and p[1] stays in the row.
            // For example, x = 100 gives 20 + 8 = 28, and x = −60 gives −4, which clamps to 0.
            float cx = std::min(std::max(xz[2 * size_t(i)] / 5.0f + edge, 0.0f), limit);
            // Rows are counted from the far side: z = 100 gives rows − 28.
            float rz = std::min(std::max(rows - (edge + xz[2 * size_t(i) + 1] / 5.0f), 0.0f), limit);
            // Truncation acts as a floor here because both values are already clamped to be
            // non-negative.
            size_t c = size_t(cx), r = size_t(rz);
            float fx = cx - float(c), fz = rz - float(r);
            const float* p = h + r * stride + c;
            // The code interpolates along x on the near and far rows, then between them by fz.
            float top = p[0] + fx * (p[1] - p[0]);
            float bottom = p[stride] + fx * (p[stride + 1] - p[stride]);
            sum += top + fz * (bottom - top);
        }
        benchmark::DoNotOptimize(sum);
    }
    perCall(state);
}
BENCHMARK(BM_PlainBilinear)->Unit(benchmark::kMillisecond);

}  // namespace
