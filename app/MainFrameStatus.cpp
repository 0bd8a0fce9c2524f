/*
 * UpdateStatusText copies the document's scene settings, plus the render window's frame statistics
 * when there is one, into a StatusValues, formats seven texts and writes them to status fields 1
 * to 7. A left click on the status line gathers the field rectangles, finds the field under the
 * mouse and opens the matching pop-up or modal dialog. The pop-ups share one DocumentPopUpHost.
 * CreatePopUps must have run before a click reaches them, and DestroyPopUps tears them down in
 * reverse order. The time and location dialogs hold a rendering pause while they run and refresh
 * the status text afterwards.
 */
#include "MainFrame.h"

#include <array>
#include <string>
#include <vector>

#include <Ogre.h>

#include <wx/statusbr.h>

#include "DocumentPopUpHost.h"
#include "EmbeddedView.h"
#include "EyeHeightPopUp.h"
#include "FovPopUp.h"
#include "LocationDialog.h"
#include "MovementSpeedPopUp.h"
#include "PopUpDialogHook.h"
#include "QxData.h"
#include "RenderingPause.h"
#include "StatusFieldHit.h"
#include "StatusText.h"
#include "TimeDialog.h"
#include "TimeScalePopUp.h"

// The status line and what hangs off it: its fields, the navigation pop-ups
// and the time and location dialogs its clicks open, and the keys and focus
// that the frame hands on to the view.

void MainFrame::OnUpdateStatusLine(wxUpdateUIEvent& event) { event.Enable(IsDocumentReady()); }

// Keys go to the view when there is one; otherwise Skip lets the toolkit's default handling go on.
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
    // Without an open document nothing is written, so the fields keep their last texts.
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
    // Without a view or render window the three statistics values keep whatever StatusValues
    // starts with.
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
        // Field 0 is left to menu help, so fields[0] goes to status field 1 (eye height) and
        // fields[6] to field 7 (statistics).
        if (status->GetStatusText(i + 1) != text) status->SetStatusText(text, i + 1);
    }
}

void MainFrame::OnStatusLineLeftDown(wxMouseEvent& event) {
    // Skip comes first so the status bar still gets the click even when this method returns early.
    event.Skip();
    if (!IsDocumentReady() || !statusLine) return;
    // A field whose rectangle cannot be fetched keeps its value-initialised PixelRect.
    std::vector<PixelRect> fields(static_cast<std::size_t>(statusLine->GetFieldsCount()));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        wxRect rect;
        if (statusLine->GetFieldRect(static_cast<int>(i), rect)) fields[i] = {rect.x, rect.y, rect.width, rect.height};
    }
    // StatusFieldAt gives -1 when no field is under the mouse, which falls to the switch's default
    // case.
    OnStatusFieldClicked(StatusFieldAt(fields, event.GetX(), event.GetY()));
}

void MainFrame::OnStatusFieldClicked(int field) {
    // The check is repeated here so that callers other than the click handler also do nothing
    // without a ready document.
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
    // The host reaches the document, the view and the status refresh through callbacks, so it
    // reads the frame's current values at each use rather than those at creation.
    popUpHost_ = std::make_unique<DocumentPopUpHost>([this] { return LoadedDocument(); }, [this] { return view_; },
                                                     [this] { UpdateStatusText(); });
    eyeHeightPopUp_ = new EyeHeightPopUp(this, *popUpHost_);
    fovPopUp_ = new FovPopUp(this, *popUpHost_);
    movementSpeedPopUp_ = new MovementSpeedPopUp(this, *popUpHost_);
    timeScalePopUp_ = new TimeScalePopUp(this, *popUpHost_);
    popUpDialogHook_ = std::make_unique<PopUpDialogHook>([this] { HideNavigationPopUps(); });
}

void MainFrame::DestroyPopUps() {
    // The hook goes first so its callback can no longer reach pop-ups that are being deleted; the
    // host goes last because each pop-up was built on a reference to it.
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

void MainFrame::HideNavigationPopUps() {
    // The null checks keep this harmless before CreatePopUps and after DestroyPopUps.
    for (wxWindow* popUp : std::initializer_list<wxWindow*>{eyeHeightPopUp_, fovPopUp_, movementSpeedPopUp_, timeScalePopUp_})
        if (popUp && popUp->IsShown()) popUp->Hide();
}

// The dialogs are modal: nothing is rendered behind them.
void MainFrame::RunTimeDialog() {
    {
        // The inner block releases the pause before UpdateStatusText runs; the view is told only
        // when the dialog returns true.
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
            // A new location also updates the view's environment; a new time only pushes the date
            // and time.
            view_->UpdateEnvironment();
        }
    }
    UpdateStatusText();
}
