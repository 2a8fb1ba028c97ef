// Camera paths and camera interpolations through the game update and the camera actions, against
// poses worked out by hand from the keyframes. Player 10 has a client state whose camera starts at
// the origin; every game update below is half a second of real time unless it says otherwise.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "orders/camera_playback.h"
#include "tests/unit/orders/orders_test_support.h"

namespace {

const char* const kCameraGameSet = R"(
GAME_EVENT "Path Done"
GAME_EVENT "Clip Done"

CAMERA_PATH "From Here"
	START_AT_CURRENT_CAMERA_POSITION
	INTERPOLATE_TO ABSOLUTE_POSITION 10 20 30 0 1 CONSTANT 2
	INTERPOLATE_TO ABSOLUTE_POSITION 40 20 0 0 2 CONSTANT 3
	POST_PLAY_SEQUENCE
		ACTION SEND_EVENT "Path Done" FINDER_SELF
	END_SEQUENCE
END_CAMERA_PATH

CAMERA_PATH "Across"
	INTERPOLATE_TO ABSOLUTE_POSITION 10 0 0 0.5 3.0 CONSTANT 2
	INTERPOLATE_TO ABSOLUTE_POSITION 10 0 30 -0.5 -3.0 CONSTANT 3
END_CAMERA_PATH

CAMERA_PATH "Round"
	START_AT_CURRENT_CAMERA_POSITION
	LOOP_CAMERA_PATH
	INTERPOLATE_TO ABSOLUTE_POSITION 10 0 0 0 0 CONSTANT 1
	INTERPOLATE_TO ABSOLUTE_POSITION 20 0 0 0 0 CONSTANT 1
END_CAMERA_PATH

CAMERA_PATH "Jump"
	INTERPOLATE_TO ABSOLUTE_POSITION 7 8 9 0.25 0.5 CONSTANT 4
	POST_PLAY_SEQUENCE
		ACTION SEND_EVENT "Path Done" FINDER_SELF
	END_SEQUENCE
END_CAMERA_PATH

CAMERA_PATH "Going Nowhere"
	START_AT_CURRENT_CAMERA_POSITION
	LOOP_CAMERA_PATH
	POST_PLAY_SEQUENCE
		ACTION SEND_EVENT "Path Done" FINDER_SELF
	END_SEQUENCE
END_CAMERA_PATH

3D_CLIP "Intro"
	SOME_LINE_NOBODY_READS 1 2
	POST_CLIP_SEQUENCE
		ACTION SEND_EVENT "Clip Done" FINDER_SELF
	END_SEQUENCE
END_3D_CLIP
)";

class CameraPlaybackTest : public OrdersTest {
  protected:
    std::string extraGameSet() const override { return kCameraGameSet; }

    ClientState* client = nullptr;

    void SetUp() override {
        OrdersTest::SetUp();
        world.clientStates.push_back(std::make_unique<ClientState>());
        client = world.clientStates.back().get();
        client->player = handleOf(object(10));
        object(10)->clientState = client;
    }

    static int pathNamed(const char* name) { return gameSet.cameraPaths.find(name); }
    void play(const char* path) { startCameraPath(pathNamed(path), *object(10)); }
};

struct Pose {
    float x, y, z, pitch, yaw;
};

void expectPose(const CameraPose& camera, Pose expected, const char* when) {
    EXPECT_NEAR(camera.x, expected.x, 1e-4) << when;
    EXPECT_NEAR(camera.y, expected.y, 1e-4) << when;
    EXPECT_NEAR(camera.z, expected.z, 1e-4) << when;
    EXPECT_NEAR(camera.pitch, expected.pitch, 1e-4) << when;
    EXPECT_NEAR(camera.yaw, expected.yaw, 1e-4) << when;
}

