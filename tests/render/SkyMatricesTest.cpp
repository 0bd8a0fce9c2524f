#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "DeviceMatrix.h"
#include "SkyCameraMatrices.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// A point as a row vector times the matrix, divided by w.
std::array<double, 3> Transform(const DeviceMatrix& m, double x, double y, double z) {
    const double p[4] = {x, y, z, 1};
    double out[4] = {0, 0, 0, 0};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out[c] += p[r] * m[4 * r + c];
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

void ExpectPoint(const std::array<double, 3>& p, double x, double y, double z) {
    EXPECT_NEAR(p[0], x, 1e-9);
    EXPECT_NEAR(p[1], y, 1e-9);
    EXPECT_NEAR(p[2], z, 1e-9);
}
}  // namespace

// In a product the left matrix acts first; the device's rotations turn +x
// towards -z about Y and +y towards +z about X.
TEST(DeviceMatrix, RowVectorConventions) {
    ExpectPoint(Transform(Multiply(TranslationMatrix(0, 0, 5), RotationYMatrix(kPi / 2)), 1, 0, 0), 5, 0, -1);
    ExpectPoint(Transform(Multiply(RotationYMatrix(kPi / 2), TranslationMatrix(0, 0, 5)), 1, 0, 0), 0, 0, 4);
    ExpectPoint(Transform(RotationXMatrix(kPi / 2), 0, 1, 0), 0, 0, 1);
    ExpectPoint(Transform(RotationXMatrix(kPi / 2), 0, 0, 1), 0, -1, 0);
    ExpectPoint(Transform(Multiply(IdentityMatrix(), TranslationMatrix(1, 2, 3)), 0, 0, 0), 1, 2, 3);
}

// Right-handed: the camera looks down -z; the near plane maps to depth 0,
// the far plane to 1, and the field of view spans [-1, 1] vertically.
TEST(DeviceMatrix, PerspectiveFovRightHanded) {
    const DeviceMatrix p = PerspectiveFovRH(kPi / 2, 2.0, 2, 200000);
    EXPECT_NEAR(Transform(p, 0, 0, -2)[2], 0, 1e-9);
    EXPECT_NEAR(Transform(p, 0, 0, -200000)[2], 1, 1e-9);
    ExpectPoint({Transform(p, 0, 10, -10)[0], Transform(p, 0, 10, -10)[1], 0}, 0, 1, 0);
    EXPECT_NEAR(Transform(p, 20, 0, -10)[0], 1, 1e-9);  // aspect 2: twice as wide
    EXPECT_EQ(p[11], -1);
    EXPECT_EQ(p[15], 0);
}

TEST(SkyCamera, PitchIsTheSignedAngleToTheHorizontal) {
    struct Case {
        double d[3];
        double pitch;
    } cases[] = {
        {{0, 0, -1}, 0}, {{0, 1, 1}, kPi / 4}, {{0, -1, 1}, -kPi / 4}, {{1, 0, 0}, 0},
        {{0, -1, 0}, -kPi / 2}, {{3, 4, 0}, std::atan2(4, 3)},
    };
    for (const Case& c : cases) EXPECT_NEAR(SkyPitch(c.d), c.pitch, 1e-12) << c.d[0] << " " << c.d[1] << " " << c.d[2];
}

// The sky view: the camera position first, then the heading offset by the sun
// azimuth, then the pitch; the projection reaches from 2 to 200000.
TEST(SkyCamera, ViewAndProjectionFollowTheCamera) {
    SkyCameraInput level;
    level.position[0] = 10, level.position[1] = 20, level.position[2] = 30;
    level.direction[0] = 0, level.direction[1] = 0, level.direction[2] = -1;
    level.yaw = 0.3;
    level.sunAzimuth = 0.5;
    level.fieldOfViewY = kPi / 3;
    level.aspect = 16.0 / 9.0;
    const SkyCameraMatrices m = MakeSkyCameraMatrices(level);
    const double c = std::cos(0.2), s = std::sin(0.2);
    ExpectPoint(Transform(m.view, 1, 0, 0), 11 * c + 30 * s, 20, -11 * s + 30 * c);
    const DeviceMatrix expected = PerspectiveFovRH(kPi / 3, 16.0 / 9.0, 2, 200000);
    for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(m.projection[i], expected[i]);

    SkyCameraInput up;
    up.direction[0] = 0, up.direction[1] = 1, up.direction[2] = 1;  // 45 degrees up
    up.yaw = up.sunAzimuth = 1.0;                                      // no heading turn
    const SkyCameraMatrices tilted = MakeSkyCameraMatrices(up);
    ExpectPoint(Transform(tilted.view, 0, 1, 0), 0, std::sqrt(0.5), -std::sqrt(0.5));
}

// A render texture stores its rows bottom-up: the sky drawn into it turns
// upside down with the scene, and only its height changes sign.
TEST(SkyCamera, FlippedTargetsTurnTheProjectionUpsideDown) {
    SkyCameraInput input;
    input.fieldOfViewY = kPi / 3;
    input.aspect = 1.5;
    const SkyCameraMatrices plain = MakeSkyCameraMatrices(input);
    input.flipVertically = true;
    const SkyCameraMatrices flipped = MakeSkyCameraMatrices(input);
    const auto a = Transform(plain.projection, 3, 4, -10), b = Transform(flipped.projection, 3, 4, -10);
    ExpectPoint(b, a[0], -a[1], a[2]);
    EXPECT_GT(a[1], 0.0);
}
