// Text, the loading screen, the game's windows and cursors in a real window on the OpenGL 1
// renderer, read back pixel by pixel. The test font's glyph pixels say which glyph, column and row
// they are, so a pixel on the screen shows exactly which part of the atlas was drawn there.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/filesystem.h"
#include "platform/cursor.h"
#include "render/cursor.h"
#include "render/font.h"
#include "render/gui.h"
#include "render/loading_screen.h"
#include "render/renderer.h"
#include "render/texture_cache.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "tests/support/font_files.h"
#include "tests/support/temp_dir.h"
#include "tests/window/gl_window.h"

namespace {

// The pixel expected wherever nothing was drawn: the gap after a glyph, beside the text and above
// the first line.
constexpr uint32_t kBlack = 0x000000;
// Colours handed to the drawing calls carry alpha in the top byte (0xAARRGGBB), while
// Screenshot::at returns 0xRRGGBB; kWhite is only ever passed to DrawText, never compared with a
// pixel.
constexpr uint32_t kWhite = 0xFFFFFFFF;
// The loading screen's background as read back, 0x80 in each channel.
constexpr uint32_t kGrey = 0x808080;

// '!' is glyph 0 (6 wide, advance 7), '"' glyph 1 (7 wide), '#' glyph 2 (3 wide).
class TextPixels : public GLWindowTest {
  protected:
    // The game folder is set and its startup files are written before LoadFont, so the font named
    // below can be found there; a skipped test returns before any of this and loads no font.
    void SetUp() override {
        GLWindowTest::SetUp();
        if (IsSkipped()) return;
        unmountArchives();
        forgetTextures();
        settings.gameDir = game.path();
        writeStartupFiles(game, "saved/");
        LoadFont("Fonts\\Proportional\\20\\Proportional - 20.font");
    }
    // Loading screen, GUI root, cursors, textures, font and mounted archives are all global, so
    // each is reset here and the next test starts with none of them.
    void TearDown() override {
        resetLoadingScreen();
        destroyGuiRoot();
        forgetGameCursors();
        forgetTextures();
        font = Font{};
        unmountArchives();
    }
    // Checks a glyph's pixels where it was drawn with its top-left corner at (x, y) in white.
    void expectGlyphAt(const Screenshot& shot, int glyph, int width, int x, int y) {
        // Samples a three-by-three grid of the glyph: the first, middle and last column at rows 0,
        // 7 and 19. With width 6 the columns are 0, 3 and 5, so a glyph drawn one pixel off,
        // flipped or scaled misses at least one sample.
        for (int row : {0, 7, 19})
            for (int column : {0, width / 2, width - 1})
                EXPECT_EQ(shot.at(x + column, y + row), glyphPixel(glyph, column, row))
                    << "glyph " << glyph << " column " << column << " row " << row;
    }

    TempDir game;
};

// '!' is 6 wide with advance 7, so '#' starts at x 107 and covers 107..109; the newline returns to
// x 100 and moves down 20 to y 70. Pixel (106, 55) is the one-pixel gap after '!', and (110, 55)
// lies just right of '#'.
TEST_F(TextPixels, GlyphsShowTheirAtlasPixelsOneToOneAndGapsStayEmpty) {
    DrawText(100, 50, "!#\n\"", kWhite);
    Screenshot shot = readBackBuffer();
    shot.save("text_glyphs");
    expectGlyphAt(shot, 0, 6, 100, 50);
    expectGlyphAt(shot, 2, 3, 107, 50);
    expectGlyphAt(shot, 1, 7, 100, 70);
    EXPECT_EQ(shot.at(106, 55), kBlack) << "the glyph gap";
    EXPECT_EQ(shot.at(110, 55), kBlack) << "right of the last glyph";
    EXPECT_EQ(shot.at(100, 49), kBlack) << "above the first line";
}

// The tint 0xFF808080 halves every channel: glyph 0's atlas pixel at column 5, row 19 lands at (10
// + 5, 10 + 19) = (15, 29) and must read half its value, within 2 for rounding. Shifts 0, 8 and 16
// select blue, green and red.
TEST_F(TextPixels, TheColourTintsTheGlyphs) {
    DrawText(10, 10, "!", 0xFF808080);
    Screenshot shot = readBackBuffer();
    uint32_t full = glyphPixel(0, 5, 19), tinted = shot.at(15, 29);
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int(tinted >> shift & 0xFF), int(full >> shift & 0xFF) / 2, 2) << shift;
}

// Loading lines stack down from the window's top-left corner, 20 pixels apart: '!' at (0, 0), then
// '#' at (0, 20) with '!' after it at x 4, so '#' advances 4. Pixel (10, 10) lies right of the
// first '!' and keeps the grey.
TEST_F(TextPixels, TheLoadingScreenIsGreyWithItsLinesInWhite) {
    StartLoadingScreen();
    AddLoadingLine("!");
    AddLoadingLine("#!");
    DrawLoadingScreen();
    Screenshot shot = readBackBuffer();
    shot.save("loading_screen");
    EXPECT_EQ(shot.at(400, 300), kGrey);
    EXPECT_EQ(shot.at(kWidth - 1, kHeight - 1), kGrey);
    expectGlyphAt(shot, 0, 6, 0, 0);
    expectGlyphAt(shot, 2, 3, 0, 20);
    expectGlyphAt(shot, 0, 6, 4, 20);
    EXPECT_EQ(shot.at(10, 10), kGrey);
}

