/*
 * Implements the engine facade that an Atmosphere object presents to its host. Initialize loads
 * the configuration from the resource path and obtains a back-end; FinishInitialize then builds
 * the sky, ephemeris, drawers and precipitation in an order where later objects read earlier ones.
 * Each frame, BeginFrame moves the sun, lights the sky, sets the fog and draws the sky, and
 * EndFrame steps the weather by the conditions' timer, sorts clouds, precipitation and lightning
 * far to near, and draws them. A live-instance count, the current atmosphere and the resource path
 * are shared by all instances in the process. RestartWeatherClock, AdvanceWeather, SetStillImages
 * and PrepareStillImage let a host step the weather itself and draw pictures that repeat exactly.
 */
#include "atmosphere/Atmosphere.h"

#include "atmosphere/AtmosphereFromSpace.h"

#include "atmosphere/BackendApi.h"
#include "atmosphere/CloudDrawer.h"
#include "atmosphere/CloudLayer.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/DefaultRandomNumberGenerator.h"
#include "atmosphere/Ephemeris.h"
#include "atmosphere/ModuleRenderBackend.h"
#include "atmosphere/Profiler.h"
#include "atmosphere/Rain.h"
#include "atmosphere/Sleet.h"
#include "atmosphere/Snow.h"
#include "atmosphere/WeatherDrawer.h"
#include "atmosphere/RenderBackend.h"
#include "atmosphere/Sky.h"
#include "atmosphere/SkyDrawer.h"
#include "atmosphere/SkyRenderer.h"
#include "atmosphere/SortedDrawable.h"
#include "atmosphere/Thunderstorm.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Welkin {

namespace {
// Live instances: the first one constructed sets the default resource path, and the last one
// destroyed clears that path and the configuration.
int instanceCount = 0;
// Set by FinishInitialize and by each BeginFrame of an initialized instance; reset to null when
// that instance is destroyed.
Atmosphere* currentAtmosphere = nullptr;
// Shared by every instance, so a later successful LoadConfiguration replaces the path that all
// instances report.
std::unique_ptr<std::string> resourcePath;

// Element (r, c) at r*4+c moves to c*4+r; for example in[1] (row 0, column 1) lands in out[4].
void Transpose(const double in[16], double out[16]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[c * 4 + r] = in[r * 4 + c];
}
}  // namespace

// Only the first live instance installs the default path; later ones keep whatever path an earlier
// Initialize loaded.
Atmosphere::Atmosphere() {
    if (instanceCount == 0) resourcePath = std::make_unique<std::string>("./Resources/");
    ++instanceCount;
}

Atmosphere::~Atmosphere() {
    // The drawing objects belong to the render context: free them with it current,
    // then give the context back to the library.
    if (backend && renderContext) backend->SetContext(renderContext);
    // Cleared only when it points at the engine's own drawer, which is freed below; a renderer the
    // host supplied is left as it is.
    if (skyRenderer == drawer.get()) skyRenderer = nullptr;
    // Clouds (with their thunderstorms, lightning and virga) and the
    // precipitation hold back-end buffers: they go while the context is still there.
    conditions.RemoveAllCloudLayers();
    rain.reset();
    snow.reset();
    sleet.reset();
    weatherDrawer.reset();
    cloudDrawer.reset();
    space.reset();
    drawer.reset();
    sky.reset();
    ephemeris.reset();
    // The context is released only after every object that holds back-end buffers is gone, and the
    // back-end itself goes last because the release call runs through it.
    if (backend && renderContext) backend->ReleaseContext(renderContext);
    renderContext = nullptr;
    backend.reset();
    if (currentAtmosphere == this) currentAtmosphere = nullptr;
    if (--instanceCount == 0) {
        // The last instance takes the process-wide state with it.
        resourcePath.reset();
        Configuration::Clear();
    }
}

// Null until some instance finishes initializing, and null again once that instance is destroyed.
Atmosphere* Atmosphere::GetCurrentAtmosphere() { return currentAtmosphere; }

// Returns a reference, so the case with no path needs a static string that outlives the call.
const std::string& Atmosphere::GetResourcePath() {
    static const std::string kNone;
    return resourcePath ? *resourcePath : kNone;
}

void Atmosphere::SeedRandom(std::uint32_t seed) { random.Seed(seed); }

// Static: the option goes into the process-wide configuration that every instance reads.
void Atmosphere::SetConfigOption(const std::string& key, const std::string& value) { Configuration::Set(key, value); }

