// The easing of view transitions, the rotation helpers (checked against the
// engine's own quaternion maths) and the interpolation between timed frames.
#include <gtest/gtest.h>

#include <OgreMatrix3.h>
#include <OgreQuaternion.h>

#include <cmath>
#include <limits>
#include <random>

#include "AnimationTimeline.h"
#include "QuaternionMath.h"
#include "ViewTransition.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Ogre's constructor takes w first, matching the order RandomRotation returns.
Ogre::Quaternion ToOgre(const Quaternionf& q) { return Ogre::Quaternion(q.w, q.x, q.y, q.z); }

// Same rotation: q and -q are one rotation.
void ExpectSameRotation(const Ogre::Quaternion& expected, const Quaternionf& actual, double tolerance) {
    // For unit quaternions the absolute dot product is 1 exactly when both describe the same
    // rotation.
    const double dot = std::fabs(expected.Dot(ToOgre(actual)));
    EXPECT_NEAR(1.0, dot, tolerance) << expected << " vs " << ToOgre(actual);
}

// Four independent normal values, normalised, give a rotation spread evenly over all orientations.
// A fixed seed keeps every run the same.
Quaternionf RandomRotation(std::mt19937& random) {
    std::normal_distribution<float> normal;
    Ogre::Quaternion q(normal(random), normal(random), normal(random), normal(random));
    q.normalise();
    return {q.w, q.x, q.y, q.z};
}

TEST(TransitionProgress, EasesInAndOutOverTheQuarters) {
    struct Case {
        double elapsed, duration, progress;
    };
    // Progress speeds up over the first quarter, runs at a constant rate in the middle and slows
    // over the last quarter. Take a 2 s transition: at 0.25 s it is 1/24, at 0.5 s 1/6, at 1 s
    // 0.5. Negative time gives 0. Time past the end, a duration of zero, negative or NaN, or a NaN
    // elapsed time all give 1.
    const Case cases[] = {
        {0, 2, 0},           {0.25, 2, 1.0 / 24}, {0.5, 2, 1.0 / 6},  {1, 2, 0.5},
        {1.5, 2, 5.0 / 6},   {1.75, 2, 23.0 / 24}, {2, 2, 1},         {2.5, 2, 1},
        {-1, 2, 0},          {0, 0, 1},           {0, -1, 1},         {5, 0, 1},
        {0, kNaN, 1},        {kNaN, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.progress, TransitionProgress(c.elapsed, c.duration), 1e-6)
            << "elapsed " << c.elapsed << " of " << c.duration;

    // Never backwards, and continuous: no step bigger than the steepest slope allows.
    float last = 0;
    // The middle slope is 4/3 per unit of progress, which is 2/3 per second over 2 s. Each 1 ms
    // step may therefore grow by at most about 0.00067.
    for (int i = 0; i <= 2000; ++i) {
        const float s = TransitionProgress(i * 0.001, 2.0);
        EXPECT_GE(s, last);
        EXPECT_LE(s - last, 0.0007f) << "at " << i * 0.001;
        last = s;
    }
}

TEST(QuaternionMath, SlerpPitchAndYawMatchTheEngine) {
    std::mt19937 random(7);
    for (int i = 0; i < 500; ++i) {
        const Quaternionf a = RandomRotation(random), b = RandomRotation(random);
        const float t = std::uniform_real_distribution<float>(0, 1)(random);
        // Ogre's shortest-path slerp is the reference. Any mismatch between the two is checked
        // only up to sign, through ExpectSameRotation.
        ExpectSameRotation(Ogre::Quaternion::Slerp(t, ToOgre(a), ToOgre(b), true), SlerpShortest(t, a, b), 1e-5);
        EXPECT_NEAR(ToOgre(a).getPitch(true).valueRadians(), QuaternionPitch(a), 1e-5);
        EXPECT_NEAR(ToOgre(a).getYaw(true).valueRadians(), QuaternionYaw(a), 1e-5);
    }
    // Nearly equal rotations and opposite signs (one rotation) blend without dividing by zero.
    const Quaternionf q{0.8f, 0, 0.6f, 0};
    const Quaternionf minusQ{-0.8f, 0, -0.6f, 0};
    ExpectSameRotation(ToOgre(q), SlerpShortest(0.5f, q, minusQ), 1e-6);
    ExpectSameRotation(ToOgre(q), SlerpShortest(0.3f, q, q), 1e-6);
}

TEST(QuaternionMath, RemovingRollKeepsYawAndPitchAsTheEngineDecomposes) {
    std::mt19937 random(11);
    for (int i = 0; i < 500; ++i) {
        const Quaternionf q = RandomRotation(random);
        Ogre::Matrix3 m;
        ToOgre(q).ToRotationMatrix(m);
        Ogre::Radian yaw, pitch, roll;
        // Ogre's yaw, pitch, roll decomposition in Y, X, Z order is rebuilt with zero roll to give
        // the expected rotation.
        m.ToEulerAnglesYXZ(yaw, pitch, roll);
        Ogre::Matrix3 withoutRoll;
        withoutRoll.FromEulerAnglesYXZ(yaw, pitch, Ogre::Radian(0));
        const Quaternionf result = RemoveRoll(q);
        ExpectSameRotation(Ogre::Quaternion(withoutRoll), result, 1e-5);
        // The camera's right axis stays level: no roll left.
        const Ogre::Vector3 right = ToOgre(result) * Ogre::Vector3::UNIT_X;
        EXPECT_NEAR(0.0, right.y, 1e-5);
    }
    // Looking straight up or down keeps the direction of view.
    for (float pitch : {1.5707964f, -1.5707964f}) {
        Ogre::Quaternion q;
        q.FromAngleAxis(Ogre::Radian(pitch), Ogre::Vector3::UNIT_X);
        const Quaternionf result = RemoveRoll({q.w, q.x, q.y, q.z});
        EXPECT_NEAR(1.0, std::fabs((ToOgre(result) * Ogre::Vector3::NEGATIVE_UNIT_Z).dotProduct(q * Ogre::Vector3::NEGATIVE_UNIT_Z)), 1e-5);
    }
}

TEST(QuaternionMath, UnusableRotationsAreRecognised) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A quaternion need not have unit length to be usable. Only all zeros or a NaN or infinite
    // part make it unusable.
    EXPECT_TRUE(IsUsableRotation({1, 0, 0, 0}));
    EXPECT_TRUE(IsUsableRotation({0, 0, 0, 2}));
    EXPECT_FALSE(IsUsableRotation({0, 0, 0, 0}));
    EXPECT_FALSE(IsUsableRotation({nan, 0, 0, 0}));
    EXPECT_FALSE(IsUsableRotation({1, inf, 0, 0}));
    // A usable value is normalised, so (0, 0, 0, 2) becomes unit length along z. An unusable one
    // gives the fallback unchanged.
    const Quaternionf unit = NormalisedOr({0, 0, 0, 2}, {});
    EXPECT_FLOAT_EQ(1, unit.z);
    EXPECT_EQ((Quaternionf{0.8f, 0, 0.6f, 0}), NormalisedOr({0, 0, 0, 0}, {0.8f, 0, 0.6f, 0}));
}

