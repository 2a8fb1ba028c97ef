// Loading a large generated game set (several megabytes in linked files, tens of thousands of
// declarations and definitions, shared model folders) against tokenizing the same files once,
// and name lookups in lists of growing size.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_support.h"
#include "files/filesystem.h"
#include "gameset/gameset.h"
#include "models/model.h"
#include "tests/support/model_placeholders.h"
#include "shell/settings.h"
#include "text/tokenizer.h"

namespace {

namespace fs = std::filesystem;

// Twelve units files of 2,500 definitions each make 30,000 characters, "Unit 0" to "Unit 29999";
// BM_FindDefinition looks up the last of them.
constexpr int kFiles = 12;
constexpr int kDefinitionsPerFile = 2500;
// Every fourth definition (id % 4 == 0) names folder id % 40, so 7,500 definitions share these 40
// model folders.
constexpr int kModelFolders = 40;
// Ids 0 to 49 inherit from nothing and every other id inherits from id % 50, so no inheritance
// chain is longer than one step.
constexpr int kBaseUnits = 50;

// No escaping is done; every name built here is free of quote characters.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Declarations of every kind the definitions refer to, with bodies for the kinds that have them.
std::string declarationsFile() {
    // Holds 400 items, 5 animation tags, 2 appearance tags, 200 type tags and 4,000 each of
    // commands, equations, reactions and action sequences, the counts that definitionsFile reduces
    // its ids by (% 400, % 200, % 4000).
    std::string t = "// Declarations\r\n";
    for (int i = 0; i < 400; ++i) t += "DECLARE_ITEM " + quoted("Item " + std::to_string(i)) + "\r\n";
    for (const char* tag : {"Walk", "Run", "Attack", "Die", "Work"})
        t += "ANIMATION_TAG " + quoted(tag) + "\r\n";
    for (const char* tag : {"Winter", "Night"}) t += "APPEARANCE_TAG " + quoted(tag) + "\r\n";
    for (int i = 0; i < 200; ++i) t += "TYPE_TAG " + quoted("Type " + std::to_string(i)) + "\r\n";
    for (int i = 0; i < 4000; ++i) {
        std::string n = std::to_string(i);
        t += "COMMAND " + quoted("Command " + n) +
             "\r\n\tSTART_SEQUENCE\r\n\t\tACTION SEND_EVENT \"On Idle\" FINDER_SELF\r\n"
             "\tEND_START_SEQUENCE\r\nEND_COMMAND\r\n";
        // Equation n adds the constant n to the self's "Item 3", an item declared in the first
        // loop.
        t += "EQUATION " + quoted("Equation " + n) + "\r\n\tENODE ADDITION\r\n\t\tENODE CONSTANT " + n +
             "\r\n\t\tENODE ITEM_VALUE \"Item 3\" SELF\r\nEND_EQUATION\r\n";
        t += "REACTION " + quoted("Reaction " + n) +
             "\r\n\tTRIGGERED_BY \"On Spawn\"\r\n\tACTION DO_NOTHING\r\nEND_REACTION\r\n";
        // Sequence n refers to Equation n, which is written earlier in the same pass of the loop.
        t += "ACTION_SEQUENCE " + quoted("Sequence " + n) + "\r\n\tACTION UPON_CONDITION EQUATION_RESULT " +
             quoted("Equation " + n) +
             "\r\n\t\tACTION DO_NOTHING\r\n\tEND_CONDITION\r\nEND_ACTION_SEQUENCE\r\n";
    }
    return t;
}

std::string definitionsFile(int file) {
    std::string t;
    for (int i = 0; i < kDefinitionsPerFile; ++i) {
        // Ids run on across files: file 2, definition 5 gets id 5005.
        int id = file * kDefinitionsPerFile + i;
        std::string n = std::to_string(id);
        bool withModels = id % 4 == 0;
        t += "// Unit " + n + "\r\nCHARACTER " + quoted("Unit " + n);
        // The folder path ends in a backslash: id 44 gives "Models\Folder4\".
        if (withModels) t += " " + quoted("Models\\Folder" + std::to_string(id % kModelFolders) + "\\");
        t += "\r\n";
        // A game path's backslash is written doubled inside the string literal.
        t += "\tITEM \"Item " + std::to_string(id % 400) + "\" " + n + "\r\n";
        t += "\tSTARTS_WITH_ITEM \"Food\" 10\r\n\tBLUEPRINT_TOOLTIP " + quoted("Tip " + n) + "\r\n";
        t += "\tOFFERS_COMMAND " + quoted("Command " + std::to_string(id % 4000)) + "\r\n";
        t += "\tINTRINSIC_REACTION " + quoted("Reaction " + std::to_string(id % 4000)) + "\r\n";
        t += "\tMOVEMENT_SPEED_EQUATION " + quoted("Equation " + std::to_string(id % 4000)) + "\r\n";
        t += "\tHAS_DYNAMIC_SHADOW\r\n\tSCALE_APPEARANCE 1 1.5 1\r\n";
        // A few base units that the others inherit from (chains would pile up reactions).
        if (id >= kBaseUnits) t += "\tINHERITS_FROM " + quoted("Unit " + std::to_string(id % kBaseUnits)) + "\r\n";
        // The referenced unit is id / 2, never above id: id 5001 maps to "Unit 2500", defined in
        // file 1.
        t += "\tMAP_TYPE_TAG \"Type " + std::to_string(id % 200) + "\" CHARACTER \"Unit " +
             std::to_string(id / 2) + "\"\r\n";
        t += "\tMOVEMENT_BAND\r\n\t\tNATURAL_MOVEMENT_SPEED 3\r\n\t\tPLAY_ANIMATION TAG "
             "\"Walk\"\r\n\tEND_MOVEMENT_BAND\r\n";
        // The "Winter" appearance loads animations from the "Winter\" subfolder, the one the
        // constructor fills with Winter/Walk.ANIM3 and Winter/Default.MESH3.
        if (withModels)
            t += "\tPHYSICAL_SUBTYPE \"Red\"\r\n\t\tAPPEARANCE \"Winter\"\r\n\t\t\tLOAD_ANIMATIONS_FROM "
                 "\"Winter\\\"\r\n"
                 "\t\tEND_APPEARANCE\r\n\tEND_PHYSICAL_SUBTYPE\r\n";
        t += "END_CHARACTER\r\n\r\n";
    }
    return t;
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Binary mode writes the "\r\n" line ends byte for byte.
    std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
}

// The game folder, written once per run of the benchmark program.
struct GeneratedGameSet {
    fs::path root;
    // Game paths use backslashes and are read below settings.gameDir by both tokenizeFiles and
    // loadGameSet.
    std::vector<std::string> files;  // game paths
    // Counts only the game set texts, not the placeholder model files.
    size_t bytes = 0;

