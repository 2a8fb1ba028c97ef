// Scene drawing without a device: which objects are drawn and counted, which one is under the
// mouse and how it is tinted, what the batched and the one-at-a-time passes send to the renderer,
// the drag rectangle, the terrain point and the placement preview.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "models/model.h"
#include "orders/game_time.h"
#include "render/scene.h"
#include "render/texture_cache.h"
#include "terrain/terrain.h"
#include "tests/support/map_files.h"
#include "tests/support/model_placeholders.h"
#include "tests/support/recording_renderer.h"
#include "tests/unit/gameset/gameset_test_support.h"
#include "world/world.h"

namespace {

// Used for placement and snapping angles, where π/2 and π turn a footprint origin a quarter and a
// half turn.
constexpr float kPi = std::numbers::pi_v<float>;

// Loaded as Main.gs. The prop alone has REPRESENT_AS, so only it can switch model when
// representations are shown. The marker names no model, so no object counts for it. The task pins
// its animation to the fraction 0.5 of the animation's length.
const char* const kSceneGameSet = R"(
LEVEL "Land"
END_LEVEL
PLAYER "Side"
END_PLAYER
BUILDING "Hut" "Models\Hut\"
END_BUILDING
CHARACTER "Walker" "Models\Walker\"
END_CHARACTER
PROP "Stone" "Models\Stone\"
	REPRESENT_AS "Models\Sign.MESH3"
END_PROP
MARKER "Spot"
END_MARKER
TASK "Pose"
	SYNCH_ANIMATION_TO_FRACTION CONSTANT 0.5
END_TASK
)";

// One quad, and with it one material and one vertex group, in the mesh that quadsMesh builds.
struct QuadGroup {
    const char* texture;
    bool alphaTest;
    float y0, y1;  // a 2 m wide quad at z = 0 from height y0 to y1
};

// Each quad appends four positions, one material, one group pairing those positions with uv
// entries 0–3, and two triangles in polygon list 0. The triangles reuse indices 0–3 for every
// quad. The sphere and the attachment points are stored as given.
Mesh3File quadsMesh(const std::vector<QuadGroup>& quads, std::array<float, 4> sphere,
                    std::vector<Mesh3Point> points = {}) {
    Mesh3File mesh;
    mesh.points = std::move(points);
    mesh.sphere = sphere;
    // Nine lists cover colour indices 0 to 8, which takes in the player's 3 and the placement's 5
    // used below.
    mesh.uvTables.assign(9, {0, 0, 1, 0, 1, 1, 0, 1});  // one list per colour index, as the demo's
    for (const QuadGroup& quad : quads) {
        // Three floats per position, so this is the count of vertices before this quad: 0 for the
        // first, 4 for the second.
        auto first = uint16_t(mesh.positions.size() / 3);
        // Corners in order (−1, y0), (1, y0), (1, y1), (−1, y1), so the quad spans x from −1 to 1.
        mesh.positions.insert(mesh.positions.end(), {-1, quad.y0, 0, 1, quad.y0, 0, 1, quad.y1, 0, -1, quad.y1, 0});
        mesh.materials.push_back({uint8_t(quad.alphaTest), quad.texture});
        mesh.groups.push_back({{first, 0}, {uint16_t(first + 1), 1}, {uint16_t(first + 2), 2}, {uint16_t(first + 3), 3}});
        // Triangles 0‑2‑1 and 0‑3‑2 split the quad along its diagonal from the first to the third
        // corner.
        mesh.polygonLists[0].push_back({0, 2, 1, 0, 3, 2});
    }
    return mesh;
}