AnimationFrame Frame(double time, float x, float fov = 1) {
    AnimationFrame f;
    f.time = time;
    f.position = {x, 0, 0};
    f.fieldOfView = fov;
    return f;
}

// Plays `frames` at the times given and reports position x at each, or -1
// once the time is past the last frame.
std::vector<float> PositionsAt(const std::vector<AnimationFrame>& frames, const std::vector<double>& times) {
    AnimationTimeline timeline(frames);
    std::vector<float> xs;
    std::size_t index = 0;
    for (double t : times) {
        // The index is carried from one time to the next, so times must rise as they would during
        // playback.
        if (!timeline.Advance(t, index)) {
            xs.push_back(-1);
            continue;
        }
        xs.push_back(timeline.Sample(t, index).position.x);
    }
    return xs;
}

TEST(AnimationTimeline, InterpolatesBetweenTimedFrames) {
    struct Case {
        const char* what;
        std::vector<AnimationFrame> frames;
        std::vector<double> times;
        std::vector<float> positions;
    };
    // Take frames at 1 s (x 10) and 3 s (x 30). At 2.9 s, x = 10 + 0.95 × 20 = 29, and at 3 s, the
    // last frame's time, playback has already ended. A frame whose time is before its
    // predecessor's or NaN takes the predecessor's time. The NaN case thus has frames at 0, 0 and
    // 2, and at 1 s it gives 5 + 0.5 × 15 = 12.5.
    const Case cases[] = {
        {"evenly timed", {Frame(0, 0), Frame(1, 10), Frame(3, 30)}, {0, 0.5, 1, 2, 2.9, 3}, {0, 5, 10, 20, 29, -1}},
        {"a zero-length segment jumps", {Frame(0, 0), Frame(1, 10), Frame(1, 50), Frame(2, 60)}, {0.5, 1, 1.5},
         {5, 50, 55}},
        {"a time going backwards counts as the one before",
         {Frame(0, 0), Frame(2, 20), Frame(1, 40), Frame(3, 50)}, {1, 2, 2.5}, {10, 40, 45}},
        {"a late first frame holds until its time", {Frame(1, 7), Frame(2, 17)}, {0, 0.5, 1.5}, {7, 7, 12}},
        {"a single frame has nothing to play", {Frame(0, 3)}, {0}, {-1}},
        {"frames all at time 0", {Frame(0, 1), Frame(0, 2)}, {0}, {-1}},
        {"a time that is not a number counts as the one before", {Frame(0, 0), Frame(kNaN, 5), Frame(2, 20)},
         {1}, {12.5f}},
    };
    for (const Case& c : cases) {
        const std::vector<float> xs = PositionsAt(c.frames, c.times);
        ASSERT_EQ(c.positions.size(), xs.size()) << c.what;
        for (std::size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(c.positions[i], xs[i], 1e-4) << c.what << " at t = " << c.times[i];
    }
}

TEST(AnimationTimeline, FieldOfViewAndOrientationWithoutRoll) {
    AnimationFrame a = Frame(0, 0, 0.5f), b = Frame(2, 0, 1.5f);
    Ogre::Quaternion yawed(Ogre::Radian(1.0f), Ogre::Vector3::UNIT_Y);
    Ogre::Quaternion rolled = yawed * Ogre::Quaternion(Ogre::Radian(0.7f), Ogre::Vector3::UNIT_Z);
    b.orientation = {rolled.w, rolled.x, rolled.y, rolled.z};
    // The second frame's orientation includes a 0.7 rad roll about Z.
    AnimationTimeline timeline({a, b});
    std::size_t index = 0;
    ASSERT_TRUE(timeline.Advance(1, index));
    const TimelineSample mid = timeline.Sample(1, index);
    // Field of view is interpolated linearly, 0.5 to 1.5 at the midpoint giving 1.0, and u is the
    // fraction through the segment.
    EXPECT_FLOAT_EQ(1.0f, mid.fieldOfView);
    EXPECT_FLOAT_EQ(0.5f, mid.u);
    EXPECT_NEAR(0.0, (ToOgre(mid.orientation) * Ogre::Vector3::UNIT_X).y, 1e-5) << "the camera never rolls";
    // Frames are stored without roll, so the rolled frame reads back as the pure yaw.
    ExpectSameRotation(yawed, timeline.At(1).orientation, 1e-5);
}

TEST(AnimationTimeline, UnshowableValuesTakeThoseOfTheFrameBefore) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<AnimationFrame> frames{Frame(0, 1), Frame(1, nan), Frame(2, 3)};
    frames[0].orientation = {0, 0, 0, 0};  // no rotation at all: identity
    frames[1].orientation = {nan, 0, 0, 0};
    frames[2].fieldOfView = 0;
    AnimationTimeline timeline(frames);
    // Four values are repaired. They are the first frame's zero orientation, which becomes
    // identity since no frame precedes it, plus the second frame's NaN position and NaN
    // orientation and the third frame's zero field of view.
    EXPECT_EQ(4, timeline.repairedValues());
    EXPECT_EQ(1.0f, timeline.At(1).position.x);
    ExpectSameRotation(Ogre::Quaternion::IDENTITY, timeline.At(1).orientation, 1e-6);
    EXPECT_EQ(1.0f, timeline.At(2).fieldOfView);
}

TEST(AnimationTimeline, SunTimeStepsInToursAndIsInterpolatedElsewhere) {
    AnimationFrame a, b;
    a.sunTime = 2455000.25;
    b.sunTime = 2455000.75;
    // With the tour flag set the sun time steps straight to the next frame's. Without it the sun
    // time is interpolated: halfway between .25 and .75 is .5.
    EXPECT_DOUBLE_EQ(2455000.75, SunTimeBetween(a, b, 0.5f, true));
    EXPECT_DOUBLE_EQ(2455000.5, SunTimeBetween(a, b, 0.5f, false));
    a.sunTime = 0;  // no sun data to start from
    EXPECT_DOUBLE_EQ(2455000.75, SunTimeBetween(a, b, 0.5f, false));
}

}  // namespace
