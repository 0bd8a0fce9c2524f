// Playback on a simulated clock: view transitions, camera animations and
// tours, their stop on Escape, and the state they leave behind on every way
// out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <limits>

#include "CameraAnimationPreset.h"
#include "FakePlaybackHost.h"
#include "PresetPlayback.h"
#include "TourAnimationPreset.h"
#include "ViewPreset.h"

namespace {

// Every field gets a value the other tests show differ from FakePlaybackHost's start: position
// zero and field of view 1.0. The quaternion {0.8, 0, 0.6, 0} is listed w first and has unit
// length (0.64 + 0.36 = 1), so it is a rotation a view can take.
ViewPreset Target() {
    ViewPreset view;
    view.name = "Target";
    view.position = {10, 0, 0};
    view.orientation = {0.8f, 0, 0.6f, 0};
    view.fieldOfView = 0.9f;
    view.speedLevel = 3;
    view.eyeHeight = 1.7f;
    view.sunTime = 2455013.5417;
    view.latitude = 48.5;
    view.longitude = -3.25;
    view.sunAzimuth = 0.5f;
    return view;
}

// Checks both the live camera and host.settings.current, so a transition that moves the camera
// without storing the pose fails. Only w and y of the orientation are compared, with a tolerance,
// because those are Target's two nonzero components.
void ExpectAtTarget(const FakePlaybackHost& host, const ViewPreset& view) {
    EXPECT_EQ(view.position, host.position);
    EXPECT_EQ(view.position, host.settings.current.position) << "stored in the document";
    EXPECT_NEAR(view.orientation.w, host.orientation.w, 1e-6);
    EXPECT_NEAR(view.orientation.y, host.orientation.y, 1e-6);
    EXPECT_EQ(view.fieldOfView, host.fieldOfView);
}

// At 0.01 s per render, a two-second transition takes about 200 renders, which is why more than
// 150 are required.
TEST(ViewPlayback, TheTransitionEasesFromTheCameraToTheView) {
    FakePlaybackHost host;
    host.renderSeconds = 0.01;
    host.settings.renderingMode = kShadowModeOnWhenStop;
    const ViewPreset view = Target();
    ApplyViewPreset(view, host);

    // The fractions match a speed that ramps up over the first quarter, holds, and ramps down over
    // the last quarter. At a quarter the distance is 0.25 / (2 × 0.75) = 1/6 of the way, and
    // symmetry gives 5/6 at three quarters.
    ExpectAtTarget(host, view);
    // One sixth of the way after a quarter of the time, five sixths after three quarters.
    for (const auto& [seconds, fraction] : {std::pair{0.5, 1.0 / 6}, std::pair{1.5, 5.0 / 6}}) {
        // Finds the first render at least `seconds` past the first one. The extra 0.01 s is one
        // render's duration, and 1e-9 absorbs rounding in the summed clock.
        const auto at = std::find_if(host.renders.begin(), host.renders.end(), [&](const auto& r) {
            return r.time - host.renders.front().time >= seconds + 0.01 - 1e-9;
        });
        ASSERT_NE(at, host.renders.end());
        // On a ten-unit move, 0.08 allows for the render falling slightly past the sampled
        // instant.
        EXPECT_NEAR(10 * fraction, at->position.x, 0.08) << "after " << seconds << " s";
    }
    EXPECT_GT(host.renders.size(), 150u);
    // Render 5 is mid-transition, so it must be flagged as moving, while the host flag must be
    // cleared once the transition ends.
    EXPECT_TRUE(host.renders[5].cameraMoving) << "no shadows while the camera travels in On When Stop";
    EXPECT_FALSE(host.cameraMoving);
    EXPECT_EQ(kShadowModeOnWhenStop, host.settings.renderingMode);
    EXPECT_EQ(3, host.settings.current.movementSpeed);
    EXPECT_FLOAT_EQ(1.7f, host.settings.current.eyeHeight);
    // The speed is pushed once, the busy state is balanced and begun once, and the light panel is
    // reset once, whatever the number of frames rendered.
    EXPECT_EQ(1, host.speedUpdates);
    EXPECT_EQ(0, host.busyDepth);
    EXPECT_EQ(1, host.busyBegun);
    EXPECT_EQ(1, host.lightPanelResets);
    // recordSun is false in Target, so the scene time must stay at its SceneSettings default.
    EXPECT_DOUBLE_EQ(SceneSettings().time, host.settings.time) << "the sun is not recorded";
}

// With skipTransition the camera jumps straight to the target, and exactly two renders follow.
TEST(ViewPlayback, SkippedTransitionsJumpAndRenderTwice) {
    FakePlaybackHost host;
    ViewPreset view = Target();
    view.skipTransition = true;
    ApplyViewPreset(view, host);
    ExpectAtTarget(host, view);
    EXPECT_EQ(2u, host.renders.size());
}

// A transition time of 0 or below (a preference edited by hand), or not a
// number, ends at the target without hanging.
TEST(ViewPlayback, TransitionTimesWithoutDurationEndAtTheTarget) {
    // Each bad transition time must still land on the target within a handful of renders instead
    // of looping. NaN is included because every comparison with it is false.
    for (double seconds : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        FakePlaybackHost host;
        host.transitionTime = seconds;
        const ViewPreset view = Target();
        ApplyViewPreset(view, host);
        ExpectAtTarget(host, view);
        EXPECT_LE(host.renders.size(), 4u) << seconds;
    }
}

// The camera already stands at the view's pose, so no frame is rendered. The speed, the sun time,
// the observer place and the sun azimuth must still be applied.
TEST(ViewPlayback, AViewWhereTheCameraIsRendersNothingButAppliesTheRest) {
    FakePlaybackHost host;
    ViewPreset view = Target();
    view.recordSun = true;
    host.position = view.position;
    host.orientation = view.orientation;
    ApplyViewPreset(view, host);
    EXPECT_TRUE(host.renders.empty());
    EXPECT_EQ(3, host.settings.current.movementSpeed);
    // 2455013.5417 cannot survive a float, so an exact double match shows the sun time was never
    // narrowed.
    EXPECT_DOUBLE_EQ(2455013.5417, host.settings.time) << "the sun time as stored, not as a float";
    EXPECT_FLOAT_EQ(48.5f, host.settings.observerLatitude);
    EXPECT_FLOAT_EQ(-3.25f, host.settings.observerLongitude);
    EXPECT_FLOAT_EQ(0.5f, host.settings.sunAzimuth);
    EXPECT_GE(host.dateTimePushes, 1);
}

// noCamera leaves the pose and the default field of view of 1.0 untouched. The view's light list
// is a copy of set 0 with light 1 switched off, and applying it must switch that light off in the
// host.
TEST(ViewPlayback, NoCameraChangesOnlyLightsAndSun) {
    FakePlaybackHost host;
    ViewPreset view = Target();
    view.noCamera = true;
    view.recordSun = true;
    view.lights = host.objectSets[0];
    view.lights[1].on = false;
    ApplyViewPreset(view, host);
    EXPECT_EQ(Vector3f(), host.position);
    EXPECT_EQ(1.0f, host.fieldOfView);
    EXPECT_TRUE(host.renders.empty());
    EXPECT_FALSE(host.objectSets[0][1].on);
    EXPECT_EQ(std::vector<std::string>{"Lamp"}, host.shownLights);
    EXPECT_DOUBLE_EQ(2455013.5417, host.settings.time);
}

// stopAfterRenders = 4 makes the host report Escape after four renders. Once aborted, the moving
// flag must be cleared, and applying the view afterwards must still reach the target.
TEST(ViewPlayback, EscapeEndsTheTransitionAtTheTarget) {
    FakePlaybackHost host;
    host.stopAfterRenders = 4;
    host.settings.renderingMode = kShadowModeOnWhenStop;
    const ViewPreset view = Target();
    bool aborted = false;
    EXPECT_EQ(2, RunViewTransition(view, host, aborted));
    EXPECT_TRUE(aborted);
    EXPECT_FALSE(host.cameraMoving);
    ApplyViewPreset(view, host);
    ExpectAtTarget(host, view);
}

// Each broken field is refused on its own and the rest is still applied: the set stays 0, the pose
// stays put, the field of view stays 1.0 and no lights are shown. Exactly two log entries are
// expected, and the busy state must be balanced.
TEST(ViewPlayback, BadPresetsChangeNothingTheyCannotShow) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    FakePlaybackHost host;
    ViewPreset view = Target();
    view.objectSet = 7;                  // no such set
    view.orientation = {0, 0, 0, 0};     // no rotation
    view.lights.resize(2);               // another set's list
    view.fieldOfView = nan;
    ApplyViewPreset(view, host);
    EXPECT_EQ(0, host.currentSet);
    EXPECT_EQ(Vector3f(), host.position) << "a pose without rotation is not taken";
    EXPECT_EQ(1.0f, host.fieldOfView);
    EXPECT_TRUE(host.shownLights.empty());
    EXPECT_EQ(2u, host.logs.size());
    EXPECT_EQ(0, host.busyDepth);
}

