// The layers of ARCHITECTURE.md, checked on the sources: no file includes a header of a layer
// above its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(ORVALE_TEST_DATA).parent_path().parent_path();

// The layer of a source file or header, by its path below the source root; -1 when the map does
// not cover it.
int layerOf(const std::string& path) {
    // The process-wide values of shell/ sit low; the rest of shell/ is the program.
    if (path.starts_with("shell/settings.") || path.starts_with("shell/random.")) return 4;
    // The scene draws the world: it sits above it, beside the savegames, though it is rendering.
    if (path.starts_with("render/scene.")) return 8;
    // The game text windows are made from the game set's definitions and run its sequences.
    if (path.starts_with("render/game_text_windows.")) return 7;
    static const std::map<std::string, int> kLayers = {
        {"text", 1},    {"platform", 2}, {"files", 3},  {"images", 5},   {"models", 6},
        {"render", 6},  {"terrain", 6},  {"gameset", 7}, {"script", 7},  {"world", 7},
        {"orders", 7},  {"savegame", 8}, {"editor", 9}, {"shell", 9},    {"tools", 10},
    };
    auto found = kLayers.find(path.substr(0, path.find('/')));
    return found == kLayers.end() ? -1 : found->second;
}

TEST(Layers, NoFileIncludesALayerAboveItsOwn) {
    const std::regex include(R"re(^\s*#\s*include\s+"([a-z_0-9]+/[^"]+)")re");
    std::vector<std::string> upward;
    int checked = 0;
    for (const char* folder : {"text", "platform", "files", "shell", "images", "models", "render", "terrain",
                               "gameset", "script", "world", "orders", "savegame", "editor", "tools"}) {
        if (!fs::exists(kSourceRoot / folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSourceRoot / folder)) {
            std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            std::string file = fs::relative(entry.path(), kSourceRoot).generic_string();
            int own = layerOf(file);
            ASSERT_GE(own, 0) << file;
            std::ifstream in(entry.path());
            std::smatch match;
            for (std::string line; std::getline(in, line);) {
                if (!std::regex_search(line, match, include)) continue;
                int included = layerOf(match[1].str());
                if (included < 0) continue;  // generated or outside the engine
                ++checked;
                if (included > own) upward.push_back(file + " includes " + match[1].str());
            }
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(upward, std::vector<std::string>{});
}

}  // namespace
