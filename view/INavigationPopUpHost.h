// What the navigation pop-ups need from the window that owns them: the open
// document's values, the engine camera, and the reactions of the view and
// the status line to a changed value. Keeps the pop-ups free of the main
// frame, which sits above them.
#pragma once

struct SceneSettings;
namespace Ogre {
class Camera;
}

class INavigationPopUpHost {
public:
    virtual ~INavigationPopUpHost() = default;
    // The open document's settings; null while no document is open.
    virtual SceneSettings* PopUpSettings() = 0;
    // Height (y extent) of the scene's bounding box in metres; 0 when unknown.
    virtual double PopUpSceneHeight() = 0;
    // The document's camera "MainCamera"; null when there is none.
    virtual Ogre::Camera* PopUpCamera() = 0;
    // The movement-speed level changed: the view recomputes its speeds.
    virtual void PopUpSpeedLevelChanged() = 0;
    // The time scale changed: the view hands date and time to the sky.
    virtual void PopUpTimeScaleChanged() = 0;
    // The time-scale shuttle was let go: the background is applied again
    // (without rebuilding the sky).
    virtual void PopUpTimeScaleReleased() = 0;
    // Any value changed: the status line shows it.
    virtual void PopUpRefreshStatus() = 0;
};
