/*
 * Builds and multiplies row-major 4×4 matrices for the device's row-vector convention. Each
 * function returns a new matrix by value.
 */
#include "DeviceMatrix.h"

#include <cmath>

DeviceMatrix IdentityMatrix() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

DeviceMatrix TranslationMatrix(double x, double y, double z) {
    DeviceMatrix m = IdentityMatrix();
    // The translation goes into elements 12 to 14, the last row, because points are row vectors.
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

DeviceMatrix RotationXMatrix(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
}

DeviceMatrix RotationYMatrix(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
}

DeviceMatrix Multiply(const DeviceMatrix& a, const DeviceMatrix& b) {
    DeviceMatrix m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            // Entry (r, c) is the dot product of row r of a with column c of b.
            for (int k = 0; k < 4; ++k) sum += a[4 * r + k] * b[4 * k + c];
            m[4 * r + c] = sum;
        }
    return m;
}

DeviceMatrix PerspectiveFovRH(double fieldOfViewY, double aspect, double nearPlane, double farPlane) {
    const double yScale = 1.0 / std::tan(fieldOfViewY / 2);
    const double xScale = yScale / aspect;
    // This is negative when far lies beyond near. Then a point at z = −near maps to depth 0 and
    // one at z = −far to depth 1, with w' = −z.
    const double depth = nearPlane - farPlane;
    return {xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, farPlane / depth, -1, 0, 0, nearPlane * farPlane / depth, 0};
}