// Each test starts from files written under a fresh game directory and a loaded set. The world
// holds one level and one player with colour index 3. Scene requests, picking results and game
// time are reset, so no hover or drag carries over from an earlier test.
class SceneTest : public GameSetTest {
  protected:
    void SetUp() override {
        GameSetTest::SetUp();
        // 800 × 600 matches the size frame() passes, giving the 4 : 3 ratio used in the tests'
        // pixel arithmetic.
        settings.screenSize[0] = 800;
        settings.screenSize[1] = 600;
        // Draw calls go to the recording instead of a device; TearDown sets the pointer back to
        // null.
        renderer = &recording;
        forgetTextures();
        const std::string models = game.path() + "/saved/Veldmark Game Set/Models/";
        // A hut: a wall and a leafy top with the alpha test, and a flag on a point 3 m up.
        writePlaceholderBytes(models + "Hut/Default.MESH3",
                              encodeMesh3(quadsMesh({{"Wall.tga", false, 0, 2}, {"Leaf.tga", true, 2, 3}},
                                                    {0, 2, 0, 4}, {{"Flag", {0, 3, 0}, {}, 1, "Models\\Flag.MESH3"}})));
        // The flag is a single 1 m quad; the hut attaches it through its "Flag" point.
        writePlaceholderBytes(models + "Flag.MESH3", encodeMesh3(quadsMesh({{"Wall.tga", false, 0, 1}}, {0, 0.5f, 0, 1})));
        writePlaceholderModel(models + "Walker/Default1.ANIM3");
        writePlaceholderModel(models + "Stone/Default.MESH3");
        writePlaceholderBytes(models + "Sign.MESH3", encodeMesh3(quadsMesh({{"Sign.tga", false, 0, 1}}, {0, 0.5f, 0, 1})));
        writeSampleDatabase(game);
        write("Main.gs", kSceneGameSet);
        load();
        // Object ids restart at 1 after the world is emptied.
        clearWorld();
        world.nextUniqueId = 1;
        level = make(kLevel, "Land", nullptr);
        setLevelObject(level);
        side = make(kPlayer, "Side", level);
        // The colour index shows up as "DrawMesh 3" when meshes are drawn one at a time.
        side->colourIndex = 3;
        timeManager = TimeManager{};
        sceneRequests = SceneRequests{};
        scenePicking = ScenePicking{};
    }
    void TearDown() override {
        // Scene drawing is released before the world is cleared and the map freed.
        releaseSceneDrawing();
        clearWorld();
        FreeMap();
        forgetTextures();
        renderer = nullptr;
        sceneRequests = SceneRequests{};
        scenePicking = ScenePicking{};
        timeManager = TimeManager{};
        GameSetTest::TearDown();
    }

    // Looks up the definition by class and name, creates the object under the parent and sets only
    // its position.
    static GameObject* make(int objectClass, const char* name, GameObject* parent, Vec3 at = {}) {
        GameObject* made = createObject(gameSet.definitions[size_t(findDefinition(objectClass, name))], parent);
        made->placement.position[0] = at.x;
        made->placement.position[1] = at.y;
        made->placement.position[2] = at.z;
        return made;
    }
    // One frame from a camera at the origin looking along +z, the mouse at a pixel.
    void frame(int mouseX = 400, int mouseY = 300, CameraPose camera = {}) {
        // Clearing first makes every count and list in the recording cover this frame alone.
        recording.clear();
        DrawScene(SceneFrame{camera, mouseX, mouseY, 800, 600});
    }
    // The object drawn at a pixel straight ahead, at depth 20.
    GameObject* hutAhead() { return make(kBuilding, "Hut", side, {0, -2, 20}); }

    RecordingRenderer recording;
    GameObject* level = nullptr;
    GameObject* side = nullptr;
};

