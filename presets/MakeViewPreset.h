// Making a view preset from the current state of the document.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SceneRecords.h"
#include "ViewPreset.h"

// What a new view preset copies from the document and its camera; the caller
// fills it from the engine camera, so this stays free of the engine.
struct ViewPresetSource {
    Vector3f cameraPosition;
    Quaternionf cameraOrientation;
    float fieldOfView = 0;  // vertical, radians
    int speedLevel = 0;
    float eyeHeight = 0;
    double time = 0;  // document time, Julian days
    float observerLatitude = 0;
    float observerLongitude = 0;
    float sunAzimuth = 0;
    int currentObjectSet = -1;
    const std::vector<SceneLight>* currentLights = nullptr;  // lights of the current set, may be null
};

std::shared_ptr<ViewPreset> MakeViewPreset(const ViewPresetSource& source, const std::string& name, bool recordSun);
