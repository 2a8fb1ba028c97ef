// The game's GUI elements: which element a click reaches, buttons, dragging windows by their title
// bar, and what each element draws.

#include "render/gui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "render/font.h"
#include "tests/support/font_files.h"
#include "tests/support/recording_renderer.h"

namespace {

using Lines = std::vector<std::string>;

// Writes down the mouse events it receives, with the point relative to itself.
class Probe : public GUIElement {
  public:
    // log belongs to the fixture; every probe in a test appends to the same list, so the order of
    // entries shows the order of events.
    Probe(std::string name, Lines* log) : name(std::move(name)), log(log) {}
    void OnMouseDown(int px, int py) override { note("down", px, py); }
    void OnMouseUp(int px, int py) override { note("up", px, py); }
    void OnRightMouseDown(int px, int py) override { note("right", px, py); }
    // Draw is logged with the absolute place it is drawn at, while the mouse calls log points
    // relative to the probe.
    void Draw(int ax, int ay) override { note("draw", ax, ay); }

  private:
    void note(const char* what, int px, int py) {
        log->push_back(name + " " + what + " " + std::to_string(px) + " " + std::to_string(py));
    }
    std::string name;
    Lines* log;
};

// Sets the geometry, then hands ownership to the parent. The raw pointer it returns is the one
// tests keep to change the element later.
template <class Element>
Element* place(GEContainer& parent, std::unique_ptr<Element> element, int x, int y, int w, int h) {
    element->x = x, element->y = y, element->width = w, element->height = h;
    return parent.add(std::move(element));
}

// The miss callback logs "missed" with the point relative to the container whose callback runs, so
// a miss inside a nested container logs that container's coordinates.
void noteClick(GEContainer*, int x, int y, void* log) {
    static_cast<Lines*>(log)->push_back("missed " + std::to_string(x) + " " + std::to_string(y));
}

void noteButton(GEButton* button, void* log) {
    static_cast<Lines*>(log)->push_back("clicked " + button->text);
}

class GuiTest : public testing::Test {
  protected:
    void SetUp() override {
        renderer = &recorder;
        // Left and right presses that hit no child both log through noteClick.
        root = createGuiRoot(noteClick, &log, noteClick, &log);
        // The mouse is parked far off-screen so no element starts out hovered, which matters for
        // the hover colours and textures checked below.
        guiMouseMove(-100, -100);
    }
    void TearDown() override {
        destroyGuiRoot();
        renderer = nullptr;
        // The drawing tests change the global font, so it is reset for the next test.
        font = Font{};
    }
    Probe* probe(GEContainer& parent, const char* name, int x, int y, int w, int h) {
        return place(parent, std::make_unique<Probe>(name, &log), x, y, w, h);
    }
    GEWindow* window(int x, int y, int w, int h) {
        return place(*root, std::make_unique<GEWindow>(), x, y, w, h);
    }

