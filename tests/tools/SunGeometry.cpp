#include "SunGeometry.h"

#include <cstdio>

namespace {
const int kFaces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                           {3, 7, 6}, {3, 6, 2}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};

void Corners(const TestBox& b, float c[8][3]) {
    for (int i = 0; i < 8; ++i) {
        // Bottom ring 0..3 (y min), top ring 4..7 (y max), counter-clockwise seen from above.
        const int ring = i % 4;
        c[i][0] = (ring == 1 || ring == 2) ? b.max[0] : b.min[0];
        c[i][1] = i < 4 ? b.min[1] : b.max[1];
        c[i][2] = (ring == 2 || ring == 3) ? b.min[2] : b.max[2];
    }
}
}  // namespace

void AddBoxTriangles(const TestBox& box, std::vector<float>& vertices, std::vector<std::uint32_t>& triangles) {
    float c[8][3];
    Corners(box, c);
    const std::uint32_t first = std::uint32_t(vertices.size() / 3);
    for (auto& corner : c) vertices.insert(vertices.end(), {corner[0], corner[1], corner[2]});
    for (auto& f : kFaces) triangles.insert(triangles.end(), {first + f[0], first + f[1], first + f[2]});
}

std::string BoxesObj(const std::vector<TestBox>& boxes) {
    std::string text;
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
            while (hi - lo > 0.01) {
                const double mid = (lo + hi) / 2;
                if (at(mid) == state) lo = mid;
                else hi = mid;
            }
            const double change = (lo + hi) / 2;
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
