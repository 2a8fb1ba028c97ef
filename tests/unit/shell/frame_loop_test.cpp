// Frame passes: the keys and the mouse after the pump, notices, and drawing on the null renderer.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/system.h"
#include "render/scene.h"
#include "terrain/terrain.h"
#include "tests/unit/shell/shell_fixture.h"

namespace {

using namespace platform;

class FrameLoop : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        withToolWindows();
        messages.activate(true);
    }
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
        runFramePass();
        runFramePass();
        for (int key : keys) messages.keyUp(key);
        runFramePass();
    }
    FreeCamera& camera() { return frameState.freeCamera; }
};

TEST_F(FrameLoop, EachPassDrawsOneFrame) {
    runFramePass();
    runFramePass();
    EXPECT_EQ(counting.framesBegun, 2);
    EXPECT_EQ(framesPresented, 2);
}

TEST_F(FrameLoop, EnterTogglesTheInGameInterfaceAndBackspaceTheMenuBar) {
    messages.keyDown(KeyEnter).keyDown(KeyBackspace);
    runFramePass();
    EXPECT_TRUE(frameState.inGameInterface);
    EXPECT_FALSE(frameState.menuBarVisible);
    messages.keyDown(KeyEnter, true);
    runFramePass();
    EXPECT_FALSE(frameState.inGameInterface);
    EXPECT_FALSE(frameState.menuBarVisible);
}

TEST_F(FrameLoop, EscapeQuitsAtOnceBeforeALevelAndAsksAfterwards) {
    messages.keyDown(KeyEscape);
    EXPECT_EQ(exitCodeOfPass(), 0);
    frameState.levelLoaded = true;
    MessageBoxScript answers(MessageAnswer::No);
    messages.keyDown(KeyEscape);
    EXPECT_EQ(exitCodeOfPass(), -1);
    EXPECT_EQ(MessageBoxScript::asked().size(), 1u);
}

TEST_F(FrameLoop, ANoticeExpiresAfterItsTimeWhetherOrNotItWasShown) {
    frameState.inGameInterface = true;  // hides the status line
    messages.keyDown(KeyS);
    runFramePass();
    ASSERT_TRUE(frameState.notice.exists);
    EXPECT_EQ(frameState.notice.text, "Press CTRL+S to start the level.");
    EXPECT_EQ(frameState.notice.duration, 3000u);
    frameState.notice.setAt = platform::ticks() - 2999;
    runFramePass();
    EXPECT_TRUE(frameState.notice.exists);
    frameState.notice.setAt = platform::ticks() - 3000;
    runFramePass();
    EXPECT_FALSE(frameState.notice.exists);
}

TEST_F(FrameLoop, MShowsOrHidesTheTerrainAndKTheGrid) {
    sceneRequests = SceneRequests{};
    terrainDrawing = TerrainDrawing{};
    messages.keyDown(KeyM).keyDown(KeyK);
    runFramePass();
    EXPECT_FALSE(sceneRequests.view.showTerrain);
    EXPECT_TRUE(terrainDrawing.showGrid);
    messages.keyDown(KeyM, true);
    runFramePass();
    EXPECT_TRUE(sceneRequests.view.showTerrain);
    EXPECT_TRUE(terrainDrawing.showGrid);
    terrainDrawing = TerrainDrawing{};
}

TEST_F(FrameLoop, GameplayShortcutsCanBeSwitchedOff) {
    settings.enableGameplayShortcuts = 0;
    messages.keyDown(KeyS);
    runFramePass();
    EXPECT_FALSE(frameState.notice.exists);
}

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

const float kQuarter = std::numbers::pi_v<float> / 2;
const float kDiagonal = std::sqrt(0.5f);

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
    messages.mouse(MessageKind::MiddleButtonDown, 100, 100);
    runFramePass();  // records the start
    EXPECT_FLOAT_EQ(camera().yaw, 0.0f);
    messages.mouse(MessageKind::MouseMove, 140, 80);
    runFramePass();
    EXPECT_FLOAT_EQ(camera().yaw, -40.0f / 200.0f);
    EXPECT_FLOAT_EQ(camera().pitch, 20.0f / 200.0f);
    messages.mouse(MessageKind::MiddleButtonUp, 140, 80).mouse(MessageKind::MouseMove, 0, 0);
    runFramePass();
    messages.mouse(MessageKind::MiddleButtonDown, 10, 10);
    runFramePass();
    EXPECT_FLOAT_EQ(camera().yaw, -40.0f / 200.0f) << "a new drag starts from where the mouse is";
}

TEST_F(FrameLoop, TheWheelRaisesTheCameraThreeMetresANotchAndIsConsumed) {
    messages.wheel(240).wheel(-120);
    runFramePass();
    EXPECT_FLOAT_EQ(camera().y, 3.0f);
    EXPECT_FLOAT_EQ(input.wheel, 0.0f);
}

TEST_F(FrameLoop, TheControlledClientsCameraMovesInsteadOfTheFreeCamera) {
    ClientState client;
    client.camera = CameraPose{10, 20, 30, 0.1f, 0.2f, 0};
    world.controlledClient = &client;
    struct Release {
        ~Release() { world.controlledClient = nullptr; }
    } release;
    EXPECT_EQ(&controlledCamera(), &client.camera);
    holdForOnePass({KeyE, KeyT});
    messages.wheel(120);
    runFramePass();
    EXPECT_FLOAT_EQ(client.camera.y, 20.0f + 2.0f + 3.0f);
    EXPECT_FLOAT_EQ(client.camera.pitch, 0.1f + 0.02f);
    EXPECT_FLOAT_EQ(camera().y, 0.0f) << "the free camera waits";
    world.controlledClient = nullptr;
    EXPECT_EQ(&controlledCamera(), &frameState.freeCamera);
}

}  // namespace
