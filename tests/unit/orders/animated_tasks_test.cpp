// Tasks and walks of an object drawn with animations: animation-loop and attachment-point
// triggers, and the walking animation chosen by the definition's movement bands. The dancer's
// model folder is written with our own MESH3 and ANIM3 writers.

#include <gtest/gtest.h>

#include <cmath>

#include "models/model_files.h"
#include "tests/unit/orders/orders_test_support.h"

namespace {

// One game set order per task, of the task's name.
std::string ordersFor(std::initializer_list<const char*> tasks) {
    std::string text;
    for (const char* task : tasks)
        text += std::string("ORDER \"") + task + "\"\n\tUSE_TASK \"" + task + "\"\nEND_ORDER\n";
    return text;
}

// The dancer's folder holds a static Default mesh and the animations Dance (500 ms), Walk and Run;
// "Sprint" is declared but has no file. Three bands: walk from 0.5 m/s, run from 2, sprint from 4.
// The strider has one band whose tag its appearance lacks.
const char* const kAnimatedGameSet = R"(
GAME_EVENT "Fired"
ANIMATION_TAG "Dance"
ANIMATION_TAG "Walk"
ANIMATION_TAG "Run"
ANIMATION_TAG "Sprint"
DECLARE_ATTACHMENT_POINT_TYPE "Hand"
DECLARE_ATTACHMENT_POINT_TYPE "Foot"
DECLARE_ITEM "Pace"
DECLARE_ITEM "Fraction"
EQUATION "Pace"
	ENODE ITEM_VALUE "Pace" FINDER_SELF
END_EQUATION

CHARACTER "Dancer" Models\Dancer\
	MOVEMENT_SPEED_EQUATION "Pace"
	MOVEMENT_BAND
		NATURAL_MOVEMENT_SPEED 0.5
		PLAY_ANIMATION TAG "Walk"
	END_MOVEMENT_BAND
	MOVEMENT_BAND
		NATURAL_MOVEMENT_SPEED 2
		PLAY_ANIMATION TAG "Run"
	END_MOVEMENT_BAND
	MOVEMENT_BAND
		NATURAL_MOVEMENT_SPEED 4
		PLAY_ANIMATION TAG "Sprint"
	END_MOVEMENT_BAND
END_CHARACTER
CHARACTER "Strider" Models\Dancer\
	MOVEMENT_BAND
		NATURAL_MOVEMENT_SPEED 10
		PLAY_ANIMATION TAG "Sprint"
	END_MOVEMENT_BAND
END_CHARACTER

TASK "Loop"
	TASK_TARGET FINDER_SELF
	PLAY_ANIMATION TAG "Dance"
	TRIGGER ANIMATION_LOOP
		ACTION SEND_EVENT "Fired" FINDER_SELF
	END_TRIGGER
END_TASK
TASK "Loop Once"
	TASK_TARGET FINDER_SELF
	PLAY_ANIMATION TAG "Dance"
	PLAY_ANIMATION_ONCE
	TRIGGER UNINTERRUPTIBLE_ANIMATION_LOOP
		ACTION SEND_EVENT "Fired" FINDER_SELF
	END_TRIGGER
END_TASK
TASK "Still Loop"
	TASK_TARGET FINDER_SELF
	TRIGGER ANIMATION_LOOP
		ACTION SEND_EVENT "Fired" FINDER_SELF
	END_TRIGGER
END_TASK
TASK "Synch"
	TASK_TARGET FINDER_SELF
	SYNCH_ANIMATION_TO_FRACTION ITEM_VALUE "Fraction" FINDER_SELF
	TRIGGER ANIMATION_LOOP
		ACTION SEND_EVENT "Fired" FINDER_SELF
	END_TRIGGER
END_TASK
TASK "Hand"
	TASK_TARGET FINDER_SELF
	PLAY_ANIMATION TAG "Dance"
	TRIGGER ATTACHMENT_POINT "Hand"
		ACTION SEND_EVENT "Fired" FINDER_SELF
		ACTION TELEPORT FINDER_SPECIFIC_ID 40 FIRING_ATTACHMENT_POINT
	END_TRIGGER
END_TASK
TASK "Foot"
	TASK_TARGET FINDER_SELF
	PLAY_ANIMATION TAG "Dance"
	TRIGGER ATTACHMENT_POINT "Foot"
		ACTION SEND_EVENT "Fired" FINDER_SELF
	END_TRIGGER
END_TASK
TASK "Still Hand"
	TASK_TARGET FINDER_SELF
	TRIGGER ATTACHMENT_POINT "Hand"
		ACTION SEND_EVENT "Fired" FINDER_SELF
	END_TRIGGER
END_TASK
)";

