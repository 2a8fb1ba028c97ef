/*
 * Runs the real program the way a user would. It sends xdotool commands and reads their output,
 * and it polls probes until they give an answer or a deadline passes. To learn where to click, it
 * lays out the program's own start screen, question chooser and File menu on the null renderer. It
 * also reads the Xvfb screen to tell which title-bar colour or status band is showing. A typical
 * run goes programWindow, then windowGeometry, then chooseOnTheStartScreen, then polling the
 * title; the layout helpers swap out the global settings and renderer and put them back before
 * returning.
 */
#include "tests/window/program_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "editor/commands.h"
#include "gameset/gameset.h"
#include "models/model.h"
#include "render/camera.h"
#include "render/scene.h"
#include "savegame/savegame.h"
#include "shell/question_windows.h"
#include "terrain/terrain.h"
#include "tests/support/imgui_layout.h"
#include "tests/support/screenshot.h"
#include "world/world.h"

std::string xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Runs xdotool with the given arguments and returns the output that commandOutput gathers.
    return commandOutput(command);
}

// The probe always runs at least once, even when timeoutMs is zero or less, and then about every
// 20 ms; on timeout the last, empty answer is returned.
std::string waitFor(int timeoutMs, const std::function<std::string()>& probe) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::string answer = probe();
        if (!answer.empty() || Clock::now() > deadline) return answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

ImVec2 exitButtonOfTheStartScreen() {
    return onTheStartScreen("", [](StartScreenDriver& driver) { return driver.buttonCentre("Exit"); });
}

