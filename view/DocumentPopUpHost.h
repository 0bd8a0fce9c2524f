// The navigation pop-ups' host over the open document and the 3D view, as
// the main frame provides them.
#pragma once

#include <functional>

#include "INavigationPopUpHost.h"

class IQxView;
class QxData;

class DocumentPopUpHost : public INavigationPopUpHost {
public:
    // `document` returns the open document (null when none), `view` the 3D
    // view (null when none), `refreshStatus` rewrites the status line, and
    // `applyBackground` re-applies the background without rebuilding the sky.
    DocumentPopUpHost(std::function<QxData*()> document, std::function<IQxView*()> view,
                      std::function<void()> refreshStatus, std::function<void()> applyBackground = {});

    SceneSettings* PopUpSettings() override;
    double PopUpSceneHeight() override;
    Ogre::Camera* PopUpCamera() override;
    void PopUpSpeedLevelChanged() override;
    void PopUpTimeScaleChanged() override;
    void PopUpTimeScaleReleased() override;
    void PopUpRefreshStatus() override;

private:
    std::function<QxData*()> document_;
    std::function<IQxView*()> view_;
    std::function<void()> refreshStatus_;
    std::function<void()> applyBackground_;
};