    RecordingRenderer recorder;
    GEContainer* root = nullptr;
    Lines log;
};

// Traced: 60,70 lies in second (50 to 150) as 10,20, and 20,20 lies in first only as 10,10.
// 149,149 is second's last pixel, 99,99. 300,5 hits no visible child, so the root's callback gets
// it; hidden covers it but is skipped.
TEST_F(GuiTest, TheLastAddedVisibleChildUnderThePointTakesTheClick) {
    Probe* first = probe(*root, "first", 10, 10, 100, 100);
    Probe* second = probe(*root, "second", 50, 50, 100, 100);
    Probe* hidden = probe(*root, "hidden", 0, 0, 500, 500);
    hidden->visible = false;
    guiLeftButtonDown(60, 70);  // inside both
    guiLeftButtonDown(20, 20);  // inside the first only
    guiRightButtonDown(149, 149);
    guiLeftButtonUp(150, 150);  // just outside the second: its right and bottom edges are open
    guiRightButtonDown(300, 5);
    EXPECT_EQ(log, (Lines{"second down 10 20", "first down 10 10", "second right 99 99", "missed 300 5"}))
        << "a release that hits nothing goes nowhere; a missed press goes to the root's callback";
    EXPECT_TRUE(first->pressed);
    EXPECT_TRUE(second->pressed);
    EXPECT_TRUE(second->rightPressed);
    EXPECT_FALSE(hidden->pressed);
    // This release hits second only, so first keeps its pressed flag from the earlier press.
    guiLeftButtonUp(60, 70);
    EXPECT_FALSE(second->pressed) << "the release clears the flag of the element it hits";
    EXPECT_TRUE(first->pressed);
}

// 125,135 minus outer's 100,100 gives 25,35, and minus inner's 20,30 gives 5,5. 150,150 misses
// inner, so outer's own callback takes it as 50,50 and the root's callback does not run.
TEST_F(GuiTest, ClicksTravelDownNestedContainersRelativeToEachOne) {
    auto* outer = place(*root, std::make_unique<GEContainer>(), 100, 100, 200, 200);
    outer->onLeftClick = noteClick;
    outer->leftClickData = &log;
    probe(*outer, "inner", 20, 30, 10, 10);
    guiLeftButtonDown(125, 135);
    guiLeftButtonDown(150, 150);
    EXPECT_EQ(log, (Lines{"inner down 5 5", "missed 50 50"}));
}

// The press alone logs nothing; the release on the button fires onClick. The plain GEButton
// without a callback and the right press log nothing.
TEST_F(GuiTest, AButtonActsWhenTheLeftButtonComesUpOnIt) {
    auto* button = place(*root, std::make_unique<GETextButton>(), 0, 0, 50, 20);
    button->text = "OK";
    button->onClick = noteButton;
    button->clickData = &log;
    place(*root, std::make_unique<GEButton>(), 100, 0, 50, 20);  // no callback: nothing happens
    guiLeftButtonDown(10, 10);
    EXPECT_TRUE(log.empty());
    guiLeftButtonUp(10, 10);
    guiLeftButtonDown(110, 10);
    guiLeftButtonUp(110, 10);
    guiRightButtonDown(10, 10);
    EXPECT_EQ(log, (Lines{"clicked OK"}));
}

// OnLayout comes first, as in the other window tests, before the title bar is pressed. The press
// point 10,10 inside the window is kept while dragging: a move to 200,100 puts it at 190,90. After
// the release at 700,500 the window is at 690,490, and the later move to 10,10 leaves it there.
TEST_F(GuiTest, AWindowIsDraggedByItsTitleBarUntilTheNextLeftRelease) {
    GEWindow* dragged = window(100, 50, 300, 200);
    dragged->OnLayout();
    guiLeftButtonDown(110, 60);  // 10, 10 inside
    EXPECT_EQ(draggedGuiWindow(), dragged);
    guiMouseMove(200, 100);
    EXPECT_EQ(dragged->x, 190);
    EXPECT_EQ(dragged->y, 90);
    // Released far outside the window, the drag still ends.
    guiMouseMove(700, 500);
    guiLeftButtonUp(700, 500);
    EXPECT_EQ(draggedGuiWindow(), nullptr);
    guiMouseMove(10, 10);
    EXPECT_EQ(dragged->x, 690);
}

TEST_F(GuiTest, TheCloseButtonAndTheBodyDoNotDragAndTheCloseButtonDoesNothing) {
    GEWindow* still = window(0, 0, 300, 200);
    // Before OnLayout the close button sits at 50; after it, at the width minus 20.
    EXPECT_EQ(still->closeButton->x, 50) << "until the layout places it";
    still->OnLayout();
    EXPECT_EQ(still->closeButton->x, 280);
    ASSERT_EQ(still->children.size(), 1u);
    EXPECT_EQ(still->closeButton->text, " X");
    EXPECT_EQ(still->closeButton->onClick, nullptr);
    guiLeftButtonDown(285, 5);
    EXPECT_EQ(draggedGuiWindow(), nullptr);
    EXPECT_TRUE(still->closeButton->pressed);
    guiLeftButtonUp(285, 5);
    EXPECT_TRUE(still->visible);
    // y 25 is below the 20-pixel title bar, so the press starts no drag, and the window takes it
    // without reaching the root's miss callback.
    guiLeftButtonDown(100, 25);  // the body, below the title bar
    EXPECT_EQ(draggedGuiWindow(), nullptr);
    EXPECT_TRUE(log.empty()) << "a window takes clicks on its body";
}

// The probe lies under the press, yet only the root's miss is logged. The only drawing recorded is
// the single NoTexture call that drawGui makes with nothing to show.
TEST_F(GuiTest, AnInvisibleWindowsChildrenAreNeitherDrawnNorHit) {
    GEWindow* hidden = window(0, 0, 300, 200);
    probe(*hidden, "inside", 0, 20, 300, 180);
    hidden->visible = false;
    guiLeftButtonDown(50, 50);
    drawGui();
    EXPECT_EQ(log, (Lines{"missed 50 50"}));
    EXPECT_EQ(recorder.calls, (Lines{"NoTexture 0"}));
}

// With the root gone, not even the NoTexture call is recorded.
TEST_F(GuiTest, WithoutARootNothingIsHitOrDrawn) {
    destroyGuiRoot();
    guiLeftButtonDown(1, 1);
    guiLeftButtonUp(1, 1);
    guiRightButtonDown(1, 1);
    drawGui();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(recorder.calls.empty());
}

// ---- Drawing ----------------------------------------------------------------------------------

TEST_F(GuiTest, ContainersDrawTheirBackgroundThenTheirVisibleChildrenInOrderAtAbsolutePlaces) {
    // Children draw at the box origin plus their offset: 10 + 5, 20 + 6 gives 15,26. The hidden
    // child is skipped between a and b.
    auto* box = place(*root, std::make_unique<GEContainer>(), 10, 20, 100, 50);
    box->background = 0x80112233;
    probe(*box, "a", 5, 6, 1, 1);
    probe(*box, "hidden", 0, 0, 1, 1)->visible = false;
    probe(*box, "b", 7, 8, 1, 1);
    place(*root, std::make_unique<GEContainer>(), 0, 0, 10, 10);  // no background: draws nothing
    drawGui();
    EXPECT_EQ(recorder.calls, (Lines{"NoTexture 0", "NoTexture 0", "DrawRect 10 20 100 50 80112233"}));
    EXPECT_EQ(log, (Lines{"a draw 15 26", "b draw 17 28"}));
}

// The title gradient is 280 wide, the 300-pixel width minus the 20-pixel close button strip. The
// body starts 20 lower at y 50 with height 180, and the child at 0,20 draws at 40,50.
TEST_F(GuiTest, AWindowDrawsItsTitleBarBodyTitleAndChildren) {
    font.height = 20;
    font.spaceSize = 4;
    GEWindow* drawn = window(40, 30, 300, 200);
    drawn->text = "a";
    drawn->background = 0x80000080;
    drawn->OnLayout();
    drawn->closeButton->visible = false;
    probe(*drawn, "child", 0, 20, 10, 10);
    drawGui();
    EXPECT_EQ(recorder.calls, (Lines{"NoTexture 0", "NoTexture 0",
                                     "DrawGradientRect 40 30 280 20 FF0000FF FFC0C0FF FF0000FF FFC0C0FF",
                                     "DrawRect 40 50 300 180 80000080"}))
        << "the title 'a' has no glyph in an empty font";
    EXPECT_EQ(log, (Lines{"child draw 40 50"}));
}

// 100,119 and 139,100 are the last pixels inside the 40 by 20 button, since its right and bottom
// edges are open.
TEST_F(GuiTest, ATextButtonShowsWhetherTheMouseIsOverItAndPressingIt) {
    auto* button = place(*root, std::make_unique<GETextButton>(), 100, 100, 40, 20);
    struct Case {
        int mouseX, mouseY;
        bool pressed;
        const char* colour;
    } cases[] = {
        {50, 50, false, "FFFF0000"},    // normal: red
        {50, 50, true, "FFFF0000"},     // pressed but the mouse is elsewhere: still normal
        {100, 119, false, "FF0000FF"},  // hovered: blue
        {139, 100, true, "FF00FF00"},   // hovered and pressed: green
    };
    for (const Case& c : cases) {
        recorder.clear();
        guiMouseMove(c.mouseX, c.mouseY);
        button->pressed = c.pressed;
        drawGui();
        EXPECT_EQ(recorder.calls,
                  (Lines{"NoTexture 0", "NoTexture 0", std::string("DrawRect 100 100 40 20 ") + c.colour}))
            << c.mouseX << " " << c.mouseY << " " << c.pressed;
    }
}

// Texture 0 means there is none. Over and pressed falls back from the pressed picture to the
// hovered one, then to the normal one. Over alone without a hovered picture shows the normal one,
// and pressed without the mouse over shows the normal one.
TEST(GuiPicButton, ShowsItsPicturesAndFallsBackToThoseItHas) {
    struct Case {
        TextureHandle normal, hovered, pressed;
        bool mouseOver, buttonPressed;
        TextureHandle shown;
    } cases[] = {
        {1, 2, 3, false, false, 1}, {1, 2, 3, false, true, 1}, {1, 2, 3, true, false, 2},
        {1, 2, 3, true, true, 3},   {1, 2, 0, true, true, 2},  {1, 0, 0, true, true, 1},
        {1, 0, 3, true, false, 1},  {1, 0, 3, true, true, 3},
    };
    for (const Case& c : cases) {
        GEPicButton button;
        button.normalTexture = c.normal;
        button.hoveredTexture = c.hovered;
        button.pressedTexture = c.pressed;
        button.pressed = c.buttonPressed;
        EXPECT_EQ(button.shownTexture(c.mouseOver), c.shown) << c.normal << c.hovered << c.pressed << " over "
                                                             << c.mouseOver << " pressed " << c.buttonPressed;
    }
}

TEST_F(GuiTest, APictureButtonDrawsItsTextureInWhite) {
    // Only the normal texture is set; with the mouse parked away, that is the one drawn.
    auto* button = place(*root, std::make_unique<GEPicButton>(), 5, 5, 32, 32);
    button->normalTexture = 9;
    drawGui();
    EXPECT_EQ(recorder.calls, (Lines{"NoTexture 0", "SetTexture 0 9", "DrawRect 5 5 32 32 FFFFFFFF"}));
}

TEST_F(GuiTest, StaticTextWrapsToItsWidthOverItsBackground) {
    font = memoryFont(20, 10, {{'w', 100}});
    // Six words of 110 pixels with their spaces: four fit 520 pixels, the rest go below.
    auto* text = place(*root, std::make_unique<GEStaticText>(), 0, 20, 520, 160);
    text->text = "w w w w w w";
    text->background = 0x40000000;
    drawGui();
    // The recorded rectangles include the background and one per glyph, hence at least seven.
    ASSERT_GE(recorder.rects.size(), 7u);
    EXPECT_EQ(recorder.calls[1], "NoTexture 0");
    EXPECT_EQ(recorder.calls[2], "DrawRect 0 20 520 160 40000000");
    // Only textured rectangles are glyphs. The fourth word starts at 3 × 110 = 330; the fifth
    // wraps to x 0, one 20-pixel line lower at y 40, drawn in white.
    std::vector<RecordedRect> glyphs = recorder.texturedRects();
    ASSERT_EQ(glyphs.size(), 6u);
    EXPECT_EQ(glyphs[3].x, 330);
    EXPECT_EQ(glyphs[3].y, 20);
    EXPECT_EQ(glyphs[4].x, 0);
    EXPECT_EQ(glyphs[4].y, 40);
    EXPECT_EQ(glyphs[4].colour, 0xFFFFFFFFu);
}

}  // namespace
