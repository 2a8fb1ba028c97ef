#pragma once
// Vectors and 4 × 4 matrices in the row-vector convention the renderers share: a point is a row
// vector multiplied on the left, so a product A × B applies A first, and the translation sits in
// elements 12, 13 and 14. Scene drawing, animations and triggers place objects with these.

#include <cstdint>

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float length(Vec3 a);
// The vector scaled to length 1; a zero vector stays zero.
Vec3 normalised(Vec3 a);

struct Matrix {
    float m[16];

    const float* data() const { return m; }
    float operator()(int row, int column) const { return m[row * 4 + column]; }
};

Matrix identityMatrix();
Matrix translationMatrix(Vec3 t);
Matrix scalingMatrix(Vec3 s);
// Rotations by a radians: about X rows (1, 0, 0), (0, cos a, sin a), (0, −sin a, cos a); about Y
// rows (cos a, 0, −sin a), (0, 1, 0), (sin a, 0, cos a); about Z rows (cos a, sin a, 0),
// (−sin a, cos a, 0), (0, 0, 1).
Matrix rotationXMatrix(float a);
Matrix rotationYMatrix(float a);
Matrix rotationZMatrix(float a);
// A × B: A's transformation first, then B's.
Matrix operator*(const Matrix& a, const Matrix& b);

// The point (w = 1) times the matrix, without dividing by the resulting w.
Vec3 transformPoint(const Matrix& m, Vec3 p);
// The direction times the upper 3 × 3 of the matrix.
Vec3 transformDirection(const Matrix& m, Vec3 d);
// The point (w = 1) times the matrix, divided by the resulting w.
Vec3 transformProjective(const Matrix& m, Vec3 p);

// The world matrix of an object with that scale, orientation angles (radians about x, y, z) and
// position: S × RotY(−y) × RotX(−x) × RotZ(−z) × T(position).
Matrix objectWorldMatrix(const float scale[3], const float orientation[3], const float position[3]);

// The integer part of a float, held within the range of int32_t; NaN gives 0. For positions and
// times that broken data may make as large as a float goes.
int32_t truncateToInt(double value);
