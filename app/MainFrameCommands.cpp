/*
 * Holds the frame's menu and toolbar commands that act on the open scene, most of them by writing
 * one field of the document's settings and leaving drawing to the next rendered frame. Each setter
 * does nothing until the document is ready, and each update handler reads the same field back to
 * check or enable its item. Dialogs run inside a RenderingPause, which restores the earlier pause
 * flag when it leaves scope. Capture also takes a ModalLoopScope and busy cursors, so a close or a
 * second loop waits for it to finish. Help and About open their own dialogs or viewers.
 */
#include "MainFrame.h"

#include <string>

#include <Ogre.h>

#include <wx/busyinfo.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "AboutDialog.h"
#include "ApplicationGlobals.h"
#include "CaptureImageDialog.h"
#include "CaptureSettingsRules.h"
#include "CustomOverlayDialog.h"
#include "DateTimeOverlayDialog.h"
#include "Diagnostics.h"
#include "EmbeddedView.h"
#include "HelpDocument.h"
#include "ImageCapture.h"
#include "MessageBox.h"
#include "ModalLoopScope.h"
#include "PresetPlayer.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "RenderingPause.h"
#include "ShadowModeChoice.h"
#include "WorkspaceFiles.h"

// The frame's menu and toolbar commands on the open scene: shadow, reduction
// and movement modes, home, overlays, capture, help and preset playback.

namespace {

// The busy cursor over the frame and its tool panels while a long operation
// runs, taken back on every way out.
class LongOperation {
public:
    // The constructor sets the panels busy and the destructor sets them idle, so every return path
    // of the enclosing command restores the normal cursor.
    explicit LongOperation(MainFrame& frame) : frame_(frame) { frame_.SetPanelsBusy(); }
    ~LongOperation() { frame_.SetPanelsIdle(); }
    // Copies are refused so that exactly one object sets the panels idle.
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;

private:
    // Declared before frame_, so the busy cursor exists before the panels go busy and is removed
    // only after the destructor body has set them idle.
    wxBusyCursor cursor_;
    MainFrame& frame_;
};

}  // namespace

// Without a ready document, neither the setting nor the choice control changes.
void MainFrame::SetShadowMode(int mode) {
    if (!IsDocumentReady()) return;
    document_->settings().renderingMode = mode;
    SelectShadowChoiceFromMode();
}

void MainFrame::SelectShadowChoiceFromMode() {
    if (!document_) return;
    // A negative entry means the mode has no place in the choice, and the current selection is
    // kept.
    const int entry = ShadowChoiceFromMode(document_->settings().renderingMode);
    if (entry >= 0) shadowChoice->SetSelection(entry);
}

void MainFrame::OnShadowOn(wxCommandEvent&) { SetShadowMode(0); }
void MainFrame::OnShadowOnWhenStop(wxCommandEvent&) { SetShadowMode(1); }
// The menu sets modes 0, 1, 3 and 4; none of these commands sets mode 2.
void MainFrame::OnShadowOff(wxCommandEvent&) { SetShadowMode(3); }
void MainFrame::OnShadowHeadLight(wxCommandEvent&) { SetShadowMode(4); }

