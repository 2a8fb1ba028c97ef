/*
 * Builds a camera's view and projection matrices, turns a mouse position into a world ray, and
 * finds where rays or vertical drops meet the terrain. cameraMatrices takes the field of view and
 * far plane from settings and multiplies view by projection in row-vector order; mouseRay reads
 * both matrices back to undo them. The picking functions take heights from GetHeight and bound the
 * search by map and playable areas derived from terrain's size, edge and kTileSize.
 */
#include "render/camera.h"

#include <algorithm>
#include <cmath>

#include "shell/settings.h"
#include "terrain/terrain.h"

namespace {

// pickTerrain walks the ray in 4 m steps until it crosses the surface, then halves the step each
// time it crosses back.
constexpr float kTerrainStep = 4.0f;  // metres along the ray between terrain samples
// Steps of the terrain walk are counted in an int; a far plane beyond any map cannot ask for more.
constexpr double kMostTerrainSteps = 1 << 20;

// Whether a line through (d, e) with direction (f, g) crosses the square of half-side r around
// (a, b), in one axis plane.
bool crossesSquare(float a, float b, float d, float e, float f, float g, float r) {
    // A direction with no first component makes the line constant in that coordinate, so only its
    // distance from the centre decides; the next line handles the second component the same way.
    if (f == 0.0f) return std::fabs(d - a) < r;
    if (g == 0.0f) return std::fabs(e - b) < r;
    float k = e - g * d / f;  // the line's second coordinate where its first is 0
    // Checks where the line meets the square's four sides: at a ± r its second coordinate must lie
    // within r of b, and at b ± r its first coordinate within r of a.
    return std::fabs(g * (a + r) / f + k - b) < r || std::fabs(g * (a - r) / f + k - b) < r ||
           std::fabs(f * (b + r - k) / g - a) < r || std::fabs(f * (b - r - k) / g - a) < r;
}

// The map reaches edge tiles below zero, so with width 64 and edge 4 it runs from -4 to 60 tiles.
float mapLeft() {
    return -float(terrain.edge) * kTileSize;
}
float mapRight() {
    return (float(terrain.width) - float(terrain.edge)) * kTileSize;
}
float mapNear() {
    return -float(terrain.edge) * kTileSize;
}
float mapFar() {
    return (float(terrain.height) - float(terrain.edge)) * kTileSize;
}

bool insideMapArea(Vec3 p) {
    return p.x >= mapLeft() && p.x < mapRight() && p.z >= mapNear() && p.z < mapFar();
}

// Leaves out the edge band on both sides: with width 64 and edge 4 the playable area runs from 0
// to 56 tiles, inside the map's -4 to 60.
bool insidePlayableArea(Vec3 p) {
    float edgeBand = 2.0f * float(terrain.edge) * kTileSize;
    return p.x >= 0.0f && p.x < float(terrain.width) * kTileSize - edgeBand && p.z >= 0.0f &&
           p.z < float(terrain.height) * kTileSize - edgeBand;
}

}  // namespace

// Left-handed: the z axis points from eye to target, and the translation sits in the last row for
// row vectors.
Matrix lookAtMatrix(Vec3 eye, Vec3 at, Vec3 up) {
    Vec3 zAxis = normalised(at - eye);
    Vec3 xAxis = normalised(cross(up, zAxis));
    Vec3 yAxis = cross(zAxis, xAxis);
    return Matrix{{xAxis.x, yAxis.x, zAxis.x, 0, xAxis.y, yAxis.y, zAxis.y, 0, xAxis.z, yAxis.z, zAxis.z, 0,
                   -dot(xAxis, eye), -dot(yAxis, eye), -dot(zAxis, eye), 1}};
}

Vec3 viewingDirection(const CameraPose& camera) {
    // Turns +z by pitch, then yaw. The length of 5 does not matter, because lookAtMatrix
    // normalises the direction.
    return transformDirection(rotationXMatrix(-camera.pitch) * rotationYMatrix(-camera.yaw), {0.0f, 0.0f, 5.0f});
}

Matrix viewMatrix(const CameraPose& camera) {
    Vec3 eye{camera.x, camera.y, camera.z};
    return lookAtMatrix(eye, eye + viewingDirection(camera), {0.0f, 1.0f, 0.0f});
}

