#pragma once
// Drives the real program on the display as a user does, for the window tests: xdotool for keys,
// clicks and window names, the start screen laid out on the null renderer to know where to click,
// and the demo game's settings.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "files/filesystem.h"
#include "platform/questions.h"
#include "render/renderer_null.h"
#include "shell/settings.h"
#include "shell/tool_windows.h"
#include "tests/support/scripted_input.h"
#include "tests/support/start_screen_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/window/child_process.h"
#include "tests/window/gl_window.h"

using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// Window tests skip without a display or xdotool.
class Program : public testing::Test {
  protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
        if (!haveTool("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    }
};

std::string xdotool(const std::vector<std::string>& arguments);

// Polls until probe gives a non-empty answer or the time is up.
std::string waitFor(int timeoutMs, const std::function<std::string()>& probe);

// Reads where things are on the start screen in a client area of the program's size: the same code
// lays it out here on the null renderer, listing the game in gameDir (none when empty).
template <typename Read>
auto onTheStartScreen(const std::string& gameDir, Read read) {
    Settings saved = settings;
    settings = Settings{};
    settings.screenSize[0] = kScreenWidth;
    settings.screenSize[1] = kScreenHeight;
    if (!gameDir.empty()) {
        settings.gameDir = gameDir;
        mountArchives("data.qxp");
    }
    NULLRenderer null;
    renderer = &null;
    ScriptedMessages quiet;
    createToolWindowContext();
    ImGui::GetIO().IniFilename = nullptr;
    StartScreenDriver driver;
    driver.settle();
    auto found = read(driver);
    destroyToolWindowContext();
    renderer = nullptr;
    unmountArchives();
    settings = saved;
    return found;
}

// Where the start screen's "Exit" button is.
ImVec2 exitButtonOfTheStartScreen();

struct Rectangle {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where the display puts a window, from xdotool.
Rectangle windowGeometry(const std::string& window);

// Where a user clicks on the demo game's start screen to choose a level and load it.
struct LevelChoiceClicks {
    ImVec2 name, load;
};

LevelChoiceClicks clicksToLoad(const std::string& gameDir, const std::string& level);

void clickAt(const std::string& window, ImVec2 at);

// The program's window once its title shows the frame rate, or "" when none came up in time.
std::string programWindow(const ChildProcess& orvale);

// Waits for the start screen and chooses the level and Load there, as a user does.
void chooseOnTheStartScreen(const std::string& window, const Rectangle& placed, const LevelChoiceClicks& clicks);

// Chooses a level on the start screen and loads it as a user does; returns the window's title once
// it counts objects drawn, or "" when the level did not show in time.
std::string loadFromTheStartScreen(const std::string& window, const Rectangle& placed, const LevelChoiceClicks& clicks);

// Holds a key down long enough for a frame to see it: a key released within the same message pump
// counts as never pressed.
void pressKey(const std::string& key);

// A working folder whose settings point at a game folder (the demo game's by default), with more
// settings after them.
void writeDemoSettings(const TempDir& folder, const std::string& extraSettings,
                       const std::string& gameDir = ORVALE_DEMO_DIR);

// A game folder of its own, to write into: the demo's archive and an empty "saved/Save_Games".
struct GameFolderCopy {
    GameFolderCopy();
    // The host path of a file in "saved/Save_Games".
    std::string saved(const std::string& name) const { return dir / ("saved/Save_Games/" + name); }
    TempDir dir;
};

// Where a user clicks in the "List selection" chooser that asks the question: the middle of each
// entry's line and of the OK button, laid out by the program's own code at its client size.
struct ListChooserClicks {
    std::vector<ImVec2> entries;
    ImVec2 ok;
};
ListChooserClicks clicksOnTheListChooser(const platform::Question& question);

// Where a user clicks to open the editor's File menu and to choose its row-th item: the menu's
// title at the left end of the menu bar, and the item's line as the program's own menu code lays
// it out after that click.
struct MenuClicks {
    ImVec2 menu, item;
};
MenuClicks clicksOnTheFileMenu(int itemRow);

// Pixels of the colour of an active window's title bar in the client area: a chooser or the prompt
// window is up when there are thousands; -1 when the screen cannot be read.
int activeTitlePixels(const Rectangle& placed);

// What the status line along the bottom shows: "selection" (its dark blue band), "notice" (the
// red band), "none", or "unreadable" when the screen cannot be read.
std::string statusBand(const Rectangle& placed);
// Waits until the status line shows that band; returns what it showed last.
std::string waitForStatusBand(const Rectangle& placed, const std::string& band);

// The program's message box (its caption is the program's name alone), or "" when none came up.
std::string messageBoxWindow(int timeoutMs);
// Answers the message box by a key: "Return" is Yes (or OK), "Escape" is No.
void answerMessageBox(const std::string& box, const std::string& key);
// Waits until the program asks a question in a message box and answers it by a key. Where the
// display cannot show the box (Xvfb without the X core fonts) the program prints the question on
// standard error and takes it as No: that counts as asked too. False when it was not asked.
bool answerQuestionBox(const ChildProcess& orvale, const std::string& question, const std::string& key);

// Finds the program's window, waits for its start screen and chooses Greenvale and Load there;
// "" when the window never showed.
std::string loadGreenvale(ChildProcess& orvale, const LevelChoiceClicks& clicks, Rectangle* placed);
