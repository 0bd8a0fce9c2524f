/*
 * Quaternion helpers that build orientations from an axis and angle, from yaw and pitch, or from a
 * look-at direction, then blend them, rotate vectors with them and turn a pose into a 4x4
 * placement matrix. LookAtOrientation reduces a direction to yaw and pitch and hands them to
 * YawPitchOrientation, which multiplies two axis-angle quaternions. Slerp and PlacementMatrix both
 * normalise their result or input, so slightly non-unit quaternions still give a pure rotation.
 */
#include "PoseMath.h"

#include <cmath>

Quaternionf QuaternionFromAxisAngle(float ax, float ay, float az, float radians) {
    const float length = std::sqrt(ax * ax + ay * ay + az * az);
    // A zero axis has no direction, so the default-constructed quaternion is returned instead of
    // dividing by zero.
    if (length == 0) return Quaternionf();
    // Dividing by the length normalises the axis in the same step, so an axis of (0, 2, 0) gives
    // the same quaternion as (0, 1, 0).
    const float s = std::sin(radians / 2) / length;
    return {std::cos(radians / 2), ax * s, ay * s, az * s};
}

Quaternionf MultiplyQuaternions(const Quaternionf& a, const Quaternionf& b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z, a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x};
}

Quaternionf NormaliseQuaternion(const Quaternionf& q) {
    const float n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (n == 0) return Quaternionf();
    return {q.w / n, q.x / n, q.y / n, q.z / n};
}

Quaternionf YawPitchOrientation(float yaw, float pitch) {
    return MultiplyQuaternions(QuaternionFromAxisAngle(0, 1, 0, yaw), QuaternionFromAxisAngle(1, 0, 0, pitch));
}

Quaternionf LookAtOrientation(const Vector3f& eye, const Vector3f& target) {
    const float dx = target.x - eye.x, dy = target.y - eye.y, dz = target.z - eye.z;
    const float horizontal = std::sqrt(dx * dx + dz * dz);
    // When eye and target coincide there is no direction to face, and the default-constructed
    // quaternion is returned.
    if (horizontal == 0 && dy == 0) return Quaternionf();
    // Looking along -Z is yaw 0; positive yaw turns towards -X.
    const float yaw = std::atan2(-dx, -dz);
    // Pitch is the rise over the horizontal distance: a target at dx 0, dy 1, dz -1 gives yaw
    // atan2(0, 1) = 0 and pitch atan2(1, 1) = π/4.
    const float pitch = std::atan2(dy, horizontal);
    return YawPitchOrientation(yaw, pitch);
}


Quaternionf Slerp(const Quaternionf& a, const Quaternionf& bIn, float t) {
    Quaternionf b = bIn;
    float dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    // q and -q describe the same rotation; flipping b when the dot product is negative makes the
    // blend take the shorter arc.
    if (dot < 0) {
        dot = -dot;
        b = {-b.w, -b.x, -b.y, -b.z};
    }
    float wa, wb;
    // For nearly parallel quaternions sin(angle) approaches zero and the division would lose
    // precision, so plain linear weights are used and the final normalise restores unit length.
    if (dot > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        const float angle = std::acos(dot);
        const float s = std::sin(angle);
        wa = std::sin((1 - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    return NormaliseQuaternion({wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z});
}

Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3f RotateVector(const Quaternionf& q, const Vector3f& v) {
    const Quaternionf p{0, v.x, v.y, v.z};
    const Quaternionf conjugate{q.w, -q.x, -q.y, -q.z};
    // The product q·p·q* rotates v only when q has unit length; otherwise the result is also
    // scaled by the squared length of q.
    const Quaternionf r = MultiplyQuaternions(MultiplyQuaternions(q, p), conjugate);
    return {r.x, r.y, r.z};
}

Matrix4f PlacementMatrix(const Vector3f& position, const Vector3f& scale, const Quaternionf& orientation) {
    const Quaternionf q = NormaliseQuaternion(orientation);
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // The row-major rotation matrix of the normalised quaternion.
    const float r[9] = {1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy),
                        2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx),
                        2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)};
    // Column j of the rotation is multiplied by the scale on axis j, so scaling happens in local
    // axes before rotating. With the translation placed in the last column, scale (2, 1, 1) and no
    // rotation give a first column of (2, 0, 0).
    return {r[0] * scale.x, r[1] * scale.y, r[2] * scale.z, position.x,
            r[3] * scale.x, r[4] * scale.y, r[5] * scale.z, position.y,
            r[6] * scale.x, r[7] * scale.y, r[8] * scale.z, position.z,
            0, 0, 0, 1};
}