// The third render throws, and the exception must reach the caller only after the busy state and
// the moving flag have been restored.
TEST(ViewPlayback, TheFrameComesBackWhenRenderingThrows) {
    FakePlaybackHost host;
    host.throwOnRender = 3;
    host.settings.renderingMode = kShadowModeOnWhenStop;
    EXPECT_THROW(ApplyViewPreset(Target(), host), std::runtime_error);
    EXPECT_EQ(0, host.busyDepth);
    EXPECT_FALSE(host.cameraMoving);
}

// Latitude 10 and longitude 20 are fixed so sun-place checks can tell frame values from host
// defaults. sunTime 0 is what the sun tests use for a frame without sun data.
AnimationFrame Frame(double time, float x, int set = 0, double sunTime = 0) {
    AnimationFrame f;
    f.time = time;
    f.position = {x, 0, 0};
    f.fieldOfView = 1;
    f.objectSet = set;
    f.sunTime = sunTime;
    f.latitude = 10;
    f.longitude = 20;
    return f;
}

// Between frames the position is linear in time. Frame 1 is at x = 10 at 1 s and frame 2 at x = 30
// at 2 s, so at t = 1.5 the expected x is 10 + 20 × 0.5 = 20.
TEST(AnimationPlayback, FramesPlayInRealTimeAndEndOnTheLastFrame) {
    FakePlaybackHost host;
    CameraAnimationPreset animation;
    animation.frames = {Frame(0, 0), Frame(1, 10), Frame(2, 30)};
    animation.Play(host);
    ASSERT_GT(host.renders.size(), 15u);
    // A step at playing time t shows the interpolated position.
    const double start = host.renders.front().time;
    // The first two and last two renders are skipped so the start-up and last-frame renders do not
    // count as interpolated steps.
    for (std::size_t i = 2; i + 2 < host.renders.size(); ++i) {
        const double t = host.renders[i].time - start;  // the clock stands still between step and render
        const double expected = t < 1 ? 10 * t : 10 + 20 * (t - 1);
        EXPECT_NEAR(expected, host.renders[i].position.x, 1e-3) << "step " << i;
    }
    EXPECT_EQ(30.0f, host.position.x);
    EXPECT_EQ(0, host.busyDepth);
    EXPECT_EQ(1, host.busyBegun);
}