// "On When Stop" stands for mode 2 as well: the same setting while the camera moves.
void MainFrame::OnUpdateShadowOn(wxUpdateUIEvent& event) {
    // With no document, every radio item is shown unchecked.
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
    // A negative mode from an unmapped selection is ignored. Focus goes back to the view in every
    // case, so the next keys steer the camera.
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

// These handlers do not call Skip, so the choice's own character and key-up handling never runs.
void MainFrame::OnShadowChoiceChar(wxKeyEvent&) {}
void MainFrame::OnShadowChoiceKeyUp(wxKeyEvent&) {}

void MainFrame::SetPolygonReductionLevel(int level) {
    // The level is stored as given; only the menu's values 0 to 4 reach it here.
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

// Only the position, orientation, field of view, speed and eye height are copied from home; every
// other current setting stays.
void MainFrame::OnHome(wxCommandEvent&) {
    if (!IsDocumentReady()) return;
    SceneSettings& settings = document_->settings();
    settings.current.position = settings.home.position;
    settings.current.orientation = settings.home.orientation;
    settings.current.fieldOfView = settings.home.fieldOfView;
    settings.current.movementSpeed = settings.home.movementSpeed;
    settings.current.eyeHeight = settings.home.eyeHeight;
    // Speeds are updated before the camera check, so they follow the home values even when no
    // camera exists.
    if (view_) view_->UpdateSpeeds();
    Ogre::Camera* camera = document_->camera();
    if (!camera) return;
    const CameraSettings& home = settings.home;
    if (Ogre::SceneNode* node = camera->getParentSceneNode()) {
        node->setPosition(home.position.x, home.position.y, home.position.z);
        // Ogre takes a quaternion as w, x, y, z, so the order differs from the field order.
        node->setOrientation(home.orientation.w, home.orientation.x, home.orientation.y, home.orientation.z);
    }
    // The stored field of view is passed as radians.
    camera->setFOVy(Ogre::Radian(home.fieldOfView));
}

void MainFrame::OnUpdateHome(wxUpdateUIEvent& event) { event.Enable(IsDocumentReady()); }

// The overlay dialogs: nothing is rendered behind them; the next frame
// shows the changed overlays.
void MainFrame::OnDateTimeOverlay(wxCommandEvent&) {
    // Refused while a modal loop runs; otherwise rendering is paused only until the dialog
    // returns.
    if (!IsDocumentReady() || modalLoopRunning_) return;
    RenderingPause pause(renderingPaused);
    DateTimeOverlayDialog::Run(this, document_->settings().dateTimeOverlay);
}

void MainFrame::OnCustomOverlay(wxCommandEvent&) {
    if (!IsDocumentReady() || modalLoopRunning_) return;
    RenderingPause pause(renderingPaused);
    // The dialog keeps its overlay files under the workspace's "overlays" folder.
    CustomOverlayDialog::Run(this, document_->settings().customOverlays, workspacePath_ + "/overlays");
    // Runs whatever the dialog's outcome, because Run's result is not checked.
    GetRenderingMan().RebuildCustomOverlays();
}

void MainFrame::OnUpdateDateTimeOverlay(wxUpdateUIEvent& event) { event.Enable(IsDocumentReady()); }
void MainFrame::OnUpdateCustomOverlay(wxUpdateUIEvent& event) { event.Enable(IsDocumentReady()); }
void MainFrame::OnUpdateCapture(wxUpdateUIEvent& event) { event.Enable(IsDocumentReady()); }

// Capture: the image settings, then the file, then the off-screen render.
// Nothing is drawn on screen meanwhile; the earlier pause state comes back on
// every way out.
void MainFrame::OnCapture(wxCommandEvent&) {
    // ImageCapture dereferences the camera and the render window, so both must exist before
    // anything starts.
    if (!IsDocumentReady() || !view_ || !view_->GetRenderWindow() || !document_->camera()) return;
    ModalLoopScope loop(*this);
    // A refused loop returns before the pause, leaving the pause flag untouched.
    if (!loop.entered()) return;
    RenderingPause pause(renderingPaused);
    int viewWidth = 0, viewHeight = 0;
    view_->GetClientSize(viewWidth, viewHeight);
    CaptureImageDialog settings(this, wxSize(viewWidth, viewHeight), presetSettings.maxCaptureSize);
    // Cancelling either dialog returns here, and the scopes undo the pause and the loop.
    if (settings.ShowModal() != wxID_OK) return;
    wxString filter;
    int width = 0, height = 0;
    if (!settings.GetCaptureSettings(filter, width, height)) return;

    // An existing file is replaced only when the user says so.
    const std::string startFolder = CaptureStartFolder(
        wxConfigBase::Get()->Read("/Dirs/Capture", wxString()).utf8_string(),
        wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Pictures).utf8_string(), wxGetHomeDir().utf8_string(),
        [](const std::string& folder) { return wxDirExists(wxString::FromUTF8(folder)); });
    // The start folder is chosen by CaptureStartFolder from the stored capture folder, the user's
    // pictures folder and the home folder, using the lambda to test which folders exist.
    wxFileDialog save(this, _("Save an image file"), wxString::FromUTF8(startFolder), wxEmptyString, filter,
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (save.ShowModal() != wxID_OK) return;

    // Taken after the file dialog has closed, so the hourglass covers only the off-screen render
    // and the save.
    LongOperation busy(*this);
    ImageCapture capture(GetRenderingMan(), *document_->camera(), *view_->GetRenderWindow());
    // The chosen filter goes with the path and the dialog's size, so the saver can tell the
    // format; errors are reported by the capture itself.
    capture.SaveAndReport(save.GetPath(), filter, width, height, antialiasing, this);
}

void MainFrame::OnHelp(wxCommandEvent&) {
    const std::string path = ProgramDirectory() + "docs/help/help.pdf";
    std::string detail;
    // Any detail the opener fills in is added after a blank line. For example, Missing gives the
    // "not found" text, then the path, then that detail.
    const HelpOpenResult result = OpenHelpDocument(path, detail);
    if (result == HelpOpenResult::Opened) return;
    wxString message;
    // Any result other than Missing or NoViewer falls to the generic message.
    switch (result) {
        case HelpOpenResult::Missing: message = _("The help document was not found:"); break;
        case HelpOpenResult::NoViewer: message = _("No application to show the help document is installed. The document is:"); break;
        default: message = _("The help document could not be opened:"); break;
    }
    message += "\n" + wxString::FromUTF8(path);
    if (!detail.empty()) message += "\n\n" + wxString::FromUTF8(detail);
    // The message is logged before the box appears, so it is recorded even if the box is never
    // answered.
    LogError("MainFrame", __LINE__, "MainFrame::OnHelp", message);
    RenderingPause pause(renderingPaused);
    ShowMessageBox(message, "Message", wxOK | wxICON_INFORMATION | wxCENTRE, this);
}

void MainFrame::OnAbout(wxCommandEvent&) {
    RenderingPause pause(renderingPaused);
    AboutDialog dialog(this, AboutDialog::ReadCredits());
    dialog.ShowModal();
}

void MainFrame::PlayPreset(int index) {
    // The index is checked at both ends. With three presets, index 2 plays and index 3 returns
    // silently.
    if (!IsDocumentReady() || index < 0) return;
    const PresetList& presets = document_->presets();
    if (index >= static_cast<int>(presets.size())) return;
    PlayPresetInFrame(*this, presets[static_cast<std::size_t>(index)]);
}
