#pragma once
// The process-wide settings read from "settings.txt" once at start-up.

#include <string>

#include "files/filesystem.h"

// The file search's settings (GAME_DIR, MULTI_QXP, DATA_DIRECTORY, MAC_FILENAME_FALLBACK) are the
// base of this record, so the file search, below the settings, reads them without knowing the rest.
struct Settings : FileSearchSettings {
    float farZValue = 250.0f;   // FAR_Z_VALUE
    int hardwareVertexProcessing = 1;
    float occlusionRate = 0.5f;
    int vsync = 1;
    int textureCompression = 1;  // stored, never read
    int mapMaxPartSize[2] = {32, 32};
    int fog = 1;
    std::string font = "Fonts\\Proportional\\20\\Proportional - 20.font";
    int hardwareCursor = 1;
    int fullscreen = 0;
    int screenSize[2] = {800, 600};  // client width and height; changes when the window is resized
    int renderer = 1;  // RENDERER: 0 null (no drawing), 2 OpenGL 1, any other value Direct3D 9
    bool meshBatching = true;
    bool animatedModels = true;
    float verticalFov = 0.9f;  // radians (the file gives degrees)
    bool preloadAllModels = false;
    int enableGameplayShortcuts = 1;
    bool showTimeObjInfo = false;  // toggled by the editor
    int enableGamesetTracing = 0;
    bool rOgl1UseBufferObjects = false;
    int gameSetVersion = 0;  // 1 first edition, 2 second edition, anything else: detect
    bool enableLanguageFile = true;
    std::string imguiFont;  // empty: the tool windows' default font
    float imguiFontSize = 12.0f;
};

extern Settings settings;

constexpr size_t kMaxGameDirLength = 383;

// The settings file's keys, in the order the reader switches on.
extern const char* const kSettingsKeywords[];
constexpr int kSettingsKeywordCount = 28;

// Fills the settings from "settings.txt" in the working directory; a missing file keeps the defaults.
void readSettings();
// Applies the lines of a settings text (zero-terminated) over the current values.
void applySettingsText(const char* text);

// Edition detection: when GAME_SET_VERSION is neither 1 nor 2, the presence of "version.txt" in the
// game data says first edition, its absence second edition. The result is stored back.
void detectEdition();
// The stored edition (1 or 2 once detected).
int gameEdition();

// Reads "Languages\Language.txt" through the file search into the language texts, replacing what
// was read before. With ENABLE_LANGUAGE_FILE 0 nothing is read and every lookup answers
// "<Not localized>". A file found nowhere is the file search's fatal error.
void loadLanguageFile();
