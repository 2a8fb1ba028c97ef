// The real program as a user starts it: a settings file, a game folder, a window on the display,
// the start screen, and the ways out of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>

#include "files/filesystem.h"
#include "gameset/gameset.h"
#include "models/model.h"
#include "platform/files.h"
#include "render/camera.h"
#include "render/renderer_null.h"
#include "render/scene.h"
#include "savegame/savegame.h"
#include "terrain/terrain.h"
#include "world/world.h"
#include "shell/settings.h"
#include "shell/tool_windows.h"
#include "tests/support/font_files.h"
#include "tests/support/offscreen_renderer.h"
#include "tests/support/scripted_input.h"
#include "tests/support/start_screen_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/window/child_process.h"
#include "tests/window/gl_window.h"
#include "tests/support/screenshot.h"

#include "tests/window/program_driver.h"

namespace {

// A working folder with settings.txt and a game folder with a language file, the font and cursors
// start-up loads, and two saved games.
class ProgramFolder {
  public:
    explicit ProgramFolder(const std::string& extraSettings) {
        folder.write("game/saved/Languages/Language.txt", "\"Greeting\" \"Hello\"\n");
        folder.write("game/saved/Save_Games/alpha.sav", "");
        folder.write("game/saved/Save_Games/beta.lvl", "");
        writeStartupFiles(folder, "game/saved/");
        folder.write("settings.txt", "GAME_DIR \"" + folder / "game" + "\"\nSCREEN_SIZE " +
                                         std::to_string(kScreenWidth) + " " + std::to_string(kScreenHeight) +
                                         "\nVSYNC 0\n" + extraSettings);
    }
    const std::string& path() const { return folder.path(); }

