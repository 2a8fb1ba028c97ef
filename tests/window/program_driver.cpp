#include "tests/window/program_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "tests/support/screenshot.h"

std::string xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return commandOutput(command);
}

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
    std::sscanf(geometry.c_str(), "WINDOW=%*d\nX=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &r.x, &r.y, &r.width, &r.height);
    return r;
}

LevelChoiceClicks clicksToLoad(const std::string& gameDir, const std::string& level) {
    return onTheStartScreen(gameDir, [&](StartScreenDriver& driver) {
        std::vector<std::string> names = driver.listedNames();
        auto row = std::find(names.begin(), names.end(), level);
        EXPECT_NE(row, names.end()) << level << " is not listed";
        return LevelChoiceClicks{driver.listedNameCentre(int(row - names.begin())), driver.buttonCentre("Load")};
    });
}

void clickAt(const std::string& window, ImVec2 at) {
    xdotool({"mousemove", "--window", window, std::to_string(int(at.x)), std::to_string(int(at.y))});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    xdotool({"mousedown", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    xdotool({"mouseup", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

std::string programWindow(const ChildProcess& orvale) {
    return waitFor(10000, [&] {
        std::string found = xdotool({"search", "--all", "--pid", std::to_string(orvale.pid()), "--name", "FPS"});
        return found.substr(0, found.find('\n'));
    });
}

void chooseOnTheStartScreen(const std::string& window, const Rectangle& placed, const LevelChoiceClicks& clicks) {
    // The title runs from the window's first second, the start screen only once the loading screen is
    // done: clicks before it would be lost.
    waitFor(10000, [&] {
        std::optional<Screenshot> shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight);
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
        return odpf != std::string::npos && std::atoi(name.c_str() + odpf + 9) > 0 ? name : "";
    });
}

void pressKey(const std::string& key) {
    xdotool({"keydown", key});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    xdotool({"keyup", key});
}

void writeDemoSettings(const TempDir& folder, const std::string& extraSettings) {
    folder.write("settings.txt", "GAME_DIR \"" + std::string(ORVALE_DEMO_DIR) + "\"\nSCREEN_SIZE " +
                                     std::to_string(kScreenWidth) + " " + std::to_string(kScreenHeight) +
                                     "\nVSYNC 0\n" + extraSettings);
}

std::string loadGreenvale(ChildProcess& orvale, const LevelChoiceClicks& clicks, Rectangle* placed) {
    std::string window = programWindow(orvale);
    if (window.empty()) return "";
    *placed = windowGeometry(window);
    chooseOnTheStartScreen(window, *placed, clicks);
    return window;
}