namespace {
// Checks the resource path and loads the configuration; 0 or an error code.
int LoadConfiguration(const std::string& path) {
    // A missing trailing slash is appended before the backslashes are turned into slashes; for
    // example "res" becomes "res/".
    std::string dir = path;
    if (dir.empty() || dir.back() != '/') dir += '/';
    // Host code written for the other platform may still pass backslashes.
    std::replace(dir.begin(), dir.end(), '\\', '/');
    const std::string file = dir + "Welkin.config";
    const Configuration::LoadResult r = Configuration::Load(file);
    // On either failure the shared resource path keeps its previous value.
    if (r == Configuration::kMissing) return Atmosphere::kNoConfiguration;
    if (r == Configuration::kUnreadable) return Atmosphere::kConfigurationUnreadable;
    // Only a successful load makes this directory the path that every instance reports.
    resourcePath = std::make_unique<std::string>(dir);
    return Atmosphere::kOk;
}
}  // namespace

// The configuration is checked before the module is loaded, so a configuration failure is reported
// even when the renderer kind is also unknown.
int Atmosphere::Initialize(int rendererKind, const std::string& path, bool rightHanded, void* nativeDevice) {
    const int loaded = LoadConfiguration(path);
    if (loaded != kOk) return loaded;
    std::unique_ptr<RenderBackend> module = ModuleRenderBackend::Load(rendererKind);
    if (!module) return kBackendUnavailable;
    return FinishInitialize(std::move(module), rightHanded, nativeDevice);
}

// A null back-end is detected only after the configuration loads, so a missing configuration takes
// precedence in the result.
int Atmosphere::Initialize(std::unique_ptr<RenderBackend> b, const std::string& path, bool rightHanded,
                           void* nativeDevice) {
    const int loaded = LoadConfiguration(path);
    if (loaded != kOk) return loaded;
    if (!b) return kBackendUnavailable;
    return FinishInitialize(std::move(b), rightHanded, nativeDevice);
}

// On a null context the back-end is destroyed as the unique_ptr goes out of scope, and the
// atmosphere stays uninitialized and not current.
int Atmosphere::FinishInitialize(std::unique_ptr<RenderBackend> b, bool rightHanded, void* nativeDevice) {
    void* context = b->SetEnvironment(rightHanded, nativeDevice, GetResourcePath());
    if (!context) return kEnvironmentFailed;
    backend = std::move(b);
    renderContext = context;
    // Becomes current as soon as it owns a context, before the rest of the set-up.
    currentAtmosphere = this;
    Profiler::Configure();

    basis = Basis(rightHanded, true);
    sky = std::make_unique<Sky>(basis);
    // The engine's sky drawer exists only when the back-end offers an API, and it becomes the sky
    // renderer only if the host has not already set one.
    if (const BackendApi* api = backend->Api()) {
        drawer = std::make_unique<SkyDrawer>(*api, basis, GetResourcePath());
        if (!skyRenderer) skyRenderer = drawer.get();
    }
    bool zIsUp = true;
    Configuration::Get("geocentric-z-is-up", zIsUp);
    ephemeris = std::make_unique<Ephemeris>(zIsUp);

    // The configuration is read only now, so its defaults for place and time
    // replace the built-in ones; the host sets its own afterwards.
    conditions.SetLocation(Location::FromConfiguration());
    conditions.SetTime(LocalTime());
    double turbidity = 2.0;
    Configuration::Get("default-turbidity", turbidity);
    conditions.SetTurbidity(turbidity);

    Configuration::Get("atmosphere-height", atmosphereHeight);
    Configuration::Get("space-lighting-fadeout", spaceFadeout);
    Configuration::Get("atmosphere-scale-height-meters", scaleHeight);
    Configuration::Get("sky-box-size", configuredSkyBoxSize);
    // The configured top colour is shifted and scaled into 0..1: (-0.2, 0.5, 1.4) shifts by 0.2 to
    // (0, 0.7, 1.6), then divides by 1.6 to give (0, 0.4375, 1).
    double top[3] = {1.0, 0.96, 0.94};
    Configuration::Get("atmosphere-color-at-top-red", top[0]);
    Configuration::Get("atmosphere-color-at-top-green", top[1]);
    Configuration::Get("atmosphere-color-at-top-blue", top[2]);
    const double lowest = std::min({top[0], top[1], top[2]});
    if (lowest < 0.0)
        for (double& c : top) c -= lowest;
    const double highest = std::max({top[0], top[1], top[2]});
    if (highest > 1.0)
        for (double& c : top) c /= highest;
    colorAtTop = Vector3(top[0], top[1], top[2]);
    bool fromSpace = true;
    Configuration::Get("enable-atmosphere-from-space", fromSpace);
    // The shell seen from space needs both the configuration switch and a drawer, which in turn
    // needs the back-end API.
    if (fromSpace && drawer)
        space = std::make_unique<AtmosphereFromSpace>(*backend->Api(), basis, atmosphereHeight, scaleHeight);

    // Precipitation is created even without an API; each one is then handed the possibly null
    // weather drawer.
    if (const BackendApi* api = backend->Api()) weatherDrawer = std::make_unique<WeatherDrawer>(*api, GetResourcePath());
    rain = std::make_unique<Rain>(GetResourcePath());
    snow = std::make_unique<Snow>();
    sleet = std::make_unique<Sleet>();
    // All three share the atmosphere's generator and are registered by raw pointer for sorting,
    // while the unique_ptrs here own them.
    for (Precipitation* p : std::initializer_list<Precipitation*>{rain.get(), snow.get(), sleet.get()}) {
        p->SetDrawer(weatherDrawer.get());
        p->SetRandom(&random);
        AddSortedDrawable(p);
    }
    // Set before the cloud texture is attempted, so a kParticleTexturesFailed result still leaves
    // the instance initialized and able to become current in BeginFrame.
    initialized = true;
    // The cloud particle texture; a failure is reported after everything else is set up.
    if (const BackendApi* api = backend->Api()) {
        cloudDrawer = std::make_unique<CloudDrawer>(*api, basis, GetResourcePath());
        // Only a back-end that can load textures can fail here; otherwise the cloud drawer is kept
        // without a particle texture.
        if (api->HasLoadTexture() && !cloudDrawer->CreateParticleTexture()) return kParticleTexturesFailed;
    }
    return kOk;
}