  private:
    TempDir folder;
};

// Direct3D 9 (RENDERER 1, the default) and OpenGL 1 (RENDERER 2) in the program's own window.
class ProgramWithRenderer : public Program, public testing::WithParamInterface<int> {};

TEST_P(ProgramWithRenderer, ShowsTheStartScreenAndItsFrameRateAndLeavesByExit) {
    ProgramFolder folder("RENDERER " + std::to_string(GetParam()) + "\n");
    ChildProcess orvale(ORVALE_PROGRAM_PATH, folder.path(), {});
    // A loaded machine may take seconds to start the program under the sanitizers.
    std::string window = waitFor(20000, [&] {
        std::string found = xdotool({"search", "--pid", std::to_string(orvale.pid())});
        return found.substr(0, found.find('\n'));
    });
    ASSERT_FALSE(window.empty()) << orvale.standardError();
    auto shown = Clock::now();

    // The timer sets the title a second after the window shows; a busy machine may deliver its
    // message late, so this allows more than a second for that, not less.
    std::string title = waitFor(5000, [&] {
        std::string name = xdotool({"getwindowname", window});
        return name.rfind("orvale - FPS: ", 0) == 0 ? name : "";
    });
    EXPECT_LE(Clock::now() - shown, std::chrono::milliseconds(5100));
    EXPECT_TRUE(title.find(" - ODPF: 0") != std::string::npos) << title;

    // The start screen, as the display shows it once the loading screen's frames are over (the
    // title counts frames from the window's first second, whatever start-up is doing).
    std::string geometry = xdotool({"getwindowgeometry", "--shell", window});
    int x = 0, y = 0;
    std::sscanf(geometry.c_str(), "WINDOW=%*d\nX=%d\nY=%d", &x, &y);
    std::optional<Screenshot> shot;
    waitFor(5000, [&] {
        shot = captureXvfbScreen(x, y, kScreenWidth, kScreenHeight);
        return !shot || shot->count(0x294A7A, 4) > 3000 ? "done" : "";
    });
    if (shot) {
        std::string path = shot->save(std::string("start_screen_program_") + rendererName(GetParam()));
        EXPECT_GT(shot->count(0x294A7A, 4), 3000) << "no start screen title bar in " << path;
    }

    ImVec2 exit = exitButtonOfTheStartScreen();
    xdotool({"mousemove", "--window", window, std::to_string(int(exit.x)), std::to_string(int(exit.y))});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    xdotool({"mousedown", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    xdotool({"mouseup", "1"});
    std::optional<int> code = orvale.waitForExit(10000);
    ASSERT_TRUE(code.has_value()) << "Exit did not end the program";
    EXPECT_EQ(*code, 0) << orvale.standardError();
}

INSTANTIATE_TEST_SUITE_P(Window, ProgramWithRenderer, testing::Values(kDirect3D9, kOpenGL1),
                         [](const testing::TestParamInfo<int>& info) { return std::string(rendererName(info.param)); });

TEST_F(Program, ClosingTheWindowOnTheStartScreenEndsItWithoutAQuestion) {
    ProgramFolder folder("RENDERER 5\n");
    ChildProcess orvale(ORVALE_PROGRAM_PATH, folder.path(), {"ORVALE_CLOSE_AFTER_MS=500"});
    std::optional<int> code = orvale.waitForExit(15000);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0) << orvale.standardError();
    EXPECT_EQ(orvale.standardError().find("Do you really want to quit"), std::string::npos);
    EXPECT_EQ(orvale.standardOutput().find("instead"), std::string::npos)
        << "RENDERER 5 is Direct3D 9, no fallback: " << orvale.standardOutput();
}


TEST_P(ProgramWithRenderer, LoadsADemoLevelFromTheStartScreenAndShowsIt) {
    TempDir folder;
    writeDemoSettings(folder, "RENDERER " + std::to_string(GetParam()) + "\n");
    LevelChoiceClicks clicks = clicksToLoad(ORVALE_DEMO_DIR, "Greenvale.lvl");
    ChildProcess orvale(ORVALE_PROGRAM_PATH, folder.path(), {});
    std::string window = programWindow(orvale);
    ASSERT_FALSE(window.empty()) << orvale.standardError();
    Rectangle placed = windowGeometry(window);
    std::string title = loadFromTheStartScreen(window, placed, clicks);
    if (title.empty()) {
        std::optional<Screenshot> shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight);
        FAIL() << "no objects drawn: " << xdotool({"getwindowname", window}) << " in "
               << (shot ? shot->save(std::string("greenvale_program_") + rendererName(GetParam())) : "")
               << "\n" << orvale.standardError();
    }
    if (std::optional<Screenshot> shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight)) {
        std::string path = shot->save(std::string("greenvale_program_") + rendererName(GetParam()));
        EXPECT_LT(shot->count(0x294A7A, 4), 200) << "the start screen is still shown in " << path;
        // The meadow fills the lower half of the start camera's view, the sky the top corners.
        uint32_t ground = shot->mean({0, 450, kScreenWidth, 150});
        EXPECT_GT(int(ground >> 8 & 0xFF), int(ground & 0xFF) + 30) << std::hex << ground << " in " << path;
        uint32_t sky = shot->mean({0, 30, 60, 20});
        EXPECT_GT(int(sky & 0xFF), int(sky >> 16 & 0xFF)) << std::hex << sky << " in " << path;
    }
    // Closing now would ask whether to quit; the test ends the program instead.
}

