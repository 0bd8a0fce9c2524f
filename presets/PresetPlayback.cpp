/*
 * Plays presets through the playback host. A view preset applies its set and lights, moves the
 * camera along a timed transition, and then sets speed, eye height and the sun. A camera animation
 * steps a timeline by elapsed real time. Each loop renders, checks for a stop, updates the status
 * and yields once per step. Both kinds end on the final pose even after a stop. Scope objects end
 * shadow suppression and busy state on every way out.
 */
#include "PresetPlayback.h"

#include <cmath>

#include "AnimationTimeline.h"
#include "ApplyLightStates.h"
#include "CameraAnimationPreset.h"
#include "IPresetPlaybackHost.h"
#include "QuaternionMath.h"
#include "ViewPreset.h"
#include "ViewTransition.h"

namespace {

// Degrees per radian.
constexpr double kRadiansToDegrees = 57.295779513082320876798;
// A camera this close to the target pose is there already.
constexpr double kSamePositionDistance = 1e-10;
// Pitch and yaw that differ by less than this many degrees count as one heading; roll is not
// compared.
constexpr double kSameAngleDegrees = 0.0001;

// While the camera travels, "On When Stop" shows no shadows, as during
// navigation; the shadow mode and the flag come back on every way out.
class ShadowSuppression {
public:
    // The rendering mode is read once here and written back on restore.
    explicit ShadowSuppression(IPresetPlaybackHost& host) : host_(host), mode_(host.Settings().renderingMode) {
        if (mode_ == kShadowModeOnWhenStop) host_.SetCameraMoving(true);
    }
    ~ShadowSuppression() { Restore(); }
    ShadowSuppression(const ShadowSuppression&) = delete;
    ShadowSuppression& operator=(const ShadowSuppression&) = delete;

