// Loading a game set made of arbitrary text must end either in success or in a fatal error, never
// in a crash, a hang or a huge allocation. The input is cut at lines "#FILE" into Main.gs and the
// files it may link (Sub1.gs, Sub2.gs, ...); a model folder holds a few empty model files. The
// same text is also read as a language file.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "gameset/gameset.h"
#include "models/model.h"
#include "shell/settings.h"
#include "text/fatal.h"
#include "text/language.h"

namespace {

namespace fs = std::filesystem;

struct Fatal {};

void throwFatal(const char*) {
    throw Fatal{};
}

void writeFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// A game folder for the whole run, with the model files every input may name; removed at exit.
struct GameFolder {
    fs::path root;
    GameFolder() {
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        root = fs::temp_directory_path() / ("orvale-gameset-fuzz-" + std::to_string(stamp));
        fs::path models = root / "saved" / "Veldmark Game Set" / "Models";
        for (const char* file :
             {"Default.MESH3", "Walk1.ANIM3", "Walk2.ANIM3", "Idle.ANIM3", "Sub/Default.ANIM3"})
            writeFile(models / file, "");
    }
    ~GameFolder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

const fs::path& gameFolder() {
    static const GameFolder folder;
    return folder.root;
}

void writeGameSetFiles(std::string_view input) {
    fs::path folder = gameFolder() / "saved" / "Veldmark Game Set";
    for (int i = 1; i <= 3; ++i) fs::remove(folder / ("Sub" + std::to_string(i) + ".gs"));
    std::string name = "Main.gs";
    for (int file = 1;; ++file) {
        size_t cut = input.find("\n#FILE\n");
        writeFile(folder / name, input.substr(0, cut));
        if (cut == std::string_view::npos || file > 3) return;
        input.remove_prefix(cut + 7);
        name = "Sub" + std::to_string(file) + ".gs";
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* nowhere = std::fopen("/dev/null", "w");
    setFatalSink(throwFatal);
    setTraceStream(nowhere);
    settings = Settings{};
    settings.gameDir = gameFolder().string();
    settings.gameSetVersion = 2;
    std::string text(reinterpret_cast<const char*>(data), size);
    writeGameSetFiles(text);
    try {
        readLanguageText(text.c_str());
    } catch (const Fatal&) {
    }
    try {
        loadGameSet("Veldmark Game Set\\Main.gs");
    } catch (const Fatal&) {
    }
    clearGameSet();
    clearModelCache();
    return 0;
}
