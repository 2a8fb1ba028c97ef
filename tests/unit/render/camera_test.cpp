// The matrices, the camera, the mouse ray and what it meets, against values worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "render/camera.h"
#include "render/renderer_null.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "tests/unit/terrain/terrain_fixture.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void expectNear(Vec3 seen, Vec3 expected, float tolerance, const char* what = "") {
    EXPECT_NEAR(seen.x, expected.x, tolerance) << what;
    EXPECT_NEAR(seen.y, expected.y, tolerance) << what;
    EXPECT_NEAR(seen.z, expected.z, tolerance) << what;
}

TEST(Matrices, RotationsTurnTheAxesAsTheirRowsSay) {
    // A point times a matrix picks its rows: x × RotY(π/2) is RotY's first row (0, 0, −1).
    expectNear(transformPoint(rotationYMatrix(kPi / 2), {1, 0, 0}), {0, 0, -1}, 1e-6f);
    expectNear(transformPoint(rotationXMatrix(kPi / 2), {0, 1, 0}), {0, 0, 1}, 1e-6f);
    expectNear(transformPoint(rotationZMatrix(kPi / 2), {1, 0, 0}), {0, 1, 0}, 1e-6f);
    // Directions ignore the translation; points do not.
    Matrix moved = translationMatrix({1, 2, 3});
    expectNear(transformDirection(moved, {1, 0, 0}), {1, 0, 0}, 0.0f);
    expectNear(transformPoint(moved, {1, 0, 0}), {2, 2, 3}, 0.0f);
}

TEST(Matrices, AProductAppliesItsLeftFactorFirst) {
    Matrix translateThenTurn = translationMatrix({1, 0, 0}) * rotationYMatrix(kPi / 2);
    Matrix turnThenTranslate = rotationYMatrix(kPi / 2) * translationMatrix({1, 0, 0});
    expectNear(transformPoint(translateThenTurn, {}), {0, 0, -1}, 1e-6f);
    expectNear(transformPoint(turnThenTranslate, {}), {1, 0, 0}, 1e-6f);
    // Projective: (2, 4, 6) with w = 2 after a matrix that doubles w.
    Matrix doubledW = identityMatrix();
    doubledW.m[15] = 2.0f;
    expectNear(transformProjective(doubledW, {2, 4, 6}), {1, 2, 3}, 0.0f);
}

TEST(Matrices, AnObjectIsScaledThenTurnedAboutYThenXThenZThenMoved) {
    struct Case {
        const char* what;
        float scale[3], orientation[3], position[3];
        Vec3 modelPoint, expected;
    } cases[] = {
        {"scaled before it is turned", {2, 1, 1}, {0, kPi / 2, 0}, {10, 0, 20}, {1, 0, 0}, {10, 0, 22}},
        // A model faces −z; with yaw θ it faces (sin θ, −cos θ) on the ground.
        {"yaw π/2 faces +x", {1, 1, 1}, {0, kPi / 2, 0}, {0, 0, 0}, {0, 0, -1}, {1, 0, 0}},
        {"yaw π faces +z", {1, 1, 1}, {0, kPi, 0}, {0, 0, 0}, {0, 0, -1}, {0, 0, 1}},
        // X before Z: x stays under RotX(−π/2), then RotZ(−π/2) turns it to −y. Z first would end on +z.
        {"x angle before z angle", {1, 1, 1}, {kPi / 2, 0, kPi / 2}, {0, 0, 0}, {1, 0, 0}, {0, -1, 0}},
        {"moved last", {3, 3, 3}, {0, 0, 0}, {1, 2, 3}, {1, 1, 1}, {4, 5, 6}},
    };
    for (const Case& c : cases)
        expectNear(transformPoint(objectWorldMatrix(c.scale, c.orientation, c.position), c.modelPoint),
                   c.expected, 1e-5f, c.what);
}

