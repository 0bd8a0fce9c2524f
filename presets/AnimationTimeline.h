// The frames of a camera animation prepared for playing: times that never go
// backwards, and poses that the engine can take. Sampling at a playing time
// finds the two frames around it and interpolates between them.
#pragma once

#include <cstddef>
#include <vector>

#include "AnimationFrame.h"

struct TimelineSample {
    std::size_t previous = 0;  // A, the frame at or before the time
    std::size_t next = 0;      // B, the frame after it (A = B before the first frame's time)
    float u = 0;               // 0 at A, 1 at B
    Vector3f position;
    Quaternionf orientation;   // without roll
    float fieldOfView = 0;
};

class AnimationTimeline {
public:
    // Frames are taken as they come: a time earlier than the one before it
    // counts as that one (the animation never runs backwards), a time that is
    // not a number likewise, and a first time below 0 as 0. A position, an
    // orientation or a field of view that cannot be shown takes the value of
    // the frame before (or the identity, the origin and 60 degrees).
    explicit AnimationTimeline(const std::vector<AnimationFrame>& frames);

    std::size_t size() const { return keys_.size(); }
    // The playing time of the last frame.
    double duration() const { return keys_.empty() ? 0 : keys_.back().time; }
    double TimeOf(std::size_t i) const { return keys_[i].time; }
    // How many values had to be replaced while preparing.
    int repairedValues() const { return repaired_; }

    // Moves `index` past every frame whose time is at or before `t` (it only
    // moves forward, so a whole animation costs one pass). False when it
    // reached the end: the time is past the last frame.
    bool Advance(double t, std::size_t& index) const;

    // The interpolated pose at `t` between frame index - 1 and frame index
    // (index as left by Advance, below size()).
    TimelineSample Sample(double t, std::size_t index) const;

    // The pose of one frame as prepared (roll removed).
    TimelineSample At(std::size_t i) const;

private:
    struct Key {
        double time;
        Vector3f position;
        Quaternionf orientation;
        float fieldOfView;
    };
    std::vector<Key> keys_;
    int repaired_ = 0;
};

// The document time at a playing step between frames A and B: a tour steps
// to B's time, other kinds interpolate. A frame without sun data (0 or less)
// lends nothing to interpolate from, so B's time is taken.
double SunTimeBetween(const AnimationFrame& a, const AnimationFrame& b, float u, bool tour);