// The copy is used only after both matrices are marked set; see HandMatricesToBackend.
void Atmosphere::SetCameraMatrix(const double m[16]) {
    std::copy(m, m + 16, cameraMatrix);
    cameraSet = true;
}

void Atmosphere::SetProjectionMatrix(const double m[16]) {
    std::copy(m, m + 16, projectionMatrix);
    projectionSet = true;
}

// Until both matrices have been set the back-end keeps whatever matrices it had, but the context
// is made current on every call.
void Atmosphere::HandMatricesToBackend() {
    if (!backend) return;
    if (cameraSet && projectionSet) {
        double t[16];
        // The back-end receives the transpose of the host's row-vector matrices.
        Transpose(cameraMatrix, t);
        backend->SetModelviewMatrix(t);
        Transpose(projectionMatrix, t);
        backend->SetProjectionMatrix(t);
    }
    backend->SetContext(renderContext);
}

// Defaults are north and a 90 degree field; a projection with m[0] = 1 gives 2*atan(1) = pi/2, and
// a larger m[0] gives a narrower field.
void Atmosphere::ViewHeading(Vector3& forward, double& fieldOfView) const {
    forward = basis.North();
    fieldOfView = M_PI / 2.0;
    if (cameraSet) {
        // Row-vector view matrix: the third column holds the view's z axis in world space.
        const Vector3 z(cameraMatrix[2], cameraMatrix[6], cameraMatrix[10]);
        // In a right-handed basis the view looks along minus z; a zero axis keeps the default of
        // north.
        if (z.SquaredLength() > 0.0) forward = basis.IsRightHanded() ? -z : z;
    }
    if (projectionSet && projectionMatrix[0] > 0.0) fieldOfView = 2.0 * std::atan(1.0 / projectionMatrix[0]);
}

// The ephemeris is updated first because the sky update reads it; the horizon colour is sampled
// along the current view heading.
void Atmosphere::UpdateSunAndSky() {
    const Location& location = conditions.GetLocation();
    if (ephemeris) {
        ProfileSection section("Ephemeris");
        ephemeris->UpdateEphemeris(conditions.GetTime(), location);
        conditions.SetLastAppliedTime(conditions.GetTime());
    }
    if (sky) {
        ProfileSection section("Compute Sky");
        sky->SetTurbidity(conditions.GetTurbidity());
        sky->Update(ephemeris.get(), location.altitude);
        publishedAmbient = sky->GetAmbientColor();
        Vector3 forward;
        double fov = 0.0;
        ViewHeading(forward, fov);
        horizonColor = sky->GetHorizonColor(forward, fov);
    }
}

