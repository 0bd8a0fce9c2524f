/*
 * Connects the per-frame navigation to the embedded view. It reads a monotonic clock, the
 * toolkit's global mouse and key state, and the open document's scene settings. It writes the
 * results back: time scale and sun azimuth into the document, the moving flag into the rendering
 * manager, and the scene clock and environment update into the embedded view.
 */
#include "ViewNavigationHost.h"

#include <Ogre.h>

#include <chrono>

#include <wx/utils.h>
#include <wx/window.h>

#include "EmbeddedView.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "SceneConstants.h"

ViewNavigationHost::ViewNavigationHost(Ogre::Camera& camera, RayTrace& rays, QxData& document, wxWindow& view,
                                       EmbeddedView& environment)
    : CameraNavigationHost(camera, rays), document_(document), view_(view), environment_(environment) {}

const CollisionSlot* ViewNavigationHost::CurrentCollision() {
    ObjectSet* set = document_.CurrentSet();
    // No current object set: null, so there is no collision data.
    return set ? &set->collision : nullptr;
}

double ViewNavigationHost::Now() {
    using namespace std::chrono;
    // Steady clock in seconds. Its epoch is arbitrary; NavigationTimeStep uses it only against the
    // previous frame's time.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

NavigationInput ViewNavigationHost::PollInput() {
    NavigationInput input;
    const wxMouseState mouse = wxGetMouseState();
    // Button states are global and are true even for presses outside the view; hasCapture is what
    // ties them to the view.
    input.hasCapture = wxWindow::GetCapture() == &view_;
    input.leftButton = mouse.LeftIsDown();
    input.rightButton = mouse.RightIsDown();
    input.ctrl = wxGetKeyState(WXK_CONTROL);
    input.shift = wxGetKeyState(WXK_SHIFT);
    // Screen coordinates to the view's client pixels. The result can be negative, or larger than
    // the view, while the pointer is outside it.
    const wxPoint position = view_.ScreenToClient(wxPoint(mouse.GetX(), mouse.GetY()));
    input.mouseX = position.x;
    input.mouseY = position.y;

    // Keys steer the camera only while the view or the main frame itself has
    // the focus: a focused control (the toolbar's shadow choice, a panel's
    // list) uses the arrow keys for itself.
    const wxWindow* focus = wxWindow::FindFocus();
    // wxGetTopLevelParent gives the frame that contains the view.
    input.hasFocus = focus && (focus == &view_ || focus == wxGetTopLevelParent(&view_));
    if (input.hasFocus) {
        input.left = wxGetKeyState(WXK_LEFT);
        input.right = wxGetKeyState(WXK_RIGHT);
        input.up = wxGetKeyState(WXK_UP);
        input.down = wxGetKeyState(WXK_DOWN);
        input.pageUp = wxGetKeyState(WXK_PAGEUP);
        input.pageDown = wxGetKeyState(WXK_PAGEDOWN);
        // Letter keys are queried by their upper-case character codes.
        input.keyA = wxGetKeyState(static_cast<wxKeyCode>('A'));
        input.keyD = wxGetKeyState(static_cast<wxKeyCode>('D'));
        input.keyW = wxGetKeyState(static_cast<wxKeyCode>('W'));
        input.keyS = wxGetKeyState(static_cast<wxKeyCode>('S'));
    }
    return input;
}

NavigationSettings ViewNavigationHost::Settings() {
    const SceneSettings& settings = document_.settings();
    NavigationSettings result;
    result.moveMode = settings.moveMode;
    result.eyeHeight = settings.current.eyeHeight;
    // hitDepth is a scene-wide constant, not a per-document setting.
    result.hitDepth = GetSceneConstants().hitDepth;
    result.cameraFOV = settings.current.fieldOfView;
    result.sunAzimuth = settings.sunAzimuth;
    // The view window's client size stands in for the render window's size.
    view_.GetClientSize(&result.windowWidth, &result.windowHeight);
    return result;
}

// A shared flag on the rendering manager, rewritten on every frame.
void ViewNavigationHost::SetCameraMoving(bool moving) { GetRenderingMan().cameraMoving = moving; }

void ViewNavigationHost::SetTimeScale(float timeScale) { document_.settings().timeScale = timeScale; }

void ViewNavigationHost::SetSunAzimuth(double azimuth) {
    // The document keeps the azimuth as a float, so precision beyond a float is lost here.
    document_.settings().sunAzimuth = static_cast<float>(azimuth);
}

void ViewNavigationHost::StoreCameraInDocument() { document_.StoreCameraInDocument(); }

// Uses the same dt as the navigation frame, so the scene clock and the camera advance together.
void ViewNavigationHost::AdvanceSceneClock(double dt) { environment_.AdvanceSceneClock(dt); }

void ViewNavigationHost::UpdateEnvironment() { environment_.UpdateEnvironment(); }
