#pragma once
// What the loading benchmarks share: the baseline they compare with (reading and tokenizing the
// same files once) and a processor-time stopwatch.

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "files/filesystem.h"
#include "gameset/gameset.h"
#include "shell/settings.h"
#include "text/tokenizer.h"

// Loads each game file and splits every line into words; returns the number of words.
inline size_t tokenizeFiles(const std::vector<std::string>& files) {
    TextLine line;
    size_t words = 0;
    for (const std::string& path : files) {
        FileData file = loadTextFile(path);
        for (const char* text = file.text(); *text;) {
            text = line.read(text);
            words += size_t(line.count);
        }
    }
    return words;
}

// Processor time, so that other work on a shared machine does not skew the ratio.
inline double secondsOf(auto&& work) {
    std::clock_t start = std::clock();
    work();
    return double(std::clock() - start) / CLOCKS_PER_SEC;
}

// A game folder of its own below the temporary folder whose one game set file is loaded as the
// game set (second-edition rules); removed with the object.
struct BenchGameSet {
    std::filesystem::path root;

    BenchGameSet(const std::string& name, const char* text) {
        namespace fs = std::filesystem;
        root = fs::temp_directory_path() /
               ("orvale-" + name + "-bench-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(root / "saved" / "Veldmark Game Set");
        std::ofstream(root / "saved" / "Veldmark Game Set" / "Bench.gs") << text;
        settings.gameDir = root.string();
        settings.gameSetVersion = 2;
        loadGameSet("Veldmark Game Set\\Bench.gs");
    }
    ~BenchGameSet() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    BenchGameSet(const BenchGameSet&) = delete;
    BenchGameSet& operator=(const BenchGameSet&) = delete;

    static CObjectDefinition& definition(int objectClass, const char* name) {
        return gameSet.definitions[size_t(findDefinition(objectClass, name))];
    }
};
