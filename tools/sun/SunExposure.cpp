/*
 * Measures how long each sample is in sun over many days. SunDay samples the sun once per grid
 * tick for one date. ExposeSamples takes a block of up to sixteen samples: it first traces one
 * packet per coarse step, then for each sample adds looks beside sunrises, sunsets and facing
 * changes, halves down between any two looks whose states differ, and feeds the changes to a
 * RunTracker. ExposeAll builds one SunDay per date and hands blocks of samples to threads. Times
 * are counted in half ticks, so a change found between ticks lo and lo+1 is placed at 2·lo+1.
 */
#include "SunExposure.h"

#include <algorithm>
#include <atomic>
#include <thread>

// Lit time adds up and the longest run takes the maximum. First takes the earliest value that is
// set, with −1 meaning unset. Last takes the greatest, and any set value beats −1.
void SunExposure::Add(const SunExposure& o) {
    litHalfTicks += o.litHalfTicks;
    longestHalfTicks = std::max(longestHalfTicks, o.longestHalfTicks);
    if (o.firstHalfTick >= 0 && (firstHalfTick < 0 || o.firstHalfTick < firstHalfTick)) firstHalfTick = o.firstHalfTick;
    lastHalfTick = std::max(lastHalfTick, o.lastHalfTick);
}

SunDay::SunDay(SceneSun& sun, const SunTimeGrid& grid, const SunDate& date, double minAltitude) {
    const long ticks = grid.Ticks();
    // There are Ticks()+1 entries, so both ends of the window, tick 0 and Ticks(), have a sun.
    directions_.resize(3 * std::size_t(ticks + 1));
    up_.resize(std::size_t(ticks + 1));
    altitudes_.resize(std::size_t(ticks + 1));
    for (long t = 0; t <= ticks; ++t) {
        const SunSight sight = sun.At(date, grid.SecondsAtTick(t));
        for (int i = 0; i < 3; ++i) directions_[3 * std::size_t(t) + i] = float(sight.direction[i]);
        altitudes_[std::size_t(t)] = sight.apparentAltitude;
        // The sun must clear both 0 and minAltitude, so a negative minAltitude still leaves the
        // horizon as the floor.
        up_[std::size_t(t)] = sight.apparentAltitude > 0.0 && sight.apparentAltitude > minAltitude;
    }
    // Both ticks around each flip are kept. For example, a sunset between ticks 299 and 300 adds
    // 299 and then 300.
    for (long t = 0; t < ticks; ++t)
        if (up_[std::size_t(t)] != up_[std::size_t(t + 1)]) upChanges_.insert(upChanges_.end(), {t, t + 1});
}

namespace {

bool Faces(const SunSample& s, const float* d) {
    return s.normal[0] * d[0] + s.normal[1] * d[1] + s.normal[2] * d[2] > 0.0f;
}

void Origin(const SunSample& s, float* o) {
    for (int i = 0; i < 3; ++i) o[i] = s.position[i] + kRayOffsetMetres * s.normal[i];
}

bool Lit(const ShadowCasters& casters, const SunDay& day, const SunSample& s, long tick) {
    // The cheap tests run first, and a ray is traced only when the sun is up and the surface faces
    // it.
    if (!day.Up(tick)) return false;
    const float* d = day.Direction(tick);
    if (!Faces(s, d)) return false;
    float o[3];
    Origin(s, o);
    return !casters.Occluded(o, d);
}

// Follows the runs of sun through one day.
class RunTracker {
public:
    void Start(bool lit) {
        if (lit) runStart_ = 0;
    }
    // `at` is a half tick; turning on records the start of a run, and turning off closes it.
    void Change(std::int64_t at, bool nowLit) {
        if (nowLit) runStart_ = at;
        else Close(at);
    }
    void Finish(std::int64_t end, bool lit) {
        if (lit) Close(end);
    }
    const SunExposure& Result() const { return result_; }

private:
    // Runs arrive in time order, so first is set only once and last is overwritten until it holds
    // the latest end.
    void Close(std::int64_t end) {
        const std::int64_t length = end - runStart_;
        result_.litHalfTicks += length;
        result_.longestHalfTicks = std::max(result_.longestHalfTicks, length);
        if (result_.firstHalfTick < 0) result_.firstHalfTick = runStart_;
        result_.lastHalfTick = end;
    }
    std::int64_t runStart_ = 0;
    SunExposure result_;
};

}  // namespace

