// Game text windows: their definitions, the windows made for them, showing and hiding them from
// scripts, and paging through their buttons clicked with the mouse. Button sequences run for the
// local player (id 1027), whose Iron counts the presses.

#include "render/game_text_windows.h"

#include <gtest/gtest.h>

#include <string>

#include "render/gui.h"
#include "tests/unit/script/script_test_support.h"
#include "text/language.h"

namespace {

// The game set every test loads. The "Welcome" buttons cover the four known window actions plus
// SOMERSAULT. "Next" also adds 1 Iron and "Close" adds 10. The page terminators are spelled
// PAGE_END, page_end and Page_End to exercise letter case.
const char* const kWindowsGameSet = R"(
GAME_TEXT_WINDOW "Welcome"
	BOTTOMLEFT_X 10.5
	BOTTOMLEFT_Y 20
	PIXEL_WIDTH 300
	FORCE_READ_ALL_PAGES 1
	PUT_AT_BOTTOM_OF_SCREEN
	PAGE
		TEXT_BODY "First Page"
	PAGE_END
	PAGE
		TEXT_BODY "Second Page"
	page_end
	BUTTON
		BOTTOMLEFT_X 1
		BOTTOMLEFT_Y 2
		PIXEL_WIDTH 3
		PIXEL_HEIGHT 4
		BUTTON_TEXT "Back"
		ON_CLICK_WINDOW_ACTION MOVE_PREVIOUS_PAGE
	BUTTON_END
	BUTTON
		BUTTON_TEXT "Next"
		ON_CLICK_WINDOW_ACTION MOVE_NEXT_PAGE
		ON_CLICK_SEQUENCE
			ACTION INCREASE_ITEM "Iron" FINDER_SELF CONSTANT 1
		END_SEQUENCE
	BUTTON_END
	BUTTON
		BUTTON_TEXT "Start"
		ON_CLICK_WINDOW_ACTION MOVE_FIRST_PAGE
	BUTTON_END
	BUTTON
		BUTTON_TEXT "Close"
		ON_CLICK_WINDOW_ACTION CLOSE_WINDOW
		ON_CLICK_SEQUENCE
			ACTION INCREASE_ITEM "Iron" FINDER_SELF CONSTANT 10
		END_SEQUENCE
	BUTTON_END
	BUTTON
		BUTTON_TEXT "Odd"
		ON_CLICK_WINDOW_ACTION SOMERSAULT
	BUTTON_END
GAME_TEXT_WINDOW_END
GAME_TEXT_WINDOW "Notice"
	PAGE
		TEXT_BODY "Unknown Key"
	Page_End
GAME_TEXT_WINDOW_END
)";

class GameTextWindowsTest : public ScriptTest {
  protected:
    // Hands kWindowsGameSet to ScriptTest as extra game set text, so both windows are defined in
    // every test of this fixture.
    std::string extraGameSet() const override { return kWindowsGameSet; }

    void SetUp() override {
        // The language text is read before ScriptTest::SetUp. The keys map "First Page" to "Hello
        // there." and Close to "Done". "Unknown Key" is deliberately absent, so the page of
        // "Notice" reads as not localised.
        readLanguageText("\"First Page\" \"Hello there.\"\n\"Second Page\" \"Goodbye.\"\nBack \"<\"\n"
                         "Next \">\"\nStart \"|<\"\nClose \"Done\"\nOdd \"?\"\n");
        ScriptTest::SetUp();
        // The local player object. FINDER_SELF in the button sequences and FINDER_SPECIFIC_ID 1027
        // in the script actions both resolve to it, and its Iron is what presses() reads.
        createObject(def(kPlayer, "Side"), object(1), kLocalPlayerId);
        // A root without click callbacks; CreateGameTextWindows puts one window per definition
        // under it.
        createGuiRoot(nullptr, nullptr, nullptr, nullptr);
        // The screen size is saved and forced to 1024 by 768 so the bottom-middle placement
        // checked below has fixed numbers; TearDown puts the saved size back.
        savedScreen[0] = settings.screenSize[0];
        savedScreen[1] = settings.screenSize[1];
        settings.screenSize[0] = 1024;
        settings.screenSize[1] = 768;
        // Called only after the screen size is set, so the windows are made for 1024 by 768.
        CreateGameTextWindows();
    }
    void TearDown() override {
        settings.screenSize[0] = savedScreen[0];
        settings.screenSize[1] = savedScreen[1];
        destroyGuiRoot();
        readLanguageText("");
        ScriptTest::TearDown();
    }

    // The screen size from before the test, restored in TearDown.
    int savedScreen[2] = {0, 0};

