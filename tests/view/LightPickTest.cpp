#include <gtest/gtest.h>

#include <cmath>

#include "LightPick.h"

namespace {
LightPickCandidate Light(int index, const char* name, unsigned type, Vec3 position, bool engine = true) {
    LightPickCandidate light;
    light.index = index;
    light.name = name;
    light.type = type;
    light.position = position;
    light.hasEngineLight = engine;
    return light;
}
}  // namespace

// The camera at the origin looks down -z with a 60 degree field of view: the
// cone is 3 degrees wide; tan(3 deg) * 100 = 5.24 units off the ray at 100.
TEST(LightPick, TheNearestLightInsideTheConeWins) {
    const Vec3 camera(0, 0, 0), ray(0, 0, -1);
    const double fov = M_PI / 3;
    struct Case {
        const char* what;
        std::vector<LightPickCandidate> lights;
        int hit;
    } cases[] = {
        {"closest angle of two inside", {Light(0, "a", 2, {4, 0, -100}), Light(1, "b", 0, {2, 0, -100})}, 1},
        {"outside the cone", {Light(0, "a", 2, {6, 0, -100})}, -1},
        {"behind the camera", {Light(0, "a", 2, {1, 0, 100})}, -1},
        {"directional lights never", {Light(0, "sun", 1, {1, 0, -100})}, -1},
        {"MainLight never", {Light(0, "MainLight", 0, {1, 0, -100}), Light(1, "lamp", 0, {3, 0, -100})}, 1},
        {"lights without engine light never", {Light(0, "off", 0, {1, 0, -100}, false)}, -1},
        {"a light at the camera is no hit", {Light(0, "here", 0, {0, 0, 0})}, -1},
        {"no lights", {}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(PickLight(camera, ray, c.lights, fov), c.hit) << c.what;
}

// The cone is a twentieth of the field of view: a narrow view picks narrowly.
TEST(LightPick, TheConeFollowsTheFieldOfView) {
    const std::vector<LightPickCandidate> lights{Light(7, "lamp", 2, {4, 0, -100})};  // 2.29 degrees off
    EXPECT_EQ(PickLight({0, 0, 0}, {0, 0, -1}, lights, M_PI / 3), 7);
    EXPECT_EQ(PickLight({0, 0, 0}, {0, 0, -1}, lights, M_PI / 4), -1);  // cone 2.25 degrees
}
