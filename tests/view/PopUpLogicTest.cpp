// The pure rules behind the navigation pop-ups: placement at the pointer,
// eye-height clamping and stepping, the field-of-view slider in whole
// degrees, and the time-scale table.
#include <gtest/gtest.h>

#include <cmath>

#include "EyeHeightRules.h"
#include "FovSliderMapping.h"
#include "PopUpPlacement.h"
#include "TimeScaleTable.h"

namespace {

TEST(PopUpPlacement, BottomLeftCornerAtThePointerInsideTheScreen) {
    const PixelRect screen{0, 0, 1280, 1024};
    struct Case {
        int x, y, expectX, expectY;
    } cases[] = {
        {600, 1000, 600, 1000 - 47},  // the usual case: just above a status-line field
        {600, 20, 600, 0},            // near the top: pushed down onto the screen
        {1250, 500, 1280 - 136, 453}, // near the right edge: pushed left
        {-50, 500, 0, 453},           // left of the screen
    };
    for (const Case& c : cases) {
        const PixelRect placed = PlacePopUpAtPointer(c.x, c.y, 136, 47, screen);
        EXPECT_EQ(placed.x, c.expectX) << c.x << "," << c.y;
        EXPECT_EQ(placed.y, c.expectY) << c.x << "," << c.y;
        EXPECT_EQ(placed.width, 136);
        EXPECT_EQ(placed.height, 47);
    }
}

TEST(PopUpPlacement, SecondDisplayAndUnknownScreen) {
    // A display to the right of the first one, with a panel at its top.
    const PixelRect second{1280, 30, 1920, 1050};
    const PixelRect placed = PlacePopUpAtPointer(2000, 40, 200, 40, second);
    EXPECT_EQ(placed.x, 2000);
    EXPECT_EQ(placed.y, 30);
    // Without a known screen the rule alone applies, even off screen.
    const PixelRect bare = PlacePopUpAtPointer(10, 5, 200, 40, PixelRect{});
    EXPECT_EQ(bare.x, 10);
    EXPECT_EQ(bare.y, -35);
}

TEST(EyeHeightRules, TypedHeightsAreClampedToTheSceneAndTheMinimum) {
    const EyeHeightLimits limits{0.5, 0.25, 6.0};  // scene 6 m high: at most 60 m
    struct Case {
        double typed, expected;
    } cases[] = {
        {1.5, 1.5}, {60, 60}, {60.001, 60}, {1000, 60}, {0.5, 0.5}, {0.2, 0.5}, {0, 0.5},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ClampTypedEyeHeight(c.typed, limits), c.expected) << c.typed;
}

TEST(EyeHeightRules, UpperLimitWinsOverTheMinimumAndAnUnknownSceneHasNone) {
    // A flat scene 2 cm high: ten times it is below the minimum; the upper
    // limit applies first and the minimum is not checked after it.
    EXPECT_DOUBLE_EQ(ClampTypedEyeHeight(3, EyeHeightLimits{0.5, 0.25, 0.02}), 0.2);
    // An empty scene (no bounding box) must not force every height to 0.
    EXPECT_DOUBLE_EQ(ClampTypedEyeHeight(25, EyeHeightLimits{0.5, 0.25, 0}), 25);
    EXPECT_DOUBLE_EQ(ClampTypedEyeHeight(0.1, EyeHeightLimits{0.5, 0.25, 0}), 0.5);
}

TEST(EyeHeightRules, SpinMovesFromTheNearestStep) {
    const EyeHeightLimits limits{0.5, 0.25, 6.0};
    struct Case {
        double height, down, up;
    } cases[] = {
        {1.6, 1.25, 1.75},   // 6.4 steps counts as 6
        {1.5, 1.25, 1.75},   // exactly 6 steps
        {1.63, 1.5, 2.0},    // 6.52 steps rounds half up to 7
        {0.6, 0.5, 0.75},    // 2 steps down to 0.25, raised to the minimum
        {59.9, 59.75, 60},   // 240 steps; up to 60.25, lowered to ten times the scene
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(EyeHeightStepDown(c.height, limits), c.down) << c.height;
        EXPECT_DOUBLE_EQ(EyeHeightStepUp(c.height, limits), c.up) << c.height;
    }
}

TEST(EyeHeightRules, EachSpinDirectionChecksOnlyItsOwnLimit) {
    // Below the minimum, up is not raised to it; above the top, down is not lowered to it.
    const EyeHeightLimits limits{1.0, 0.25, 1.0};  // at most 10 m
    EXPECT_DOUBLE_EQ(EyeHeightStepUp(0.25, limits), 0.5);
    EXPECT_DOUBLE_EQ(EyeHeightStepDown(20, limits), 19.75);
}

TEST(EyeHeightRules, AStepThatIsNotPositiveLeavesTheHeight) {
    for (double step : {0.0, -1.0, std::nan("")}) {
        const EyeHeightLimits limits{0.5, step, 6.0};
        EXPECT_DOUBLE_EQ(EyeHeightStepDown(1.6, limits), 1.6) << step;
        EXPECT_DOUBLE_EQ(EyeHeightStepUp(1.6, limits), 1.6) << step;
    }
}

TEST(FovSliderMapping, WholeDegreesTruncatedAndLabelWithOneDecimal) {
    const double kPi = 3.14159265358979323846;
    struct Case {
        double degrees;
        int position;
        const char* label;
    } cases[] = {
        {45.9, 45, "45.9"}, {60, 60, "60.0"}, {1, 1, "1.0"}, {150, 150, "150.0"},
        {0.5, 1, "0.5"},    // below the slider's range
        {170, 150, "170.0"},  // above it
    };
    for (const Case& c : cases) {
        const float radians = static_cast<float>(c.degrees / 180 * kPi);
        EXPECT_EQ(FovSliderPosition(radians), c.position) << c.degrees;
        EXPECT_EQ(FormatFovLabel(radians), c.label) << c.degrees;
    }
}

TEST(FovSliderMapping, EveryPositionComesBackThroughTheStoredFloat) {
    for (int position = kFovSliderMin; position <= kFovSliderMax; ++position) {
        const float stored = static_cast<float>(FovFromSliderPosition(position));
        EXPECT_EQ(FovSliderPosition(stored), position);
        EXPECT_NEAR(FovDegrees(stored), position, 1e-5);
    }
    EXPECT_EQ(FormatFovLabel(static_cast<float>(FovFromSliderPosition(46))), "46.0");
}

TEST(TimeScaleTable, TwentySevenSpeedsSymmetricAroundTheStop) {
    ASSERT_EQ(kTimeScaleTable.size(), 27u);
    EXPECT_EQ(kTimeScaleTable[0], -7200);
    EXPECT_EQ(kTimeScaleTable[kTimeScaleStopPosition], 0);
    EXPECT_EQ(kTimeScaleTable[26], 7200);
    for (int i = 1; i <= 13; ++i) EXPECT_EQ(kTimeScaleTable[13 + i], -kTimeScaleTable[13 - i]) << i;
    for (int i = 1; i < 27; ++i) EXPECT_LT(kTimeScaleTable[i - 1], kTimeScaleTable[i]) << i;
}

TEST(TimeScaleTable, SliderPositionIsTheFirstSpeedNotBelowTheScale) {
    struct Case {
        double scale;
        std::optional<int> position;
    } cases[] = {
        {0, 13}, {1, 14}, {1.5, 15}, {-7200, 0}, {-10000, 0}, {-1.5, 12}, {7200, 26}, {7200.5, std::nullopt},
        {3600, 25},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeScaleSliderPosition(c.scale), c.position) << c.scale;
}

TEST(TimeScaleTable, SpeedsAndLabels) {
    EXPECT_EQ(TimeScaleAtPosition(25), 3600);
    EXPECT_EQ(TimeScaleAtPosition(-3), -7200);
    EXPECT_EQ(TimeScaleAtPosition(40), 7200);
    EXPECT_EQ(FormatTimeScaleLabel(-7200), "-7200.0");
    EXPECT_EQ(FormatTimeScaleLabel(0), "0.0");
    EXPECT_EQ(FormatTimeScaleLabel(1.25), "1.2");
}

}  // namespace