// The editor around a loaded level: the menu bar along the top, hidden and shown again by
// Backspace; with gameplay shortcuts F opens the "List selection" chooser, which Esc cancels while
// the program goes on.
TEST_F(Program, TheEditorsMenuBarAndKeysRunOnALoadedLevel) {
    TempDir folder;
    writeDemoSettings(folder, "RENDERER 2\nENABLE_GAMEPLAY_SHORTCUTS 1\n");
    LevelChoiceClicks clicks = clicksToLoad(ORVALE_DEMO_DIR, "Greenvale.lvl");
    ChildProcess orvale(ORVALE_PROGRAM_PATH, folder.path(), {});
    Rectangle placed;
    std::string window = loadGreenvale(orvale, clicks, &placed);
    ASSERT_FALSE(window.empty()) << orvale.standardError();
    std::string title = waitFor(20000, [&] {
        std::string name = xdotool({"getwindowname", window});
        size_t odpf = name.find(" - ODPF: ");
        return odpf != std::string::npos && std::atoi(name.c_str() + odpf + 9) > 0 ? name : "";
    });
    ASSERT_FALSE(title.empty()) << orvale.standardError();

    // The menu bar: Dear ImGui's menu bar colour along the top rows.
    constexpr uint32_t kMenuBar = 0x242424;
    auto menuBarPixels = [&] {
        std::optional<Screenshot> shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, 16);
        return shot ? shot->count(kMenuBar, 3) : -1;
    };
    auto waitForMenuBar = [&](bool shown) {
        return waitFor(5000, [&] {
            int pixels = menuBarPixels();
            return pixels < 0 || (shown ? pixels > kScreenWidth * 4 : pixels < kScreenWidth) ? "yes" : "";
        });
    };
    if (menuBarPixels() < 0) GTEST_SKIP() << "the screen cannot be read";
    EXPECT_FALSE(waitForMenuBar(true).empty()) << menuBarPixels();
    if (auto shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight)) shot->save("editor_menu_bar");
    // Keys reach the window that has the focus (events sent to a window directly are ignored).
    xdotool({"windowfocus", "--sync", window});
    pressKey("BackSpace");
    EXPECT_FALSE(waitForMenuBar(false).empty()) << "Backspace did not hide the menu bar: " << menuBarPixels();
    pressKey("BackSpace");
    EXPECT_FALSE(waitForMenuBar(true).empty()) << "Backspace did not show the menu bar again";

    // F: "Control client..." asks in the modal chooser, a window with the active title bar's colour;
    // Esc cancels it (and does not quit) and the program goes on.
    auto titlePixels = [&] { return activeTitlePixels(placed); };
    pressKey("f");
    EXPECT_FALSE(waitFor(5000, [&] { return titlePixels() > 3000 ? "shown" : ""; }).empty()) << "no chooser";
    if (auto shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight)) shot->save("editor_list_chooser");
    pressKey("Escape");
    EXPECT_FALSE(waitFor(5000, [&] { return titlePixels() < 500 ? "gone" : ""; }).empty()) << "the chooser stayed";

    // O: the prompt window asks for an id; typed and confirmed with Enter, the object is selected
    // and the status line shows it on its dark blue band. Del deletes it (the band goes with the
    // selection), Ctrl+Z brings it back with the notice "Undone: Delete selection" on a red band.
    auto waitForBand = [&](const std::string& band) { return waitForStatusBand(placed, band); };
    pressKey("o");
    EXPECT_FALSE(waitFor(5000, [&] { return titlePixels() > 3000 ? "shown" : ""; }).empty()) << "no prompt";
    xdotool({"type", "--delay", "120", "1013"});
    pressKey("Return");
    EXPECT_EQ(waitForBand("selection"), "selection") << "no selection on the status line";
    pressKey("Delete");
    EXPECT_EQ(waitForBand("none"), "none") << "Del left the selection";
    xdotool({"keydown", "ctrl"});
    pressKey("z");
    xdotool({"keyup", "ctrl"});
    EXPECT_EQ(waitForBand("notice"), "notice") << "Ctrl+Z showed no notice";
    if (auto shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight)) shot->save("editor_undone");
    EXPECT_FALSE(orvale.waitForExit(300).has_value()) << orvale.standardError();
}

// The first and last column in which the start screen's title bar shows, or nothing.
std::optional<std::pair<int, int>> titleBarColumns(const Screenshot& shot) {
    constexpr uint32_t kTitleBar = 0x294A7A;
    auto close = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 4) return false;
        return true;
    };
    int first = shot.width, last = -1;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (close(shot.at(x, y), kTitleBar)) first = std::min(first, x), last = std::max(last, x);
    if (last < 0) return std::nullopt;
    return std::make_pair(first, last);
}

