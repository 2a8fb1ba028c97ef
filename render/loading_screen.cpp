/*
 * Holds the loading screen's state, which is whether it is on, its background texture and the
 * message lines kept so far. It draws that state as one full-window rectangle with the lines
 * stacked down from the top. ShowLoadingMessage renders a complete frame for each message.
 */
#include "render/loading_screen.h"

#include <string>

#include "files/filesystem.h"
#include "render/font.h"
#include "render/texture_cache.h"
#include "shell/random.h"
#include "shell/settings.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

bool active = false;
bool hasBackground = false;
TextureHandle background = 0;
std::vector<std::string> lines;

}  // namespace

void StartLoadingScreen() {
    std::string picture = "Interface\\LOADING SCREEN ?.tga";
    // The low three bits pick the digit: 5 gives '6', so the file is "LOADING SCREEN 6.tga".
    picture[picture.find('?')] = char('1' + (randomNumber() & 7));
    hasBackground = fileExists(picture);
    background = hasBackground ? GetTexture(picture, 1) : 0;
    lines.clear();
    active = true;
}

void AddLoadingLine(const char* text) {
    if (active && int(lines.size()) < kLoadingScreenLines) lines.emplace_back(text);
}

void ShowLoadingMessage(const char* text) {
    if (!active) return;
    AddLoadingLine(text);
    // Lines added before a renderer exists are still kept, and the first frame drawn later shows
    // them.
    if (!renderer) return;
    renderer->BeginDrawing();
    DrawLoadingScreen();
    renderer->EndDrawing();
}

void DrawLoadingScreen() {
    if (!active) return;
    renderer->InitRectDrawing();
    if (hasBackground)
        renderer->SetTexture(0, background);
    else
        renderer->NoTexture(0);
    renderer->DrawRect(0, 0, settings.screenSize[0], settings.screenSize[1], kLoadingScreenGrey, 0.0f, 0.0f,
                       1.0f, 1.0f);
    for (size_t i = 0; i < lines.size(); ++i)
        DrawText(0, kLoadingLineSpacing * int(i), lines[i].c_str(), kWhite);
}

bool loadingScreenActive() {
    return active;
}

const std::vector<std::string>& loadingLines() {
    return lines;
}

TextureHandle loadingScreenBackground() {
    return background;
}

void resetLoadingScreen() {
    active = false;
    hasBackground = false;
    background = 0;
    lines.clear();
}
