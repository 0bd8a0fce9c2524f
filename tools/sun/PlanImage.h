// The run's samples seen from above, coloured by their hours of sun, with a
// legend: north up, east to the right. Pure pixels; the report writes them.
#pragma once

#include <cstdint>
#include <vector>

struct SunRun;

struct PlanImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // rows top-down, 3 bytes a pixel
};

// Empty (no pixels) when the run has no samples.
PlanImage RenderPlanImage(const SunRun& run);

// The colour of `hours` on the legend's scale from 0 to `most`.
void SunHoursColour(double hours, double most, std::uint8_t rgb[3]);
