/*
 * Reads the settings text, key by key, into the process-wide record `settings`. readSettings loads
 * "settings.txt" whole into a zero-terminated buffer and hands it to applySettingsText, which
 * reads it line by line, matches each line's first word against kSettingsKeywords and, when enough
 * words follow, lets applyLine parse them into the matching field. The index FindKeyword returns
 * is used directly as a SettingsKey, so the keyword array and the enum must list the keys in the
 * same order. detectEdition and loadLanguageFile act on values the file sets, so calling them
 * before readSettings sees only the defaults.
 */
#include "shell/settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "files/filesystem.h"
#include "text/fatal.h"
#include "text/language.h"
#include "text/tokenizer.h"

// Defaults come from the member initialisers of Settings; the settings text overwrites only the
// keys it contains.
Settings settings;

namespace {
// The file search reads these settings from the start, before anything else runs.
[[maybe_unused]] const bool fileSearchReadsSettings = (useFileSearchSettings(&settings), true);
}  // namespace

// A keyword's position here is its SettingsKey value, so a new key goes at the same place in both
// lists and raises kSettingsKeywordCount.
const char* const kSettingsKeywords[kSettingsKeywordCount] = {
    "GAME_DIR",
    "FAR_Z_VALUE",
    "HARDWARE_VERTEX_PROCESSING",
    "OCCLUSION_RATE",
    "VSYNC",
    "TEXTURE_COMPRESSION",
    "MAP_MAX_PART_SIZE",
    "FOG",
    "FONT",
    "HARDWARE_CURSOR",
    "FULLSCREEN",
    "SCREEN_SIZE",
    "MULTI_QXP",
    "RENDERER",
    "USE_MAP_TEXTURE_DATABASE",
    "MESH_BATCHING",
    "ANIMATED_MODELS",
    "VERTICAL_FOV",
    "PRELOAD_ALL_MODELS",
    "ENABLE_GAMEPLAY_SHORTCUTS",
    "SHOW_TIME_OBJ_INFO",
    "ENABLE_GAMESET_TRACING",
    "DATA_DIRECTORY",
    "R_OGL1_USE_BUFFER_OBJECTS",
    "GAME_SET_VERSION",
    "MAC_FILENAME_FALLBACK",
    "ENABLE_LANGUAGE_FILE",
    "IMGUI_FONT",
};