bool Atmosphere::BeginFrame(bool drawSky, bool /*skyBox*/, double skyBoxSize) {
    // A negative size is rejected before any matrices, time or fog change.
    if (skyBoxSize < 0.0) return false;
    HandMatricesToBackend();
    if (initialized) currentAtmosphere = this;
    {
        ProfileSection frame("Render Atmosphere / Begin Frame");
        const Location& location = conditions.GetLocation();
        UpdateSunAndSky();
        // A forced relight lights every cloud now, with the dominant light.
        if (forceRelight && sky) {
            ProfileSection section("Relight clouds");
            const Vector3 direction = sky->GetDominantLightDirection();
            const Vector3 color = sky->GetDirectLightColor();
            for (auto& entry : conditions.GetCloudLayers()) entry.second->RelightAll(direction, color);
        }
        // Cleared whichever branch ran, so each ForceRelight call causes at most one relight.
        forceRelight = false;

        // A zero or negative visibility is treated as 1e20, which makes the density close to zero.
        const double visibility = conditions.GetVisibility() > 0.0 ? conditions.GetVisibility() : 1e20;
        // At altitude 0 with a visibility of 10000 the density is 1e-4; at one scale height (8435)
        // it is about 0.368 / 10000, or 3.68e-5.
        double density = std::clamp(std::exp(-location.altitude / scaleHeight), 1e-9, 1.0) / visibility;
        Vector3 fogColor = horizonColor;
        // Inside a deck its own fog replaces the air's.
        const Vector3 camera = GetCameraPosition();
        // The first layer that reports fog for the camera wins, and the remaining layers are not
        // asked.
        for (auto& entry : conditions.GetCloudLayers())
            if (entry.second->GetFog(camera, density, fogColor)) break;
        conditions.SetFog(density, fogColor);

        if (drawer) drawer->SetMatrices(cameraMatrix, cameraSet, projectionMatrix, projectionSet);
        if (drawSky && sky && skyRenderer) {
            ProfileSection section("Draw sky");
            skyRenderer->DrawSky(*sky, ephemeris.get(), skyBoxSize == 0.0 ? configuredSkyBoxSize : skyBoxSize);
        }
        if (drawSky && space && drawer) {
            double mvp[16];
            drawer->ModelViewProjection(mvp);
            space->Draw(location.altitude, sky->GetSunDirection(), colorAtTop, mvp);
        }
    }
    // Runs after the frame section has closed.
    Profiler::PrintIfDue(conditions.GetMilliseconds());
    return true;
}

bool Atmosphere::EndFrame(bool drawSunMoonAndObjects, bool drawGlare) {
    ProfileSection frame("Render Atmosphere / End Frame");
    HandMatricesToBackend();
    const unsigned int now = conditions.GetMilliseconds();
    // The unsigned subtraction survives timer wrap: with the last reading at 4294967000 and now at
    // 200 it yields 496 ms, or 0.496 s; the very first frame steps 0.
    lastElapsedSeconds = hadEndFrame ? (now - lastEndFrameMs) * 0.001 : 0.0;
    lastEndFrameMs = now;
    hadEndFrame = true;
    conditions.Advance(lastElapsedSeconds, basis.East(), basis.North());
    UpdateWeather(lastElapsedSeconds, now);

    if (drawer) drawer->SetMatrices(cameraMatrix, cameraSet, projectionMatrix, projectionSet);
    if (drawSunMoonAndObjects && sky && skyRenderer) skyRenderer->DrawSunAndMoon(*sky, ephemeris.get());
    const Vector3 camera = GetCameraPosition();
    // The clouds are updated inside PrepareSortedDrawables, so the shadows that follow are built
    // from this frame's clouds.
    const std::vector<SortedDrawable*> order = PrepareSortedDrawables(now);
    UpdateCloudShadows();
    if (drawSunMoonAndObjects) {
        ProfileSection section("Draw clouds");
        CloudDrawer* clouds = cloudDrawer.get();
        // A culled drawable neither draws nor updates its lighting and fading.
        auto draw = [&camera, clouds](SortedDrawable* d) {
            // Clouds next to each other are drawn together; anything else
            // draws the clouds kept so far first.
            if (clouds && !dynamic_cast<Cloud*>(d)) clouds->FlushCumulus();
            if (d->Cull(camera)) return;
            d->Draw();
            d->UpdateLightingAndFading();
        };
        // Off screen the clouds go first into their own image, laid over the
        // frame at once; what is nearer (precipitation, lightning) follows.
        bool anyCloud = false;
        for (SortedDrawable* d : order) anyCloud = anyCloud || dynamic_cast<Cloud*>(d) != nullptr;
        // If the off-screen pass cannot begin, everything is drawn in one pass in sorted order.
        if (anyCloud && cloudDrawer && cloudDrawer->BeginOffscreen()) {
            for (SortedDrawable* d : order)
                if (dynamic_cast<Cloud*>(d)) draw(d);
            cloudDrawer->EndOffscreen();
            for (SortedDrawable* d : order)
                if (!dynamic_cast<Cloud*>(d)) draw(d);
        } else {
            for (SortedDrawable* d : order) draw(d);
        }
        // Called whenever a cloud drawer exists, even when no cloud was drawn.
        if (clouds) clouds->EndCloudPass();
    }
    // Glare is drawn last, over the clouds and precipitation.
    if (drawGlare && sky && skyRenderer) skyRenderer->DrawGlare(*sky, ephemeris.get(), sky->GetDirectLightColor());
    frameRate.Tick();
    return true;
}

