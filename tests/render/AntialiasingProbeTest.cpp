/*
 * Checks ShowsProbeColour on RGB byte buffers read back from a window: a buffer counts as showing
 * the probe only when it is non-empty and every pixel is the probe colour, give or take rounding.
 */
#include <gtest/gtest.h>

#include "AntialiasingProbe.h"

TEST(AntialiasingProbe, OnlyTheProbeColourEverywhereCountsAsShown) {
    const std::vector<std::uint8_t> probe{kProbeRed, kProbeGreen, kProbeBlue};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> pixels;
        bool shown;
    } cases[] = {
        {"the colour", {64, 128, 192, 64, 128, 192}, true},
        {"within rounding", {70, 122, 199, 58, 134, 186}, true},
        {"a black window", {0, 0, 0, 0, 0, 0}, false},
        {"one black pixel of two", {64, 128, 192, 0, 0, 0}, false},
        {"another colour", {192, 128, 64}, false},
        {"nothing read", {}, false},
    };
    // One black pixel out of two is enough to fail the check.
    for (const Case& c : cases) EXPECT_EQ(ShowsProbeColour(c.pixels), c.shown) << c.what;
}
