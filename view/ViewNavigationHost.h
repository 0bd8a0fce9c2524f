// The navigation host of the embedded view: the engine camera and collision
// data (from CameraNavigationHost), the toolkit's key and mouse state, and
// the open document's settings.
#pragma once

#include "CameraNavigationHost.h"

class QxData;
class EmbeddedView;
class wxWindow;

class ViewNavigationHost : public CameraNavigationHost {
public:
    ViewNavigationHost(Ogre::Camera& camera, RayTrace& rays, QxData& document, wxWindow& view,
                       EmbeddedView& environment);

    const CollisionSlot* CurrentCollision() override;
    double Now() override;
    NavigationInput PollInput() override;
    NavigationSettings Settings() override;
    void SetCameraMoving(bool moving) override;
    void SetTimeScale(float timeScale) override;
    void SetSunAzimuth(double azimuth) override;
    void StoreCameraInDocument() override;
    void AdvanceSceneClock(double dt) override;
    void UpdateEnvironment() override;

private:
    QxData& document_;
    wxWindow& view_;
    EmbeddedView& environment_;  // runs the scene clock and the environment update
};
