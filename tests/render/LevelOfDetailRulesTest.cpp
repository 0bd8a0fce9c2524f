/*
 * Tests how primitive sizes become level-of-detail switch distances and per-level face lists.
 * LodDistanceList sorts the triangle areas or segment lengths and, for each fraction, takes the
 * k-th smallest, where k = ceil(fraction × count). It turns that size into a width (√(2 × area),
 * or the length itself) and scales it by kFactor, with a leading 0 for the full level.
 * BuildLevelFaceLists keeps, at each level, the primitives wider than that level's width × 1.01. A
 * level left empty gets back the smallest primitive, and lastLevel is the last level that still
 * has faces of its own.
 */
#include "LevelOfDetailRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Three items give k = 1, 2, 3; four give k = 2, 3, 4.
const std::vector<double> kFractions = {1.0 / 3.0, 2.0 / 3.0, 1.0};
// 1600 / 2.3094 × 1.01: the distance factor of a two-pixel width.
constexpr double kFactor = 699.7488525;

TEST(LevelOfDetailRules, DistancesOfTrianglesComeFromTheKthSmallestArea) {
    // Right triangles with legs 1, 2 and 4: areas 0.5, 2 and 8, given unsorted.
    const std::vector<double> d = LodDistanceList({8, 0.5, 2}, false, kFractions);
    // There is one more distance than there are fractions: entry 0 belongs to the full level.
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0], 0);
    EXPECT_NEAR(d[1], 1 * kFactor, 1e-3);  // √(2 × 0.5)
    EXPECT_NEAR(d[2], 2 * kFactor, 1e-3);  // √(2 × 2)
    EXPECT_NEAR(d[3], 4 * kFactor, 1e-3);  // √(2 × 8)
}

TEST(LevelOfDetailRules, DistancesOfSegmentsComeFromTheKthShortestLength) {
    // Four segments: k = ceil(4/3) = 2, ceil(8/3) = 3, 4.
    const std::vector<double> d = LodDistanceList({6, 1, 3, 2}, true, kFractions);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_NEAR(d[1], 2 * kFactor, 1e-3);
    EXPECT_NEAR(d[2], 3 * kFactor, 1e-3);
    EXPECT_NEAR(d[3], 6 * kFactor, 1e-3);
}

TEST(LevelOfDetailRules, AMeshWithoutPrimitivesHasOnlyTheFullLevel) {
    EXPECT_EQ(LodDistanceList({}, false, kFractions), std::vector<double>{0});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN size leaves the same single level as having no primitives at all.
    EXPECT_EQ(LodDistanceList({nan}, false, kFractions), std::vector<double>{0});
}

TEST(LevelOfDetailRules, EachLevelKeepsWhatIsWiderThanTwoPixelsAndTheLastEmptyOnesGetTheSmallest) {
    // Triangles 0, 1, 2 with areas 2, 0.5, 8 (indices 0-8).
    const std::vector<std::uint32_t> indices = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<double> areas = {2, 0.5, 8};
    const std::vector<double> d = LodDistanceList(areas, false, kFractions);
    // Sizes run in index order, so areas[i] belongs to indices 3i to 3i + 2.
    const LevelFaceLists lists = BuildLevelFaceLists(indices, areas, false, d);
    ASSERT_EQ(lists.levels.size(), 3u);
    // Level 1: g²/2 = 1.01² × 0.5 = 0.510 drops the 0.5 triangle.
    EXPECT_EQ(lists.levels[0], (std::vector<std::uint32_t>{0, 1, 2, 6, 7, 8}));
    // Level 2: 1.01² × 2 = 2.040 drops the 2 triangle too.
    EXPECT_EQ(lists.levels[1], (std::vector<std::uint32_t>{6, 7, 8}));
    // Level 3 drops everything and receives the smallest triangle.
    EXPECT_EQ(lists.levels[2], (std::vector<std::uint32_t>{3, 4, 5}));
    // Level 3 holds only its returned smallest triangle, so level 2 is the last one with faces of
    // its own.
    EXPECT_EQ(lists.lastLevel, 2);
}

