// Loading a generated level of 50,000 objects with its game set and a 256 × 256 map, against
// reading and tokenizing the same level file once; saving it, against writing as many bytes with
// one fwrite; making objects with new ids and finding them.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_support.h"
#include "files/filesystem.h"
#include "gameset/gameset.h"
#include "savegame/savegame.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPlayers = 8;
constexpr int kCitiesPerPlayer = 25;
// Of the 249 objects in a city, the 83 with o % 3 == 0 are houses and the other 166 are workers.
constexpr int kObjectsPerCity = 249;  // 8 × 25 × (1 + 249) = 50,000 objects below the level
// Game paths with backslashes, resolved below settings.gameDir.
constexpr const char* kLevelPath = "Save_Games\\Bench.lvl";
constexpr const char* kGameSetPath = "Veldmark Game Set\\Bench.gs";

// Holds the definitions the generated level refers to by name: the player, city, house and worker
// kinds with their subtypes, the Iron item, aliases, a category and the diplomatic statuses.
const char* const kGameSet = R"(
DECLARE_ITEM "Iron"
DECLARE_ALIAS "Heroes"
DECLARE_ALIAS "Guards"
ASSOCIATE_CATEGORY "Home"
REACTION "Cheer"
END_REACTION
DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "Enemy"
END_DIPLOMATIC_LADDER
PLAYER "Side"
END_PLAYER
CITY "Town"
END_CITY
BUILDING "House"
	PHYSICAL_SUBTYPE "Brick"
	END_PHYSICAL_SUBTYPE
	PHYSICAL_SUBTYPE "Wood"
	END_PHYSICAL_SUBTYPE
END_BUILDING
CHARACTER "Worker"
	PHYSICAL_SUBTYPE "Young"
	END_PHYSICAL_SUBTYPE
	PHYSICAL_SUBTYPE "Old"
	END_PHYSICAL_SUBTYPE
END_CHARACTER
)";

// Position and orientation come from n: for n = 1001, x is 1001.50, z is 7007 % 1200 = 1007.75,
// and the y turn is 1001 % 6 = 5, written "5.28".
std::string placement(int n) {
    return "\t\t\t\tPOSITION " + std::to_string(n % 1200) + ".50 3.25 " + std::to_string((n * 7) % 1200) +
           ".75\n\t\t\t\tORIENTATION 0.00 " + std::to_string(n % 6) + ".28 0.00\n";
}

// Players with cities of houses and workers; each worker lives in the house before it.
std::string generatedLevelText() {
    // NEXT_UNIQUE_ID 100000 lies above every id the body uses, which end at 50999.
    std::string t = "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\n\nGAME_SET \"" + std::string(kGameSetPath) +
                    "\"\nNEXT_UNIQUE_ID 100000\nNUM_HUMAN_PLAYERS 2 11 12\n"
                    "TIME_MANAGER_STATE\n\tCURRENT_TIME 0.000000\n\tPAUSED 1\n\tLOCK_COUNT 1\n"
                    "END_TIME_MANAGER_STATE\n\nLEVEL 1 \"Standard\"\n\tNAME \"Bench\"\n"
                    "\tLANDSCAPE 1032\n\t\tMAP \"Maps\\Bench\\Bench.snr\"\n\tEND_LANDSCAPE\n";
    // Each city takes one id and each object one more, so 200 cities of 250 ids use 1000 to 50999,
    // the range BM_FindObjectById walks.
    int id = 1000;
    std::string heroes;
    for (int p = 0; p < kPlayers; ++p) {
        t += "\n\tPLAYER " + std::to_string(11 + p) + " \"Side\"\n\t\tNAME 4 65 66 67 68\n\t\tCOLOUR_INDEX " +
             std::to_string(p) + "\n";
        for (int c = 0; c < kCitiesPerPlayer; ++c) {
            t += "\t\tCITY " + std::to_string(id++) + " \"Town\"\n";
            int house = 0;
            for (int o = 0; o < kObjectsPerCity; ++o, ++id) {
                // A house records its id, and the two workers after it associate "Home" with it:
                // city 1000, house 1001, workers 1002 and 1003 pointing to 1001.
                if (o % 3 == 0) {
                    house = id;
                    t += "\t\t\tBUILDING " + std::to_string(id) + " \"House\"\n" + placement(id) +
                         "\t\t\t\tSUBTYPE \"Brick\"\n\t\t\t\tITEM \"Food\" 12.00\n\t\t\tEND_BUILDING\n";
                } else {
                    t += "\t\t\tCHARACTER " + std::to_string(id) + " \"Worker\"\n" + placement(id) +
                         "\t\t\t\tAPPEARANCE \"Old\" \"Default\"\n\t\t\t\tITEM \"Iron\" 2.00\n"
                         "\t\t\t\tASSOCIATE \"Home\" 1 " +
                         std::to_string(house) + "\n\t\t\tEND_CHARACTER\n";
                    // Only workers enter the Heroes alias; a house whose id is a multiple of 100
                    // is left out.
                    if (id % 100 == 0) heroes.append(" ").append(std::to_string(id));
                }
            }
            t += "\t\tEND_CITY\n";
        }
        t += "\tEND_PLAYER\n";
    }
    // One enemy status for each pair a < b: 8 × 7 / 2 = 28 lines.
    for (int a = 0; a < kPlayers; ++a)
        for (int b = a + 1; b < kPlayers; ++b)
            t += "\tDIPLOMATIC_STATUS_BETWEEN " + std::to_string(11 + a) + " " + std::to_string(11 + b) +
                 " \"Enemy\"\n";
    size_t count = 0;
    // Each id was appended after one space, so the number of spaces is the number of ids, written
    // before the list.
    for (char ch : heroes) count += ch == ' ';
    t += "\tALIAS \"Heroes\" " + std::to_string(count) + heroes + "\nEND_LEVEL\n";
    return t;
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
}

