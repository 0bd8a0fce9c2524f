// Runs a planned render job on the viewer's open frame: each image's preset
// (a view without its transition, or an animation at the image's time), the
// sun-study date and hour, the weather of the image's moment, then the
// capture at the requested size, written under a temporary name and renamed
// into place only when complete.
#pragma once

#include "RenderJobPlan.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AsyncImageWriter;
class MainFrame;

class RenderJobRunner {
public:
    RenderJobRunner(MainFrame& frame, const RenderRequest& request);
    ~RenderJobRunner();

    // The presets of the open document as the planner sees them.
    std::vector<PresetSummary> Presets() const;

    enum class ImageState { kNotRendered, kWritten, kFailed };
    struct ImageResult {
        ImageState state = ImageState::kNotRendered;
        bool hasSun = false;
        double sunAltitude = 0, sunAzimuth = 0;  // apparent, degrees; azimuth from north through east
        double weatherSeconds = 0;               // the moment of the weather shown
    };

    // Renders `items` in order. `started` is told before each image (its
    // index), `report` each failure's message as it is known, `progress`
    // the images written after each one. After a failed image the rest are
    // left unrendered unless the request keeps going. True when every image
    // was written.
    bool Run(const std::vector<RenderJobItem>& items, const std::function<void(std::size_t)>& started,
             const std::function<void(const std::string&)>& report, const std::function<void(long done)>& progress);

    // What became of each image so far (safe from another thread, for a job
    // given up while an image hangs).
    std::vector<ImageResult> Results();

    // Largest width or height the device renders.
    int MaximumSize() const;

    // Seconds spent so far over all images: showing the preset or time,
    // drawing the scene into the image, and the rest of each capture (image
    // target made and removed, pixels read back, encoded, written).
    struct Totals {
        long images = 0;
        double show = 0, render = 0, readBack = 0, encodeAndWrite = 0, capture = 0;
        // Processor seconds of the whole run, and of drawing the frames and
        // reading them back (the writer's share meanwhile taken off).
        double jobCpu = 0, frameCpu = 0;
    };
    const Totals& Spent() const { return totals_; }

private:
    // Takes what the writer finished since the last call into the results.
    void CollectWrites(const std::function<void(const std::string&)>& report);
    void Fail(std::size_t index, const std::string& message, const std::function<void(const std::string&)>& report);

    MainFrame& frame_;
    const RenderRequest& request_;
    Totals totals_;
    std::mutex resultsMutex_;
    std::vector<ImageResult> results_;
    AsyncImageWriter* writer_ = nullptr;  // while Run runs
    std::size_t writtenSeen_ = 0;
};
