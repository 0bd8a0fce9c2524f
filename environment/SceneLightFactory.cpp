#include "SceneLightFactory.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreShadowCameraSetup.h>

#include "PointLightShadowCameraSetup.h"

#include <cmath>

#include <OgreLogManager.h>

#include "SceneLightSanitizer.h"

// Lights keep their positions and directions in world space, as the records
// store them, rather than on scene nodes: the head light alone is attached to
// the camera's node. The engine marks these setters deprecated, not removed.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {
constexpr float kPi = 3.14159265358979323846f;

Ogre::ColourValue Scaled(const ColourF& c, float factor) {
    return Ogre::ColourValue(c.r * factor, c.g * factor, c.b * factor, c.a * factor);
}

Ogre::Vector3 ToOgre(const Vector3f& v) { return Ogre::Vector3(v.x, v.y, v.z); }

// The diagonal of the scene box grown to hold the light.
float RangeAround(const Ogre::AxisAlignedBox& sceneBounds, const Vector3f& position) {
    Ogre::AxisAlignedBox box = sceneBounds;
    box.merge(ToOgre(position));
    return box.isFinite() ? box.getSize().length() : 100000.0f;
}
}  // namespace

void AddDefaultLights(ObjectSet& set, float diagonal) {
    SceneLight main;
    main.name = "MainLight";
    main.on = main.defaultOn = true;
    main.type = kSpotLight;
    main.intensity = main.defaultIntensity = 1;
    main.diffuse = main.specular = main.defaultDiffuse = main.defaultSpecular = ColourF{1, 1, 1, 1};
    main.position = {0, 0, 0};
    main.direction = {0, -1, 0};
    main.range = 2 * diagonal;
    main.attenuationConstant = 1;
    main.attenuationLinear = 0;
    main.attenuationQuadratic = diagonal > 0 ? 4 / ((2 * diagonal) * (2 * diagonal)) : 0;
    main.spotInner = main.spotOuter = 2 * kPi / 3;
    main.spotFalloff = 1;
    main.castShadows = true;

    SceneLight head;
    head.name = "HeadLight";
    head.on = head.defaultOn = false;
    head.type = kDirectionalLight;
    head.intensity = head.defaultIntensity = 1;
    head.diffuse = head.specular = head.defaultDiffuse = head.defaultSpecular = ColourF{1, 1, 1, 1};
    head.position = {0, 0, 0};
    head.direction = {0, 0, -1};
    head.range = 100000;
    head.spotInner = kPi / 3;
    head.spotOuter = kPi / 2;
    head.spotFalloff = 1;
    head.castShadows = false;

    set.lights.push_back(main);
    set.lights.push_back(head);
}

Ogre::Light* CreateEngineLight(Ogre::SceneManager& scene, SceneLight& record, const Ogre::AxisAlignedBox& sceneBounds) {
    for (const std::string& repair : SanitiseSceneLight(record, RangeAround(sceneBounds, Vector3f{})))
        if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr())
            logs->logMessage("SceneLightFactory, " + std::to_string(__LINE__) + ", CreateEngineLight() -> Light \"" +
                             record.name + "\": " + repair);
    // Kept in the set's list, switched off, without an engine light.
    if (record.type > kSpotLight) return nullptr;
    Ogre::Light* light = scene.createLight(record.name);
    // No shadow map until the shadow set-up hands one out (first texture, count).
    light->setCustomParameter(0, Ogre::Vector4(0, 0, 0, 0));

    // The fixed pipeline and the shadow receivers both attenuate with the
    // record's own three terms; the range bounds the light's reach and its
    // shadow camera.
    const auto attenuate = [&](float range) {
        light->setAttenuation(range, record.attenuationConstant, record.attenuationLinear, record.attenuationQuadratic);
    };
    switch (record.type) {
        case kDirectionalLight:
            light->setType(Ogre::Light::LT_DIRECTIONAL);
            light->setDirection(ToOgre(record.direction));
            // Directional light does not fade; the range only scales the
            // depths in its shadow map.
            attenuate(RangeAround(sceneBounds, Vector3f{}));
            light->setCustomShadowCameraSetup(Ogre::DefaultShadowCameraSetup::create());
            break;
        case kSpotLight:
            light->setType(Ogre::Light::LT_SPOTLIGHT);
            light->setPosition(ToOgre(record.position));
            attenuate(RangeAround(sceneBounds, record.position));
            light->setDirection(ToOgre(record.direction));
            light->setSpotlightRange(Ogre::Radian(record.spotInner), Ogre::Radian(record.spotOuter), record.spotFalloff);
            if (record.name == "MainLight") {
                // The environment update stands the sun light twice its range
                // from the centre of the scene: it must reach that far and
                // across the whole scene beyond.
                const float radius = sceneBounds.isFinite() ? sceneBounds.getHalfSize().length() : 0.0f;
                attenuate(2 * record.range + radius);
            }
            // Every light sees through its own frustum. The engine's
            // light-space perspective set-up aborts the program when the
            // viewer's frustum and the scene do not overlap as it expects
            // (a walk inside a house did), and a frustum that does not
            // follow the viewer lets the sun's map be reused while only the
            // viewer moves.
            light->setCustomShadowCameraSetup(Ogre::DefaultShadowCameraSetup::create());
            break;
        default:  // point
            light->setType(Ogre::Light::LT_POINT);
            light->setPosition(ToOgre(record.position));
            attenuate(RangeAround(sceneBounds, record.position));
            light->setCustomShadowCameraSetup(Ogre::PointLightShadowCameraSetup::create());
            break;
    }
    light->setCastShadows(record.castShadows);
    record.engineLights.clear();
    record.engineLights.push_back(light);
    ApplyEngineLightColour(record);
    record.shadowDirty = true;
    record.dynamicShadow = record.type == kSpotLight && record.name == "MainLight";
    return light;
}

void ApplyEngineLightColour(SceneLight& record) {
    for (Ogre::Light* light : record.engineLights) {
        light->setDiffuseColour(Scaled(record.diffuse, record.intensity));
        light->setSpecularColour(Scaled(record.specular, record.intensity));
        light->setVisible(record.on);
    }
}

void ApplyLightState(SceneLight& live, const SceneLight& stored) {
    live.on = stored.on;
    live.intensity = stored.intensity;
    live.diffuse = stored.diffuse;
    live.specular = stored.specular;
    ApplyEngineLightColour(live);
}
