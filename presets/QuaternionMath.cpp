/*
 * Works in double precision on a private (w, x, y, z) copy of each rotation and converts back to
 * float only for the result. SlerpShortest blends two rotations. RemoveRoll, QuaternionPitch and
 * QuaternionYaw read angles from the entries of the rotation matrix. IsUsableRotation decides
 * whether NormalisedOr can divide by the length or must return the fallback.
 */
#include "QuaternionMath.h"

#include <cmath>

namespace {

struct Quat {
    double w, x, y, z;
};

Quat From(const Quaternionf& q) { return {q.w, q.x, q.y, q.z}; }
Quaternionf To(const Quat& q) {
    return {static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z)};
}

// Below this distance from 1 the cosine of the angle between two rotations
// leaves too little sine to divide by.
constexpr double kSlerpEpsilon = 1e-3;

}  // namespace

Quaternionf SlerpShortest(float t, const Quaternionf& qa, const Quaternionf& qb) {
    const Quat a = From(qa);
    Quat b = From(qb);
    double cosine = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    // q and -q are the same rotation, so negating b on a negative dot product makes the blend take
    // the shorter arc. Example: a dot product of -0.9 becomes 0.9.
    if (cosine < 0) {
        cosine = -cosine;
        b = {-b.w, -b.x, -b.y, -b.z};
    }
    // Example: a cosine of 0.9995 leaves a sine near 0.03 and takes the linear blend below.
    if (std::fabs(cosine) < 1 - kSlerpEpsilon) {
        const double sine = std::sqrt(1 - cosine * cosine);
        // After the flip the cosine is at least 0, so the angle lies between 0 and pi/2.
        const double angle = std::atan2(sine, cosine);
        const double c0 = std::sin((1 - t) * angle) / sine;
        const double c1 = std::sin(t * angle) / sine;
        return To({c0 * a.w + c1 * b.w, c0 * a.x + c1 * b.x, c0 * a.y + c1 * b.y, c0 * a.z + c1 * b.z});
    }
    Quat q{(1 - t) * a.w + t * b.w, (1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y, (1 - t) * a.z + t * b.z};
    const double length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    // A blend of zero length is returned as it is, never divided.
    if (length > 0) q = {q.w / length, q.x / length, q.y / length, q.z / length};
    return To(q);
}

Quaternionf RemoveRoll(const Quaternionf& input) {
    const Quat q = From(input);
    // The rotation matrix's entries that the Y-X-Z decomposition reads.
    const double tx = 2 * q.x, ty = 2 * q.y, tz = 2 * q.z;
    const double twx = tx * q.w, twy = ty * q.w, twz = tz * q.w;
    const double txx = tx * q.x, txy = ty * q.x, txz = tz * q.x;
    const double tyy = ty * q.y, tyz = tz * q.y, tzz = tz * q.z;
    const double m00 = 1 - (tyy + tzz), m01 = txy - twz, m02 = txz + twy;
    const double m12 = tyz - twx, m22 = 1 - (txx + tyy);

    constexpr double kHalfPi = 1.57079632679489661923;
    double pitch, yaw;
    // -m12 is the sine of the pitch; at 1 or beyond, which rounding can reach, asin is not used,
    // pitch is fixed at half pi, and yaw comes from the first row.
    if (-m12 >= 1) {  // looking straight up: yaw and roll share one angle
        pitch = kHalfPi;
        yaw = std::atan2(-m01, m00);
    } else if (-m12 <= -1) {
        pitch = -kHalfPi;
        yaw = -std::atan2(-m01, m00);
    } else {
        pitch = std::asin(-m12);
        yaw = std::atan2(m02, m22);
    }
    const double cy = std::cos(yaw / 2), sy = std::sin(yaw / 2);
    const double cp = std::cos(pitch / 2), sp = std::sin(pitch / 2);
    // Rotation about Y by yaw, then about X by pitch.
    return To({cy * cp, cy * sp, sy * cp, -sy * sp});
}

double QuaternionPitch(const Quaternionf& input) {
    const Quat q = From(input);
    const double tx = 2 * q.x, tz = 2 * q.z;
    // atan2 of the rotated Y axis's Z and Y components, that is, the matrix entries m21 and m11.
    return std::atan2(tz * q.y + tx * q.w, 1 - (tx * q.x + tz * q.z));
}

double QuaternionYaw(const Quaternionf& input) {
    const Quat q = From(input);
    const double tx = 2 * q.x, ty = 2 * q.y, tz = 2 * q.z;
    // atan2 of the rotated Z axis's X and Z components, that is, the matrix entries m02 and m22.
    return std::atan2(tz * q.x + ty * q.w, 1 - (tx * q.x + ty * q.y));
}

bool IsUsableRotation(const Quaternionf& q) {
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return false;
    const double norm = double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z;
    // The squared length is computed in double; a value below 1e-12 means a length below 1e-6, too
    // small to normalise by.
    return norm > 1e-12 && std::isfinite(norm);
}

Quaternionf NormalisedOr(const Quaternionf& q, const Quaternionf& fallback) {
    if (!IsUsableRotation(q)) return fallback;
    const double length = std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    // The division is done in double, so the result has length 1 up to float rounding.
    return To({q.w / length, q.x / length, q.y / length, q.z / length});
}