// Sideways distance is read in screen half widths: x = 20 lies 20 / 12.9 ≈ 1.55 half widths out
// and is drawn only at rate 1.0; x = −40, at about 3.1, is drawn at neither rate.
TEST_F(SceneTest, ObjectsAreDrawnWhenTheirPositionIsOnScreen) {
    struct Case {
        const char* what;
        Vec3 at;
        bool atHalf, atOne;  // drawn with OCCLUSION_RATE 0.5, 1.0
    } cases[] = {
        {"ahead", {0, 0, 20}, true, true},
        // At depth 20 the screen's half width is 20 × tan(0.45) × 4 / 3 = 12.9 m.
        {"half a screen beyond the right edge", {20, 0, 20}, false, true},
        {"two screens to the left", {-40, 0, 20}, false, false},
        {"behind the camera", {0, 0, -20}, false, false},
        {"beyond the far plane", {0, 0, 300}, false, false},
    };
    for (const Case& c : cases) {
        // The world is rebuilt for each case so only that case's stone can be counted, and the
        // level has to be made again after clearing.
        clearWorld();
        level = make(kLevel, "Land", nullptr);
        setLevelObject(level);
        make(kProp, "Stone", level, c.at);
        make(kMarker, "Spot", level, {0, 0, 20});  // no model: never drawn or counted
        for (float rate : {0.5f, 1.0f}) {
            settings.occlusionRate = rate;
            frame();
            bool expected = rate == 0.5f ? c.atHalf : c.atOne;
            EXPECT_EQ(scenePicking.objectsDrawn, expected ? 1 : 0) << c.what << " at " << rate;
        }
    }
}

// The hover found while drawing one frame decides the tint of the next frame. Only the last
// frame's colour blend calls are counted, because frame() clears the recording.
TEST_F(SceneTest, TheTintFollowsTheMouseOneFrameLate) {
    // One-at-a-time drawing records each mesh with its tint.
    settings.meshBatching = false;
    GameObject* hut = hutAhead();
    auto tintDrawn = [&] {
        EXPECT_EQ(recording.meshes.size(), 1u);
        // Returns 0 instead of indexing an empty list when the size check above has failed.
        return recording.meshes.empty() ? 0u : recording.meshes[0].tint;
    };
    frame();
    EXPECT_EQ(tintDrawn(), 0xFFFFFFFFu) << "found this frame, tinted from the next";
    EXPECT_EQ(resolve(scenePicking.hovered), hut);
    frame();
    EXPECT_EQ(tintDrawn(), 0xFFFF0000u) << "hovered: red";
    hut->flags |= kFlagSelected;
    // The hut is 2 m wide, about 31 px either side of the centre at depth 20, so x = 700 is well
    // off it.
    frame(700, 300);  // the mouse leaves it
    EXPECT_EQ(tintDrawn(), 0xFFFF00FFu) << "selected and still hovered from the last frame: magenta";
    EXPECT_EQ(resolve(scenePicking.hovered), nullptr);
    frame(700, 300);
    EXPECT_EQ(tintDrawn(), 0xFF0000FFu) << "selected only: blue";
    EXPECT_EQ(recording.count("EnableColorBlend"), 1);
    EXPECT_EQ(recording.count("DisableColorBlend"), 1);
}

// Two huts lie on the centre ray; the one at depth 15 is hovered instead of the one at 30.
// hoverDepth is strictly between 0 and 1 when something is hovered and −1 when nothing is.
TEST_F(SceneTest, TheNearestObjectUnderTheMouseIsHovered) {
    GameObject* near = make(kBuilding, "Hut", side, {0, -2, 15});
    make(kBuilding, "Hut", side, {0, -2, 30});
    GameObject* beside = make(kBuilding, "Hut", side, {8, -2, 15});
    frame();
    EXPECT_EQ(resolve(scenePicking.hovered), near);
    EXPECT_GT(scenePicking.hoverDepth, 0.0f);
    EXPECT_LT(scenePicking.hoverDepth, 1.0f);
    // The pixel of the hut 8 m to the right at depth 15: 400 + 400 × 8 / (15 × tan(0.45) × 4 / 3).
    frame(400 + int(400 * 8 / (15 * std::tan(0.45f) * 4 / 3)), 300);
    EXPECT_EQ(resolve(scenePicking.hovered), beside);
    frame(10, 10);
    EXPECT_EQ(resolve(scenePicking.hovered), nullptr);
    EXPECT_EQ(scenePicking.hoverDepth, -1.0f);
    // A removed object reads as none.
    frame();
    // No frame is drawn after the removal; the stored handle alone already resolves to null.
    removeObject(near);
    EXPECT_EQ(resolve(scenePicking.hovered), nullptr);
}