Anim3PointKey pointKey(uint32_t time, float x, float y, float z, bool on) {
    return {time, {x, y, z}, {}, uint8_t(on)};
}

// A triangle with three attachment points: "handle" (whose name begins with "hand", not "Hand"),
// "HandLeft" and "Foot".
Mesh3File dancerMesh() {
    Mesh3File file;
    file.positions = {0, 0, 0, 1, 0, 0, 0, 2, 0};
    file.materials = {{0, "Skin.tga"}};
    file.uvTables = {{0, 0, 1, 0, 0, 1}};
    file.groups = {{{0, 0}, {1, 1}, {2, 2}}};
    file.polygonLists = {{{0, 1, 2}}};
    file.points = {{"handle", {}, {}, 1, ""}, {"HandLeft", {}, {}, 0, ""}, {"Foot", {}, {}, 1, ""}};
    return file;
}

// The triangle held still for the duration. "handle" switches on 100 ms in; "HandLeft" switches on
// at 200 ms at (1, 0, 0) and off at 300 ms at (1, 2, 0); "Foot" has no keys.
Anim3File dancerAnimation(uint32_t duration) {
    Anim3File file;
    file.meshName = "Default.MESH3";
    file.duration = duration;
    file.vertexCount = 3;
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<float> coordinates = {dancerMesh().positions[size_t(axis)], dancerMesh().positions[size_t(3 + axis)],
                                          dancerMesh().positions[size_t(6 + axis)]};
        file.axes[size_t(axis)] = {quantiseAxisKey(0, coordinates), quantiseAxisKey(duration, coordinates)};
    }
    file.pointTracks = {
        {pointKey(0, 0, 0, 0, false), pointKey(100, 0, 0, 0, true), pointKey(150, 0, 0, 0, false)},
        {pointKey(0, 0, 0, 0, false), pointKey(200, 1, 0, 0, true), pointKey(300, 1, 2, 0, false),
         pointKey(500, 1, 2, 0, false)},
        {},
    };
    return file;
}

constexpr float kPi = 3.14159265358979f;

class AnimatedTaskTest : public OrdersTest {
  protected:
    GameObject* dancer = nullptr;  // 50, a "Dancer" of player 10 at (10, 0, 10)

    std::string extraGameSet() const override {
        return kAnimatedGameSet + ordersFor({"Loop", "Loop Once", "Still Loop", "Synch", "Hand", "Foot",
                                             "Still Hand"}) + kWalkOrder;
    }
    void SetUp() override {
        const std::string folder = "saved/Veldmark Game Set/Models/Dancer/";
        auto bytes = [](const std::vector<uint8_t>& encoded) { return std::string(encoded.begin(), encoded.end()); };
        game.write(folder + "Default.MESH3", bytes(encodeMesh3(dancerMesh())));
        game.write(folder + "Dance.ANIM3", bytes(encodeAnim3(dancerAnimation(500))));
        game.write(folder + "Walk.ANIM3", bytes(encodeAnim3(dancerAnimation(800))));
        game.write(folder + "Run.ANIM3", bytes(encodeAnim3(dancerAnimation(400))));
        OrdersTest::SetUp();
        dancer = at(make(kCharacter, "Dancer", object(10), 50), 10.0f, 10.0f);
    }

    static int tag(const char* name) { return gameSet.animationTags.find(name); }
    // The numbers of those of count updates (of ms each) in which the dancer's trigger fired.
    std::vector<int> firings(int count, uint32_t ms) {
        std::vector<int> fired;
        for (int i = 1; i <= count; ++i) {
            log.clear();
            update(1, ms);
            if (joinedLog().find("Fired@50") != std::string::npos) fired.push_back(i);
        }
        return fired;
    }
};

