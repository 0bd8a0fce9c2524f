/*
 * Conversions between the 27 table speeds, the slider positions and the value label.
 */
#include "TimeScaleTable.h"

#include <algorithm>

#include "CNumberText.h"

const std::array<float, kTimeScaleSteps> kTimeScaleTable = {
    -7200, -3600, -1800, -900, -600, -300, -180, -60, -30, -10, -5, -2, -1, 0,
    1,     2,     5,     10,   30,   60,   180,  300, 600, 900, 1800, 3600, 7200,
};

std::optional<int> TimeScaleSliderPosition(double timeScale) {
    for (int position = 0; position < kTimeScaleSteps; ++position)
        if (kTimeScaleTable[static_cast<std::size_t>(position)] >= timeScale) return position;
    return std::nullopt;
}

float TimeScaleAtPosition(int position) {
    // Out-of-range positions clamp: -3 gives -7200, and 40 gives 7200.
    return kTimeScaleTable[static_cast<std::size_t>(std::clamp(position, 0, kTimeScaleSteps - 1))];
}

std::string FormatTimeScaleLabel(double timeScale) { return FormatC("%0.1f", timeScale); }
