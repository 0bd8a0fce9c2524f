// The camera constants of the ambient occlusion pass, against values worked
// out by hand for a square 90-degree frustum from 1 to 10.
#include <gtest/gtest.h>

#include <OgreMatrix4.h>

#include "SsaoListener.h"

namespace {

// The engine's perspective projection (GL depth range) of a square
// 90-degree frustum from 1 to 10.
Ogre::Matrix4 SquareProjection() {
    const float n = 1, f = 10;
    return Ogre::Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -(f + n) / (f - n), -2 * f * n / (f - n), 0, 0, -1, 0);
}

TEST(SsaoListener, FarCornersLieOnTheFarPlaneInViewSpace) {
    Ogre::Vector3 corners[4];
    SsaoListener::FarCorners(SquareProjection(), corners);
    const Ogre::Vector3 expected[4] = {{10, 10, -10}, {-10, 10, -10}, {-10, -10, -10}, {10, -10, -10}};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(corners[i][k], expected[i][k], 1e-3) << "corner " << i;
}

TEST(SsaoListener, ViewPointsMapToTextureSpaceFromTheTopLeft) {
    const Ogre::Matrix4 toTexture = SsaoListener::kClipToTexture * SquareProjection();
    struct Case {
        Ogre::Vector3 view;
        float u, v;
    };
    const Case cases[] = {
        {{0, 0, -5}, 0.5f, 0.5f},    // straight ahead: the centre
        {{5, 5, -5}, 1.0f, 0.0f},    // the top right edge of the view
        {{-2, -2, -2}, 0.0f, 1.0f},  // the bottom left
        {{1, 0, -4}, 0.625f, 0.5f},
    };
    for (const Case& c : cases) {
        const Ogre::Vector4 clip = toTexture * Ogre::Vector4(c.view.x, c.view.y, c.view.z, 1);
        EXPECT_NEAR(clip.x / clip.w, c.u, 1e-5) << c.view;
        EXPECT_NEAR(clip.y / clip.w, c.v, 1e-5) << c.view;
    }
}

}  // namespace
