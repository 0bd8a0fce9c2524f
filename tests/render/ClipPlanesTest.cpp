#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "ClipPlanes.h"

TEST(ClipPlanes, InsideTheSceneTheFarPlaneCoversTheDiagonalWherever) {
    const float low[3] = {-100, 0, -50}, high[3] = {100, 40, 50};
    const float diagonal = std::sqrt(200.f * 200 + 40 * 40 + 100 * 100);
    for (const auto& position : {std::array<float, 3>{0, 20, 0}, {90, 5, -40}, {-60, 35, 20}}) {
        const ClipPlanes planes = ComputeClipPlanes(position.data(), low, high, 8);
        EXPECT_NEAR(planes.farClip, 1.1f * diagonal, 1e-3f);
        EXPECT_FLOAT_EQ(planes.nearClip, 2) << "a quarter of HitDepth";
    }
}

TEST(ClipPlanes, OutsideTheFarPlaneReachesPastTheFarSide) {
    const float low[3] = {-1, -1, -1}, high[3] = {1, 1, 1};
    const float position[3] = {0, 0, 10};
    const float halfDiagonal = std::sqrt(12.f) / 2;
    const ClipPlanes planes = ComputeClipPlanes(position, low, high, 20);
    EXPECT_NEAR(planes.farClip, 1.1f * (halfDiagonal + 10), 1e-4f);
    EXPECT_FLOAT_EQ(planes.nearClip, 5) << "a quarter of HitDepth, more than half the way to the box";
}

// A walker passes beside walls and window frames closer than HitDepth: what
// lies a third of HitDepth in front of the eye is still drawn. From far
// outside the scene the near plane follows the distance to the box, so that
// the depth range stays within what a 24-bit depth buffer resolves.
TEST(ClipPlanes, TheNearPlaneLiesCloserThanTheEyeCanComeAndMovesOutWithTheBox) {
    const float low[3] = {-10, 0, -8}, high[3] = {10, 7, 8};
    const float hitDepth = 0.08f;
    const float inside[3] = {2, 1.6f, 7.9f};
    const ClipPlanes walking = ComputeClipPlanes(inside, low, high, hitDepth);
    EXPECT_LT(walking.nearClip, hitDepth / 3);
    EXPECT_GT(walking.farClip, 25.f);
    EXPECT_LT(walking.farClip / walking.nearClip, 1e5f);

    const float far[3] = {0, 0, 1000};
    const ClipPlanes outside = ComputeClipPlanes(far, low, high, hitDepth);
    EXPECT_NEAR(outside.nearClip, 0.5f * (1000 - 8), 1e-2f);
    EXPECT_GT(outside.farClip, 1000 + 8.f);
    EXPECT_LT(outside.farClip / outside.nearClip, 10.f);
}

// Wherever the eye stands, the sky box lies whole between the planes: its
// faces beyond the near plane, its corners before the far one. (A box made at
// HitDepth vanished behind the near plane once that moved out with the scene.)
TEST(ClipPlanes, TheSkyBoxLiesWholeBetweenThePlanes) {
    const float low[3] = {-10, 0, -8}, high[3] = {10, 7, 8};
    for (const auto& eye : {std::array<float, 3>{0, 1.6f, 0}, {9.9f, 6.9f, 7.9f}, {0, 1.6f, 30}, {0, 0, 1000},
                            {500, 300, -2000}}) {
        for (const float hitDepth : {0.08f, 2.0f, 50.0f}) {
            const ClipPlanes planes = ComputeClipPlanes(eye.data(), low, high, hitDepth);
            const float d = SkyBoxDistance(planes);
            EXPECT_GT(d, planes.nearClip * 1.01f) << eye[2] << " " << hitDepth;
            EXPECT_LT(d * std::sqrt(3.0f), planes.farClip) << eye[2] << " " << hitDepth;
        }
    }
}
