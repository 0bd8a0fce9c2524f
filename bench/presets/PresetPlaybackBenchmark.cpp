// Preset playback outside rendering, measured in one run and reported as
// ratios against the same work done with the engine's own maths:
// - one playback step (advance, interpolation with roll removal, sun time,
//   lights check, status-line texts) in the real frame player with a host
//   that renders nothing (goal: at most 0.2 ms per step);
// - a tour of 10,000 frames read from presets.dat bytes, prepared and
//   started (goal: at most 50 ms).
#include <benchmark/benchmark.h>

#include <OgreMatrix3.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "AnimationTimeline.h"
#include "DataStreamFormat.h"
#include "IPresetPlaybackHost.h"
#include "PresetPlayback.h"
#include "PresetsFile.h"
#include "StatusText.h"
#include "TourAnimationPreset.h"

namespace {

// The tour length, and also the loop bound of the engine-maths step, which walks the 9,999 pairs
// of neighbouring frames.
constexpr int kFrames = 10000;

// Builds a camera circling the origin at radius 10 and height 1.6 while it turns about Y by the
// same angle, so frame 100 sits at angle 1 rad. Frames are 0.1 s apart, so the last one is at
// 999.9 s. The orientation is stored as w, x, y, z from the Ogre quaternion, and each frame
// carries four lights to match the host's four.
std::shared_ptr<TourAnimationPreset> MakeTour() {
    auto tour = std::make_shared<TourAnimationPreset>();
    tour->name = "Bench tour";
    tour->recordSun = true;
    for (int i = 0; i < kFrames; ++i) {
        AnimationFrame f;
        f.time = i * 0.1;
        const float a = i * 0.01f;
        f.position = {10 * std::sin(a), 1.6f, 10 * std::cos(a)};
        const Ogre::Quaternion q(Ogre::Radian(a), Ogre::Vector3::UNIT_Y);
        f.orientation = {q.w, q.x, q.y, q.z};
        f.fieldOfView = 1;
        f.sunTime = 2455013.25 + i * 1e-4;
        f.latitude = 48.1;
        f.longitude = 11.6;
        f.lights.resize(4);
        tour->frames.push_back(f);
    }
    return tour;
}

// Renders nothing; the clock moves by `stepSeconds` per step so that a run
// covers the whole tour in a known number of steps. The status line is
// formatted as the frame formats it.
class BenchHost : public IPresetPlaybackHost {
public:
    // Equal to the 0.1 s frame spacing, so each rendered step moves the clock by one frame
    // interval.
    double stepSeconds = 0.1;
    double clock = 0;
    // Four lights, the same count each frame records.
    std::vector<SceneLight> lights = std::vector<SceneLight>(4);
    SceneSettings settings;
    Vector3f position;
    Quaternionf orientation;
    // Sum of the formatted status text lengths, later passed to DoNotOptimize so the formatting
    // cannot be dropped as dead work.
    std::size_t textBytes = 0;

