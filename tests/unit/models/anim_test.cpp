// Animations through the model cache: the mesh they move, vertex positions between key frames,
// attachment point tracks, switch counting and the fatal errors.

#include "tests/unit/models/model_test_support.h"

namespace {

// Both files sit in one folder, so the animation's bare mesh name Body.MESH3 resolves next to it.
const std::string kBody = "Veldmark Game Set\\Units\\Body.MESH3";
const std::string kWalk = "Veldmark Game Set\\Units\\Walk.ANIM3";

// Four vertices, one per position; five attachment points.
Mesh3File body() {
    Mesh3File file;
    // Vertices (0,0,0.5), (1,0,0.5), (0,1,1) and (1,1,1); vertex 3's z of 1 is what the test
    // without z keys expects.
    file.positions = {0, 0, 0.5f, 1, 0, 0.5f, 0, 1, 1, 1, 1, 1};
    file.materials = {{0, "Skin.tga"}};
    file.uvTables = {{0, 0, 1, 0, 0, 1, 1, 1}};
    file.groups = {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}};
    file.polygonLists = {{{0, 1, 2, 1, 3, 2}}};
    // Back sits at 9,9,9 with 0 in its fourth field, and Foot at 7,7,7 with 1. The on/off tests
    // take these as the mesh's own flags for points with no track.
    file.points = {{"Hand", {}, {}, 1, ""},      {"Back", {9, 9, 9}, {}, 0, ""}, {"Head", {}, {}, 1, ""},
                   {"Tail", {}, {}, 1, ""},      {"Foot", {7, 7, 7}, {}, 1, ""}};
    return file;
}

// A key whose values decode exactly to the given whole numbers (base 0, range 1023).
Anim3AxisKey exactKey(uint32_t time, std::vector<uint16_t> values) {
    return {time, 0.0f, 1023.0f, std::move(values)};
}

Anim3PointKey pointKey(uint32_t time, float x, float y, float z, bool on) {
    return {time, {x, y, z}, {}, uint8_t(on)};
}

Anim3File walk() {
    Anim3File file;
    file.meshName = "Body.MESH3";
    file.duration = 1000;
    file.vertexCount = 4;
    // Each key moves every vertex 100 further in x: vertex 0 goes 0, 100, 200 at 100, 500 and 900
    // ms, and vertex k sits 10k beyond it.
    file.axes[0] = {exactKey(100, {0, 10, 20, 30}), exactKey(500, {100, 110, 120, 130}),
                    exactKey(900, {200, 210, 220, 230})};
    file.axes[1] = {exactKey(0, {5, 5, 5, 5})};  // one key: held
    // no z keys: the mesh's own z
    file.pointTracks = {
        {pointKey(0, 0, 0, 0, false), pointKey(100, 10, 0, 0, true), pointKey(200, 10, 20, 0, false),
         pointKey(300, 10, 20, 30, true)},
        {},  // no keys: the mesh's point
        {pointKey(100, 1, 1, 1, true), pointKey(100, 2, 2, 2, false)},  // two keys at one time
        {pointKey(500, 1, 2, 3, true)},
    };
    return file;
}

class AnimTest : public ModelTest {
protected:
    // Set in SetUp after both files are written; ASSERT_NE stops a test there if it is null.
    Anim* walking = nullptr;

    void SetUp() override {
        ModelTest::SetUp();
        writeMesh(kBody, body());
        writeAnim(kWalk, walk());
        walking = anim(kWalk);
        ASSERT_NE(walking, nullptr);
    }

    std::vector<float> positionsAt(Anim* model, int time) {
        // Loads the keys first, then fills three floats per mesh vertex for the given time.
        model->Load();
        std::vector<float> out(size_t(model->mesh->vertexCount()) * 3);
        model->animatedPositions(0, time, out.data());
        return out;
    }
    std::vector<float> pointAt(int index, int time) {
        float at[3];
        walking->GetAttachmentPoint(at, index, time);
        return {at[0], at[1], at[2]};
    }
};

