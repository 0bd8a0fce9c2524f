#include "PresetPlayer.h"

#include <Ogre.h>

#include <exception>

#include <wx/weakref.h>
#include <wx/window.h>

#include "ApplicationGlobals.h"
#include "Diagnostics.h"
#include "EnginePlaybackHost.h"
#include "IPresetFrame.h"
#include "IQxView.h"
#include "MessageBox.h"
#include "ModalLoopScope.h"
#include "Preset.h"
#include "QxData.h"

namespace {
void Report(const wxString& shown, const wxString& logged, int line) {
    LogError("PresetPlayer", line, "PlayPresetInFrame", logged);
    ShowMessageBox(shown, kProductName, wxOK | wxICON_ERROR);
}
}  // namespace

bool PlayPresetInFrame(IPresetFrame& frame, const std::shared_ptr<Preset>& preset) {
    if (!preset || frame.IsModalLoopRunning() || frame.IsOpening()) return false;
    QxData* document = frame.LoadedDocument();
    IQxView* view = frame.CurrentView();
    if (!document || !document->camera() || !view) return false;

    // The list may change once the loop ends; the preset stays alive until then.
    const std::shared_ptr<Preset> playing = preset;
    // Disabling the windows takes the keyboard focus away; the window that
    // had it (the view, for the next digit key) gets it back afterwards.
    const wxWeakRef<wxWindow> focused(wxWindow::FindFocus());
    {
        // The windows are enabled again once the scope ends.
        ModalLoopScope loop(frame);
        if (!loop.entered()) return false;
        playing->skipTransition = !frame.ViewPresetTransitionEnabled();
        try {
            EnginePlaybackHost host(frame, *document, *view);
            playing->Play(host);
        } catch (const Ogre::Exception& e) {
            Report(wxString(e.getDescription()), wxString(e.getFullDescription()), __LINE__);
        } catch (const std::exception& e) {
            Report(wxString::FromUTF8(e.what()), wxString::FromUTF8(e.what()), __LINE__);
        }
    }
    if (focused && focused->IsEnabled() && !focused->IsBeingDeleted()) focused->SetFocus();
    return true;
}
