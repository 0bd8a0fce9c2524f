#include "QxApp.h"

#include "CatalogueLoader.h"

#include <csignal>
#include <cstdlib>

#include <wx/evtloop.h>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "ApplicationGlobals.h"
#include "CommandLine.h"
#include "LauncherRestart.h"
#include "LogArchiveExport.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "ModalDialogCounter.h"
#include "Diagnostics.h"
#include "PreferencesLocation.h"
#include "Translation.h"
#include "WorkspaceFiles.h"

namespace {

wxString ExecutablePath() { return wxStandardPaths::Get().GetExecutablePath(); }

wxString ExecutableDirectory() { return wxFileName(ExecutablePath()).GetPath(); }

// Texts of the document layer pass through the same catalogue as the rest.
std::string TranslateThroughCatalogue(const char* key) {
    return wxGetTranslation(wxString::FromUTF8(key)).utf8_string();
}

// A termination request (a session ending, a test harness) closes the frame
// the normal way, so that the workspace is removed and settings are written;
// during a loop that yields (an open, a rebuild, playback) the frame
// remembers the request and closes once the loop has returned. While a modal
// dialog or box runs (the program's or the toolkit's) the frame cannot close
// under it: the workspace is removed and the process ends at once.
void CloseOnSignal(int) {
    // A request that comes while the frame is going or gone finds the normal
    // close already under way (the workspace removed or being removed): the
    // program ends by itself, and the frame must not be touched.
    if (wxGetApp().mainFrameGone()) return;
    MainFrame* frame = wxGetApp().mainFrame();
    if (frame && frame->IsBeingDeleted()) return;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    const bool dialogOpen = wxGetApp().modalDialogs() && wxGetApp().modalDialogs()->open() > 0;
    if (frame && !dialogOpen && loop && loop->IsMain() && (frame->IsEnabled() || frame->IsModalLoopRunning())) {
        frame->Close(true);
        return;
    }
    if (frame) frame->CloseDocument();
    std::_Exit(0);
}

}  // namespace

// Preferences go to the XDG configuration folder; a file an earlier version
// left in the home folder is taken over the first time.
void QxApp::UseXdgPreferences() {
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    const PreferencesFiles files =
        LocatePreferences(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), GetAppName().utf8_string());
    AdoptLegacyPreferences(files);
    delete wxConfigBase::Set(new wxFileConfig(GetAppName(), GetVendorName(), wxString::FromUTF8(files.current),
                                              wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
}

QxApp::QxApp() { locale.Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT); }

QxApp::~QxApp() = default;

bool QxApp::OnInit() {
    wxSetWorkingDirectory(ExecutableDirectory());

    LoadCatalogues();

    const CommandLineOptions options = ParseCommandLine(argc, argv);
    loaderPath = options.loaderPath;
    simpleRendering = options.simpleRendering;

    SetVendorName(kVendorName);
    SetAppName(wxString(kProductName) + " Viewer");
    UseXdgPreferences();

    if (wxGetKeyState(WXK_F7)) {
        ExportLogArchive(true);
        RemoveStaleWorkspaces();
        return false;
    }

    // The ray library needs no start-up call: its device is created with each scene.

    wxSetWorkingDirectory(ExecutableDirectory());
    AddImageHandlers();

    InstallCloseSignals();
    CreateMainFrame()->OpenFile(ExecutableDirectory() + "/" + kViewerPackageName);
    mainFrame_->renderingPaused = false;
    return true;
}

void QxApp::LoadCatalogues() {
    wxLocale::AddCatalogLookupPathPrefix("./locale/");
    if (wxTranslations* translations = wxTranslations::Get()) translations->SetLoader(new CatalogueLoader("tessarine"));
    locale.AddCatalog("tessarine");
    locale.AddCatalog("wxstd");
    SetTranslateFunction(TranslateThroughCatalogue);
}

void QxApp::AddImageHandlers() {
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxTIFFHandler);
    wxImage::AddHandler(new wxGIFHandler);
    wxImage::AddHandler(new wxPNMHandler);
    wxImage::AddHandler(new wxPCXHandler);
    wxImage::AddHandler(new wxICOHandler);
    wxImage::AddHandler(new wxCURHandler);
    wxImage::AddHandler(new wxANIHandler);
    wxImage::AddHandler(new wxTGAHandler);
    wxImage::AddHandler(new wxXPMHandler);
}

void QxApp::InstallCloseSignals() {
    modalDialogs_ = std::make_unique<ModalDialogCounter>();
    SetSignalHandler(SIGTERM, CloseOnSignal);
    SetSignalHandler(SIGINT, CloseOnSignal);
}

MainFrame* QxApp::CreateMainFrame() {
    mainFrameGone_ = false;
    mainFrame_ = new MainFrame;
    SetTopWindow(mainFrame_);
    mainFrame_->Show();
    return mainFrame_;
}

void QxApp::ForgetMainFrame(const MainFrame* frame) {
    if (!frame || frame != mainFrame_) return;
    mainFrame_ = nullptr;
    mainFrameGone_ = true;
}

// An exception that reaches the event loop (a handler's failure) is logged
// and shown; the program goes on rather than ending with settings unwritten
// and the workspace left behind.
bool QxApp::OnExceptionInMainLoop() {
    wxString message = _("Unknown error.");
    try {
        throw;
    } catch (const std::exception& e) {
        message = wxString::FromUTF8(e.what());
    } catch (...) {
    }
    LogError("QxApp", __LINE__, "QxApp::OnExceptionInMainLoop", message);
    ShowMessageBox(message, kProductName, wxOK | wxICON_ERROR);
    return true;
}

int QxApp::OnExit() {
    RestartLauncher(loaderPath, ExecutablePath());
    return 0;
}

int QxApp::FilterEvent(wxEvent& event) {
    MainFrame* frame = mainFrame_;
    if (!GetTopWindow() || !frame) return Event_Skip;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN) {
        const int key = static_cast<wxKeyEvent&>(event).GetKeyCode();
        if (key == WXK_F2) {
            frame->hideDialogs = !frame->hideDialogs;
            frame->ApplyPanelVisibility();
            return Event_Processed;
        }
        if (key == WXK_F1) {
            wxCommandEvent help(wxEVT_MENU, _MainFrame::kIdHelp);
            wxPostEvent(frame, help);
            return Event_Processed;
        }
    } else if (type == wxEVT_ACTIVATE_APP) {
        frame->renderingPaused.SetInBackground(!static_cast<wxActivateEvent&>(event).GetActive());
        return Event_Processed;
    }
    return Event_Skip;
}