TEST_F(AnimTest, TheMeshIsNamedFromTheAnimationsFolderAndShared) {
    // The animation's mesh is the very cache entry for the mesh path.
    EXPECT_EQ(walking->mesh, GetModel(kBody));
    EXPECT_EQ(walking->dur, 1000u);
    EXPECT_EQ(walking->axes[0].times, (std::vector<uint32_t>{100, 500, 900})) << "key times are known before Load";
    EXPECT_FALSE(walking->loaded);
    Anim3File deeper = walk();
    // From the Soldier subfolder, ..\\Body.MESH3 reaches the same mesh, so the cache holds the
    // mesh and two animations, three models.
    deeper.meshName = "..\\Body.MESH3";
    writeAnim("Veldmark Game Set\\Units\\Soldier\\Run.ANIM3", deeper);
    EXPECT_EQ(GetModel("Veldmark Game Set\\Units\\Soldier\\Run.ANIM3")->mesh, walking->mesh);
    EXPECT_EQ(modelCacheSize(), 3);
}

TEST_F(AnimTest, VerticesMoveLinearlyBetweenKeysAndHoldOutsideThem) {
    struct Case {
        int time;
        float x0, x3;
        const char* why;
    } cases[] = {
        {100, 0, 30, "at the first key"},
        {300, 50, 80, "halfway to the second"},
        {500, 100, 130, "at a middle key"},
        {800, 175, 205, "three quarters to the last"},
        {900, 200, 230, "at the last key"},
        {950, 200, 230, "past the last key: its pose holds"},
        {1000, 200, 230, "at the duration: as one millisecond before"},
        {99999, 200, 230, "far past the duration"},
        {50, 0, 30, "before the first key: its pose holds"},
        {-40, 0, 30, "before the animation starts"},
    };
    // Between keys a and b the position is linear. At 300 the fraction is (300-100)/(500-100) =
    // 0.5, so vertex 0 is 0 + 0.5*100 = 50 and vertex 3 is 30 + 50 = 80.
    for (const Case& c : cases) {
        std::vector<float> at = positionsAt(walking, c.time);
        EXPECT_FLOAT_EQ(at[0], c.x0) << c.why;
        EXPECT_FLOAT_EQ(at[9], c.x3) << c.why;
        // Index 1 is vertex 0's y; index 11 is vertex 3's z, 1 in the mesh.
        EXPECT_EQ(at[1], 5.0f) << "a single key holds: " << c.why;
        EXPECT_EQ(at[11], 1.0f) << "an axis without keys keeps the mesh's coordinate: " << c.why;
    }
}

TEST_F(AnimTest, TheDurationIsTheFirstTimeNotDrawn) {
    Anim3File step = walk();
    // With values 0 and 1000 at times 0 and 1000, x equals the time used, so any clamping shows
    // directly.
    step.axes[0] = {exactKey(0, {0, 0, 0, 0}), exactKey(1000, {1000, 1000, 1000, 1000})};
    writeAnim("Veldmark Game Set\\Units\\Step.ANIM3", step);
    Anim* stepping = anim("Veldmark Game Set\\Units\\Step.ANIM3");
    // The duration 1000 is drawn as 999 and gives x 999, not 1000.
    EXPECT_FLOAT_EQ(positionsAt(stepping, 1000)[0], 999.0f);
    EXPECT_FLOAT_EQ(positionsAt(stepping, 999)[0], 999.0f);
    EXPECT_FLOAT_EQ(positionsAt(stepping, 250)[0], 250.0f);
}

TEST_F(AnimTest, AnimationVerticesAreFoundThroughTheMeshsRemapTable) {
    // Clearing the cache makes both files be read again with the rewritten mesh.
    clearModelCache();
    Mesh3File reversed = body();
    reversed.version = 3;
    reversed.remap = {3, 2, 1, 0};  // animation vertex k moves position 3 - k
    writeMesh(kBody, reversed);
    std::vector<float> at = positionsAt(anim(kWalk), 100);
    // At 100 animation vertex 0 has x 0 and vertex 3 has x 30. Through the table, position 0 takes
    // vertex 3's 30, position 1 vertex 2's 20 and position 3 vertex 0's 0.
    EXPECT_EQ(at[0], 30.0f);
    EXPECT_EQ(at[3], 20.0f);
    EXPECT_EQ(at[9], 0.0f);
}

