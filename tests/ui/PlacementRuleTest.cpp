/*
 * Checks DecidePlacement, which turns a stored window rectangle into a position and, for a
 * resizable window, a size. One parameterised test runs a table of cases against the shared
 * defaults 650, 202, 300 × 400 and a 100 × 120 minimum. A plain test checks the main frame's 320 ×
 * 240 minimum.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "PlacementRule.h"

namespace {

// One table row: the stored rectangle, whether it lies on a display, whether the window is
// resizable, and the decision expected. `what` names the row in failure output.
struct PlacementCase {
    const char* what;
    PixelRect stored;
    bool onDisplay;
    bool resizable;
    PlacementDecision expected;
};

const PixelRect kDefaults{650, 202, 300, 400};
const int kMinWidth = 100;
const int kMinHeight = 120;

// gtest prints a parameter through this overload, so a failing row shows its description instead
// of raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.what; }

class PlacementRuleTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementRuleTest, Decides) {
    const PlacementCase& c = GetParam();
    const PlacementDecision d = DecidePlacement(c.stored, c.onDisplay, kDefaults, kMinWidth, kMinHeight, c.resizable);
    EXPECT_EQ(d.x, c.expected.x) << c.what;
    EXPECT_EQ(d.y, c.expected.y) << c.what;
    EXPECT_EQ(d.applySize, c.expected.applySize) << c.what;
    // Fixed-size rows expect applySize false with zero width and height, and those two values are
    // then not compared.
    if (c.expected.applySize) {
        EXPECT_EQ(d.width, c.expected.width) << c.what;
        EXPECT_EQ(d.height, c.expected.height) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementRuleTest,
    ::testing::Values(
        PlacementCase{"stored placement on a display, resizable", {10, 20, 500, 600}, true, true, {10, 20, true, 500, 600}},
        PlacementCase{"stored placement on a display, fixed size: position only", {10, 20, 500, 600}, true, false, {10, 20, false, 0, 0}},
        PlacementCase{"off every display, resizable: the default rectangle", {5000, 20, 500, 600}, false, true, {650, 202, true, 300, 400}},
        PlacementCase{"off every display, fixed size: the default position", {5000, 20, 500, 600}, false, false, {650, 202, false, 0, 0}},
        PlacementCase{"width below the minimum: both become the minimum", {10, 20, 50, 600}, true, true, {10, 20, true, 100, 120}},
        PlacementCase{"height below the minimum: both become the minimum", {10, 20, 500, 119}, true, true, {10, 20, true, 100, 120}},
        PlacementCase{"exactly the minimum is kept", {10, 20, 100, 120}, true, true, {10, 20, true, 100, 120}},
        PlacementCase{"negative position on a display is kept", {-300, -10, 400, 400}, true, true, {-300, -10, true, 400, 400}}));

TEST(PlacementRule, MainFrameBelowMinimumWidth) {
    // The main frame: minimum 320 x 240, a stored width of 200 restores 320 x 240 whatever the height.
    const PlacementDecision d = DecidePlacement({0, 0, 200, 900}, true, {0, 0, 640, 480}, 320, 240, true);
    EXPECT_EQ(d.width, 320);
    EXPECT_EQ(d.height, 240);
}

}  // namespace