Rectangle windowGeometry(const std::string& window) {
    Rectangle r;
    std::string geometry = xdotool({"getwindowgeometry", "--shell", window});
    // The --shell form prints WINDOW, X, Y, WIDTH and HEIGHT lines, and %*d skips the window id.
    // Any field sscanf fails to read keeps its default of 0.
    std::sscanf(geometry.c_str(), "WINDOW=%*d\nX=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &r.x, &r.y, &r.width, &r.height);
    return r;
}

LevelChoiceClicks clicksToLoad(const std::string& gameDir, const std::string& level) {
    return onTheStartScreen(gameDir, [&](StartScreenDriver& driver) {
        std::vector<std::string> names = driver.listedNames();
        auto row = std::find(names.begin(), names.end(), level);
        // EXPECT_NE records a failure without stopping, so clicks are still returned for a missing
        // level.
        EXPECT_NE(row, names.end()) << level << " is not listed";
        return LevelChoiceClicks{driver.listedNameCentre(int(row - names.begin())), driver.buttonCentre("Load")};
    });
}

void clickAt(const std::string& window, ImVec2 at) {
    // The coordinates are relative to the window; 150 ms passes after the move, after the press
    // and after the release.
    xdotool({"mousemove", "--window", window, std::to_string(int(at.x)), std::to_string(int(at.y))});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    xdotool({"mousedown", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    xdotool({"mouseup", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

std::string programWindow(const ChildProcess& orvale) {
    // A loaded machine may take many seconds to start the program under the sanitizers (a fresh
    // clone's run once took over 20 s while two console tests ran beside it); waiting longer costs
    // nothing when the window comes.
    return waitFor(60000, [&] {
        // Looks only at windows of the child's pid whose name matches FPS. When several ids come
        // back one per line, the first is kept; while there is none the result is "".
        std::string found = xdotool({"search", "--all", "--pid", std::to_string(orvale.pid()), "--name", "FPS"});
        return found.substr(0, found.find('\n'));
    });
}

void chooseOnTheStartScreen(const std::string& window, const Rectangle& placed, const LevelChoiceClicks& clicks) {
    // The title runs from the window's first second, the start screen only once the loading screen is
    // done: clicks before it would be lost.
    waitFor(10000, [&] {
        std::optional<Screenshot> shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight);
        // Answers "shown" once more than 3000 pixels are counted as the active title colour, or at
        // once when the screen cannot be captured. If neither happens, the clicks still go ahead
        // after 10 s.
        return !shot || shot->count(0x294A7A, 4) > 3000 ? "shown" : "";
    });
    clickAt(window, clicks.name);
    clickAt(window, clicks.load);
}

std::string loadFromTheStartScreen(const std::string& window, const Rectangle& placed, const LevelChoiceClicks& clicks) {
    chooseOnTheStartScreen(window, placed, clicks);
    // The title counts the objects drawn once the level is shown.
    return waitFor(20000, [&] {
        std::string name = xdotool({"getwindowname", window});
        size_t odpf = name.find(" - ODPF: ");
        // The count begins 9 characters after the match, which is the length of " - ODPF: ". atoi
        // stops at the first non-digit, so a count of 0 keeps the wait going.
        return odpf != std::string::npos && std::atoi(name.c_str() + odpf + 9) > 0 ? name : "";
    });
}

void pressKey(const std::string& key) {
    xdotool({"keydown", key});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    xdotool({"keyup", key});
}

void writeDemoSettings(const TempDir& folder, const std::string& extraSettings, const std::string& gameDir) {
    // GAME_DIR is quoted. extraSettings starts on its own line after "VSYNC 0" and is written as
    // given.
    folder.write("settings.txt", "GAME_DIR \"" + gameDir + "\"\nSCREEN_SIZE " +
                                     std::to_string(kScreenWidth) + " " + std::to_string(kScreenHeight) +
                                     "\nVSYNC 0\n" + extraSettings);
}

std::string loadGreenvale(ChildProcess& orvale, const LevelChoiceClicks& clicks, Rectangle* placed) {
    std::string window = programWindow(orvale);
    // placed is written only when a window was found. Unlike loadFromTheStartScreen, this returns
    // right after the clicks, without waiting for the object count.
    if (window.empty()) return "";
    *placed = windowGeometry(window);
    chooseOnTheStartScreen(window, *placed, clicks);
    return window;
}

GameFolderCopy::GameFolderCopy() {
    dir.makeFolder("saved/Save_Games");
    // Copies the demo's archive into the folder's top level, next to the empty save folder.
    dir.write("data.qxp", readHostFile(std::string(ORVALE_DEMO_DIR) + "/data.qxp"));
}

namespace {

// Runs tool-window frames as the program would at its client size, each drawn by draw(frame), then
// read(), which finds where things were put.
template <typename Read>
auto layOutToolWindows(int frames, const std::function<void(int frame)>& draw, Read read) {
    // Swaps in default settings at the program's client size and the null renderer, then restores
    // both after read(). The NULLRenderer and ScriptedMessages live only in this call, so renderer
    // is reset to null before they go away.
    Settings saved = settings;
    settings = Settings{};
    settings.screenSize[0] = kScreenWidth;
    settings.screenSize[1] = kScreenHeight;
    NULLRenderer null;
    renderer = &null;
    ScriptedMessages quiet;
    createToolWindowContext();
    // With no ini file, Dear ImGui neither loads nor saves window positions, so earlier runs
    // cannot shift the layout.
    ImGui::GetIO().IniFilename = nullptr;
    for (int frame = 0; frame < frames; ++frame) {
        beginToolWindowFrame();
        draw(frame);
        renderToolWindows();
    }
    // read() runs before the context is destroyed because it queries that context's windows.
    auto found = read();
    destroyToolWindowContext();
    renderer = nullptr;
    settings = saved;
    return found;
}

}  // namespace

ListChooserClicks clicksOnTheListChooser(const platform::Question& question) {
    // Dear ImGui fits the window's size over its first frames.
    return layOutToolWindows(
        3, [&](int) { drawQuestionWindowOnce(question); },
        [&] {
            ListChooserClicks clicks;
            for (size_t row = 0; row < question.entries.size(); ++row)
                clicks.entries.push_back(listLineCentre("List selection", int(row)));
            clicks.ok = lastRowButtonCentre("List selection", 100.0f);
            return clicks;
        });
}

MenuClicks clicksOnTheFileMenu(int itemRow) {
    // "File" stands first on the bar, its title a few pixels from the left end.
    const ImVec2 file(22.0f, 9.0f);
    return layOutToolWindows(
        6,
        [&](int frame) {
            // The mouse rests on the File title in every frame.
            ImGui::GetIO().MousePos = file;
            drawMainMenu();
            // Pressed after the first frame and released after the second: the menu opens.
            setToolWindowMouseButton(0, frame == 0);
        },
        [&] { return MenuClicks{file, itemLineCentre("##Menu_00", itemRow)}; });
}

int activeTitlePixels(const Rectangle& placed) {
    constexpr uint32_t kActiveTitle = 0x294A7A;
    std::optional<Screenshot> shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight);
    // -1 when the capture fails, so callers can tell an unreadable screen from one with no title
    // bar.
    return shot ? shot->count(kActiveTitle, 4) : -1;
}

std::string statusBand(const Rectangle& placed) {
    std::optional<Screenshot> shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight);
    if (!shot) return "unreadable";
    // The mean colour of a full-width band 16 rows high, starting 18 rows above the bottom. A
    // channel must lead both others by more than 30 to count, so grey or dark bands give "none".
    uint32_t band = shot->mean({0, kScreenHeight - 18, kScreenWidth, 16});
    int red = int(band >> 16 & 0xFF), green = int(band >> 8 & 0xFF), blue = int(band & 0xFF);
    if (blue > green + 30 && blue > red + 30) return "selection";
    if (red > green + 30 && red > blue + 30) return "notice";
    return "none";
}

std::string waitForStatusBand(const Rectangle& placed, const std::string& band) {
    std::string seen;
    waitFor(5000, [&] {
        seen = statusBand(placed);
        // Stops early on "unreadable" as well as on the wanted band; after 5 s it returns whatever
        // was seen last.
        return seen == band || seen == "unreadable" ? seen : "";
    });
    return seen;
}

std::string messageBoxWindow(int timeoutMs) {
    return waitFor(timeoutMs, [] {
        // The anchored name matches a window called exactly orvale, not the main window, whose
        // title carries more text; only mapped windows are searched.
        std::string found = xdotool({"search", "--onlyvisible", "--name", "^orvale$"});
        return found.substr(0, found.find('\n'));
    });
}

void answerMessageBox(const std::string& box, const std::string& key) {
    // The box takes keys once it is mapped and has the focus.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdotool({"windowfocus", "--sync", box});
    pressKey(key);
}

bool answerQuestionBox(const ChildProcess& orvale, const std::string& question, const std::string& key) {
    std::string asked = waitFor(10000, [&]() -> std::string {
        // A zero timeout makes messageBoxWindow probe exactly once, so each pass here checks for
        // the box and then checks standard error.
        std::string box = messageBoxWindow(0);
        if (!box.empty()) return box;
        return orvale.standardError().find(question) != std::string::npos ? "printed" : "";
    });
    if (asked.empty()) return false;
    // "printed" means the program has already taken the answer itself, so no key is sent.
    if (asked != "printed") answerMessageBox(asked, key);
    return true;
}

std::string titleOnceObjectsAreDrawn(const std::string& window, int timeoutMs) {
    return waitFor(timeoutMs, [&] {
        std::string name = xdotool({"getwindowname", window});
        size_t odpf = name.find(" - ODPF: ");
        return odpf != std::string::npos && std::atoi(name.c_str() + odpf + 9) > 0 ? name : "";
    });
}

ObjectClick clickToSelectInGreenvale(std::initializer_list<uint32_t> ids, const std::vector<Rectangle>& avoid) {
    GreenvaleStartView view;
    auto avoided = [&](ImVec2 at) {
        // Points within 2 pixels of the left or right edge, or 24 of the top or bottom, are
        // avoided along with the given rectangles, whose right and bottom edges are exclusive.
        if (at.x < 2 || at.y < 24 || at.x > kScreenWidth - 2 || at.y > kScreenHeight - 24) return true;
        return std::any_of(avoid.begin(), avoid.end(), [&](const Rectangle& r) {
            return at.x >= r.x && at.y >= r.y && at.x < r.x + r.width && at.y < r.y + r.height;
        });
    };
    for (uint32_t id : ids) {
        GameObject* object = findObjectById(id);
        std::optional<ImVec2> at = object ? view.spherePixel(*object) : std::nullopt;
        // Ids are tried in the given order. An object that is missing, has no model, lies in an
        // avoided spot, or is hidden by a nearer sphere is skipped, and the returned {} has id 0.
        // The view loads Greenvale once for all ids and unloads it on return.
        if (at && !avoided(*at) && view.hoveredAt(*at) == id) return {id, *at};
    }
    return {};
}
