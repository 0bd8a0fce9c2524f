#include "CullingRules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "IQxView.h"

namespace {

constexpr double kSixtyDegrees = 1.0471975803375244;

TEST(CullingRules, ThresholdTable) {
    struct Case {
        int state, setting;
        bool cull;
        double hide, occlusion;
    };
    const Case cases[] = {
        {kNavigationIdle, 0, true, 2.5, 5},     {kNavigationStopped, 0, true, 2.5, 5},
        {kNavigationIdle, 3, true, 2.5, 5},     {kNavigationMoving, 0, true, 15, 150},
        {kNavigationMoving, 1, true, 10, 75},   {kNavigationMoving, 2, true, 5, 50},
        {kNavigationMoving, 3, true, 2.5, 10},  {kNavigationMoving, 4, false, 0, 0},
        {kNavigationStopped, 4, false, 0, 0},   {kNavigationIdle, 4, false, 0, 0},
        {kNavigationMoving, -3, true, 15, 150}, {kNavigationMoving, 99, false, 0, 0},
    };
    for (const Case& c : cases) {
        const CullingThresholds t = ThresholdsFor(c.state, c.setting);
        EXPECT_EQ(t.cull, c.cull) << c.state << " " << c.setting;
        if (!c.cull) continue;
        EXPECT_EQ(t.hide, c.hide) << c.state << " " << c.setting;
        EXPECT_EQ(t.occlusion, c.occlusion) << c.state << " " << c.setting;
    }
}

TEST(CullingRules, ProjectedSize) {
    // One pixel at 10 m on a 1600-pixel view with 60°: 20 × tan 30° / 1600 =
    // 0.0072169 m, so a sphere of radius 1 spans 277.13 pixels.
    EXPECT_NEAR(ProjectedSize(1, 10, kSixtyDegrees, 1600), 277.128, 1e-3);
    // Twice as far, half as large; twice the window, twice as large.
    EXPECT_NEAR(ProjectedSize(1, 20, kSixtyDegrees, 1600), 138.564, 1e-3);
    EXPECT_NEAR(ProjectedSize(1, 10, kSixtyDegrees, 3200), 554.256, 1e-3);
    // 0.05 m at 30 m on 800 pixels: 2.31 pixels, below the still threshold.
    EXPECT_LT(ProjectedSize(0.05, 30, kSixtyDegrees, 800), 2.5);
    EXPECT_TRUE(std::isinf(ProjectedSize(1, 0, kSixtyDegrees, 1600)));
    EXPECT_TRUE(std::isinf(ProjectedSize(1, 10, kSixtyDegrees, 0)));
}

TEST(CullingRules, OcclusionProbeIsTheNearestTopCornerAndItsEdgeMiddle) {
    const Vec3 low{0, 0, 0}, high{2, 3, 4};
    OcclusionProbe p = OcclusionProbePoints(low, high, {-5, 10, 7});
    EXPECT_EQ(p.corner.x, 0);
    EXPECT_EQ(p.corner.y, 3);
    EXPECT_EQ(p.corner.z, 4);
    EXPECT_EQ(p.edgeMiddle.y, 1.5);
    p = OcclusionProbePoints(low, high, {5, -1, 1});
    EXPECT_EQ(p.corner.x, 2);
    EXPECT_EQ(p.corner.y, 3);  // the top corner even from below
    EXPECT_EQ(p.corner.z, 0);
    EXPECT_EQ(p.edgeMiddle.x, 2);
    EXPECT_EQ(p.edgeMiddle.z, 0);
}

TEST(CullingRules, EdgeModes) {
    EXPECT_FALSE(EdgesHidden(true, 0, kNavigationMoving));
    EXPECT_FALSE(EdgesHidden(true, 1, kNavigationStopped));
    EXPECT_FALSE(EdgesHidden(true, 1, kNavigationIdle));
    EXPECT_TRUE(EdgesHidden(true, 1, kNavigationMoving));
    EXPECT_TRUE(EdgesHidden(true, 2, kNavigationIdle));
    EXPECT_FALSE(EdgesHidden(false, 2, kNavigationMoving));  // faces are never edges
}

TEST(CullingRules, LevelVisibility) {
    const std::uint16_t last[] = {1, 2};
    EXPECT_FALSE(EveryLevelRetired(last, 2, 0));
    EXPECT_FALSE(EveryLevelRetired(last, 2, 2));
    EXPECT_TRUE(EveryLevelRetired(last, 2, 3));
    EXPECT_FALSE(EveryLevelRetired(nullptr, 0, 3));
}

// Small entities retire as a whole; large ones are held at the last level
// where some part still has faces, so that nothing large vanishes.
TEST(CullingRules, OnlySmallEntitiesRetireAsAWhole) {
    const std::uint16_t last[] = {1, 2};
    struct Case {
        unsigned level;
        double pixels;
        bool skip, hold;
        unsigned holdLevel;
    } cases[] = {
        {2, 5, false, false, 0},     // level 2 still has faces: drawn as chosen
        {3, 5, true, false, 0},      // everything retired, a few pixels: skipped
        {3, 31.9, true, false, 0},
        {3, 32, false, true, 2},     // large: held at level 2
        {3, 2000, false, true, 2},   // a terrain filling the view
    };
    for (const Case& c : cases) {
        const LevelChoice choice = ChooseLevel(last, 2, c.level, c.pixels);
        EXPECT_EQ(choice.skip, c.skip) << c.level << " " << c.pixels;
        EXPECT_EQ(choice.hold, c.hold) << c.level << " " << c.pixels;
        if (c.hold) EXPECT_EQ(choice.holdLevel, c.holdLevel);
    }
    EXPECT_FALSE(ChooseLevel(nullptr, 0, 3, 1).skip);
}

}  // namespace
