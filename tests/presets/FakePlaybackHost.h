// A playback host that runs on a simulated clock: every rendered frame takes
// `renderSeconds`, every object-set switch `switchSeconds`. It records what
// playback asked for, so tests read back the poses, renders and the state of
// the frame.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "IPresetPlaybackHost.h"

class FakePlaybackHost : public IPresetPlaybackHost {
public:
    // One render's snapshot. It holds the simulated time it started at, the camera pose and field
    // of view, the moving flag, the scene time from the settings, and the object set then
    // selected.
    struct Render {
        double time;
        Vector3f position;
        Quaternionf orientation;
        float fieldOfView;
        bool cameraMoving;
        double sceneTime;
        int objectSet;
    };

    // Three object sets, each with the sun light, one ordinary lamp and the head light at indices
    // 0, 1 and 2.
    FakePlaybackHost() {
        objectSets.assign(3, {});
        for (auto& lights : objectSets) {
            lights.resize(3);
            lights[0].name = "MainLight";
            lights[1].name = "Lamp";
            lights[2].name = "HeadLight";
        }
    }

    double Now() override { return clock; }
    // A negative limit never stops playback. Otherwise it stops once that many renders are
    // recorded.
    bool StopRequested() override { return stopAfterRenders >= 0 && int(renders.size()) >= stopAfterRenders; }
    void Yield() override { ++yields; }
    void UpdateStatusText() override { ++statusUpdates; }
    void RenderMainView() override {
        // Throws before recording or advancing the clock, so the failing render leaves no trace in
        // renders.
        if (throwOnRender >= 0 && int(renders.size()) == throwOnRender) throw std::runtime_error("render failed");
        renders.push_back({clock, position, orientation, fieldOfView, cameraMoving, settings.time, currentSet});
        clock += renderSeconds;
    }
    // busyDepth must return to zero if every BeginBusy is paired with EndBusy, and busyBegun
    // counts every BeginBusy call.
    void BeginBusy() override { ++busyDepth, ++busyBegun; }
    void EndBusy() override { --busyDepth; }
    void ResetLightPanel() override { ++lightPanelResets; }
    SceneSettings& Settings() override { return settings; }
    int CurrentObjectSet() override { return currentSet; }
    void SelectObjectSet(int index) override {
        // Selecting the current set or an index out of range records nothing and takes no time.
        if (index == currentSet || index < 0 || index >= int(objectSets.size())) return;
        currentSet = index;
        switches.push_back(index);
        clock += switchSeconds;
    }
    // Points into objectSets, so changes playback makes to the lights stay in that set. currentSet
    // must be a valid index.
    std::vector<SceneLight>* CurrentLights() override { return &objectSets[std::size_t(currentSet)]; }
    void ShowLightState(SceneLight& light) override { shownLights.push_back(light.name); }
    void SetCameraPose(const Vector3f& p, const Quaternionf& q) override { position = p, orientation = q; }
    void SetCameraFieldOfView(float radians) override { fieldOfView = radians; }
    Vector3f CameraPosition() override { return position; }
    Quaternionf CameraOrientation() override { return orientation; }
    // Copies the live camera into the settings' current view and counts the call.
    void StoreCameraInDocument() override {
        settings.current.position = position;
        settings.current.orientation = orientation;
        settings.current.fieldOfView = fieldOfView;
        ++stores;
    }
    void SetCameraMoving(bool moving) override { cameraMoving = moving; }
    void UpdateSpeeds() override { ++speedUpdates; }
    void PushDateTime() override { ++dateTimePushes; }
    void PushLocation() override { ++locationPushes; }
    void UpdateEnvironment() override { ++environmentUpdates; }
    double TransitionTime() override { return transitionTime; }
    void Log(const std::string& message) override { logs.push_back(message); }

    // The simulated clock starts at 100 s and moves only when a render or a set switch adds its
    // cost.
    double clock = 100;
    double renderSeconds = 0.1;
    double switchSeconds = 0;
    // Test switches: -1 turns off stopping and throwing respectively.
    int stopAfterRenders = -1;
    int throwOnRender = -1;
    double transitionTime = 2;
    SceneSettings settings;
    std::vector<std::vector<SceneLight>> objectSets;
    int currentSet = 0;
    Vector3f position;
    Quaternionf orientation;
    float fieldOfView = 1;
    bool cameraMoving = false;

    std::vector<Render> renders;
    std::vector<int> switches;
    std::vector<std::string> shownLights;
    std::vector<std::string> logs;
    int busyDepth = 0, busyBegun = 0, yields = 0, statusUpdates = 0, lightPanelResets = 0, stores = 0,
        speedUpdates = 0, dateTimePushes = 0, locationPushes = 0, environmentUpdates = 0;
};