// Each set switch costs 5 s on the simulated clock. Only the changes 0→1 and 1→2 may be reported,
// since frames 1 and 2 share set 1.
TEST(AnimationPlayback, SetSwitchesShowOnceAndDoNotShortenTheRest) {
    FakePlaybackHost host;
    host.switchSeconds = 5;
    CameraAnimationPreset animation;
    animation.frames = {Frame(0, 0, 0), Frame(1, 10, 1), Frame(2, 20, 1), Frame(3, 30, 2)};
    animation.Play(host);
    EXPECT_EQ((std::vector<int>{1, 2}), host.switches);
    // Three seconds of frames at 0.1 s each, whatever the switches cost.
    EXPECT_GE(host.renders.size(), 30u);
    EXPECT_LE(host.renders.size(), 40u);
}

// The same three frames are played once as a tour and once as a plain camera animation, and
// renders between 0.2 s and 0.8 s are compared.
TEST(AnimationPlayback, ToursStepTheSunTimeOthersInterpolateIt) {
    for (bool tour : {true, false}) {
        FakePlaybackHost host;
        std::unique_ptr<CameraAnimationPreset> animation =
            tour ? std::make_unique<TourAnimationPreset>() : std::make_unique<CameraAnimationPreset>();
        animation->recordSun = true;
        animation->frames = {Frame(0, 0, 0, 2455000.25), Frame(1, 10, 0, 2455000.75), Frame(2, 20, 0, 0)};
        animation->Play(host);
        bool sawMiddle = false;
        for (const auto& r : host.renders) {
            const double t = r.time - host.renders.front().time;
            // This window stays clear of both frame times, so it only sees steps between frames 0
            // and 1.
            if (t < 0.2 || t > 0.8) continue;
            sawMiddle = true;
            if (tour)
                EXPECT_DOUBLE_EQ(2455000.75, r.sceneTime);
            else
                EXPECT_NEAR(2455000.25 + 0.5 * t, r.sceneTime, 1e-6);
        }
        EXPECT_TRUE(sawMiddle);
        // The last frame's sunTime of 0 must leave the sun time at frame 1's value, not set it to
        // zero.
        EXPECT_DOUBLE_EQ(2455000.75, host.settings.time) << "a frame without sun data leaves the sun alone";
        EXPECT_FLOAT_EQ(10, host.settings.observerLatitude);
    }
}

