#include "MainFrame.h"

#include <array>
#include <exception>
#include <stdexcept>

#include <Ogre.h>

#include <wx/busyinfo.h>
#include <wx/choice.h>
#include <wx/icon.h>
#include <wx/log.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include "MessageBox.h"
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textfile.h>
#include <wx/utils.h>

#include "AboutDialog.h"
#include "CaptureImageDialog.h"
#include "CustomOverlayDialog.h"
#include "DateTimeOverlayDialog.h"
#include "ImageCapture.h"
#include "ILightSelection.h"
#include "PresetPlayer.h"
#include "DocumentPopUpHost.h"
#include "EyeHeightPopUp.h"
#include "FrameDecorations.h"
#include "HelpDocument.h"
#include "PopUpDialogHook.h"
#include "FovPopUp.h"
#include "LocationDialog.h"
#include "MovementSpeedPopUp.h"
#include "TimeDialog.h"
#include "TimeScalePopUp.h"
#include "StatusFieldHit.h"
#include "SystemSettingsDialog.h"
#include "ToolPanel.h"
#include "ToolPanelFactory.h"
#include "ToolPanelStacking.h"
#include "WindowPlacement.h"
#include "ApplicationGlobals.h"
#include "_MessageProgressDialog.h"
#include "BackgroundSettingsPanel.h"
#include "EmbeddedView.h"
#include "RenderingMan.h"
#include "SceneConstants.h"
#include "LightSettingsPanel.h"
#include "ShadowModeChoice.h"
#include "StatusText.h"
#include "Diagnostics.h"
#include "LogArchiveExport.h"
#include "ModalLoopScope.h"
#include "ProfileTable.h"
#include "QxApp.h"
#include "QxData.h"
#include "RenderingPause.h"
#include "WorkspaceFiles.h"