TEST_F(CameraPlaybackTest, DefinitionsAreReadIntoTheirRecords) {
    const CCameraPath& fromHere = gameSet.cameraPathDefinitions.at(size_t(pathNamed("From Here")));
    EXPECT_TRUE(fromHere.startAtCurrent);
    EXPECT_FALSE(fromHere.loop);
    EXPECT_EQ(fromHere.steps.size(), 2u);
    ASSERT_TRUE(fromHere.postPlaySequence);
    EXPECT_EQ(fromHere.postPlaySequence->actions.size(), 1u);
    const CCameraPath& round = gameSet.cameraPathDefinitions.at(size_t(pathNamed("Round")));
    EXPECT_TRUE(round.loop);
    EXPECT_FALSE(round.postPlaySequence);
    ASSERT_EQ(gameSet.clipDefinitions.size(), 1u);
    EXPECT_TRUE(gameSet.clipDefinitions[0].postClipSequence);
}

// From the current camera (the origin) to step 1 in 2 s, then on to step 2 in 3 more; the camera
// stays where the last update before the end put it, and the post-play sequence runs for the
// client's player.
TEST_F(CameraPlaybackTest, APathFromTheCurrentCameraFliesEachStepInItsOwnDuration) {
    play("From Here");
    EXPECT_EQ(client->playbackState, 1);
    EXPECT_EQ(client->pathTimes, (std::vector<int64_t>{0, 2000, 5000}));
    const struct {
        int updates;  // since the previous row
        Pose pose;
        const char* when;
    } rows[] = {
        {1, {2.5f, 5, 7.5f, 0, 0.25f}, "0.5 s: a quarter of the first segment"},
        {3, {10, 20, 30, 0, 1}, "2 s: on step 1"},
        {3, {25, 20, 15, 0, 1.5f}, "3.5 s: half of the second segment"},
        {2, {35, 20, 5, 0, 1 + 5.0f / 6}, "4.5 s: five sixths of it"},
    };
    for (const auto& row : rows) {
        update(row.updates, 500);
        expectPose(client->camera, row.pose, row.when);
    }
    EXPECT_EQ(joinedLog(), "");
    log.clear();
    update(1, 500);
    EXPECT_EQ(client->playbackState, 0);
    expectPose(client->camera, {35, 20, 5, 0, 1 + 5.0f / 6}, "5 s: ended where it was");
    EXPECT_EQ(joinedLog(), "Path Done@10");
    EXPECT_TRUE(client->pathKeyframes.empty());
}

// Without START_AT_CURRENT the path begins on its first step and the first duration is not used;
// yaw 3 to −3 turns the short way across ±π, and pitch 0.5 to −0.5 plainly.
TEST_F(CameraPlaybackTest, APathWithoutTheCurrentCameraStartsOnItsFirstStepAndTurnsTheShortWay) {
    play("Across");
    EXPECT_EQ(client->pathTimes, (std::vector<int64_t>{0, 3000}));
    update(3, 500);
    float turn = 2 * 3.14159265f - 6.0f;
    expectPose(client->camera, {10, 0, 15, 0, 3.0f + turn / 2}, "1.5 s");
    update(2, 500);
    expectPose(client->camera, {10, 0, 25, -1.0f / 3, 3.0f + turn * 5 / 6}, "2.5 s");
    EXPECT_LT(std::fabs(client->camera.yaw - 3.0f), 0.3f);
}

TEST_F(CameraPlaybackTest, ALoopingPathFromTheCurrentCameraLoopsBetweenItsOwnSteps) {
    client->camera = CameraPose{-50, 5, -50, 0, 0, 0};
    play("Round");
    update(4, 500);  // 2 s: the end, back to step 1
    expectPose(client->camera, {10, 0, 0, 0, 0}, "2 s");
    update(1, 500);
    expectPose(client->camera, {15, 0, 0, 0, 0}, "2.5 s");
    for (int i = 0; i < 20; ++i) {
        update(1, 500);
        EXPECT_GE(client->camera.x, 10.0f) << "never back at the start";
    }
    EXPECT_EQ(client->playbackState, 1);
}

