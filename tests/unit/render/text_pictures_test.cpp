// Text, the loading screen, a game window and a drawn cursor as pictures, off screen, through the
// Direct3D 9 and the OpenGL 1 renderer alike. The test font's glyph pixels say which glyph, column
// and row they are, so a pixel of the picture shows exactly which part of the atlas landed there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "files/filesystem.h"
#include "render/cursor.h"
#include "render/font.h"
#include "render/gui.h"
#include "render/loading_screen.h"
#include "render/renderer.h"
#include "render/texture_cache.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shell/start_screen.h"
#include "shell/tool_windows.h"
#include "terrain/terrain.h"
#include "tests/support/font_files.h"
#include "tests/support/offscreen_renderer.h"
#include "tests/support/scripted_input.h"
#include "tests/support/start_screen_driver.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Pictures read back as 0xRRGGBB without alpha, so the expected picture colours leave the top byte
// zero. kWhite is passed as a drawing colour with full alpha.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGrey = 0x808080;

// Whether two colours are within tolerance in every channel.
bool near(uint32_t a, uint32_t b, int tolerance = 2) {
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) return false;
    return true;
}

// '!' is glyph 0 (6 wide, advance 7), '"' glyph 1 (7 wide), '#' glyph 2 (3 wide).
class TextPictures : public testing::TestWithParam<int> {
  protected:
    // Every test draws on a fresh 640 × 480 off-screen target for the chosen renderer, with the 20
    // px font loaded and rectangle drawing begun without a texture.
    void SetUp() override {
        settings = Settings{};
        unmountArchives();
        forgetTextures();
        settings.gameDir = game.path();
        writeStartupFiles(game, "saved/");
        offscreen = std::make_unique<OffscreenRenderer>(GetParam(), kWidth, kHeight);
        ASSERT_TRUE(offscreen->ready());
        terrain.fogColour = 0;
        LoadFont("Fonts\\Proportional\\20\\Proportional - 20.font");
        renderer->BeginDrawing();
        renderer->InitRectDrawing();
        renderer->NoTexture(0);
    }
    void TearDown() override {
        resetLoadingScreen();
        destroyGuiRoot();
        forgetGameCursors();
        forgetTextures();
        font = Font{};
        offscreen.reset();
        unmountArchives();
        settings = Settings{};
    }
    Screenshot picture(const std::string& name) {
        Screenshot shot = offscreen->picture();
        // The renderer's name in the file name keeps the two renderers' pictures apart.
        shot.save(name + "_" + rendererName(GetParam()));
        return shot;
    }
    // Checks a glyph's pixels where it was drawn with its top-left corner at (x, y) in white.
    void expectGlyphAt(const Screenshot& shot, int glyph, int width, int x, int y) {
        // Samples the first, middle and last column on rows 0, 7 and 19 of the 20 px tall glyph.
        for (int row : {0, 7, 19})
            for (int column : {0, width / 2, width - 1}) {
                uint32_t seen = shot.at(x + column, y + row), drawn = glyphPixel(glyph, column, row);
                EXPECT_TRUE(near(seen, drawn))
                    << std::hex << seen << " instead of " << drawn << std::dec << " for glyph " << glyph
                    << " column " << column << " row " << row;
            }
    }

    TempDir game;
    std::unique_ptr<OffscreenRenderer> offscreen;
};

TEST_P(TextPictures, GlyphsShowTheirAtlasPixelsOneToOneAndGapsStayEmpty) {
    // '!' advances 7, so '#' starts at 107. The newline moves down 20 px, so '"' starts at (100,
    // 70).
    DrawText(100, 50, "!#\n\"", kWhite);
    Screenshot shot = picture("text_glyphs");
    expectGlyphAt(shot, 0, 6, 100, 50);
    expectGlyphAt(shot, 2, 3, 107, 50);
    expectGlyphAt(shot, 1, 7, 100, 70);
    // '!' covers x 100 to 105 and '#' covers 107 to 109, so 106 and 110 are left empty.
    EXPECT_EQ(shot.at(106, 55), kBlack) << "the glyph gap";
    EXPECT_EQ(shot.at(110, 55), kBlack) << "right of the last glyph";
    EXPECT_EQ(shot.at(100, 49), kBlack) << "above the first line";
}

TEST_P(TextPictures, TheColourTintsTheGlyphs) {
    // 0x80 in each channel halves the glyph's colour; (15, 29) is glyph 0's column 5, row 19 from
    // the origin (10, 10).
    DrawText(10, 10, "!", 0xFF808080);
    uint32_t full = glyphPixel(0, 5, 19), tinted = picture("text_tinted").at(15, 29);
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int(tinted >> shift & 0xFF), int(full >> shift & 0xFF) / 2, 2) << shift;
}

// Lines start at x = 0, 20 px apart. In "#!" the '#' advances 4, so the '!' starts at x = 4. (10,
// 10) is past the 6 px wide '!' and stays grey.
TEST_P(TextPictures, TheLoadingScreenIsGreyWithItsLinesInWhite) {
    StartLoadingScreen();
    AddLoadingLine("!");
    AddLoadingLine("#!");
    DrawLoadingScreen();
    Screenshot shot = picture("loading_screen");
    EXPECT_EQ(shot.at(400, 300), kGrey);
    EXPECT_EQ(shot.at(kWidth - 1, kHeight - 1), kGrey);
    expectGlyphAt(shot, 0, 6, 0, 0);
    expectGlyphAt(shot, 2, 3, 0, 20);
    expectGlyphAt(shot, 0, 6, 4, 20);
    EXPECT_EQ(shot.at(10, 10), kGrey);
}