// The game folder, written once per run of the benchmark program.
struct GeneratedLevel {
    fs::path root;
    // Size of the level text alone, used for the throughput and MB counters.
    size_t bytes = 0;

    GeneratedLevel() {
        root = fs::temp_directory_path() /
               ("orvale-level-bench-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::path saved = root / "saved";
        writeFile(saved / "Veldmark Game Set" / "Bench.gs", kGameSet);
        // A texture list with one group of one texture.
        writeFile(saved / "Maps" / "Map_Textures" / "All_Textures.dat",
                  "TEXTURE_GROUP \"Grass\"\nTEXTURE \"Grass.tga\" 0 0 64 64 1\nEND_TEXTURE\nEND_GROUP\n");
        std::string level = generatedLevelText();
        bytes = level.size();
        writeFile(saved / "Save_Games" / "Bench.lvl", level);
        settings.gameDir = root.string();
        settings.gameSetVersion = 2;
        // The new 256 × 256 map is saved at "Maps\Bench\Bench.snr", the path the level's LANDSCAPE
        // entry names.
        NewMap(256, 256);
        fs::create_directories(saved / "Maps" / "Bench");
        SaveScenario((saved / "Maps" / "Bench" / "Bench.snr").string().c_str());
    }
    ~GeneratedLevel() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

const GeneratedLevel& generated() {
    // Function-local static: the folder is written on the first call and removed when the program
    // exits.
    static GeneratedLevel level;
    return level;
}

void BM_LoadLevel(benchmark::State& state) {
    const GeneratedLevel& level = generated();
    double load = 0, tokenize = 0;
    for (auto _ : state) {
        // Neither step is paused, so the benchmark's own time covers tokenizing plus loading; the
        // ratio below uses the two stopwatches apart.
        tokenize += secondsOf([&] { benchmark::DoNotOptimize(tokenizeFiles({kLevelPath})); });
        load += secondsOf([&] { loadLevel(kLevelPath); });
    }
    state.SetBytesProcessed(int64_t(state.iterations() * level.bytes));
    state.counters["MB"] = double(level.bytes) / 1e6;
    // World occupancy after the last load.
    state.counters["objects"] = double(world.occupied);
    state.counters["x tokenizing"] = load / tokenize;
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

// Saving the loaded level with the level writer (text made, then written through a replacement
// file), against one fwrite of the same number of bytes to a file of its own.
void BM_SaveLevel(benchmark::State& state) {
    const GeneratedLevel& level = generated();
    // Loaded once before timing, so every save writes the same world.
    loadLevel(kLevelPath);
    std::string savePath = (level.root / "saved" / "Save_Games" / "Saved.sav").string();
    std::string plainPath = (level.root / "saved" / "Save_Games" / "Plain.bin").string();
    // Sized to the writer's own level text, so both sides write the same number of bytes.
    std::string bytes(levelText(2).size(), 'x');
    double save = 0, plain = 0;
    for (auto _ : state) {
        save += secondsOf([&] {
            // SkipWithError marks the run as failed; the loop still goes on to the end.
            if (!saveLevel(savePath)) state.SkipWithError("the level could not be saved");
        });
        plain += secondsOf([&] {
            // Opening and closing are inside the timed part, as for the level writer's file.
            std::FILE* file = std::fopen(plainPath.c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        });
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
    state.counters["MB"] = double(bytes.size()) / 1e6;
    state.counters["x fwrite"] = save / plain;
}
BENCHMARK(BM_SaveLevel)->Unit(benchmark::kMillisecond);

// Each new id is checked against the objects of the level tree through the id index.
void BM_CreateObjectsWithNewIds(benchmark::State& state) {
    // Called for its effect: settings point at the generated folder before the game set loads.
    generated();
    if (!gameSet.loaded) loadGameSet(kGameSetPath);
    CObjectDefinition& worker = gameSet.definitions[size_t(findDefinition(kCharacter, "Worker"))];
    for (auto _ : state) {
        state.PauseTiming();
        // The untimed setup gives every pass an empty world, ids counting from 0, and a fresh
        // level object as parent.
        clearWorld();
        world.nextUniqueId = 0;
        GameObject* level =
            createObject(gameSet.definitions[size_t(findDefinition(kLevel, "Standard"))], nullptr, 1);
        setLevelObject(level);
        state.ResumeTiming();
        // With Arg(100000), each timed pass makes 100,000 workers under the level.
        for (int64_t i = 0; i < state.range(0); ++i) benchmark::DoNotOptimize(createObject(worker, level));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateObjectsWithNewIds)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FindObjectById(benchmark::State& state) {
    generated();
    // The loaded level holds the ids 1000 to 50999 that the loop looks up.
    loadLevel(kLevelPath);
    uint32_t id = 1000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(findObjectById(id));
        // Steps through all 50,000 ids and wraps from 50999 back to 1000.
        id = id == 50999 ? 1000 : id + 1;
    }
}
BENCHMARK(BM_FindObjectById);

}  // namespace
