/*
 * Softens an interleaved two-channel shadow map in place: the first pass filters the map's rows
 * into a temporary transposed buffer, and the second pass filters that buffer's rows (the map's
 * columns) back into the map.
 */
#include "ShadowMapBlur.h"

void BlurRowsTransposed(const float* source, float* target, std::size_t width, std::size_t height) {
    constexpr std::size_t kChannels = 2;
    for (std::size_t row = 0; row < height; ++row) {
        const float* in = source + row * width * kChannels;
        for (std::size_t x = 0; x < width; ++x) {
            // At an edge the pixel stands in for its missing neighbour, so the edge pixel weighs
            // 0.75 and its neighbour 0.25; with width 1 the pixel is unchanged.
            const std::size_t left = x == 0 ? x : x - 1;
            const std::size_t right = x + 1 == width ? x : x + 1;
            float* out = target + (x * height + row) * kChannels;
            for (std::size_t c = 0; c < kChannels; ++c)
                out[c] = 0.25f * in[left * kChannels + c] + 0.5f * in[x * kChannels + c] +
                         0.25f * in[right * kChannels + c];
        }
    }
}

void BlurShadowMap(std::vector<float>& pixels, std::size_t width, std::size_t height) {
    // An empty size or a buffer too short for the size leaves the pixels untouched.
    if (width == 0 || height == 0 || pixels.size() < width * height * 2) return;
    std::vector<float> transposed(width * height * 2);
    BlurRowsTransposed(pixels.data(), transposed.data(), width, height);
    // The buffer is height × width, so the sizes are swapped for the pass back.
    BlurRowsTransposed(transposed.data(), pixels.data(), height, width);
}