    // Time is simulated: only RenderMainView advances the clock, so the step count does not depend
    // on how fast the machine runs.
    double Now() override { return clock; }
    // Never stops, so each playback runs the whole tour.
    bool StopRequested() override { return false; }
    void Yield() override {}
    void UpdateStatusText() override {
        StatusValues values;
        values.time = settings.time;
        values.latitude = settings.observerLatitude;
        values.longitude = settings.observerLongitude;
        values.fieldOfView = settings.current.fieldOfView;
        for (const std::string& text : FormatStatusFields(values)) textBytes += text.size();
    }
    void RenderMainView() override { clock += stepSeconds; }
    void BeginBusy() override {}
    void EndBusy() override {}
    void ResetLightPanel() override {}
    SceneSettings& Settings() override { return settings; }
    int CurrentObjectSet() override { return 0; }
    void SelectObjectSet(int) override {}
    std::vector<SceneLight>* CurrentLights() override { return &lights; }
    void ShowLightState(SceneLight&) override {}
    void SetCameraPose(const Vector3f& p, const Quaternionf& q) override { position = p, orientation = q; }
    void SetCameraFieldOfView(float) override {}
    Vector3f CameraPosition() override { return position; }
    Quaternionf CameraOrientation() override { return orientation; }
    // Copies the last pose given to SetCameraPose into the settings, which UpdateStatusText reads
    // from.
    void StoreCameraInDocument() override {
        settings.current.position = position;
        settings.current.orientation = orientation;
    }
    void SetCameraMoving(bool) override {}
    void UpdateSpeeds() override {}
    void PushDateTime() override {}
    void PushLocation() override {}
    void UpdateEnvironment() override {}
    double TransitionTime() override { return 2; }
    void Log(const std::string&) override {}
};

// Seconds per step or per iteration, keyed by benchmark name; RatioReporter fills it and main
// reads it after all runs.
std::map<std::string, double> g_seconds;

// Adds up the steps that PlayAnimationFrames returns and reports them as items, so the reporter
// turns items_per_second into seconds per playback step.
void BM_PlaybackStep(benchmark::State& state) {
    const auto tour = MakeTour();
    BenchHost host;
    long steps = 0;
    for (auto _ : state) {
        bool aborted = false;
        // Rewinds the host clock so every iteration plays the tour from time 0.
        host.clock = 0;
        steps += PlayAnimationFrames(*tour, host, aborted);
    }
    benchmark::DoNotOptimize(host.textBytes);
    state.counters["steps"] = static_cast<double>(steps);
    state.SetItemsProcessed(steps);
}

// The same work with the engine's maths, per step: lerp, slerp, the Y-X-Z
// decomposition without roll, field of view and sun time, and the same
// status-line texts.
void BM_EngineMathStep(benchmark::State& state) {
    const auto tour = MakeTour();
    long steps = 0;
    Ogre::Quaternion sink;
    std::size_t textBytes = 0;
    for (auto _ : state) {
        // Starts at 1 so each step interpolates between frame i-1 and frame i.
        for (int i = 1; i < kFrames; ++i) {
            const AnimationFrame& a = tour->frames[i - 1];
            const AnimationFrame& b = tour->frames[i];
            // A fixed midpoint, so every step does the same amount of work.
            const float u = 0.5f;
            const Ogre::Vector3 pa(a.position.x, a.position.y, a.position.z), pb(b.position.x, b.position.y, b.position.z);
            const Ogre::Vector3 p = pa + u * (pb - pa);
            // The last argument asks for the shortest path.
            const Ogre::Quaternion q = Ogre::Quaternion::Slerp(
                u, Ogre::Quaternion(a.orientation.w, a.orientation.x, a.orientation.y, a.orientation.z),
                Ogre::Quaternion(b.orientation.w, b.orientation.x, b.orientation.y, b.orientation.z), true);
            Ogre::Matrix3 m;
            q.ToRotationMatrix(m);
            Ogre::Radian yaw, pitch, roll;
            // Decomposes in Y-X-Z order and then rebuilds with roll set to zero, which removes
            // roll as playback does.
            m.ToEulerAnglesYXZ(yaw, pitch, roll);
            m.FromEulerAnglesYXZ(yaw, pitch, Ogre::Radian(0));
            // Mixes the rotation, position, field of view and sun time into one value so that none
            // of the work can be optimized away.
            sink = Ogre::Quaternion(m) * (p.x + a.fieldOfView + float(b.sunTime - a.sunTime));
            StatusValues values;
            values.time = b.sunTime;
            values.latitude = static_cast<float>(b.latitude);
            values.longitude = static_cast<float>(b.longitude);
            for (const std::string& text : FormatStatusFields(values)) textBytes += text.size();
            ++steps;
        }
        benchmark::DoNotOptimize(sink);
        benchmark::DoNotOptimize(textBytes);
    }
    state.SetItemsProcessed(steps);
}

void BM_TourLoadAndStart(benchmark::State& state) {
    // Encoded once, outside the loop, so only parsing, timeline set-up and the first sample are
    // timed; the parse is given the same 2004 as the encode.
    const std::vector<std::uint8_t> bytes = EncodePresets({MakeTour()}, 2004);
    for (auto _ : state) {
        const PresetList presets = ParsePresets(bytes.data(), bytes.size(), 2004);
        // The cast holds because the only preset encoded above is the tour from MakeTour.
        const auto& tour = static_cast<const TourAnimationPreset&>(*presets[0]);
        const AnimationTimeline timeline(tour.frames);
        std::size_t index = 0;
        // Advance and Sample at time 0 stand for starting playback; index starts at the first
        // frame.
        timeline.Advance(0, index);
        benchmark::DoNotOptimize(timeline.Sample(0, index));
    }
    // No items are set here, so the reporter takes this run's time per iteration.
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

// The floor: the same count of 80-bit reals decoded by the processor's own
// extended type, and the frames copied, without any checks.
void BM_BareTourDecode(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = EncodePresets({MakeTour()}, 2004);
    const auto tour = MakeTour();
    for (auto _ : state) {
        long double sum = 0;
        // Treats the whole encoded buffer as back-to-back ten-byte values and stops before a
        // trailing group shorter than ten bytes.
        for (std::size_t at = 0; at + 10 <= bytes.size(); at += 10) {
            unsigned char le[16] = {};
            // Reverses each group of ten bytes into le. The rest of le stays zero, and the copy is
            // capped at 16 bytes so it never reads past le.
            for (int i = 0; i < 10; ++i) le[i] = bytes[at + 9 - i];
            long double v;
            std::memcpy(&v, le, sizeof v < 16 ? sizeof v : 16);
            sum += v;
        }
        // Copies the frames without any validation, as the other half of the floor.
        std::vector<AnimationFrame> copy = tour->frames;
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(copy.data());
    }
}

// Prints the normal console table first, then records each run's seconds in g_seconds for main's
// ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Converts from the run's time unit to seconds; for example, 12.5 in milliseconds
            // divided by the multiplier 1000 gives 0.0125 s.
            double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const auto items = run.counters.find("items_per_second");
            // When the run reported items, seconds per item take precedence; for example, 50,000
            // steps per second gives 20 microseconds per step.
            if (items != run.counters.end() && items->second.value > 0) seconds = 1.0 / items->second.value;
            g_seconds[run.benchmark_name()] = seconds;
        }
    }
};

}  // namespace

BENCHMARK(BM_PlaybackStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineMathStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TourLoadAndStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTourDecode)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both values are seconds per playback step, printed in milliseconds against the 0.2 ms goal.
    const double step = g_seconds["BM_PlaybackStep"], floorStep = g_seconds["BM_EngineMathStep"];
    // Both values are seconds per iteration: one full load and start, against one bare decode and
    // copy.
    const double load = g_seconds["BM_TourLoadAndStart"], floorLoad = g_seconds["BM_BareTourDecode"];
    std::cout << "playback step outside rendering: " << step * 1e3 << " ms (goal <= 0.2 ms); engine maths alone "
              << floorStep * 1e3 << " ms; ratio " << step / floorStep << "\n";
    std::cout << "tour of " << kFrames << " frames loaded and started: " << load * 1e3
              << " ms (goal <= 50 ms); bare decode and copy " << floorLoad * 1e3 << " ms; ratio " << load / floorLoad
              << "\n";
    return 0;
}
