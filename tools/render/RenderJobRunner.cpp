#include "RenderJobRunner.h"

#include "AnimationTimeline.h"
#include "AsyncImageWriter.h"
#include "CameraAnimationPreset.h"
#include "ComputedSun.h"
#include "EmbeddedView.h"
#include "EnginePlaybackHost.h"
#include "ImageCapture.h"
#include "ImageFileWriter.h"
#include "JobWeather.h"
#include "atmosphere/Atmosphere.h"
#include "IQxView.h"
#include "JulianDay.h"
#include "MainFrame.h"
#include "PresetPlayback.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "ViewPreset.h"

#include <OgreException.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Shadow mode "On": every image shows its shadows, also the frames of a tour.
constexpr int kShadowsOn = 0;
constexpr double kDegrees = 180.0 / M_PI;

std::string PartialName(const std::string& fileName) {
    const std::filesystem::path p(fileName);
    return p.stem().string() + ".partial" + p.extension().string();
}

// Where the sun stood in the image: the simulated sky's own apparent sun when
// it drew the image, else the program's computed sun lifted by the air's
// refraction near the horizon.
void SunOfImage(MainFrame& frame, RenderJobRunner::ImageResult& result) {
    const SceneSettings& settings = frame.document()->settings();
    const Welkin::Atmosphere* sky = frame.view()->GetAtmosphere();
    double x = 0, y = 0, z = 0;
    if (settings.backgroundSimulation && sky && sky->IsInitialized() && sky->GetSky() && sky->GetSunPosition(x, y, z)) {
        const Welkin::Vector3 d(x, y, z);
        const Welkin::Basis& basis = sky->GetBasis();
        result.sunAltitude = std::asin(std::max(-1.0, std::min(1.0, d.Dot(basis.Up())))) * kDegrees;
        result.sunAzimuth = std::atan2(d.Dot(basis.East()), d.Dot(basis.North())) * kDegrees;
    } else {
        const ComputedSun sun = ComputeSun(settings.time, settings.observerLatitude, settings.observerLongitude);
        if (!std::isfinite(sun.altitude) || !std::isfinite(sun.azimuth)) return;
        const double h = sun.altitude;
        // Refraction in arc minutes (a standard fit), for the sun above -1 degree.
        const double lift = h > -1.0 ? 1.0 / std::tan((h + 7.31 / (h + 4.4)) / kDegrees) / 60.0 : 0.0;
        result.sunAltitude = h + lift;
        result.sunAzimuth = sun.azimuth + 180.0;  // from south westward, turned to from north eastward
    }
    result.sunAzimuth = std::fmod(result.sunAzimuth + 360.0, 360.0);
    result.hasSun = true;
}
}  // namespace

RenderJobRunner::RenderJobRunner(MainFrame& frame, const RenderRequest& request) : frame_(frame), request_(request) {}

RenderJobRunner::~RenderJobRunner() = default;

int RenderJobRunner::MaximumSize() const { return GetRenderingMan().maximumTextureWidth; }

std::vector<PresetSummary> RenderJobRunner::Presets() const {
    std::vector<PresetSummary> summaries;
    for (const auto& preset : frame_.document()->presets()) {
        PresetSummary s;
        s.name = preset->name;
        if (const auto* animation = dynamic_cast<const CameraAnimationPreset*>(preset.get())) {
            s.animation = true;
            s.duration = AnimationTimeline(animation->frames).duration();
        }
        summaries.push_back(s);
    }
    return summaries;
}

std::vector<RenderJobRunner::ImageResult> RenderJobRunner::Results() {
    std::lock_guard<std::mutex> lock(resultsMutex_);
    if (writer_) {
        // The writer keeps working while the drawing hangs: what it finished counts.
        const std::vector<long> written = writer_->WrittenIndices();
        for (const long i : written) results_[static_cast<std::size_t>(i)].state = ImageState::kWritten;
    }
    return results_;
}

void RenderJobRunner::Fail(std::size_t index, const std::string& message,
                           const std::function<void(const std::string&)>& report) {
    {
        std::lock_guard<std::mutex> lock(resultsMutex_);
        results_[index].state = ImageState::kFailed;
    }
    if (report) report(message);
}

void RenderJobRunner::CollectWrites(const std::function<void(const std::string&)>& report) {
    for (const AsyncImageWriter::Failure& failure : writer_->TakeFailures())
        Fail(static_cast<std::size_t>(failure.index), failure.message, report);
    const std::vector<long> written = writer_->WrittenIndices();
    std::lock_guard<std::mutex> lock(resultsMutex_);
    for (; writtenSeen_ < written.size(); ++writtenSeen_)
        results_[static_cast<std::size_t>(written[writtenSeen_])].state = ImageState::kWritten;
}