// The next step is measured from this reading, and the camera velocity restarts at zero because no
// earlier scene camera is kept.
void Atmosphere::RestartWeatherClock() {
    lastEndFrameMs = conditions.GetMilliseconds();
    hadEndFrame = true;
    lastElapsedSeconds = 0.0;
    weatherSeconds = 0.0;
    hadSceneCamera = false;
    for (Precipitation* p : std::initializer_list<Precipitation*>{rain.get(), snow.get(), sleet.get()})
        if (p) p->Restart();
}

// The same time step as EndFrame; because it moves lastEndFrameMs, a frame drawn right after at
// the same timer reading steps 0 seconds.
void Atmosphere::AdvanceWeather() {
    const unsigned int now = conditions.GetMilliseconds();
    const double elapsed = hadEndFrame ? (now - lastEndFrameMs) * 0.001 : 0.0;
    lastEndFrameMs = now;
    hadEndFrame = true;
    lastElapsedSeconds = elapsed;
    conditions.Advance(elapsed, basis.East(), basis.North());
    // In still-image mode the layers are wrapped round the origin instead of following the camera.
    if (stillImages)
        for (auto& entry : conditions.GetCloudLayers()) entry.second->WrapAround(Vector3());
    UpdateWeather(elapsed, now);
    // A bolt's light fades inside its cloud with the weather's time.
    for (auto& entry : conditions.GetCloudLayers())
        for (const auto& cloud : entry.second->GetClouds()) cloud->DecayFlash(elapsed);
}

void Atmosphere::SetStillImages(bool on) {
    // Returning on no change keeps a repeated "on" from overwriting the saved budget with 0.
    if (on == stillImages) return;
    stillImages = on;
    if (cloudDrawer) cloudDrawer->SetStillImages(on);
    if (on) {
        movingShadowBudget = cloudShadows.GetParticleBudget();
        cloudShadows.SetParticleBudget(0);
    } else {
        cloudShadows.SetParticleBudget(movingShadowBudget);
    }
}

// Without a sky the light comes from straight up and is white; the clouds are updated with zero
// elapsed time and no deadline argument.
void Atmosphere::PrepareStillImage() {
    const Vector3 lightDirection = sky ? sky->GetDominantLightDirection() : basis.Up();
    const Vector3 lightColor = sky ? sky->GetDirectLightColor() : Vector3(1, 1, 1);
    const unsigned int now = conditions.GetMilliseconds();
    for (auto& entry : conditions.GetCloudLayers()) {
        CloudLayer& layer = *entry.second;
        layer.WrapAround(Vector3());
        layer.RelightEveryCloud();
        layer.UpdateClouds(lightDirection, lightColor, now, 0.0, &random);
    }
    // The shadows restart before updating, so they are built only from the clouds just prepared.
    cloudShadows.Restart();
    UpdateCloudShadows();
}

// Builds a new vector on every call, in the order the conditions store the layers.
std::vector<const CloudLayer*> Atmosphere::CurrentCloudLayers() const {
    std::vector<const CloudLayer*> layers;
    for (const auto& entry : conditions.GetCloudLayers()) layers.push_back(entry.second.get());
    return layers;
}

void Atmosphere::UpdateCloudShadows() {
    ProfileSection section("Cloud shadows");
    // A still's shadows are made whole from its own clouds and sun.
    if (stillImages) cloudShadows.Restart();
    cloudShadows.Update(CurrentCloudLayers(), sky ? sky->GetDominantLightDirection() : basis.Up());
}

double Atmosphere::GetCloudSunlight(const Vector3& point) const {
    return cloudShadows.Sunlight(point, CurrentCloudLayers());
}

// A scene point is turned into the sky frame only when the weather drawer has a scene camera;
// otherwise it is used as it is.
double Atmosphere::GetCloudSunlightAtScenePoint(const Vector3& point) const {
    const Vector3 camera = GetCameraPosition();
    const bool turned = weatherDrawer && weatherDrawer->HasSceneCamera();
    return GetCloudSunlight(turned ? weatherDrawer->SceneToSky(point, camera) : point);
}

