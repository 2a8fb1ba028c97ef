// The window procedure and the message pump, driven by scripted messages.

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>

#include "tests/unit/shell/shell_fixture.h"

namespace {

using platform::KeyDelete;
using platform::MessageKind;
using platform::SizeKind;

using WindowInput = ShellTest;

// keyPressed is a one-pump flag: a key-down sets it, the next pump clears it, and any auto-repeat
// key-down sets it again.
TEST_F(WindowInput, KeyPressedLastsOneFrameAndEveryAutoRepeatSetsItAgain) {
    messages.keyDown(KeyDelete);
    pumpMessages();
    EXPECT_EQ(input.keyPressed[KeyDelete], 1);
    pumpMessages();
    EXPECT_EQ(input.keyPressed[KeyDelete], 0) << "cleared at the start of every pump";
    messages.keyDown(KeyDelete, true);
    pumpMessages();
    EXPECT_EQ(input.keyPressed[KeyDelete], 1) << "auto-repeat counts as a press";
    // Down and up arrive in the same pump, so the press is gone by the time the pump ends.
    messages.keyDown(platform::KeyA).keyUp(platform::KeyA);
    pumpMessages();
    EXPECT_EQ(input.keyPressed[platform::KeyA], 0) << "a key-up in the same pump clears it";
}

// keyHeld is read from the key state at the start of a pump, before the pump's messages. That is
// why a key-down shows only on the second pump, and why after deactivation two pumps are needed
// before it reads 0.
TEST_F(WindowInput, KeyHeldIsSampledAtThePumpsStartAndOnlyWhileActive) {
    messages.activate(true).keyDown(platform::KeyUp);
    pumpMessages();
    EXPECT_EQ(input.keyHeld[platform::KeyUp], 0) << "the state is sampled before this pump's messages";
    pumpMessages();
    EXPECT_EQ(input.keyHeld[platform::KeyUp], 1);
    messages.activate(false);
    pumpMessages();
    pumpMessages();
    EXPECT_EQ(input.keyHeld[platform::KeyUp], 0);
    // While inactive, even two pumps after a key-down leave the key unheld.
    messages.keyDown(platform::KeyE);
    pumpMessages();
    pumpMessages();
    EXPECT_EQ(input.keyHeld[platform::KeyE], 0) << "an inactive window holds no keys";
}

// Before WantCaptureKeyboard is set, keys reach the program's input and not Dear ImGui. Once it is
// set, keys and typed characters go only to Dear ImGui. The test sets the flag directly instead of
// letting a frame decide it.
TEST_F(WindowInput, KeysGoOnlyToTheToolWindowsWhileTheyWantTheKeyboard) {
    withToolWindows();
    ImGuiIO& io = ImGui::GetIO();
    messages.activate(true).keyDown(platform::KeyE);
    pumpMessages();
    EXPECT_EQ(input.keyPressed[platform::KeyE], 1);
    // io.KeysDown is indexed by platform key code, the same codes the KeyMap entries hold.
    EXPECT_FALSE(io.KeysDown[platform::KeyE]);

    io.WantCaptureKeyboard = true;
    messages.keyDown(KeyDelete).type("x");
    pumpMessages();
    EXPECT_EQ(input.keyPressed[KeyDelete], 0);
    EXPECT_TRUE(io.KeysDown[KeyDelete]);
    ASSERT_EQ(io.InputQueueCharacters.Size, 1);
    EXPECT_EQ(io.InputQueueCharacters[0], 'x');
    EXPECT_EQ(input.keyHeld[platform::KeyE], 0) << "held keys are all zero while the GUI has the keyboard";

    // The key-up still reaches Dear ImGui while it holds the keyboard, so its KeysDown entry is
    // cleared.
    messages.keyUp(KeyDelete);
    pumpMessages();
    EXPECT_FALSE(io.KeysDown[KeyDelete]);
}

// A character is queued only while WantCaptureKeyboard is set and its value fits in 16 bits.
// 0x1F600 is above 0xFFFF, so it is dropped, while the 'b' behind it is kept.
TEST_F(WindowInput, CharactersBeyondTheBasicPlaneAndWithoutKeyboardFocusAreDropped) {
    withToolWindows();
    ImGuiIO& io = ImGui::GetIO();
    messages.type("a");
    pumpMessages();
    EXPECT_EQ(io.InputQueueCharacters.Size, 0);
    io.WantCaptureKeyboard = true;
    platform::Message emoji{MessageKind::Character};
    emoji.character = 0x1F600;
    messages.push(emoji).type("b");
    pumpMessages();
    ASSERT_EQ(io.InputQueueCharacters.Size, 1);
    EXPECT_EQ(io.InputQueueCharacters[0], 'b');
}

TEST_F(WindowInput, TheWheelAccumulatesNotchesUnlessTheToolWindowsTakeTheMouse) {
    withToolWindows();
    ImGuiIO& io = ImGui::GetIO();
    // Deltas are in units of 120 per notch: 240 - 120 + 60 = 180, and 180 / 120 gives 1.5 notches,
    // which both the program and Dear ImGui receive.
    messages.wheel(240).wheel(-120).wheel(60);
    pumpMessages();
    EXPECT_FLOAT_EQ(input.wheel, 1.5f);
    EXPECT_FLOAT_EQ(io.MouseWheel, 1.5f);
    // While the tool windows take the mouse, the next 120 goes only to Dear ImGui, giving 1.5 + 1
    // = 2.5, and input.wheel keeps its 1.5.
    io.WantCaptureMouse = true;
    messages.wheel(120);
    pumpMessages();
    EXPECT_FLOAT_EQ(input.wheel, 1.5f);
    EXPECT_FLOAT_EQ(io.MouseWheel, 2.5f);
}

// The program's mouse position follows every mouse message, including button messages, so it ends
// at (12, 22). Dear ImGui's position only follows moves, so it stays at (10, 20).
TEST_F(WindowInput, ButtonsReachTheProgramOnlyWhenTheToolWindowsDoNotTakeTheMouse) {
    withToolWindows();
    ImGuiIO& io = ImGui::GetIO();
    messages.mouse(MessageKind::MouseMove, 10, 20).mouse(MessageKind::LeftButtonDown, 11, 21);
    messages.mouse(MessageKind::RightButtonDown, 12, 22);
    pumpMessages();
    EXPECT_TRUE(input.leftHeld);
    EXPECT_TRUE(input.rightHeld);
    beginToolWindowFrame();
    EXPECT_TRUE(io.MouseDown[0]);
    renderToolWindows();
    EXPECT_EQ(input.mouseX, 12);
    EXPECT_EQ(input.mouseY, 22);
    EXPECT_EQ(io.MousePos.x, 10.0f) << "the GUI's position comes from mouse moves";

    // With the mouse taken, the left release goes only to Dear ImGui and leftHeld stays set. The
    // middle-button press still reaches the program and moves its position to (14, 24).
    io.WantCaptureMouse = true;
    messages.mouse(MessageKind::LeftButtonUp, 13, 23).mouse(MessageKind::MiddleButtonDown, 14, 24);
    pumpMessages();
    EXPECT_TRUE(input.leftHeld) << "the GUI took the release";
    beginToolWindowFrame();
    EXPECT_FALSE(io.MouseDown[0]);
    renderToolWindows();
    EXPECT_TRUE(input.middleHeld) << "the middle button never goes to the GUI";
    EXPECT_EQ(input.mouseX, 14);
}

// Counts what reaches an element of the game's own GUI.
class Target : public GUIElement {
  public:
    void OnMouseDown(int, int) override { ++downs; }
    void OnMouseUp(int, int) override { ++ups; }
    void OnRightMouseDown(int, int) override { ++rights; }
    int downs = 0, ups = 0, rights = 0;
};

TEST_F(WindowInput, TheGamesElementsGetThePressesTheToolWindowsLeaveAndWindowsFollowADrag) {
    withToolWindows();
    // The target fills (0, 0) to (100, 100), and the window spans x 200 to 500, so clicks at (10,
    // 10) can only hit the target.
    GEContainer* root = createGuiRoot(nullptr, nullptr, nullptr, nullptr);
    auto* target = root->add(std::make_unique<Target>());
    target->width = target->height = 100;
    auto* window = root->add(std::make_unique<GEWindow>());
    window->x = 200, window->width = 300, window->height = 100;
    window->OnLayout();
    messages.mouse(MessageKind::LeftButtonDown, 10, 10).mouse(MessageKind::LeftButtonUp, 10, 10);
    messages.mouse(MessageKind::RightButtonDown, 10, 10).mouse(MessageKind::RightButtonUp, 10, 10);
    pumpMessages();
    EXPECT_EQ(target->downs, 1);
    EXPECT_EQ(target->ups, 1);
    EXPECT_EQ(target->rights, 1) << "the right button's release goes to nobody";

    // Dragging a window by its title bar: it follows every mouse move until the left release.
    messages.mouse(MessageKind::LeftButtonDown, 210, 5).mouse(MessageKind::MouseMove, 260, 55);
    pumpMessages();
    // The move from (210, 5) to (260, 55) is 50 in each direction, so the window goes from x 200
    // to 250 and ends at y 50.
    EXPECT_EQ(window->x, 250);
    EXPECT_EQ(window->y, 50);
    // The tool windows take the release, and still the drag ends.
    ImGui::GetIO().WantCaptureMouse = true;
    messages.mouse(MessageKind::LeftButtonUp, 260, 55).mouse(MessageKind::LeftButtonDown, 10, 10);
    // The move to (0, 0) after the release must leave the window where it is, which shows the drag
    // has really ended.
    messages.mouse(MessageKind::MouseMove, 0, 0);
    pumpMessages();
    EXPECT_EQ(draggedGuiWindow(), nullptr);
    EXPECT_EQ(window->x, 250);
    EXPECT_EQ(target->downs, 1) << "a press the tool windows take never reaches the elements";
}

// Down and up arrive in the same pump, yet the next frame still sees the button down and the frame
// after sees it up, so a quick click is not lost.
TEST_F(WindowInput, AClickShorterThanAFrameStillReachesTheToolWindows) {
    withToolWindows();
    ImGuiIO& io = ImGui::GetIO();
    messages.mouse(MessageKind::LeftButtonDown, 5, 5).mouse(MessageKind::LeftButtonUp, 5, 5);
    pumpMessages();
    beginToolWindowFrame();
    EXPECT_TRUE(io.MouseDown[0]);
    renderToolWindows();
    beginToolWindowFrame();
    EXPECT_FALSE(io.MouseDown[0]);
    renderToolWindows();
}

TEST_F(WindowInput, ResizingResetsTheRendererOnlyForANewSizeAndNeverWhileMinimised) {
    // The window starts at 800 × 600, so a restore to that size changes nothing and causes no
    // reset.
    messages.size(SizeKind::Restored, 800, 600);
    pumpMessages();
    EXPECT_EQ(counting.resets, 0) << "same size";

    messages.size(SizeKind::Maximised, 1024, 768);
    pumpMessages();
    EXPECT_EQ(counting.resets, 1);
    EXPECT_EQ(settings.screenSize[0], 1024);
    EXPECT_EQ(settings.screenSize[1], 768);

    // Minimising reports 0 × 0, which must neither reset the renderer nor overwrite screenSize.
    messages.size(SizeKind::Minimised, 0, 0);
    pumpMessages();
    EXPECT_TRUE(input.minimised);
    EXPECT_EQ(counting.resets, 1);
    EXPECT_EQ(settings.screenSize[0], 1024) << "minimising keeps the size";

    // While minimised, the pump blocks once waiting for a message. The restore to 640 × 480 then
    // differs from 1024 × 768 and causes the second reset.
    messages.size(SizeKind::Restored, 640, 480);
    pumpMessages();
    EXPECT_EQ(messages.waits, 1) << "a minimised program waits for a message";
    EXPECT_FALSE(input.minimised);
    EXPECT_EQ(counting.resets, 2) << "restored to a different size";
    EXPECT_EQ(settings.screenSize[0], 640);
}

// The first pass still begins a frame. Once the window is minimised, the next pass begins none and
// waits for a message instead.
TEST_F(WindowInput, AMinimisedFrameDrawsNothing) {
    messages.size(SizeKind::Minimised, 0, 0);
    runFramePass();
    EXPECT_EQ(counting.framesBegun, 1);
    runFramePass();
    EXPECT_EQ(counting.framesBegun, 1);
    EXPECT_EQ(messages.waits, 1);
}

TEST_F(WindowInput, PaintAndEraseBackgroundChangeNothing) {
    messages.simple(MessageKind::EraseBackground).simple(MessageKind::Paint);
    // -1 from exitCodeOfPump means no quit was posted and the program keeps running.
    EXPECT_EQ(exitCodeOfPump(), -1);
    EXPECT_EQ(counting.framesBegun, 0) << "drawing happens only in the frame loop";
}

TEST_F(WindowInput, DestroyPostsQuitWhichEndsTheProcessWithItsCode) {
    // Destroy posts a quit with code 0, and the pump ends with that code even though a key-down is
    // still queued behind it.
    messages.simple(MessageKind::Destroy).keyDown(KeyDelete);
    EXPECT_EQ(exitCodeOfPump(), 0);
    // A quit posted directly ends the next pump with its own code.
    platform::postQuitMessage(3);
    EXPECT_EQ(exitCodeOfPump(), 3);
}

// F10 as a system key normally asks for the window menu. Here the pump keeps running, records no
// key press, and leaves no message in the queue.
TEST_F(WindowInput, AltOrF10AloneOpensNoMenuAndSetsNoKey) {
    messages.activate(true);
    platform::Message down{MessageKind::SystemKeyDown};
    down.key = platform::KeyF10;
    platform::Message up{MessageKind::SystemKeyUp};
    up.key = platform::KeyF10;
    messages.push(down).push(up);
    EXPECT_EQ(exitCodeOfPump(), -1);
    EXPECT_EQ(input.keyPressed[platform::KeyF10], 0);
    platform::Message message;
    EXPECT_FALSE(platform::peekMessage(message)) << "the key-menu command was handled in the same pump";
}

// One closing case: whether a level is loaded, the scripted answer to the question, the expected
// exit code, and whether a question is asked at all.
struct QuitCase {
    const char* name;
    bool levelLoaded;
    platform::MessageAnswer answer;
    int expectedExit;  // -1: keeps running
    bool asks;
};

class QuitConfirmation : public ShellTest, public testing::WithParamInterface<QuitCase> {};

TEST_P(QuitConfirmation, ClosingAsksOnlyOnceALevelIsLoaded) {
    const QuitCase& c = GetParam();
    frameState.levelLoaded = c.levelLoaded;
    // For this scope, every question shown gets c.answer, and the question is recorded in asked().
    MessageBoxScript answers(c.answer);
    messages.simple(MessageKind::Close);
    EXPECT_EQ(exitCodeOfPump(), c.expectedExit);
    // With no level loaded, the window closes with code 0 and no question; with a level loaded,
    // the exit depends on the answer, and "No" keeps the program running.
    ASSERT_EQ(MessageBoxScript::asked().size(), c.asks ? 1u : 0u);
    if (c.asks) {
        const AskedQuestion& question = MessageBoxScript::asked()[0];
        EXPECT_EQ(question.text, "Do you really want to quit orvale?\nUnsaved changes will be lost!");
        EXPECT_EQ(question.caption, "orvale");
        EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
        EXPECT_EQ(question.icon, platform::MessageIcon::Warning);
    }
}

// The name generator uses each case's name, so the cases appear as
// Shell/QuitConfirmation.ClosingAsksOnlyOnceALevelIsLoaded/Yes and so on.
INSTANTIATE_TEST_SUITE_P(
    Shell, QuitConfirmation,
    testing::Values(QuitCase{"BeforeALevel", false, platform::MessageAnswer::No, 0, false},
                    QuitCase{"Yes", true, platform::MessageAnswer::Yes, 0, true},
                    QuitCase{"No", true, platform::MessageAnswer::No, -1, true}),
    [](const testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

// On a timer tick, the title shows framesPresented as FPS and objectsDrawnThisFrame as ODPF.
// framesPresented is copied to framesLastSecond and set back to 0, ready for the next second.
TEST_F(WindowInput, TheTimerPutsTheLastSecondsFramesInTheTitle) {
    platform::startTimer(1000, updateTitleOnTimer);
    framesPresented = 57;
    frameState.objectsDrawnThisFrame = 3;
    messages.simple(MessageKind::Timer);
    pumpMessages();
    EXPECT_STREQ(platform::windowTitle(), "orvale - FPS: 57 - ODPF: 3");
    EXPECT_EQ(frameState.framesLastSecond, 57);
    EXPECT_EQ(framesPresented, 0);
}

}  // namespace