// At depth 20 the huts at x = ±3 are drawn in one batch per texture. The mouse at (0, 0) hovers
// neither, so their vertex colour stays white.
TEST_F(SceneTest, BatchingBindsEachTextureOnceAndDrawsAttachedModels) {
    make(kBuilding, "Hut", side, {-3, -2, 20});
    make(kBuilding, "Hut", side, {3, -2, 20});
    frame(0, 0);
    // The loaded hut mesh gives the texture handles expected in the SetTexture calls and flushes.
    Mesh* hut = GetModel("Veldmark Game Set\\Models\\Hut\\Default.MESH3")->mesh;
    TextureHandle wall = hut->materials[0].texture, leaf = hut->materials[1].texture;
    ASSERT_NE(wall, leaf);
    EXPECT_EQ(recording.count("DrawMesh"), 0);
    EXPECT_EQ(recording.count("SetTexture 0 " + std::to_string(wall)), 1);
    EXPECT_EQ(recording.count("SetTexture 0 " + std::to_string(leaf)), 1);
    // The wall's key holds both huts and both their flags: four quads in one flush; the leaves two.
    std::vector<const RecordingRenderer::Flush*> models;
    for (const RecordingRenderer::Flush& flush : recording.flushes)
        if (flush.texture == wall || flush.texture == leaf) models.push_back(&flush);
    ASSERT_EQ(models.size(), 2u);
    const RecordingRenderer::Flush& walls = *models[0];
    EXPECT_EQ(walls.texture, wall);
    EXPECT_FALSE(walls.alphaTest);
    // Four quads of four vertices each.
    EXPECT_EQ(walls.vertices.size(), 16u);
    EXPECT_EQ(models[1]->texture, leaf);
    EXPECT_TRUE(models[1]->alphaTest);
    EXPECT_EQ(models[1]->vertices.size(), 8u);
    // In world space: the first hut's wall, then its flag raised to the point 3 m up.
    EXPECT_EQ(walls.vertices[0].x, -4.0f);
    EXPECT_EQ(walls.vertices[0].y, -2.0f);
    EXPECT_EQ(walls.vertices[0].z, 20.0f);
    EXPECT_EQ(walls.vertices[4].y, 1.0f);
    EXPECT_EQ(walls.vertices[8].x, 2.0f);
    EXPECT_EQ(walls.vertices[0].color, 0xFFFFFFFFu);

    // One at a time: each hut's mesh, and no flags.
    settings.meshBatching = false;
    frame(0, 0);
    EXPECT_EQ(recording.count("DrawMesh 3"), 2) << "with the owner's colour index";
    EXPECT_TRUE(std::none_of(recording.flushes.begin(), recording.flushes.end(),
                             [&](const RecordingRenderer::Flush& f) { return f.texture == wall; }));
}

// The walker stands at x = 0, so a flushed vertex's x is its animated model x. 0.5 s gives 0.5 ×
// 500 / 1000 ≈ 0.25. 1.5 s wraps back to the same 500 ms. With animation switched off the rest
// pose is drawn.
TEST_F(SceneTest, BatchedAnimationsFollowGameTimeAndLoop) {
    make(kCharacter, "Walker", side, {0, 0, 20});
    // The placeholder animation moves every vertex by 0.5 on each axis over its 1000 ms.
    struct Case {
        float time;
        bool animated;
        float firstX;  // the first vertex rests at x = 0
    } cases[] = {{0.0f, true, 0.0f}, {0.5f, true, 0.2502f}, {1.5f, true, 0.2502f}, {0.5f, false, 0.0f}};
    for (const Case& c : cases) {
        timeManager.currentTime = c.time;
        settings.animatedModels = c.animated;
        frame(0, 0);
        const RecordingRenderer::Flush* drawn = nullptr;
        // The last flush with three vertices is taken as the walker's.
        for (const RecordingRenderer::Flush& flush : recording.flushes)
            if (flush.vertices.size() == 3) drawn = &flush;
        ASSERT_NE(drawn, nullptr);
        EXPECT_NEAR(drawn->vertices[0].x, c.firstX, 2e-3f) << c.time << (c.animated ? "" : " not animated");
    }
}

