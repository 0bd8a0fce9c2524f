#include "EnvironmentUpdate.h"

#include <Ogre.h>

#include <cmath>

#include "BackgroundAdapter.h"
#include "BackgroundSetting.h"
#include "ComputedSun.h"
#include "EnvironmentRules.h"
#include "PrecipitationFog.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "atmosphere/Atmosphere.h"

// The sun light is placed on the light itself, as the light factory does, not
// on a scene node. The engine marks these setters deprecated, not removed.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {
constexpr const char* kMainLight = "MainLight";
constexpr const char* kHeadLight = "HeadLight";

void SetVisibility(SceneLight& record, LightVisibility visibility) {
    if (visibility == LightVisibility::Keep) return;
    for (Ogre::Light* light : record.engineLights)
        if (light) light->setVisible(visibility == LightVisibility::Show);
}

void SwitchSceneLights(ObjectSet& set, const LightSwitching& switching) {
    for (SceneLight& record : set.lights) {
        if (record.name == kMainLight) {
            SetVisibility(record, switching.mainLight);
        } else if (record.name == kHeadLight) {
            SetVisibility(record, switching.headLight);
        } else if (switching.otherLights == LightVisibility::Show) {
            // Lamps come on at night only when they are switched on.
            SetVisibility(record, record.on ? LightVisibility::Show : LightVisibility::Hide);
        } else {
            SetVisibility(record, switching.otherLights);
        }
    }
}

Ogre::ColourValue Colour(const EnvColour& c) {
    return Ogre::ColourValue(float(c[0]), float(c[1]), float(c[2]), 1.0f);
}

void GiveColour(SceneLight& record, const Ogre::ColourValue& colour, bool store) {
    if (store) {
        record.diffuse = {colour.r, colour.g, colour.b, 1};
        record.specular = record.diffuse;
    }
    for (Ogre::Light* light : record.engineLights) {
        if (!light) continue;
        light->setDiffuseColour(colour);
        light->setSpecularColour(colour);
    }
}

// Moves the light when the sun has moved; true when it did.
bool PlaceLight(SceneLight& record, const EnvVector& toSun, const Ogre::AxisAlignedBox& bounds) {
    EnvVector centre{0, 0, 0};
    if (bounds.isFinite()) {
        const Ogre::Vector3 c = bounds.getCenter();
        centre = {c.x, c.y, c.z};
    }
    const SunLightPlacement placement = PlaceSunLight(toSun, centre, record.range);
    const std::array<float, 3> position{record.position.x, record.position.y, record.position.z};
    const std::array<float, 3> direction{record.direction.x, record.direction.y, record.direction.z};
    if (!SunLightMoved(placement, position, direction)) return false;
    record.position = {placement.position[0], placement.position[1], placement.position[2]};
    record.direction = {placement.direction[0], placement.direction[1], placement.direction[2]};
    for (Ogre::Light* light : record.engineLights) {
        if (!light) continue;
        light->setDirection(Ogre::Vector3(record.direction.x, record.direction.y, record.direction.z));
        light->setPosition(Ogre::Vector3(record.position.x, record.position.y, record.position.z));
    }
    return true;
}

SceneLight* FindMainLight(ObjectSet* set) {
    if (!set) return nullptr;
    for (SceneLight& record : set->lights)
        if (record.name == kMainLight) return &record;
    return nullptr;
}

// The sun and moon of the simulated sky; the haze thins out at night.
bool LightFromSimulatedSky(Welkin::Atmosphere& atmosphere, SceneLight& record, const BackgroundSetting& row,
                           const SceneSettings& settings, const Ogre::AxisAlignedBox& bounds,
                           Ogre::SceneManager& scene) {
    EnvColour light{1, 1, 1};
    EnvVector toBody{0, 1, 0}, toSun{0, 1, 0};
    atmosphere.GetSunOrMoonColor(light[0], light[1], light[2]);
    atmosphere.GetSunOrMoonPosition(toBody[0], toBody[1], toBody[2]);
    atmosphere.GetSunPosition(toSun[0], toSun[1], toSun[2]);

    const SunLightColours colours =
        SimulatedSunColours(light, toSun[1], row.sunLightBrightness, row.sunLightContrast);
    // A cloud's shadow over the scene dims the sun's light on it. Only the
    // colour changes: the light's placement, and so its shadow map, stays.
    Ogre::Vector3 centre = Ogre::Vector3::ZERO;
    if (bounds.isFinite()) centre = bounds.getCenter();
    const double sunlight = atmosphere.GetCloudSunlightAtScenePoint(Welkin::Vector3(centre.x, centre.y, centre.z));
    Ogre::ColourValue diffuse = Colour(colours.diffuse) * static_cast<float>(sunlight);
    diffuse.a = 1.0f;
    GiveColour(record, diffuse, true);
    scene.setAmbientLight(Colour(colours.ambient));

    const bool moved = PlaceLight(record, RotateAboutVertical(toBody, settings.sunAzimuth), bounds);
    if (toBody[1] <= 0) GiveColour(record, Ogre::ColourValue::Black, true);

    double r = 0, g = 0, b = 0, depth = 0, density = 0;
    atmosphere.GetHaze(r, g, b, depth, density);
    atmosphere.SetHaze(r, g, b, toSun[1] > -0.1 ? row.hazeDepth : 0.0, density);
    return moved;
}

