// Loading a game set made of arbitrary text must end either in success or in a fatal error, never
// in a crash, a hang or a huge allocation. The input is cut at lines "#FILE" into Main.gs and the
// files it may link (Sub1.gs, Sub2.gs, ...); a model folder holds a few small model files. The
// same text is also read as a language file.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/fuzz_fatal.h"
#include "fuzz/fuzz_folder.h"

#include "gameset/gameset.h"
#include "models/model.h"
#include "shell/settings.h"
#include "text/fatal.h"
#include "text/language.h"
#include "tests/support/model_placeholders.h"

namespace {

namespace fs = std::filesystem;

// The game folder of the run, with the model files every input may name.
const fs::path& gameFolder() {
    static const FuzzFolder folder("gameset-fuzz");
    static const bool filled = [] {
        fs::path models = folder.root / "saved" / "Veldmark Game Set" / "Models";
        for (const char* file : {"Default.MESH3", "Walk1.ANIM3", "Walk2.ANIM3", "Idle.ANIM3", "Sub/Default.ANIM3"})
            writePlaceholderModel(models / file);
        return true;
    }();
    (void)filled;
    return folder.root;
}

void writeGameSetFiles(std::string_view input) {
    fs::path folder = gameFolder() / "saved" / "Veldmark Game Set";
    for (int i = 1; i <= 3; ++i) fs::remove(folder / ("Sub" + std::to_string(i) + ".gs"));
    std::string name = "Main.gs";
    for (int file = 1;; ++file) {
        size_t cut = input.find("\n#FILE\n");
        writeFuzzFile(folder / name, input.substr(0, cut));
        if (cut == std::string_view::npos || file > 3) return;
        input.remove_prefix(cut + 7);
        name = "Sub" + std::to_string(file) + ".gs";
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* nowhere = std::fopen("/dev/null", "w");
    throwOnFatalErrors();
    setTraceStream(nowhere);
    settings = Settings{};
    settings.gameDir = gameFolder().string();
    settings.gameSetVersion = 2;
    std::string text(reinterpret_cast<const char*>(data), size);
    writeGameSetFiles(text);
    try {
        readLanguageText(text.c_str());
    } catch (const FuzzFatal&) {
    }
    try {
        loadGameSet("Veldmark Game Set\\Main.gs");
    } catch (const FuzzFatal&) {
    }
    clearGameSet();
    clearModelCache();
    return 0;
}
