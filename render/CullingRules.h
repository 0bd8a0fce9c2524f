// The per-entity decisions of the culling callback, free of the engine: the
// size thresholds, the projected size, the occlusion probe points, the edge
// mode and the level visibility. Called for every entity in every camera
// pass, so nothing here allocates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "NavigationMath.h"

// Polygon reduction setting without any reduction ("1 (no reduction)").
inline constexpr int kNoReductionSetting = 4;

struct CullingThresholds {
    bool cull = false;       // false: no culling at all
    double hide = 0;         // projected diameters (pixels) below this are skipped
    double occlusion = 0;    // below this the occlusion test runs
};

// Still camera (navigation state 0 or 1): 2.5 and 5 pixels. Moving (state 2):
// by the reduction setting 0 … 3: (15, 150), (10, 75), (5, 50), (2.5, 10).
// Setting 4 never culls. Settings outside 0 … 4 count as the nearest one.
CullingThresholds ThresholdsFor(int navigationState, int reductionSetting);

// Projected diameter in pixels of a sphere of `radius` whose centre lies at
// `distance` from the camera: 2r / p with p = 2 × distance × tan(fovY / 2) /
// windowWidth, the size of one pixel there. A centre at the camera is
// infinitely large; without a window width nothing is small.
double ProjectedSize(double radius, double distance, double fovY, int windowWidth);

// The points the occlusion test looks at: the top corner of the box (highest
// y) nearest to the eye, and the midpoint of that corner's vertical edge.
struct OcclusionProbe {
    Vec3 corner;
    Vec3 edgeMiddle;
};
OcclusionProbe OcclusionProbePoints(const Vec3& boxMinimum, const Vec3& boxMaximum, const Vec3& eye);

// Edge mode 2 never shows drawn edges; mode 1 hides them while the camera
// moves (navigation state 2); mode 0 always shows them.
bool EdgesHidden(bool lineMesh, int edgeMode, int navigationState);

// True when every submesh has retired below `level` (its last level with
// faces of its own is lower): nothing of the mesh is worth drawing there.
// A mesh without a list is never retired.
bool EveryLevelRetired(const std::uint16_t* lastLevels, std::size_t count, unsigned level);

// Entities whose projected diameter reaches this many pixels never vanish
// by their level of detail: a large mesh of small triangles (a terrain, a
// chunk of a building) would otherwise leave a hole where it stands.
inline constexpr double kRetireBelowPixels = 32;

// What becomes of an entity at the engine's `level`: drawn there; skipped
// because every submesh has retired below it and the entity is small; or,
// when it is as large as kRetireBelowPixels or more, held at the highest
// level at which some submesh still has faces of its own.
struct LevelChoice {
    bool skip = false;
    bool hold = false;
    unsigned holdLevel = 0;
};
LevelChoice ChooseLevel(const std::uint16_t* lastLevels, std::size_t count, unsigned level, double projectedSize);
