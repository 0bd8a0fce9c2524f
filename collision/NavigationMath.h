#pragma once
// Small vector and quaternion maths for the camera navigation. Kept free of
// the engine's types so that navigation can be computed and tested without a
// window; the glue converts to and from Ogre::Vector3 / Ogre::Quaternion.

#include <algorithm>
#include <cmath>

struct Vec3 {
  double x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
  Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }

  constexpr double Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  constexpr Vec3 Cross(const Vec3& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  double Length() const { return std::sqrt(Dot(*this)); }

  // Like the engine's normalise: a zero vector stays zero.
  Vec3 Normalised() const {
    const double len = Length();
    return len > 1e-300 ? *this * (1.0 / len) : *this;
  }

  // Angle to another vector in [0, pi]; 0 when either is zero.
  double AngleTo(const Vec3& o) const {
    const double lens = Length() * o.Length();
    if (lens < 1e-300) return 0.0;
    return std::acos(std::clamp(Dot(o) / lens, -1.0, 1.0));
  }
};

struct Quat {
  double w = 1, x = 0, y = 0, z = 0;

  constexpr Quat() = default;
  constexpr Quat(double w_, double x_, double y_, double z_) : w(w_), x(x_), y(y_), z(z_) {}

  // Rotation by `angle` radians about `axis` (normalised here; zero axis → identity).
  static Quat FromAngleAxis(double angle, const Vec3& axis) {
    const Vec3 a = axis.Normalised();
    const double s = std::sin(angle * 0.5);
    return {std::cos(angle * 0.5), a.x * s, a.y * s, a.z * s};
  }

  constexpr Quat operator*(const Quat& q) const {
    return {w * q.w - x * q.x - y * q.y - z * q.z,
            w * q.x + x * q.w + y * q.z - z * q.y,
            w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x};
  }

  Vec3 Rotate(const Vec3& v) const {
    // v' = v + 2w(q×v) + 2 q×(q×v)
    const Vec3 q{x, y, z};
    const Vec3 t = q.Cross(v) * 2.0;
    return v + t * w + q.Cross(t);
  }

  Quat Normalised() const {
    const double n = std::sqrt(w * w + x * x + y * y + z * z);
    return n > 1e-300 ? Quat{w / n, x / n, y / n, z / n} : Quat{};
  }

  // Camera axes (the camera looks down its negative Z axis).
  Vec3 Forward() const { return Rotate({0, 0, -1}); }
  Vec3 Right() const { return Rotate({1, 0, 0}); }
  Vec3 Up() const { return Rotate({0, 1, 0}); }
};
