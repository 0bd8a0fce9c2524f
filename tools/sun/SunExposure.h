// How long each sample is in direct sun through the days of a run. A sample
// is in sun at a moment when the apparent sun stands above the horizon and
// the least altitude, its surface faces the sun, and a ray toward the sun,
// started a little off the surface along its normal, meets no caster. The
// state is looked at every coarse step, and also on both sides of each
// sunrise and sunset and of each moment the surface turns to or from the sun
// (known to the tick without a ray), so that the short sun of a surface that
// only faces the sun briefly is not stepped over. Where the state differs
// between two looks the change is found by halving down to one tick and
// placed in the middle of that tick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "SceneSun.h"
#include "ShadowCasters.h"
#include "SunTimeGrid.h"

struct SunSample {
    float position[3] = {0, 0, 0};
    float normal[3] = {0, 1, 0};  // unit
    double area = 1.0;            // the sample's weight in its group, square metres (or 1 for points)
    std::size_t group = 0;
};

// Durations and times in half ticks of the grid, counted from the window's start.
struct SunExposure {
    std::int64_t litHalfTicks = 0;
    std::int64_t longestHalfTicks = 0;  // the longest continuous sun on any one day
    std::int64_t firstHalfTick = -1;    // earliest sun on any day; -1: none
    std::int64_t lastHalfTick = -1;     // latest sun on any day; -1: none

    void Add(const SunExposure& other);
    bool operator==(const SunExposure& o) const {
        return litHalfTicks == o.litHalfTicks && longestHalfTicks == o.longestHalfTicks &&
               firstHalfTick == o.firstHalfTick && lastHalfTick == o.lastHalfTick;
    }
};

// The apparent sun of one day at every tick of the grid.
class SunDay {
public:
    SunDay(SceneSun& sun, const SunTimeGrid& grid, const SunDate& date, double minAltitude);
    const float* Direction(long tick) const { return &directions_[3 * std::size_t(tick)]; }
    bool Up(long tick) const { return up_[std::size_t(tick)] != 0; }
    double ApparentAltitude(long tick) const { return altitudes_[std::size_t(tick)]; }
    // The ticks on both sides of every sunrise and sunset (and of the
    // crossings of the least altitude), in order.
    const std::vector<long>& UpChanges() const { return upChanges_; }

private:
    std::vector<long> upChanges_;
    std::vector<float> directions_;
    std::vector<std::uint8_t> up_;
    std::vector<double> altitudes_;
};

// How far a ray starts off its surface: clear of the surface's own triangles
// in single precision, small against anything a building is made of.
constexpr float kRayOffsetMetres = 0.005f;

// One day of up to ShadowCasters::kPacket samples; `out[i]` receives the day of samples[i].
void ExposeSamples(const ShadowCasters& casters, const SunDay& day, const SunTimeGrid& grid,
                   const SunSample* samples, std::size_t count, SunExposure* out);

// Every day of `dates` for every sample, added up, on `threads` threads. The
// result never depends on the number of threads.
std::vector<SunExposure> ExposeAll(const ShadowCasters& casters, const SunSite& site, const SunTimeGrid& grid,
                                   const std::vector<SunDate>& dates, double minAltitude,
                                   const std::vector<SunSample>& samples, int threads);