// Distances come from the whole mesh, but the face lists are built per submesh.
TEST(LevelOfDetailRules, ASubmeshOfTinyTrianglesKeepsItsSmallestEverywhereAndRetiresAtTheFullLevel) {
    // The mesh: a tiny submesh (areas 0.5, 0.4) and a large one (four of 8).
    const std::vector<double> tiny = {0.5, 0.4}, large = {8, 8, 8, 8};
    std::vector<double> all = tiny;
    all.insert(all.end(), large.begin(), large.end());
    const std::vector<double> d = LodDistanceList(all, false, kFractions);
    // Sorted 0.4 0.5 8 8 8 8: k = 2, 4, 6.
    EXPECT_NEAR(d[1], std::sqrt(1.0) * kFactor, 1e-3);
    EXPECT_NEAR(d[2], 4 * kFactor, 1e-3);
    // k = 4 and k = 6 both land on area 8, which gives width 4 twice.
    EXPECT_NEAR(d[3], 4 * kFactor, 1e-3);

    const LevelFaceLists small = BuildLevelFaceLists({0, 1, 2, 3, 4, 5}, tiny, false, d);
    // The threshold 1.01² × 0.5 = 0.51 exceeds both areas, so every level receives the 0.4
    // triangle at indices 3 to 5.
    for (const auto& level : small.levels) EXPECT_EQ(level, (std::vector<std::uint32_t>{3, 4, 5}));
    EXPECT_EQ(small.lastLevel, 0);

    const LevelFaceLists big = BuildLevelFaceLists({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, large, false, d);
    EXPECT_EQ(big.levels[0].size(), 12u);
    // At width 4 the threshold 1.01² × 16 / 2 = 8.16 exceeds 8, so all four triangles drop.
    EXPECT_EQ(big.levels[1], (std::vector<std::uint32_t>{0, 1, 2}));  // the first of equal ones
    EXPECT_EQ(big.levels[2], (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(big.lastLevel, 1);
}

TEST(LevelOfDetailRules, BadInput) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> indices;
        std::vector<double> sizes;
        bool lines;
        std::uint16_t lastLevel;
        std::vector<std::uint32_t> everyLevel;  // the list every level has
    };
    const Case cases[] = {
        {"one triangle", {0, 1, 2}, {0.5}, false, 0, {0, 1, 2}},
        {"zero-area triangles", {0, 1, 2, 3, 4, 5}, {0, 0}, false, 0, {0, 1, 2}},
        {"one segment", {4, 7}, {2}, true, 0, {4, 7}},
        {"no primitives", {}, {}, false, 0, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> d = LodDistanceList(c.sizes, c.lines, kFractions);
        const LevelFaceLists lists = BuildLevelFaceLists(c.indices, c.sizes, c.lines, d);
        EXPECT_EQ(lists.lastLevel, c.lastLevel) << c.name;
        // With no primitives the distances are just {0}, so there are no lists and the inner loop
        // checks nothing.
        ASSERT_EQ(lists.levels.size(), d.size() - 1) << c.name;
        for (const auto& level : lists.levels) EXPECT_EQ(level, c.everyLevel) << c.name;
    }
    // Zero-area triangles: every distance is 0.
    EXPECT_EQ(LodDistanceList({0, 0}, false, kFractions), (std::vector<double>{0, 0, 0, 0}));
}

TEST(LevelOfDetailRules, SizesOfPrimitives) {
    const float a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, c[3] = {0, 3, 0}, d[3] = {2, 3, 6};
    // This is a right triangle with legs 2 and 3.
    EXPECT_DOUBLE_EQ(TriangleArea(a, b, c), 3.0);
    EXPECT_DOUBLE_EQ(TriangleArea(a, b, b), 0.0);
    // √(4 + 9 + 36) = 7.
    EXPECT_DOUBLE_EQ(SegmentLength(a, d), 7.0);
}

}  // namespace