// Xvfb has one display mode, the screen's own: a size that is not a mode falls back to the
// desktop's full screen and says so, the screen's size is a mode of its own. Either way the window
// covers the screen and the program lays itself out for the whole of it.
TEST_F(Program, FullScreenCoversTheScreenWhetherOrNotTheDisplayHasAModeOfThatSize) {
    Rectangle screen;
    std::sscanf(xdotool({"getdisplaygeometry"}).c_str(), "%d %d", &screen.width, &screen.height);
    ASSERT_GT(screen.width, kScreenWidth) << "the test needs a screen larger than the window";
    struct Case {
        int width, height;
        bool modeExists;
    } cases[] = {{kScreenWidth, kScreenHeight, false}, {screen.width, screen.height, true}};
    for (const Case& c : cases) {
        std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        ProgramFolder folder("RENDERER 2\nFULLSCREEN 1\nSCREEN_SIZE " + std::to_string(c.width) + " " +
                             std::to_string(c.height) + "\n");
        // Making a full-screen window takes about a second and the title shows the frame rate a
        // second later; on a busy machine the rest of start-up needs the time that remains.
        ChildProcess orvale(ORVALE_PROGRAM_PATH, folder.path(), {"ORVALE_CLOSE_AFTER_MS=6000"});
        // The title changes once a second; by then the first frames are on the screen.
        std::string window = waitFor(10000, [&] {
            std::string found = xdotool({"search", "--all", "--pid", std::to_string(orvale.pid()), "--name", "FPS"});
            return found.substr(0, found.find('\n'));
        });
        ASSERT_FALSE(window.empty()) << size << ": " << orvale.standardError();
        Rectangle placed = windowGeometry(window);
        EXPECT_EQ(placed.x, 0) << size;
        EXPECT_EQ(placed.y, 0) << size;
        EXPECT_EQ(placed.width, screen.width) << size;
        EXPECT_EQ(placed.height, screen.height) << size;

        // The start screen is centred on the whole screen, not on a client of the size asked for.
        std::optional<Screenshot> shot;
        std::optional<std::pair<int, int>> titleBar;
        waitFor(3000, [&] {
            shot = captureXvfbScreen(0, 0, screen.width, screen.height);
            titleBar = shot ? titleBarColumns(*shot) : std::nullopt;
            return !shot || titleBar ? "done" : "";
        });
        if (shot) {
            std::string path = shot->save("full_screen_" + std::to_string(c.width));
            ASSERT_TRUE(titleBar.has_value()) << "no start screen in " << path;
            EXPECT_NEAR((titleBar->first + titleBar->second) / 2, screen.width / 2, 2) << path;
        }

        std::optional<int> code = orvale.waitForExit(15000);
        ASSERT_TRUE(code.has_value()) << size;
        EXPECT_EQ(*code, 0) << orvale.standardError();
        bool saidSo = orvale.standardOutput().find("The display has no mode of " + size) != std::string::npos;
        EXPECT_EQ(saidSo, !c.modeExists) << size << ": " << orvale.standardOutput();
    }
}

// Without any display: the null renderer on SDL's dummy video driver.
TEST(ProgramWithoutDisplay, RunsTheStartScreenOnTheNullRendererAndCloses) {
    ProgramFolder folder("RENDERER 0\n");
    ChildProcess orvale(ORVALE_PROGRAM_PATH, folder.path(),
                        {"SDL_VIDEODRIVER=dummy", "DISPLAY=", "ORVALE_CLOSE_AFTER_MS=300"});
    std::optional<int> code = orvale.waitForExit(15000);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0) << orvale.standardError();
    EXPECT_EQ(orvale.standardError().find("Do you really want to quit"), std::string::npos);
}