// The program's own sun, for the sky box or when the sky does not run.
bool LightFromComputedSun(SceneLight& record, const BackgroundSetting& row, const SceneSettings& settings,
                          const Ogre::AxisAlignedBox& bounds, Ogre::SceneManager& scene) {
    const ComputedSun sun = ComputeSun(settings.time, settings.observerLatitude, settings.observerLongitude);
    // Already turned by the sky's azimuth: the light is placed from it as it is.
    const EnvVector toSun = ComputedSunDirection(sun.azimuth, sun.altitude, settings.sunAzimuth);
    // A time or place that is not a number gives no sun: the light stays as it was.
    if (!std::isfinite(toSun[0]) || !std::isfinite(toSun[1]) || !std::isfinite(toSun[2])) return false;
    const SunLightColours colours = ComputedSunColours(toSun[1], row.sunLightBrightness, row.sunLightContrast);
    GiveColour(record, Colour(colours.diffuse), false);
    const bool moved = PlaceLight(record, toSun, bounds);
    if (toSun[1] < 0.001) GiveColour(record, Ogre::ColourValue::Black, true);
    scene.setAmbientLight(Colour(colours.ambient));
    return moved;
}
}  // namespace

namespace {
// The scene's own fog, or the precipitation's while it falls; set only when it
// changes, so that the fog slider's value stays as the user left it.
void ApplyPrecipitationFog(Ogre::SceneManager& scene, const SceneSettings& settings, Welkin::Atmosphere* atmosphere) {
    SceneFogChoice own;
    own.mode = settings.fogOn ? SceneFogChoice::kExponentialSquared : SceneFogChoice::kNone;
    own.r = settings.fogColour.r, own.g = settings.fogColour.g, own.b = settings.fogColour.b;
    own.density = settings.fogDensity;
    double density = 0.0;
    Welkin::Vector3 colour(1, 1, 1);
    if (atmosphere) {
        density = atmosphere->GetPrecipitationFogDensity();
        colour = atmosphere->GetConditions().GetFogColor();
    }
    const SceneFogChoice wanted = FogAsDrawn(ChoosePrecipitationFog(own, density, colour.x, colour.y, colour.z));
    SceneFogChoice current;
    current.mode = static_cast<SceneFogChoice::Mode>(scene.getFogMode());
    const Ogre::ColourValue& c = scene.getFogColour();
    current.r = c.r, current.g = c.g, current.b = c.b;
    current.density = scene.getFogDensity();
    if (current == wanted) return;
    SetSceneFog(scene, wanted);
}
}  // namespace

bool UpdateSceneEnvironment(QxData& document, Welkin::Atmosphere* atmosphere, unsigned shaderLevel) {
    SceneSettings& settings = document.settings();
    const int shadowMode = settings.renderingMode;
    const bool night = IsNight(settings.autoLightSwitching, settings.time, settings.observerLongitude);
    ObjectSet* set = document.CurrentSet();
    const LightSwitching switching =
        SwitchLights(shadowMode, night, settings.renderingConfig != 1, static_cast<int>(shaderLevel));
    if (set) SwitchSceneLights(*set, switching);
    // The lamps of the scene glow from within while they are lit at night.
    if (switching.selfIllumination)
        GetRenderingMan().SetLampGlow(switching.selfIlluminationWhite ? Ogre::ColourValue(1, 1, 1, 1)
                                                                      : Ogre::ColourValue(0, 0, 0, 1));

    Ogre::SceneManager* scene = document.sceneManager();
    if (!scene) return false;
    ApplyPrecipitationFog(*scene, settings, settings.backgroundSimulation ? atmosphere : nullptr);
    const BackgroundSetting& row = FindBackgroundSetting(
        settings.backgroundSettings, CurrentWeatherKey(settings.backgroundSimulation, settings.backgroundSimulationType));

    SceneLight* main = FindMainLight(set);
    const bool sunLit = main && !main->engineLights.empty() && main->engineLights.front() &&
                        (shadowMode == 0 || shadowMode == 1);
    if (!sunLit) {
        if (shadowMode == 2 || shadowMode == 4) scene->setAmbientLight(Ogre::ColourValue(0.3f, 0.3f, 0.3f, 1));
        if (shadowMode == 3) scene->setAmbientLight(Ogre::ColourValue(1, 1, 1, 1));
        return false;
    }

    const bool moved =
        settings.backgroundSimulation && atmosphere
            ? LightFromSimulatedSky(*atmosphere, *main, row, settings, document.sceneBounds(), *scene)
            : LightFromComputedSun(*main, row, settings, document.sceneBounds(), *scene);
    if (moved) main->shadowDirty = true;
    return moved;
}
