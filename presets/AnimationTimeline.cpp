/*
 * Prepares animation frames as keys and samples them. The constructor walks the frames once,
 * carrying the last key forward so each unusable value inherits the previous one, and keeps times
 * from decreasing. repaired_ counts every replacement. Playback calls Advance with a running
 * index, then Sample with it. Position and field of view are interpolated linearly, and
 * orientation by shortest slerp with roll removed. SunTimeBetween works on raw frames, not keys.
 */
#include "AnimationTimeline.h"

#include <algorithm>
#include <cmath>

#include "QuaternionMath.h"

namespace {
constexpr float kDefaultFieldOfView = 1.0471975803375244f;  // 60 degrees

bool Finite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool UsableFov(float fov) { return std::isfinite(fov) && fov > 0 && fov < 3.14159265f; }
}  // namespace

AnimationTimeline::AnimationTimeline(const std::vector<AnimationFrame>& frames) {
    keys_.reserve(frames.size());
    // The values used when the first frame has unusable ones: time 0, origin, default orientation
    // and 60 degrees.
    Key last{0, Vector3f{}, Quaternionf{}, kDefaultFieldOfView};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const AnimationFrame& frame = frames[i];
        Key key = last;
        // The first frame's floor is 0, so times -1, 2, 1.5 become 0, 2, 2.
        const double earliest = i == 0 ? 0.0 : last.time;
        if (std::isfinite(frame.time))
            key.time = std::max(frame.time, earliest);
        else
            key.time = earliest, ++repaired_;
        if (Finite(frame.position))
            key.position = frame.position;
        else
            ++repaired_;
        // A rejected orientation keeps the previous key's orientation and counts as one repair.
        if (IsUsableRotation(frame.orientation))
            key.orientation = NormalisedOr(frame.orientation, last.orientation);
        else
            ++repaired_;
        if (UsableFov(frame.fieldOfView))
            key.fieldOfView = frame.fieldOfView;
        else
            ++repaired_;
        keys_.push_back(key);
        last = key;
    }
}

bool AnimationTimeline::Advance(double t, std::size_t& index) const {
    while (index < keys_.size() && keys_[index].time <= t) ++index;
    return index < keys_.size();
}

TimelineSample AnimationTimeline::Sample(double t, std::size_t index) const {
    TimelineSample sample;
    sample.next = index;
    // At index 0 both ends are the first key and u stays 1, giving that key's pose.
    sample.previous = index == 0 ? 0 : index - 1;
    const Key& a = keys_[sample.previous];
    const Key& b = keys_[sample.next];
    // Before the first frame's time the first frame holds; a segment of no
    // length is at its end at once.
    double u = 1;
    // Between times 2 and 5 at t = 3, u = 1 / 3; equal times keep u at 1, the later key.
    if (index > 0 && b.time > a.time) u = (t - a.time) / (b.time - a.time);
    // The negated test also turns a NaN into 0.
    if (!(u >= 0)) u = 0;
    if (u > 1) u = 1;
    sample.u = static_cast<float>(u);
    sample.position = {a.position.x + sample.u * (b.position.x - a.position.x),
                       a.position.y + sample.u * (b.position.y - a.position.y),
                       a.position.z + sample.u * (b.position.z - a.position.z)};
    sample.orientation = RemoveRoll(SlerpShortest(sample.u, a.orientation, b.orientation));
    sample.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * sample.u;
    return sample;
}

TimelineSample AnimationTimeline::At(std::size_t i) const {
    TimelineSample sample;
    sample.previous = sample.next = i;
    sample.u = 1;
    sample.position = keys_[i].position;
    sample.orientation = RemoveRoll(keys_[i].orientation);
    sample.fieldOfView = keys_[i].fieldOfView;
    return sample;
}

double SunTimeBetween(const AnimationFrame& a, const AnimationFrame& b, float u, bool tour) {
    // A NaN or non-positive sun time on A also falls back to B's value.
    if (tour || !(a.sunTime > 0)) return b.sunTime;
    return a.sunTime + (b.sunTime - a.sunTime) * u;
}
