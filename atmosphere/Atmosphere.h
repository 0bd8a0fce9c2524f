#pragma once

#include "atmosphere/AtmosphericConditions.h"
#include "atmosphere/Basis.h"
#include "atmosphere/CloudShadows.h"
#include "atmosphere/DefaultRandomNumberGenerator.h"
#include "atmosphere/FrameRateMeter.h"
#include "atmosphere/Vector3.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Welkin {

class AtmosphereFromSpace;
class CloudDrawer;
class CloudLayer;
class Ephemeris;
class RandomNumberGenerator;
class RenderBackend;
class Sky;
class SkyDrawer;
class SkyRenderer;
class SortedDrawable;
class Rain;
class Snow;
class Sleet;
class Thunderstorm;
class WeatherDrawer;

// The engine's facade: one per view. Owns the sky model and the ephemeris,
// holds the weather, and runs the per-frame protocol BeginFrame / EndFrame
// around the host's opaque geometry.
class Atmosphere {
public:
    enum InitializeResult {
        kOk = 0,
        kNoConfiguration = 1,    // "Welkin.config" missing from the resource path
        kConfigurationUnreadable = 2,
        kBackendUnavailable = 3,  // unknown kind or library that does not load
        kEnvironmentFailed = 4,   // the back-end's SetEnvironment gave no context
        kParticleTexturesFailed = 5,
    };

    Atmosphere();
    ~Atmosphere();
    Atmosphere(const Atmosphere&) = delete;
    Atmosphere& operator=(const Atmosphere&) = delete;

    // Loads the configuration from resourcePath and the back-end of the given kind
    // from the working directory; returns an InitializeResult.
    int Initialize(int rendererKind, const std::string& resourcePath, bool rightHanded, void* nativeDevice);
    // The same with a back-end the host provides.
    int Initialize(std::unique_ptr<RenderBackend> backend, const std::string& resourcePath, bool rightHanded,
                   void* nativeDevice);
    bool IsInitialized() const { return initialized; }

    static void SetConfigOption(const std::string& key, const std::string& value);

    AtmosphericConditions& GetConditions() { return conditions; }
    const AtmosphericConditions& GetConditions() const { return conditions; }

    // Row-major, as the host's row-vector convention writes them.
    void SetCameraMatrix(const double matrix[16]);
    void SetProjectionMatrix(const double matrix[16]);

    // False (and nothing done) for a negative sky-box size; 0 takes "sky-box-size".
    bool BeginFrame(bool drawSky, bool skyBox = false, double skyBoxSize = 0.0);
    bool EndFrame(bool drawSunMoonAndObjects = true, bool drawGlare = true);
    // Places the sun and moon for the conditions' time and place and lights
    // the sky model from them, without drawing. BeginFrame does this too; a
    // host that reads the light before the next frame (a picture made at a
    // new time) calls it after changing the time.
    void UpdateSunAndSky();

    // Light queries, host frame (unit vectors; colours in display range 0..1).
    bool GetSunOrMoonPosition(double& x, double& y, double& z) const;
    bool GetSunPosition(double& x, double& y, double& z) const;
    bool GetMoonPosition(double& x, double& y, double& z) const;
    bool GetSunOrMoonColor(double& r, double& g, double& b) const;
    bool GetAmbientColor(double& r, double& g, double& b) const;
    void SetHaze(double r, double g, double b, double depth, double density);
    void GetHaze(double& r, double& g, double& b, double& depth, double& density) const;

    // Colour of the horizon and ambient grey published by the last BeginFrame.
    const Vector3& GetHorizonColor() const { return horizonColor; }
    const Vector3& GetPublishedAmbientColor() const { return publishedAmbient; }
    double GetFogDensity() const { return conditions.GetFogDensity(); }
    double GetLastElapsedSeconds() const { return lastElapsedSeconds; }
    double GetFramesPerSecond() const { return frameRate.GetFramesPerSecond(); }
    double GetAtmosphereHeight() const { return atmosphereHeight; }
    const Vector3& GetColorAtTop() const { return colorAtTop; }
    void ForceRelight() { forceRelight = true; }
    bool RelightPending() const { return forceRelight; }
    // Clouds seeded into the layers are prepared (grown, lit) over the frames
    // that follow, a time slice per frame: a tenth of the last frame's wall
    // time, kept between these bounds. A new weather thus never stalls a
    // frame for long and fills in within about ten frames on a slow machine.
    static constexpr double kMinimumPreparationMs = 4.0;
    static constexpr double kMaximumPreparationMs = 20.0;
    // Prepares every waiting cloud now and lights them all in the next frame:
    // for a host that draws one still image of a new weather.
    void FinishCloudPreparation();
    // True when every cloud of every layer is grown, lit and shown whole.
    bool CloudsReady() const;

