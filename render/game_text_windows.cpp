/*
 * Builds one hidden GUI window per text-window definition of the loaded game set, then shows,
 * hides and pages each window by its definition. A file-scope list pairs each definition with raw
 * pointers to its window, page text and buttons. Those elements are owned by the GUI root, so the
 * list is used only while the root pointer and serial recorded at creation still match; every
 * lookup passes through gameTextWindows, which drops the list once they differ. Button clicks
 * return through onButtonClick to clickGameTextButton.
 */
#include "render/game_text_windows.h"

#include <algorithm>

#include "gameset/gameset.h"
#include "render/gui.h"
#include "script/script.h"
#include "shell/settings.h"
#include "world/world.h"

namespace {

constexpr int kWindowWidth = 520;
constexpr int kWindowHeight = 200;
// The title bar takes pixels 0 to 20, the page text 20 to 180 and the button row 180 to 200, which
// fills the 200-pixel height.
constexpr int kPageTop = 20;
constexpr int kPageHeight = 160;
constexpr int kButtonTop = 180;
// Buttons are 145 wide and 150 apart, leaving 5-pixel gaps: the third button spans 300 to 445
// inside the 520-wide window.
constexpr int kButtonPitch = 150;
constexpr int kButtonWidth = 145;
constexpr int kButtonHeight = 20;
constexpr uint32_t kWindowBackground = 0x80000080;  // alpha 128, blue 128

std::vector<GameTextWindowElements> windows;
// The root the windows were made under, and its serial: a root made since owns none of them.
GEContainer* windowsRoot = nullptr;
uint64_t windowsRootSerial = 0;

// Both checks are needed. A root made after the old one was destroyed can land at the same
// address, and only the serial tells the two apart.
bool windowsStillUnderTheirRoot() {
    return windowsRoot && guiRoot() == windowsRoot && guiRootSerial() == windowsRootSerial;
}

void onButtonClick(GEButton*, void* userData) {
    clickGameTextButton(*static_cast<CGameTextButton*>(userData));
}

// Takes the windows made earlier out of the root they were made under, when it is still the root.
void removeWindows() {
    GEContainer* root = guiRoot();
    if (windowsStillUnderTheirRoot()) {
        // A drag may point at one of these windows. Ending it first keeps guiMouseMove from moving
        // a destroyed window.
        stopGuiDrag();
        auto made = [](const std::unique_ptr<GUIElement>& child) {
            return std::any_of(windows.begin(), windows.end(),
                               [&](const GameTextWindowElements& each) { return each.window == child.get(); });
        };
        // Erasing the owning pointers destroys each window along with its page and buttons. Every
        // pointer kept in windows is then dead, which is why the list is cleared below.
        root->children.erase(std::remove_if(root->children.begin(), root->children.end(), made),
                             root->children.end());
    }
    windows.clear();
    windowsRoot = nullptr;
}

GameTextWindowElements makeWindow(GEContainer& root, CGameTextWindow& definition) {
    GameTextWindowElements made;
    made.definition = &definition;
    auto window = std::make_unique<GEWindow>();
    window->visible = false;
    window->background = kWindowBackground;
    auto page = std::make_unique<GEStaticText>();
    page->y = kPageTop;
    page->width = kWindowWidth;
    page->height = kPageHeight;
    if (!definition.pages.empty()) page->text = definition.pages[0];
    made.page = window->add(std::move(page));
    for (size_t j = 0; j < definition.buttons.size(); ++j) {
        auto button = std::make_unique<GETextButton>();
        button->x = kButtonPitch * int(j);
        button->y = kButtonTop;
        button->width = kButtonWidth;
        button->height = kButtonHeight;
        button->text = definition.buttons[j]->text;
        button->onClick = onButtonClick;
        // The callback receives the definition's own button object, so the windows must be made
        // again whenever the definitions are replaced.
        button->clickData = definition.buttons[j].get();
        made.buttons.push_back(window->add(std::move(button)));
    }
    definition.currentPage = 0;
    made.window = root.add(std::move(window));
    return made;
}

}  // namespace

void CreateGameTextWindows() {
    removeWindows();
    GEContainer* root = guiRoot();
    if (!root) return;
    windowsRoot = root;
    windowsRootSerial = guiRootSerial();
    for (CGameTextWindow& definition : gameSet.textWindowDefinitions) windows.push_back(makeWindow(*root, definition));
}

const std::vector<GameTextWindowElements>& gameTextWindows() {
    // Drops entries whose elements died with an old root, so callers never receive pointers into
    // it.
    if (windowsRoot && !windowsStillUnderTheirRoot()) {
        windows.clear();
        windowsRoot = nullptr;
    }
    return windows;
}

GameTextWindowElements* gameTextWindowOf(const CGameTextWindow& definition) {
    gameTextWindows();
    for (GameTextWindowElements& each : windows)
        if (each.definition == &definition) return &each;
    return nullptr;
}

void showGameTextPage(CGameTextWindow& definition, int page) {
    definition.currentPage = page;
    GameTextWindowElements* made = gameTextWindowOf(definition);
    // The current page changes even when no window exists or the page is out of range. In those
    // cases the text stays as it was, for example when asking for page 3 of a three-page
    // definition.
    if (made && page >= 0 && size_t(page) < definition.pages.size()) made->page->text = definition.pages[size_t(page)];
}

void ShowGameTextWindow(CGameTextWindow& definition) {
    GameTextWindowElements* made = gameTextWindowOf(definition);
    if (!made || made->window->visible) return;
    GEWindow& window = *made->window;
    window.visible = true;
    showGameTextPage(definition, 0);
    // Centred horizontally: on a 1024-pixel-wide screen, x = 512 − 260 = 252.
    window.x = settings.screenSize[0] / 2 - kWindowWidth / 2;
    window.y = settings.screenSize[1] - 248;
    window.width = kWindowWidth;
    window.height = kWindowHeight;
    window.OnLayout();
}

void HideGameTextWindow(CGameTextWindow& definition) {
    if (GameTextWindowElements* made = gameTextWindowOf(definition)) made->window->visible = false;
}

void HideAllGameTextWindows() {
    for (CGameTextWindow& definition : gameSet.textWindowDefinitions) HideGameTextWindow(definition);
}

bool gameTextWindowShown(const CGameTextWindow& definition) {
    const GameTextWindowElements* made = gameTextWindowOf(definition);
    return made && made->window->visible;
}

void clickGameTextButton(CGameTextButton& button) {
    CGameTextWindow& window = *button.window;
    // With no pages, last is −1, so moving to the next page never happens.
    int last = int(window.pages.size()) - 1;
    switch (button.windowAction) {
        case kCloseWindow:
            HideGameTextWindow(window);
            break;
        case kMovePreviousPage:
            if (window.currentPage > 0) showGameTextPage(window, window.currentPage - 1);
            break;
        case kMoveNextPage:
            if (window.currentPage < last) showGameTextPage(window, window.currentPage + 1);
            break;
        case kMoveFirstPage:
            showGameTextPage(window, 0);
            break;
        default:
            break;
    }
    // The sequence runs after the page change or the hiding, so it sees the window's new state.
    if (button.onClickSequence) {
        ScriptContext context;
        context.self = handleOf(findObjectById(kLocalPlayerId));
        runSequence(*button.onClickSequence, context);
    }
}
