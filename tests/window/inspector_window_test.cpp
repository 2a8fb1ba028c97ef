// The inspector windows in the real program: F4 opens "Object information" at its place, and an
// object selected by a click in the 3D view shows its fields there.

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "tests/support/screenshot.h"
#include "tests/window/program_driver.h"

namespace {

// "Object information" opens at (373, 21) with a size of 263 × 456; its contents start below the
// title bar.
constexpr Rectangle kObjectInformation = {373, 21, 263, 456};
constexpr PixelRect kObjectInformationContents = {373 + 4, 21 + 24, 263 - 8, 456 - 28};

// Dear ImGui's collapsing headers and buttons are blue on the dark window: the pixels clearly bluer
// than they are red or green.
int bluishPixels(const Screenshot& shot, PixelRect region) {
    int count = 0;
    for (int y = region.y; y < region.y + region.h; ++y)
        for (int x = region.x; x < region.x + region.w; ++x) {
            uint32_t colour = shot.at(x, y);
            int red = channelOf(colour, 16), green = channelOf(colour, 8), blue = channelOf(colour, 0);
            if (blue > 60 && blue > red + 30 && blue > green + 15) ++count;
        }
    return count;
}

// A user loads Greenvale, opens Object information with F4 (it says no object is selected), then
// clicks an object in the view: the window fills with its fields (the id with "Change type", the
// type, its player and parent, and the sections, whose headers are blue bars).
TEST_F(Program, AnObjectSelectedByAClickShowsItsFieldsInObjectInformation) {
    TempDir folder;
    writeDemoSettings(folder, "RENDERER 2\n");
    LevelChoiceClicks load = clicksToLoad(ORVALE_DEMO_DIR, "Greenvale.lvl");
    ObjectClick object = clickToSelectInGreenvale({1013, 1018, 1019, 1020, 1011, 1012, 1015, 1016, 1017},
                                                  {kObjectInformation});
    ASSERT_NE(object.id, 0u) << "every object of the village lies behind the window or another object";
    ChildProcess orvale(ORVALE_PROGRAM_PATH, folder.path(), {});
    Rectangle placed;
    std::string window = loadGreenvale(orvale, load, &placed);
    ASSERT_FALSE(window.empty()) << orvale.standardError();
    ASSERT_FALSE(titleOnceObjectsAreDrawn(window, 20000).empty()) << orvale.standardError();
    auto contents = [&]() -> int {
        std::optional<Screenshot> shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight);
        return shot ? bluishPixels(*shot, kObjectInformationContents) : -1;
    };
    if (contents() < 0) GTEST_SKIP() << "the screen cannot be read";

    std::optional<Screenshot> scene = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight);
    xdotool({"windowfocus", "--sync", window});
    pressKey("F4");
    // The window with nothing selected: one line of text, no sections. Its title bar shows.
    std::string opened = waitFor(5000, [&] {
        std::optional<Screenshot> shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight);
        if (!shot) return std::string();
        uint32_t titleBar = shot->mean({kObjectInformation.x + 40, kObjectInformation.y + 4, 150, 10});
        return channelOf(titleBar, 0) > channelOf(titleBar, 16) + 20 ? std::string("open") : std::string();
    });
    if (auto shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight)) shot->save("object_information_empty");
    ASSERT_EQ(opened, "open") << "F4 did not open Object information";
    int empty = contents();
    EXPECT_LT(empty, 500) << "sections shown with nothing selected";

    clickAt(window, object.at);
    std::string filled = waitFor(5000, [&] { return contents() > 5000 ? "filled" : ""; });
    if (auto shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight))
        shot->save("object_information_" + std::to_string(object.id));
    EXPECT_EQ(filled, "filled") << "object " << object.id << " clicked at " << object.at.x << ", " << object.at.y
                                << "; blue pixels " << contents() << " (" << empty << " before)";
    // F4 again closes it: the view shows there again as it did before the window opened (but for
    // the selected object's box).
    auto differenceFromTheScene = [&]() -> double {
        std::optional<Screenshot> shot = captureXvfbScreen(placed.x, placed.y, kScreenWidth, kScreenHeight);
        return shot && scene ? compareRegion(*scene, *shot, kObjectInformationContents).mean : -1.0;
    };
    double open = differenceFromTheScene();
    pressKey("F4");
    EXPECT_FALSE(waitFor(5000, [&] { return differenceFromTheScene() < open / 4 ? "closed" : ""; }).empty())
        << differenceFromTheScene() << " against " << open << " while open";
    EXPECT_FALSE(orvale.waitForExit(300).has_value()) << orvale.standardError();
}

}  // namespace
