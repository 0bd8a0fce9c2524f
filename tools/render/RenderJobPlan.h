// The images of one tessarine-render run, in order, each with its file name
// and caption: a view once, an animation at every frame of its playing time,
// a sun study at every date and hour. The same request over the same presets
// always gives the same list, so that slices of it run in separate processes
// add up to exactly one whole run.
#pragma once

#include "RenderRequest.h"

#include <cstddef>
#include <string>
#include <vector>

// What the plan needs to know of one preset of the package.
struct PresetSummary {
    std::string name;
    bool animation = false;
    double duration = 0.0;  // playing seconds of an animation
};

struct RenderJobItem {
    std::size_t preset = 0;  // index into the package's presets
    long frame = -1;         // animation frame, -1 for a view
    double time = 0.0;       // playing seconds of the frame
    bool dated = false;      // a sun-study image
    StudyDate date;
    double hour = 0.0;       // local hour of a sun-study image
    std::string fileName;    // inside the output folder
    std::string caption;
};

class RenderJobPlan {
public:
    // One image per frame: an animation whose playing time (read from the
    // package) would take more images than this is refused. Eleven hours
    // at 25 frames a second.
    static constexpr long kMaximumAnimationFrames = 1000000;

    // Every image of the whole job, before any slice. False with a message
    // naming the preset when it cannot be found or does not suit the request.
    static bool Build(const RenderRequest& request, const std::vector<PresetSummary>& presets,
                      std::vector<RenderJobItem>& items, std::string& error);

    // The images of the request's slice (all of them when it has none).
    static std::vector<RenderJobItem> Slice(const RenderRequest& request, const std::vector<RenderJobItem>& items);

    // The preset a --preset text means: an exact name first, else a number
    // counted from 1. -1 when neither.
    static long FindPreset(const std::string& text, const std::vector<PresetSummary>& presets);

    // A preset name as a file-name stem: letters, digits, '-', '_' and '.'
    // kept, anything else (separators, blanks, control characters) as '_',
    // never starting with '.', "preset" when nothing is left.
    static std::string FileStem(const std::string& name);

    // Frames of an animation of `duration` playing seconds at `fps`: one at
    // every 1/fps, the end included when it falls on a frame.
    static long FrameCount(double duration, double fps);
    // Playing seconds of a frame: frame / fps, never past the duration.
    static double FrameTime(long frame, double fps, double duration);

    // "08:30" for 8.5.
    static std::string HourText(double hour);
};