void Atmosphere::SetSceneCamera(const double view[16], const double projection[16]) {
    if (weatherDrawer) weatherDrawer->SetSceneCamera(view, projection);
}

// Null and duplicate storms are ignored; the list does not own them.
void Atmosphere::AddThunderstorm(Thunderstorm* storm) {
    if (storm && std::find(thunderstorms.begin(), thunderstorms.end(), storm) == thunderstorms.end())
        thunderstorms.push_back(storm);
}

void Atmosphere::RemoveThunderstorm(Thunderstorm* storm) {
    thunderstorms.erase(std::remove(thunderstorms.begin(), thunderstorms.end(), storm), thunderstorms.end());
}

void Atmosphere::UpdateWeather(double elapsed, unsigned now) {
    // Nothing runs before Initialize has created all three kinds of precipitation.
    if (!rain || !snow || !sleet) return;
    // Every frame starts from no precipitation, so that a cleared map stops it.
    rain->SetIntensity(0.0);
    snow->SetIntensity(0.0);
    sleet->SetIntensity(0.0);
    for (const auto& entry : conditions.GetPrecipitation()) {
        switch (entry.first) {
            case kRain: rain->SetIntensity(entry.second); break;
            // Dry and wet snow share one Snow object, so whichever entry comes last sets both its
            // wetness and its intensity.
            case kDrySnow: snow->SetWet(false), snow->SetIntensity(entry.second); break;
            case kWetSnow: snow->SetWet(true), snow->SetIntensity(entry.second); break;
            case kSleet: sleet->SetIntensity(entry.second); break;
            default: break;
        }
    }

    // The clamped dt drives falling and the weather clock, while the raw elapsed time is still
    // used for the camera velocity.
    const double dt = std::clamp(elapsed, 0.0, Precipitation::kMaxStepSeconds);
    weatherSeconds += dt;
    if (weatherDrawer) weatherDrawer->SetSkyCamera(cameraMatrix, cameraSet);
    PrecipitationView view;
    if (weatherDrawer && weatherDrawer->HasSceneCamera()) {
        view = weatherDrawer->SceneView();
    } else {
        view.camera = GetCameraPosition();
    }
    const Vector3 origin;
    // The origin is zero, so directions such as wind and down are turned into the scene frame
    // without an offset.
    auto toScene = [this, &origin](const Vector3& v) { return weatherDrawer ? weatherDrawer->SkyToScene(v, origin) : v; };
    double speed = 0.0, direction = 0.0;
    conditions.GetWind(conditions.GetLocation().altitude, speed, direction);
    // Drops and flakes are carried by the wind up to the strongest gust they follow.
    double carried = 20.0;
    Configuration::Get("raindrop-max-wind-velocity", carried);
    // The speed is clamped symmetrically: with a limit of 20, a speed of 35 becomes 20 and -35
    // becomes -20.
    speed = std::clamp(speed, -std::fabs(carried), std::fabs(carried));
    // Degrees to radians; a direction of 0 points the wind north and 90 points it east (sin 1, cos
    // 0).
    const double a = direction * 0.0174532925;
    const Vector3 wind = toScene(basis.East() * (std::sin(a) * speed) + basis.North() * (std::cos(a) * speed));
    const Vector3 down = toScene(-basis.Up());
    view.frameSeconds = dt;
    // Zero on the first step after a restart or when no time has passed.
    view.cameraVelocity = hadSceneCamera && elapsed > 0.0 ? (view.camera - lastSceneCamera) * (1.0 / elapsed) : Vector3();
    lastSceneCamera = view.camera;
    hadSceneCamera = true;
    view.seconds = weatherSeconds;
    view.light = conditions.GetFogColor();

    double extinction = 0.0;
    for (Precipitation* p : std::initializer_list<Precipitation*>{rain.get(), snow.get(), sleet.get()}) {
        // Precipitation at zero intensity is neither moved nor counted in the extinction.
        if (p->GetIntensity() <= 0.0) continue;
        p->Update(dt, view.camera, wind, down);
        p->SetView(view);
        extinction += p->GetExtinction();
    }
    // Precipitation hides what lies beyond it: the scene fog takes the summed
    // extinction, the sky its inverse. The switch is read each frame, so that
    // it can be changed at run time like any option.
    visibilityEffects = false;
    Configuration::Get("enable-precipitation-visibility-effects", visibilityEffects);
    precipitationFog = visibilityEffects ? extinction : 0.0;
    // An extinction of 0.002 gives a sky fog of 500; the flag lets the sky fog be reset once when
    // precipitation stops, leaving it untouched on later frames.
    if (precipitationFog > 0.0) {
        conditions.SetFog(precipitationFog, conditions.GetFogColor());
        if (sky) sky->SetSkyFog(1.0 / precipitationFog);
        skyFogFromPrecipitation = true;
    } else if (skyFogFromPrecipitation) {
        if (sky) sky->SetSkyFog(0.0);
        skyFogFromPrecipitation = false;
    }

    // The bolt count and the discharging flag are rebuilt from every storm on each step.
    dischargingBolts = 0;
    bool discharging = false;
    for (Thunderstorm* storm : thunderstorms) {
        if (storm->Update(now)) discharging = true;
        dischargingBolts += storm->DischargingCount();
    }
    conditions.SetLightningDischarging(discharging);
}

