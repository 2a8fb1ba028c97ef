// The loading screen: its message lines, the frame each shown message draws, and its picture.

#include "render/loading_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/font.h"
#include "render/texture_cache.h"
#include "shell/random.h"
#include "tests/support/font_files.h"
#include "tests/support/game_folder.h"
#include "tests/support/recording_renderer.h"

namespace {

using Lines = std::vector<std::string>;

// Each test starts and ends with the loading screen reset and the texture cache emptied. The
// global renderer points at the recorder, and the 640 × 480 screen size is what the full-screen
// DrawRect expectations use.
class LoadingScreen : public GameFolderTest {
  protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        resetLoadingScreen();
        forgetTextures();
        renderer = &recorder;
        settings.screenSize[0] = 640;
        settings.screenSize[1] = 480;
    }
    void TearDown() override {
        resetLoadingScreen();
        forgetTextures();
        renderer = nullptr;
        // Drops any font a test loaded so it cannot affect later tests.
        font = Font{};
        GameFolderTest::TearDown();
    }
    // A picture for each digit, as wide as its digit, so the texture made says which was chosen.
    void writeAllPictures() {
        for (int digit = 1; digit <= 8; ++digit) {
            // Width is the digit and height 2, in 32-bit BGRA, so the chosen file can be read back
            // from the texture's width.
            BitmapPtr picture(CreateBitmap(digit, 2, kBitmapB8G8R8A8));
            std::vector<uint8_t> bytes = encodeTGA(picture.get());
            game.write("saved/Interface/LOADING SCREEN " + std::to_string(digit) + ".tga",
                       std::string(bytes.begin(), bytes.end()));
        }
    }

    RecordingRenderer recorder;
};

TEST_F(LoadingScreen, HoldsLinesOnlyOnceStartedAndDropsThoseBeyondTheLimit) {
    AddLoadingLine("before");
    ShowLoadingMessage("before too");
    EXPECT_TRUE(loadingLines().empty());
    EXPECT_TRUE(recorder.calls.empty()) << "nothing is drawn before the loading screen starts";
    StartLoadingScreen();
    // Adds 130 lines against a limit of 128.
    for (int i = 1; i <= 130; ++i) AddLoadingLine(std::to_string(i).c_str());
    ASSERT_EQ(loadingLines().size(), 128u);
    EXPECT_EQ(loadingLines().front(), "1");
    EXPECT_EQ(loadingLines().back(), "128") << "the 129th and later lines are dropped";
    // Starting again while active empties the lines and leaves the screen active.
    StartLoadingScreen();
    EXPECT_TRUE(loadingLines().empty());
    EXPECT_TRUE(loadingScreenActive());
}

TEST_F(LoadingScreen, EachShownMessageDrawsAWholeFrameOfGreyAndWhiteLines) {
    writeStartupFont(game, "saved/");
    LoadFont("Fonts\\Proportional\\20\\Proportional - 20.font");
    StartLoadingScreen();
    AddLoadingLine("!");
    recorder.clear();
    // Each shown message must present exactly one frame.
    int framesBefore = framesPresented;
    ShowLoadingMessage("!!");
    // Each textured rect is one glyph: the earlier line "!" sits at y 0, and the shown "!!" on the
    // next line at y 20, its second glyph at 6 + 1 = 7.
    Lines glyphLines;
    for (const RecordedRect& rect : recorder.texturedRects()) {
        EXPECT_EQ(rect.colour, 0xFFFFFFFFu);
        glyphLines.push_back(std::to_string(rect.x) + " " + std::to_string(rect.y));
    }
    // "!" is 3 + 33 % 5 = 6 wide with a gap of 1.
    EXPECT_EQ(glyphLines, (Lines{"0 0", "0 20", "7 20"}));
    ASSERT_GE(recorder.calls.size(), 4u);
    EXPECT_EQ(recorder.calls.front(), "BeginDrawing");
    EXPECT_EQ(recorder.calls[1], "InitRectDrawing");
    EXPECT_EQ(recorder.calls[2], "NoTexture 0") << "no picture: plain grey";
    EXPECT_EQ(recorder.calls[3], "DrawRect 0 0 640 480 FF808080");
    EXPECT_EQ(recorder.calls.back(), "EndDrawing");
    EXPECT_EQ(framesPresented, framesBefore + 1);
}

TEST_F(LoadingScreen, ARandomOfTheEightPicturesIsTheBackground) {
    writeAllPictures();
    for (uint32_t seed : {1u, 2u, 3u, 77u}) {
        seedRandom(seed);
        // Derives the expected picture the way the test assumes the screen does: the low three
        // bits of the first random number plus one, 1 to 8; reseeding lets StartLoadingScreen draw
        // that same number.
        int expected = (randomNumber() & 7) + 1;
        seedRandom(seed);
        // Both caches are emptied so each pass expects exactly one new texture, with handle 1.
        forgetTextures();
        recorder.textures.clear();
        StartLoadingScreen();
        ASSERT_EQ(recorder.textures.size(), 1u);
        EXPECT_EQ(recorder.textures[0]->w, expected) << seed;
        EXPECT_EQ(loadingScreenBackground(), TextureHandle(1));
    }
    recorder.clear();
    DrawLoadingScreen();
    // With a picture, SetTexture replaces NoTexture and the full-screen rect keeps the FF808080
    // colour.
    EXPECT_EQ(recorder.calls, (Lines{"InitRectDrawing", "SetTexture 0 1", "DrawRect 0 0 640 480 FF808080"}));
}

TEST_F(LoadingScreen, WithoutARendererShownMessagesAreOnlyKept) {
    // Without a renderer, messages are still stored but nothing is drawn or presented.
    renderer = nullptr;
    StartLoadingScreen();
    ShowLoadingMessage("Gameset pass 0\n");
    EXPECT_EQ(loadingLines(), (Lines{"Gameset pass 0\n"}));
}

}  // namespace