TEST_F(AnimTest, BatchedGroupsAreAnimatedThenMovedByTheWorldMatrix) {
    // Element 12 moves x by 1000: vertex 1 at time 300 has x 60 and is batched at 1060.
    modelWorldMatrix[12] = 1000.0f;
    InspectableBatch batch(16, 16);
    // The colour passed as 0xFF0000FF arrives in the vertices as 0xFFFF0000, with its red and blue
    // bytes swapped.
    walking->DrawGroupInBatch(&batch, 0, 3, 0xFF0000FF, 300);
    ASSERT_EQ(batch.usedVertices, 4);
    const BatchVertex* v = batch.vertices();
    EXPECT_FLOAT_EQ(v[1].x, 1060.0f);
    EXPECT_EQ(v[1].y, 5.0f);
    EXPECT_EQ(v[1].u, 1.0f) << "texture coordinates come from the mesh, list 0 for a missing list";
    EXPECT_EQ(v[1].color, 0xFFFF0000u);
    // The batch was empty, so the polygon list's indices are used as they are.
    EXPECT_EQ(std::vector<uint16_t>(batch.indices(), batch.indices() + 6), (std::vector<uint16_t>{0, 1, 2, 1, 3, 2}));
    EXPECT_TRUE(walking->loaded);
    EXPECT_TRUE(walking->mesh->loaded);

    // Drawing without a time records the mesh, not the animation.
    walking->Draw(2);  // unanimated: the mesh itself
    ASSERT_EQ(recorder.drawn.size(), 1u);
    EXPECT_EQ(recorder.drawn[0].mesh, walking->mesh);
}

TEST_F(AnimTest, AttachmentPointsMoveAlongTheirTrackAndCarryOnPastTheLastKey) {
    struct Case {
        int time;
        std::vector<float> at;
        const char* why;
    } cases[] = {
        {0, {0, 0, 0}, "at the first key"},
        {50, {5, 0, 0}, "between keys"},
        {250, {10, 20, 15}, "between the last two"},
        {300, {10, 20, 30}, "at the last key"},
        {400, {10, 20, 60}, "past the last key the last segment carries on"},
        {-100, {-10, 0, 0}, "before the first key the first segment runs back"},
    };
    // Points are linear between keys and extrapolate outside them. At 400 the last segment's z
    // step of 30 per 100 ms gives 60, and at -100 the first segment's x step gives -10.
    for (const Case& c : cases) EXPECT_EQ(pointAt(0, c.time), c.at) << c.why;
    EXPECT_EQ(pointAt(1, 50), (std::vector<float>{9, 9, 9})) << "a track without keys: the mesh's point";
    // Track 2 has two keys at 100: at 50 the first is in force, at 150 the second.
    EXPECT_EQ(pointAt(2, 50), (std::vector<float>{1, 1, 1})) << "two keys at one time: the key in force";
    EXPECT_EQ(pointAt(2, 150), (std::vector<float>{2, 2, 2}));
    EXPECT_EQ(pointAt(3, 0), (std::vector<float>{1, 2, 3})) << "a single key holds";
    EXPECT_EQ(pointAt(4, 0), (std::vector<float>{7, 7, 7})) << "no track at all: the mesh's point";
    // Index 5 is past the mesh's five points and reads as zero.
    EXPECT_EQ(pointAt(5, 0), (std::vector<float>{0, 0, 0})) << "a point the mesh does not have";
}

TEST_F(AnimTest, APointIsOnWhenTheKeyInForceSaysSo) {
    // The key in force is the latest at or before the time, and before the first key the first key
    // holds. So -5 and 99 are off, 100 on and 200 off.
    const std::pair<int, bool> cases[] = {{-5, false}, {0, false}, {99, false}, {100, true},
                                          {199, true},  {200, false}, {300, true}, {5000, true}};
    for (auto [time, on] : cases) EXPECT_EQ(walking->IsAttachmentPointOn(0, time), on) << time;
    EXPECT_FALSE(walking->IsAttachmentPointOn(1, 0)) << "the mesh's flag";
    EXPECT_TRUE(walking->IsAttachmentPointOn(4, 0));
    // Index 9 is beyond the mesh's points and reads as off.
    EXPECT_FALSE(walking->IsAttachmentPointOn(9, 0));
}

