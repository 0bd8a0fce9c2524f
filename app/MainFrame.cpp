#include "MainFrame.h"

#include <cstdlib>
#include <ctime>
#include <exception>
#include <vector>

#include <Ogre.h>

#include <wx/choice.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/icon.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include "ApplicationGlobals.h"
#include "Diagnostics.h"
#include "DocumentPopUpHost.h"
#include "EmbeddedView.h"
#include "FrameDecorations.h"
#include "LightSettingsPanel.h"
#include "MainFrameStoredSettings.h"
#include "PopUpDialogHook.h"
#include "QxApp.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "RenderingPause.h"
#include "SceneConstants.h"
#include "ToolPanel.h"
#include "ToolPanelStacking.h"
#include "WindowPlacement.h"
#include "WorkspaceFiles.h"

// The frame itself: what it is made of, what it answers the view and the
// panels, and the state it keeps while loops that yield to the toolkit run.
// Its commands, panels, status line, rendering set-up and close live in the
// other MainFrame*.cpp files.

using namespace frame_settings;

namespace {

PixelRect ToPixelRect(const wxRect& r) { return PixelRect{r.x, r.y, r.width, r.height}; }
wxRect ToWxRect(const PixelRect& r) { return wxRect(r.x, r.y, r.width, r.height); }
PixelRect PanelDefault(const wxWindow& panel, int x, int y) {
    const wxSize natural = panel.GetSize();
    return PixelRect{x, y, natural.x, natural.y};
}

}  // namespace

MainFrame::MainFrame() : _MainFrame(nullptr, wxID_ANY, _("Ostravan"), wxDefaultPosition, wxSize(900, 670)) {
    SetMinSize(kFrameMinimumSize);
    CreateToolPanels();
    CreatePopUps();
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
    // Nothing may reach this frame through the application any more: a
    // termination request during the teardown would find a freed frame.
    wxGetApp().ForgetMainFrame(this);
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

void MainFrame::EnableWindows(bool enable) {
    Enable(enable);
    for (auto& [name, entry] : toolPanels)
        if (entry.panel) entry.panel->Enable(enable);
}

// Not while a loop that yields runs: the document is in its hands (a rebuild
// waiting for the tree has a document that looks open).
bool MainFrame::IsDocumentReady() const { return !opening && !modalLoopRunning_ && IsDocumentOpen(); }

void MainFrame::UpdateRadio(wxUpdateUIEvent& event, bool checked) const {
    const bool ready = IsDocumentReady();
    event.Enable(ready);
    event.Check(ready && checked);
}

void MainFrame::SetModalLoopRunning(bool running) {
    modalLoopRunning_ = running;
    // The commands stay disabled for as long as the loop runs.
    EnableWindows(!running);
    if (running || !closeRequested_) return;
    closeRequested_ = false;
    CallAfter([this] { Close(false); });
}
