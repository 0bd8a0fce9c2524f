#include "RenderJobRunner.h"

#include "AnimationTimeline.h"
#include "AsyncImageWriter.h"
#include "CameraAnimationPreset.h"
#include "EnginePlaybackHost.h"
#include "ImageCapture.h"
#include "atmosphere/Atmosphere.h"
#include "IQxView.h"
#include "JulianDay.h"
#include "MainFrame.h"
#include "PresetPlayback.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "ViewPreset.h"

#include <OgreException.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {
// Shadow mode "On": every image shows its shadows, also the frames of a tour.
constexpr int kShadowsOn = 0;

std::string PartialName(const std::string& fileName) {
    const std::filesystem::path p(fileName);
    return p.stem().string() + ".partial" + p.extension().string();
}
}  // namespace

RenderJobRunner::RenderJobRunner(MainFrame& frame, const RenderRequest& request) : frame_(frame), request_(request) {}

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

bool RenderJobRunner::Run(const std::vector<RenderJobItem>& items, const std::function<void(long)>& progress,
                          std::string& error) {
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
    // Images are compressed and written beside the drawing of the next one.
    AsyncImageWriter writer(ImageCapture::Write);
    // Each image shows the weather whole: the clouds it seeded are grown now
    // rather than over the first frames.
    if (Welkin::Atmosphere* atmosphere = frame_.view()->GetAtmosphere()) atmosphere->FinishCloudPreparation();
    // One image target serves the whole job.
    ImageCapture capture(GetRenderingMan(), *document.camera(), *frame_.view()->GetRenderWindow());
    capture.KeepTargetBetweenImages();
    for (const RenderJobItem& item : items) {
        const auto showStart = std::chrono::steady_clock::now();
        const auto& preset = document.presets()[item.preset];
        if (auto* animation = dynamic_cast<CameraAnimationPreset*>(preset.get())) {
            // A stepper only goes forward: a new one for another animation or an earlier time.
            if (!stepper || shownPreset != item.preset || item.time < stepperTime)
                stepper = std::make_unique<AnimationStepper>(*animation, host);
            stepper->ShowAt(item.time);
            stepperTime = item.time;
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
            host.UpdateEnvironment();
        }
        shownPreset = item.preset;
        totals_.show += std::chrono::duration<double>(std::chrono::steady_clock::now() - showStart).count();

        const std::filesystem::path finalPath = folder / item.fileName;
        std::vector<unsigned char> pixels;
        try {
            capture.Grab(request_.width, request_.height, 0, pixels);
            const ImageCapture::Times& t = capture.LastTimes();
            totals_.render += t.render, totals_.readBack += t.readBack, totals_.capture += t.total;
        } catch (const Ogre::Exception& e) {
            error = "cannot render \"" + finalPath.string() + "\": " + e.getDescription();
        } catch (const std::exception& e) {
            error = "cannot render \"" + finalPath.string() + "\": " + e.what();
        }
        if (!error.empty()) break;
        if (!writer.Add(std::move(pixels), request_.width, request_.height, (folder / PartialName(item.fileName)).string(),
                        finalPath.string()))
            break;
        ++totals_.images;
        if (progress) progress(writer.Written());
    }
    std::string writeError;
    const bool written = writer.Finish(writeError);
    totals_.encodeAndWrite = writer.BusySeconds();
    if (error.empty()) error = writeError;
    if (progress && written) progress(writer.Written());
    return error.empty() && written;
}
