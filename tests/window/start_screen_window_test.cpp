// The start screen in a real window on the OpenGL 1 renderer, used through the display's own
// keyboard and mouse (xdotool), so input travels the whole way from the window system.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "files/filesystem.h"
#include "render/renderer.h"
#include "shell/settings.h"
#include "shell/tool_windows.h"
#include "tests/support/start_screen_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/window/child_process.h"
#include "tests/window/gl_window.h"

namespace {

using Names = std::vector<std::string>;

// The colour of an active ImGui title bar in the default style.
constexpr uint32_t kTitleBarColour = 0x294A7A;

class StartScreenWindow : public GLWindowTest {
  protected:
    void SetUp() override {
        GLWindowTest::SetUp();
        if (IsSkipped()) return;
        unmountArchives();
        game.write("saved/Save_Games/alpha.sav", "");
        game.write("saved/Save_Games/beta.lvl", "");
        settings.gameDir = game.path();
        createToolWindowContext();
        ImGui::GetIO().IniFilename = nullptr;
        // Each click here is a separate xdotool process and several frames; on a busy machine two
        // of them take longer than the 0.3 seconds a hand needs.
        ImGui::GetIO().MouseDoubleClickTime = 2.0f;
    }
    void TearDown() override { destroyToolWindowContext(); }

    // One frame of the start screen, read back before it is presented.
    Screenshot drawnFrame(StartScreenDriver& driver) {
        beginToolWindowFrame();
        drawStartScreenWindow(driver.screen);
        renderer->BeginDrawing();
        renderToolWindows();
        Screenshot shot = readBackBuffer();
        renderer->EndDrawing();
        return shot;
    }
    // Runs frames until done() holds or 5 seconds pass; keeps the first action the user chose.
    bool runFramesUntil(StartScreenDriver& driver, const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            StartScreenAction action = driver.frame();
            if (chosen == StartScreenAction::None) chosen = action;
            if (done()) return true;
        }
        return false;
    }
    void xdotool(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {"xdotool"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        commandOutput(command);
    }

    TempDir game;
    WorkingDirectory inside{game.path()};
    StartScreenAction chosen = StartScreenAction::None;
};

TEST_F(StartScreenWindow, AppearsCentredWithItsTitleAndIsSavedAsAScreenshot) {
    StartScreenDriver driver;
    driver.settle();
    Screenshot shot = drawnFrame(driver);
    std::string path = shot.save("start_screen_in_window");
    EXPECT_FALSE(path.empty());
    EXPECT_GT(shot.count(kTitleBarColour, 4), 3000) << "the title bar of \"Load level/savegame\" in " << path;
    // The 450-pixel window is centred: its title bar starts 225 pixels left of the middle.
    int firstTitlePixel = -1;
    for (int y = 0; y < kHeight && firstTitlePixel < 0; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (shot.at(x, y) == kTitleBarColour) {
                firstTitlePixel = x;
                break;
            }
    EXPECT_NEAR(firstTitlePixel, kWidth / 2 - 225, 3);
}

TEST_F(StartScreenWindow, TypedTextFiltersTheListAndADoubleClickChooses) {
    if (!haveTool("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    std::string window = commandOutput({"xdotool", "search", "--pid", std::to_string(getpid())});
    window = window.substr(0, window.find('\n'));
    ASSERT_FALSE(window.empty());
    StartScreenDriver driver;
    driver.settle();

    xdotool({"windowfocus", "--sync", window});
    xdotool({"type", "--delay", "30", "beta"});
    ASSERT_TRUE(runFramesUntil(driver, [&] { return driver.listedNames() == Names{"beta.lvl"}; }))
        << "typed \"" << driver.screen.filter.InputBuf << "\"";
    drawnFrame(driver).save("start_screen_filtered");

    // Each xdotool call starts a process; on a busy machine two clicks take longer than Dear ImGui's
    // usual double-click time, so the test allows a slow hand.
    ImGui::GetIO().MouseDoubleClickTime = 3.0f;
    ImVec2 name = driver.listedNameCentre(0);
    xdotool({"mousemove", "--window", window, std::to_string(int(name.x)), std::to_string(int(name.y))});
    // A hand keeps the button down for a few frames.
    for (int click = 0; click < 2; ++click) {
        runFramesUntil(driver, [&] { return ImGui::GetIO().MousePos.x == float(int(name.x)); });
        xdotool({"mousedown", "1"});
        runFramesUntil(driver, [] { return ImGui::GetIO().MouseDown[0]; });
        xdotool({"mouseup", "1"});
        runFramesUntil(driver, [] { return !ImGui::GetIO().MouseDown[0]; });
    }
    runFramesUntil(driver, [&] { return chosen != StartScreenAction::None; });
    EXPECT_EQ(chosen, StartScreenAction::Load);
    EXPECT_EQ(levelChoiceOf(driver.screen, false).path, "Save_Games\\beta.lvl");
}

}  // namespace
