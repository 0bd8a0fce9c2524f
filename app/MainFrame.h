// The main window: it owns the open document, its workspace and lock, and
// the engine objects of the scene; the scene reaches it only through
// OpenFile, which the application calls at start-up with the package beside
// the executable. Menus, toolbar and status line come from the generated
// layout _MainFrame, whose handlers this class overrides.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "_MainFrame.h"
#include "IBackgroundPanelHost.h"
#include "ILightPanelHost.h"
#include "IRenderingHost.h"
#include "IPresetFrame.h"
#include "IToolPanelHost.h"
#include "IViewOwner.h"
#include "RenderingPauseState.h"
#include "SystemSettingsRules.h"
#include "WorkspaceLock.h"

class DocumentPopUpHost;
class EyeHeightPopUp;
class FovPopUp;
class MovementSpeedPopUp;
class PopUpDialogHook;
class QxData;
class TimeScalePopUp;
class IQxView;
class ToolPanel;
class wxBoxSizer;
namespace Ogre {
class Root;
}

// One registered tool panel: its visible flag, the panel and its Window-menu id.
struct PanelEntry {
    bool visible = true;
    ToolPanel* panel = nullptr;
    int commandId = 0;
};

struct PresetSettings {
    bool viewPresetTransition = true;
    float viewPresetTransitionTime = 2;
    float keyFramesPresetMarginTime = 1;
    int maxCaptureSize = 1024;
};

