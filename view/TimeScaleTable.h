// The time-scale pop-up's slider picks one of 27 speeds of the scene clock
// (simulated seconds per real second); position 13 stops the clock.
#pragma once

#include <array>
#include <optional>
#include <string>

constexpr int kTimeScaleSteps = 27;
constexpr int kTimeScaleStopPosition = 13;

extern const std::array<float, kTimeScaleSteps> kTimeScaleTable;

// The first position whose speed is not below `timeScale`; none when the
// time scale is above the fastest speed (the slider then stays where it is).
std::optional<int> TimeScaleSliderPosition(double timeScale);

// The speed of a slider position; positions outside the table are brought
// to its nearest end.
float TimeScaleAtPosition(int position);

// The value text beside the slider: one decimal ("-7200.0").
std::string FormatTimeScaleLabel(double timeScale);
