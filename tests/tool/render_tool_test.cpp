// orvale-tool render: the demo levels drawn off screen into pictures, what picking prints for the
// mouse, the same picture with and without the model batch, and what the command refuses.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/screenshot.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kDemo = ORVALE_DEMO_DIR;
const std::string kGreenvale = "Save_Games\\Greenvale.lvl";
// 20 m in front of the manor (id 1011), at the height of its door, looking north at it.
const std::vector<std::string> kBeforeTheManor = {"--camera", "52.5", "9", "27.5", "0", "0"};
// Almost straight down onto the map's south-west corner: the playable area in the upper right, the
// edge band left of it and below it.
const std::vector<std::string> kOverTheCorner = {"--camera", "0", "60", "0", "0", "-1.5"};
// Almost straight down onto the village pond.
const std::vector<std::string> kOverThePond = {"--camera", "100", "40", "50", "0", "-1.5"};

struct Render {
    ProcessResult result;
    Screenshot picture;
};

// Draws a level in a fresh folder whose settings.txt holds the given lines.
Render render(const std::string& level, std::vector<std::string> options = {}, const std::string& settingsFile = "") {
    TempDir cwd;
    if (!settingsFile.empty()) cwd.write("settings.txt", settingsFile);
    std::vector<std::string> args = {"--game-dir", kDemo, "render", level, cwd.path() + "/out.pcx"};
    args.insert(args.end(), options.begin(), options.end());
    Render drawn;
    drawn.result = runTool(args, cwd.path());
    if (drawn.result.exitCode == 0) drawn.picture = Screenshot::fromFile(cwd.path() + "/out.pcx");
    return drawn;
}

