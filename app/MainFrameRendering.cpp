#include "MainFrame.h"

#include <exception>
#include <string>
#include <vector>

#include <Ogre.h>

#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "ApplicationGlobals.h"
#include "BackgroundSettingsPanel.h"
#include "Diagnostics.h"
#include "EmbeddedView.h"
#include "MessageBox.h"
#include "ModalLoopScope.h"
#include "ProfileTable.h"
#include "QxApp.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "RenderingPause.h"
#include "SystemSettingsDialog.h"
#include "ToolPanel.h"
#include "WorkspaceFiles.h"
#include "_MessageProgressDialog.h"

// The engine under the frame: its set-up and tear-down, opening and closing a
// package, and the rebuild that new rendering settings need.

namespace {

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

// The "Loading a file..." window on the generated layout, modeless while a
// package is read.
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

}  // namespace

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
        // The light panel lists the current set's lights: a switch (by a
        // preset, an animation) gives it the new set's list.
        document_->ListenToSetSwitches([this](int) { ResetLightPanel(); });
        EnableWindows(false);
        MessageProgressWindow progress(this);
        if (!document_->Open(path.utf8_string(), workspacePath_, &progress, QxData::CollisionWait::Later)) {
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
        // The panels were filled above; the view's set-up starts the sky, and
        // the sky's start has the background panel build the weather, once.
        view_->SetUpScene();
        SelectShadowChoiceFromMode();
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
        // The first frame was drawn while the collision tree was built; the
        // scene is walked and picked in only once it is ready.
        document_->WaitForCollisionTree();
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
