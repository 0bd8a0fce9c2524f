#include "BillboardRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double kPi = std::acos(-1.0);
// A quad in the plane z = 0 whose front faces +Z.
const Vec3 kP0{0, 0, 0}, kP1{1, 0, 0}, kP2{1, 1, 0};

TEST(BillboardRules, AngleTurnsTheFrontTowardTheCamera) {
    struct Case {
        Vec3 camera;
        double angle;
    };
    const Case cases[] = {
        {{0, 0, -1}, 0},                 // already facing the camera
        {{0, -0.5, -1}, 0},              // looking down a little changes nothing
        {{-1, 0, 0}, kPi / 2},           // camera on +X looking along −X
        {{1, 0, 0}, -kPi / 2},           // camera on −X
        {{0, 0, 1}, kPi},                // from behind: half a turn
        {{-1, -5, -1}, kPi / 4},         // diagonal, looking steeply down
    };
    for (const Case& c : cases) {
        const double angle = BillboardAngle(kP0, kP1, kP2, c.camera);
        EXPECT_NEAR(angle, c.angle, 1e-12) << c.camera.x << " " << c.camera.y << " " << c.camera.z;
        // The turned front is the horizontal direction toward the camera.
        const Vec3 front = TurnAboutVertical({0, 0, 1}, angle);
        const Vec3 toward = Vec3{-c.camera.x, 0, -c.camera.z}.Normalised();
        EXPECT_NEAR(front.x, toward.x, 1e-12);
        EXPECT_NEAR(front.z, toward.z, 1e-12);
    }
}

TEST(BillboardRules, UndefinedTurnsAreNotANumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(BillboardAngle(kP0, kP1, kP2, {0, -1, 0})));      // looking straight down
    EXPECT_TRUE(std::isnan(BillboardAngle(kP0, kP1, kP2, {1e-9, -1, 0})));   // down, with rounding
    EXPECT_TRUE(std::isnan(BillboardAngle(kP0, kP0, kP2, {0, 0, -1})));      // no area
    EXPECT_TRUE(std::isnan(BillboardAngle(kP0, kP1, {1, 0, 1}, {0, 0, -1})));  // lying flat
    EXPECT_TRUE(std::isnan(BillboardAngle({nan, 0, 0}, kP1, kP2, {0, 0, -1})));
}

TEST(BillboardRules, TurnAboutVertical) {
    const Vec3 v = TurnAboutVertical({0, 2, 1}, kPi / 2);
    EXPECT_NEAR(v.x, 1, 1e-12);
    EXPECT_EQ(v.y, 2);
    EXPECT_NEAR(v.z, 0, 1e-12);
}

}  // namespace
