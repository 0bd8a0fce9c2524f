#pragma once

namespace Welkin {

class RandomNumberGenerator;

// When the bolts of one cloud discharge. One discharge at a time: it lasts
// the discharge time, and the next one starts a random pause of up to the
// maximum period after the last one ended (the first one, after the cloud
// appeared). Times are the conditions' milliseconds and may wrap around.
class LightningSchedule {
public:
    LightningSchedule(unsigned dischargeMs, unsigned maxPeriodMs) : dischargeMs(dischargeMs ? dischargeMs : 1), maxPeriodMs(maxPeriodMs) {}

    // Starts the clock at now.
    void Start(unsigned nowMs, RandomNumberGenerator& random);
    // Brings the schedule to now; returns the bolt (0 .. boltCount - 1)
    // discharging at now, or -1. A long step (a stalled frame) skips the
    // discharges it missed instead of replaying them.
    int Update(unsigned nowMs, int boltCount, RandomNumberGenerator& random);

    bool IsDischarging() const { return bolt >= 0; }
    int CurrentBolt() const { return bolt; }
    // 0 at the start of the current discharge, 1 at its end.
    double Progress(unsigned nowMs) const;
    unsigned NextStart() const { return nextStart; }
    int DischargeCount() const { return discharges; }

    // Brightness (0..1) of a discharge at progress t: a leader, then return
    // strokes that flare and fade.
    static double Flash(double t);

private:
    void ScheduleAfter(unsigned endMs, RandomNumberGenerator& random);

    unsigned dischargeMs;
    unsigned maxPeriodMs;
    unsigned nextStart = 0;
    unsigned start = 0;
    int bolt = -1;
    int discharges = 0;
    bool started = false;
};

}  // namespace Welkin