TEST(ProgramWithoutDisplay, AMissingWindowSystemIsAFatalError) {
    ProgramFolder folder("RENDERER 0\n");
    ChildProcess orvale(ORVALE_PROGRAM_PATH, folder.path(), {"SDL_VIDEODRIVER=nonexistent", "DISPLAY="});
    std::optional<int> code = orvale.waitForExit(15000);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 254);
    EXPECT_NE(orvale.standardError().find("Class registration failed."), std::string::npos)
        << orvale.standardError();
}

// Where a user clicks in Greenvale's start view to select a peasant and to send it to a point of
// the ground: the middle of the picking sphere of the first peasant that the scene's picking would
// find there (no nearer sphere in the way), and the meadow six metres from it where no object is
// under the mouse.
struct WalkClicks {
    uint32_t peasant = 0;
    ImVec2 atPeasant, ground;
};
WalkClicks clicksToWalk(std::initializer_list<uint32_t> peasants) {
    GreenvaleStartView view;
    for (uint32_t id : peasants) {
        GameObject* peasant = findObjectById(id);
        std::optional<ImVec2> at = peasant ? view.spherePixel(*peasant) : std::nullopt;
        if (!at || view.hoveredAt(*at) != id) continue;
        if (auto ground = view.freeGroundBeside(*peasant)) return {id, *at, ground->first};
    }
    return {};
}