namespace {

enum SettingsKey {
    kGameDir, kFarZValue, kHardwareVertexProcessing, kOcclusionRate, kVsync, kTextureCompression,
    kMapMaxPartSize, kFog, kFont, kHardwareCursor, kFullscreen, kScreenSize, kMultiQxp, kRenderer,
    kUseMapTextureDatabase, kMeshBatching, kAnimatedModels, kVerticalFov, kPreloadAllModels,
    kEnableGameplayShortcuts, kShowTimeObjInfo, kEnableGamesetTracing, kDataDirectory,
    kROgl1UseBufferObjects, kGameSetVersion, kMacFilenameFallback, kEnableLanguageFile, kImguiFont,
};

// Words after the key that a line must have; shorter lines are ignored.
int argumentsNeeded(int key) {
    // USE_MAP_TEXTURE_DATABASE is accepted with no words and then ignored. IMGUI_FONT needs only
    // its path, and applyLine tests args[1] for its optional size.
    switch (key) {
        case kUseMapTextureDatabase: return 0;
        case kMapMaxPartSize:
        case kScreenSize: return 2;
        default: return 1;
    }
}

// Only a word that parseInt reads as 0 gives false; "2" or "-1" both give true.
bool flag(const char* word) {
    return parseInt(word) != 0;
}

void applyLine(int key, char** args) {
    switch (key) {
        case kGameDir:
            // A path that is too long is dropped whole, not cut, and the previous GAME_DIR stays.
            if (std::strlen(args[0]) > kMaxGameDirLength) {
                printTrace("WARNING: GAME_DIR in settings.txt is longer than %zu characters; it is ignored.\n",
                           kMaxGameDirLength);
                return;
            }
            settings.gameDir = args[0];
            return;
        case kFarZValue: settings.farZValue = parseFloat(args[0]); return;
        case kHardwareVertexProcessing: settings.hardwareVertexProcessing = parseInt(args[0]); return;
        case kOcclusionRate: settings.occlusionRate = parseFloat(args[0]); return;
        case kVsync: settings.vsync = parseInt(args[0]); return;
        case kTextureCompression: settings.textureCompression = parseInt(args[0]); return;
        case kMapMaxPartSize:
            settings.mapMaxPartSize[0] = parseInt(args[0]);
            settings.mapMaxPartSize[1] = parseInt(args[1]);
            return;
        case kFog: settings.fog = parseInt(args[0]); return;
        case kFont: settings.font = args[0]; return;
        case kHardwareCursor: settings.hardwareCursor = parseInt(args[0]); return;
        case kFullscreen: settings.fullscreen = parseInt(args[0]); return;
        case kScreenSize:
            settings.screenSize[0] = parseInt(args[0]);
            settings.screenSize[1] = parseInt(args[1]);
            return;
        case kMultiQxp: settings.multiQxp = flag(args[0]); return;
        case kRenderer: settings.renderer = parseInt(args[0]); return;
        case kUseMapTextureDatabase: return;
        case kMeshBatching: settings.meshBatching = flag(args[0]); return;
        case kAnimatedModels: settings.animatedModels = flag(args[0]); return;
        // The file gives degrees: 90 becomes 90 * pi / 180, about 1.571 radians.
        case kVerticalFov: settings.verticalFov = float(parseFloat(args[0]) * std::numbers::pi / 180.0); return;
        case kPreloadAllModels: settings.preloadAllModels = flag(args[0]); return;
        case kEnableGameplayShortcuts: settings.enableGameplayShortcuts = parseInt(args[0]); return;
        case kShowTimeObjInfo: settings.showTimeObjInfo = flag(args[0]); return;
        case kEnableGamesetTracing: settings.enableGamesetTracing = parseInt(args[0]); return;
        case kDataDirectory: settings.dataDirectory = flag(args[0]); return;
        case kROgl1UseBufferObjects: settings.rOgl1UseBufferObjects = flag(args[0]); return;
        case kGameSetVersion: settings.gameSetVersion = parseInt(args[0]); return;
        case kMacFilenameFallback: settings.macFilenameFallback = flag(args[0]); return;
        case kEnableLanguageFile: settings.enableLanguageFile = flag(args[0]); return;
        case kImguiFont:
            settings.imguiFont = args[0];
            // Without a second word the previous size, 12 by default, stays.
            if (args[1]) settings.imguiFontSize = parseFloat(args[1]);
            return;
    }
}

}  // namespace

void applySettingsText(const char* text) {
    TextLine line;
    const char* position = text;
    // Each read consumes one line and returns the position after it, so the loop ends at the
    // terminating zero.
    while (*position) {
        position = line.read(position);
        if (line.count == 0) continue;
        int key = FindKeyword(kSettingsKeywords, kSettingsKeywordCount, line.words[0]);
        // Unknown keywords are skipped, and so are short lines: "SCREEN_SIZE 1024" has a count of
        // 2, so one argument, fewer than the two needed, and changes nothing. A key given twice
        // keeps its last value.
        if (key < 0 || line.count - 1 < argumentsNeeded(key)) continue;
        applyLine(key, line.words + 1);
    }
}

void readSettings() {
    // Binary mode keeps the byte count from ftell equal to what fread can return, with no newline
    // translation.
    std::FILE* file = std::fopen("settings.txt", "rb");
    if (!file) return;
    std::fseek(file, 0, SEEK_END);
    long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // ftell gives -1 on failure; the text is then empty and every default stays.
    if (length < 0) length = 0;
    char* text = static_cast<char*>(std::malloc(size_t(length) + 1));
    if (!text) FatalError("No mem. for settings file.");
    size_t got = std::fread(text, 1, size_t(length), file);
    std::fclose(file);
    // The terminator goes after the bytes actually read, so a short read still gives
    // applySettingsText a zero-terminated text.
    text[got] = 0;
    applySettingsText(text);
    std::free(text);
}

void detectEdition() {
    // Only 1 and 2 are kept as given; the default 0, or a value such as 3, leads to detection.
    if (settings.gameSetVersion == 1 || settings.gameSetVersion == 2) return;
    settings.gameSetVersion = fileExists("version.txt") ? 1 : 2;
}

int gameEdition() {
    return settings.gameSetVersion;
}

void loadLanguageFile() {
    if (!settings.enableLanguageFile) {
        readLanguageText("");
        return;
    }
    FileData file = loadTextFile("Languages\\Language.txt");
    readLanguageText(file.text());
}
