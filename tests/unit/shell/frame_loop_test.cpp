// Frame passes: the keys and the mouse after the pump, notices, and drawing on the null renderer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "gameset/gameset.h"
#include "orders/game_time.h"
#include "platform/system.h"
#include "render/scene.h"
#include "terrain/terrain.h"
#include "tests/support/font_files.h"
#include "tests/support/recording_renderer.h"
#include "tests/unit/shell/shell_fixture.h"
#include "world/world.h"

namespace {

using namespace platform;

// Runs each test with the tool windows created and the message script switched on, and adds
// helpers that run passes, catch the exit code of one pass and reach the free camera.
class FrameLoop : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        withToolWindows();
        messages.activate(true);
    }
    // Returns the code of the ProcessExit that one frame pass throws, or -1 when the pass returns,
    // so a test can tell quitting from carrying on.
    int exitCodeOfPass() {
        try {
            runFramePass();
        } catch (const ProcessExit& exit) {
            return exit.code;
        }
        return -1;
    }
    // Holds keys through one whole pass (key held is sampled at the start of the next pump).
    void holdForOnePass(const std::vector<int>& keys) {
        for (int key : keys) messages.keyDown(key);
        // The first pass pumps the key-downs and the second sees them held; the third pumps the
        // key-ups. A hold therefore acts twice in all, which is why the camera tests expect twice
        // the step.
        runFramePass();
        runFramePass();
        for (int key : keys) messages.keyUp(key);
        runFramePass();
    }
    FreeCamera& camera() { return frameState.freeCamera; }
};

// The counting renderer ticks once per BeginDrawing and the fixture counts presented frames, so
// two passes must give two of each.
TEST_F(FrameLoop, EachPassDrawsOneFrame) {
    runFramePass();
    runFramePass();
    EXPECT_EQ(counting.framesBegun, 2);
    EXPECT_EQ(framesPresented, 2);
}

TEST_F(FrameLoop, EnterTogglesTheInGameInterfaceAndBackspaceTheMenuBar) {
    // Both keys go in one pump. The defaults have the interface off and the menu bar shown, so
    // each key flips only its own flag.
    messages.keyDown(KeyEnter).keyDown(KeyBackspace);
    runFramePass();
    EXPECT_TRUE(frameState.inGameInterface);
    EXPECT_FALSE(frameState.menuBarVisible);
    // A second Enter switches the interface off again and leaves the menu bar as Backspace left
    // it.
    messages.keyDown(KeyEnter, true);
    runFramePass();
    EXPECT_FALSE(frameState.inGameInterface);
    EXPECT_FALSE(frameState.menuBarVisible);
}

TEST_F(FrameLoop, EscapeQuitsAtOnceBeforeALevelAndAsksAfterwards) {
    // No level is loaded yet, so the pass ends the process with code 0 and asks nothing.
    messages.keyDown(KeyEscape);
    EXPECT_EQ(exitCodeOfPass(), 0);
    frameState.levelLoaded = true;
    // The quit question is answered No, so the second Escape asks exactly once and the pass
    // returns, giving -1.
    MessageBoxScript answers(MessageAnswer::No);
    messages.keyDown(KeyEscape);
    EXPECT_EQ(exitCodeOfPass(), -1);
    EXPECT_EQ(MessageBoxScript::asked().size(), 1u);
}

TEST_F(FrameLoop, ANoticeExpiresAfterItsTimeWhetherOrNotItWasShown) {
    // The clock stands still, so that a slow pass cannot make the notice's last millisecond pass.
    platform::driveTicksByHand(100000);
    // Puts the system clock back at scope exit, even when the ASSERT below ends the test early.
    struct SystemTicksAgain {
        ~SystemTicksAgain() { platform::useSystemTicks(); }
    } systemTicksAgain;
    frameState.inGameInterface = true;  // hides the status line
    messages.keyDown(KeyS);
    runFramePass();
    ASSERT_TRUE(frameState.notice.exists);
    EXPECT_EQ(frameState.notice.text, "Press CTRL+S to start the level.");
    EXPECT_EQ(frameState.notice.duration, 3000u);
    // Set 2999 ms back against a 3000 ms duration, the notice lives on; at exactly 3000 ms back
    // the next pass removes it, so a notice ends once the elapsed time reaches its duration.
    frameState.notice.setAt = platform::ticks() - 2999;
    runFramePass();
    EXPECT_TRUE(frameState.notice.exists);
    frameState.notice.setAt = platform::ticks() - 3000;
    runFramePass();
    EXPECT_FALSE(frameState.notice.exists);
}

