// The mouse cursor in both modes: window-system cursors (HARDWARE_CURSOR 1) and cursor pictures
// drawn at the mouse by the renderer (HARDWARE_CURSOR 0).

#include "render/cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cursor.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/font_files.h"
#include "tests/support/game_folder.h"
#include "tests/support/recording_renderer.h"

namespace {

using Lines = std::vector<std::string>;

// Each test reads cursor pictures from a fresh game folder that holds the startup cursors and one
// 8 × 4 palette picture, with the recorder as the renderer. TearDown forgets the loaded game
// cursors before the renderer pointer is cleared, so no cursor carries into the next test.
class CursorTest : public GameFolderTest {
  protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        renderer = &recorder;
        writeStartupCursors(game, "saved/");
        // A palette picture: cursors may come in any format the image reader knows.
        BitmapPtr palette(CreateBitmap(8, 4, kBitmapP8));
        std::vector<uint8_t> bytes = encodeTGA(palette.get());
        game.write("saved/Interface/C_Palette.tga", std::string(bytes.begin(), bytes.end()));
    }
    void TearDown() override {
        forgetGameCursors();
        renderer = nullptr;
        GameFolderTest::TearDown();
    }
    RecordingRenderer recorder;
};

TEST_F(CursorTest, DrawnCursorsAreTexturesDrawnAtTheMouseAtTheirOwnSize) {
    settings.hardwareCursor = 0;
    HideSystemCursor();
    platform::Cursor* blank = platform::windowCursor();
    EXPECT_NE(blank, nullptr) << "the window shows a blank cursor instead of the system's";
    DrawGameCursor(5, 5);
    EXPECT_TRUE(recorder.calls.empty()) << "no cursor is current yet";

    GameCursor* arrow = LoadGameCursor("Interface\\C_DEFAULT.TGA");
    // This name differs in letter case from the file written in SetUp, and it still loads.
    GameCursor* palette = LoadGameCursor("interface\\c_palette.TGA");
    EXPECT_EQ(arrow->width, 12);
    EXPECT_EQ(arrow->height, 20);
    EXPECT_EQ(arrow->hardware, nullptr);
    // The recorder hands out handles 1 and 2 in load order, and the mipmap list shows that each
    // texture was made with one level.
    EXPECT_EQ(arrow->texture, TextureHandle(1));
    EXPECT_EQ(palette->texture, TextureHandle(2));
    EXPECT_EQ(recorder.mipmaps, (std::vector<int>{1, 1}));
    SetGameCursor(palette);
    EXPECT_EQ(currentGameCursor(), palette);
    EXPECT_EQ(platform::windowCursor(), blank);
    recorder.clear();
    DrawGameCursor(100, 200);
    // The rectangle sits at the mouse position at the picture's own 8 × 4 size, untinted, and
    // covers the whole texture.
    EXPECT_EQ(recorder.calls, (Lines{"SetTexture 0 2", "DrawRect 100 200 8 4 FFFFFFFF"}));
    ASSERT_EQ(recorder.rects.size(), 1u);
    EXPECT_EQ(recorder.rects[0].du, 1.0f);
    EXPECT_EQ(recorder.rects[0].dv, 1.0f);
}

// In window-system mode, loading makes a window cursor instead of a texture, so the recorder sees
// no texture and drawing records nothing.
TEST_F(CursorTest, WindowSystemCursorsAreSetAsTheWindowsCursorAndNeverDrawn) {
    settings.hardwareCursor = 1;
    HideSystemCursor();
    EXPECT_EQ(platform::windowCursor(), nullptr) << "the system's cursor stays until a game cursor is set";
    GameCursor* arrow = LoadGameCursor("Interface\\C_DEFAULT.TGA");
    GameCursor* repair = LoadGameCursor("Interface\\C_Repair.tga");
    ASSERT_NE(arrow->hardware, nullptr);
    EXPECT_EQ(arrow->texture, TextureHandle(0));
    EXPECT_TRUE(recorder.textures.empty());
    EXPECT_EQ(repair->width, 16);
    SetGameCursor(arrow);
    EXPECT_EQ(platform::windowCursor(), arrow->hardware);
    SetGameCursor(repair);
    EXPECT_EQ(platform::windowCursor(), repair->hardware);
    // Setting the current cursor again leaves the window alone.
    platform::setWindowCursor(nullptr);
    SetGameCursor(repair);
    // The window still holds null, so the second SetGameCursor never set the window's cursor.
    EXPECT_EQ(platform::windowCursor(), nullptr);
    DrawGameCursor(1, 1);
    EXPECT_TRUE(recorder.calls.empty());
}

// A picture that is not in the game folder stops loading with a fatal message that names the file.
TEST_F(CursorTest, AMissingCursorPictureIsFatal) {
    FatalCapture fatal;
    std::string message = fatalMessageOf([] { LoadGameCursor("Interface\\C_Nowhere.tga"); });
    EXPECT_NE(message.find("C_Nowhere.tga"), std::string::npos) << message;
}

}  // namespace