TEST_P(TextPictures, TheStartScreenIsDrawnOverTheLoadingScreen) {
    ScriptedMessages quiet;
    createToolWindowContext();
    // No ini file is written for the tool windows.
    ImGui::GetIO().IniFilename = nullptr;
    StartLoadingScreen();
    AddLoadingLine("!");
    StartScreenDriver driver;
    driver.settle();
    beginToolWindowFrame();
    drawStartScreenWindow(driver.screen);
    // The tool window frame is built first, then the loading screen is drawn, and the tool windows
    // are rendered last so they lie on top.
    renderer->BeginDrawing();
    DrawLoadingScreen();
    renderToolWindows();
    Screenshot shot = picture("start_screen_over_loading_screen");
    destroyToolWindowContext();
    // Pixels within 4 of the title bar colour are counted; the corner stays grey and the first
    // loading line stays visible.
    EXPECT_GT(shot.count(0x294A7A, 4), 3000) << "the start screen's title bar";
    EXPECT_EQ(shot.at(kWidth - 1, kHeight - 1), kGrey);
    expectGlyphAt(shot, 0, 6, 0, 0);
}

TEST_P(TextPictures, TheLoadingScreensPictureFillsTheWindowTintedGrey) {
    for (int digit = 1; digit <= 8; ++digit) {
        BitmapPtr background(CreateBitmap(4, 4, kBitmapB8G8R8A8));
        for (int i = 0; i < 16; ++i) {
            background->pixels[4 * i + 0] = uint8_t(20 * digit);  // blue
            background->pixels[4 * i + 1] = 200;                  // green
            background->pixels[4 * i + 2] = 100;                  // red
            background->pixels[4 * i + 3] = 255;
        }
        std::vector<uint8_t> bytes = encodeTGA(background.get());
        game.write("saved/Interface/LOADING SCREEN " + std::to_string(digit) + ".tga",
                   std::string(bytes.begin(), bytes.end()));
    }
    // Drawing the digit and then reseeding with the same value expects StartLoadingScreen to draw
    // that same digit as the first random number.
    seedRandom(5);
    int digit = (randomNumber() & 7) + 1;
    seedRandom(5);
    StartLoadingScreen();
    DrawLoadingScreen();
    // Halving each channel gives red 100 → 0x32, green 200 → 0x64 and blue 20 × digit → 10 ×
    // digit.
    EXPECT_TRUE(near(picture("loading_screen_picture").at(400, 300), 0x326400 | uint32_t(10 * digit)));
}

TEST_P(TextPictures, AGameWindowShowsItsTitleBarBodyButtonsAndWrappedText) {
    // The window is at (100, 100), 300 × 200. The text sits at (0, 20) inside it, so its first
    // glyphs start at (100, 120) and the wrapped '#' starts 20 px lower.
    GEContainer* root = createGuiRoot(nullptr, nullptr, nullptr, nullptr);
    auto* window = root->add(std::make_unique<GEWindow>());
    window->x = 100, window->y = 100, window->width = 300, window->height = 200;
    window->background = 0xFF000080;
    window->OnLayout();
    auto text = std::make_unique<GEStaticText>();
    text->x = 0, text->y = 20, text->width = 20, text->height = 100;
    text->text = "!! #";  // wraps: "!! " is 20 wide, "!! #" 24
    window->add(std::move(text));
    // The mouse at (0, 0) stays off the close button.
    guiMouseMove(0, 0);
    drawGui();
    Screenshot shot = picture("game_window");
    uint32_t left = shot.at(100, 110), right = shot.at(378, 110);
    EXPECT_TRUE(near(left, 0x0000FF, 3)) << std::hex << left << ": the title bar starts blue";
    EXPECT_GT(int(right >> 16 & 0xFF), 170) << "and turns light blue towards the close button";
    EXPECT_EQ(shot.at(382, 110), 0xFF0000) << "the close button, red while the mouse is elsewhere";
    EXPECT_EQ(shot.at(350, 250), 0x000080) << "the body";
    expectGlyphAt(shot, 0, 6, 100, 120);
    expectGlyphAt(shot, 0, 6, 107, 120);
    expectGlyphAt(shot, 2, 3, 100, 140);
}

TEST_P(TextPictures, ADrawnCursorIsItsPictureAtTheMouse) {
    // With the hardware cursor off, the cursor is drawn into the picture.
    settings.hardwareCursor = 0;
    GameCursor* repair = LoadGameCursor("Interface\\C_Repair.tga");
    SetGameCursor(repair);
    DrawGameCursor(300, 200);
    Screenshot shot = picture("drawn_cursor");
    // The cursor's green covers 16 × 16 pixels from the mouse at (300, 200), so 315 is inside it
    // and 316 and 299 are outside.
    EXPECT_EQ(shot.at(300, 200), 0x00FF00);
    EXPECT_EQ(shot.at(315, 215), 0x00FF00);
    EXPECT_EQ(shot.at(316, 215), kBlack);
    EXPECT_EQ(shot.at(299, 200), kBlack);
}

// Every test runs once on each renderer and is named after it.
INSTANTIATE_TEST_SUITE_P(BothRenderers, TextPictures, testing::Values(kDirect3D9, kOpenGL1),
                         [](const testing::TestParamInfo<int>& info) { return rendererName(info.param); });

}  // namespace