bool RenderJobRunner::Run(const std::vector<RenderJobItem>& items, const std::function<void(std::size_t)>& started,
                          const std::function<void(const std::string&)>& report,
                          const std::function<void(long)>& progress) {
    {
        std::lock_guard<std::mutex> lock(resultsMutex_);
        results_.assign(items.size(), ImageResult());
    }
    const double cpuAtStart = ProcessCpuSeconds();
    QxData& document = *frame_.document();
    SceneSettings& settings = document.settings();
    settings.renderingMode = kShadowsOn;
    // The scene clock stands still: each image shows the time it was given.
    settings.timeScale = 0;
    EnginePlaybackHost host(frame_, document, *frame_.view());
    const std::filesystem::path folder(request_.outputFolder);

    std::size_t shownPreset = static_cast<std::size_t>(-1);
    std::unique_ptr<AnimationStepper> stepper;
    double stepperTime = -1.0;
    // The weather of each image's moment, from the job's seed.
    JobWeather weather(dynamic_cast<EmbeddedView*>(frame_.view()), request_.seed);
    // Images are compressed and written beside the drawing of the next one.
    AsyncImageWriter writer(ImageFileWriter(request_.pngLevel));
    {
        std::lock_guard<std::mutex> lock(resultsMutex_);
        writer_ = &writer;
    }
    // One image target serves the whole job.
    ImageCapture capture(GetRenderingMan(), *document.camera(), *frame_.view()->GetRenderWindow());
    capture.KeepTargetBetweenImages();
    bool stopped = false;
    for (std::size_t index = 0; index < items.size() && !stopped; ++index) {
        const RenderJobItem& item = items[index];
        if (started) started(index);
        const auto showStart = std::chrono::steady_clock::now();
        const std::filesystem::path finalPath = folder / item.fileName;
        const auto& preset = document.presets()[item.preset];
        std::string error;
        // A preset that cannot be shown (its object set lacks a mesh) fails
        // its image with the reason; the scene shown before is left as it was.
        try {
            if (auto* animation = dynamic_cast<CameraAnimationPreset*>(preset.get())) {
                // A stepper only goes forward: a new one for another animation or an earlier time.
                if (!stepper || shownPreset != item.preset || item.time < stepperTime)
                    stepper = std::make_unique<AnimationStepper>(*animation, host);
                stepperTime = item.time;
                if (!stepper->ShowAt(item.time)) {
                    char seconds[32];
                    std::snprintf(seconds, sizeof seconds, "%.17g", item.time);
                    error = "cannot render \"" + finalPath.string() + "\": frame " + std::to_string(item.frame) + " of \"" +
                            preset->name + "\" at " + seconds + " s lies outside its animation";
                    // The next frame starts from a fresh stepper.
                    stepper.reset();
                }
            } else if (auto* view = dynamic_cast<ViewPreset*>(preset.get())) {
                if (shownPreset != item.preset) {
                    view->skipTransition = true;
                    ApplyViewPreset(*view, host);
                    view->skipTransition = false;
                }
                if (item.dated) {
                    settings.time = CalendarToJulianDay(item.date.year, item.date.month, item.date.day, item.hour,
                                                        settings.observerLongitude);
                    host.PushDateTime();
                    // The sky places its sun when it draws; the light is read
                    // before that, so the sky is moved to the new moment now.
                    if (Welkin::Atmosphere* atmosphere = frame_.view()->GetAtmosphere()) atmosphere->UpdateSunAndSky();
                }
            }
        } catch (const Ogre::Exception& e) {
            error = "cannot show the preset \"" + preset->name + "\": " + e.getDescription();
        } catch (const std::exception& e) {
            error = "cannot show the preset \"" + preset->name + "\": " + e.what();
        }
        shownPreset = error.empty() ? item.preset : static_cast<std::size_t>(-1);
        if (error.empty()) {
            // The weather of the image's moment (a tour's playing time; views
            // and sun studies show the weather's start), and the light it leaves.
            const double moment = item.frame >= 0 ? item.time : 0.0;
            weather.ShowMoment(JobWeather::MomentOf(moment));
            {
                std::lock_guard<std::mutex> lock(resultsMutex_);
                results_[index].weatherSeconds = JobWeather::MomentOf(moment) / 1000.0;
            }
            host.UpdateEnvironment();
        }
        totals_.show += std::chrono::duration<double>(std::chrono::steady_clock::now() - showStart).count();

        std::vector<unsigned char> pixels;
        if (error.empty()) {
            try {
                const double cpu = ProcessCpuSeconds(), writing = writer.CpuSeconds();
                capture.Grab(request_.width, request_.height, 0, pixels);
                totals_.frameCpu += (ProcessCpuSeconds() - cpu) - (writer.CpuSeconds() - writing);
                const ImageCapture::Times& t = capture.LastTimes();
                totals_.render += t.render, totals_.readBack += t.readBack, totals_.capture += t.total;
            } catch (const Ogre::Exception& e) {
                error = "cannot render \"" + finalPath.string() + "\": " + e.getDescription();
            } catch (const std::exception& e) {
                error = "cannot render \"" + finalPath.string() + "\": " + e.what();
            }
        }
        if (!error.empty()) {
            Fail(index, error, report);
            stopped = !request_.keepGoing;
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(resultsMutex_);
            SunOfImage(frame_, results_[index]);
        }
        writer.Add(static_cast<long>(index), std::move(pixels), request_.width, request_.height,
                   (folder / PartialName(item.fileName)).string(), finalPath.string());
        ++totals_.images;
        CollectWrites(report);
        if (writer.Failed() > 0 && !request_.keepGoing) stopped = true;
        if (progress) progress(writer.Written());
    }
    writer.Finish();
    CollectWrites(report);
    totals_.encodeAndWrite = writer.BusySeconds();
    totals_.jobCpu = ProcessCpuSeconds() - cpuAtStart;
    if (progress) progress(writer.Written());
    {
        std::lock_guard<std::mutex> lock(resultsMutex_);
        writer_ = nullptr;
    }
    for (const ImageResult& r : results_)
        if (r.state != ImageState::kWritten) return false;
    return true;
}
