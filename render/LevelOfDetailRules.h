// The decisions behind the generated levels of detail, free of the engine:
// the switch distances of a mesh and the faces each level keeps.
//
// A level i ≥ 1 drops every primitive that would be narrower than two pixels
// at its switch distance D[i] on a 1600-pixel-wide view with a 60° field of
// view. D[i] is chosen so that a given fraction of the mesh's primitives (the
// smallest ones) is dropped there.
#pragma once

#include <cstdint>
#include <vector>

// Width of two pixels per unit of distance on a 1600-pixel-wide view with a
// 60° field of view: tan 30° × 2 × 2 / 1600.
inline constexpr double kTwoPixelsPerDistance = 2.3094 / 1600.0;
// The switch distance is pushed out by 1 % so that the primitive that sets it
// is itself below two pixels there.
inline constexpr double kLodDistanceMargin = 1.01;

// The switch distances D of a mesh, starting with 0 for the full level. `sizes`
// are the areas of all its triangles (or, with `lines`, the lengths of all its
// segments), in any order; for each fraction f (ascending) the k-th smallest
// size a, k = ceil(f × count), gives D = √(2a) / kTwoPixelsPerDistance × 1.01
// (segments: a / kTwoPixelsPerDistance × 1.01). Without primitives only the
// full level exists.
std::vector<double> LodDistanceList(std::vector<double> sizes, bool lines, const std::vector<double>& fractions);

// The face lists of one submesh at levels 1 … |D| − 1.
struct LevelFaceLists {
    // levels[i - 1]: the vertex indices of level i, whole primitives (3 per
    // triangle, 2 per segment) in their original order.
    std::vector<std::vector<std::uint32_t>> levels;
    // The highest level at which the submesh still has faces of its own; 0
    // when it has none beyond the full level.
    std::uint16_t lastLevel = 0;
};

// `indices` holds whole primitives (3 or 2 indices each) and `sizes` the area
// or length of each. At level i with g = D[i] × kTwoPixelsPerDistance a
// triangle is kept when g² / 2 < its area, a segment when g < its length.
// From the highest level down, every level left empty receives the
// submesh's smallest primitive (the first of equal ones), up to the first
// level that has faces of its own, which is `lastLevel`. A submesh without
// primitives gets empty lists.
LevelFaceLists BuildLevelFaceLists(const std::vector<std::uint32_t>& indices, const std::vector<double>& sizes,
                                   bool lines, const std::vector<double>& distances);

// Area of the triangle a, b, c (3 coordinates each).
double TriangleArea(const float* a, const float* b, const float* c);
// Length of the segment a, b.
double SegmentLength(const float* a, const float* b);
