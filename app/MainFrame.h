// The main window: it owns the open document, its workspace and lock, and
// the engine objects of the scene; the scene reaches it only through
// OpenFile, which the application calls at start-up with the package beside
// the executable.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <wx/frame.h>

#include "IRenderingHost.h"
#include "IViewOwner.h"
#include "WorkspaceLock.h"

class QxData;
class IQxView;
class wxBoxSizer;
namespace Ogre {
class Root;
}

// One registered tool panel: its visible flag, the panel and its Window-menu id.
struct PanelEntry {
    bool visible = true;
    wxWindow* panel = nullptr;
    int commandId = 0;
};

struct PresetSettings {
    bool viewPresetTransition = true;
    float viewPresetTransitionTime = 2;
    float keyFramesPresetMarginTime = 1;
    int maxCaptureSize = 1024;
};

enum MainFrameCommand {
    kCommandClose = 1006,
    kCommandHideDialogs = 1017,
    kCommandHelp = 1021,
    kCommandAbout = 1022,
};

class MainFrame : public wxFrame, public IRenderingHost, public IViewOwner {
public:
    MainFrame();
    ~MainFrame() override;

    // Builds the view, a new engine root with its plug-ins and resource
    // locations, and binds the rendering manager to it.
    void SetUpRendering();

    // Opens a package: a new workspace, a new document, its records read.
    // Failures are reported to the user; the frame is then left empty.
    void OpenFile(const wxString& path);
    void CloseDocument();

    void ApplyPanelVisibility();
    void EnableWindows(bool enable);
    void SetPanelsBusy();
    void SetPanelsIdle();

    bool IsDocumentOpen() const;
    QxData* document() const { return document_.get(); }
    IQxView* view() const { return view_; }
    Ogre::Root* root() const { return root_; }

    // IRenderingHost
    IQxView* CurrentView() override { return view_; }
    Ogre::SceneManager* CurrentSceneManager() override;
    Ogre::AxisAlignedBox SceneBounds() override;
    float HitDepth() override;

    // IViewOwner
    QxData* LoadedDocument() override { return IsDocumentOpen() ? document_.get() : nullptr; }
    bool IsOpening() const override { return opening; }
    bool IsRenderingPaused() const override { return renderingPaused; }
    bool IsClosing() const override { return closing; }
    wxString AntialiasingPreference() const override { return antialiasing; }
    void OnFrameRendered() override;
    const std::string& workspacePath() const { return workspacePath_; }

    bool renderingPaused = true;
    bool closing = false;
    bool opening = false;
    bool hideDialogs = false;
    std::map<wxString, PanelEntry> toolPanels;
    wxString antialiasing = "4";
    PresetSettings presetSettings;

private:
    void OnIdle(wxIdleEvent& event);
    void OnSize(wxSizeEvent& event);
    void DestroyView();
    void DestroyRoot();
    void OnCloseWindow(wxCloseEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnHideDialogs(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

    Ogre::Root* root_ = nullptr;
    std::unique_ptr<QxData> document_;
    std::string workspacePath_;
    WorkspaceLock lock_;
    wxBoxSizer* mainSizer_ = nullptr;
    IQxView* view_ = nullptr;
};
