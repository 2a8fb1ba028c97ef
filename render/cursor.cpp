/*
 * Loads cursor pictures as window-system cursors or as textures, as the hardware-cursor setting
 * selects, and owns each in a file-level list so returned pointers stay valid until
 * forgetGameCursors. SetGameCursor records the current cursor and, in hardware mode, shows it in
 * the window. In software mode HideSystemCursor blanks the window cursor and DrawGameCursor draws
 * the current texture each frame.
 */
#include "render/cursor.h"

#include <memory>
#include <vector>

#include "images/bitmap.h"
#include "platform/cursor.h"
#include "shell/settings.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// Cursors live to the end of the run; their window-system parts go with them.
struct LoadedCursors {
    std::vector<std::unique_ptr<GameCursor>> cursors;
    // At program end this releases cursors still held; forgetGameCursors empties the list first,
    // so nothing is destroyed twice.
    ~LoadedCursors() {
        for (std::unique_ptr<GameCursor>& cursor : cursors) platform::destroyCursor(cursor->hardware);
    }
};
LoadedCursors loaded;
GameCursor* current = nullptr;
platform::Cursor* blank = nullptr;

}  // namespace

void HideSystemCursor() {
    if (settings.hardwareCursor) return;
    const uint8_t transparent[4] = {0, 0, 0, 0};
    // Made once and reused on later calls.
    if (!blank) blank = platform::createCursor(transparent, 1, 1);
    platform::setWindowCursor(blank);
}

GameCursor* LoadGameCursor(const char* path) {
    BitmapPtr picture(LoadBitmap(path));
    auto cursor = std::make_unique<GameCursor>();
    cursor->width = picture->w;
    cursor->height = picture->h;
    if (settings.hardwareCursor) {
        // The window-system cursor is built from B8G8R8A8 pixels, so other formats are converted
        // first.
        if (picture->format != kBitmapB8G8R8A8) picture.reset(ConvertBitmapToB8G8R8A8(picture.get()));
        cursor->hardware = platform::createCursor(picture->pixels, picture->w, picture->h);
    } else if (renderer) {
        cursor->texture = renderer->CreateTexture(picture.get(), 1);
    }
    loaded.cursors.push_back(std::move(cursor));
    return loaded.cursors.back().get();
}

void SetGameCursor(GameCursor* cursor) {
    if (cursor == current) return;
    current = cursor;
    if (settings.hardwareCursor && cursor) platform::setWindowCursor(cursor->hardware);
}

GameCursor* currentGameCursor() {
    return current;
}

void DrawGameCursor(int mouseX, int mouseY) {
    if (settings.hardwareCursor || !current) return;
    renderer->SetTexture(0, current->texture);
    renderer->DrawRect(mouseX, mouseY, current->width, current->height, kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
}

void forgetGameCursors() {
    current = nullptr;
    for (std::unique_ptr<GameCursor>& cursor : loaded.cursors) platform::destroyCursor(cursor->hardware);
    loaded.cursors.clear();
    platform::destroyCursor(blank);
    blank = nullptr;
    platform::setWindowCursor(nullptr);
}