TEST_F(AnimTest, SwitchesCountOffToOnChangesBetweenTheKeysInForce) {
    struct Case {
        int index, from, to, switches;
        const char* why;
    } cases[] = {
        {0, 50, 350, 2, "off, on, off, on: two switches"},
        {0, 110, 190, 0, "both times in one key"},
        {0, 350, 50, 0, "the second time before the first"},
        {0, 150, 350, 1, "a run starting on counts as preceded by on"},
        {0, 0, 150, 1, "from the first key"},
        {1, 0, 1000, 0, "no keys"},
        {4, 0, 1000, 0, "no track"},
        {7, 0, 1000, 0, "a point the mesh does not have"},
    };
    // From 50 the keys in force run off (0), on (100), off (200), on (300), giving two off-to-on
    // changes. From 150 the run starts on, so only the change at 300 counts.
    for (const Case& c : cases)
        EXPECT_EQ(walking->CountAttachmentPointSwitches(c.index, c.from, c.to), c.switches) << c.why;
}

TEST_F(AnimTest, BrokenAnimationsEndInFatalErrors) {
    Anim3File noTime = walk();
    // Duration 0 is refused only where a time must be reduced: Draw(0) passes, while batching at
    // time 10 fails.
    noTime.duration = 0;
    writeAnim("Veldmark Game Set\\Units\\Still.ANIM3", noTime);
    Anim* still = anim("Veldmark Game Set\\Units\\Still.ANIM3");
    still->Draw(0);  // drawing unanimated needs no duration
    InspectableBatch batch(16, 16);
    EXPECT_EQ(fatalMessageOf([&] { still->DrawGroupInBatch(&batch, 0, 0, 0, 10); }), "anim->dur == 0");

    Anim3File short3 = walk();
    short3.vertexCount = 3;
    // Three values per key against a four-vertex mesh, refused when the keys are loaded.
    for (auto& axis : short3.axes)
        for (Anim3AxisKey& key : axis) key.values.resize(3);
    writeAnim("Veldmark Game Set\\Units\\Short.ANIM3", short3);
    Model* shortened = GetModel("Veldmark Game Set\\Units\\Short.ANIM3");
    EXPECT_EQ(fatalMessageOf([&] { shortened->Load(); }),
              "The ANIM3 file \"Veldmark Game Set\\Units\\Short.ANIM3\" is damaged: it moves fewer vertices "
              "than its mesh \"Veldmark Game Set\\Units\\Body.MESH3\" has.");

    Anim3File chained = walk();
    // The animation names itself as its mesh and is refused when GetModel makes it, with no Load
    // call.
    chained.meshName = "Walk.ANIM3";
    writeAnim("Veldmark Game Set\\Units\\Chained.ANIM3", chained);
    EXPECT_EQ(fatalMessageOf([] { GetModel("Veldmark Game Set\\Units\\Chained.ANIM3"); }),
              "The ANIM3 file \"Veldmark Game Set\\Units\\Chained.ANIM3\" is damaged: its mesh \"Walk.ANIM3\" is "
              "not a MESH3 file.");

    // MESH3 bytes under an ANIM3 name fail the signature check.
    writeGameFile("Veldmark Game Set\\Units\\Fake.ANIM3", encodeMesh3(body()));
    EXPECT_EQ(fatalMessageOf([] { GetModel("Veldmark Game Set\\Units\\Fake.ANIM3"); }), "Not an anim3 file.");
}

TEST_F(AnimTest, PreloadingDecodesTheKeysWhenTheModelIsMade) {
    clearModelCache();
    // With preloading set, making the model loads it and its mesh. x's three keys hold four values
    // each, 12 in all.
    settings.preloadAllModels = true;
    Anim* preloaded = anim(kWalk);
    EXPECT_TRUE(preloaded->loaded);
    EXPECT_TRUE(preloaded->mesh->loaded);
    EXPECT_EQ(preloaded->axes[0].values.size(), 3u * 4u);
}

}  // namespace
