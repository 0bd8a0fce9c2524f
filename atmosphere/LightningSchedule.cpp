/*
 * Runs one cloud's discharge cycle on wrapping millisecond time. Update ends a discharge once
 * dischargeMs have passed, schedules the next one after a random pause, and starts a random bolt
 * when the pause is over. Progress then feeds Flash, which turns discharge progress into
 * brightness.
 */
#include "atmosphere/LightningSchedule.h"

#include "atmosphere/RandomNumberGenerator.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

namespace {
// Signed difference a - b of two wrapping millisecond readings.
int Since(unsigned a, unsigned b) { return static_cast<int>(a - b); }
}  // namespace

void LightningSchedule::ScheduleAfter(unsigned endMs, RandomNumberGenerator& random) {
    nextStart = endMs + static_cast<unsigned>(random.UniformRandomDouble() * maxPeriodMs);
}

void LightningSchedule::Start(unsigned nowMs, RandomNumberGenerator& random) {
    started = true;
    bolt = -1;
    ScheduleAfter(nowMs, random);
}

int LightningSchedule::Update(unsigned nowMs, int boltCount, RandomNumberGenerator& random) {
    if (!started) Start(nowMs, random);
    if (bolt >= 0 && Since(nowMs, start) >= static_cast<int>(dischargeMs)) {
        // The pause counts from when the discharge should have ended, not from this frame.
        const unsigned end = start + dischargeMs;
        bolt = -1;
        ScheduleAfter(end, random);
        // A frame that came much later than the end starts the pause at now.
        if (Since(nowMs, nextStart) >= static_cast<int>(dischargeMs)) ScheduleAfter(nowMs, random);
    }
    if (bolt < 0 && boltCount > 0 && Since(nowMs, nextStart) >= 0) {
        // With dischargeMs 500 and nextStart 10000, a frame at 10016 starts at 10000 (progress
        // 0.032). A frame at 12000 starts at 12000, so the flash does not begin half over.
        start = Since(nowMs, nextStart) < static_cast<int>(dischargeMs) ? nextStart : nowMs;
        bolt = random.UniformRandomIntRange(0, boltCount - 1);
        ++discharges;
    }
    return bolt;
}

double LightningSchedule::Progress(unsigned nowMs) const {
    if (bolt < 0) return 0.0;
    return std::clamp(static_cast<double>(Since(nowMs, start)) / dischargeMs, 0.0, 1.0);
}

double LightningSchedule::Flash(double t) {
    if (!(t >= 0.0) || t > 1.0) return 0.0;
    // Three strokes at 0, 0.35 and 0.7 of the discharge, each fading fast.
    double b = 0.0;
    const double strokes[3] = {0.0, 0.35, 0.7};
    const double peaks[3] = {1.0, 0.7, 0.85};
    for (int i = 0; i < 3; ++i)
        if (t >= strokes[i]) b = std::max(b, peaks[i] * std::exp(-(t - strokes[i]) * 12.0));
    // At t = 0.5 the second stroke gives 0.7 e^-1.8 ≈ 0.116, which is above the 0.075 afterglow
    // floor.
    return std::max(b, 0.15 * (1.0 - t));
}

}  // namespace Welkin
