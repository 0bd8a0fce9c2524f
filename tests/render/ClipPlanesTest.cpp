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
        EXPECT_FLOAT_EQ(planes.nearClip, 4);
    }
}

TEST(ClipPlanes, OutsideTheFarPlaneReachesPastTheFarSide) {
    const float low[3] = {-1, -1, -1}, high[3] = {1, 1, 1};
    const float position[3] = {0, 0, 10};
    const float halfDiagonal = std::sqrt(12.f) / 2;
    const ClipPlanes planes = ComputeClipPlanes(position, low, high, 20);
    EXPECT_NEAR(planes.farClip, 1.1f * (halfDiagonal + 10), 1e-4f);
    EXPECT_FLOAT_EQ(planes.nearClip, 10);
}