    // Definitions are indexed in the order they appear in kWindowsGameSet: "Welcome" first,
    // "Notice" second.
    static CGameTextWindow& welcome() { return gameSet.textWindowDefinitions.at(0); }
    static CGameTextWindow& notice() { return gameSet.textWindowDefinitions.at(1); }
    // Dereferences gameTextWindowOf's result unchecked, so it is only for definitions
    // CreateGameTextWindows has already made windows for.
    static const GameTextWindowElements& made(CGameTextWindow& definition) { return *gameTextWindowOf(definition); }
    // A left click on the button, through the root as the window procedure delivers it.
    static void click(int button) {
        // The click lands 3 pixels in from the button's top-left, in root coordinates: window
        // position plus button offset. For example, Welcome shown at 252,520 with button 1 at
        // 150,180 is clicked at 405,703.
        const GameTextWindowElements& window = made(welcome());
        const GETextButton& target = *window.buttons.at(size_t(button));
        int x = window.window->x + target.x + 3, y = window.window->y + target.y + 3;
        guiMouseMove(x, y);
        guiLeftButtonDown(x, y);
        guiLeftButtonUp(x, y);
        stopGuiDrag();
    }
    // The local player's Iron, used as a press counter: each "Next" adds 1 and each "Close" adds
    // 10.
    static float presses() { return itemOf(kLocalPlayerId, "Iron"); }
};

TEST_F(GameTextWindowsTest, DefinitionsKeepTheirFieldsAndLocalisedTexts) {
    const CGameTextWindow& window = welcome();
    EXPECT_EQ(window.name, "Welcome");
    EXPECT_FLOAT_EQ(window.bottomLeftX, 10.5f);
    EXPECT_FLOAT_EQ(window.bottomLeftY, 20.0f);
    EXPECT_EQ(window.pixelWidth, 300);
    EXPECT_TRUE(window.forceReadAllPages);
    EXPECT_TRUE(window.putAtBottomOfScreen);
    // The pages hold the localised texts, not the TEXT_BODY keys.
    EXPECT_EQ(window.pages, (std::vector<std::string>{"Hello there.", "Goodbye."}));
    ASSERT_EQ(window.buttons.size(), 5u);
    const CGameTextButton& back = *window.buttons[0];
    EXPECT_EQ(back.window, &window);
    EXPECT_EQ(back.text, "<");
    EXPECT_EQ((std::vector<int>{back.bottomLeftX, back.bottomLeftY, back.pixelWidth, back.pixelHeight}),
              (std::vector<int>{1, 2, 3, 4}));
    // SOMERSAULT is not a known window action and reads back as -1.
    const int actions[] = {kMovePreviousPage, kMoveNextPage, kMoveFirstPage, kCloseWindow, -1};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(window.buttons[i]->windowAction, actions[i]) << i;
    // "Back" has no ON_CLICK_SEQUENCE, so its sequence is empty; "Next" has one.
    EXPECT_FALSE(back.onClickSequence);
    EXPECT_TRUE(window.buttons[1]->onClickSequence);
    // Pages close at their terminator in any letter case; a missing key reads as such.
    EXPECT_EQ(notice().pages, (std::vector<std::string>{"<Not localized>"}));
}

// Each text opens a block and stops before that block's end. Game text windows, camera paths, 3D
// clips and footprints must all fail with "UEOF".
TEST_F(GameTextWindowsTest, BlocksThatDoNotEndAreFatal) {
    FatalCapture capture;
    const char* const unended[] = {
        "GAME_TEXT_WINDOW \"W\"\n PAGE\n  TEXT_BODY \"X\"\n",
        "GAME_TEXT_WINDOW \"W\"\n BUTTON\n  BUTTON_TEXT \"X\"\n",
        "GAME_TEXT_WINDOW \"W\"\n BUTTON\n ON_CLICK_SEQUENCE\n",
        "CAMERA_PATH \"P\"\n POST_PLAY_SEQUENCE\n",
        "3D_CLIP \"C\"\n POST_CLIP_SEQUENCE\n  ACTION TRACE \"x\"\n",
        "FOOTPRINT \"F\"\n ORIGIN 1 2\n",
    };
    for (const char* text : unended) EXPECT_EQ(loadFailure(text), "UEOF") << text;
}

// The made window keeps the 520-pixel width checked at show time, not the definition's
// PIXEL_WIDTH.
TEST_F(GameTextWindowsTest, EachDefinitionGetsAHiddenWindowWithItsPageAndButtons) {
    ASSERT_EQ(gameTextWindows().size(), 2u);
    const GameTextWindowElements& window = made(welcome());
    EXPECT_FALSE(window.window->visible);
    EXPECT_EQ(window.window->background, 0x80000080u);
    EXPECT_EQ(window.page->text, "Hello there.");
    // The page sits below a 20-pixel band at the top and stops at 180, leaving the last 20 pixels
    // for the button row.
    EXPECT_EQ((std::vector<int>{window.page->x, window.page->y, window.page->width, window.page->height}),
              (std::vector<int>{0, 20, 520, 160}));
    ASSERT_EQ(window.buttons.size(), 5u);
    // Buttons go in one row at y 180, one every 150 pixels, each 145 by 20. The fifth starts at
    // 600, past the 520-pixel width.
    for (size_t j = 0; j < 5; ++j) {
        const GETextButton& button = *window.buttons[j];
        EXPECT_EQ((std::vector<int>{button.x, button.y, button.width, button.height}),
                  (std::vector<int>{150 * int(j), 180, 145, 20}))
            << j;
    }
    EXPECT_EQ(window.buttons[3]->text, "Done");
    // Making them again replaces them.
    CreateGameTextWindows();
    EXPECT_EQ(guiRoot()->children.size(), 2u);
}