void ExposeSamples(const ShadowCasters& casters, const SunDay& day, const SunTimeGrid& grid,
                   const SunSample* samples, std::size_t count, SunExposure* out) {
    constexpr int kLanes = ShadowCasters::kPacket;
    const long steps = grid.coarseSteps;
    const long perStep = grid.TicksPerStep();
    // The state at every coarse step, one packet of rays per step.
    std::vector<std::uint8_t> lit(std::size_t(steps + 1) * kLanes, 0);
    alignas(64) float x[kLanes], y[kLanes], z[kLanes];
    alignas(64) int valid[kLanes], blocked[kLanes];
    // Lanes past `count` start at the origin but are never marked valid, so they are never traced.
    for (std::size_t i = 0; i < std::size_t(kLanes); ++i) {
        float o[3] = {0, 0, 0};
        if (i < count) Origin(samples[i], o);
        x[i] = o[0], y[i] = o[1], z[i] = o[2];
    }
    for (long k = 0; k <= steps; ++k) {
        const long tick = k * perStep;
        // Only coarse ticks are checked here; sunrises between steps come from UpChanges.
        if (!day.Up(tick)) continue;
        const float* d = day.Direction(tick);
        bool any = false;
        for (std::size_t i = 0; i < std::size_t(kLanes); ++i) {
            valid[i] = i < count && Faces(samples[i], d) ? -1 : 0;
            any = any || valid[i];
        }
        if (!any) continue;
        casters.Occluded16(valid, x, y, z, d, blocked);
        for (std::size_t i = 0; i < count; ++i) lit[std::size_t(k) * kLanes + i] = valid[i] && !blocked[i];
    }

    std::vector<long> looks;  // ticks looked at, besides the coarse steps
    std::vector<std::pair<long, bool>> states;
    for (std::size_t i = 0; i < count; ++i) {
        const SunSample& s = samples[i];
        // Where the surface turns to or from the sun, to the tick: a dot
        // product, no ray.
        looks = day.UpChanges();
        auto facing = [&](long tick) { return Faces(s, day.Direction(tick)); };
        bool was = facing(0);
        // A halving search keeps `was` at lo and the opposite state at hi. For example, with
        // perStep 8 and a flip between 16 and 24, the search ends with two neighbouring ticks, and
        // both are added as looks.
        for (long k = 0; k < steps; ++k) {
            const bool now = facing((k + 1) * perStep);
            if (now == was) continue;
            long lo = k * perStep, hi = (k + 1) * perStep;
            while (hi - lo > 1) {
                const long mid = lo + (hi - lo) / 2;
                if (facing(mid) == was) lo = mid;
                else hi = mid;
            }
            looks.insert(looks.end(), {lo, hi});
            was = now;
        }
        // Sorting puts the sun-up ticks and the facing ticks in order, so the merge below can walk
        // them alongside the coarse steps.
        std::sort(looks.begin(), looks.end());
        states.clear();
        std::size_t extra = 0;
        for (long k = 0; k <= steps; ++k) {
            const long tick = k * perStep;
            // Looks before a coarse tick get their own ray, and a repeat of the previous entry's
            // tick is skipped. A look equal to the coarse tick is consumed but not traced, because
            // the packet already gave that state.
            for (; extra < looks.size() && looks[extra] <= tick; ++extra)
                if (looks[extra] < tick && (states.empty() || states.back().first != looks[extra]))
                    states.emplace_back(looks[extra], Lit(casters, day, s, looks[extra]));
            states.emplace_back(tick, lit[std::size_t(k) * kLanes + i] != 0);
        }

        RunTracker runs;
        // states is never empty and starts at tick 0, because the coarse loop always adds tick 0
        // and no look comes before it.
        bool state = states.front().second;
        runs.Start(state);
        for (std::size_t j = 0; j + 1 < states.size(); ++j) {
            const bool next = states[j + 1].second;
            if (next == state) continue;
            // Halve down to one tick that holds the change.
            long lo = states[j].first, hi = states[j + 1].first;
            while (hi - lo > 1) {
                const long mid = lo + (hi - lo) / 2;
                if (Lit(casters, day, s, mid) == state) lo = mid;
                else hi = mid;
            }
            runs.Change(2 * std::int64_t(lo) + 1, next);
            state = next;
        }
        // The day closes at half tick 2·Ticks, and a run still open ends there.
        runs.Finish(2 * std::int64_t(grid.Ticks()), state);
        out[i] = runs.Result();
    }
}

std::vector<SunExposure> ExposeAll(const ShadowCasters& casters, const SunSite& site, const SunTimeGrid& grid,
                                   const std::vector<SunDate>& dates, double minAltitude,
                                   const std::vector<SunSample>& samples, int threads) {
    std::vector<SunExposure> total(samples.size());
    // hardware_concurrency may return 0, so the thread count falls back to at least one.
    if (threads < 1) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    constexpr std::size_t kBlock = ShadowCasters::kPacket;
    const std::size_t blocks = (samples.size() + kBlock - 1) / kBlock;
    SceneSun sun(site);
    for (const SunDate& date : dates) {
        const SunDay day(sun, grid, date, minAltitude);
        // Each block index is claimed by exactly one thread, and only that thread adds into those
        // samples' totals, so no locking is needed. Dates run in sequence, so the order of
        // additions per sample does not depend on the number of threads.
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            SunExposure out[kBlock];
            for (std::size_t b = next++; b < blocks; b = next++) {
                const std::size_t first = b * kBlock;
                const std::size_t count = std::min(kBlock, samples.size() - first);
                ExposeSamples(casters, day, grid, &samples[first], count, out);
                for (std::size_t i = 0; i < count; ++i) total[first + i].Add(out[i]);
            }
        };
        std::vector<std::thread> pool;
        // At most blocks−1 extra threads are started, and the calling thread works as well.
        for (int t = 1; t < threads && std::size_t(t) < blocks; ++t) pool.emplace_back(work);
        work();
        // All threads join before the loop moves on, because `day` is destroyed at the end of each
        // date.
        for (std::thread& t : pool) t.join();
    }
    return total;
}