namespace {

// The modeless "Loading a file..." window shown while a package is read.
// The "Loading a file..." window on the generated layout.
class MessageProgressDialog : public _MessageProgressDialog {
public:
    MessageProgressDialog(wxWindow* parent, const wxString& message) : _MessageProgressDialog(parent) {
        // Its caption names what it is doing; error boxes carry the product name.
        SetTitle(message);
        messageText->SetLabel(message);
        Fit();
    }
};

class MessageProgressWindow : public IOpenProgress {
public:
    explicit MessageProgressWindow(wxWindow* parent) : parent_(parent) {}
    ~MessageProgressWindow() override { Close(); }
    void Show(const std::string& message) override {
        dialog_ = new MessageProgressDialog(parent_, wxString::FromUTF8(message));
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
    MessageProgressDialog* dialog_ = nullptr;
};

constexpr const char* kMainViewport = "MainViewport";
constexpr const char* kFramePlacementPrefix = "/MainFrame/";
const wxSize kFrameMinimumSize(320, 240);
const wxRect kFrameDefaultRect(0, 0, 640, 480);
constexpr const char* kFsaaKey = "/RenderingSettings/FSAA/";
constexpr const char* kTransitionKey = "/RenderingSettings/PresetSettings/ViewPresetTransition/";
constexpr const char* kTransitionTimeKey = "/RenderingSettings/PresetSettings/ViewPresetTransitionTime/";
constexpr const char* kMarginTimeKey = "/RenderingSettings/PresetSettings/KeyFramesPresetMarginTime/";

// These settings are named by paths that end in a separator (the value of
// the group itself). The configuration file has no unnamed values, and
// writing one fails, so the value is kept under the path's last part.
wxString StoreKey(const char* path) {
    wxString key(path);
    if (key.EndsWith("/")) key.RemoveLast();
    return key;
}

// Engine plug-ins, in load order. The GL render system replaces the
// Direct3D one; FreeImage decodes the scene's textures.
const char* const kPlugins[] = {"Plugin_OctreeSceneManager", "RenderSystem_GL", "Plugin_ParticleFX", "Codec_FreeImage"};

// Fonts the overlays may name that come with the system rather than the program.
const char* const kSystemFontFolders[] = {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/dejavu"};

void AddFolderIfPresent(const std::string& folder, const std::string& group) {
    if (wxDirExists(wxString::FromUTF8(folder)))
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, "FileSystem", group, false);
}

// The busy cursor over the frame and its tool panels while a long operation
// runs, taken back on every way out.
class LongOperation {
public:
    explicit LongOperation(MainFrame& frame) : frame_(frame) { frame_.SetPanelsBusy(); }
    ~LongOperation() { frame_.SetPanelsIdle(); }
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;

private:
    wxBusyCursor cursor_;
    MainFrame& frame_;
};

PixelRect ToPixelRect(const wxRect& r) { return PixelRect{r.x, r.y, r.width, r.height}; }
wxRect ToWxRect(const PixelRect& r) { return wxRect(r.x, r.y, r.width, r.height); }
PixelRect PanelDefault(const wxWindow& panel, int x, int y) {
    const wxSize natural = panel.GetSize();
    return PixelRect{x, y, natural.x, natural.y};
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

MainFrame::MainFrame() : _MainFrame(nullptr, wxID_ANY, _("Ostravan"), wxDefaultPosition, wxSize(900, 670)) {
    SetMinSize(kFrameMinimumSize);
    CreateToolPanels();
    CreatePopUps();
    srand(static_cast<unsigned>(time(nullptr)));
    SetTitle(wxString(kProductName) + " Viewer");
    const wxString iconPath = wxString::FromUTF8(ProgramDirectory()) + "res/ts3.ico";
    if (wxFileExists(iconPath)) {
        wxLogNull quiet;  // a damaged icon leaves the toolkit's default, without an error box
        wxIcon icon(iconPath, wxBITMAP_TYPE_ICO);
        if (icon.IsOk()) SetIcon(icon);
    }

    wxConfigBase* config = wxConfigBase::Get();
    antialiasing = config->Read(StoreKey(kFsaaKey), "4");
    config->Read(StoreKey(kTransitionKey), &presetSettings.viewPresetTransition,
                 presetSettings.viewPresetTransition);
    double seconds = presetSettings.viewPresetTransitionTime;
    if (config->Read(StoreKey(kTransitionTimeKey), &seconds))
        presetSettings.viewPresetTransitionTime = static_cast<float>(seconds);
    seconds = presetSettings.keyFramesPresetMarginTime;
    if (config->Read(StoreKey(kMarginTimeKey), &seconds))
        presetSettings.keyFramesPresetMarginTime = static_cast<float>(seconds);
    RestoreFramePlacement(kFrameDefaultRect, kFramePlacementPrefix, this, kFrameMinimumSize);
    // The stored size is without decorations (see FrameDecorations.h).
    if (WindowManagerDecorations(this) != wxSize(0, 0)) SetSize(DecoratedRect(this, GetRect()));
    // Not shown yet, so the rectangle is the restored one even when the
    // frame is to be maximised.
    normalRect_ = previousNormalRect_ = GetRect();

    // Positions are screen coordinates, sizes the panels' natural ones. With
    // this toolkit's controls the panels are taller than their default
    // corners allow for: one that would cover another is stacked below it.
    const std::vector<PixelRect> panelRects = StackToolPanels(
        {PanelDefault(*backgroundPanel_, 650, 202), PanelDefault(*presetsPanel_, 646, 452),
         PanelDefault(*lightPanel_, 642, 602)},
        ToPixelRect(wxGetClientDisplayRect()), 4);
    backgroundPanel_->Setup("BackgroundSettingsPanel", ToWxRect(panelRects[0]), wxSize(-1, -1), kIdBackgroundPanel);
    presetsPanel_->Setup("PresetsPanel", ToWxRect(panelRects[1]), wxSize(100, 100), kIdPresetsPanel);
    lightPanel_->Setup("LightPanel", ToWxRect(panelRects[2]), wxSize(100, 100), kIdLightPanel);

    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer_);
    Layout();
    shadowChoice->SetSelection(1);

    GetRenderingMan().SetHost(this);
    try {
        SetUpRendering();
        // A device that reports no limit keeps the default bound.
        if (GetRenderingMan().maximumTextureWidth > 0)
            presetSettings.maxCaptureSize = GetRenderingMan().maximumTextureWidth;
    } catch (const Ogre::Exception& e) {
        // Without rendering the frame stays empty; the open reports the same failure.
        LogError("MainFrame", __LINE__, "MainFrame::MainFrame", wxString(e.getFullDescription()));
    }

    Bind(wxEVT_IDLE, &MainFrame::OnIdle, this);
    Bind(wxEVT_MOVE, &MainFrame::OnMove, this);
    Bind(wxEVT_MAXIMIZE, &MainFrame::OnMaximize, this);
}

MainFrame::~MainFrame() {
    // The pop-ups go first: a focus change during the teardown would
    // otherwise reach them after their host.
    DestroyPopUps();
    DetachToolPanels();
    CloseDocument();
    DestroyView();
    DestroyRoot();
    if (GetRenderingMan().host() == this) GetRenderingMan().SetHost(nullptr);
}

bool MainFrame::IsDocumentOpen() const { return document_ && document_->sceneManager(); }

Ogre::SceneManager* MainFrame::CurrentSceneManager() { return document_ ? document_->sceneManager() : nullptr; }
SceneSettings* MainFrame::CurrentSettings() { return IsDocumentOpen() ? &document_->settings() : nullptr; }
std::string MainFrame::AuthoredMaterialName(const std::string& name) {
    return document_ ? document_->LookUpAuthoredName(name) : std::string();
}

Ogre::AxisAlignedBox MainFrame::SceneBounds() {
    return document_ ? document_->sceneBounds() : Ogre::AxisAlignedBox();
}

float MainFrame::HitDepth() { return GetSceneConstants().hitDepth; }

std::vector<SceneLight>* MainFrame::CurrentLights() {
    ObjectSet* set = document_ && document_->sceneManager() ? document_->CurrentSet() : nullptr;
    return set ? &set->lights : nullptr;
}

int* MainFrame::ShadowMode() { return document_ ? &document_->settings().renderingMode : nullptr; }

bool MainFrame::SimpleRendering() { return document_ && document_->settings().renderingConfig == 1; }

ILightSelection* MainFrame::LightSelection() { return dynamic_cast<LightSettingsPanel*>(lightPanel_); }

void MainFrame::OnFrameRendered() { UpdateStatusText(); }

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
    // The render window follows the panel's own size: under GTK the frame's
    // size event arrives before its children have their new sizes.
    view->Bind(wxEVT_SIZE, &MainFrame::OnViewSize, this);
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
    // The engine's own programs that every shadow technique initialises
    // (shadow volume extrusion), installed with the engine.
    AddFolderIfPresent(std::string(TESSARINE_OGRE_MEDIA_DIR) + "/ShadowVolume", general);