// The walker's first order holds the Pose task, so its animation eases towards 500 ms instead of
// following game time. Following game time, 0.9 s would have put the vertex at 0.45.
TEST_F(SceneTest, AnAnimationSynchronisedToAFractionEasesTowardsItOnceAFrame) {
    GameObject* walker = make(kCharacter, "Walker", side, {0, 0, 20});
    TaskInstance pose;
    pose.task = &gameSet.taskDefinitions[size_t(gameSet.tasks.find("Pose"))];
    walker->orderQueue.emplace_back();
    walker->orderQueue.front().tasks.push_back(pose);
    timeManager.currentTime = 0.9f;  // not what the pose follows
    timeManager.elapsedTime = 1.0f;
    // Half of the 1000 ms is the target: half the way there each second, 250 ms and then 375 ms,
    // whose first vertex lies 0.5 m × t / 1000 ms from where it rests.
    for (float firstX : {0.125f, 0.1875f}) {
        frame(0, 0);
        const RecordingRenderer::Flush* drawn = nullptr;
        for (const RecordingRenderer::Flush& flush : recording.flushes)
            if (flush.vertices.size() == 3) drawn = &flush;
        ASSERT_NE(drawn, nullptr);
        EXPECT_NEAR(drawn->vertices[0].x, firstX, 2e-3f);
    }
    // The eased time is kept on the task instance between frames.
    EXPECT_EQ(walker->orderQueue.front().tasks[0].synchedAnimationTime, 375);
}

// The rectangle runs from the drag point to the mouse. The stones at x = ±5, 20 m ahead, fall at
// about pixels 245 and 555.
TEST_F(SceneTest, ObjectsInsideTheDragRectangleAreListed) {
    GameObject* left = make(kProp, "Stone", level, {-5, 0, 20});
    GameObject* right = make(kProp, "Stone", level, {5, 0, 20});
    frame();
    EXPECT_TRUE(scenePicking.insideRectangle.empty()) << "no drag";
    sceneRequests.dragging = true;
    sceneRequests.dragX = 800;
    sceneRequests.dragY = 600;
    // Dragging from (800, 600) to the mouse at (0, 0) covers the whole screen, and both stones are
    // listed in the order they were made.
    frame(0, 0);
    EXPECT_EQ(scenePicking.insideRectangle, (std::vector<ObjectHandle>{handleOf(left), handleOf(right)}));
    frame(400, 0);  // the right half, dragged from its bottom-right corner
    // Only the stone at pixel 555 lies within x 400 to 800.
    EXPECT_EQ(scenePicking.insideRectangle, (std::vector<ObjectHandle>{handleOf(right)}));
}

TEST_F(SceneTest, WithoutAMapObjectsAreStillDrawnAndPickedAndNoTerrainPointIsFound) {
    GameObject* hut = hutAhead();
    frame();
    EXPECT_EQ(scenePicking.objectsDrawn, 1);
    EXPECT_EQ(resolve(scenePicking.hovered), hut);
    EXPECT_FALSE(scenePicking.terrainPoint.rayMeetsMap);
    EXPECT_EQ(recording.count("BeginMapDrawing"), 0);
    // With no map the frame opens with mesh drawing, turns fog on next and turns it off last.
    EXPECT_EQ(recording.calls.front(), "BeginMeshDrawing");
    EXPECT_EQ(recording.calls[1], "EnableFog");
    EXPECT_EQ(recording.calls.back(), "DisableFog");
}

