#include "MainFrame.h"

#include <exception>
#include <stdexcept>

#include <Ogre.h>

#include <wx/busyinfo.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include "MessageBox.h"
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textfile.h>
#include <wx/utils.h>

#include "ApplicationGlobals.h"
#include "EmbeddedView.h"
#include "RenderingMan.h"
#include "SceneConstants.h"
#include "Diagnostics.h"
#include "LogArchiveExport.h"
#include "ProfileTable.h"
#include "QxApp.h"
#include "QxData.h"
#include "WorkspaceFiles.h"

namespace {

// The modeless "Loading a file..." window shown while a package is read.
class MessageProgressWindow : public IOpenProgress {
public:
    explicit MessageProgressWindow(wxWindow* parent) : parent_(parent) {}
    ~MessageProgressWindow() override { Close(); }
    void Show(const std::string& message) override {
        dialog_ = new wxDialog(parent_, wxID_ANY, kProductName, wxDefaultPosition, wxDefaultSize, wxCAPTION);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(dialog_, wxID_ANY, wxString::FromUTF8(message)), 0, wxALL, 20);
        dialog_->SetSizerAndFit(sizer);
        dialog_->CentreOnParent();
        dialog_->Show();
        wxYield();
    }
    void Close() override {
        if (dialog_) {
            dialog_->Destroy();
            dialog_ = nullptr;
        }
    }

private:
    wxWindow* parent_;
    wxDialog* dialog_ = nullptr;
};

const int kStatusWidths[8] = {-1, 150, 120, 105, 105, 110, 110, 200};
constexpr const char* kMainViewport = "MainViewport";

// Engine plug-ins, in load order. The GL render system replaces the
// Direct3D one; FreeImage decodes the scene's textures.
const char* const kPlugins[] = {"Plugin_OctreeSceneManager", "RenderSystem_GL", "Plugin_ParticleFX", "Codec_FreeImage"};

// Fonts the overlays may name that come with the system rather than the program.
const char* const kSystemFontFolders[] = {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/dejavu"};

void AddFolderIfPresent(const std::string& folder, const std::string& group) {
    if (wxDirExists(wxString::FromUTF8(folder)))
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, "FileSystem", group, false);
}

void CreateDummyTexture(const std::string& name, bool white) {
    Ogre::uchar pixels[16];
    for (int i = 0; i < 16; ++i) pixels[i] = (white || i % 4 == 3) ? 255 : 0;
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, Ogre::TEX_TYPE_2D, 2, 2, 0,
        Ogre::PF_R8G8B8A8);
    texture->getBuffer()->blitFromMemory(Ogre::PixelBox(2, 2, 1, Ogre::PF_R8G8B8A8, pixels));
}

}  // namespace

MainFrame::MainFrame() : wxFrame(nullptr, wxID_ANY, _("Ostravan"), wxDefaultPosition, wxSize(900, 670)) {
    SetMinSize(wxSize(320, 240));
    SetTitle(wxString(kProductName) + " Viewer");
    srand(static_cast<unsigned>(time(nullptr)));

    auto* fileMenu = new wxMenu;
    fileMenu->Append(kCommandClose, _("Close") + "\tAlt+F4");
    auto* windowMenu = new wxMenu;
    windowMenu->Append(kCommandHideDialogs, _("Hide Dialogs"));
    auto* helpMenu = new wxMenu;
    helpMenu->Append(kCommandHelp, _("Help..."));
    helpMenu->AppendSeparator();
    helpMenu->Append(kCommandAbout, _("About..."));
    auto* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, _("&File"));
    menuBar->Append(windowMenu, _("&Window"));
    menuBar->Append(helpMenu, _("&Help"));
    SetMenuBar(menuBar);

    wxStatusBar* status = CreateStatusBar(8, wxSTB_SIZEGRIP);
    status->SetStatusWidths(8, kStatusWidths);

    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer_);
    Layout();

    wxConfigBase* config = wxConfigBase::Get();
    antialiasing = config->Read("/RenderingSettings/FSAA/", "4");

    GetRenderingMan().SetHost(this);
    try {
        SetUpRendering();
        presetSettings.maxCaptureSize = GetRenderingMan().maximumTextureWidth;
    } catch (const Ogre::Exception& e) {
        // Without rendering the frame stays empty; the open reports the same failure.
        LogError("MainFrame", __LINE__, "MainFrame::MainFrame", wxString(e.getFullDescription()));
    }

    Bind(wxEVT_IDLE, &MainFrame::OnIdle, this);
    Bind(wxEVT_SIZE, &MainFrame::OnSize, this);
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnCloseWindow, this);
    Bind(wxEVT_MENU, &MainFrame::OnClose, this, kCommandClose);
    Bind(wxEVT_MENU, &MainFrame::OnHideDialogs, this, kCommandHideDialogs);
    Bind(wxEVT_MENU, &MainFrame::OnHelp, this, kCommandHelp);
    Bind(wxEVT_MENU, &MainFrame::OnAbout, this, kCommandAbout);
}