// The flag makes the next PrepareSortedDrawables run without a deadline, once.
void Atmosphere::FinishCloudPreparation() {
    for (auto& entry : conditions.GetCloudLayers()) entry.second->FinishPreparation(random);
    prepareAllClouds = true;
}

// Disabled layers do not hold up readiness, and with no layers this returns true.
bool Atmosphere::CloudsReady() const {
    for (const auto& entry : conditions.GetCloudLayers())
        if (entry.second->IsEnabled() && !entry.second->IsReady()) return false;
    return true;
}

std::vector<SortedDrawable*> Atmosphere::PrepareSortedDrawables(unsigned int now) {
    const Vector3 camera = GetCameraPosition();
    std::vector<SortedDrawable*> order;
    {
        ProfileSection section("Update clouds");
        const Vector3 lightDirection = sky ? sky->GetDominantLightDirection() : basis.Up();
        const Vector3 lightColor = sky ? sky->GetDirectLightColor() : Vector3(1, 1, 1);
        // The time slice for preparing new clouds, shared by every layer.
        const auto started = std::chrono::steady_clock::now();
        // A slice is a tenth of the time since the last update: 100 ms gives 10, 16 ms gives 1.6,
        // raised to 4, and 500 ms gives 50, capped at 20.
        double sliceMs = kMinimumPreparationMs;
        if (hadCloudUpdate)
            sliceMs = std::clamp(0.1 * std::chrono::duration<double, std::milli>(started - lastCloudUpdate).count(),
                                 kMinimumPreparationMs, kMaximumPreparationMs);
        lastCloudUpdate = started;
        hadCloudUpdate = true;
        const auto deadline = prepareAllClouds ? CloudLayer::Clock::time_point::max()
                                               : started + std::chrono::microseconds(static_cast<long>(sliceMs * 1000.0));
        prepareAllClouds = false;
        for (auto& entry : conditions.GetCloudLayers()) {
            CloudLayer& layer = *entry.second;
            // Layers follow the camera except in still-image mode.
            layer.WrapAround(stillImages ? Vector3() : camera);
            // A still's clouds are lit whole for its own light, never left
            // as an earlier frame lit them.
            if (stillImages && !layer.IsLitWith(lightDirection, lightColor)) layer.RelightEveryCloud();
            layer.UpdateClouds(lightDirection, lightColor, now, lastElapsedSeconds, &random, deadline);
            layer.CollectDrawables(order);
        }
        if (cloudDrawer) {
            CloudDrawer::Frame frame;
            std::copy(cameraMatrix, cameraMatrix + 16, frame.view);
            // Without a camera matrix the view is the identity; indices 0, 5, 10 and 15 form the
            // diagonal.
            if (!cameraSet)
                for (int i = 0; i < 16; ++i) frame.view[i] = (i % 5 == 0) ? 1.0 : 0.0;
            // Without a projection, frame.projection keeps the default value of Frame.
            if (projectionSet) std::copy(projectionMatrix, projectionMatrix + 16, frame.projection);
            frame.camera = camera;
            frame.lightDirection = lightDirection;
            frame.lightColor = lightColor;
            frame.ambientColor = publishedAmbient;
            frame.fogDensity = conditions.GetFogDensity();
            frame.fogColor = conditions.GetFogColor();
            frame.nowMs = now;
            if (sky) {
                double alpha = 1.0;
                // Only colour, depth and density go to the cloud drawer; the alpha is discarded.
                sky->GetHaze(frame.hazeColor, alpha, frame.hazeDepth, frame.hazeDensity);
            }
            cloudDrawer->BeginFrame(frame);
        }
    }
    ProfileSection section("Sort clouds");
    // Clouds, precipitation and lightning: farther first, so nearer ones blend over them.
    for (SortedDrawable* d : sortedDrawables)
        if (d->IsSorted()) order.push_back(d);
    std::vector<std::pair<double, SortedDrawable*>> keyed;
    keyed.reserve(order.size());
    // Squared distance avoids a square root and gives the same order.
    for (SortedDrawable* d : order) keyed.emplace_back((d->GetPosition() - camera).SquaredLength(), d);
    // A stable sort keeps collection order among drawables at equal distance.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    lastSortedCount = keyed.size();
    for (std::size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].second;
    return order;
}