// A user loads Greenvale, clicks a peasant to select it and right-clicks the meadow: the walking
// cursor's command goes to that peasant, which says so.
TEST_F(Program, ASelectedPeasantIsToldToWalkWhereTheGroundIsRightClicked) {
    TempDir folder;
    folder.write("settings.txt", "GAME_DIR \"" + std::string(ORVALE_DEMO_DIR) + "\"\nSCREEN_SIZE " +
                                     std::to_string(kScreenWidth) + " " + std::to_string(kScreenHeight) +
                                     "\nVSYNC 0\nRENDERER 2\nENABLE_GAMESET_TRACING 1\n");
    LevelChoiceClicks load = clicksToLoad(ORVALE_DEMO_DIR, "Greenvale.lvl");
    WalkClicks walk = clicksToWalk({1013, 1018, 1019, 1020});
    ASSERT_NE(walk.peasant, 0u) << "every peasant is hidden behind something in the start view";
    ChildProcess orvale(ORVALE_PROGRAM_PATH, folder.path(), {});
    std::string window = programWindow(orvale);
    ASSERT_FALSE(window.empty()) << orvale.standardError();
    Rectangle placed = windowGeometry(window);
    ASSERT_FALSE(loadFromTheStartScreen(window, placed, load).empty()) << orvale.standardError();

    // The object under the mouse is found while a frame is drawn: the mouse rests before each click.
    clickAt(window, walk.atPeasant);
    xdotool({"mousemove", "--window", window, std::to_string(int(walk.ground.x)), std::to_string(int(walk.ground.y))});
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    xdotool({"mousedown", "3"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    xdotool({"mouseup", "3"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // The command's start sequence runs at the click and says who was told to walk.
    std::string told = waitFor(10000, [&] {
        std::string out = orvale.standardOutput();
        return out.find("Walking") != std::string::npos ? out : "";
    });
    if (told.empty()) {
        std::optional<Screenshot> shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight);
        FAIL() << "no walk was ordered; " << (shot ? shot->save("greenvale_walk") : "") << "\n"
               << orvale.standardOutput() << orvale.standardError();
    }
    EXPECT_NE(told.find("\"Walking\":  " + std::to_string(walk.peasant) + " (1 objs.)"), std::string::npos)
        << told;

    // P starts the game; the peasant walks to the clicked point and says so when it is there.
    pressKey("p");
    std::string arrived = waitFor(60000, [&] {
        std::string out = orvale.standardOutput();
        return out.find("\"Arrived\"") != std::string::npos ? out : "";
    });
    EXPECT_NE(arrived.find("\"Arrived\":  " + std::to_string(walk.peasant) + " (1 objs.)"), std::string::npos)
        << orvale.standardOutput() << orvale.standardError();
}

// The lines of the saved level from "CHARACTER <id>" on, the position that object was saved at,
// and whether it was saved inside the block of the given player.
struct SavedObject {
    bool found = false;
    float x = 0, y = 0, z = 0;
    bool underPlayer = false;
};
SavedObject savedObject(const std::string& level, uint32_t id, uint32_t player) {
    SavedObject saved;
    size_t at = level.find("CHARACTER " + std::to_string(id) + " ");
    if (at == std::string::npos) return saved;
    size_t position = level.find("POSITION ", at);
    saved.found = position != std::string::npos &&
                  std::sscanf(level.c_str() + position, "POSITION %f %f %f", &saved.x, &saved.y, &saved.z) == 3;
    size_t block = level.find("PLAYER " + std::to_string(player) + " ");
    size_t blockEnd = block == std::string::npos ? block : level.find("END_PLAYER", block);
    saved.underPlayer = block != std::string::npos && block < at && at < blockEnd;
    return saved;
}

// Starts the program on a game folder and loads Greenvale from its start screen; "" when it did not
// show in time.
std::string startOnGreenvale(ChildProcess& orvale, const GameFolderCopy& game, Rectangle* placed) {
    LevelChoiceClicks load = clicksToLoad(game.dir.path(), "Greenvale.lvl");
    std::string window = programWindow(orvale);
    if (window.empty()) return "";
    *placed = windowGeometry(window);
    if (loadFromTheStartScreen(window, *placed, load).empty()) return "";
    // Keys reach the window that has the focus.
    xdotool({"windowfocus", "--sync", window});
    return window;
}

// Types into the prompt window that has just opened: all its text replaced, then Enter.
void typeIntoThePrompt(const Rectangle& placed, const std::string& text) {
    EXPECT_FALSE(waitFor(5000, [&] { return activeTitlePixels(placed) > 3000 ? "shown" : ""; }).empty())
        << "no prompt for " << text;
    xdotool({"keydown", "ctrl"});
    pressKey("a");
    xdotool({"keyup", "ctrl"});
    xdotool({"type", "--delay", "120", text});
    if (auto shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight)) shot->save("editor_typed_" + text);
    pressKey("Return");
}

// F3 and a name typed into the prompt: what was written to "saved/Save_Games" under that name and
// ".lvl", or "" when nothing came in time.
std::string saveAs(const Rectangle& placed, const GameFolderCopy& game, const std::string& name) {
    pressKey("F3");
    typeIntoThePrompt(placed, name);
    return waitFor(10000, [&] {
        std::string path = game.saved(name + ".lvl");
        return platform::isFile(path) ? readHostFile(path) : "";
    });
}

// A user selects a peasant by its id, gives it away in the "List selection" chooser by clicking a
// player and OK, and saves the level under a new name: the file appears in "saved/Save_Games" with
// the peasant under that player. The saved level exports through the save-file dialog. Saving over
// a file that is there asks first; No leaves it whole.
TEST_F(Program, AChooserIsAnsweredByClicksAndSaveAsWritesIntoSaveGames) {
    GameFolderCopy game;
    const std::string kept = "precious, not a level\n";
    game.dir.write("saved/Save_Games/keep.lvl", kept);
    TempDir folder;
    writeDemoSettings(folder, "RENDERER 2\n", game.dir.path());
    platform::Question give;
    give.kind = platform::QuestionKind::List;
    give.message = "Give selected object to:";
    // Only how many entries there are matters for where they stand.
    give.entries = {"0: Meadowfolk (obj. id 1001)", "1: Hillguard (obj. id 1002)", "2: x (obj. id 1003)",
                    "3: x (obj. id 1027)"};
    ListChooserClicks chooser = clicksOnTheListChooser(give);
    ChildProcess orvale(ORVALE_PROGRAM_PATH, folder.path(), {});
    Rectangle placed;
    std::string window = startOnGreenvale(orvale, game, &placed);
    ASSERT_FALSE(window.empty()) << orvale.standardError();

    pressKey("o");
    typeIntoThePrompt(placed, "1013");
    ASSERT_EQ(waitForStatusBand(placed, "selection"), "selection") << "1013 was not selected";

    // Home asks for the player with the second preselected; the third is clicked, then OK.
    pressKey("Home");
    ASSERT_FALSE(waitFor(5000, [&] { return activeTitlePixels(placed) > 3000 ? "shown" : ""; }).empty())
        << "no chooser";
    if (auto shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight)) shot->save("editor_give_chooser");
    clickAt(window, chooser.entries[2]);
    clickAt(window, chooser.ok);
    EXPECT_FALSE(waitFor(5000, [&] { return activeTitlePixels(placed) < 500 ? "gone" : ""; }).empty())
        << "the chooser stayed";

    std::string saved = saveAs(placed, game, "given");
    ASSERT_FALSE(saved.empty()) << "Save as wrote nothing\n" << orvale.standardError();
    SavedObject peasant = savedObject(saved, 1013, 1003);
    EXPECT_TRUE(peasant.found) << saved;
    EXPECT_TRUE(peasant.underPlayer) << "the clicked player did not get the peasant\n" << saved;

    // File › "Export map to QXP..." asks in the save-file dialog where to write the archive; the
    // path typed there gets the default extension.
    TempDir out;
    MenuClicks exportMap = clicksOnTheFileMenu(2);
    clickAt(window, exportMap.menu);
    if (auto shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight)) shot->save("editor_file_menu");
    clickAt(window, exportMap.item);
    ASSERT_FALSE(waitFor(5000, [&] { return activeTitlePixels(placed) > 3000 ? "shown" : ""; }).empty())
        << "no save-file dialog; File menu at " << exportMap.menu.x << "," << exportMap.menu.y << ", item at "
        << exportMap.item.x << "," << exportMap.item.y;
    if (auto shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight)) shot->save("editor_export_dialog");
    xdotool({"type", "--delay", "60", out / "valley"});
    pressKey("Return");
    std::string archive = waitFor(10000, [&] { return platform::isFile(out / "valley.qxp") ? "written" : ""; });
    EXPECT_EQ(archive, "written") << orvale.standardError();

    // The name of a file that is there: the question comes up; No writes nothing.
    pressKey("F3");
    typeIntoThePrompt(placed, "keep");
    EXPECT_TRUE(answerQuestionBox(orvale, "The file name already exists.", "Escape"))
        << "Save as did not ask before replacing\n" << orvale.standardError();
    EXPECT_EQ(readHostFile(game.saved("keep.lvl")), kept);
    EXPECT_EQ(platform::listFolderFiles(game.saved("")).size(), 2u) << "a temporary file was left behind";
    EXPECT_FALSE(orvale.waitForExit(300).has_value()) << orvale.standardError();
}

