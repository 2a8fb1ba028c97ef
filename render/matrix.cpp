/*
 * Implements the vector and matrix helpers. Matrices are 16 floats in row-major order, and points
 * are row vectors multiplied on the left. objectWorldMatrix composes scale, three rotations and a
 * translation in that order.
 */
#include "render/matrix.h"

#include <cmath>

float length(Vec3 a) {
    return std::sqrt(dot(a, a));
}

Vec3 normalised(Vec3 a) {
    float l = length(a);
    // A zero length would mean dividing by zero, so the zero vector is returned instead.
    return l > 0.0f ? a * (1.0f / l) : Vec3{};
}

Matrix identityMatrix() {
    return Matrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

Matrix translationMatrix(Vec3 t) {
    Matrix m = identityMatrix();
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    return m;
}

Matrix scalingMatrix(Vec3 s) {
    Matrix m = identityMatrix();
    m.m[0] = s.x;
    m.m[5] = s.y;
    m.m[10] = s.z;
    return m;
}

Matrix rotationXMatrix(float a) {
    float c = std::cos(a), s = std::sin(a);
    return Matrix{{1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1}};
}

Matrix rotationYMatrix(float a) {
    float c = std::cos(a), s = std::sin(a);
    return Matrix{{c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}};
}

Matrix rotationZMatrix(float a) {
    float c = std::cos(a), s = std::sin(a);
    return Matrix{{c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

Matrix operator*(const Matrix& a, const Matrix& b) {
    Matrix product{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            // Multiplies a row of a by a column of b; element (row, column) sits at row × 4 +
            // column.
            for (int k = 0; k < 4; ++k) sum += a.m[row * 4 + k] * b.m[k * 4 + column];
            product.m[row * 4 + column] = sum;
        }
    return product;
}

Vec3 transformPoint(const Matrix& m, Vec3 p) {
    const float* e = m.m;
    return {p.x * e[0] + p.y * e[4] + p.z * e[8] + e[12], p.x * e[1] + p.y * e[5] + p.z * e[9] + e[13],
            p.x * e[2] + p.y * e[6] + p.z * e[10] + e[14]};
}

Vec3 transformDirection(const Matrix& m, Vec3 d) {
    const float* e = m.m;
    return {d.x * e[0] + d.y * e[4] + d.z * e[8], d.x * e[1] + d.y * e[5] + d.z * e[9],
            d.x * e[2] + d.y * e[6] + d.z * e[10]};
}

Vec3 transformProjective(const Matrix& m, Vec3 p) {
    Vec3 q = transformPoint(m, p);
    // w is the dot product with the fourth column, computed here because transformPoint leaves it
    // out.
    float w = p.x * m.m[3] + p.y * m.m[7] + p.z * m.m[11] + m.m[15];
    return q * (1.0f / w);
}

Matrix objectWorldMatrix(const float scale[3], const float orientation[3], const float position[3]) {
    // Read from left to right, the object is scaled, turned about Y, then X, then Z by the negated
    // angles, and moved last.
    return scalingMatrix({scale[0], scale[1], scale[2]}) * rotationYMatrix(-orientation[1]) *
           rotationXMatrix(-orientation[0]) * rotationZMatrix(-orientation[2]) *
           translationMatrix({position[0], position[1], position[2]});
}

int32_t truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    // The comparisons are done in double, where INT32_MAX is exact. So 3e9 gives INT32_MAX, and
    // −2.7 truncates toward zero to −2.
    if (value <= double(INT32_MIN)) return INT32_MIN;
    if (value >= double(INT32_MAX)) return INT32_MAX;
    return int32_t(value);
}
