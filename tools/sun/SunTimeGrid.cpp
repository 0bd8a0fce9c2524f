#include "SunTimeGrid.h"

#include <algorithm>
#include <cmath>

SunTimeGrid MakeSunTimeGrid(double hourFrom, double hourTo, double stepMinutes, double finestSeconds) {
    SunTimeGrid grid;
    grid.startSeconds = hourFrom * 3600.0;
    grid.lengthSeconds = (hourTo - hourFrom) * 3600.0;
    // A hair of tolerance, so that 24 h in steps of 5 min is 288 steps, not 289.
    grid.coarseSteps = std::max(1L, long(std::ceil(grid.lengthSeconds / (stepMinutes * 60.0) - 1e-9)));
    while (grid.StepSeconds() / double(grid.TicksPerStep()) > finestSeconds && grid.halvings < 30) ++grid.halvings;
    return grid;
}
