#include "MainFrame.h"

#include <exception>

#include <Ogre.h>

#include <wx/config.h>
#include <wx/utils.h>

#include "Diagnostics.h"
#include "FrameDecorations.h"
#include "LogArchiveExport.h"
#include "MainFrameStoredSettings.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "WindowPlacement.h"

// Closing the frame: waiting out running loops, the optional log export, and
// writing the frame's preferences before the scene goes.

using namespace frame_settings;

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
