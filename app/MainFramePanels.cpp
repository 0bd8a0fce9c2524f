#include "MainFrame.h"

#include <wx/cursor.h>

#include "BackgroundSettingsPanel.h"
#include "EmbeddedView.h"
#include "ILightSelection.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "RenderingPause.h"
#include "ToolPanel.h"
#include "ToolPanelFactory.h"

// The tool panels the frame owns (their visibility, busy state and refresh
// from the document) and the frame's own normal rectangle, which is what
// placement stores.

void MainFrame::OnHideDialogs(wxCommandEvent&) {
    hideDialogs = !hideDialogs;
    ApplyPanelVisibility();
}

void MainFrame::OnUpdateHideDialogs(wxUpdateUIEvent& event) {
    event.SetText(hideDialogs ? _("Show Dialogs") : _("Hide Dialogs"));
}

void MainFrame::ApplyPanelVisibility() {
    for (auto& [name, entry] : toolPanels) {
        if (!entry.panel) continue;
        const bool show = !hideDialogs && entry.visible;
        entry.panel->Show(show);
        if (show) entry.panel->Refresh();
    }
}

void MainFrame::SetPanelsBusy() {
    for (auto& [name, entry] : toolPanels)
        if (entry.panel) entry.panel->SetCursor(*wxHOURGLASS_CURSOR);
}

void MainFrame::SetPanelsIdle() {
    for (auto& [name, entry] : toolPanels)
        if (entry.panel) entry.panel->SetCursor(*wxSTANDARD_CURSOR);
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

void MainFrame::CreateToolPanels() {
    backgroundPanel_ = CreateBackgroundSettingsPanel(this, *this);
    presetsPanel_ = CreatePresetsPanel(this);
    lightPanel_ = CreateLightSettingsPanel(this, *this);
}

void MainFrame::ApplyViewBackground(bool rebuild) {
    if (auto* view = dynamic_cast<EmbeddedView*>(view_)) view->ApplyBackground(rebuild);
}

void MainFrame::ApplySeason(int season) {
    if (!document_) return;
    RenderingPause pause(renderingPaused);
    GetRenderingMan().ApplySeason(season, *document_);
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

void MainFrame::ResetLightPanel() {
    if (ILightSelection* selection = LightSelection()) selection->ClearLightSelection();
    if (lightPanel_) lightPanel_->RefreshFromDocument();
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