// Where a user drags a rubber band around one peasant of Greenvale's start view and Ctrl+clicks the
// ground to move it: the band, from a corner where nothing is under the mouse, encloses that
// peasant's origin and no other object's; the ground is free meadow six metres away.
struct EditClicks {
    uint32_t peasant = 0;
    ImVec2 bandFrom, bandTo, ground;
    Vec3 groundPoint;
};
EditClicks clicksToEdit(std::initializer_list<uint32_t> peasants) {
    GreenvaleStartView view;
    constexpr float kMargin = 3.0f;
    // How many objects have their origin within the band (and a little around it).
    auto enclosed = [&](ImVec2 a, ImVec2 b) {
        int inside = 0;
        forEachInTree(*world.level, [&](GameObject& object) {
            if (!sceneModelOf(object)) return;
            ImVec2 pixel = view.originPixel(object);
            if (pixel.x > std::min(a.x, b.x) - kMargin && pixel.x < std::max(a.x, b.x) + kMargin &&
                pixel.y > std::min(a.y, b.y) - kMargin && pixel.y < std::max(a.y, b.y) + kMargin)
                ++inside;
        });
        return inside;
    };
    for (uint32_t id : peasants) {
        GameObject* peasant = findObjectById(id);
        if (!peasant || !sceneModelOf(*peasant)) continue;
        auto ground = view.freeGroundBeside(*peasant);
        if (!ground) continue;
        ImVec2 at = view.originPixel(*peasant);
        // The feet are the origin: a band from below them starts on the ground in front.
        for (float half : {14.0f, 10.0f, 7.0f})
            for (float side : {-1.0f, 1.0f}) {
                ImVec2 from(std::round(at.x + side * half), std::round(at.y + half));
                ImVec2 to(std::round(at.x - side * half), std::round(at.y - half));
                if (view.hoveredAt(from) == 0 && enclosed(from, to) == 1)
                    return {id, from, to, ground->first, ground->second};
            }
    }
    return {};
}