TEST_F(SceneTest, HidingTheTerrainKeepsTerrainPicking) {
    // A 100 m map of 20 × 20 tiles gives 5 m tiles, the size the snapping checks below rely on.
    NewMap(20, 20);  // flat at 0, x and z from 0 to 100
    CameraPose above{50, 30, 10, -0.8f, 0, 0};
    frame(400, 300, above);
    EXPECT_EQ(recording.count("BeginMapDrawing"), 1);
    TerrainPoint shown = scenePicking.terrainPoint;
    ASSERT_TRUE(shown.rayMeetsMap);
    EXPECT_TRUE(shown.inPlayableArea);
    EXPECT_NEAR(shown.point.x, 50.0f, 0.01f);
    EXPECT_NEAR(shown.point.y, 0.0f, 0.01f);

    // Only the terrain drawing stops; the ray still meets the map at the same point.
    sceneRequests.view.showTerrain = false;
    frame(400, 300, above);
    EXPECT_EQ(recording.count("BeginMapDrawing"), 0);
    EXPECT_NEAR(scenePicking.terrainPoint.point.z, shown.point.z, 1e-4f);

    settings.enableGameplayShortcuts = 0;  // terrain picking belongs to the gameplay shortcuts
    frame(400, 300, above);
    EXPECT_FALSE(scenePicking.terrainPoint.rayMeetsMap);
}

TEST_F(SceneTest, ThePlacementPreviewDrawsTheArmedTypeAtTheSnappedPoint) {
    NewMap(20, 20);
    CameraPose above{50, 30, 10, -0.8f, 0, 0};
    const CObjectDefinition& hut = gameSet.definitions[size_t(findDefinition(kBuilding, "Hut"))];
    // A hut is armed, turned a quarter turn, with colour index 5 and a footprint origin whose
    // fraction is dropped: 1.7 becomes 1.
    sceneRequests.placement.definition = &hut;
    sceneRequests.placement.angle = kPi / 2;
    sceneRequests.placement.colourIndex = 5;
    sceneRequests.placement.footprintOrigin = {1.7f, 0.0f};
    frame(400, 300, above);
    ASSERT_TRUE(scenePicking.terrainPoint.inPlayableArea);
    ASSERT_EQ(recording.meshes.size(), 1u);
    // The preview uses the placement's colour index, not the player's 3.
    EXPECT_EQ(recording.meshes[0].uvList, 5);
    // The tile centre, then the footprint origin (1, 0) turned by π/2: one metre along +z.
    Vec3 under = scenePicking.terrainPoint.point;
    Vec3 at{std::trunc(under.x / 5) * 5 + 2.5f, 0, std::trunc(under.z / 5) * 5 + 2.5f + 1};
    const float orientation[3] = {0, kPi / 2, 0}, position[3] = {at.x, at.y, at.z}, scale[3] = {1, 1, 1};
    // The expected transform is the world matrix times the camera's view-projection, compared in
    // all 16 entries.
    Matrix expected = objectWorldMatrix(scale, orientation, position) * cameraMatrices(above, 800, 600).viewProjection;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(recording.meshes[0].transform[size_t(i)], expected.m[i], 1e-4f) << i;

    // With the camera pitched upwards the ray misses the map, so no preview mesh is drawn.
    frame(400, 300, CameraPose{50, 30, 10, 0.5f, 0, 0});  // looking at the sky: no terrain point, no preview
    EXPECT_FALSE(scenePicking.terrainPoint.rayMeetsMap);
    EXPECT_TRUE(recording.meshes.empty());
}