TEST_F(CameraPlaybackTest, LockedGameTimeAndGameSpeedDriveCameraPathsAsScaledRealTime) {
    run("ACTION LOCK_TIME");
    timeManager.gameSpeed = 2.0f;
    play("Across");
    update(3, 250);  // 0.75 s real, 1.5 s scaled
    EXPECT_EQ(timeManager.currentTime, 0.0f);
    EXPECT_NEAR(client->camera.z, 15.0f, 1e-4);
}

TEST_F(CameraPlaybackTest, AOneStepPathPutsTheCameraThereAtOnce) {
    play("Jump");
    EXPECT_EQ(client->playbackState, 0);
    expectPose(client->camera, {7, 8, 9, 0.25f, 0.5f}, "at once");
    EXPECT_EQ(joinedLog(), "Path Done@10");
}

// Left open by the rules: a path of fewer than two keyframes ends at once, its sequence running.
TEST_F(CameraPlaybackTest, APathWithNothingToFlyEndsAtOnce) {
    client->camera = CameraPose{1, 2, 3, 0, 0, 0};
    play("Going Nowhere");
    EXPECT_EQ(client->playbackState, 0);
    EXPECT_EQ(joinedLog(), "Path Done@10");
    expectPose(client->camera, {1, 2, 3, 0, 0}, "unmoved");
}

TEST_F(CameraPlaybackTest, StartingAPathStopsThePlayingOneWithItsSequence) {
    play("From Here");
    update(1, 500);
    play("Across");
    EXPECT_EQ(joinedLog(), "Path Done@10");
    EXPECT_EQ(client->cameraPath, pathNamed("Across"));
    EXPECT_EQ(client->pathElapsedMilliseconds, 0u);
}

// Stopping and skipping, as the actions do it: the post-play sequence runs unless SKIP_ACTIONS.
TEST_F(CameraPlaybackTest, StopAndSkipActionsEndThePathWithOrWithoutItsSequence) {
    const struct {
        const char* action;
        const char* logged;
    } rows[] = {
        {"ACTION STOP_CAMERA_PATH_PLAYBACK FINDER_SPECIFIC_ID 10", "Path Done@10"},
        {"ACTION SKIP_CAMERA_PATH_PLAYBACK FINDER_SPECIFIC_ID 10", "Path Done@10"},
        {"ACTION SKIP_CAMERA_PATH_PLAYBACK FINDER_SPECIFIC_ID 10 SKIP_ACTIONS", ""},
        {"ACTION SKIP_CAMERA_PATH_PLAYBACK FINDER_SPECIFIC_ID 10 skip_actions", "Path Done@10"},
    };
    for (const auto& row : rows) {
        run("ACTION PLAY_CAMERA_PATH \"From Here\" FINDER_SPECIFIC_ID 10");
        EXPECT_EQ(client->playbackState, 1) << row.action;
        log.clear();
        run(row.action);
        EXPECT_EQ(client->playbackState, 0) << row.action;
        EXPECT_EQ(joinedLog(), row.logged) << row.action;
        log.clear();
        run(row.action);
        EXPECT_EQ(joinedLog(), "") << "nothing playing: " << row.action;
    }
}

TEST_F(CameraPlaybackTest, AnInterpolationMovesInAStraightLineAndEndsOnItsTarget) {
    client->camera = CameraPose{0, 10, 0, 0, 0, 0};
    run("ACTION INTERPOLATE_CAMERA_TO_POSITION ABSOLUTE_POSITION 100 10 -40 0.4 2 CONSTANT 2 FINDER_SPECIFIC_ID 10");
    EXPECT_EQ(client->playbackState, 2);
    update(1, 500);
    expectPose(client->camera, {25, 10, -10, 0.1f, 0.5f}, "0.5 s");
    update(3, 500);
    expectPose(client->camera, {100, 10, -40, 0.4f, 2}, "2 s: on the target");
    EXPECT_EQ(client->playbackState, 2);
    size_t before = trace.text().size();
    update(1, 500);
    EXPECT_EQ(client->playbackState, 0);
    EXPECT_EQ(trace.text().substr(before), "Camera interpolation terminated.\n");
}

