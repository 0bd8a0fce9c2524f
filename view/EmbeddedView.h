// The 3D view: a panel in the main frame that holds the engine's render
// window, the navigation state and the input handlers. Rendering is
// continuous: the frame's idle handler invalidates the view and its paint
// handler runs one frame.
#pragma once

#include <cstdint>

#include <memory>

#include <wx/panel.h>

#include "CloudLayerFactory.h"
#include "IQxView.h"
#include "NavigationTypes.h"
#include "QxRenderQueueListener.h"
#include "RayTrace.h"

class IViewOwner;
class ViewNavigationHost;
namespace Ogre {
class RenderWindow;
}

// Per-view navigation data beside the engine render window.
struct ViewNavigator {
    wxWindow* window = nullptr;
    Ogre::RenderWindow* renderWindow = nullptr;
    std::unique_ptr<Welkin::Atmosphere> atmosphere;
    int tag = 0;
    NavigatorState state;
    RayTrace rayTrace;
};

class EmbeddedView : public wxPanel, public IQxView {
public:
    EmbeddedView(wxWindow* parent, IViewOwner& owner, long style);
    ~EmbeddedView() override;

    bool IsSeparateWindow() const override { return false; }
    void CreateRenderWindow() override;
    void SetUpScene() override;
    void ReleaseRenderWindow() override;
    void RenderFrame() override;
    void RefreshView() override { Refresh(true); }
    void HideView() override { Hide(); }
    void ShowView() override { Show(); }
    // Keys the view does not use are skipped, so they reach the frame.
    void HandleKey(wxKeyEvent& event) override;
    static bool IsViewKey(const wxKeyEvent& event);
    Ogre::RenderWindow* GetRenderWindow() const override { return navigator_.renderWindow; }
    int GetNavigationState() const override { return navigator_.state.navigationState; }
    void SetNavigationState(int state) override { navigator_.state.navigationState = state; }
    void UpdateSpeeds() override;
    float GetMoveSpeed() const override { return static_cast<float>(navigator_.state.moveSpeed); }
    float GetTurnSpeed() const override { return static_cast<float>(navigator_.state.turnSpeed); }
    Welkin::Atmosphere* GetAtmosphere() const override { return navigator_.atmosphere.get(); }
    int GetViewTag() const override { return navigator_.tag; }
    void PushDateTime() override;
    void PushLocation() override;
    void UpdateEnvironment() override;
    void ReleaseAtmosphere() override;
    void EnsureAtmosphere() override;
    // Moves the scene time on by `elapsed` real seconds and tells the sky.
    void AdvanceSceneClock(double elapsed);
    // The document's background into the engine and the sky: sky box, or the
    // weather of the current row (made anew with `rebuild`, else only the wind).
    void ApplyBackground(bool rebuild);
    // The seed of every sky this view makes (a device restore makes one anew
    // and gets the same weather); taken from the clock when the view is made.
    // Setting it reseeds the sky there is; the weather seeded from then on
    // follows it.
    void SetWeatherSeed(std::uint32_t seed);
    std::uint32_t WeatherSeed() const { return weatherSeed_; }
    // Where the sky's cloud layers come from.
    void SetCloudLayerFactory(std::unique_ptr<CloudLayerFactory> factory) { cloudLayers_ = std::move(factory); }
    wxWindow* GetWindow() override { return this; }
    void GetClientSize(int& width, int& height) const override { wxPanel::GetClientSize(&width, &height); }
    void SetClientSize(int width, int height) override { wxPanel::SetClientSize(width, height); }
    void FocusView() override { SetFocus(); }
    void NotifyResized() override;

    NavigatorState& navigatorState() { return navigator_.state; }

private:
    void DetachRenderQueueListener();
    // The atmosphere when it initialised, else null.
    Welkin::Atmosphere* WorkingAtmosphere() const;
    void PickLightAtAnchor(bool toggle);
    wxRealPoint AnchorInViewport() const;
    bool SceneLoaded() const;
    void OnEraseBackground(wxEraseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void Anchor(const wxMouseEvent& event);

    IViewOwner& owner_;
    ViewNavigator navigator_;
    std::unique_ptr<ViewNavigationHost> navigationHost_;
    // Added to the scene manager by SetUpScene, removed before the scene goes.
    std::unique_ptr<QxRenderQueueListener> renderQueueListener_;
    Ogre::SceneManager* listenedScene_ = nullptr;
    std::unique_ptr<CloudLayerFactory> cloudLayers_ = std::make_unique<CloudLayerFactory>();
    std::uint32_t weatherSeed_;
};