MainFrame::~MainFrame() {
    CloseDocument();
    DestroyView();
    DestroyRoot();
    if (GetRenderingMan().host() == this) GetRenderingMan().SetHost(nullptr);
}

bool MainFrame::IsDocumentOpen() const { return document_ && document_->sceneManager(); }

Ogre::SceneManager* MainFrame::CurrentSceneManager() { return document_ ? document_->sceneManager() : nullptr; }

Ogre::AxisAlignedBox MainFrame::SceneBounds() {
    return document_ ? document_->sceneBounds() : Ogre::AxisAlignedBox();
}

float MainFrame::HitDepth() { return GetSceneConstants().hitDepth; }

void MainFrame::OnFrameRendered() {}

void MainFrame::DestroyView() {
    if (!view_) return;
    wxWindow* window = view_->GetWindow();
    mainSizer_->Detach(window);
    view_->ReleaseRenderWindow();
    window->Destroy();
    view_ = nullptr;
}

void MainFrame::DestroyRoot() {
    if (!root_) return;
    GetRenderingMan().Reset();
    delete root_;
    root_ = nullptr;
}

void MainFrame::SetUpRendering() {
    DestroyView();
    auto* view = new EmbeddedView(this, *this, wxBORDER_NONE | wxTAB_TRAVERSAL);
    view_ = view;
    mainSizer_->Add(view, 1, wxEXPAND | wxALL, 0);
    Layout();

    DestroyRoot();
    // The engine log goes to "Tessarine.log" only, not to the console.
    if (!Ogre::LogManager::getSingletonPtr()) {
        auto* logs = new Ogre::LogManager;
        logs->createLog(kLogFileName, true, false, false);
    }
    root_ = new Ogre::Root("", "", kLogFileName);
    for (const char* plugin : kPlugins) root_->loadPlugin(std::string(TESSARINE_OGRE_PLUGIN_DIR) + "/" + plugin);

    const std::string resources = ProgramDirectory() + "res/";
    const std::string general = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    AddFolderIfPresent(resources + "effectfiles", general);
    std::vector<std::string> skyBoxes;
    ListFilesRecursive(resources + "skybox", skyBoxes);
    for (const std::string& archive : skyBoxes) groups.addResourceLocation(archive, "Zip", general, false);
    AddFolderIfPresent(resources + "material", general);
    AddFolderIfPresent(resources + "fonts", general);
    for (const char* folder : kSystemFontFolders) AddFolderIfPresent(folder, general);
    AddFolderIfPresent(resources + "season_simulator", general);

    GetRenderingMan().Initialise(root_);

    Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(5);
    CreateDummyTexture("DummyWhiteTexture", true);
    CreateDummyTexture("DummyBlackTexture", false);
    groups.initialiseAllResourceGroups();

    wxString title = wxString(kProductName) + " Viewer";
    if (wxGetApp().simpleRendering == 1) title += _(" / Simple Rendering Mode");
    SetTitle(title);
}

void MainFrame::OpenFile(const wxString& path) {
    opening = true;
    ProfileTable::Instance().Clear();
    try {
        GetRenderingMan().Reset();
        CloseDocument();
        SetUpRendering();
        CreateWorkspace(workspacePath_, lock_);
        document_ = std::make_unique<QxData>(root_);
        document_->SetProfileHooks({ProfileBegin, ProfileEnd});
        document_->SetEventPump([] { wxTheApp->Yield(true); });
        document_->SetRedrawRequest([this] {
            if (view_) view_->RefreshView();
        });
        EnableWindows(false);
        MessageProgressWindow progress(this);
        if (!document_->Open(path.utf8_string(), workspacePath_, &progress)) {
            EnableWindows(true);
            lock_.Release();
            RemoveStaleWorkspaces();
            workspacePath_.clear();
            document_.reset();
            opening = false;
            ShowMessageBox(_("Failed to open a file."), "Message", wxOK | wxCENTRE, this);
            return;
        }
        view_->SetUpScene();
        GetRenderingMan().RenderView(kMainViewport, false);
    } catch (const Ogre::Exception& e) {
        ReportOpenError(wxString(e.getDescription()), wxString(e.getFullDescription()), kOpenEngineErrorLine);
        CloseDocument();
    } catch (const std::exception& e) {
        ReportOpenError(wxString::FromUTF8(e.what()), wxString::FromUTF8(e.what()), kOpenStandardErrorLine);
        CloseDocument();
    } catch (...) {
        const wxString message = _("Cannot open the file -> ") + path;
        ReportOpenError(message, message, kOpenUnknownErrorLine);
        CloseDocument();
    }
    EnableWindows(true);
    opening = false;
}

