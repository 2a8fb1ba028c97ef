// Cursor pictures as the window system's cursors: only a real window has them.

#include <gtest/gtest.h>

#include "files/filesystem.h"
#include "platform/cursor.h"
#include "render/cursor.h"
#include "render/renderer.h"
#include "shell/settings.h"
#include "tests/support/font_files.h"
#include "tests/support/temp_dir.h"
#include "tests/window/gl_window.h"

namespace {

class CursorWindow : public GLWindowTest {
  protected:
    void SetUp() override {
        GLWindowTest::SetUp();
        if (IsSkipped()) return;
        unmountArchives();
        settings.gameDir = game.path();
        writeStartupCursors(game, "saved/");
    }
    void TearDown() override {
        // The frame SetUp began is finished: Mesa's rasteriser threads must not be left waiting on
        // it when the display closes at exit.
        if (renderer) renderer->EndDrawing();
        forgetGameCursors();
        settings.hardwareCursor = 1;
        unmountArchives();
    }
    TempDir game;
};

TEST_F(CursorWindow, PicturesBecomeTheWindowsCursorsAndDrawnCursorsHideTheSystemsOwn) {
    settings.hardwareCursor = 1;
    GameCursor* arrow = LoadGameCursor("Interface\\C_DEFAULT.TGA");
    EXPECT_TRUE(platform::isHostCursor(arrow->hardware)) << "the window system made the cursor";
    SetGameCursor(arrow);
    EXPECT_EQ(platform::windowCursor(), arrow->hardware);

    forgetGameCursors();
    settings.hardwareCursor = 0;
    HideSystemCursor();
    EXPECT_TRUE(platform::isHostCursor(platform::windowCursor())) << "a blank cursor of the window system";
}

}  // namespace