// x 252 centres the 520-wide window on the 1024-pixel screen: (1024 - 520) / 2. The close button
// at 500 is 20 in from the right edge.
TEST_F(GameTextWindowsTest, ShowingPlacesTheWindowAtTheBottomMiddleOnceUntilHidden) {
    ShowGameTextWindow(welcome());
    const GameTextWindowElements& window = made(welcome());
    EXPECT_TRUE(window.window->visible);
    EXPECT_EQ((std::vector<int>{window.window->x, window.window->y, window.window->width, window.window->height}),
              (std::vector<int>{252, 520, 520, 200}));
    EXPECT_EQ(window.window->closeButton->x, 500);
    // Shown again while up: its page and place stay.
    click(1);
    window.window->x = 40;
    ShowGameTextWindow(welcome());
    EXPECT_EQ(welcome().currentPage, 1);
    EXPECT_EQ(window.window->x, 40);
    // Hidden and shown: page 0 again, back at the bottom middle.
    HideGameTextWindow(welcome());
    EXPECT_FALSE(window.window->visible);
    ShowGameTextWindow(welcome());
    EXPECT_EQ(welcome().currentPage, 0);
    EXPECT_EQ(window.page->text, "Hello there.");
    EXPECT_EQ(window.window->x, 252);
}

// Rows run in order on one window, and each row starts from the state the previous one left.
TEST_F(GameTextWindowsTest, ButtonsPageThroughTheTextAndRunTheirSequences) {
    ShowGameTextWindow(welcome());
    const struct {
        int button;
        int page;       // after the click
        float presses;  // the local player's Iron after the click
        const char* why;
    } rows[] = {
        {0, 0, 0, "back on the first page stays"},
        {1, 1, 1, "next, and its sequence runs"},
        {1, 1, 2, "next on the last page stays; the sequence still runs"},
        {0, 0, 2, "back"},
        {1, 1, 3, "next"},
        {2, 0, 3, "to the first page"},
    };
    for (const auto& row : rows) {
        click(row.button);
        EXPECT_EQ(welcome().currentPage, row.page) << row.why;
        // The page element's text follows currentPage after every click.
        EXPECT_EQ(made(welcome()).page->text, welcome().pages[size_t(row.page)]) << row.why;
        EXPECT_EQ(presses(), row.presses) << row.why;
    }
    // The fifth button lies beyond the window's right edge, where no click reaches it; pressed all
    // the same, its unknown window action does nothing.
    click(1);
    clickGameTextButton(*welcome().buttons[4]);
    EXPECT_EQ(welcome().currentPage, 1);
    EXPECT_TRUE(made(welcome()).window->visible);
    click(3);
    EXPECT_FALSE(made(welcome()).window->visible);
    EXPECT_EQ(presses(), 14.0f);
}

// The window actions act when the finder's first result is the local player, and only then.
TEST_F(GameTextWindowsTest, WindowActionsActForTheLocalPlayerOnly) {
    // Id 10 is not the local player, so nothing is shown.
    run("ACTION DISPLAY_GAME_TEXT_WINDOW \"Welcome\" FINDER_SPECIFIC_ID 10");
    EXPECT_FALSE(gameTextWindowShown(welcome()));
    run("ACTION DISPLAY_GAME_TEXT_WINDOW \"Welcome\" FINDER_SPECIFIC_ID 1027\n"
        "ACTION DISPLAY_GAME_TEXT_WINDOW \"Notice\" FINDER_SPECIFIC_ID 1027");
    EXPECT_TRUE(gameTextWindowShown(welcome()));
    EXPECT_TRUE(gameTextWindowShown(notice()));
    run("ACTION HIDE_GAME_TEXT_WINDOW \"Notice\" FINDER_SPECIFIC_ID 1027");
    EXPECT_TRUE(gameTextWindowShown(welcome()));
    EXPECT_FALSE(gameTextWindowShown(notice()));
    // HIDE_CURRENT_GAME_TEXT_WINDOW leaves neither window shown, although "Welcome" was up
    // alongside "Notice".
    run("ACTION DISPLAY_GAME_TEXT_WINDOW \"Notice\" FINDER_SPECIFIC_ID 1027\n"
        "ACTION HIDE_CURRENT_GAME_TEXT_WINDOW FINDER_SPECIFIC_ID 1027");
    EXPECT_FALSE(gameTextWindowShown(welcome()));
    EXPECT_FALSE(gameTextWindowShown(notice()));
}

TEST_F(GameTextWindowsTest, AnUnknownWindowIsNothingToDisplayButFatalToHide) {
    FatalCapture capture;
    // Displaying a name with no definition passes without a fatal message; hiding that name is
    // what fails.
    run("ACTION DISPLAY_GAME_TEXT_WINDOW \"Missing\" FINDER_SPECIFIC_ID 1027");
    EXPECT_EQ(fatalMessageOf([&] { run("ACTION HIDE_GAME_TEXT_WINDOW \"Missing\" FINDER_SPECIFIC_ID 1027"); }),
              "Something not found.");
}

}  // namespace