// Maps view depth nearZ to 0 and farZ to 1 after division by w. m[11] copies view z into w, so at
// z = farZ the depth is farZ / farZ = 1.
Matrix projectionMatrix(float verticalFov, float aspect, float nearZ, float farZ) {
    float yScale = 1.0f / std::tan(verticalFov / 2.0f);
    float xScale = yScale / aspect;
    Matrix p{};
    p.m[0] = xScale;
    p.m[5] = yScale;
    p.m[10] = farZ / (farZ - nearZ);
    p.m[11] = 1.0f;
    p.m[14] = -nearZ * farZ / (farZ - nearZ);
    return p;
}

CameraMatrices cameraMatrices(const CameraPose& camera, int width, int height) {
    CameraMatrices matrices;
    matrices.view = viewMatrix(camera);
    matrices.projection = projectionMatrix(settings.verticalFov, float(width) / float(height), kNearZ,
                                           settings.farZValue);
    matrices.viewProjection = matrices.view * matrices.projection;
    return matrices;
}

Ray mouseRay(const CameraPose& camera, const CameraMatrices& matrices, int mx, int my, int width, int height) {
    const Matrix& p = matrices.projection;
    // Turns the pixel into a view-space direction at depth 1: the centre column gives 0, and the
    // top row of a 600-pixel view gives 599/600 × 2 − 1 before division by the y scale.
    Vec3 inView{(2.0f * float(mx) / float(width) - 1.0f) / p(0, 0),
                (2.0f * float(height - my - 1) / float(height) - 1.0f) / p(1, 1), 1.0f};
    // The view's upper 3 × 3 is a rotation, so its inverse is its transpose.
    const Matrix& v = matrices.view;
    // Each component is a dot with a row of the view's rotation, which multiplies by its
    // transpose. The direction is left unnormalised.
    Vec3 inWorld{dot(inView, {v(0, 0), v(0, 1), v(0, 2)}), dot(inView, {v(1, 0), v(1, 1), v(1, 2)}),
                 dot(inView, {v(2, 0), v(2, 1), v(2, 2)})};
    return Ray{{camera.x, camera.y, camera.z}, inWorld};
}

bool rayPassesSphere(const Ray& ray, Vec3 c, float r) {
    Vec3 o = ray.origin, d = ray.direction;
    // Projects the line into the three axis planes and asks each to cross a square of half-side r,
    // a box-like test rather than an exact distance to the centre.
    return crossesSquare(c.x, c.z, o.x, o.z, d.x, d.z, r) && crossesSquare(c.x, c.y, o.x, o.y, d.x, d.y, r) &&
           crossesSquare(c.y, c.z, o.y, o.z, d.y, d.z, r);
}

TerrainPoint pickTerrain(const Ray& ray) {
    Vec3 point = ray.origin;
    Vec3 step = normalised(ray.direction) * kTerrainStep;
    // Covers 1.5 times the far plane at 4 m a step: a far plane of 1000 gives 375 steps and 1500
    // m. A non-positive or NaN far plane gives no steps.
    double steps = std::trunc(double(settings.farZValue) * 1.5 * 0.25);
    int n = steps > 0.0 ? int(std::min(steps, kMostTerrainSteps)) : 0;
    float height = GetHeight(point.x, point.z);
    bool above = point.y >= height;
    for (int i = 0; i < n; ++i) {
        point = point + step;
        // Points beyond the map are still passed through, but they are not sampled and do not flip
        // the side.
        if (!insideMapArea(point)) continue;
        height = GetHeight(point.x, point.z);
        if (height == point.y) break;
        if ((height < point.y) != above) {
            // Reverses and halves the step on each crossing (4, −2, 1 …), closing in on the
            // surface.
            step = step * -0.5f;
            above = !above;
        }
    }
    TerrainPoint found;
    // The result stays empty without terrain or when the walk ends off the map. Its height is the
    // last sample, not the ray's own y.
    if (!terrain.loaded() || !insideMapArea(point)) return found;
    found.point = {point.x, height, point.z};
    found.rayMeetsMap = true;
    found.inPlayableArea = insidePlayableArea(point);
    return found;
}

// Drops straight down at (x, z) with no ray walk, under the same map and playable rules as
// pickTerrain.
TerrainPoint terrainPointAt(float x, float z) {
    TerrainPoint found;
    Vec3 point{x, 0.0f, z};
    if (!terrain.loaded() || !insideMapArea(point)) return found;
    found.point = {x, GetHeight(x, z), z};
    found.rayMeetsMap = true;
    found.inPlayableArea = insidePlayableArea(point);
    return found;
}