    GeneratedGameSet() {
        root = fs::temp_directory_path() /
               ("orvale-gameset-bench-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::path folder = root / "saved" / "Veldmark Game Set";
        // Main.gs links the declarations file before the wildcard that takes in all twelve units
        // files.
        std::string main = "LINK_GAME_SET \"Declarations.gs\"\r\nLINK_GAME_SET \"Units\\*.gs\"\r\n";
        add(folder / "Main.gs", "Veldmark Game Set\\Main.gs", main);
        add(folder / "Declarations.gs", "Veldmark Game Set\\Declarations.gs", declarationsFile());
        for (int i = 0; i < kFiles; ++i) {
            std::string name = "Units" + std::to_string(i) + ".gs";
            add(folder / "Units" / name, "Veldmark Game Set\\Units\\" + name, definitionsFile(i));
        }
        // Seven placeholder files go into each of the 40 folders, two of them in a Winter
        // subfolder.
        for (int i = 0; i < kModelFolders; ++i) {
            fs::path models = folder / "Units" / "Models" / ("Folder" + std::to_string(i));
            for (const char* file : {"Default.MESH3", "Walk1.ANIM3", "Walk2.ANIM3", "Idle.ANIM3",
                                     "Attack.ANIM3", "Winter/Walk.ANIM3", "Winter/Default.MESH3"})
                writePlaceholderModel(models / file);
        }
        // Set after the files exist, so every load that follows resolves its game paths below this
        // root.
        settings.gameDir = root.string();
        settings.gameSetVersion = 2;
    }
    ~GeneratedGameSet() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void add(const fs::path& host, const std::string& gamePath, const std::string& text) {
        writeFile(host, text);
        files.push_back(gamePath);
        bytes += text.size();
    }
};

const GeneratedGameSet& generated() {
    // Built on first call, so the folder is written once per process, and removed at exit by the
    // destructor.
    static GeneratedGameSet gameSetFiles;
    return gameSetFiles;
}

void BM_LoadGameSet(benchmark::State& state) {
    const GeneratedGameSet& files = generated();
    double load = 0, tokenize = 0;
    for (auto _ : state) {
        // The program loads one game set per run: freeing the last one is not part of loading.
        state.PauseTiming();
        // Clearing the set and the model cache makes each timed load start cold, models included.
        clearGameSet();
        clearModelCache();
        // Measured while the timer is paused, so the benchmark's own time holds only loading.
        tokenize += secondsOf([&] { benchmark::DoNotOptimize(tokenizeFiles(files.files)); });
        state.ResumeTiming();
        load += secondsOf([&] { loadGameSet("Veldmark Game Set\\Main.gs"); });
    }
    state.SetBytesProcessed(int64_t(state.iterations() * files.bytes));
    state.counters["MB"] = double(files.bytes) / 1e6;
    state.counters["definitions"] = double(gameSet.definitions.size());
    // Ratio of total load to total tokenizing time: 600 ms against 150 ms reads as 4.
    state.counters["x tokenizing"] = load / tokenize;
}
BENCHMARK(BM_LoadGameSet)->Unit(benchmark::kMillisecond);

// Name lookups answer from an index: the time per lookup stays flat as the list grows.
void BM_FindName(benchmark::State& state) {
    GrowStringList list;
    // Range(64, 1 << 16) with the default multiplier of 8 gives lists of 64, 512, 4096, 32768 and
    // 65536 names.
    for (int64_t i = 0; i < state.range(0); ++i) list.add("Declared Name " + std::to_string(i));
    // The key is the last added name written in lower case.
    std::string last = "declared name " + std::to_string(state.range(0) - 1);
    for (auto _ : state) benchmark::DoNotOptimize(list.find(last));
}
BENCHMARK(BM_FindName)->Range(64, 1 << 16);

void BM_FindDefinition(benchmark::State& state) {
    // Called for its effect: the files exist and settings point at them before any load.
    const GeneratedGameSet& files = generated();
    (void)files;
    // A set left loaded by an earlier benchmark, such as BM_LoadGameSet, is used as it is.
    if (!gameSet.loaded) loadGameSet("Veldmark Game Set\\Main.gs");
    // Builds "unit 29999", the last definition of the last file, in lower case.
    std::string last = "unit " + std::to_string(kFiles * kDefinitionsPerFile - 1);
    for (auto _ : state) benchmark::DoNotOptimize(findDefinition(kCharacter, last));
    state.counters["definitions"] = double(gameSet.definitions.size());
}
BENCHMARK(BM_FindDefinition);

}  // namespace