    // Pictures that repeat exactly (a headless renderer working in slices):
    // the host runs the conditions on a timer of its own and moves the
    // weather to each picture's moment in fixed steps, so that the weather
    // at a moment depends on the seed and the moment alone.
    //
    // Restarts the weather's own time at the timer's reading now: the next
    // step starts from there, and the precipitation is scattered anew.
    void RestartWeatherClock();
    // Brings the weather to the timer's reading without drawing: the wind
    // carries the clouds, fades run, precipitation falls, lightning strikes.
    // A frame drawn right after moves nothing more.
    void AdvanceWeather();
    // Still images: every frame lights each cloud anew, makes its cloud
    // shadows whole and draws the clouds without cached imposter images; the
    // layers stay round the origin of the host frame rather than following
    // the camera. A picture then depends on its own weather and camera only,
    // never on the frames drawn before it.
    void SetStillImages(bool on);
    bool StillImages() const { return stillImages; }
    // Readies the coming still: every cloud shown and lit for the weather of
    // the moment and the cloud shadows made whole, since the host reads the
    // sunlight they leave before it draws. The drawing lights the clouds
    // again only when the light has changed since.
    void PrepareStillImage();

    Sky* GetSky() const { return sky.get(); }
    Ephemeris* GetEphemeris() const { return ephemeris.get(); }
    const Basis& GetBasis() const { return basis; }
    void SetSkyRenderer(SkyRenderer* renderer) { skyRenderer = renderer; }
    // The engine's own drawing through the back-end; null when the back-end cannot draw.
    SkyDrawer* GetSkyDrawer() const { return drawer.get(); }
    // The shell seen from above its top; null when switched off or not drawable.
    AtmosphereFromSpace* GetAtmosphereFromSpace() const { return space.get(); }
    RenderBackend* GetBackend() const { return backend.get(); }
    // What the clouds draw with; null when the back-end cannot draw.
    CloudDrawer* GetCloudDrawer() const { return cloudDrawer.get(); }
    // The drawables of the last EndFrame's sorted pass.
    std::size_t LastSortedCount() const { return lastSortedCount; }
    // The cloud layers' share of a frame (wrap, fade, growth, relighting within
    // the budget) and everything EndFrame draws after the sun and moon, farther
    // first. EndFrame calls it; `now` is the conditions' timer.
    std::vector<SortedDrawable*> PrepareSortedDrawables(unsigned int now);
    void* GetRenderContext() const { return renderContext; }

    // Objects drawn after the sun and moon, back to front (clouds, precipitation,
    // lightning register here); the atmosphere does not own them.
    void AddSortedDrawable(SortedDrawable* drawable);
    void RemoveSortedDrawable(SortedDrawable* drawable);
    std::size_t GetSortedDrawableCount() const { return sortedDrawables.size(); }

    // The host scene's own camera (column vectors, row-major), so that rain,
    // snow, lightning and rain shafts are drawn in the scene's depth.
    void SetSceneCamera(const double view[16], const double projection[16]);
    // Precipitation objects, made by Initialize (null before).
    Rain* GetRain() const { return rain.get(); }
    Snow* GetSnow() const { return snow.get(); }
    Sleet* GetSleet() const { return sleet.get(); }
    // Draws precipitation and lightning; null when the back-end cannot draw.
    WeatherDrawer* GetWeatherDrawer() const { return weatherDrawer.get(); }
    // Storm clouds register their lightning here while they exist.
    void AddThunderstorm(Thunderstorm* storm);
    void RemoveThunderstorm(Thunderstorm* storm);
    std::size_t GetThunderstormCount() const { return thunderstorms.size(); }
    // Bolts that discharged in the last EndFrame.
    int GetDischargingBoltCount() const { return dischargingBolts; }
    // The summed extinction (per metre) of the falling precipitation when
    // "enable-precipitation-visibility-effects" is on, else 0: the host's
    // scene fog takes it as its density.
    double GetPrecipitationFogDensity() const { return precipitationFog; }