TEST_F(FrameLoop, MShowsOrHidesTheTerrainAndKTheGrid) {
    // The shell fixture does not reset these, so the test starts them from their defaults: terrain
    // shown, grid hidden.
    sceneRequests = SceneRequests{};
    terrainDrawing = TerrainDrawing{};
    messages.keyDown(KeyM).keyDown(KeyK);
    runFramePass();
    EXPECT_FALSE(sceneRequests.view.showTerrain);
    EXPECT_TRUE(terrainDrawing.showGrid);
    // Only M is pressed again, so the terrain comes back while the grid stays on.
    messages.keyDown(KeyM, true);
    runFramePass();
    EXPECT_TRUE(sceneRequests.view.showTerrain);
    EXPECT_TRUE(terrainDrawing.showGrid);
    // Leaves the grid off again for the tests that follow.
    terrainDrawing = TerrainDrawing{};
}

TEST_F(FrameLoop, GameplayShortcutsCanBeSwitchedOff) {
    // With the switch at 0, the plain S that would otherwise show the start hint does nothing.
    settings.enableGameplayShortcuts = 0;
    messages.keyDown(KeyS);
    runFramePass();
    EXPECT_FALSE(frameState.notice.exists);
}

TEST_F(FrameLoop, TheClockKeysStepStartAndSpeedUpTheGame) {
    // The clock is driven by hand from 1000 ms so that each advance is exact; the game begins
    // stopped at speed 1.
    platform::driveTicksByHand(1000);
    resetGameTime();
    timeManager.gameSpeed = 1.0f;
    frameState.gameRunning = false;
    platform::advanceTicks(500);
    runFramePass();
    EXPECT_EQ(timeManager.currentTime, 0.0f) << "a stopped game stands";
    // 0 steps one frame: the update runs at the start of the pass after the key's pump.
    messages.keyDown(Key0);
    runFramePass();
    platform::advanceTicks(40);
    runFramePass();
    EXPECT_FLOAT_EQ(timeManager.currentTime, 0.04f) << "one frame, not the time since the game stopped";
    // The 900 ms that pass while stopped are dropped when P starts the game, so 30 more ms give
    // 0.04 + 0.03 = 0.07 s.
    platform::advanceTicks(900);
    messages.keyDown(KeyP);
    runFramePass();
    EXPECT_TRUE(frameState.gameRunning);
    platform::advanceTicks(30);
    runFramePass();
    EXPECT_FLOAT_EQ(timeManager.currentTime, 0.07f) << "the pause is not counted";
    // Numpad plus raises the speed from 1 to 2 and numpad minus lowers it back; each change is
    // reported as a notice.
    messages.keyDown(KeyNumpadAdd);
    runFramePass();
    EXPECT_EQ(timeManager.gameSpeed, 2.0f);
    EXPECT_EQ(frameState.notice.text, "Game speed: 2");
    messages.keyDown(KeyNumpadSubtract);
    runFramePass();
    EXPECT_EQ(frameState.notice.text, "Game speed: 1");
    messages.keyDown(KeyP);
    runFramePass();
    EXPECT_FALSE(frameState.gameRunning);
    // Restores the system clock, the speed and the game time for later tests.
    platform::useSystemTicks();
    timeManager.gameSpeed = 1.0f;
    resetGameTime();
}

// One camera-key case: the keys held, the starting yaw, and the move expected from one acting
// pass, which the test doubles.
struct MoveCase {
    const char* name;
    std::vector<int> keys;
    float yaw;
    float dx, dy, dz;
};

class CameraKeys : public FrameLoop, public testing::WithParamInterface<MoveCase> {};

TEST_P(CameraKeys, MoveTheFreeCameraByTheStepAlongItsView) {
    const MoveCase& c = GetParam();
    camera().yaw = c.yaw;
    // Held keys act once per pass: the pass that samples them down and the pass of the key-ups.
    holdForOnePass(c.keys);
    EXPECT_NEAR(camera().x, 2 * c.dx, 1e-4);
    EXPECT_NEAR(camera().y, 2 * c.dy, 1e-4);
    EXPECT_NEAR(camera().z, 2 * c.dz, 1e-4);
}

// A quarter turn of yaw, in radians.
const float kQuarter = std::numbers::pi_v<float> / 2;
// Each component of a unit diagonal step, so Up together with Left still moves a distance of 1.
const float kDiagonal = std::sqrt(0.5f);

