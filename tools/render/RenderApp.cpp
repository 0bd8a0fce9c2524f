/*
 * Runs tessarine-render headless. OnInit prepares folders, catalogues, an empty private
 * configuration and image handlers. For a job it then registers the box answerer, makes the frame
 * and queues RunJob; for --merge it stops there, and OnRun merges manifests instead of running the
 * event loop. RunJob opens the package under a watchdog, plans and slices the images, checks the
 * size, sheet and folder, renders, and writes the manifest and sheet. It leaves the exit status in
 * exitStatus_, which OnRun returns.
 */
#include "RenderApp.h"

#include "ApplicationGlobals.h"
#include "ContactSheet.h"
#include "MainFrame.h"
#include "ProgressLine.h"
#include "RenderJobRunner.h"
#include "RenderManifest.h"
#include "RenderWatchdog.h"
#include "WorkspaceFiles.h"

#include <wx/fileconf.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/modalhook.h>
#include <wx/sstream.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace {
// Every diagnostic goes to standard error with the program's name in front.
void Say(const std::string& line) { std::fprintf(stderr, "tessarine-render: %s\n", line.c_str()); }

// Nobody is at the screen: every modal box is answered at once (OK, or No
// to a question) and its text goes to the error output.
class BoxAnswerer : public wxModalDialogHook {
public:
    std::string lastMessage;

protected:
    // Only the generic message dialog gives its message and style here; any other dialog is
    // reported by its title. A box with Yes and No gets No, and every other box gets OK.
    int Enter(wxDialog* dialog) override {
        long style = 0;
        if (auto* box = dynamic_cast<wxGenericMessageDialog*>(dialog)) {
            lastMessage = box->GetMessage().utf8_string();
            style = box->GetMessageDialogStyle();
        } else {
            lastMessage = dialog->GetTitle().utf8_string();
        }
        Say("the viewer said: " + lastMessage);
        return (style & wxYES_NO) ? wxID_NO : wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// Writability is tested by creating the probe file and writing one byte into it. The probe is
// removed whatever the result, and a failed removal is ignored.
bool FolderIsWritable(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / ".tessarine-render-probe";
    bool ok = false;
    {
        std::ofstream out(probe);
        ok = static_cast<bool>(out << "x");
    }
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    return ok;
}
}  // namespace

RenderApp::RenderApp(RenderRequest request, std::string programFolder)
    : request_(std::move(request)), programFolder_(std::move(programFolder)) {}

RenderApp::~RenderApp() = default;

bool RenderApp::OnInit() {
    SetProgramDirectory(programFolder_);
    wxSetWorkingDirectory(wxString::FromUTF8(programFolder_));
    LoadCatalogues();
    SetVendorName(kVendorName);
    SetAppName(wxString(kProductName) + " Viewer");
    // A store of its own, empty and never written: renders do not depend on
    // the user's preferences, and do not change them.
    wxStringInputStream nothing(wxEmptyString);
    // Set returns the configuration it replaces, which is deleted here. The new store reads an
    // empty stream, so it starts with no entries.
    delete wxConfigBase::Set(new wxFileConfig(nothing));
    AddImageHandlers();
    if (request_.merge) return true;  // no package, no frame
    InstallCloseSignals();
    auto boxes = std::make_unique<BoxAnswerer>();
    boxes->Register();
    boxes_ = std::move(boxes);
    CreateMainFrame();
    // Deferred with CallAfter so that the job runs inside the event loop once the frame exists,
    // and not during OnInit.
    CallAfter([this] { RunJob(); });
    return true;
}

int RenderApp::OnRun() {
    // A merge returns its own status. A job returns what RunJob left, which starts at 1, so any
    // early return counts as a failure.
    if (request_.merge) return MergeManifests();
    QxApp::OnRun();
    return exitStatus_;
}

namespace {
// For example, 1, 2 and 0 give "1 image written, 2 failed"; the not-rendered part appears only
// when its count is positive.
std::string CountLine(long written, long failed, long notRendered) {
    std::string line = std::to_string(written) + (written == 1 ? " image" : " images") + " written, " +
                       std::to_string(failed) + " failed";
    if (notRendered > 0) line += ", " + std::to_string(notRendered) + " not rendered";
    return line;
}

// The manifest of a job or slice from its plan and what became of each image.
RenderManifest MakeManifest(const RenderRequest& request, long jobImages, long firstIndex,
                            const std::vector<RenderJobItem>& items, const std::vector<PresetSummary>& presets,
                            const std::vector<RenderJobRunner::ImageResult>& results) {
    RenderManifest m;
    m.package = request.package;
    m.request = request.allViews ? "all views" : request.preset;
    m.seed = request.seed;
    m.width = request.width, m.height = request.height;
    m.jobImages = jobImages;
    m.firstImage = firstIndex;
    // Items and results are paired by position, and image numbers count from firstIndex: a slice
    // starting at 100 with three items covers 100 to 102.
    m.lastImage = firstIndex + static_cast<long>(items.size()) - 1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const RenderJobItem& item = items[i];
        ManifestImage image;
        image.index = firstIndex + static_cast<long>(i);
        image.file = item.fileName;
        // A preset index out of range gives an empty preset name.
        image.preset = item.preset < presets.size() ? presets[item.preset].name : std::string();
        image.caption = item.caption;
        image.frame = item.frame;
        image.time = item.time;
        if (item.dated) {
            char date[16];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", item.date.year, item.date.month, item.date.day);
            image.date = date;
            image.hour = item.hour;
        }
        // An item with no result yet, as when the job stopped early, is recorded as not rendered.
        if (i < results.size()) {
            const RenderJobRunner::ImageResult& r = results[i];
            image.weatherSeconds = r.weatherSeconds;
            image.hasSun = r.hasSun, image.sunAltitude = r.sunAltitude, image.sunAzimuth = r.sunAzimuth;
            image.status = r.state == RenderJobRunner::ImageState::kWritten  ? "written"
                           : r.state == RenderJobRunner::ImageState::kFailed ? "failed"
                                                                             : "not rendered";
        } else {
            image.status = "not rendered";
        }
        m.images.push_back(image);
    }
    return m;
}
}  // namespace