TEST_F(AnimatedTaskTest, TheFolderGivesTheDancerAStaticMeshAndItsAnimations) {
    // What the trigger tests stand on: tag Default shows the mesh, Dance an animation, Sprint none.
    const CObjectDefinition& definition = *dancer->definition;
    ASSERT_EQ(dancer->subtype, 0);
    ASSERT_EQ(dancer->appearance, 0);
    Model* still = appearanceModel(definition, 0, 0, kDefaultAnimationTag, 0);
    Model* dance = appearanceModel(definition, 0, 0, tag("Dance"), 0);
    ASSERT_NE(still, nullptr);
    ASSERT_NE(dance, nullptr);
    EXPECT_EQ(still->kind, ModelKind::Mesh);
    EXPECT_EQ(dance->kind, ModelKind::Anim);
    EXPECT_EQ(dance->mesh, still);
    EXPECT_EQ(appearanceModel(definition, 0, 0, tag("Sprint"), 0), still) << "no slot: the default model";
}

TEST_F(AnimatedTaskTest, AnimationLoopAndAttachmentPointTriggersFireOnTheAnimationsClock) {
    // Updates of 125 ms; the task starts and its triggers start at the first update, at 0.125 s.
    struct Case {
        const char* task;
        float fraction;
        std::vector<int> fired;
        uint8_t loop;
        const char* why;
    };
    const Case cases[] = {
        {"Loop", 0, {5, 9}, 1, "each 500 ms loop after the start: at 0.625 and 1.125"},
        {"Loop Once", 0, {5, 9}, 0, "the uninterruptible kind alike, played once or not"},
        {"Still Loop", 0, {}, 1, "a static mesh never completes a loop"},
        {"Synch", 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 1, "a synchronised fraction of 1 fires every update"},
        {"Synch", 0.99f, {}, 1, "and below 1 never"},
        // The window runs from the larger of the reference time and the previous time: 125 to 250
        // ms into the loop holds the switch at 200; at 0.625 the reference moves on and the window
        // starts again from 0.
        {"Hand", 0, {3, 7, 11}, 1, "the first point whose name begins with the type, letter case kept"},
        {"Foot", 0, {}, 1, "a point without on and off keys"},
        {"Still Hand", 0, {}, 1, "a static mesh has no attachment point track"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        resetGameTime();
        setItem(dancer, index(gameSet.items, "Fraction"), c.fraction);
        give(c.task, kForgetEverythingElse, 50);
        EXPECT_EQ(firings(12, 125), c.fired);
        EXPECT_EQ(dancer->animation.loop, c.loop);
        cancelAllOrders(dancer);
    }
}

TEST_F(AnimatedTaskTest, AFiringPointIsInTheWorldBeforeTheTriggersSequenceRuns) {
    // 250 ms into the loop the point lies half way from (1, 0, 0) to (1, 2, 0): (1, 1, 0). Scaled
    // by 2 and turned by the negated yaw −π/2 about y it is (0, 2, 2), at (10, 0, 10) in the world
    // (10, 2, 12).
    dancer->placement.orientation[1] = kPi / 2;
    dancer->scale[0] = dancer->scale[1] = dancer->scale[2] = 2.0f;
    give("Hand", kForgetEverythingElse, 50);
    EXPECT_EQ(firings(3, 125), std::vector<int>{3});
    EXPECT_NEAR(firingAttachmentPoint[0], 10.0f, 1e-5f);
    EXPECT_NEAR(firingAttachmentPoint[1], 2.0f, 1e-5f);
    EXPECT_NEAR(firingAttachmentPoint[2], 12.0f, 1e-5f);
    EXPECT_NEAR(object(40)->placement.position[0], 10.0f, 1e-5f) << "the sequence placed the flag there";
    EXPECT_NEAR(object(40)->placement.position[2], 12.0f, 1e-5f);
}

TEST_F(AnimatedTaskTest, AWalkPlaysTheAnimationOfTheFastestBandItsSpeedReaches) {
    struct Case {
        float pace;
        const char* tag;
        const char* why;
    };
    const Case cases[] = {
        {0.25f, "Default", "slower than every band: back to the default tag"},
        {0.5f, "Walk", "a band counts from its natural speed on"},
        {1.9f, "Walk", "just below the run"},
        {2.0f, "Run", "the run"},
        {5.0f, "Run", "the sprint band's tag has no animation here, so the next slower band plays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        resetGameTime();
        at(dancer, 10.0f, 10.0f);
        dancer->animation = AnimationState{tag("Dance"), 1, -7, 0, 1};
        setItem(dancer, index(gameSet.items, "Pace"), c.pace);
        at(object(40), 10.0f, 30.0f);
        give("Walk", kForgetEverythingElse, 50, object(40));
        update(1, 100);
        EXPECT_NEAR(dancer->placement.position[2], 10.0f + 0.1f * c.pace, 1e-5f) << "the speed equation's pace";
        EXPECT_EQ(dancer->animation.tag, tag(c.tag));
        EXPECT_EQ(dancer->animation.variant, 0);
        EXPECT_EQ(dancer->animation.startTime, 100) << "switched at this update";
        EXPECT_EQ(dancer->animation.loop, 1);
        EXPECT_EQ(dancer->animation.finished, 0);
        cancelAllOrders(dancer);
    }
}

TEST_F(AnimatedTaskTest, TheBandsAnimationGoesOnAndTheEndOfTheWalkRestartsStanding) {
    // Running at 2 m/s in updates of 125 ms towards a point 0.6 m away: one step of 0.25 m, then
    // 0.35 m short the point is reached at the second update, and the task's end switches back to
    // the default tag.
    setItem(dancer, index(gameSet.items, "Pace"), 2.0f);
    at(object(40), 10.0f, 10.6f);
    give("Walk", kForgetEverythingElse, 50, object(40));
    update(1, 125);
    EXPECT_EQ(dancer->animation.tag, tag("Run"));
    EXPECT_EQ(dancer->animation.startTime, 125);
    update(1, 125);
    EXPECT_EQ(dancer->animation.tag, kDefaultAnimationTag);
    EXPECT_EQ(dancer->animation.startTime, 250);
    EXPECT_EQ(dancer->animation.loop, 1);

    // Too slow for any band it walks in the default tag; steps leave it running, the end restarts
    // it. 0.54 m at 0.03125 m a step: 0.50875, then 0.4775, reached at the third update.
    cancelAllOrders(dancer);
    update(1, 125);
    at(dancer, 10.0f, 10.0f);
    setItem(dancer, index(gameSet.items, "Pace"), 0.25f);
    at(object(40), 10.0f, 10.54f);
    give("Walk", kForgetEverythingElse, 50, object(40));
    update(2, 125);
    EXPECT_NEAR(dancer->placement.position[2], 10.0625f, 1e-5f);
    EXPECT_EQ(dancer->animation.startTime, 250) << "a step does not restart the tag it keeps";
    update(1, 125);
    EXPECT_EQ(object(50)->orderQueue.front().processState, kTerminated);
    EXPECT_EQ(dancer->animation.startTime, 750) << "the walk's end at 0.75 s restarts it";
}

TEST_F(AnimatedTaskTest, OneBandPlaysItsTagWhateverTheSpeedAndWithoutBandsNothingChanges) {
    GameObject* strider = at(make(kCharacter, "Strider", object(10), 51), 10.0f, 10.0f);
    at(object(40), 10.0f, 30.0f);
    give("Walk", kForgetEverythingElse, 51, object(40));
    object(11)->animation.tag = tag("Dance");
    give("Walk", kForgetEverythingElse, 11, object(40));
    update(1, 100);
    EXPECT_EQ(strider->animation.tag, tag("Sprint")) << "1 m/s, a band of 10 and no such animation";
    EXPECT_EQ(object(11)->animation.tag, tag("Dance")) << "a walker without bands keeps its animation";
    EXPECT_NEAR(object(11)->placement.position[2], 10.1f, 1e-5f);
}

}  // namespace
