// Playback in the running program: the engine camera "MainCamera", the
// rendering manager's main viewport, the toolkit's keyboard state and event
// queue, and the main frame's busy state.
#pragma once

#include "IPresetPlaybackHost.h"

// The host holds only references to these, so declarations are enough here.
class IPresetFrame;
class IQxView;
class QxData;

// Passes each playback request on to the main frame, the document or the view, and counts busy
// nesting itself.
class EnginePlaybackHost : public IPresetPlaybackHost {
public:
    EnginePlaybackHost(IPresetFrame& frame, QxData& document, IQxView& view);
    // Ends any busy scope still open, so the frame's windows come back enabled.
    ~EnginePlaybackHost() override;

    double Now() override;
    bool StopRequested() override;
    void Yield() override;
    void UpdateStatusText() override;
    void RenderMainView() override;
    void BeginBusy() override;
    void EndBusy() override;
    void ResetLightPanel() override;
    SceneSettings& Settings() override;
    int CurrentObjectSet() override;
    void SelectObjectSet(int index) override;
    std::vector<SceneLight>* CurrentLights() override;
    void ShowLightState(SceneLight& light) override;
    void SetCameraPose(const Vector3f& position, const Quaternionf& orientation) override;
    void SetCameraFieldOfView(float radians) override;
    Vector3f CameraPosition() override;
    Quaternionf CameraOrientation() override;
    void StoreCameraInDocument() override;
    void SetCameraMoving(bool moving) override;
    void UpdateSpeeds() override;
    void PushDateTime() override;
    void PushLocation() override;
    void UpdateEnvironment() override;
    double TransitionTime() override;
    void Log(const std::string& message) override;

private:
    // The frame, document and view must outlive the host; it owns none of them.
    IPresetFrame& frame_;
    QxData& document_;
    IQxView& view_;
    // Depth of nested BeginBusy calls; the frame changes only when the depth leaves or returns to
    // zero.
    int busyDepth_ = 0;
};