// Eight 4x4 pictures differ only in blue, 20 times their digit, with green 200 and red 100, so the
// blue at the centre tells which picture was drawn.
TEST_F(TextPixels, TheLoadingScreensPictureFillsTheWindowTintedGrey) {
    for (int digit = 1; digit <= 8; ++digit) {
        BitmapPtr picture(CreateBitmap(4, 4, kBitmapB8G8R8A8));
        for (int i = 0; i < 16; ++i) {
            picture->pixels[4 * i + 0] = uint8_t(20 * digit);  // blue
            picture->pixels[4 * i + 1] = 200;                  // green
            picture->pixels[4 * i + 2] = 100;                  // red
            picture->pixels[4 * i + 3] = 255;
        }
        std::vector<uint8_t> bytes = encodeTGA(picture.get());
        game.write("saved/Interface/LOADING SCREEN " + std::to_string(digit) + ".tga",
                   std::string(bytes.begin(), bytes.end()));
    }
    // Seeding with 5, drawing (randomNumber() & 7) + 1, then seeding with 5 again leaves
    // StartLoadingScreen starting from the same generator state the test read its digit from.
    seedRandom(5);
    int digit = (randomNumber() & 7) + 1;
    seedRandom(5);
    StartLoadingScreen();
    DrawLoadingScreen();
    uint32_t centre = readBackBuffer().at(400, 300);
    // Tinted grey, the picture's red 100, green 200 and blue 20 x digit are halved to 50, 100 and
    // 10 x digit.
    EXPECT_NEAR(int(centre >> 16 & 0xFF), 50, 2);
    EXPECT_NEAR(int(centre >> 8 & 0xFF), 100, 2);
    EXPECT_NEAR(int(centre & 0xFF), 10 * digit, 2);
}

// The window covers x 100..399 and y 100..299; row 110 is in its title bar. The text box starts 20
// below the window's top, at (100, 120), and is 20 wide, so "!! " fits on the first line and '#'
// wraps to (100, 140).
TEST_F(TextPixels, AGameWindowShowsItsTitleBarBodyButtonsAndWrappedText) {
    GEContainer* root = createGuiRoot(nullptr, nullptr, nullptr, nullptr);
    auto* window = root->add(std::make_unique<GEWindow>());
    window->x = 100, window->y = 100, window->width = 300, window->height = 200;
    window->background = 0xFF000080;
    window->OnLayout();
    auto text = std::make_unique<GEStaticText>();
    text->x = 0, text->y = 20, text->width = 20, text->height = 100;
    text->text = "!! #";  // wraps: "!! " is 20 wide, "!! #" 24
    window->add(std::move(text));
    // Putting the mouse at (0, 0), outside the window, keeps the close button in its red,
    // unhovered state.
    guiMouseMove(0, 0);
    drawGui();
    Screenshot shot = readBackBuffer();
    shot.save("game_window");
    uint32_t left = shot.at(100, 110), right = shot.at(378, 110);
    EXPECT_LT(int(left >> 16 & 0xFF), 3) << "the title bar starts blue";
    EXPECT_EQ(left & 0xFF, 0xFFu);
    EXPECT_GT(int(right >> 16 & 0xFF), 170) << "and turns light blue towards the close button";
    EXPECT_EQ(shot.at(382, 110), 0xFF0000) << "the close button, red while the mouse is elsewhere";
    EXPECT_EQ(shot.at(350, 250), 0x000080) << "the body";
    expectGlyphAt(shot, 0, 6, 100, 120);
    expectGlyphAt(shot, 0, 6, 107, 120);
    expectGlyphAt(shot, 2, 3, 100, 140);
}

// With hardwareCursor 1 the picture becomes a window-system cursor installed on the window. With 0
// the system cursor is hidden and DrawGameCursor paints the picture with its top-left corner at
// the mouse: green covers 300..315 and 200..215, so x 316 and x 299 stay black.
TEST_F(TextPixels, CursorPicturesBecomeWindowSystemCursorsOrAreDrawnAtTheMouse) {
    settings.hardwareCursor = 1;
    GameCursor* hardware = LoadGameCursor("Interface\\C_DEFAULT.TGA");
    EXPECT_TRUE(platform::isHostCursor(hardware->hardware)) << "the window system made the cursor";
    SetGameCursor(hardware);
    EXPECT_EQ(platform::windowCursor(), hardware->hardware);

    settings.hardwareCursor = 0;
    HideSystemCursor();
    EXPECT_TRUE(platform::isHostCursor(platform::windowCursor())) << "a blank cursor of the window system";
    GameCursor* drawn = LoadGameCursor("Interface\\C_Repair.tga");
    SetGameCursor(drawn);
    DrawGameCursor(300, 200);
    Screenshot shot = readBackBuffer();
    EXPECT_EQ(shot.at(300, 200), 0x00FF00);
    EXPECT_EQ(shot.at(315, 215), 0x00FF00);
    EXPECT_EQ(shot.at(316, 215), kBlack);
    EXPECT_EQ(shot.at(299, 200), kBlack);
    // settings is global, so the test leaves hardwareCursor at 1 instead of the 0 it set for drawn
    // cursors.
    settings.hardwareCursor = 1;
}

}  // namespace
