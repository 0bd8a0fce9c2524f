// The CPU blur of cached shadow maps: a separable 1/4, 1/2, 1/4 filter with
// the edge pixel standing in for its missing neighbour, both channels apart.
#include <gtest/gtest.h>

#include <vector>

#include "ShadowMapBlur.h"

namespace {
// Two-channel image from one value per pixel (second channel = value × 10).
std::vector<float> Image(const std::vector<float>& values) {
    std::vector<float> pixels;
    for (float v : values) {
        pixels.push_back(v);
        pixels.push_back(v * 10);
    }
    return pixels;
}
}  // namespace

TEST(ShadowMapBlur, FiltersRowsThenColumnsWithTheEdgeRule) {
    struct Case {
        const char* name;
        std::size_t width, height;
        std::vector<float> in, out;
    };
    const Case cases[] = {
        // One row: (3p0 + p1)/4 at the ends; a single row's columns keep it.
        {"row", 3, 1, {0, 4, 8}, {1, 4, 7}},
        // One column: the second pass filters it.
        {"column", 1, 3, {0, 4, 8}, {1, 4, 7}},
        // A single pixel stays itself.
        {"pixel", 1, 1, {5}, {5}},
        // A point in the middle spreads as the outer product of (1, 2, 1)/4.
        {"point", 3, 3, {0, 0, 0, 0, 16, 0, 0, 0, 0}, {1, 2, 1, 2, 4, 2, 1, 2, 1}},
        // A non-square map keeps its orientation after the two transposes.
        {"wide", 4, 2, {0, 0, 0, 8, 0, 0, 0, 8}, {0, 0, 2, 6, 0, 0, 2, 6}},
        // A constant map is unchanged, edges included.
        {"flat", 2, 3, {3, 3, 3, 3, 3, 3}, {3, 3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        std::vector<float> pixels = Image(c.in);
        BlurShadowMap(pixels, c.width, c.height);
        const std::vector<float> expected = Image(c.out);
        ASSERT_EQ(pixels.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < pixels.size(); ++i) EXPECT_FLOAT_EQ(pixels[i], expected[i]) << c.name << " " << i;
    }
}

TEST(ShadowMapBlur, OnePassWritesRowsAsColumns) {
    // 3 × 2 source; row 0 becomes column 0 of the 2 × 3 target.
    const std::vector<float> source = Image({0, 4, 8, 4, 4, 4});
    std::vector<float> target(source.size());
    BlurRowsTransposed(source.data(), target.data(), 3, 2);
    const std::vector<float> expected = Image({1, 4, 4, 4, 7, 4});
    for (std::size_t i = 0; i < target.size(); ++i) EXPECT_FLOAT_EQ(target[i], expected[i]) << i;
}
