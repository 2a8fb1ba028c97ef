// Writes the fuzzers' seed corpora: small valid inputs made by our own builders, one folder per
// fuzz target below the folder given on the command line.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/qxp_builder.h"

namespace {

std::filesystem::path corpusRoot;

void seed(const std::string& target, const std::string& name, const std::string& bytes) {
    std::filesystem::path folder = corpusRoot / target;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

void qxpSeeds() {
    seed("qxp_mount_fuzz", "empty", TestArchive().bytes());
    seed("qxp_mount_fuzz", "flat", TestArchive().add("a", "alpha").add("b", "").bytes());
    TestArchive narrow;
    narrow.version = 0;
    narrow.add("A\\b", "one").add("A\\c\\d", "two").add("Save_Games\\a.sav", "three");
    seed("qxp_mount_fuzz", "narrow", narrow.bytes());
    TestArchive mixed;
    mixed.add("x\\y\\z", "deep", 5).add("x\\w", "w", 1ull << 40);
    mixed.files.push_back({"empty", "", 0, 2});
    seed("qxp_mount_fuzz", "mixed", mixed.bytes());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds CORPUS_FOLDER\n");
        return 2;
    }
    corpusRoot = argv[1];
    qxpSeeds();
    return 0;
}
