// Shared by the sun tests: boxes as triangles, the same boxes as an OBJ
// file, and the sun's intervals found independently by root-finding on the
// engine's apparent sun.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SceneSun.h"

struct TestBox {
    float min[3], max[3];
};

// Twelve triangles per box, wound outward.
void AddBoxTriangles(const TestBox& box, std::vector<float>& vertices, std::vector<std::uint32_t>& triangles);
std::string BoxesObj(const std::vector<TestBox>& boxes);

// Whether the ray from `origin` along `direction` meets any of the boxes:
// the slab test on the boxes themselves, not on their triangles.
bool RayHitsBoxes(const double origin[3], const double direction[3], const std::vector<TestBox>& boxes);

// The test's own rule of sun: above the horizon, facing, no box on the way
// from the point lifted by the tool's offset along its normal.
std::function<bool(const SunSight&)> SunRule(const float position[3], const float normal[3],
                                             const std::vector<TestBox>& boxes);

struct SunInterval {
    double start = 0, end = 0;  // local clock seconds after midnight
};

// Where `lit` holds between `from` and `to` seconds of the day: a scan every
// 15 s, each change refined by bisection to 0.01 s.
std::vector<SunInterval> FindIntervals(SceneSun& sun, const SunDate& date, double from, double to,
                                       const std::function<bool(const SunSight&)>& lit);
double TotalSeconds(const std::vector<SunInterval>& intervals);
