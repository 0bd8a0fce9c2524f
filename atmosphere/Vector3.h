/*
 * A value-type 3-vector with component-wise arithmetic, dot and cross products and normalisation.
 * Every operation returns a new vector except the two compound assignments.
 */
#pragma once

#include <cmath>

namespace Welkin {

// Small double-precision 3-vector used for directions and positions.
struct Vector3 {
    double x = 0.0, y = 0.0, z = 0.0;

    Vector3() = default;
    Vector3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator*(double s) const { return {x * s, y * s, z * s}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
    // Exact comparison, with no tolerance.
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }

    double Dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vector3 Cross(const Vector3& o) const {
        // Right-handed: the x axis crossed with the y axis gives the z axis.
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    double SquaredLength() const { return Dot(*this); }
    double Length() const { return std::sqrt(SquaredLength()); }
    Vector3 Normalized() const {
        const double len = Length();
        // A zero-length vector comes back unchanged rather than as NaN.
        return len > 0.0 ? *this * (1.0 / len) : *this;
    }
};

}  // namespace Welkin
