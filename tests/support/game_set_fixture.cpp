/*
 * Makes one copy of a source game set per test program in a temporary folder, fills each empty
 * .mesh3 or .anim3 file in it with a placeholder model, and returns that copy's path on every
 * call.
 */
#include "tests/support/game_set_fixture.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <vector>

#include "tests/support/model_placeholders.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

bool isModelFile(const fs::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".mesh3" || extension == ".anim3";
}

}  // namespace

const std::string& gameSetFixture(const std::string& source) {
    // The function-local static is built on the first call only, so later calls return that first
    // copy even when given a different source; the TempDir lives until static destruction at
    // program exit.
    static const std::unique_ptr<TempDir> copy = [&] {
        auto folder = std::make_unique<TempDir>();
        fs::copy(source, folder->path(), fs::copy_options::recursive);
        // Empty files are gathered first and written after the walk, so the directory iterator
        // never runs over files being rewritten or over the bodies that writePlaceholderModel
        // adds.
        std::vector<fs::path> empty;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder->path()))
            if (entry.is_regular_file() && isModelFile(entry.path()) && entry.file_size() == 0)
                empty.push_back(entry.path());
        for (const fs::path& path : empty) writePlaceholderModel(path);
        return folder;
    }();
    return copy->path();
}