// Null and duplicate entries are ignored; the atmosphere does not own what it keeps here.
void Atmosphere::AddSortedDrawable(SortedDrawable* d) {
    if (d && std::find(sortedDrawables.begin(), sortedDrawables.end(), d) == sortedDrawables.end())
        sortedDrawables.push_back(d);
}

void Atmosphere::RemoveSortedDrawable(SortedDrawable* d) {
    sortedDrawables.erase(std::remove(sortedDrawables.begin(), sortedDrawables.end(), d), sortedDrawables.end());
}

Vector3 Atmosphere::GetCameraPosition() const {
    if (!cameraSet) return {0, 0, 0};
    // Row vectors: the last row is the translation after the rotation of the
    // upper 3x3 (which is orthonormal), so the rotation's transpose undoes it.
    const double* m = cameraMatrix;
    const Vector3 t(m[12], m[13], m[14]);
    return {t.x * m[0] + t.y * m[1] + t.z * m[2], t.x * m[4] + t.y * m[5] + t.z * m[6],
            t.x * m[8] + t.y * m[9] + t.z * m[10]};
}

// Without a sky this gives straight up and returns false.
bool Atmosphere::GetGeometricSunPosition(double& x, double& y, double& z) const {
    const Vector3 v = sky ? sky->GetGeometricSunDirection() : basis.Up();
    x = v.x, y = v.y, z = v.z;
    return sky != nullptr;
}

// With a height of 100000 and a fadeout of 0.5 the range is 50000: at 125000, t = (150000 -
// 125000) / 50000 = 0.5, an even blend; from 150000 up only farColor remains.
Vector3 Atmosphere::SpaceFade(const Vector3& nearColor, const Vector3& farColor) const {
    const double altitude = conditions.GetLocation().altitude;
    if (altitude <= atmosphereHeight) return nearColor;
    const double range = atmosphereHeight * spaceFadeout;
    const double t =
        range > 0.0 ? std::clamp((atmosphereHeight * (1.0 + spaceFadeout) - altitude) / range, 0.0, 1.0) : 0.0;
    return farColor * (1.0 - t) + nearColor * t;
}

bool Atmosphere::GetSunOrMoonPosition(double& x, double& y, double& z) const {
    const Vector3 v = sky ? sky->GetDominantLightDirection() : basis.Up();
    x = v.x, y = v.y, z = v.z;
    return sky != nullptr;
}

bool Atmosphere::GetSunPosition(double& x, double& y, double& z) const {
    const Vector3 v = sky ? sky->GetSunDirection() : basis.Up();
    x = v.x, y = v.y, z = v.z;
    return sky != nullptr;
}

bool Atmosphere::GetMoonPosition(double& x, double& y, double& z) const {
    // Without a sky the moon is placed straight down.
    const Vector3 v = sky ? sky->GetMoonDirection() : -basis.Up();
    x = v.x, y = v.y, z = v.z;
    return sky != nullptr;
}

bool Atmosphere::GetSunOrMoonColor(double& r, double& g, double& b) const {
    if (!sky) {
        r = g = b = 1.0;
        return false;
    }
    // Above the atmosphere the light colour blends toward the configured top colour.
    const Vector3 c = SpaceFade(sky->GetDirectLightColor(), colorAtTop);
    r = c.x, g = c.y, b = c.z;
    return true;
}

bool Atmosphere::GetAmbientColor(double& r, double& g, double& b) const {
    if (!sky) {
        r = g = b = 0.0;
        return false;
    }
    // The ambient fades to black above the atmosphere.
    const Vector3 c = SpaceFade(sky->GetAmbientColor(), Vector3(0, 0, 0));
    r = c.x, g = c.y, b = c.z;
    return true;
}

void Atmosphere::SetHaze(double r, double g, double b, double depth, double density) {
    // The alpha passed to the sky is always 1.
    if (sky) sky->SetHaze(Vector3(r, g, b), 1.0, depth, density);
}

// Without a sky this reports white haze with zero depth and density.
void Atmosphere::GetHaze(double& r, double& g, double& b, double& depth, double& density) const {
    Vector3 color(1, 1, 1);
    double alpha = 1.0;
    depth = 0.0;
    density = 0.0;
    if (sky) sky->GetHaze(color, alpha, depth, density);
    r = color.x, g = color.y, b = color.z;
}

}  // namespace Welkin
