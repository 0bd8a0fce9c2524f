#include "RenderApp.h"

#include "ApplicationGlobals.h"
#include "ContactSheet.h"
#include "MainFrame.h"
#include "ProgressLine.h"
#include "RenderJobRunner.h"
#include "WorkspaceFiles.h"

#include <wx/fileconf.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/modalhook.h>
#include <wx/sstream.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace {
void Say(const std::string& line) { std::fprintf(stderr, "tessarine-render: %s\n", line.c_str()); }

// Nobody is at the screen: every modal box is answered at once (OK, or No
// to a question) and its text goes to the error output.
class BoxAnswerer : public wxModalDialogHook {
public:
    std::string lastMessage;

protected:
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
    delete wxConfigBase::Set(new wxFileConfig(nothing));
    AddImageHandlers();
    InstallCloseSignals();
    auto boxes = std::make_unique<BoxAnswerer>();
    boxes->Register();
    boxes_ = std::move(boxes);
    CreateMainFrame();
    CallAfter([this] { RunJob(); });
    return true;
}

int RenderApp::OnRun() {
    QxApp::OnRun();
    return exitStatus_;
}

void RenderApp::RunJob() {
    MainFrame* frame = mainFrame();
    exitStatus_ = 1;
    struct CloseAfter {
        MainFrame* frame;
        ~CloseAfter() { frame->Close(true); }
    } closeAfter{frame};

    frame->OpenFile(wxString::FromUTF8(request_.package));
    if (!frame->IsDocumentOpen()) {
        Say("cannot open the package \"" + request_.package + "\"");
        return;
    }
    RenderJobRunner runner(*frame, request_);
    const int maximum = runner.MaximumSize();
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
    const std::vector<RenderJobItem> items = RenderJobPlan::Slice(request_, whole);
    // The sheet is made last: a job it cannot hold is refused before any image.
    if (!request_.sheet.empty() && !items.empty() &&
        !ContactSheet::Fits(items.size(), request_.width, request_.height, error)) {
        Say(error);
        return;
    }
    std::error_code made;
    std::filesystem::create_directories(request_.outputFolder, made);
    if (!std::filesystem::is_directory(request_.outputFolder) || !FolderIsWritable(request_.outputFolder)) {
        Say("cannot write into the output folder \"" + request_.outputFolder + "\"");
        return;
    }
    if (items.empty()) {
        Say("the slice " + std::to_string(request_.firstImage) + ":" + std::to_string(request_.lastImage) +
            " holds none of the job's " + std::to_string(whole.size()) + " images");
        exitStatus_ = 0;
        return;
    }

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
    const bool rendered = runner.Run(items, progress, error);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (terminal) std::fprintf(stderr, "\n");
    if (!rendered) {
        Say(error);
        return;
    }
    if (request_.timing && runner.Spent().images > 0) {
        const RenderJobRunner::Totals& t = runner.Spent();
        const double n = static_cast<double>(t.images), ms = 1000.0 / n;
        // What the job costs beyond drawing: the writer works beside the
        // drawing, so the wall clock is the measure.
        const double overhead = wall - t.render;
        char line[320];
        std::snprintf(line, sizeof line,
                      "timing: %ld images at %dx%d; per image %.1f ms showing the preset, %.1f ms drawing, %.1f ms "
                      "reading back, %.1f ms encoding and writing (beside the drawing), %.1f ms in all; beyond the "
                      "frame itself %.0f %%",
                      t.images, request_.width, request_.height, t.show * ms, t.render * ms, t.readBack * ms,
                      t.encodeAndWrite * ms, wall * ms, t.render > 0 ? 100.0 * overhead / t.render : 0.0);
        Say(line);
    }
    if (!request_.sheet.empty() &&
        !ContactSheet::Write(request_.sheet, request_.outputFolder, items, request_.width, request_.height, error)) {
        Say(error);
        return;
    }
    exitStatus_ = 0;
}