    // Runs only once, so a later call or the destructor does nothing. Calling it directly lets a
    // loop bring shadows back before its last renders.
    void Restore() {
        if (restored_) return;
        restored_ = true;
        host_.Settings().renderingMode = mode_;
        host_.SetCameraMoving(false);
    }

private:
    IPresetPlaybackHost& host_;
    const int mode_;
    bool restored_ = false;
};

bool Finite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Blends in double: s = 0 gives `from` and s = 1 gives `to`; from 0 to 10 at s = 0.25 gives 2.5.
Vector3f Mix(const Vector3f& from, const Vector3f& to, double s) {
    return {static_cast<float>(s * to.x + (1 - s) * from.x), static_cast<float>(s * to.y + (1 - s) * from.y),
            static_cast<float>(s * to.z + (1 - s) * from.z)};
}

double Distance(const Vector3f& a, const Vector3f& b) {
    // Differences are taken in double so that close float positions do not lose precision.
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool SameView(const Vector3f& s, const Quaternionf& qs, const Vector3f& p, const Quaternionf& qp) {
    return Distance(s, p) < kSamePositionDistance &&
           std::fabs(QuaternionPitch(qs) - QuaternionPitch(qp)) * kRadiansToDegrees < kSameAngleDegrees &&
           std::fabs(QuaternionYaw(qs) - QuaternionYaw(qp)) * kRadiansToDegrees < kSameAngleDegrees;
}

// Sets only the place and azimuth; each caller sets the time itself, exactly at the ends and
// interpolated between frames.
void ApplyFrameSun(const AnimationFrame& frame, IPresetPlaybackHost& host) {
    SceneSettings& settings = host.Settings();
    settings.observerLatitude = static_cast<float>(frame.latitude);
    settings.observerLongitude = static_cast<float>(frame.longitude);
    settings.sunAzimuth = frame.sunAzimuth;
    host.PushLocation();
}

void ShowPose(const TimelineSample& pose, IPresetPlaybackHost& host) {
    host.SetCameraPose(pose.position, pose.orientation);
    host.SetCameraFieldOfView(pose.fieldOfView);
    // Each pose is stored so that the document's current values follow the camera.
    host.StoreCameraInDocument();
}

}  // namespace

// Does nothing without a current set. Each index returned by the two-list overload is passed to
// the engine lights.
void ApplyLightStates(const std::vector<SceneLight>& lights, IPresetPlaybackHost& host) {
    std::vector<SceneLight>* live = host.CurrentLights();
    if (!live) return;
    for (std::size_t index : ::ApplyLightStates(*live, lights)) host.ShowLightState((*live)[index]);
}

// Returns the number of animated steps and sets `aborted` when a stop ended the loop. Returns 0 at
// once when the camera already shows the target.
int RunViewTransition(const ViewPreset& preset, IPresetPlaybackHost& host, bool& aborted) {
    aborted = false;
    const Vector3f start = host.CameraPosition();
    const Quaternionf startOrientation = NormalisedOr(host.CameraOrientation(), Quaternionf());
    const Vector3f target = preset.position;
    const Quaternionf targetOrientation = NormalisedOr(preset.orientation, startOrientation);
    if (SameView(start, startOrientation, target, targetOrientation)) return 0;

    int steps = 0;
    ShadowSuppression shadows(host);
    // With skipTransition the camera jumps to the target, and shadows are still suppressed and
    // then restored.
    if (!preset.skipTransition) {
        host.RenderMainView();
        const double duration = host.TransitionTime();
        const double begin = host.Now();
        double elapsed = 0;
        // A zero duration still runs one step at elapsed 0; a negative one runs none.
        while (elapsed <= duration) {
            const float s = TransitionProgress(elapsed, duration);
            host.SetCameraPose(Mix(start, target, s), SlerpShortest(s, startOrientation, targetOrientation));
            host.StoreCameraInDocument();
            host.RenderMainView();
            // On a stop the camera stays where this step left it; ApplyViewPreset then sets the
            // target pose.
            if (host.StopRequested()) {
                shadows.Restore();
                aborted = true;
                return steps;
            }
            elapsed = host.Now() - begin;
            host.UpdateStatusText();
            ++steps;
            host.Yield();
        }
    }
    // The camera lands exactly on the target, whatever progress the last step reached.
    host.SetCameraPose(target, targetOrientation);
    host.StoreCameraInDocument();
    host.RenderMainView();
    // Shadows come back before the last render, so the resting view is drawn in the document's
    // shadow mode.
    shadows.Restore();
    host.RenderMainView();
    return steps;
}

// The whole apply runs busy. The set and lights come first, then the lens and the camera, then
// speeds, then the sun.
void ApplyViewPreset(const ViewPreset& preset, IPresetPlaybackHost& host) {
    PlaybackBusyScope busy(host);
    host.ResetLightPanel();
    // The host ignores an index out of range, so the current set stays.
    if (host.CurrentObjectSet() != preset.objectSet) host.SelectObjectSet(preset.objectSet);
    ApplyLightStates(preset.lights, host);

    SceneSettings& settings = host.Settings();
    if (!preset.noCamera) {
        // The field of view must be finite and inside (0, π) radians: 0.8 is applied, while 0 or
        // 3.2 is logged and the lens kept.
        if (std::isfinite(preset.fieldOfView) && preset.fieldOfView > 0 && preset.fieldOfView < 3.14159265f)
            host.SetCameraFieldOfView(preset.fieldOfView);
        else
            host.Log("View preset '" + preset.name + "' has an unusable field of view; the lens stays.");
        if (Finite(preset.position) && IsUsableRotation(preset.orientation)) {
            bool aborted = false;
            RunViewTransition(preset, host, aborted);
            // Also after an aborted transition the view ends at its target.
            host.SetCameraPose(preset.position, NormalisedOr(preset.orientation, Quaternionf()));
        } else {
            host.Log("View preset '" + preset.name + "' has no usable camera pose; the camera stays.");
        }
        // The speed level is taken as stored; eye height is taken only when finite.
        settings.current.movementSpeed = preset.speedLevel;
        if (std::isfinite(preset.eyeHeight)) settings.current.eyeHeight = preset.eyeHeight;
        host.UpdateSpeeds();
        host.StoreCameraInDocument();
    }
    // Sun values apply only when recorded, although every view preset carries them.
    if (preset.recordSun) {
        settings.time = preset.sunTime;
        settings.observerLatitude = static_cast<float>(preset.latitude);
        settings.observerLongitude = static_cast<float>(preset.longitude);
        settings.sunAzimuth = preset.sunAzimuth;
        host.PushLocation();
        host.PushDateTime();
    }
    host.UpdateStatusText();
}

// lastLightFrame_ starts at frames.size(), an index no frame has, so the first ShowAt always
// applies lights.
AnimationStepper::AnimationStepper(const CameraAnimationPreset& preset, IPresetPlaybackHost& host)
    : preset_(preset),
      host_(host),
      timeline_(preset.frames),
      currentSet_(host.CurrentObjectSet()),
      lastLightFrame_(preset.frames.size()) {}

// Returns false when there are no frames or when `playing` is past the duration or NaN; otherwise
// shows the animation at `playing` seconds and moves index_ forward.
bool AnimationStepper::ShowAt(double playing, const std::function<void()>& afterSetSwitch) {
    const std::vector<AnimationFrame>& frames = preset_.frames;
    if (frames.empty() || !(playing <= timeline_.duration())) return false;
    // At the last frame's own time the timeline has nothing left to travel
    // to: the animation stands as its last frame has it.
    const bool atEnd = !timeline_.Advance(playing, index_);
    if (atEnd) index_ = frames.size() - 1;
    const AnimationFrame& next = frames[index_];
    // afterSetSwitch lets the caller render and time each set switch.
    if (next.objectSet != currentSet_) {
        host_.SelectObjectSet(next.objectSet);
        currentSet_ = next.objectSet;
        if (afterSetSwitch) afterSetSwitch();
    }
    // At the end the last frame's own pose is shown; before it, a pose sampled between frames.
    const TimelineSample pose = atEnd ? timeline_.At(index_) : timeline_.Sample(playing, index_);
    ShowPose(pose, host_);
    // A sunTime of zero or less leaves the sun alone. Tours pass a flag to SunTimeBetween.
    if (preset_.recordSun && next.sunTime > 0) {
        ApplyFrameSun(next, host_);
        host_.Settings().time = atEnd ? next.sunTime
                                      : SunTimeBetween(frames[pose.previous], next, pose.u,
                                                       preset_.type == kTourAnimationPresetType);
    }
    host_.PushDateTime();
    host_.UpdateEnvironment();
    // Lights are reapplied only when the frame index changes, not on every sample within one
    // segment.
    if (index_ != lastLightFrame_) {
        ApplyLightStates(next.lights, host_);
        lastLightFrame_ = index_;
    }
    return true;
}

// Plays the frames by real time. Returns the step count and sets `aborted` on a stop.
int PlayAnimationFrames(const CameraAnimationPreset& preset, IPresetPlaybackHost& host, bool& aborted) {
    aborted = false;
    const std::vector<AnimationFrame>& frames = preset.frames;
    if (frames.empty()) return 0;
    const AnimationTimeline timeline(frames);
    if (timeline.repairedValues() > 0)
        host.Log("Animation '" + preset.name + "': " + std::to_string(timeline.repairedValues()) +
                 " frame values could not be shown and were taken from the frame before.");
    SceneSettings& settings = host.Settings();

    // The first set is selected before the clock starts, so its switch takes no animation time.
    host.SelectObjectSet(frames.front().objectSet);
    const double start = host.Now();
    ShowPose(timeline.At(0), host);
    if (preset.recordSun && frames.front().sunTime > 0) {
        ApplyFrameSun(frames.front(), host);
        settings.time = frames.front().sunTime;
    }
    host.PushDateTime();

    int steps = 0;
    {
        ShadowSuppression shadows(host);
        host.RenderMainView();

        // The stepper reads the set just selected, so the first frame causes no switch callback.
        AnimationStepper stepper(preset, host);
        std::size_t playerIndex = 0;
        double playing = 0;
        double paused = 0;
        while (timeline.duration() >= playing) {
            // Ends once the timeline has nothing left to travel to; the last frame is shown after
            // the loop.
            if (!timeline.Advance(playing, playerIndex)) break;
            // Switching sets takes time that the animation does not lose.
            const double before = host.Now();
            bool switched = false;
            if (!stepper.ShowAt(playing, [&] {
                    host.RenderMainView();
                    switched = true;
                }))
                break;
            // `paused` adds up the time spent on set switches: a 2 s switch at 5 s leaves
            // `playing` near 5 rather than 7.
            if (switched) paused += host.Now() - before;
            host.RenderMainView();
            if (host.StopRequested()) {
                shadows.Restore();
                aborted = true;
                break;
            }
            playing = (host.Now() - start) - paused;
            host.UpdateStatusText();
            ++steps;
            host.Yield();
        }

        // Also after a stop the animation ends as its last frame has it.
        const AnimationFrame& last = frames.back();
        // After the loop, also after a stop, the last frame's set, pose, sun and lights are
        // applied.
        if (last.objectSet != host.CurrentObjectSet()) host.SelectObjectSet(last.objectSet);
        ShowPose(timeline.At(frames.size() - 1), host);
        host.RenderMainView();
        if (preset.recordSun && last.sunTime > 0) {
            ApplyFrameSun(last, host);
            settings.time = last.sunTime;
        }
        host.PushDateTime();
        ApplyLightStates(last.lights, host);
        // Shadows are restored before the final render below, outside the scope.
        shadows.Restore();
    }
    // Drawn after the scope has ended, with the rendering mode and the moving flag restored.
    host.RenderMainView();
    host.UpdateStatusText();
    return steps;
}
