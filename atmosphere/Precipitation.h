#pragma once

#include "atmosphere/BackendExports.h"
#include "atmosphere/DefaultRandomNumberGenerator.h"
#include "atmosphere/ParticleVolume.h"
#include "atmosphere/SortedDrawable.h"
#include "atmosphere/Vector3.h"

#include <string>
#include <vector>

namespace Welkin {

class WeatherDrawer;

// How the camera sees the particles this frame (host frame).
struct PrecipitationView {
    Vector3 camera;
    Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, -1};
    double pixelAngle = 0.001;      // radians covered by one pixel
    double frameSeconds = 1.0 / 30;  // the last frame's duration (already clamped)
    Vector3 cameraVelocity;         // metres per second
    double seconds = 0.0;           // running time, for flutter and spin
    Vector3 light{1, 1, 1};         // colour of the light the particles show
};

// Rain, snow or sleet: a volume of particles around the camera whose number
// follows the intensity (millimetres per hour). Each kind shares its particle
// budget among its size classes and knows how far one sees through it.
class Precipitation : public SortedDrawable {
public:
    struct SizeClass {
        double size = 0.0;       // drop diameter or flake class, millimetres
        double weight = 0.0;     // share of the particles (unnormalised)
        double fallSpeed = 0.0;  // metres per second
        int particles = 0;
    };

    ~Precipitation() override;

    // Clamps into [0, "-max-intensity"]; an unchanged value keeps the last
    // results; 0 gives extinction 0 and leaves the particle counts alone.
    virtual void SetIntensity(double intensity);
    void Draw() override;

    double GetIntensity() const { return intensity; }
    double GetMaxIntensity() const { return maxIntensity; }
    // Extinction coefficient of the air with this precipitation, per metre.
    double GetExtinction() const { return extinction; }
    const std::vector<SizeClass>& GetSizeClasses() const { return classes; }
    int GetParticleTotal() const;
    int GetMaxParticles() const { return maxParticles; }
    int GetMaxRenderedParticles() const { return maxRendered; }
    double GetNearClip() const { return nearClip; }
    const ParticleVolume& GetVolume() const { return volume; }
    const std::string& GetKeyPrefix() const { return prefix; }

    // Drops every particle and forgets the intensity: the next SetIntensity
    // scatters them anew round the origin, as on the first frame.
    void Restart();

    // Moves the particles by the wind and their fall over dt (at most 0.05 s)
    // and keeps them around the camera.
    void Update(double dtSeconds, const Vector3& camera, const Vector3& wind, const Vector3& down);

    // The quads (four vertices each) of the particles drawn this frame: at most
    // "-max-rendered-particles", none nearer than "-near-clip".
    virtual void AppendQuads(const PrecipitationView& view, std::vector<WelkinVertex>& out) const = 0;
    // Particles the last Draw handed to the drawer.
    int GetLastDrawnCount() const { return lastDrawn; }

    void SetDrawer(WeatherDrawer* d) { drawer = d; }
    // The generator new particles are scattered with: the atmosphere's own
    // (not owned); without one, a generator of this object's own.
    void SetRandom(RandomNumberGenerator* r) { random = r; }
    void SetView(const PrecipitationView& v) { view = v; }

    // SortedDrawable: around the camera, drawn last (nearest).
    bool IsSorted() const override { return intensity > 0.0; }
    Vector3 GetPosition() const override { return view.camera; }

    static constexpr double kMaxStepSeconds = 0.05;

protected:
    // prefix: the key prefix ("rain", "snow", "sleet"); defaults for the keys.
    Precipitation(const std::string& prefix, double defaultMaxIntensity, double defaultRadius);

    // Fills the size classes (size, weight, fall speed) for intensity r > 0 and
    // returns the extinction coefficient per metre.
    virtual double ComputeSizeClasses(double r, std::vector<SizeClass>& out) const = 0;
    // Pictures a particle can show (variants drawn at random per particle).
    virtual int VariantCount() const { return 1; }
    // Which drawer texture the quads use.
    virtual int TextureKind() const = 0;
    // Forgets the cached results, so that the next SetIntensity recomputes them.
    void Invalidate() { lastIntensity = -1.0; }

    std::string prefix;
    double maxIntensity;
    static constexpr int kMaximumParticles = 1000000;
    int maxParticles = 100000;
    int maxRendered = 3000;
    double nearClip = 0.1;
    double radius;
    double visibilityMultiplier = 1.0;

    std::vector<SizeClass> classes;
    ParticleVolume volume;
    PrecipitationView view;
    Vector3 windVelocity;
    Vector3 downDirection{0, -1, 0};

private:
    double intensity = 0.0;
    double lastIntensity = -1.0;
    double extinction = 0.0;
    double lastExtinction = 0.0;
    WeatherDrawer* drawer = nullptr;
    RandomNumberGenerator* random = nullptr;
    DefaultRandomNumberGenerator ownRandom;
    int lastDrawn = 0;
    mutable std::vector<WelkinVertex> scratch;
};

}  // namespace Welkin
