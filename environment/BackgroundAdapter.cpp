/*
 * Applies a document's scene settings to the engine's scene. The background is either a simulated
 * atmosphere driven by the current weather row, or an engine sky box named by the settings. Fog is
 * mapped from the settings to the engine's fog modes. Each entry point returns without effect when
 * the document has no scene manager, and a missing sky box material falls back to the default sky
 * instead of letting the engine throw.
 */
#include "BackgroundAdapter.h"

#include <Ogre.h>

#include "BackgroundSetting.h"
#include "atmosphere/Configuration.h"
#include "PrecipitationFog.h"
#include "QxData.h"
#include "SceneConstants.h"
#include "SkyBoxNames.h"
#include "WeatherAdapter.h"

namespace {
constexpr float kDummySkyBoxDistance = 5000;

void Log(int line, const char* function, const std::string& message) {
    // Logs only when an engine log manager exists, as "BackgroundAdapter, <line>, <function>() ->
    // <message>".
    if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr())
        logs->logMessage("BackgroundAdapter, " + std::to_string(line) + ", " + function + "() -> " + message);
}

bool MaterialExists(const std::string& name) {
    return Ogre::MaterialManager::getSingleton().resourceExists(
        name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
}

void EnableSkyBox(Ogre::SceneManager& scene, bool enable, const std::string& material, float distance) {
    scene.setSkyBox(enable, material, distance, true, Ogre::Quaternion::IDENTITY,
                    Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
}
}  // namespace

bool ShowSkyBox(QxData& document, const std::string& name, float distance) {
    Ogre::SceneManager* scene = document.sceneManager();
    if (!scene) return false;
    std::string material = SkyBoxMaterialName(name);
    if (!MaterialExists(material)) {
        // The engine would throw and end the open; the default sky stands in.
        const std::string fallback = SkyBoxMaterialName(kDefaultSkyBoxName);
        Log(__LINE__, "ShowSkyBox",
            "no sky box material \"" + material + "\"; \"" + fallback + "\" is shown instead");
        // Returns false without change when the missing material is already the fallback or the
        // fallback is missing too, so the previous sky box stays.
        if (material == fallback || !MaterialExists(fallback)) return false;
        material = fallback;
    }
    EnableSkyBox(*scene, true, material, distance);
    return true;
}

void ApplyBackground(QxData& document, Welkin::Atmosphere* atmosphere, bool rebuild, CloudLayerFactory& factory) {
    Ogre::SceneManager* scene = document.sceneManager();
    if (!scene) return;
    SceneSettings& settings = document.settings();
    // The weather row follows the simulation flag and type; it is used only on the simulated path.
    const BackgroundSetting& row = FindBackgroundSetting(
        settings.backgroundSettings, CurrentWeatherKey(settings.backgroundSimulation, settings.backgroundSimulationType));
    const float hitDepth = GetSceneConstants().hitDepth;

    if (settings.backgroundSimulation) {
        if (!atmosphere) {
            // No simulated sky: the light follows the computed sun, and the
            // default sky box keeps the background from staying black.
            ShowSkyBox(document, kDefaultSkyBoxName, hitDepth);
            return;
        }
        // Only a rebuild replaces the whole weather; otherwise just the current row's wind speed
        // is applied and the rest of the sky stays as it is.
        if (rebuild) {
            // The sky draws itself; the engine's sky box is put out of the way.
            if (MaterialExists(kDummySkyBoxMaterial)) {
                // Set and then disabled, which leaves the sky box off with the dummy material at
                // distance 5000; without that material the sky box is simply disabled.
                EnableSkyBox(*scene, true, kDummySkyBoxMaterial, kDummySkyBoxDistance);
                EnableSkyBox(*scene, false, kDummySkyBoxMaterial, kDummySkyBoxDistance);
            } else {
                scene->setSkyBoxEnabled(false);
            }
            ApplyWeather(*atmosphere, row, factory);
            // Values of the sky's configuration it could not take as they
            // were (a count out of range) are named once in the log.
            for (const std::string& notice : Welkin::Configuration::TakeNotices())
                Log(__LINE__, "ApplyBackground", notice);
        } else {
            ApplyWind(*atmosphere, row.windSpeed);
        }
        return;
    }

    // Without simulation, any atmosphere's weather is cleared; an empty texture name leaves the
    // engine's current sky box state untouched.
    if (atmosphere) ClearWeather(*atmosphere);
    if (!settings.backgroundTexture.empty()) ShowSkyBox(document, settings.backgroundTexture, hitDepth);
}

void ApplySceneFog(QxData& document) {
    Ogre::SceneManager* scene = document.sceneManager();
    if (!scene) return;
    const SceneSettings& settings = document.settings();
    SceneFogChoice fog;
    // Fog on always means exponential squared at the settings' density; fog off means no fog.
    fog.mode = settings.fogOn ? SceneFogChoice::kExponentialSquared : SceneFogChoice::kNone;
    fog.r = settings.fogColour.r, fog.g = settings.fogColour.g, fog.b = settings.fogColour.b;
    fog.density = settings.fogDensity;
    SetSceneFog(*scene, fog);
}

void SetSceneFog(Ogre::SceneManager& scene, const SceneFogChoice& fog) {
    const SceneFogChoice drawn = FogAsDrawn(fog);
    const Ogre::FogMode mode = drawn.mode == SceneFogChoice::kExponential          ? Ogre::FOG_EXP
                               : drawn.mode == SceneFogChoice::kExponentialSquared ? Ogre::FOG_EXP2
                                                                                    : Ogre::FOG_NONE;
    // Linear fog is never chosen here; the start is 0, and the end is 1 with fog and 0 without.
    // The colour's alpha is always 1.
    const float linearEnd = mode == Ogre::FOG_NONE ? 0.0f : 1.0f;
    scene.setFog(mode, Ogre::ColourValue(drawn.r, drawn.g, drawn.b, 1), drawn.density, 0, linearEnd);
}