// The ended interpolation ends the camera step of its update: a later client waits one update.
TEST_F(CameraPlaybackTest, AnEndingInterpolationHoldsBackLaterClientsForOneUpdate) {
    client->playbackState = 2;
    client->interpolationDuration = 1.0f;
    client->interpolationElapsed = 1.0f;
    world.clientStates.push_back(std::make_unique<ClientState>());
    ClientState& later = *world.clientStates.back();
    later.player = handleOf(object(20));
    object(20)->clientState = &later;
    startCameraPath(pathNamed("Across"), *object(20));
    update(1, 500);
    EXPECT_EQ(later.pathElapsedMilliseconds, 0u);
    update(1, 500);
    EXPECT_EQ(later.pathElapsedMilliseconds, 500u);
}

TEST_F(CameraPlaybackTest, StoredCameraActionsSnapAndInterpolateBack) {
    client->camera = CameraPose{1, 2, 3, 0.1f, 0.2f, 0};
    run("ACTION STORE_CAMERA_POSITION FINDER_SPECIFIC_ID 10\n"
        "ACTION SNAP_CAMERA_TO_POSITION ABSOLUTE_POSITION 9 9 9 0 0 FINDER_SPECIFIC_ID 10");
    expectPose(client->storedCamera, {1, 2, 3, 0.1f, 0.2f}, "stored");
    expectPose(client->camera, {9, 9, 9, 0, 0}, "snapped");
    run("ACTION INTERPOLATE_CAMERA_TO_STORED_POSITION CONSTANT 1 FINDER_SPECIFIC_ID 10");
    update(2, 500);
    expectPose(client->camera, {1, 2, 3, 0.1f, 0.2f}, "back after 1 s");
    client->camera = CameraPose{};
    run("ACTION SNAP_CAMERA_TO_STORED_POSITION FINDER_SPECIFIC_ID 10");
    expectPose(client->camera, {1, 2, 3, 0.1f, 0.2f}, "snapped back");
}

// Results without a client state are passed over; snapping stops a playing path with its sequence.
TEST_F(CameraPlaybackTest, CameraActionsPassOverObjectsWithoutAClientAndStopPaths) {
    play("From Here");
    run("ACTION SNAP_CAMERA_TO_POSITION ABSOLUTE_POSITION 5 6 7 0 0 FINDER_SPECIFIC_ID 11\n"
        "ACTION PLAY_CAMERA_PATH \"Across\" FINDER_SPECIFIC_ID 11");
    EXPECT_EQ(client->cameraPath, pathNamed("From Here"));
    run("ACTION SNAP_CAMERA_TO_POSITION ABSOLUTE_POSITION 5 6 7 0 0 FINDER_SPECIFIC_ID 10");
    EXPECT_EQ(client->playbackState, 0);
    EXPECT_EQ(joinedLog(), "Path Done@10");
    expectPose(client->camera, {5, 6, 7, 0, 0}, "snapped");
}

// A clip runs its sequence for the local player, only when the finder's first result is that player.
TEST_F(CameraPlaybackTest, AClipRunsItsSequenceForTheLocalPlayerOnly) {
    GameObject* local = createObject(def(kPlayer, "Side"), object(1), kLocalPlayerId);
    ASSERT_TRUE(local);
    run("ACTION PLAY_CLIP \"Intro\" FINDER_SPECIFIC_ID 10");
    EXPECT_EQ(joinedLog(), "");
    run("ACTION PLAY_CLIP \"Intro\" FINDER_SPECIFIC_ID 1027");
    EXPECT_EQ(joinedLog(), "Clip Done@1027");
}

TEST_F(CameraPlaybackTest, UnknownPathsAndClipsAreFatalWhenRead) {
    FatalCapture capture;
    EXPECT_EQ(fatalMessageOf([&] { run("ACTION PLAY_CAMERA_PATH \"Nope\" FINDER_SELF"); }), "Something not found.");
    EXPECT_EQ(fatalMessageOf([&] { run("ACTION PLAY_CLIP \"Nope\" FINDER_SELF"); }), "Something not found.");
}

}  // namespace
