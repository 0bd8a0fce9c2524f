// The times at which a day's window is looked at. The window is cut into
// equal coarse steps no longer than the step asked for; each step is halved
// until a piece is 10 s or shorter. Every time the tool ever evaluates is a
// whole number of those pieces ("ticks") from the window's start, so the sun
// can be computed once per tick for every sample, and every duration the tool
// adds up is a whole number of half ticks: slices add up exactly.
#pragma once

#include <cstdint>

struct SunTimeGrid {
    double startSeconds = 0.0;   // local clock seconds after midnight
    double lengthSeconds = 0.0;  // of the window
    long coarseSteps = 1;
    int halvings = 0;

    long TicksPerStep() const { return 1L << halvings; }
    long Ticks() const { return coarseSteps << halvings; }
    double TickSeconds() const { return lengthSeconds / double(Ticks()); }
    double HalfTickSeconds() const { return TickSeconds() / 2.0; }
    double StepSeconds() const { return lengthSeconds / double(coarseSteps); }
    // Local clock seconds of a tick, and of a half tick.
    double SecondsAtTick(long tick) const { return startSeconds + lengthSeconds * double(tick) / double(Ticks()); }
    double SecondsAtHalfTick(std::int64_t half) const {
        return startSeconds + lengthSeconds * double(half) / double(2 * Ticks());
    }
};

// `finestSeconds`: the longest a refined piece may be (10 s).
SunTimeGrid MakeSunTimeGrid(double hourFrom, double hourTo, double stepMinutes, double finestSeconds = 10.0);
