// The CPU softening of a cached shadow map: two passes of a 3-tap filter
// (1/4, 1/2, 1/4) along rows, each writing its result transposed, so that the
// second pass blurs the other direction and restores the orientation. Both
// channels (depth and depth squared) are filtered independently.
#pragma once

#include <cstddef>
#include <vector>

// `pixels` holds width × height pixels of two floats, row by row. At the
// ends of a row the missing neighbour is the pixel itself.
void BlurShadowMap(std::vector<float>& pixels, std::size_t width, std::size_t height);

// One pass: filters every row of `source` (width × height) and writes row i
// as column i of `target` (height × width).
void BlurRowsTransposed(const float* source, float* target, std::size_t width, std::size_t height);
