/*
 * Builds axis-aligned test boxes as triangle buffers and as OBJ text, and finds sun intervals
 * without the tool under test. Both writers take corners from Corners and triangles from kFaces,
 * so the buffers and the OBJ files hold the same twelve triangles per box in the same order.
 * FindIntervals samples a predicate on SceneSun::At, and SunRule builds that predicate from
 * altitude, facing and RayHitsBoxes.
 */
#include "SunGeometry.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "SunExposure.h"

namespace {
// Two triangles per face, as indices into the Corners order; {0, 2, 1} is half of the bottom face,
// and its normal points towards -y.
const int kFaces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                           {3, 7, 6}, {3, 6, 2}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};

void Corners(const TestBox& b, float c[8][3]) {
    for (int i = 0; i < 8; ++i) {
        // Bottom ring 0..3 (y min), top ring 4..7 (y max), counter-clockwise seen from above.
        const int ring = i % 4;
        // Ring 0 is (min x, max z), 1 is (max x, max z), 2 is (max x, min z) and 3 is (min x, min
        // z).
        c[i][0] = (ring == 1 || ring == 2) ? b.max[0] : b.min[0];
        c[i][1] = i < 4 ? b.min[1] : b.max[1];
        c[i][2] = (ring == 2 || ring == 3) ? b.min[2] : b.max[2];
    }
}
}  // namespace

void AddBoxTriangles(const TestBox& box, std::vector<float>& vertices, std::vector<std::uint32_t>& triangles) {
    float c[8][3];
    Corners(box, c);
    // Vertices are flat x, y, z triples, so after one box (24 floats) the next box's indices start
    // at 8.
    const std::uint32_t first = std::uint32_t(vertices.size() / 3);
    for (auto& corner : c) vertices.insert(vertices.end(), {corner[0], corner[1], corner[2]});
    for (auto& f : kFaces) triangles.insert(triangles.end(), {first + f[0], first + f[1], first + f[2]});
}

std::string BoxesObj(const std::vector<TestBox>& boxes) {
    std::string text;
    // OBJ indices count from 1 across the whole file, so the second box's faces use 9 to 16.
    int base = 1;
    char line[128];
    for (const TestBox& box : boxes) {
        float c[8][3];
        Corners(box, c);
        for (auto& corner : c) {
            std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", corner[0], corner[1], corner[2]);
            text += line;
        }
        for (auto& f : kFaces) {
            std::snprintf(line, sizeof line, "f %d %d %d\n", base + f[0], base + f[1], base + f[2]);
            text += line;
        }
        base += 8;
    }
    return text;
}

std::vector<SunInterval> FindIntervals(SceneSun& sun, const SunDate& date, double from, double to,
                                       const std::function<bool(const SunSight&)>& lit) {
    auto at = [&](double s) { return lit(sun.At(date, s)); };
    std::vector<SunInterval> intervals;
    bool state = at(from);
    double start = from;
    const double step = 15.0;
    for (double t = from; t < to;) {
        const double next = std::min(to, t + step);
        const bool nextState = at(next);
        if (nextState != state) {
            double lo = t, hi = next;
            // lo keeps the old state and hi the new one; a 15 s bracket needs 11 halvings to fall
            // under 0.01 s.
            while (hi - lo > 0.01) {
                const double mid = (lo + hi) / 2;
                if (at(mid) == state) lo = mid;
                else hi = mid;
            }
            const double change = (lo + hi) / 2;
            // Leaving the light closes the open interval; entering it only records where the next
            // interval starts.
            if (state) intervals.push_back({start, change});
            else start = change;
            state = nextState;
        }
        t = next;
    }
    if (state) intervals.push_back({start, to});
    return intervals;
}

double TotalSeconds(const std::vector<SunInterval>& intervals) {
    double total = 0;
    for (const SunInterval& i : intervals) total += i.end - i.start;
    return total;
}

bool RayHitsBoxes(const double origin[3], const double direction[3], const std::vector<TestBox>& boxes) {
    for (const TestBox& b : boxes) {
        // near starts at 0, so only hits ahead of the origin count.
        double near = 0, far = std::numeric_limits<double>::infinity();
        bool miss = false;
        for (int a = 0; a < 3 && !miss; ++a) {
            if (direction[a] == 0) {
                miss = origin[a] < b.min[a] || origin[a] > b.max[a];
                continue;
            }
            double t0 = (b.min[a] - origin[a]) / direction[a], t1 = (b.max[a] - origin[a]) / direction[a];
            if (t0 > t1) std::swap(t0, t1);
            near = std::max(near, t0);
            far = std::min(far, t1);
            miss = near > far;
        }
        if (!miss) return true;
    }
    return false;
}

std::function<bool(const SunSight&)> SunRule(const float position[3], const float normal[3],
                                             const std::vector<TestBox>& boxes) {
    double origin[3], n[3];
    for (int i = 0; i < 3; ++i) {
        // The lift keeps a point lying on a box face, such as the wall's south face, from being
        // hit by its own box at t = 0.
        origin[i] = position[i] + double(kRayOffsetMetres) * normal[i];
        n[i] = normal[i];
    }
    return [=](const SunSight& s) {
        // Written as !(x > 0) so that a NaN altitude also counts as no sun.
        if (!(s.apparentAltitude > 0)) return false;
        if (n[0] * s.direction[0] + n[1] * s.direction[1] + n[2] * s.direction[2] <= 0) return false;
        return !RayHitsBoxes(origin, s.direction, boxes);
    };
}