// At yaw 0, Up moves +z and Right moves +x; at a quarter turn, Up moves -x. Opposite keys cancel,
// Shift makes the step 4, and with Control held the camera stays put. E raises and D lowers along
// y. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Shell, CameraKeys,
    testing::Values(MoveCase{"Up", {KeyUp}, 0, 0, 0, 1}, MoveCase{"Down", {KeyDown}, 0, 0, 0, -1},
                    MoveCase{"Left", {KeyLeft}, 0, -1, 0, 0}, MoveCase{"Right", {KeyRight}, 0, 1, 0, 0},
                    MoveCase{"UpTurned", {KeyUp}, kQuarter, -1, 0, 0},
                    MoveCase{"UpLeftIsNormalised", {KeyUp, KeyLeft}, 0, -kDiagonal, 0, kDiagonal},
                    MoveCase{"UpDownCancel", {KeyUp, KeyDown}, 0, 0, 0, 0},
                    MoveCase{"ShiftSpeedsUp", {KeyShift, KeyUp}, 0, 0, 0, 4},
                    MoveCase{"ControlMovesNoCamera", {KeyControl, KeyUp}, 0, 0, 0, 0},
                    MoveCase{"RaiseAndLower", {KeyE}, 0, 0, 1, 0},
                    MoveCase{"Lower", {KeyD, KeyShift}, 0, 0, -4, 0}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(FrameLoop, TurnKeysChangePitchAndYawPerFrame) {
    holdForOnePass({KeyT, KeyU});
    EXPECT_NEAR(camera().pitch, 0.02f, 1e-6);
    EXPECT_NEAR(camera().yaw, 0.02f, 1e-6);
    holdForOnePass({KeyG, KeyI, KeyI});
    EXPECT_NEAR(camera().pitch, 0.0f, 1e-6);
    EXPECT_NEAR(camera().yaw, 0.0f, 1e-6);
}

TEST_F(FrameLoop, TheMiddleButtonTurnsTheCameraByTheMousesMovement) {
    // The button-down pass only records the drag origin and turns nothing.
    messages.mouse(MessageKind::MiddleButtonDown, 100, 100);
    runFramePass();  // records the start
    EXPECT_FLOAT_EQ(camera().yaw, 0.0f);
    messages.mouse(MessageKind::MouseMove, 140, 80);
    runFramePass();
    // Moving by (+40, -20) pixels turns yaw by -40/200 and pitch by +20/200: 200 pixels per
    // radian, with rightward movement lowering yaw and upward movement raising pitch.
    EXPECT_FLOAT_EQ(camera().yaw, -40.0f / 200.0f);
    EXPECT_FLOAT_EQ(camera().pitch, 20.0f / 200.0f);
    // After the release the mouse jumps far away with no drag active, and the new press at 10, 10
    // starts a fresh origin instead of turning by that jump.
    messages.mouse(MessageKind::MiddleButtonUp, 140, 80).mouse(MessageKind::MouseMove, 0, 0);
    runFramePass();
    messages.mouse(MessageKind::MiddleButtonDown, 10, 10);
    runFramePass();
    EXPECT_FLOAT_EQ(camera().yaw, -40.0f / 200.0f) << "a new drag starts from where the mouse is";
}

TEST_F(FrameLoop, TheWheelRaisesTheCameraThreeMetresANotchAndIsConsumed) {
    // 240 and -120 sum to 120, which is one notch of 120 units, so the camera rises 3 m and the
    // wheel total is cleared once used.
    messages.wheel(240).wheel(-120);
    runFramePass();
    EXPECT_FLOAT_EQ(camera().y, 3.0f);
    EXPECT_FLOAT_EQ(input.wheel, 0.0f);
}

TEST_F(FrameLoop, TheControlledClientsCameraMovesInsteadOfTheFreeCamera) {
    ClientState client;
    // The pose starts at x 10, y 20, z 30 with pitch 0.1.
    client.camera = CameraPose{10, 20, 30, 0.1f, 0.2f, 0};
    world.controlledClient = &client;
    // Clears the controlled client at scope exit, so a failing test cannot leave it pointing at
    // this stack object.
    struct Release {
        ~Release() { world.controlledClient = nullptr; }
    } release;
    EXPECT_EQ(&controlledCamera(), &client.camera);
    holdForOnePass({KeyE, KeyT});
    messages.wheel(120);
    runFramePass();
    // Holding E gives 2 m and one wheel notch gives 3 m, all applied to the client's camera.
    EXPECT_FLOAT_EQ(client.camera.y, 20.0f + 2.0f + 3.0f);
    EXPECT_FLOAT_EQ(client.camera.pitch, 0.1f + 0.02f);
    EXPECT_FLOAT_EQ(camera().y, 0.0f) << "the free camera waits";
    world.controlledClient = nullptr;
    EXPECT_EQ(&controlledCamera(), &frameState.freeCamera);
}

TEST_F(FrameLoop, TheTooltipIsThatOfTheObjectUnderTheMouse) {
    // Starts from an empty world; Reset below clears the hover, the tooltip and the objects at
    // scope exit.
    clearWorld();
    CObjectDefinition oak;
    oak.tooltip = "An old oak";
    CObjectDefinition stone;
    GameObject* tree = createObject(oak, nullptr, 5);
    GameObject* boulder = createObject(stone, nullptr, 6);
    struct Reset {
        ~Reset() {
            scenePicking.hovered = {};
            frameState.tooltipText.clear();
            clearWorld();
        }
    } reset;
    // Each case first writes a stale text, so an object without a tooltip or an empty handle must
    // clear it rather than leave it.
    const std::pair<ObjectHandle, std::string> cases[] = {
        {handleOf(tree), "An old oak"}, {handleOf(boulder), ""}, {ObjectHandle{}, ""}};
    for (const auto& [hovered, text] : cases) {
        frameState.tooltipText = "stale";
        scenePicking.hovered = hovered;
        takeTooltipOfHoveredObject();
        EXPECT_EQ(frameState.tooltipText, text);
    }
    // The handle still names the tree after its removal, yet no tooltip is taken from it.
    scenePicking.hovered = handleOf(tree);
    removeObject(tree);
    takeTooltipOfHoveredObject();
    EXPECT_EQ(frameState.tooltipText, "") << "a removed object has no tooltip";
}

// ---- What a frame draws --------------------------------------------------------------------

class FrameDrawing : public FrameLoop {
  protected:
    // Swaps in the recording renderer and a memory font in which 'P' is 11 pixels wide and 'a' is
    // 9.
    void SetUp() override {
        FrameLoop::SetUp();
        renderer = &recorder;
        font = memoryFont(20, 4, {{'P', 11}, {'a', 9}});
    }
    // Where the glyphs of the frame went, as "x y".
    std::vector<std::string> glyphPlaces() const {
        // Rects on texture 7 are taken as the font's glyphs, and each one is kept as its top-left
        // corner.
        std::vector<std::string> places;
        for (const RecordedRect& rect : recorder.texturedRects())
            if (rect.texture == 7) places.push_back(std::to_string(rect.x) + " " + std::to_string(rect.y));
        return places;
    }
    bool drew(const std::string& call) const {
        return std::find(recorder.calls.begin(), recorder.calls.end(), call) != recorder.calls.end();
    }
    RecordingRenderer recorder;
};

TEST_F(FrameDrawing, TheStatusLineShowsTheNoticeOrElseTheSelectionSummary) {
    // The band at y 580 spans the full 800-pixel width, the last 20 rows of a 600-high window; the
    // glyphs of "Pa" sit at 0 and 0 + 11.
    frameState.selectionSummary = "aa";
    showNotice("Pa", 3000);
    runFramePass();
    EXPECT_TRUE(drew("DrawRect 0 580 800 20 C0800000")) << "a notice's band is red";
    EXPECT_EQ(glyphPlaces(), (std::vector<std::string>{"0 580", "11 580"}));

    // Expiring the notice brings back the summary "aa", whose second glyph sits at 9.
    frameState.notice.setAt = platform::ticks() - 3000;
    recorder.clear();
    runFramePass();
    EXPECT_TRUE(drew("DrawRect 0 580 800 20 C0000080")) << "the summary's band is blue";
    EXPECT_EQ(glyphPlaces(), (std::vector<std::string>{"0 580", "9 580"}));

    // The in-game interface hides the status line, band and text alike.
    frameState.inGameInterface = true;
    recorder.clear();
    runFramePass();
    EXPECT_TRUE(glyphPlaces().empty());
    EXPECT_FALSE(drew("DrawRect 0 580 800 20 C0000080"));
}

TEST_F(FrameDrawing, ATooltipSitsBelowTheCursorPictureAndStaysInsideTheWindow) {
    GameCursor cursor;
    cursor.width = 12;
    cursor.height = 20;
    SetGameCursor(&cursor);
    // The frame pass takes the text of the object under the mouse; the text is set after it.
    const std::string wide(79, 'P');  // 869 pixels wide
    // With the 12 by 20 cursor, the band would start at the mouse plus (12, 20). An 869-pixel band
    // cannot fit in 800, so x is held at 0; at y 590 + 20 the band would pass the bottom, so it
    // moves up to 600 - 20 = 580. With tooltips off nothing is drawn.
    struct Case {
        bool on;
        int mouseX, mouseY;
        const char* rect;  // the tooltip's band
    } cases[] = {
        {false, 100, 100, "DrawRect 0 120 869 20 C0000080"},
        {true, 100, 100, "DrawRect 0 120 869 20 C0000080"},  // wider than the window: held at 0
        {true, 10, 590, "DrawRect 0 580 869 20 C0000080"},   // moved up into the window
    };
    for (const Case& c : cases) {
        frameState.tooltips = c.on;
        messages.mouse(MessageKind::MouseMove, c.mouseX, c.mouseY);
        runFramePass();
        frameState.tooltipText = wide;
        recorder.clear();
        drawFrame();
        EXPECT_EQ(drew(c.rect), c.on) << c.rect;
        EXPECT_EQ(glyphPlaces().size(), c.on ? 79u : 0u) << c.rect;
    }
    messages.mouse(MessageKind::MouseMove, 10, 100);
    runFramePass();
    frameState.tooltipText = "P";
    recorder.clear();
    drawFrame();
    EXPECT_TRUE(drew("DrawRect 22 120 20 20 C0000080")) << "the mouse at 10, 100 plus the cursor's 12 by 20";
    forgetGameCursors();
}

TEST_F(FrameDrawing, TimeCameraAndFrameRateShowWithTheSetting) {
    // Glyph widths are 8 for 'c' and 12 for 'F'. With the setting off, the first pass draws no
    // glyph at all.
    font = memoryFont(20, 4, {{'c', 8}, {'F', 12}});
    runFramePass();
    EXPECT_TRUE(glyphPlaces().empty());
    settings.showTimeObjInfo = true;
    recorder.clear();
    runFramePass();
    // "current_time = ..." below the menu bar, "FPS: 0 - ODPF: 0" at the top right.
    EXPECT_EQ(glyphPlaces(), (std::vector<std::string>{"0 60", "612 0", "636 0"}));
}

TEST_F(FrameDrawing, TheGameElementsComeBeforeTheToolWindowsAndTheDrawnCursorLast) {
    // A root with one 10 by 10 panel, whose background becomes a DrawRect at 0, 0. The hardware
    // cursor is off, so the renderer draws the default cursor.
    GEContainer* root = createGuiRoot(nullptr, nullptr, nullptr, nullptr);
    auto panel = std::make_unique<GEContainer>();
    panel->width = panel->height = 10;
    panel->background = 0xFF123456;
    root->add(std::move(panel));
    settings.hardwareCursor = 0;
    GameCursor cursor;
    cursor.texture = 5;
    cursor.width = 12;
    cursor.height = 20;
    frameState.defaultCursor = &cursor;
    messages.mouse(MessageKind::MouseMove, 30, 40);
    // The first pass takes the mouse move; the calls are then cleared so only the second pass is
    // checked.
    runFramePass();
    recorder.clear();
    runFramePass();
    // Gives the index of a call, or the number of calls when it is absent. The ASSERT below makes
    // sure the tool windows were drawn before any comparison.
    auto at = [&](const std::string& call) {
        return std::find(recorder.calls.begin(), recorder.calls.end(), call) - recorder.calls.begin();
    };
    ASSERT_GE(recorder.calls.size(), 3u);
    ASSERT_LT(at("InitImGuiDrawing"), long(recorder.calls.size()));
    EXPECT_LT(at("DrawRect 0 0 10 10 FF123456"), at("InitImGuiDrawing"));
    // The frame ends with the cursor's texture, its 12 by 20 rect at the mouse's 30, 40, and
    // EndDrawing.
    EXPECT_EQ(std::vector<std::string>(recorder.calls.end() - 3, recorder.calls.end()),
              (std::vector<std::string>{"SetTexture 0 5", "DrawRect 30 40 12 20 FFFFFFFF", "EndDrawing"}));
    EXPECT_EQ(currentGameCursor(), &cursor);
}

}  // namespace
