#pragma once

#include "atmosphere/BackendExports.h"
#include "atmosphere/Precipitation.h"
#include "atmosphere/Vector3.h"

#include <vector>

namespace Welkin {

// Builds the camera-facing streak quads of falling drops (rain and sleet): each
// drop is drawn as the trace it leaves during one exposure, its picture taken
// from an atlas of `columns` x `rows` cells (oscillation by view angle).
struct StreakQuads {
    int columns = 10, rows = 1;
    double widthMultiplier = 1.0;
    double exposureSeconds = 0.0;    // 0: the frame's duration
    bool cameraCoordinates = false;  // streaks relative to the moving camera
    double constantAlpha = 0.0;      // > 0: every streak this opaque
    double alphaThreshold = 0.01;
    double brightness = 1.0;
    const double* rowSines = nullptr;     // rows values: the view elevation each row was made for
    const double* normalizers = nullptr;  // rows x columns brightness factors, or null for 1

    // Appends at most `budget` quads; returns the number appended.
    int Append(const PrecipitationView& view, const ParticleVolume& volume,
               const std::vector<Precipitation::SizeClass>& classes, const Vector3& wind, const Vector3& down,
               double nearClip, double radius, int budget, std::vector<WelkinVertex>& out) const;

    // Row whose elevation sine is nearest to |sine|.
    static int NearestRow(const double* rowSines, int rows, double sine);
};

}  // namespace Welkin
