#pragma once

#include "atmosphere/Vector3.h"

#include <cmath>

namespace Welkin {

// 3x3 rotation matrix acting on column vectors (v' = M v), stored row by row.
struct Matrix3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static Matrix3 Identity() { return Matrix3(); }
    static Matrix3 FromRows(const Vector3& r0, const Vector3& r1, const Vector3& r2) {
        Matrix3 r;
        const Vector3 rows[3] = {r0, r1, r2};
        for (int i = 0; i < 3; ++i) {
            r.m[i][0] = rows[i].x;
            r.m[i][1] = rows[i].y;
            r.m[i][2] = rows[i].z;
        }
        return r;
    }
    // Frame rotations about the coordinate axes (the frame turns by a, so a fixed
    // vector appears turned by -a), the usual convention of astronomical matrices.
    static Matrix3 RotationX(double a) {
        const double c = std::cos(a), s = std::sin(a);
        return FromRows({1, 0, 0}, {0, c, s}, {0, -s, c});
    }
    static Matrix3 RotationY(double a) {
        const double c = std::cos(a), s = std::sin(a);
        return FromRows({c, 0, -s}, {0, 1, 0}, {s, 0, c});
    }
    static Matrix3 RotationZ(double a) {
        const double c = std::cos(a), s = std::sin(a);
        return FromRows({c, s, 0}, {-s, c, 0}, {0, 0, 1});
    }

    Matrix3 operator*(const Matrix3& o) const {
        Matrix3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        return r;
    }
    Vector3 operator*(const Vector3& v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // Rotations are orthonormal: the inverse is the transpose.
    Matrix3 Transposed() const {
        Matrix3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
        return r;
    }
};

}  // namespace Welkin