void MainFrame::CloseDocument() {
    if (view_) view_->ReleaseRenderWindow();
    document_.reset();
    DestroyRoot();
    lock_.Release();
    if (!workspacePath_.empty() && wxDirExists(wxString::FromUTF8(workspacePath_))) RemoveStaleWorkspaces();
    workspacePath_.clear();
}

void MainFrame::OnIdle(wxIdleEvent& event) {
    if (closing) return;
    if (!renderingPaused && view_ && IsDocumentOpen()) view_->RefreshView();
    if (!closing && !renderingPaused) event.RequestMore();
}

void MainFrame::OnSize(wxSizeEvent& event) {
    Layout();
    if (view_) {
        const bool paused = renderingPaused;
        renderingPaused = true;
        view_->NotifyResized();
        renderingPaused = paused;
    }
    event.Skip();
}

void MainFrame::OnCloseWindow(wxCloseEvent& event) {
    // While the current set's collision tree is still being built the
    // request is neither accepted nor vetoed.
    if (IsDocumentOpen()) {
        const ObjectSet* set = document_->CurrentSet();
        if (set && !set->collision.IsReady()) return;
    }
    (void)event;
    renderingPaused = true;
    if (IsDocumentOpen()) {
        DumpProfile();
        // Where the session left the camera, for reading a walk back from the log.
        const Vector3f& eye = document_->settings().current.position;
        Ogre::LogManager::getSingleton().logMessage(
            "Camera: " + Ogre::StringConverter::toString(Ogre::Vector3(eye.x, eye.y, eye.z)), Ogre::LML_NORMAL, false);
    }
    if (wxGetKeyState(WXK_F7)) ExportLogArchive(false);
    GetRenderingMan().Reset();
    CloseDocument();
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("/RenderingSettings/FSAA/", antialiasing);
    config->Write("/RenderingSettings/PresetSettings/ViewPresetTransition/", presetSettings.viewPresetTransition);
    config->Write("/RenderingSettings/PresetSettings/ViewPresetTransitionTime/",
                  static_cast<double>(presetSettings.viewPresetTransitionTime));
    config->Write("/RenderingSettings/PresetSettings/KeyFramesPresetMarginTime/",
                  static_cast<double>(presetSettings.keyFramesPresetMarginTime));
    config->Flush();
    closing = true;
    Destroy();
}

void MainFrame::OnClose(wxCommandEvent&) { Close(false); }

void MainFrame::OnHideDialogs(wxCommandEvent&) {
    hideDialogs = !hideDialogs;
    ApplyPanelVisibility();
}

void MainFrame::OnHelp(wxCommandEvent&) {
    wxLaunchDefaultApplication(wxString::FromUTF8(ProgramDirectory()) + "docs/help/help.pdf");
}

void MainFrame::OnAbout(wxCommandEvent&) {
    wxString credits;
    wxTextFile file;
    if (file.Open(wxString::FromUTF8(ProgramDirectory()) + "docs/license/credits.txt")) {
        for (size_t i = 0; i < file.GetLineCount(); ++i) credits += file[i] + "\n";
    }
    ShowMessageBox(credits, _("About..."), wxOK, this);
}

void MainFrame::ApplyPanelVisibility() {
    for (auto& [name, entry] : toolPanels) {
        if (!entry.panel) continue;
        const bool show = !hideDialogs && entry.visible;
        entry.panel->Show(show);
        if (show) entry.panel->Refresh();
    }
}

void MainFrame::EnableWindows(bool enable) {
    Enable(enable);
    for (auto& [name, entry] : toolPanels)
        if (entry.panel) entry.panel->Enable(enable);
}

void MainFrame::SetPanelsBusy() {
    for (auto& [name, entry] : toolPanels)
        if (entry.panel) entry.panel->SetCursor(*wxHOURGLASS_CURSOR);
}

void MainFrame::SetPanelsIdle() {
    for (auto& [name, entry] : toolPanels)
        if (entry.panel) entry.panel->SetCursor(*wxSTANDARD_CURSOR);
}
