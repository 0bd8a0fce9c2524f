#include "RenderJobPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {
// Frames of an animation: one at every 1/fps of its playing time, the last
// frame's time included. Given as a double: a duration read from a file may
// be anything, and the count is checked before it becomes an integer.
double PlannedFrames(double duration, double fps) {
    if (!(duration > 0.0) || !(fps > 0.0)) return 1;
    // A duration that is a whole number of frames up to rounding (0.28 s at
    // 25 frames a second summed from its key times, or kept as a float)
    // keeps its last frame; FrameTime puts that frame at the very end.
    return std::floor(duration * fps + 1e-6) + 1;
}

std::string FrameCountText(double frames) {
    if (!std::isfinite(frames)) return "endless";
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", frames);
    return text;
}

std::string DateText(const StudyDate& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

std::string PresetList(const std::vector<PresetSummary>& presets) {
    std::string list;
    for (std::size_t i = 0; i < presets.size(); ++i) list += (i ? ", " : "") + std::to_string(i + 1) + " \"" + presets[i].name + "\"";
    return list.empty() ? "none" : list;
}
}  // namespace

long RenderJobPlan::FindPreset(const std::string& text, const std::vector<PresetSummary>& presets) {
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (presets[i].name == text) return static_cast<long>(i);
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    const long number = std::stol(text);
    return number >= 1 && number <= static_cast<long>(presets.size()) ? number - 1 : -1;
}

std::string RenderJobPlan::FileStem(const std::string& name) {
    std::string stem;
    for (const char c : name) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.';
        stem += keep ? c : '_';
    }
    while (!stem.empty() && stem.front() == '.') stem.erase(stem.begin());
    return stem.empty() ? "preset" : stem;
}

long RenderJobPlan::FrameCount(double duration, double fps) {
    // Past the limit the count only says "too many": the cast of a larger
    // double would be undefined.
    const double frames = PlannedFrames(duration, fps);
    return frames <= kMaximumAnimationFrames ? static_cast<long>(frames) : kMaximumAnimationFrames + 1;
}

double RenderJobPlan::FrameTime(long frame, double fps, double duration) {
    const double time = static_cast<double>(frame) / fps;
    // The last frame of a duration that is whole frames only up to rounding
    // would land a hair past the end, where the player shows nothing.
    return duration > 0.0 ? std::min(time, duration) : 0.0;
}

std::string RenderJobPlan::HourText(double hour) {
    long minutes = std::lround(hour * 60.0);
    char text[48];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes / 60, minutes % 60);
    return text;
}

bool RenderJobPlan::Build(const RenderRequest& request, const std::vector<PresetSummary>& presets,
                          std::vector<RenderJobItem>& items, std::string& error) {
    items.clear();
    std::vector<std::size_t> chosen;
    if (request.allViews) {
        for (std::size_t i = 0; i < presets.size(); ++i)
            if (!presets[i].animation) chosen.push_back(i);
        if (chosen.empty()) {
            error = "the package \"" + request.package + "\" holds no views";
            return false;
        }
    } else {
        const long index = FindPreset(request.preset, presets);
        if (index < 0) {
            error = "the package \"" + request.package + "\" has no preset \"" + request.preset + "\" (it has " +
                    PresetList(presets) + ")";
            return false;
        }
        if (request.sunStudy && presets[index].animation) {
            error = "a sun study needs a view, and \"" + presets[index].name + "\" is an animation";
            return false;
        }
        chosen.push_back(static_cast<std::size_t>(index));
    }
    const std::string extension = RenderCommandLine::Extension(request.format);
    // Two presets may share a name or a stem: later ones get a number, so no
    // image overwrites another.
    std::set<std::string> stems;
    for (const std::size_t p : chosen) {
        const std::string base = FileStem(presets[p].name);
        std::string stem = base;
        for (int n = 1; !stems.insert(stem).second; ++n) stem = base + "-" + std::to_string(n);
        const std::string& name = presets[p].name;
        if (request.sunStudy) {
            const long hours = static_cast<long>(std::floor((request.lastHour - request.firstHour) / request.hourStep + 1e-9)) + 1;
            for (const StudyDate& date : request.dates)
                for (long h = 0; h < hours; ++h) {
                    RenderJobItem item;
                    item.preset = p, item.dated = true, item.date = date;
                    item.hour = request.firstHour + h * request.hourStep;
                    std::string hour = HourText(item.hour);
                    hour.erase(2, 1);
                    item.fileName = stem + "-" + DateText(date) + "-" + hour + extension;
                    item.caption = DateText(date) + " " + HourText(item.hour) + "  " + name;
                    items.push_back(item);
                }
        } else if (presets[p].animation) {
            const double count = PlannedFrames(presets[p].duration, request.framesPerSecond);
            if (!(count <= kMaximumAnimationFrames)) {
                error = "the animation \"" + name + "\" would take " + FrameCountText(count) +
                        " images (the limit is " + std::to_string(kMaximumAnimationFrames) + ")";
                items.clear();
                return false;
            }
            const long frames = static_cast<long>(count);
            for (long f = 0; f < frames; ++f) {
                RenderJobItem item;
                item.preset = p, item.frame = f, item.time = FrameTime(f, request.framesPerSecond, presets[p].duration);
                char number[32];
                std::snprintf(number, sizeof number, "%05ld", f);
                item.fileName = stem + "-" + number + extension;
                item.caption = name + "  frame " + std::to_string(f);
                items.push_back(item);
            }
        } else {
            RenderJobItem item;
            item.preset = p;
            item.fileName = stem + extension;
            item.caption = name;
            items.push_back(item);
        }
    }
    return true;
}

std::vector<RenderJobItem> RenderJobPlan::Slice(const RenderRequest& request, const std::vector<RenderJobItem>& items) {
    if (!request.sliced) return items;
    std::vector<RenderJobItem> slice;
    for (long i = request.firstImage; i <= request.lastImage && i < static_cast<long>(items.size()); ++i)
        slice.push_back(items[static_cast<std::size_t>(i)]);
    return slice;
}
