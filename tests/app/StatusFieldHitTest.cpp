#include <gtest/gtest.h>

#include <vector>

#include "StatusFieldHit.h"

// Fields as a status line lays them out: side by side with a gap, the first
// one variable.
TEST(StatusFieldAt, FindsTheFieldUnderThePoint) {
    const std::vector<PixelRect> fields = {{2, 2, 100, 20}, {104, 2, 150, 20}, {256, 2, 120, 20}};
    struct Case {
        int x, y, expected;
    };
    const Case cases[] = {
        {2, 2, 0},    {101, 21, 0},  // corners inside
        {102, 10, -1},               // the right edge is outside, and so is the gap
        {104, 10, 1}, {253, 10, 1}, {256, 10, 2}, {375, 10, 2},
        {376, 10, -1}, {50, 1, -1},  {50, 22, -1}, {-5, 10, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusFieldAt(fields, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(StatusFieldAt, FirstMatchWinsWhereFieldsOverlap) {
    const std::vector<PixelRect> fields = {{0, 0, 50, 10}, {40, 0, 50, 10}};
    EXPECT_EQ(StatusFieldAt(fields, 45, 5), 0);
    EXPECT_EQ(StatusFieldAt(fields, 55, 5), 1);
    EXPECT_EQ(StatusFieldAt({}, 0, 0), -1);
}