std::vector<std::string> with(std::vector<std::string> options, const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

// The printed line that starts with the word, without it.
std::string printed(const ProcessResult& result, const std::string& word) {
    size_t at = result.out.find(word + " ");
    if (at == std::string::npos) return "(no " + word + " line)";
    size_t end = result.out.find('\n', at);
    return result.out.substr(at + word.size() + 1, end - at - word.size() - 1);
}

int distinctColours(const Screenshot& picture) {
    std::set<uint32_t> colours;
    for (int y = 0; y < picture.height; y += 2)
        for (int x = 0; x < picture.width; x += 2) colours.insert(picture.at(x, y));
    return int(colours.size());
}

int red(uint32_t rgb) {
    return int(rgb >> 16 & 0xFF);
}
int green(uint32_t rgb) {
    return int(rgb >> 8 & 0xFF);
}
int blue(uint32_t rgb) {
    return int(rgb & 0xFF);
}
int brightness(uint32_t rgb) {
    return red(rgb) + green(rgb) + blue(rgb);
}

TEST(RenderTool, EveryDemoLevelDrawsItsObjectsInManyColoursFromItsStartCamera) {
    for (const char* level : {"Save_Games\\Greenvale.lvl", "Save_Games\\Hilltop.lvl", "Save_Games\\Old Mill.sav"}) {
        Render drawn = render(level);
        ASSERT_EQ(drawn.result.exitCode, 0) << level << ": " << drawn.result.err;
        EXPECT_EQ(drawn.result.err, "") << level;
        EXPECT_EQ(drawn.picture.width, 800) << level;
        EXPECT_EQ(drawn.picture.height, 600) << level;
        EXPECT_GT(std::stoi(printed(drawn.result, "drawn")), 0) << level;
        EXPECT_GT(distinctColours(drawn.picture), 500) << level;
        drawn.picture.save(std::string("render_") + (level + 11));
    }
}

TEST(RenderTool, TheObjectUnderTheMouseIsHoveredAndNothingBesideIt) {
    // From 67 m away the manor covers the middle of the picture, and only that.
    std::vector<std::string> camera = {"--camera", "52.5", "9", "-20", "0", "0"};
    struct Case {
        const char* mouse[2];
        const char* hovered;
    } cases[] = {
        {{"400", "300"}, "1011"},
        {{"100", "300"}, "-"},
        {{"400", "100"}, "-"},
    };
    for (const Case& c : cases) {
        Render drawn = render(kGreenvale, with(camera, {"--mouse", c.mouse[0], c.mouse[1]}));
        ASSERT_EQ(drawn.result.exitCode, 0) << drawn.result.err;
        EXPECT_EQ(printed(drawn.result, "hovered"), c.hovered) << c.mouse[0] << " " << c.mouse[1];
    }
    // Without --mouse the mouse is in the middle.
    EXPECT_EQ(printed(render(kGreenvale, camera).result, "hovered"), "1011");
}

TEST(RenderTool, PrintsTheTerrainPointUnderTheMouse) {
    Render drawn = render(kGreenvale, kOverThePond);
    ASSERT_EQ(drawn.result.exitCode, 0) << drawn.result.err;
    // Straight down from 40 m onto the pond's floor; the point lies a little north for the tilt.
    EXPECT_EQ(printed(drawn.result, "terrain"), "100.000 0.000 52.772 1 1");
    drawn = render(kGreenvale, kOverTheCorner);
    EXPECT_EQ(printed(drawn.result, "terrain"), "0.000 4.500 3.846 1 1");
    drawn = render(kGreenvale, with(kOverTheCorner, {"--mouse", "300", "500"}));
    std::string inTheEdge = printed(drawn.result, "terrain");
    EXPECT_EQ(inTheEdge.substr(inTheEdge.size() - 4), " 1 0") << inTheEdge << ": in the map, not playable";
    // Far to the west of the map and level: the walk ends outside it.
    drawn = render(kGreenvale, {"--camera", "-500", "10", "50", "1.57", "0"});
    EXPECT_EQ(printed(drawn.result, "terrain"), "-");
    EXPECT_EQ(printed(drawn.result, "drawn"), "0");
}

TEST(RenderTool, TheEdgeBandIsDarkerThanThePlayableArea) {
    Render drawn = render(kGreenvale, kOverTheCorner);
    ASSERT_EQ(drawn.result.exitCode, 0) << drawn.result.err;
    drawn.picture.save("render_edge_band");
    uint32_t playable = drawn.picture.mean({500, 50, 280, 250});
    uint32_t edgeBeside = drawn.picture.mean({190, 50, 140, 250});
    uint32_t edgeBelow = drawn.picture.mean({500, 420, 280, 140});
    EXPECT_LT(brightness(edgeBeside), brightness(playable) * 3 / 4);
    EXPECT_LT(brightness(edgeBelow), brightness(playable) * 3 / 4);
    EXPECT_GT(green(playable), blue(playable)) << "grass";
}

TEST(RenderTool, TheLakeCoversItsSunkenTiles) {
    Render drawn = render(kGreenvale, kOverThePond);
    ASSERT_EQ(drawn.result.exitCode, 0) << drawn.result.err;
    drawn.picture.save("render_pond");
    uint32_t water = drawn.picture.mean({250, 200, 300, 200});
    EXPECT_GT(blue(water), green(water)) << std::hex << water;
    EXPECT_GT(blue(water), red(water)) << std::hex << water;
    uint32_t meadow = drawn.picture.mean({0, 460, 40, 60});  // the bank in the lower left
    EXPECT_GT(green(meadow), blue(meadow)) << std::hex << meadow;
}

TEST(RenderTool, TheModelBatchAndOneModelAtATimeDrawTheSameStaticModels) {
    Render batched = render(kGreenvale, kBeforeTheManor, "MESH_BATCHING 1\n");
    Render single = render(kGreenvale, kBeforeTheManor, "MESH_BATCHING 0\n");
    ASSERT_EQ(batched.result.exitCode, 0) << batched.result.err;
    ASSERT_EQ(single.result.exitCode, 0) << single.result.err;
    batched.picture.save("render_batched");
    single.picture.save("render_unbatched");
    EXPECT_EQ(batched.result.out, single.result.out);
    // The manor's walls and roof, and the farmhouse on the right; the banner on the manor's roof
    // and the peasants' tools hang on attachment points, which only the batch draws.
    for (PixelRect region : {PixelRect{270, 190, 260, 300}, PixelRect{600, 300, 160, 100}}) {
        PictureDifference difference = compareRegion(batched.picture, single.picture, region);
        EXPECT_LT(difference.mean, 1.0) << region.x << "," << region.y;
    }
    EXPECT_GT(compareRegion(batched.picture, single.picture, {390, 75, 20, 100}).mean, 5.0) << "the banner";
}

TEST(RenderTool, TheAnimationClockMovesTheBannerAndNothingElse) {
    Render early = render(kGreenvale, kBeforeTheManor);
    Render later = render(kGreenvale, with(kBeforeTheManor, {"--time", "0.5"}));
    ASSERT_EQ(later.result.exitCode, 0) << later.result.err;
    EXPECT_GT(compareRegion(early.picture, later.picture, {380, 70, 40, 110}).mean, 1.0) << "the banner waves";
    EXPECT_LT(compareRegion(early.picture, later.picture, {270, 190, 260, 300}).mean, 0.5) << "the manor stands";
}

TEST(RenderTool, Direct3D9AndOpenGL1DrawEveryDemoLevelAlike) {
    // Each level from its start camera, fog on the far terrain; and the village from close by.
    struct Case {
        const char* level;
        std::vector<std::string> camera;
    } cases[] = {
        {"Save_Games\\Greenvale.lvl", {}},
        {"Save_Games\\Hilltop.lvl", {}},
        {"Save_Games\\Old Mill.sav", {}},
        {"Save_Games\\Greenvale.lvl", kBeforeTheManor},
    };
    for (const Case& c : cases) {
        Render direct3d = render(c.level, with(c.camera, {"--renderer", "1"}));
        Render opengl = render(c.level, with(c.camera, {"--renderer", "2"}));
        ASSERT_EQ(direct3d.result.exitCode, 0) << direct3d.result.err;
        ASSERT_EQ(opengl.result.exitCode, 0) << opengl.result.err;
        EXPECT_EQ(direct3d.result.out, opengl.result.out) << c.level;
        std::string name = std::string(c.level + 11) + (c.camera.empty() ? "" : " close");
        direct3d.picture.save("render_direct3d9_" + name);
        opengl.picture.save("render_opengl1_" + name);
        expectTilesAgree(direct3d.picture, opengl.picture, name.c_str());
    }
}

TEST(RenderTool, TakesThePictureSize) {
    Render drawn = render(kGreenvale, {"--size", "320", "200"});
    ASSERT_EQ(drawn.result.exitCode, 0) << drawn.result.err;
    EXPECT_EQ(drawn.picture.width, 320);
    EXPECT_EQ(drawn.picture.height, 200);
}

TEST(RenderTool, DrawsThroughOpenGL1WhicheverRendererTheSettingsName) {
    Render drawn = render(kGreenvale, kBeforeTheManor, "RENDERER 0\n");
    Render opengl = render(kGreenvale, with(kBeforeTheManor, {"--renderer", "2"}));
    ASSERT_EQ(drawn.result.exitCode, 0) << drawn.result.err;
    EXPECT_LT(compareRegion(drawn.picture, opengl.picture, {0, 0, 800, 600}).mean, 0.01);
}

// The welcome window over the valley, at the bottom middle of 800 × 600: its title bar from blue to
// light blue, its half-transparent dark blue body over the scene, its three red buttons with white
// text, the close button at the right end of the title bar; outside it, the scene is untouched.
TEST(RenderTool, AGameTextWindowIsDrawnOverTheScene) {
    Render plain = render(kGreenvale, kBeforeTheManor);
    Render drawn = render(kGreenvale, with(kBeforeTheManor, {"--window", "Welcome To Greenvale"}));
    ASSERT_EQ(drawn.result.exitCode, 0) << drawn.result.err;
    const int left = 800 / 2 - 260, top = 600 - 248;
    uint32_t titleStart = drawn.picture.at(left + 2, top + 10);
    uint32_t titleEnd = drawn.picture.at(left + 495, top + 10);
    EXPECT_GT(blue(titleStart), 240);
    EXPECT_LT(red(titleStart), 20);
    EXPECT_GT(red(titleEnd), 170);
    for (int j = 0; j < 3; ++j) {
        uint32_t button = drawn.picture.at(left + 150 * j + 140, top + 195);
        EXPECT_GT(red(button), 240) << j;
        EXPECT_LT(green(button) + blue(button), 20) << j;
    }
    EXPECT_GT(red(drawn.picture.at(left + 518, top + 2)), 240) << "the close button";
    // The body: the scene seen through dark blue, never brighter in red than the scene itself.
    int bodyY = top + 150;
    uint32_t body = drawn.picture.at(left + 400, bodyY);
    uint32_t scene = plain.picture.at(left + 400, bodyY);
    EXPECT_LE(red(body), red(scene) / 2 + 2);
    EXPECT_NE(body, scene);
    // Text on the first page: white pixels in the body's first lines.
    int white = 0;
    for (int y = top + 20; y < top + 60; ++y)
        for (int x = left; x < left + 520; ++x)
            if (brightness(drawn.picture.at(x, y)) > 700) ++white;
    EXPECT_GT(white, 100);
    // Outside the window the scene stays as it was.
    EXPECT_LT(compareRegion(drawn.picture, plain.picture, {0, 0, 800, top - 1}).mean, 0.001);
}

TEST(RenderTool, RefusesWhatItDoesNotUnderstand) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{kGreenvale}, 2},
        {{kGreenvale, "out.pcx", "--size", "0", "600"}, 2},
        {{kGreenvale, "out.pcx", "--size", "800"}, 2},
        {{kGreenvale, "out.pcx", "--camera", "1", "2", "3", "4"}, 2},
        {{kGreenvale, "out.pcx", "--camera", "1", "2", "3", "4", "nan"}, 2},
        {{kGreenvale, "out.pcx", "--mouse", "1", "x"}, 2},
        {{kGreenvale, "out.pcx", "--time"}, 2},
        {{kGreenvale, "out.pcx", "--renderer", "0"}, 2},
        {{kGreenvale, "out.pcx", "--shadows"}, 2},
        {{kGreenvale, "out.pcx", "--window"}, 2},
        {{kGreenvale, "out.pcx", "--window", "No Such Window"}, 254},
        // A level that is not there is broken data: fatal.
        {{"Save_Games\\Nowhere.lvl", "out.pcx"}, 254},
    };
    for (const Case& c : cases) {
        TempDir cwd;
        std::vector<std::string> args = {"--game-dir", kDemo, "render"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessResult result = runTool(args, cwd.path());
        std::string what = c.args.back();
        EXPECT_EQ(result.exitCode, c.exitCode) << what;
        EXPECT_EQ(result.out, "") << what;
        const char* start = c.exitCode == 2 ? "usage: orvale-tool render LEVEL OUT.pcx" : "Fatal Error: ";
        EXPECT_EQ(result.err.rfind(start, 0), 0u) << result.err;
    }
}

}  // namespace
