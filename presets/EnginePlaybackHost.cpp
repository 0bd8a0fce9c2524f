/*
 * Implements the playback host on the engine and the toolkit. Requests pass on to the main frame,
 * the document and the view. Camera poses go onto the engine camera's parent scene node, and
 * frames are drawn through the rendering manager's main viewport. Busy state is counted, so nested
 * BeginBusy/EndBusy pairs change the frame only at the outermost pair.
 */
#include "EnginePlaybackHost.h"

#include "SceneLightFactory.h"

#include <Ogre.h>

#include <chrono>

#include <wx/app.h>
#include <wx/utils.h>

#include "Diagnostics.h"
#include "IPresetFrame.h"
#include "IQxView.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "RenderingPauseState.h"

namespace {
// Name of the viewport that RenderMainView asks the rendering manager to draw.
constexpr const char* kMainViewport = "MainViewport";
}  // namespace

EnginePlaybackHost::EnginePlaybackHost(IPresetFrame& frame, QxData& document, IQxView& view)
    : frame_(frame), document_(document), view_(view) {}

// A playback left by an exception has ended its busy scopes already; this
// only guards against a scope that never closed.
EnginePlaybackHost::~EnginePlaybackHost() {
    while (busyDepth_ > 0) EndBusy();
}

double EnginePlaybackHost::Now() {
    using namespace std::chrono;
    // Seconds since the steady clock's epoch; only differences between calls mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The key's live state is read rather than an event, so a held Escape is seen at any step of a
// loop.
bool EnginePlaybackHost::StopRequested() { return wxGetKeyState(WXK_ESCAPE) || frame_.IsCloseRequested(); }

void EnginePlaybackHost::Yield() {
    // Skipped when no application object exists; Yield(true) does not re-enter a yield already
    // running.
    if (wxTheApp) wxTheApp->Yield(true);
}

void EnginePlaybackHost::UpdateStatusText() { frame_.UpdateStatusText(); }

void EnginePlaybackHost::RenderMainView() { GetRenderingMan().RenderView(kMainViewport, false); }

void EnginePlaybackHost::BeginBusy() {
    // Only the call that raises the depth from 0 to 1 disables windows, holds the rendering pause,
    // sets the busy cursor and marks the panels; deeper calls just count.
    if (busyDepth_++ > 0) return;
    frame_.EnableWindows(false);
    frame_.RenderingPauses().Hold();
    wxBeginBusyCursor();
    frame_.SetPanelsBusy();
}

void EnginePlaybackHost::EndBusy() {
    // An EndBusy at depth 0 does nothing; only the call that brings the depth from 1 back to 0
    // releases the pause, re-enables the windows and ends the busy cursor.
    if (busyDepth_ == 0 || --busyDepth_ > 0) return;
    frame_.RenderingPauses().Release();
    frame_.EnableWindows(true);
    frame_.SetPanelsIdle();
    wxEndBusyCursor();
}

void EnginePlaybackHost::ResetLightPanel() { frame_.ResetLightPanel(); }

SceneSettings& EnginePlaybackHost::Settings() { return document_.settings(); }

int EnginePlaybackHost::CurrentObjectSet() { return document_.currentObjectSet(); }

void EnginePlaybackHost::SelectObjectSet(int index) {
    // Reselecting the shown set is skipped. An index out of range is logged and ignored, so
    // playback goes on in the set already shown.
    if (index == document_.currentObjectSet()) return;
    if (index < 0 || index >= static_cast<int>(document_.objectSets().size())) {
        Log("Object set " + std::to_string(index) + " does not exist; the preset plays in the current set.");
        return;
    }
    document_.SelectObjectSet(index);
}

std::vector<SceneLight>* EnginePlaybackHost::CurrentLights() {
    ObjectSet* set = document_.CurrentSet();
    // Null when the document has no current set.
    return set ? &set->lights : nullptr;
}

void EnginePlaybackHost::ShowLightState(SceneLight& light) { ApplyEngineLightColour(light); }

void EnginePlaybackHost::SetCameraPose(const Vector3f& position, const Quaternionf& orientation) {
    Ogre::SceneNode* node = document_.camera()->getParentSceneNode();
    node->setPosition(position.x, position.y, position.z);
    // Ogre's quaternion takes w first, the same order CameraOrientation reads back.
    node->setOrientation(orientation.w, orientation.x, orientation.y, orientation.z);
}

void EnginePlaybackHost::SetCameraFieldOfView(float radians) { document_.camera()->setFOVy(Ogre::Radian(radians)); }

Vector3f EnginePlaybackHost::CameraPosition() {
    const Ogre::Vector3 p = document_.camera()->getParentSceneNode()->getPosition();
    return {p.x, p.y, p.z};
}

Quaternionf EnginePlaybackHost::CameraOrientation() {
    const Ogre::Quaternion q = document_.camera()->getParentSceneNode()->getOrientation();
    return {q.w, q.x, q.y, q.z};
}

void EnginePlaybackHost::StoreCameraInDocument() { document_.StoreCameraInDocument(); }

// The rendering manager reads this flag to drop shadows while the camera travels.
void EnginePlaybackHost::SetCameraMoving(bool moving) { GetRenderingMan().cameraMoving = moving; }

void EnginePlaybackHost::UpdateSpeeds() { view_.UpdateSpeeds(); }

void EnginePlaybackHost::PushDateTime() { view_.PushDateTime(); }

void EnginePlaybackHost::PushLocation() { view_.PushLocation(); }

void EnginePlaybackHost::UpdateEnvironment() { view_.UpdateEnvironment(); }

double EnginePlaybackHost::TransitionTime() { return frame_.ViewPresetTransitionTime(); }

void EnginePlaybackHost::Log(const std::string& message) {
    // Every message goes out under the same source and function labels.
    LogError("PresetPlayback", __LINE__, "Play", wxString::FromUTF8(message));
}