    // Share of the direct light of the sun (or moon) that the clouds let
    // through to a point of the host frame, in [1 - "shadow-map-darkness", 1];
    // the maps behind it are kept up by EndFrame.
    double GetCloudSunlight(const Vector3& point) const;
    // The same for a point of the scene's own frame (as the scene camera of
    // the last EndFrame turns it into the atmosphere's).
    double GetCloudSunlightAtScenePoint(const Vector3& point) const;
    CloudShadows& GetCloudShadows() { return cloudShadows; }
    const CloudShadows& GetCloudShadows() const { return cloudShadows; }

    // Camera position in the host frame, from the camera matrix (origin when unset).
    Vector3 GetCameraPosition() const;

    // Where the sun is without the lift of the air near the horizon.
    bool GetGeometricSunPosition(double& x, double& y, double& z) const;

    static Atmosphere* GetCurrentAtmosphere();
    static const std::string& GetResourcePath();
    // Every random choice of this atmosphere's sky, clouds, precipitation and
    // lightning comes from its own generator: the same seed, the same
    // weather. The viewer seeds it from the clock; it starts from a fixed seed.
    RandomNumberGenerator& GetRandom() { return random; }
    void SeedRandom(std::uint32_t seed);

    // Colour blend toward the top of the atmosphere while the observer is above it.
    Vector3 SpaceFade(const Vector3& nearColor, const Vector3& farColor) const;

private:
    int FinishInitialize(std::unique_ptr<RenderBackend> backend, bool rightHanded, void* nativeDevice);
    void HandMatricesToBackend();
    void ViewHeading(Vector3& forward, double& fieldOfView) const;
    void UpdateWeather(double elapsedSeconds, unsigned nowMs);
    void UpdateCloudShadows();
    std::vector<const CloudLayer*> CurrentCloudLayers() const;

    DefaultRandomNumberGenerator random;
    std::unique_ptr<Sky> sky;
    std::unique_ptr<Ephemeris> ephemeris;
    std::unique_ptr<RenderBackend> backend;
    std::unique_ptr<SkyDrawer> drawer;
    std::unique_ptr<AtmosphereFromSpace> space;
    std::unique_ptr<CloudDrawer> cloudDrawer;
    CloudShadows cloudShadows;
    std::size_t lastSortedCount = 0;
    std::vector<SortedDrawable*> sortedDrawables;
    std::vector<Thunderstorm*> thunderstorms;
    std::unique_ptr<WeatherDrawer> weatherDrawer;
    std::unique_ptr<Rain> rain;
    std::unique_ptr<Snow> snow;
    std::unique_ptr<Sleet> sleet;
    bool visibilityEffects = false;
    double precipitationFog = 0.0;
    bool skyFogFromPrecipitation = false;
    int dischargingBolts = 0;
    double weatherSeconds = 0.0;
    Vector3 lastSceneCamera;
    bool hadSceneCamera = false;
    void* renderContext = nullptr;
    AtmosphericConditions conditions;
    FrameRateMeter frameRate;
    double atmosphereHeight = 100000.0;
    double spaceFadeout = 0.5;
    double scaleHeight = 8435.0;
    double configuredSkyBoxSize = 1000.0;
    Vector3 colorAtTop{1.0, 0.96, 0.94};
    unsigned int lastEndFrameMs = 0;
    bool hadEndFrame = false;
    double lastElapsedSeconds = 0.0;
    bool forceRelight = true;
    bool prepareAllClouds = false;
    bool stillImages = false;
    int movingShadowBudget = 0;
    std::chrono::steady_clock::time_point lastCloudUpdate;
    bool hadCloudUpdate = false;
    double cameraMatrix[16] = {};
    double projectionMatrix[16] = {};
    bool cameraSet = false;
    bool projectionSet = false;
    bool initialized = false;
    Basis basis;
    SkyRenderer* skyRenderer = nullptr;
    Vector3 horizonColor{0, 0, 0};
    Vector3 publishedAmbient{0, 0, 0};
};

}  // namespace Welkin