TEST(Matrices, TruncatingKeepsWithinTheIntegersAndTurnsNaNIntoZero) {
    EXPECT_EQ(truncateToInt(-2.7), -2);
    EXPECT_EQ(truncateToInt(2.7), 2);
    EXPECT_EQ(truncateToInt(1e30), INT32_MAX);
    EXPECT_EQ(truncateToInt(-1e30), INT32_MIN);
    EXPECT_EQ(truncateToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Camera, LooksAlongZTurnedByPitchThenYaw) {
    // (0, 0, 5) turned: (−5 cos p sin y, 5 sin p, 5 cos p cos y); a positive pitch looks up.
    struct Case {
        float pitch, yaw;
    } cases[] = {{0, 0}, {0.3f, 1.1f}, {-0.6f, -2.0f}, {1.2f, 3.5f}};
    for (const Case& c : cases) {
        CameraPose camera{0, 0, 0, c.pitch, c.yaw, 0};
        Vec3 expected{-5 * std::cos(c.pitch) * std::sin(c.yaw), 5 * std::sin(c.pitch),
                      5 * std::cos(c.pitch) * std::cos(c.yaw)};
        expectNear(viewingDirection(camera), expected, 1e-5f);
    }
}

TEST(Camera, TheViewPutsWhatTheCameraLooksAtOnItsZAxis) {
    // At the origin looking along +z the view is the identity.
    Matrix plain = viewMatrix(CameraPose{});
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(plain.m[i], identityMatrix().m[i], 1e-6f) << i;
    // Moved: the view undoes the move.
    expectNear(transformPoint(viewMatrix(CameraPose{10, 20, 30, 0, 0, 0}), {10, 20, 37}), {0, 0, 7}, 1e-5f);
    // Yaw π/2 looks along −x; its right is +z and its up +y (left-handed).
    Matrix turned = viewMatrix(CameraPose{0, 0, 0, 0, kPi / 2, 0});
    expectNear(transformPoint(turned, {-7, 0, 0}), {0, 0, 7}, 1e-5f);
    expectNear(transformPoint(turned, {-7, 0, 3}), {3, 0, 7}, 1e-5f);
    expectNear(transformPoint(turned, {-7, 2, 0}), {0, 2, 7}, 1e-5f);
}

TEST(Camera, TheProjectionMapsNearToZeroAndFarToOne) {
    Matrix p = projectionMatrix(0.9f, 4.0f / 3.0f, 1.0f, 250.0f);
    float yScale = 1.0f / std::tan(0.45f);
    EXPECT_FLOAT_EQ(p(1, 1), yScale);
    EXPECT_FLOAT_EQ(p(0, 0), yScale * 0.75f);
    EXPECT_FLOAT_EQ(p(2, 2), 250.0f / 249.0f);
    EXPECT_FLOAT_EQ(p(2, 3), 1.0f);
    EXPECT_FLOAT_EQ(p(3, 2), -250.0f / 249.0f);
    EXPECT_EQ(p(3, 3), 0.0f);
    EXPECT_NEAR(transformProjective(p, {0, 0, 1}).z, 0.0f, 1e-6f);
    EXPECT_NEAR(transformProjective(p, {0, 0, 250}).z, 1.0f, 1e-6f);
    // The top edge of the view at depth 10 is at the top of the screen.
    EXPECT_NEAR(transformProjective(p, {0, 10 * std::tan(0.45f), 10}).y, 1.0f, 1e-5f);
}

class MouseRay : public testing::Test {
  protected:
    void SetUp() override { settings = Settings{}; }
    void TearDown() override { settings = Settings{}; }
};

TEST_F(MouseRay, PassesThroughWhatIsDrawnAtThePixel) {
    constexpr int kWidth = 800, kHeight = 600;
    const CameraPose cameras[] = {{0, 0, 0, 0, 0, 0}, {30, 40, -20, -0.6f, 0.4f, 0}, {-5, 12, 8, 0.2f, 2.8f, 0}};
    const Vec3 points[] = {{3, 1, 20}, {-4, 2, 15}, {0, 0, 9}};
    for (const CameraPose& camera : cameras) {
        CameraMatrices matrices = cameraMatrices(camera, kWidth, kHeight);
        for (Vec3 offset : points) {
            // A point in front of this camera, its pixel, and the ray back through that pixel.
            Matrix toWorld = viewMatrix(camera);
            Vec3 eye{camera.x, camera.y, camera.z};
            Vec3 d = normalised(viewingDirection(camera));
            Vec3 right = normalised(cross({0, 1, 0}, d)), up = cross(d, right);
            Vec3 point = eye + right * offset.x + up * offset.y + d * offset.z;
            EXPECT_NEAR(transformPoint(toWorld, point).z, offset.z, 1e-3f);
            Vec3 ndc = transformProjective(matrices.viewProjection, point);
            // The pixel whose ray the mouse position gives: rows from the top, the row's own offset.
            float px = (ndc.x + 1) * kWidth / 2, py = kHeight - 1 - (ndc.y + 1) * kHeight / 2;
            Ray ray = mouseRay(camera, matrices, int(std::lround(px)), int(std::lround(py)), kWidth, kHeight);
            expectNear(ray.origin, eye, 0.0f);
            // How far the point lies from the ray's line, in metres: under a pixel's width there.
            Vec3 along = normalised(ray.direction);
            Vec3 toPoint = point - ray.origin;
            Vec3 apart = toPoint - along * dot(toPoint, along);
            EXPECT_LT(length(apart), offset.z * 0.004f);
            EXPECT_GT(dot(along, d), 0.0f) << "the ray goes forwards";
        }
    }
}

TEST(RaySphere, TheLineMustCrossTheSquareAroundTheCentreInAllThreePlanes) {
    struct Case {
        const char* what;
        Ray ray;
        Vec3 centre;
        float radius;
        bool hit;
    } cases[] = {
        {"straight ahead", {{0, 0, 0}, {0, 0, 1}}, {0, 0, 10}, 1, true},
        {"beside, half a radius in", {{0, 0, 0}, {0, 0, 1}}, {0.5f, 0, 10}, 1, true},
        {"beside, beyond the radius", {{0, 0, 0}, {0, 0, 1}}, {3, 0, 10}, 1, false},
        {"above", {{0, 0, 0}, {0, 0, 1}}, {0, 1.5f, 10}, 1, false},
        // A line at 45° through the very centre passes the square's corners and counts as a miss,
        // so the lines through are a little off the centre.
        {"diagonal through", {{0, 0, 0}, {1, 0, 1}}, {10, 0, 10.2f}, 0.5f, true},
        {"diagonal past", {{0, 0, 0}, {1, 0, 1}}, {10, 0, 12}, 0.5f, false},
        {"slanting in all planes", {{0, 0, 0}, {1, 1, 1}}, {5, 5, 5}, 0.1f, true},
        {"slanting, off in one plane", {{0, 0, 0}, {1, 1, 1}}, {5, 5, 6}, 0.1f, false},
        {"moved origin", {{2, 3, -4}, {0, -1, 1}}, {2, -2, 1.1f}, 0.2f, true},
        // The test is of the whole line: behind the origin counts too (culling drops those objects).
        {"behind the origin", {{0, 0, 0}, {0, 0, 1}}, {0, 0, -10}, 1, true},
    };
    for (const Case& c : cases) EXPECT_EQ(rayPassesSphere(c.ray, c.centre, c.radius), c.hit) << c.what;
}

class TerrainPicking : public TerrainTest {
  protected:
    void SetUp() override {
        TerrainTest::SetUp();
        settings = Settings{};
        // 10 × 8 tiles with an edge of 1: the map spans x in [−5, 45) and z in [−5, 35), the
        // playable area x in [0, 40) and z in [0, 30).
        NewMap(10, 8);
        terrain.edge = 1;
        for (size_t i = 0; i < terrain.heightValues.size(); ++i) setHeightValue(i, 40);  // 10 m
    }
};

TEST_F(TerrainPicking, FindsWhereTheRayMeetsTheGround) {
    struct Case {
        const char* what;
        Ray ray;
        Vec3 expected;
        bool playable;
    } cases[] = {
        {"straight down, landing on a step", {{12, 30, 10}, {0, -1, 0}}, {12, 10, 10}, true},
        {"slanting down", {{2, 40, 1}, {1, -2, 1}}, {17, 10, 16}, true},
        {"long, shallow and walked back and forth", {{-19, 20, 3}, {6, -1, 0.5f}}, {41, 10, 8}, false},
        {"into the edge band", {{-2, 30, 20}, {0, -1, 0}}, {-2, 10, 20}, false},
        {"from below the ground up through it", {{20, 0, 20}, {0, 1, 0.1f}}, {20, 10, 21}, true},
    };
    for (const Case& c : cases) {
        TerrainPoint found = pickTerrain(c.ray);
        ASSERT_TRUE(found.rayMeetsMap) << c.what;
        expectNear(found.point, c.expected, 0.01f, c.what);
        EXPECT_EQ(found.inPlayableArea, c.playable) << c.what;
    }
}

TEST_F(TerrainPicking, ARayThatLeavesTheMapOrNoMapGivesNoPoint) {
    EXPECT_FALSE(pickTerrain(Ray{{20, 30, 20}, {-1, 0, 0}}).rayMeetsMap) << "level with the map, leaving it";
    EXPECT_FALSE(pickTerrain(Ray{{-100, 30, -100}, {-1, -1, -1}}).rayMeetsMap) << "outside and away";
    settings.farZValue = 1e30f;  // a step count beyond any map is held, not overflowed
    EXPECT_FALSE(pickTerrain(Ray{{20, 30, 20}, {-1, 0, 0}}).rayMeetsMap);
    FreeMap();
    EXPECT_FALSE(pickTerrain(Ray{{12, 30, 10}, {0, -1, 0}}).rayMeetsMap);
}

}  // namespace