int RenderApp::MergeManifests() {
    std::vector<RenderManifest> parts;
    std::vector<std::string> folders;
    // Relative folders are measured from the output manifest's folder, or from the sheet's folder
    // when no manifest is written.
    const std::filesystem::path target =
        request_.manifest.empty() ? std::filesystem::path(request_.sheet).parent_path()
                                  : std::filesystem::path(request_.manifest).parent_path();
    for (const std::string& path : request_.mergeManifests) {
        RenderManifest part;
        std::string error;
        // The first manifest that cannot be read ends the merge with status 1; nothing is written
        // in that case.
        if (!RenderManifest::Read(path, part, error)) {
            Say(error);
            return 1;
        }
        parts.push_back(part);
        folders.push_back(std::filesystem::path(path).parent_path().lexically_relative(target).string());
        // A part lying beside the target gets an empty folder rather than ".", so its file names
        // need no prefix.
        if (folders.back() == ".") folders.back().clear();
    }
    RenderManifest whole;
    std::string error;
    if (!RenderManifest::Merge(parts, folders, whole, error)) {
        Say(error);
        return 1;
    }
    if (!request_.manifest.empty() && !whole.Write(request_.manifest, error)) {
        Say(error);
        return 1;
    }
    // Only written images go on the contact sheet, and each keeps just its file and caption.
    std::vector<RenderJobItem> written;
    for (const ManifestImage& image : whole.images) {
        if (image.status != "written") continue;
        RenderJobItem item;
        item.fileName = image.file;
        item.caption = image.caption;
        written.push_back(item);
    }
    if (!request_.sheet.empty() &&
        !ContactSheet::Write(request_.sheet, target.string(), written, whole.width, whole.height, error)) {
        Say(error);
        return 1;
    }
    const long failed = whole.Count("failed"), missing = whole.Count("not rendered");
    Say("the job of " + std::to_string(whole.jobImages) + " images: " + CountLine(whole.Count("written"), failed, missing));
    // The merged job succeeds only if no image failed and none was left unrendered.
    return failed + missing > 0 ? 1 : 0;
}

