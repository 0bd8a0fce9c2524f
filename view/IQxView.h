// The 3D view as the main frame, the rendering manager, preset playback and
// image capture see it. One implementation: EmbeddedView.
#pragma once

namespace Ogre {
// Forward declarations keep the engine, sky and toolkit headers out of every file that only needs
// this interface.
class RenderWindow;
}
namespace Welkin {
class Atmosphere;
}
class wxKeyEvent;
class wxWindow;

// Navigation states of a view.
enum NavigationStateValue { kNavigationIdle = 0, kNavigationStopped = 1, kNavigationMoving = 2 };

class IQxView {
public:
    virtual bool IsSeparateWindow() const = 0;
    virtual ~IQxView() = default;
    virtual void CreateRenderWindow() = 0;
    virtual void SetUpScene() = 0;
    virtual void ReleaseRenderWindow() = 0;
    virtual void RenderFrame() = 0;
    virtual void RefreshView() = 0;
    virtual void HideView() = 0;
    virtual void ShowView() = 0;
    virtual void HandleKey(wxKeyEvent& event) = 0;
    virtual Ogre::RenderWindow* GetRenderWindow() const = 0;
    // The state travels as a plain int; NavigationStateValue above names its three values 0, 1 and
    // 2.
    virtual int GetNavigationState() const = 0;
    virtual void SetNavigationState(int state) = 0;
    virtual void UpdateSpeeds() = 0;
    virtual float GetMoveSpeed() const = 0;
    virtual float GetTurnSpeed() const = 0;
    // Can be null: the render queue listener tests the result for null and for IsInitialized
    // before it counts the sky as present.
    virtual Welkin::Atmosphere* GetAtmosphere() const = 0;
    virtual int GetViewTag() const = 0;
    virtual void PushDateTime() = 0;
    virtual void PushLocation() = 0;
    // The embedded view's navigation host calls this once every navigation frame, and once more in
    // a frame that changed the sun azimuth.
    virtual void UpdateEnvironment() = 0;
    virtual void ReleaseAtmosphere() = 0;
    virtual void EnsureAtmosphere() = 0;
    virtual wxWindow* GetWindow() = 0;
    // Returns its result through the two references.
    virtual void GetClientSize(int& width, int& height) const = 0;
    virtual void SetClientSize(int width, int height) = 0;
    virtual void FocusView() = 0;
    virtual void NotifyResized() = 0;
};
