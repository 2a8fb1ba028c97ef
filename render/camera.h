#pragma once
// The camera: its view and projection matrices, the ray under the mouse, and what that ray meets
// (an object's sphere, the terrain).

#include "render/matrix.h"

constexpr float kNearZ = 1.0f;

// A camera: position and pitch, yaw and a third angle (radians). Clients of the world keep one
// each; the editor has its own.
struct CameraPose {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float pitch = 0.0f, yaw = 0.0f, roll = 0.0f;
};

// The view, projection and their product for one frame.
struct CameraMatrices {
    Matrix view;
    Matrix projection;
    Matrix viewProjection;
};

// Left-handed look-at from eye to at with the up direction.
Matrix lookAtMatrix(Vec3 eye, Vec3 at, Vec3 up);
// The camera's viewing direction: (0, 0, 5) turned by RotX(−pitch) × RotY(−yaw), 5 long.
Vec3 viewingDirection(const CameraPose& camera);
// Look-at from the camera's position along its viewing direction, up (0, 1, 0).
Matrix viewMatrix(const CameraPose& camera);
// Left-handed perspective: vertical field of view (radians), width / height, near and far planes.
Matrix projectionMatrix(float verticalFov, float aspect, float nearZ, float farZ);
// The camera's matrices for a screen of width × height pixels, with VERTICAL_FOV and FAR_Z_VALUE.
CameraMatrices cameraMatrices(const CameraPose& camera, int width, int height);

struct Ray {
    Vec3 origin;
    Vec3 direction;  // not normalised
};

// The ray from the camera through pixel (mx, my) of a width × height screen (rows counted from the
// top).
Ray mouseRay(const CameraPose& camera, const CameraMatrices& matrices, int mx, int my, int width, int height);

// Whether the ray's line passes the sphere as hover picking tests it: in each of the three axis
// planes its projection crosses the square of half-side r around the centre's projection.
bool rayPassesSphere(const Ray& ray, Vec3 centre, float r);

// Where the mouse ray meets the terrain.
struct TerrainPoint {
    Vec3 point;                  // x, height, z; meaningful while rayMeetsMap
    bool rayMeetsMap = false;    // the walk along the ray ended inside the map's area
    bool inPlayableArea = false;
};
// Walks along the ray in steps of 4 m (at most FAR_Z_VALUE × 1.5 / 4 steps), turning back with
// half the step whenever it crosses the ground. No map: no point.
TerrainPoint pickTerrain(const Ray& ray);
// The ground point at (x, z) as picking would report it, for a mouse pointing straight at it.
TerrainPoint terrainPointAt(float x, float z);