    GetRenderingMan().Initialise(root_);
    ResizeView();

    Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(5);
    CreateDummyTexture("DummyWhiteTexture", true);
    CreateDummyTexture("DummyBlackTexture", false);
    groups.initialiseAllResourceGroups();

    wxString title = wxString(kProductName) + " Viewer";
    if (wxGetApp().simpleRendering == 1) title += _(" / Simple Rendering Mode");
    SetTitle(title);
}

void MainFrame::OpenFile(const wxString& path) {
    // A running loop holds the document; it ends before anything is replaced.
    // The open yields itself (loading window, tree wait).
    ModalLoopScope loop(*this);
    if (!loop.entered()) return;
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
        shadowChoice->SetSelection(1);
        RefreshToolPanels();
        view_->SetUpScene();
        SelectShadowChoiceFromMode();
        // The view's set-up has settled the sky and the lights the panel shows.
        backgroundPanel_->RefreshFromDocument();
        // The first frame is drawn with shadows on whatever the document's
        // mode, so that the shadow textures exist from the start.
        int& mode = document_->settings().renderingMode;
        const int documentMode = mode;
        mode = 0;
        try {
            GetRenderingMan().RenderView(kMainViewport, false);
        } catch (...) {
            mode = documentMode;
            throw;
        }
        mode = documentMode;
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
    viewSizePending_ = true;
}

void MainFrame::CloseDocument() {
    if (view_) view_->ReleaseRenderWindow();
    document_.reset();
    DestroyRoot();
    lock_.Release();
    if (!workspacePath_.empty() && wxDirExists(wxString::FromUTF8(workspacePath_))) RemoveStaleWorkspaces();
    workspacePath_.clear();
    // The panels forget the closed scene (its lights, its presets).
    if (!IsBeingDeleted()) RefreshToolPanels();
}

void MainFrame::OnIdle(wxIdleEvent& event) {
    if (closing) return;
    if (!renderingPaused && view_ && IsDocumentOpen()) {
        // A render window made during an open can be left 1x1 by the
        // toolkit's first layout pass; the first frame after the open puts
        // it back to the panel's size.
        if (viewSizePending_) {
            viewSizePending_ = false;
            ResizeView();
        }
        view_->RefreshView();
    }
    if (!closing && !renderingPaused) event.RequestMore();
}

void MainFrame::OnSize(wxSizeEvent& event) {
    RememberNormalRect();
    Layout();
    ResizeView();
    event.Skip();
}

void MainFrame::OnViewSize(wxSizeEvent& event) {
    ResizeView();
    event.Skip();
}

// Paused around the resize so that no frame is drawn into a render window of
// the old size; the earlier state comes back afterwards, so a resize during a
// modal dialog does not start rendering again.
void MainFrame::ResizeView() {
    if (!view_) return;
    RenderingPause pause(renderingPaused);
    view_->NotifyResized();
}

void MainFrame::OnCloseWindow(wxCloseEvent& event) {
    // A loop that yields (playback, capture, an open or a rebuild waiting for
    // its collision tree) still uses the document and the view: it stops at
    // its next step and the close follows once it has returned.
    if (modalLoopRunning_) {
        closeRequested_ = true;
        return;
    }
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
    // The export reports its own failures; nothing it throws keeps the
    // settings below from being written.
    if (wxGetKeyState(WXK_F7)) {
        try {
            ExportLogArchive(false);
        } catch (const std::exception& e) {
            LogError("MainFrame", __LINE__, "MainFrame::OnCloseWindow", wxString::FromUTF8(e.what()));
        }
    }
    GetRenderingMan().Reset();
    CloseDocument();
    wxConfigBase* config = wxConfigBase::Get();
    config->Write(StoreKey(kFsaaKey), antialiasing);
    config->Write(StoreKey(kTransitionKey), presetSettings.viewPresetTransition);
    config->Write(StoreKey(kTransitionTimeKey),
                  static_cast<double>(presetSettings.viewPresetTransitionTime));
    config->Write(StoreKey(kMarginTimeKey),
                  static_cast<double>(presetSettings.keyFramesPresetMarginTime));
    SaveFramePlacement(kFramePlacementPrefix, this, UndecoratedRect(this, normalRect_));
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
    const std::string path = ProgramDirectory() + "docs/help/help.pdf";
    std::string detail;
    const HelpOpenResult result = OpenHelpDocument(path, detail);
    if (result == HelpOpenResult::Opened) return;
    wxString message;
    switch (result) {
        case HelpOpenResult::Missing: message = _("The help document was not found:"); break;
        case HelpOpenResult::NoViewer: message = _("No application to show the help document is installed. The document is:"); break;
        default: message = _("The help document could not be opened:"); break;
    }
    message += "\n" + wxString::FromUTF8(path);
    if (!detail.empty()) message += "\n\n" + wxString::FromUTF8(detail);
    LogError("MainFrame", __LINE__, "MainFrame::OnHelp", message);
    RenderingPause pause(renderingPaused);
    ShowMessageBox(message, "Message", wxOK | wxICON_INFORMATION | wxCENTRE, this);
}

void MainFrame::HideNavigationPopUps() {
    for (wxWindow* popUp : std::initializer_list<wxWindow*>{eyeHeightPopUp_, fovPopUp_, movementSpeedPopUp_, timeScalePopUp_})
        if (popUp && popUp->IsShown()) popUp->Hide();
}

void MainFrame::OnAbout(wxCommandEvent&) {
    RenderingPause pause(renderingPaused);
    AboutDialog dialog(this, AboutDialog::ReadCredits());
    dialog.ShowModal();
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

// Not while a loop that yields runs: the document is in its hands (a rebuild
// waiting for the tree has a document that looks open).
bool MainFrame::IsDocumentReady() const { return !opening && !modalLoopRunning_ && IsDocumentOpen(); }

void MainFrame::UpdateRadio(wxUpdateUIEvent& event, bool checked) const {
    const bool ready = IsDocumentReady();
    event.Enable(ready);
    event.Check(ready && checked);
}

void MainFrame::SetShadowMode(int mode) {
    if (!IsDocumentReady()) return;
    document_->settings().renderingMode = mode;
    SelectShadowChoiceFromMode();
}

void MainFrame::SelectShadowChoiceFromMode() {
    if (!document_) return;
    const int entry = ShadowChoiceFromMode(document_->settings().renderingMode);
    if (entry >= 0) shadowChoice->SetSelection(entry);
}

void MainFrame::OnShadowOn(wxCommandEvent&) { SetShadowMode(0); }
void MainFrame::OnShadowOnWhenStop(wxCommandEvent&) { SetShadowMode(1); }
void MainFrame::OnShadowOff(wxCommandEvent&) { SetShadowMode(3); }
void MainFrame::OnShadowHeadLight(wxCommandEvent&) { SetShadowMode(4); }

// "On When Stop" stands for mode 2 as well: the same setting while the camera moves.
void MainFrame::OnUpdateShadowOn(wxUpdateUIEvent& event) {
    UpdateRadio(event, document_ && document_->settings().renderingMode == 0);
}
void MainFrame::OnUpdateShadowOnWhenStop(wxUpdateUIEvent& event) {
    UpdateRadio(event, document_ && ShadowChoiceFromMode(document_->settings().renderingMode) == 1);
}
void MainFrame::OnUpdateShadowOff(wxUpdateUIEvent& event) {
    UpdateRadio(event, document_ && document_->settings().renderingMode == 3);
}
void MainFrame::OnUpdateShadowHeadLight(wxUpdateUIEvent& event) {
    UpdateRadio(event, document_ && document_->settings().renderingMode == 4);
}

void MainFrame::OnShadowChoice(wxCommandEvent& event) {
    const int mode = ShadowModeFromChoice(event.GetSelection());
    if (mode >= 0 && IsDocumentReady()) document_->settings().renderingMode = mode;
    if (view_) view_->FocusView();
}

void MainFrame::OnUpdateShadowChoice(wxUpdateUIEvent& event) { event.Enable(IsDocumentReady()); }

// Arrow keys steer the camera; they never change the shadow selection.
void MainFrame::OnShadowChoiceKeyDown(wxKeyEvent& event) {
    if (!view_) return;
    view_->FocusView();
    view_->HandleKey(event);
}
void MainFrame::OnShadowChoiceChar(wxKeyEvent&) {}
void MainFrame::OnShadowChoiceKeyUp(wxKeyEvent&) {}

void MainFrame::SetPolygonReductionLevel(int level) {
    if (IsDocumentReady()) document_->settings().reductionLevel = level;
}

void MainFrame::OnPolygonReductionLevel0(wxCommandEvent&) { SetPolygonReductionLevel(0); }
void MainFrame::OnPolygonReductionLevel1(wxCommandEvent&) { SetPolygonReductionLevel(1); }
void MainFrame::OnPolygonReductionLevel2(wxCommandEvent&) { SetPolygonReductionLevel(2); }
void MainFrame::OnPolygonReductionLevel3(wxCommandEvent&) { SetPolygonReductionLevel(3); }
void MainFrame::OnPolygonReductionLevel4(wxCommandEvent&) { SetPolygonReductionLevel(4); }
void MainFrame::OnUpdatePolygonReductionLevel0(wxUpdateUIEvent& event) {
    UpdateRadio(event, document_ && document_->settings().reductionLevel == 0);
}
void MainFrame::OnUpdatePolygonReductionLevel1(wxUpdateUIEvent& event) {
    UpdateRadio(event, document_ && document_->settings().reductionLevel == 1);
}
void MainFrame::OnUpdatePolygonReductionLevel2(wxUpdateUIEvent& event) {
    UpdateRadio(event, document_ && document_->settings().reductionLevel == 2);
}
void MainFrame::OnUpdatePolygonReductionLevel3(wxUpdateUIEvent& event) {
    UpdateRadio(event, document_ && document_->settings().reductionLevel == 3);
}
void MainFrame::OnUpdatePolygonReductionLevel4(wxUpdateUIEvent& event) {
    UpdateRadio(event, document_ && document_->settings().reductionLevel == 4);
}

void MainFrame::SetMoveMode(int mode) {
    if (IsDocumentReady()) document_->settings().moveMode = mode;
}

void MainFrame::OnFlyMode(wxCommandEvent&) { SetMoveMode(0); }
void MainFrame::OnWalkMode(wxCommandEvent&) { SetMoveMode(1); }
void MainFrame::OnUpdateFlyMode(wxUpdateUIEvent& event) {
    UpdateRadio(event, document_ && document_->settings().moveMode == 0);
}
void MainFrame::OnUpdateWalkMode(wxUpdateUIEvent& event) {
    UpdateRadio(event, document_ && document_->settings().moveMode == 1);
}

void MainFrame::OnHome(wxCommandEvent&) {
    if (!IsDocumentReady()) return;
    SceneSettings& settings = document_->settings();
    settings.current.position = settings.home.position;
    settings.current.orientation = settings.home.orientation;
    settings.current.fieldOfView = settings.home.fieldOfView;
    settings.current.movementSpeed = settings.home.movementSpeed;
    settings.current.eyeHeight = settings.home.eyeHeight;
    if (view_) view_->UpdateSpeeds();
    Ogre::Camera* camera = document_->camera();
    if (!camera) return;
    const CameraSettings& home = settings.home;
    if (Ogre::SceneNode* node = camera->getParentSceneNode()) {
        node->setPosition(home.position.x, home.position.y, home.position.z);
        node->setOrientation(home.orientation.w, home.orientation.x, home.orientation.y, home.orientation.z);
    }
    camera->setFOVy(Ogre::Radian(home.fieldOfView));
}

void MainFrame::OnUpdateHome(wxUpdateUIEvent& event) { event.Enable(IsDocumentReady()); }

void MainFrame::OnUpdateHideDialogs(wxUpdateUIEvent& event) {
    event.SetText(hideDialogs ? _("Show Dialogs") : _("Hide Dialogs"));
}

void MainFrame::TogglePanel(int commandId) {
    for (auto& [name, entry] : toolPanels) {
        if (entry.commandId != commandId) continue;
        entry.visible = !entry.visible;
    }
    ApplyPanelVisibility();
}

void MainFrame::UpdatePanelItem(wxUpdateUIEvent& event, int commandId) const {
    bool visible = false;
    for (const auto& [name, entry] : toolPanels)
        if (entry.commandId == commandId) visible = entry.visible;
    event.Enable(!hideDialogs);
    event.Check(visible);
}

void MainFrame::OnBackgroundPanel(wxCommandEvent&) { TogglePanel(kIdBackgroundPanel); }
void MainFrame::OnPresetsPanel(wxCommandEvent&) { TogglePanel(kIdPresetsPanel); }
void MainFrame::OnLightPanel(wxCommandEvent&) { TogglePanel(kIdLightPanel); }
void MainFrame::OnUpdateBackgroundPanel(wxUpdateUIEvent& event) { UpdatePanelItem(event, kIdBackgroundPanel); }
void MainFrame::OnUpdatePresetsPanel(wxUpdateUIEvent& event) { UpdatePanelItem(event, kIdPresetsPanel); }
void MainFrame::OnUpdateLightPanel(wxUpdateUIEvent& event) { UpdatePanelItem(event, kIdLightPanel); }

void MainFrame::OnUpdateStatusLine(wxUpdateUIEvent& event) { event.Enable(IsDocumentReady()); }

void MainFrame::OnKeyDown(wxKeyEvent& event) {
    if (view_)
        view_->HandleKey(event);
    else
        event.Skip();
}

void MainFrame::OnSetFocus(wxFocusEvent& event) {
    if (view_)
        view_->FocusView();
    else
        event.Skip();
}

void MainFrame::UpdateStatusText() {
    if (!IsDocumentOpen()) return;
    const SceneSettings& settings = document_->settings();
    StatusValues values;
    values.eyeHeight = settings.current.eyeHeight;
    values.lengthUnit = settings.lengthDisplayUnit;
    values.lengthPrecision = settings.lengthDisplayPrecision;
    values.fieldOfView = settings.current.fieldOfView;
    values.movementSpeed = settings.current.movementSpeed;
    values.time = settings.time;
    values.timeScale = settings.timeScale;
    values.latitude = settings.observerLatitude;
    values.longitude = settings.observerLongitude;
    if (view_ && view_->GetRenderWindow()) {
        const Ogre::RenderTarget::FrameStats& stats = view_->GetRenderWindow()->getStatistics();
        values.framesPerSecond = stats.lastFPS;
        values.triangles = static_cast<int>(stats.triangleCount);
        values.batches = static_cast<int>(stats.batchCount);
    }
    const std::array<std::string, 7> fields = FormatStatusFields(values);
    wxStatusBar* status = GetStatusBar();
    if (!status) return;
    // Only changed fields are written: each write repaints the status line.
    for (int i = 0; i < 7; ++i) {
        const wxString text = wxString::FromUTF8(fields[i]);
        if (status->GetStatusText(i + 1) != text) status->SetStatusText(text, i + 1);
    }
}

void MainFrame::CreateToolPanels() {
    backgroundPanel_ = CreateBackgroundSettingsPanel(this, *this);
    presetsPanel_ = CreatePresetsPanel(this);
    lightPanel_ = CreateLightSettingsPanel(this, *this);
}

void MainFrame::ApplyViewBackground(bool rebuild) {
    if (auto* view = dynamic_cast<EmbeddedView*>(view_)) view->ApplyBackground(rebuild);
}

// The season's plant textures and falling leaves or snow belong to the
// rendering manager's season effects; until they exist the choice is kept.
void MainFrame::ApplySeason(int season) {
    if (!document_) return;
    const bool paused = renderingPaused;
    renderingPaused = true;
    document_->settings().season = season;
    renderingPaused = paused;
}

void MainFrame::OnSkyStarted() {
    if (auto* panel = dynamic_cast<BackgroundSettingsPanel*>(backgroundPanel_)) panel->SyncControls(true);
}

void MainFrame::RefreshToolPanels() {
    for (auto& [name, entry] : toolPanels)
        if (entry.panel) entry.panel->RefreshFromDocument();
}

// The panels outlive the frame's own destructor (the toolkit destroys them
// with the frame's children); each keeps its last visible flag to store then.
void MainFrame::DetachToolPanels() {
    for (auto& [name, entry] : toolPanels)
        if (entry.panel) entry.panel->DetachHost();
}

void MainFrame::RegisterPanel(const wxString& name, ToolPanel* panel, bool visible, int commandId) {
    PanelEntry& entry = toolPanels[name];
    entry.visible = visible;
    entry.panel = panel;
    entry.commandId = commandId;
}

bool MainFrame::IsPanelVisible(const wxString& name) const {
    const auto found = toolPanels.find(name);
    return found != toolPanels.end() && found->second.visible;
}

void MainFrame::SetPanelVisible(const wxString& name, bool visible) {
    const auto found = toolPanels.find(name);
    if (found != toolPanels.end()) found->second.visible = visible;
}

void MainFrame::OnMove(wxMoveEvent& event) {
    RememberNormalRect();
    event.Skip();
}

// The placement stored on closing is the frame's normal rectangle, also when
// it is closed maximised; the toolkit does not report that rectangle
// everywhere, so the frame keeps it from its own size and move events.
void MainFrame::RememberNormalRect() {
    if (IsMaximized() || IsIconized() || IsFullScreen()) return;
    const wxRect rect = GetRect();
    if (rect == normalRect_) return;
    previousNormalRect_ = normalRect_;
    normalRect_ = rect;
}

// Some window managers resize the frame before they report it maximised:
// the maximised rectangle taken for a normal one is undone.
void MainFrame::OnMaximize(wxMaximizeEvent& event) {
    if (normalRect_ == GetRect() && !previousNormalRect_.IsEmpty()) normalRect_ = previousNormalRect_;
    event.Skip();
}

void MainFrame::RebuildRendering() {
    // The rebuild waits for the collision tree while the toolkit runs.
    ModalLoopScope loop(*this);
    if (!loop.entered()) return;
    RenderingPause pause(renderingPaused);
    const bool hadScene = IsDocumentOpen();
    try {
        if (view_) view_->ReleaseAtmosphere();
        DestroyView();
        GetRenderingMan().Reset();
        // The document lets go of the scene manager and joins any tree
        // build before the root (and with it every engine object) goes.
        if (document_) document_->ForgetEngine();
        DestroyRoot();
        SetUpRendering();
        if (hadScene) {
            document_->RecreateScene(root_, wxGetApp().simpleRendering);
            view_->SetUpScene();
            RefreshToolPanels();
            viewSizePending_ = true;
        }
    } catch (const Ogre::Exception& e) {
        ReportRebuildError(wxString(e.getDescription()), wxString(e.getFullDescription()));
    } catch (const std::exception& e) {
        ReportRebuildError(wxString::FromUTF8(e.what()), wxString::FromUTF8(e.what()));
    }
}

// A rendering that could not be rebuilt leaves no scene to show: the
// document is closed rather than drawn with half its engine objects.
void MainFrame::ReportRebuildError(const wxString& message, const wxString& logText) {
    LogError("MainFrame", __LINE__, "MainFrame::RebuildRendering", logText);
    CloseDocument();
    ShowMessageBox(message, kProductName, wxOK | wxICON_ERROR, this);
}

bool MainFrame::ApplySystemSettings(const SystemSettings& settings) {
    bool rebuilt = false;
    const wxString value = wxString::FromUTF8(AntialiasingValue(settings.antialiasing));
    if (value != antialiasing) {
        antialiasing = value;
        RebuildRendering();
        rebuilt = true;
    }
    presetSettings.viewPresetTransition = settings.viewPresetTransition;
    // Invalid times come as -1 and leave the stored values.
    if (settings.viewPresetTransitionTime > 0) presetSettings.viewPresetTransitionTime = settings.viewPresetTransitionTime;
    if (settings.keyFramesPresetMarginTime > 0)
        presetSettings.keyFramesPresetMarginTime = settings.keyFramesPresetMarginTime;
    if (IsDocumentOpen()) document_->settings().autoLightSwitching = settings.autoLightSwitching;
    return rebuilt;
}

void MainFrame::OnPreferences(wxCommandEvent&) {
    // A new anti-aliasing value would need a rebuild, which a running loop refuses.
    if (modalLoopRunning_) return;
    RenderingPause pause(renderingPaused);
    SystemSettings current;
    current.antialiasing = antialiasing.utf8_string();
    current.viewPresetTransition = presetSettings.viewPresetTransition;
    current.viewPresetTransitionTime = presetSettings.viewPresetTransitionTime;
    current.keyFramesPresetMarginTime = presetSettings.keyFramesPresetMarginTime;
    const bool documentOpen = IsDocumentOpen();
    if (documentOpen) current.autoLightSwitching = document_->settings().autoLightSwitching;
    SystemSettingsDialog dialog(this, root_ ? root_->getRenderSystem() : nullptr, current, documentOpen);
    if (dialog.ShowModal() == wxID_OK) ApplySystemSettings(dialog.GetSettings());
}

void MainFrame::OnHighQualityMode(wxCommandEvent&) {
    if (!IsDocumentReady() || GetRenderingMan().shaderLevel < 300) return;
    wxGetApp().simpleRendering = document_->settings().renderingConfig != 1 ? 1 : 0;
    RebuildRendering();
}

void MainFrame::OnUpdateHighQualityMode(wxUpdateUIEvent& event) {
    const bool available = IsDocumentReady() && GetRenderingMan().shaderLevel >= 300;
    event.Enable(available);
    event.Check(available && document_->settings().renderingConfig != 1);
}

// The overlay dialogs: nothing is rendered behind them; the next frame
// shows the changed overlays.
void MainFrame::OnDateTimeOverlay(wxCommandEvent&) {
    if (!IsDocumentReady() || modalLoopRunning_) return;
    RenderingPause pause(renderingPaused);
    DateTimeOverlayDialog::Run(this, document_->settings().dateTimeOverlay);
}

void MainFrame::OnCustomOverlay(wxCommandEvent&) {
    if (!IsDocumentReady() || modalLoopRunning_) return;
    RenderingPause pause(renderingPaused);
    CustomOverlayDialog::Run(this, document_->settings().customOverlays, workspacePath_ + "/overlays");
    GetRenderingMan().RebuildCustomOverlays();
}

void MainFrame::OnUpdateDateTimeOverlay(wxUpdateUIEvent& event) { event.Enable(IsDocumentReady()); }
void MainFrame::OnUpdateCustomOverlay(wxUpdateUIEvent& event) { event.Enable(IsDocumentReady()); }
void MainFrame::OnUpdateCapture(wxUpdateUIEvent& event) { event.Enable(IsDocumentReady()); }

// Capture: the image settings, then the file, then the off-screen render.
// Nothing is drawn on screen meanwhile; the earlier pause state comes back on
// every way out.
void MainFrame::OnCapture(wxCommandEvent&) {
    if (!IsDocumentReady() || !view_ || !view_->GetRenderWindow() || !document_->camera()) return;
    ModalLoopScope loop(*this);
    if (!loop.entered()) return;
    RenderingPause pause(renderingPaused);
    int viewWidth = 0, viewHeight = 0;
    view_->GetClientSize(viewWidth, viewHeight);
    CaptureImageDialog settings(this, wxSize(viewWidth, viewHeight), presetSettings.maxCaptureSize);
    if (settings.ShowModal() != wxID_OK) return;
    wxString filter;
    int width = 0, height = 0;
    if (!settings.GetCaptureSettings(filter, width, height)) return;

    // An existing file is replaced only when the user says so.
    wxFileDialog save(this, _("Save an image file"), wxConfigBase::Get()->Read("/Dirs/Capture", wxString()),
                      wxEmptyString, filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (save.ShowModal() != wxID_OK) return;

    LongOperation busy(*this);
    ImageCapture capture(GetRenderingMan(), *document_->camera(), *view_->GetRenderWindow());
    capture.SaveAndReport(save.GetPath(), filter, width, height, antialiasing, this);
}

void MainFrame::OnStatusLineLeftDown(wxMouseEvent& event) {
    event.Skip();
    if (!IsDocumentReady() || !statusLine) return;
    std::vector<PixelRect> fields(static_cast<std::size_t>(statusLine->GetFieldsCount()));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        wxRect rect;
        if (statusLine->GetFieldRect(static_cast<int>(i), rect)) fields[i] = {rect.x, rect.y, rect.width, rect.height};
    }
    OnStatusFieldClicked(StatusFieldAt(fields, event.GetX(), event.GetY()));
}

void MainFrame::OnStatusFieldClicked(int field) {
    if (!IsDocumentReady()) return;
    switch (field) {
        case 1: eyeHeightPopUp_->ShowAtMouse(); break;
        case 2: fovPopUp_->ShowAtMouse(); break;
        case 3: movementSpeedPopUp_->ShowAtMouse(); break;
        case 4: RunTimeDialog(); break;
        case 5: timeScalePopUp_->ShowAtMouse(); break;
        case 6: RunLocationDialog(); break;
        default: break;  // field 0 (menu help) and field 7 (statistics) do nothing
    }
}

void MainFrame::CreatePopUps() {
    popUpHost_ = std::make_unique<DocumentPopUpHost>([this] { return LoadedDocument(); }, [this] { return view_; },
                                                     [this] { UpdateStatusText(); });
    eyeHeightPopUp_ = new EyeHeightPopUp(this, *popUpHost_);
    fovPopUp_ = new FovPopUp(this, *popUpHost_);
    movementSpeedPopUp_ = new MovementSpeedPopUp(this, *popUpHost_);
    timeScalePopUp_ = new TimeScalePopUp(this, *popUpHost_);
    popUpDialogHook_ = std::make_unique<PopUpDialogHook>([this] { HideNavigationPopUps(); });
}

void MainFrame::DestroyPopUps() {
    popUpDialogHook_.reset();
    delete eyeHeightPopUp_;
    delete fovPopUp_;
    delete movementSpeedPopUp_;
    delete timeScalePopUp_;
    eyeHeightPopUp_ = nullptr;
    fovPopUp_ = nullptr;
    movementSpeedPopUp_ = nullptr;
    timeScalePopUp_ = nullptr;
    popUpHost_.reset();
}

// The dialogs are modal: nothing is rendered behind them.
void MainFrame::RunTimeDialog() {
    {
        RenderingPause pause(renderingPaused);
        if (TimeDialog::Run(this, document_->settings()) && view_) view_->PushDateTime();
    }
    UpdateStatusText();
}

void MainFrame::RunLocationDialog() {
    {
        RenderingPause pause(renderingPaused);
        if (LocationDialog::Run(this, document_->settings()) && view_) {
            view_->PushLocation();
            view_->UpdateEnvironment();
        }
    }
    UpdateStatusText();
}

void MainFrame::PlayPreset(int index) {
    if (!IsDocumentReady() || index < 0) return;
    const PresetList& presets = document_->presets();
    if (index >= static_cast<int>(presets.size())) return;
    PlayPresetInFrame(*this, presets[static_cast<std::size_t>(index)]);
}

void MainFrame::ResetLightPanel() {
    if (ILightSelection* selection = LightSelection()) selection->ClearLightSelection();
    if (lightPanel_) lightPanel_->RefreshFromDocument();
}

void MainFrame::SetModalLoopRunning(bool running) {
    modalLoopRunning_ = running;
    // The commands stay disabled for as long as the loop runs.
    EnableWindows(!running);
    if (running || !closeRequested_) return;
    closeRequested_ = false;
    CallAfter([this] { Close(false); });
}