// Escape after four renders, at the start of a 20 s animation, must still leave the host exactly
// as the last frame describes: its pose, its set 2, its sun time and its light intensity of 0.25.
TEST(AnimationPlayback, EscapeJumpsToTheLastFrameWithItsSetSunAndLights) {
    FakePlaybackHost host;
    host.stopAfterRenders = 4;
    CameraAnimationPreset animation;
    animation.recordSun = true;
    animation.frames = {Frame(0, 0, 0), Frame(10, 10, 0), Frame(20, 99, 2, 2455100.5)};
    animation.frames[2].lights = host.objectSets[2];
    animation.frames[2].lights[1].intensity = 0.25f;
    bool aborted = false;
    EXPECT_EQ(2, animation.PlayFrames(host, aborted));
    EXPECT_TRUE(aborted);
    EXPECT_EQ(99.0f, host.position.x);
    EXPECT_EQ(2, host.currentSet);
    EXPECT_DOUBLE_EQ(2455100.5, host.settings.time);
    EXPECT_EQ(0.25f, host.objectSets[2][1].intensity);
    EXPECT_FALSE(host.cameraMoving);
}

// Each case must finish within its render bound, balance the busy state, and never render a
// non-finite position or orientation.
TEST(AnimationPlayback, DegenerateAnimationsEndAtOnce) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<AnimationFrame> frames;
        std::size_t maxRenders;
    };
    // Frame 1 has a NaN position and a NaN orientation, and frame 2 has a zero quaternion, which
    // is no rotation.
    std::vector<AnimationFrame> broken{Frame(0, 0), Frame(0.5, nan), Frame(1, 1)};
    broken[1].orientation = {nan, 0, 0, 0};
    broken[2].orientation = {0, 0, 0, 0};
    const Case cases[] = {
        {"no frames", {}, 0},
        {"one frame", {Frame(0, 5)}, 3},
        {"all frames at time 0", {Frame(0, 1), Frame(0, 2)}, 3},
        {"unshowable values", broken, 20},
        {"a set that does not exist", {Frame(0, 0, 9), Frame(0.3, 1, 9)}, 10},
    };
    for (const Case& c : cases) {
        FakePlaybackHost host;
        CameraAnimationPreset animation;
        animation.frames = c.frames;
        animation.Play(host);
        EXPECT_LE(host.renders.size(), c.maxRenders) << c.what;
        EXPECT_EQ(0, host.busyDepth) << c.what;
        for (const auto& r : host.renders) EXPECT_TRUE(std::isfinite(r.position.x) && std::isfinite(r.orientation.w)) << c.what;
    }
}

// A million frames over two seconds play in two seconds: each step moves on
// from where the last one stopped instead of searching from the start.
TEST(AnimationPlayback, AMillionFramesPlayInTheirOwnTime) {
    // The frames are 2 µs apart, so a scan from the start on every step would take far longer than
    // the 25 renders allowed. The host must still end on the last frame.
    FakePlaybackHost host;
    CameraAnimationPreset animation;
    animation.frames.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) animation.frames.push_back(Frame(i * 2e-6, static_cast<float>(i)));
    animation.Play(host);
    EXPECT_LE(host.renders.size(), 25u);
    EXPECT_EQ(999999.0f, host.position.x);
}

}  // namespace

// Still images of an animation: each chosen time shows what the player shows
// there, with nothing rendered, the set switch reported once, and nothing
// past the last frame.
TEST(AnimationPlayback, TheStepperShowsChosenTimesWithoutRendering) {
    // Duration is the last frame time, 2.0. ShowAt returns whether the time lies within the
    // animation, and its callback counts set switches.
    FakePlaybackHost host;
    TourAnimationPreset tour;
    tour.recordSun = true;
    tour.frames = {Frame(0, 0, 0, 2455000.25), Frame(1, 10, 1, 2455000.75), Frame(2, 30, 1, 2455001.25)};
    AnimationStepper stepper(tour, host);
    EXPECT_DOUBLE_EQ(2.0, stepper.Duration());
    int switches = 0;
    const struct {
        double time, x, sceneTime;
        int set;
    } steps[] = {// a tour steps the sun to the frame it travels to, and shows that frame's set
                 {0.0, 0, 2455000.75, 1}, {0.5, 5, 2455000.75, 1}, {1.0, 10, 2455001.25, 1}, {1.5, 20, 2455001.25, 1},
                 {2.0, 30, 2455001.25, 1}};
    for (const auto& s : steps) {
        ASSERT_TRUE(stepper.ShowAt(s.time, [&] { ++switches; })) << s.time;
        EXPECT_NEAR(s.x, host.position.x, 1e-4) << s.time;
        EXPECT_DOUBLE_EQ(s.sceneTime, host.settings.time) << s.time;
        EXPECT_EQ(s.set, host.currentSet) << s.time;
    }
    // The switch from set 0 to set 1 happens once, at the first step, and later steps in set 1
    // must not report it again.
    EXPECT_EQ(1, switches);
    // 2.01 lies past the last frame, so nothing is shown and false is returned.
    EXPECT_FALSE(stepper.ShowAt(2.01));
    EXPECT_TRUE(host.renders.empty());
    EXPECT_FLOAT_EQ(10, host.settings.observerLatitude);
}
