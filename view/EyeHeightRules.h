// How the eye-height pop-up changes the eye height: typed values are kept
// between the scene's lower limit and ten times the scene's height, and the
// spin arrows move in whole steps of the scene's eye-height step.
#pragma once

struct EyeHeightLimits {
    double minEyeHeight = 0.5;  // the scene's lowest eye height (metres)
    double step = 4;            // the spin step (metres)
    double sceneHeight = 0;     // y extent of the scene's bounding box; 0 or less: unknown
};

// A typed height: above ten times the scene height it becomes ten times the
// scene height, otherwise below the minimum it becomes the minimum. Without a
// known scene height there is no upper limit (an empty scene would otherwise
// force every height to 0).
double ClampTypedEyeHeight(double metres, const EyeHeightLimits& limits);

// The step count of a height: height / step rounded half up.
double EyeHeightStepCount(double metres, double step);

// One step below the height's nearest step, raised to the minimum. A step
// that is not positive leaves the height unchanged.
double EyeHeightStepDown(double metres, const EyeHeightLimits& limits);

// One step above the height's nearest step, lowered to ten times the scene
// height when that is known. A step that is not positive leaves the height unchanged.
double EyeHeightStepUp(double metres, const EyeHeightLimits& limits);