void RenderApp::RunJob() {
    MainFrame* frame = mainFrame();
    // Every early return below leaves status 1; only an empty slice and the complete path set 0.
    exitStatus_ = 1;
    // Closes the frame on every way out of RunJob, early returns included.
    struct CloseAfter {
        MainFrame* frame;
        ~CloseAfter() { frame->Close(true); }
    } closeAfter{frame};

    // A job that stops making progress is given up with an account of what
    // was done; what hangs cannot be undone, so the process ends there.
    std::function<void(const std::string&)> givenUp;
    // Guards givenUp, which the watchdog's callback reads while RunJob fills it in and clears it.
    std::mutex givenUpMutex;
    RenderWatchdog watchdog([&](const std::string& what) {
        Say(what + " took longer than " + ProgressLine::Duration(request_.timeoutSeconds) +
            " (--timeout): the job is given up");
        std::function<void(const std::string&)> account;
        {
            std::lock_guard<std::mutex> lock(givenUpMutex);
            account = givenUp;
        }
        if (account) account(what);
        std::fflush(stderr);
        // _Exit ends the process at once, without destructors or atexit handlers, so nothing waits
        // on the hung work. Standard error is flushed by hand first.
        std::_Exit(3);
    });
    // givenUp is still empty while the package opens, so a hang here only prints its message and
    // exits.
    watchdog.Arm(request_.timeoutSeconds, "opening the package \"" + request_.package + "\"");
    frame->OpenFile(wxString::FromUTF8(request_.package));
    watchdog.Disarm();
    if (!frame->IsDocumentOpen()) {
        Say("cannot open the package \"" + request_.package + "\"");
        return;
    }
    RenderJobRunner runner(*frame, request_);
    const int maximum = runner.MaximumSize();
    // A maximum of zero or less means no limit is known, and the size is then not checked.
    if (maximum > 0 && (request_.width > maximum || request_.height > maximum)) {
        Say("bad value for --size: " + std::to_string(request_.width) + "x" + std::to_string(request_.height) +
            " is larger than this device's largest image, " + std::to_string(maximum) + " pixels each way");
        return;
    }
    std::vector<RenderJobItem> whole;
    std::string error;
    if (!RenderJobPlan::Build(request_, runner.Presets(), whole, error)) {
        Say(error);
        return;
    }
    // The plan covers the whole job, and Slice keeps only the requested range. Image numbers and
    // the job's size in the manifest still refer to the whole job.
    const std::vector<RenderJobItem> items = RenderJobPlan::Slice(request_, whole);
    // The sheet is made last: a job it cannot hold is refused before any image.
    if (!request_.sheet.empty() && !items.empty() &&
        !ContactSheet::Fits(items.size(), request_.width, request_.height, error)) {
        Say(error);
        return;
    }
    std::error_code made;
    // Any error from creating the folder is kept in made and not checked. The directory and probe
    // tests that follow decide instead.
    std::filesystem::create_directories(request_.outputFolder, made);
    if (!std::filesystem::is_directory(request_.outputFolder) || !FolderIsWritable(request_.outputFolder)) {
        Say("cannot write into the output folder \"" + request_.outputFolder + "\"");
        return;
    }
    // An empty slice counts as a success, but only once the output folder has passed its check.
    if (items.empty()) {
        Say("the slice " + std::to_string(request_.firstImage) + ":" + std::to_string(request_.lastImage) +
            " holds none of the job's " + std::to_string(whole.size()) + " images");
        exitStatus_ = 0;
        return;
    }

    const long firstIndex = request_.sliced ? request_.firstImage : 0;
    // Without --manifest, the manifest goes into the output folder under a default name that
    // depends on the slice's range.
    const std::string manifestPath =
        !request_.manifest.empty()
            ? request_.manifest
            : (std::filesystem::path(request_.outputFolder) /
               RenderManifest::DefaultName(request_.sliced, request_.firstImage, request_.lastImage))
                  .string();
    const std::vector<PresetSummary> presets = runner.Presets();
    // Takes the results by value so that the image that hung can be marked failed in this copy;
    // hung is -1 after a normal run. Returns whether the manifest was written.
    auto account = [&](std::vector<RenderJobRunner::ImageResult> results, long hung) {
        if (hung >= 0 && hung < static_cast<long>(results.size()))
            results[static_cast<std::size_t>(hung)].state = RenderJobRunner::ImageState::kFailed;
        const RenderManifest manifest =
            MakeManifest(request_, static_cast<long>(whole.size()), firstIndex, items, presets, results);
        std::string why;
        const bool kept = manifest.Write(manifestPath, why);
        if (!kept) Say(why);
        Say(CountLine(manifest.Count("written"), manifest.Count("failed"), manifest.Count("not rendered")));
        return kept;
    };
    // The index of the image in progress, shared with the give-up callback, hence atomic; it stays
    // -1 until the first image starts.
    std::atomic<long> current{-1};
    {
        std::lock_guard<std::mutex> lock(givenUpMutex);
        // From here on, a hang writes the manifest from the runner's results with the hanging
        // image marked failed.
        givenUp = [&](const std::string&) {
            account(runner.Results(), current);
        };
    }

    // Progress is drawn only on a terminal. Each line returns the cursor to the start and pads to
    // 60 columns, so it overwrites the one before.
    const bool terminal = isatty(STDERR_FILENO) != 0;
    const auto start = std::chrono::steady_clock::now();
    const long total = static_cast<long>(items.size());
    auto progress = [&](long done) {
        if (!terminal) return;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "\r%-60s", ProgressLine::Format(done, total, elapsed).c_str());
        std::fflush(stderr);
    };
    progress(0);
    auto started = [&](std::size_t index) {
        // current is set before the watchdog is armed, so a timeout for this image marks this
        // image as the one that failed.
        current = static_cast<long>(index);
        watchdog.Arm(request_.timeoutSeconds, "image " + std::to_string(firstIndex + static_cast<long>(index)) + " \"" +
                                                  items[index].fileName + "\"");
    };
    auto report = [&](const std::string& message) {
        // On a terminal a newline first ends the progress line, so the message does not overwrite
        // it.
        if (terminal) std::fprintf(stderr, "\n");
        Say(message);
    };
    bool rendered = runner.Run(items, started, report, progress);
    // The watchdog is disarmed and givenUp cleared before the final accounting below.
    watchdog.Disarm();
    {
        std::lock_guard<std::mutex> lock(givenUpMutex);
        givenUp = nullptr;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (terminal) std::fprintf(stderr, "\n");
    // A manifest that cannot be written makes the run a failure, even if every image was written.
    if (!account(runner.Results(), -1)) rendered = false;
    if (!rendered) return;
    if (request_.timing && runner.Spent().images > 0) {
        const RenderJobRunner::Totals& t = runner.Spent();
        // ms turns totals in seconds into milliseconds per image: with 10 images it is 100, so 2.5
        // s of drawing shows as 250 ms.
        const double n = static_cast<double>(t.images), ms = 1000.0 / n;
        // What the job costs beyond drawing: the writer works beside the
        // drawing, so the wall clock is one measure; on a busy machine the
        // processor time is the fairer one.
        const double overhead = wall - t.render;
        char line[480];
        std::snprintf(line, sizeof line,
                      "timing: %ld images at %dx%d; per image %.1f ms showing the preset, %.1f ms drawing, %.1f ms "
                      "reading back, %.1f ms encoding and writing (beside the drawing), %.1f ms in all; beyond the "
                      "frame itself %.0f %% of the wall clock",
                      t.images, request_.width, request_.height, t.show * ms, t.render * ms, t.readBack * ms,
                      t.encodeAndWrite * ms, wall * ms, t.render > 0 ? 100.0 * overhead / t.render : 0.0);
        Say(line);
        std::snprintf(line, sizeof line,
                      "timing: processor time %.2f s, %.2f s of it drawing and reading back the frames; beyond the "
                      "frame %.1f %% (goal: at most 20 %%)",
                      t.jobCpu, t.frameCpu, t.frameCpu > 0 ? 100.0 * (t.jobCpu - t.frameCpu) / t.frameCpu : 0.0);
        Say(line);
    }
    // The sheet is made from this slice's items in the output folder, after all of the images
    // exist.
    if (!request_.sheet.empty() &&
        !ContactSheet::Write(request_.sheet, request_.outputFolder, items, request_.width, request_.height, error)) {
        Say(error);
        return;
    }
    exitStatus_ = 0;
}