class MainFrame : public _MainFrame,
                  public IRenderingHost,
                  public IViewOwner,
                  public IToolPanelHost,
                  public ILightPanelHost,
                  public IBackgroundPanelHost,
                  public IPresetFrame {
public:
    MainFrame();
    ~MainFrame() override;

    // Builds the view, a new engine root with its plug-ins and resource
    // locations, and binds the rendering manager to it.
    void SetUpRendering();

    // Tears the rendering down and builds it again on a new engine root
    // (High Quality Mode, a new anti-aliasing value); an open document gets
    // its scene, its view set-up and its panels back.
    void RebuildRendering();

    // Takes the values of the preferences dialog: a changed anti-aliasing
    // value rebuilds the rendering, invalid times (-1) are ignored, light
    // switching goes to the open document. True when the rendering was
    // rebuilt.
    bool ApplySystemSettings(const SystemSettings& settings);

    // A left click on status-line field `field` (0 to 7, -1 for none).
    void OnStatusFieldClicked(int field);

    // The frame's rectangle when neither maximised nor minimised, as last
    // seen in its size and move events.
    const wxRect& normalRect() const { return normalRect_; }

    // Opens a package: a new workspace, a new document, its records read.
    // Failures are reported to the user; the frame is then left empty.
    void OpenFile(const wxString& path);
    void CloseDocument();

    void ApplyPanelVisibility();
    // Closes any shown navigation pop-up (a dialog is opening).
    void HideNavigationPopUps();
    void EnableWindows(bool enable) override;
    // Writes status-line fields 1 to 7 from the document and the render
    // window's statistics; does nothing without an open document.
    void UpdateStatusText() override;
    void SetPanelsBusy() override;
    void SetPanelsIdle() override;

    bool IsDocumentOpen() const;
    QxData* document() const { return document_.get(); }
    IQxView* view() const { return view_; }
    Ogre::Root* root() const { return root_; }

    // IRenderingHost
    IQxView* CurrentView() override { return view_; }
    Ogre::SceneManager* CurrentSceneManager() override;
    Ogre::AxisAlignedBox SceneBounds() override;
    float HitDepth() override;
    std::vector<SceneLight>* CurrentLights() override;
    int* ShadowMode() override;
    bool SimpleRendering() override;
    SceneSettings* CurrentSettings() override;
    std::string AuthoredMaterialName(const std::string& materialName) override;

    // IViewOwner
    QxData* LoadedDocument() override { return IsDocumentOpen() ? document_.get() : nullptr; }
    bool IsOpening() const override { return opening; }
    bool IsRenderingPaused() const override { return renderingPaused; }
    bool IsClosing() const override { return closing; }
    wxString AntialiasingPreference() const override { return antialiasing; }
    void OnFrameRendered() override;
    ILightSelection* LightSelection() override;
    void PlayPreset(int index) override;

    // IPresetFrame
    RenderingPauseState& RenderingPauses() override { return renderingPaused; }
    void ResetLightPanel() override;
    bool ViewPresetTransitionEnabled() const override { return presetSettings.viewPresetTransition; }
    double ViewPresetTransitionTime() const override { return presetSettings.viewPresetTransitionTime; }
    bool IsModalLoopRunning() const override { return modalLoopRunning_; }
    void SetModalLoopRunning(bool running) override;
    bool IsCloseRequested() const override { return closeRequested_; }

    // ILightPanelHost
    QxData* LightPanelDocument() override { return LoadedDocument(); }
    bool IsFrameClosing() const override { return closing; }
    // IBackgroundPanelHost
    QxData* BackgroundDocument() override { return LoadedDocument(); }
    bool IsFrameOpening() const override { return opening; }
    void ApplyViewBackground(bool rebuild) override;
    void ApplySeason(int season) override;
    // IViewOwner: the background panel follows the sky once it has started.
    void OnSkyStarted() override;

    // IToolPanelHost
    void RegisterPanel(const wxString& name, ToolPanel* panel, bool visible, int commandId) override;
    bool IsPanelVisible(const wxString& name) const override;
    void SetPanelVisible(const wxString& name, bool visible) override;

    const std::string& workspacePath() const { return workspacePath_; }

    // Paused until the start-up open is done; see RenderingPauseState.
    RenderingPauseState renderingPaused;
    bool closing = false;
    bool opening = false;
    bool hideDialogs = false;
    std::map<wxString, PanelEntry> toolPanels;
    wxString antialiasing = "4";
    PresetSettings presetSettings;

protected:
    void OnCloseWindow(wxCloseEvent& event) override;
    void OnSize(wxSizeEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnSetFocus(wxFocusEvent& event) override;

    void OnPreferences(wxCommandEvent& event) override;
    void OnClose(wxCommandEvent& event) override;
    void OnShadowOn(wxCommandEvent& event) override;
    void OnShadowOnWhenStop(wxCommandEvent& event) override;
    void OnShadowOff(wxCommandEvent& event) override;
    void OnShadowHeadLight(wxCommandEvent& event) override;
    void OnUpdateShadowOn(wxUpdateUIEvent& event) override;
    void OnUpdateShadowOnWhenStop(wxUpdateUIEvent& event) override;
    void OnUpdateShadowOff(wxUpdateUIEvent& event) override;
    void OnUpdateShadowHeadLight(wxUpdateUIEvent& event) override;
    void OnPolygonReductionLevel0(wxCommandEvent& event) override;
    void OnPolygonReductionLevel1(wxCommandEvent& event) override;
    void OnPolygonReductionLevel2(wxCommandEvent& event) override;
    void OnPolygonReductionLevel3(wxCommandEvent& event) override;
    void OnPolygonReductionLevel4(wxCommandEvent& event) override;
    void OnUpdatePolygonReductionLevel0(wxUpdateUIEvent& event) override;
    void OnUpdatePolygonReductionLevel1(wxUpdateUIEvent& event) override;
    void OnUpdatePolygonReductionLevel2(wxUpdateUIEvent& event) override;
    void OnUpdatePolygonReductionLevel3(wxUpdateUIEvent& event) override;
    void OnUpdatePolygonReductionLevel4(wxUpdateUIEvent& event) override;
    void OnDateTimeOverlay(wxCommandEvent& event) override;
    void OnCustomOverlay(wxCommandEvent& event) override;
    void OnUpdateDateTimeOverlay(wxUpdateUIEvent& event) override;
    void OnUpdateCustomOverlay(wxUpdateUIEvent& event) override;
    void OnHighQualityMode(wxCommandEvent& event) override;
    void OnUpdateHighQualityMode(wxUpdateUIEvent& event) override;
    void OnHideDialogs(wxCommandEvent& event) override;
    void OnUpdateHideDialogs(wxUpdateUIEvent& event) override;
    void OnBackgroundPanel(wxCommandEvent& event) override;
    void OnPresetsPanel(wxCommandEvent& event) override;
    void OnLightPanel(wxCommandEvent& event) override;
    void OnUpdateBackgroundPanel(wxUpdateUIEvent& event) override;
    void OnUpdatePresetsPanel(wxUpdateUIEvent& event) override;
    void OnUpdateLightPanel(wxUpdateUIEvent& event) override;
    void OnHelp(wxCommandEvent& event) override;
    void OnAbout(wxCommandEvent& event) override;
    void OnFlyMode(wxCommandEvent& event) override;
    void OnWalkMode(wxCommandEvent& event) override;
    void OnUpdateFlyMode(wxUpdateUIEvent& event) override;
    void OnUpdateWalkMode(wxUpdateUIEvent& event) override;
    void OnShadowChoice(wxCommandEvent& event) override;
    void OnUpdateShadowChoice(wxUpdateUIEvent& event) override;
    void OnShadowChoiceKeyDown(wxKeyEvent& event) override;
    void OnShadowChoiceChar(wxKeyEvent& event) override;
    void OnShadowChoiceKeyUp(wxKeyEvent& event) override;
    void OnHome(wxCommandEvent& event) override;
    void OnUpdateHome(wxUpdateUIEvent& event) override;
    void OnCapture(wxCommandEvent& event) override;
    void OnUpdateCapture(wxUpdateUIEvent& event) override;
    void OnStatusLineLeftDown(wxMouseEvent& event) override;
    void OnUpdateStatusLine(wxUpdateUIEvent& event) override;

private:
    void OnIdle(wxIdleEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnMaximize(wxMaximizeEvent& event);
    void RememberNormalRect();
    void ReportRebuildError(const wxString& message, const wxString& logText);
    void CreateToolPanels();
    void RefreshToolPanels();
    void DetachToolPanels();

    // The status-line fields' actions.
    void CreatePopUps();
    void DestroyPopUps();
    void RunTimeDialog();
    void RunLocationDialog();

    void OnViewSize(wxSizeEvent& event);
    void ResizeView();
    void DestroyView();
    void DestroyRoot();
    // A document is open and no open is under way.
    bool IsDocumentReady() const;
    void SetShadowMode(int mode);
    void SelectShadowChoiceFromMode();
    void UpdateRadio(wxUpdateUIEvent& event, bool checked) const;
    void SetPolygonReductionLevel(int level);
    void SetMoveMode(int mode);
    void TogglePanel(int commandId);
    void UpdatePanelItem(wxUpdateUIEvent& event, int commandId) const;

    Ogre::Root* root_ = nullptr;
    std::unique_ptr<QxData> document_;
    std::string workspacePath_;
    WorkspaceLock lock_;
    wxBoxSizer* mainSizer_ = nullptr;
    IQxView* view_ = nullptr;
    bool viewSizePending_ = false;
    // Owned by the toolkit as children of the frame.
    // The navigation pop-ups of the status line, made once and reused; their
    // host reaches the document and the view through this frame.
    std::unique_ptr<DocumentPopUpHost> popUpHost_;
    EyeHeightPopUp* eyeHeightPopUp_ = nullptr;
    FovPopUp* fovPopUp_ = nullptr;
    MovementSpeedPopUp* movementSpeedPopUp_ = nullptr;
    TimeScalePopUp* timeScalePopUp_ = nullptr;
    std::unique_ptr<PopUpDialogHook> popUpDialogHook_;
    ToolPanel* backgroundPanel_ = nullptr;
    ToolPanel* presetsPanel_ = nullptr;
    ToolPanel* lightPanel_ = nullptr;
    wxRect normalRect_;
    wxRect previousNormalRect_;
    // A loop that yields to the toolkit (preset playback) runs; a close asked
    // for meanwhile waits for it.
    bool modalLoopRunning_ = false;
    bool closeRequested_ = false;
};
