/*
 * Fills a ViewPresetSource from the document's settings and, when present, its engine camera. It
 * then hands the source to the engine-free MakeViewPreset overload.
 */
#include "MakeViewPresetFromDocument.h"

#include <Ogre.h>

#include "QxData.h"

std::shared_ptr<ViewPreset> MakeViewPreset(QxData& document, const std::string& name, bool recordSun) {
    const SceneSettings& settings = document.settings();
    ViewPresetSource source;
    // These stored values stand only when the document has no camera.
    source.cameraPosition = settings.current.position;
    source.cameraOrientation = settings.current.orientation;
    source.fieldOfView = settings.current.fieldOfView;
    // The camera itself is where the document's values come from; it is
    // asked directly in case a pose change has not been stored yet.
    if (Ogre::Camera* camera = document.camera()) {
        // Derived values are world space, so parent nodes' transforms are included.
        const Ogre::Vector3 p = camera->getDerivedPosition();
        const Ogre::Quaternion q = camera->getDerivedOrientation();
        source.cameraPosition = {p.x, p.y, p.z};
        source.cameraOrientation = {q.w, q.x, q.y, q.z};
        source.fieldOfView = camera->getFOVy().valueRadians();
    }
    source.speedLevel = settings.current.movementSpeed;
    source.eyeHeight = settings.current.eyeHeight;
    source.time = settings.time;
    source.observerLatitude = settings.observerLatitude;
    source.observerLongitude = settings.observerLongitude;
    source.sunAzimuth = settings.sunAzimuth;
    source.currentObjectSet = document.currentObjectSet();
    const ObjectSet* set = document.CurrentSet();
    // The pointer is needed only during the call below, which copies the lights.
    source.currentLights = set ? &set->lights : nullptr;
    return MakeViewPreset(source, name, recordSun);
}
