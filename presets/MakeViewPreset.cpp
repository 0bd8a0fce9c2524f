#include "MakeViewPreset.h"

std::shared_ptr<ViewPreset> MakeViewPreset(const ViewPresetSource& source, const std::string& name, bool recordSun) {
    auto preset = std::make_shared<ViewPreset>();
    preset->userCreated = true;
    preset->noCamera = false;
    preset->name = name;
    preset->recordSun = recordSun;
    preset->position = source.cameraPosition;
    preset->orientation = source.cameraOrientation;
    preset->fieldOfView = source.fieldOfView;
    preset->speedLevel = source.speedLevel;
    preset->eyeHeight = source.eyeHeight;
    // The sun values are copied whether or not they are applied later, so
    // that switching recordSun on afterwards finds them.
    preset->sunTime = source.time;
    preset->latitude = source.observerLatitude;
    preset->longitude = source.observerLongitude;
    preset->sunAzimuth = source.sunAzimuth;
    preset->objectSet = source.currentObjectSet;
    if (source.currentLights) {
        preset->lights = *source.currentLights;
        // The copies are records only; the engine lights stay with the set.
        for (SceneLight& light : preset->lights) light.engineLights.clear();
    }
    return preset;
}