// Every height is set to 6 with a scale of 1, so a snapped building lands at y = 6 whatever height
// it was given. For the hut, (7.3, 12.9) lies in the tile from 5 to 10 and 10 to 15, whose centre
// is (7.5, 12.5). Turning the origin (1, 0) by π/2 adds 1 to z. Turning (0, 2) by π subtracts 2.
// The stone is returned unchanged.
TEST_F(SceneTest, SnappingMovesOnlyBuildingsToTheirTileAndFootprint) {
    NewMap(20, 20);
    terrain.heightScale = 1.0f;
    for (size_t i = 0; i < terrain.heightValues.size(); ++i) setHeightValue(i, 6);
    const CObjectDefinition& hut = gameSet.definitions[size_t(findDefinition(kBuilding, "Hut"))];
    const CObjectDefinition& stone = gameSet.definitions[size_t(findDefinition(kProp, "Stone"))];
    struct Case {
        const CObjectDefinition& type;
        Vec3 point;
        float angle;
        std::array<float, 2> footprint;
        Vec3 expected;
    } cases[] = {
        {stone, {7.3f, 1, 12.9f}, kPi / 2, {1, 0}, {7.3f, 1, 12.9f}},
        {hut, {7.3f, 1, 12.9f}, 0, {0, 0}, {7.5f, 6, 12.5f}},
        {hut, {7.3f, 1, 12.9f}, kPi / 2, {1, 0}, {7.5f, 6, 13.5f}},
        {hut, {7.3f, 1, 12.9f}, kPi / 2, {1.9f, -0.7f}, {7.5f, 6, 13.5f}},  // origins are truncated
        {hut, {7.3f, 1, 12.9f}, kPi, {0, 2}, {7.5f, 6, 10.5f}},
    };
    for (const Case& c : cases) {
        Vec3 snapped = snapPlacement(c.type, c.point, c.angle, c.footprint);
        EXPECT_NEAR(snapped.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(snapped.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(snapped.z, c.expected.z, 1e-5f);
    }
}

// The representation is chosen when the model is asked for, not stored on the object: the same
// stone reports a different model as soon as the flag is set.
TEST_F(SceneTest, RepresentationsReplaceAppearancesWhileShown) {
    GameObject* stone = make(kProp, "Stone", level, {0, 0, 20});
    make(kMarker, "Spot", level, {1, 0, 20});
    Model* sign = GetModel("Veldmark Game Set\\Models\\Sign.MESH3");
    EXPECT_NE(sceneModelOf(*stone), sign);
    sceneRequests.view.showRepresentations = true;
    EXPECT_EQ(sceneModelOf(*stone), sign);
    frame();
    EXPECT_EQ(scenePicking.objectsDrawn, 1) << "the marker has no representation";
}

// The start time is subtracted from game time. A looping animation then takes the remainder of its
// duration: 1800 − 300 = 1500 becomes 500. The remainder keeps the sign, so −200 stays −200. The
// subtraction does not overflow 32 bits: INT32_MIN − 300 = −2147483948 leaves −948 when looping.
// Without looping, that too-low value comes back as INT32_MIN. A mesh is never wrapped.
TEST(SceneRules, AnimationTimeCountsFromTheStartAndWrapsWhenLooping) {
    Anim anim("Looping.anim3");
    anim.dur = 1000;
    Mesh mesh("Still.mesh3");
    GameObject object;
    object.animation.startTime = 300;
    struct Case {
        const Model& model;
        bool loop;
        int32_t gameMs, expected;
    } cases[] = {
        {anim, true, 1800, 500},      {anim, false, 1800, 1500},     {mesh, true, 1800, 1500},
        {anim, true, 100, -200},      {anim, true, INT32_MIN, -948}, {anim, false, INT32_MIN, INT32_MIN},
    };
    for (const Case& c : cases) {
        object.animation.loop = c.loop;
        EXPECT_EQ(objectAnimationTime(object, c.model, c.gameMs), c.expected) << c.gameMs;
    }
    // A looping animation without duration is left to the batch's own fatal error.
    anim.dur = 0;
    object.animation.loop = 1;
    EXPECT_EQ(objectAnimationTime(object, anim, 1800), 1500);
}

// The first argument is selected and the second hovered, the same pairing the one-frame-late tint
// test shows.
TEST(SceneRules, TintsAreMagentaRedBlueOrNone) {
    EXPECT_EQ(tintColour(true, true), 0xFFFF00FFu);
    EXPECT_EQ(tintColour(false, true), 0xFFFF0000u);
    EXPECT_EQ(tintColour(true, false), 0xFF0000FFu);
    EXPECT_EQ(tintColour(false, false), 0xFFFFFFFFu);
}

}  // namespace
