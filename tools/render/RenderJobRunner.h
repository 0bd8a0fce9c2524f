// Runs a planned render job on the viewer's open frame: each image's preset
// (a view without its transition, or an animation at the image's time), the
// sun-study date and hour, then the capture at the requested size, written
// under a temporary name and renamed into place only when complete.
#pragma once

#include "RenderJobPlan.h"

#include <functional>
#include <string>
#include <vector>

class MainFrame;

class RenderJobRunner {
public:
    RenderJobRunner(MainFrame& frame, const RenderRequest& request);

    // The presets of the open document as the planner sees them.
    std::vector<PresetSummary> Presets() const;

    // Renders `items` in order; `progress` is told after each image. False
    // with a message at the first image that could not be written.
    bool Run(const std::vector<RenderJobItem>& items, const std::function<void(long done)>& progress,
             std::string& error);

    // Largest width or height the device renders.
    int MaximumSize() const;

    // Seconds spent so far over all images: showing the preset or time,
    // drawing the scene into the image, and the rest of each capture (image
    // target made and removed, pixels read back, encoded, written).
    struct Totals {
        long images = 0;
        double show = 0, render = 0, readBack = 0, encodeAndWrite = 0, capture = 0;
    };
    const Totals& Spent() const { return totals_; }

private:
    MainFrame& frame_;
    const RenderRequest& request_;
    Totals totals_;
};