void moveMouse(const std::string& window, ImVec2 to) {
    xdotool({"mousemove", "--window", window, std::to_string(int(to.x)), std::to_string(int(to.y))});
    // The scene finds what is under the mouse while it draws a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

// A user drags a rubber band around a peasant and Ctrl+clicks the meadow: the peasant, and only it,
// was selected, and moved to the clicked point, as the level saved then shows. Quit asks: No goes
// on, Yes ends the program with exit code 0.
TEST_F(Program, TheRubberBandSelectsWhatItEnclosesCtrlClickMovesItAndQuitAsks) {
    EditClicks edit = clicksToEdit({1013, 1018, 1019, 1020});
    ASSERT_NE(edit.peasant, 0u) << "no peasant stands alone in the start view";
    GameFolderCopy game;
    TempDir folder;
    writeDemoSettings(folder, "RENDERER 2\n", game.dir.path());
    ChildProcess orvale(ORVALE_PROGRAM_PATH, folder.path(), {});
    Rectangle placed;
    std::string window = startOnGreenvale(orvale, game, &placed);
    ASSERT_FALSE(window.empty()) << orvale.standardError();

    moveMouse(window, edit.bandFrom);
    xdotool({"mousedown", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    moveMouse(window, edit.bandTo);
    if (auto shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight)) shot->save("editor_rubber_band");
    xdotool({"mouseup", "1"});
    ASSERT_EQ(waitForStatusBand(placed, "selection"), "selection") << "the band selected nothing";

    moveMouse(window, edit.ground);
    xdotool({"keydown", "ctrl"});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    xdotool({"mousedown", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    xdotool({"mouseup", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    xdotool({"keyup", "ctrl"});

    std::string saved = saveAs(placed, game, "moved");
    ASSERT_FALSE(saved.empty()) << "Save as wrote nothing\n" << orvale.standardError();
    // The selection's centre lands on the clicked point: alone, the peasant stands on it.
    SavedObject peasant = savedObject(saved, edit.peasant, 0);
    ASSERT_TRUE(peasant.found) << saved;
    EXPECT_NEAR(peasant.x, edit.groundPoint.x, 1.0f) << saved;
    EXPECT_NEAR(peasant.z, edit.groundPoint.z, 1.0f) << saved;

    // Quit asks; No (Esc in the box) goes on. Yes can be pressed only where the display shows the
    // box: without the X core fonts it cannot draw, the question goes to standard error and counts
    // as No.
    pressKey("Escape");
    ASSERT_TRUE(answerQuestionBox(orvale, "Do you really want to quit orvale?", "Escape")) << "Quit did not ask";
    EXPECT_FALSE(orvale.waitForExit(1000).has_value()) << "No ended the program";
    xdotool({"windowfocus", "--sync", window});
    pressKey("Escape");
    if (messageBoxWindow(10000).empty()) return;
    answerMessageBox(messageBoxWindow(0), "Return");
    std::optional<int> code = orvale.waitForExit(10000);
    ASSERT_TRUE(code.has_value()) << "Yes did not end the program";
    EXPECT_EQ(*code, 0) << orvale.standardError();
}

}  // namespace
