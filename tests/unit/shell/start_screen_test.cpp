// The start screen on the null renderer, used with scripted mouse and keyboard messages.

#include "shell/start_screen.h"

#include <gtest/gtest.h>

#include "files/filesystem.h"
#include "render/cursor.h"
#include "render/gui.h"
#include "shell/application.h"
#include "tests/support/font_files.h"
#include "tests/support/start_screen_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/shell/shell_fixture.h"

namespace {

using platform::MessageKind;
using Names = std::vector<std::string>;

// Each test gets a game folder holding two .sav files, one .lvl file and the startup cursors under
// saved/. The folder serves as both the working directory and gameDir, with no archives mounted
// and the tool windows created.
class StartScreenTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        unmountArchives();
        game.write("saved/Save_Games/alpha.sav", "");
        game.write("saved/Save_Games/beta.lvl", "");
        game.write("saved/Save_Games/gamma.sav", "");
        writeStartupCursors(game, "saved/");
        settings.gameDir = game.path();
        withToolWindows();
    }

    // Presses and releases the left button at a point, one message per pump as a hand would.
    void click(ImVec2 at) {
        int x = int(at.x), y = int(at.y);
        messages.mouse(MessageKind::MouseMove, x, y).endPump();
        messages.mouse(MessageKind::LeftButtonDown, x, y).endPump();
        messages.mouse(MessageKind::LeftButtonUp, x, y).endPump();
    }
    // Frames until one returns an action or the script is used up (and two more frames pass).
    StartScreenAction runUntilAction(StartScreenDriver& driver) {
        // idle counts only the frames run with the script empty, so the loop ends at the first
        // action or after three such frames.
        for (int idle = 0; idle < 3;) {
            StartScreenAction action = driver.frame();
            if (action != StartScreenAction::None) return action;
            if (messages.pending() == 0) ++idle;
        }
        return StartScreenAction::None;
    }

    TempDir game;
    // Declared after game, so the folder exists before it becomes the working directory.
    WorkingDirectory inside{game.path()};
};

TEST_F(StartScreenTest, ListsTheNewLevelEntryFirstAndTheFilterFieldHasTheKeyboard) {
    StartScreenDriver driver;
    // The new-level entry comes before the three files.
    EXPECT_EQ(driver.listedNames(), (Names{"<New empty level>", "alpha.sav", "beta.lvl", "gamma.sav"}));
    driver.settle();
    // The first filter that decides wins, so exclusions come first.
    messages.type("-gam,.sav");
    // gamma.sav is excluded by -gam before .sav can match it, beta.lvl matches nothing, and the
    // new-level entry is dropped as well.
    driver.frame();
    driver.frame();
    EXPECT_EQ(driver.listedNames(), (Names{"alpha.sav"}));
    EXPECT_STREQ(driver.screen.filter.InputBuf, "-gam,.sav");
}

TEST_F(StartScreenTest, LoadChoosesTheSelectedNameAndANewLevelByDefault) {
    StartScreenDriver driver;
    driver.settle();
    // With nothing clicked the new-level entry stays selected, so Load yields newlevel.lvl as a
    // new empty level.
    click(driver.buttonCentre("Load"));
    EXPECT_EQ(runUntilAction(driver), StartScreenAction::Load);
    LevelChoice choice = levelChoiceOf(driver.screen, false);
    EXPECT_EQ(choice.path, "newlevel.lvl");
    EXPECT_TRUE(choice.newEmptyLevel);
}

TEST_F(StartScreenTest, ClickingANameSelectsItAndPlayChoosesItToRunAtOnce) {
    StartScreenDriver driver;
    driver.settle();
    click(driver.listedNameCentre(2));
    runUntilAction(driver);
    EXPECT_EQ(driver.screen.selected, 2);
    click(driver.buttonCentre("Play"));
    EXPECT_EQ(runUntilAction(driver), StartScreenAction::Play);
    LevelChoice choice = levelChoiceOf(driver.screen, true);
    EXPECT_EQ(choice.path, "Save_Games\\beta.lvl");
    EXPECT_FALSE(choice.newEmptyLevel);
    EXPECT_TRUE(choice.play);
}

TEST_F(StartScreenTest, DoubleClickingAFilteredNameChoosesIt) {
    StartScreenDriver driver;
    driver.settle();
    messages.type("gam").endPump();
    driver.frame();
    driver.frame();
    ASSERT_EQ(driver.listedNames(), (Names{"gamma.sav"}));
    ImVec2 first = driver.listedNameCentre(0);
    // Two clicks on the same point in successive frames count as a double click, which loads the
    // name at once.
    click(first);
    click(first);
    EXPECT_EQ(runUntilAction(driver), StartScreenAction::Load);
    EXPECT_EQ(levelChoiceOf(driver.screen, false).path, "Save_Games\\gamma.sav");
}

TEST_F(StartScreenTest, ExitLeavesTheStartScreen) {
    StartScreenDriver driver;
    driver.settle();
    click(driver.buttonCentre("Exit"));
    EXPECT_EQ(runUntilAction(driver), StartScreenAction::Exit);
}

TEST_F(StartScreenTest, ClosingTheWindowFromTheStartScreenEndsTheProgramWithoutAQuestion) {
    // The scripted No would keep the program running if a question were asked, but none is and the
    // exit code is 0.
    MessageBoxScript answers(platform::MessageAnswer::No);
    messages.simple(MessageKind::Close);
    LevelChoice choice;
    try {
        runStartScreen(&choice);
        FAIL() << "the start screen returned";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 0);
    }
    EXPECT_TRUE(MessageBoxScript::asked().empty());
}

TEST_F(StartScreenTest, AChoiceMarksTheLevelLoadedSoThatClosingAsksAndPreparesTheInterface) {
    MessageBoxScript answers(platform::MessageAnswer::Yes);
    // The first pump ends empty, then the window's close arrives. With a level loaded, the close
    // asks once, and the answer Yes ends the process with code 0.
    messages.endPump().simple(MessageKind::Close);
    try {
        loadChosenLevel("Save_Games\\alpha.sav", false, true);
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 0);
    }
    EXPECT_EQ(chosenLevel().path, "Save_Games\\alpha.sav");
    EXPECT_TRUE(frameState.levelLoaded);
    EXPECT_TRUE(frameState.gameRunning) << "Play starts the game clock";
    EXPECT_EQ(MessageBoxScript::asked().size(), 1u);
    // The game's elements have their root, and both cursors are loaded, the default one current.
    EXPECT_NE(guiRoot(), nullptr);
    ASSERT_NE(frameState.defaultCursor, nullptr);
    ASSERT_NE(frameState.repairCursor, nullptr);
    EXPECT_EQ(currentGameCursor(), frameState.defaultCursor);
    // These sizes come from the startup cursor files written in SetUp.
    EXPECT_EQ(frameState.defaultCursor->width, 12);
    EXPECT_EQ(frameState.repairCursor->height, 16);
}

}  // namespace
