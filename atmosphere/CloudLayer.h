#pragma once

#include "atmosphere/Cloud.h"
#include "atmosphere/Vector3.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Welkin {

class Atmosphere;
class RandomNumberGenerator;
class SortedDrawable;
struct CloudSeedContext;

// A layer of clouds: where it is, how big, how dense, and its fading. The cloud
// kinds (cumulus, stratus, cirrus decks) derive from it and fill it with clouds
// when seeded; the wind moves the layer and its clouds every frame.
class CloudLayer {
public:
    enum FadeMode { kNoFade = 0, kFadeIn = 1, kFadeOut = 2 };

    CloudLayer() = default;
    virtual ~CloudLayer();
    CloudLayer(const CloudLayer&) = delete;
    CloudLayer& operator=(const CloudLayer&) = delete;

    void SetBaseAltitude(double metres) { baseAltitude = metres; }
    void SetThickness(double metres) { thickness = metres; }
    // Extent along z ("length") and along x ("width").
    void SetBaseLength(double metres) { extentZ = metres; }
    void SetBaseWidth(double metres) { extentX = metres; }
    void SetDensity(double coverage) { density = coverage; }
    void SetLayerPosition(double x, double z) { positionX = x; positionZ = z; }
    void SetEnabled(bool on) { enabled = on; }
    void SetFadeFactor(double f) { fadeFactor = f; }
    void SetOpacityFactor(double f) { opacityFactor = f; }

    double GetBaseAltitude() const { return baseAltitude; }
    double GetThickness() const { return thickness; }
    double GetBaseLength() const { return extentZ; }
    double GetBaseWidth() const { return extentX; }
    double GetDensity() const { return density; }
    double GetPositionX() const { return positionX; }
    double GetPositionZ() const { return positionZ; }
    double GetFadeFactor() const { return fadeFactor; }
    double GetOpacityFactor() const { return opacityFactor; }
    bool IsEnabled() const { return enabled; }
    bool IsInfinite() const { return infinite; }
    void SetIsInfinite(bool on) { infinite = on; }

    // The layer-specific preparation; cumulus layers keep the argument.
    virtual void PrepareLayer(int argument) { (void)argument; }
    // Fills the layer with its clouds, drawing through the atmosphere's cloud
    // drawer and wind; false when it made none.
    bool SeedClouds(Atmosphere& atmosphere);
    virtual bool SeedClouds(const CloudSeedContext& context) { (void)context; return false; }

    // Moves the layer and every cloud by a horizontal displacement (host frame).
    virtual void Move(const Vector3& displacement);
    // The sum of every Move since the layer was made: what the wind carried it.
    const Vector3& GetDrift() const { return drift; }
    // Infinite layers: centres the layer on the camera's x and z and brings
    // every cloud that left the box back in on the opposite side.
    virtual void WrapAround(const Vector3& camera);

    // Starts a fade over the given duration, measured on the conditions' timer.
    void FadeIn(unsigned int durationMs, unsigned int nowMs);
    void FadeOut(unsigned int durationMs, unsigned int nowMs);
    // Advances the fade; a finished fade-out disables the layer.
    void UpdateFade(unsigned int nowMs);
    FadeMode GetFadeMode() const { return fadeMode; }

    // Where the light is for the clouds of this layer: the top of the layer's
    // centre plus the layer's diagonal along the direction toward the light.
    Vector3 LightPosition(const Vector3& lightDirection) const;
    using Clock = std::chrono::steady_clock;
    // The drawing pass's share of the frame: fade handed to the clouds, growth
    // steps when due, and at most "cloud-relight-budget" clouds relit (all of
    // them on the first drawn frame, and those whose shape or light changed
    // first). dt in seconds.
    //
    // Clouds seeded with their growth still to come are prepared here until
    // the deadline: built, grown their initial steps, and lit once, one piece
    // of work after another; each is drawn from the frame it is lit, fading
    // in over a second when it was prepared against a deadline. Without a
    // deadline everything waiting is prepared now.
    virtual void UpdateClouds(const Vector3& lightDirection, const Vector3& lightColor, unsigned int nowMs, double dt,
                              RandomNumberGenerator* random, Clock::time_point deadline = Clock::time_point::max());
    // The next UpdateClouds lights every cloud, as on the layer's first frame.
    void RelightEveryCloud() { drawnOnce = false; }
    // True when the clouds were last lit with exactly this light.
    bool IsLitWith(const Vector3& lightDirection, const Vector3& lightColor) const {
        return drawnOnce && lightDirection.Normalized() == litDirection && lightColor == litColor;
    }
    // The relighting pass: every cloud shown now, nothing drawn.
    void RelightAll(const Vector3& lightDirection, const Vector3& lightColor);
    // Relit clouds in the last UpdateClouds (their first lighting included).
    int LastRelitCount() const { return lastRelit; }
    // Grows every cloud still waiting now (each is lit at the next drawing pass).
    void FinishPreparation(RandomNumberGenerator& random);
    // Clouds not yet shown: waiting for their growth or their first lighting.
    std::size_t PendingCount() const;
    // True when every cloud is grown, lit and shown whole (faded in).
    bool IsReady() const;
    // How long a cloud prepared against a deadline takes to fade in.
    static constexpr double kAppearSeconds = 1.0;
    // True when the cloud at index is drawn (grown and lit).
    bool IsShown(std::size_t index) const { return index < shown.size() && shown[index]; }

    // The clouds to draw this frame (none while disabled).
    void CollectDrawables(std::vector<SortedDrawable*>& out) const;
    const std::vector<std::unique_ptr<Cloud>>& GetClouds() const { return clouds; }
    std::size_t GetCloudCount() const { return clouds.size(); }
    void AddCloud(std::unique_ptr<Cloud> cloud);
    void RemoveAllClouds();

    // The fog of a camera inside the layer's clouds; false when it is not inside.
    virtual bool GetFog(const Vector3& camera, double& density, Vector3& color) const {
        (void)camera, (void)density, (void)color;
        return false;
    }

    // Writes each cloud with a shape as "<folder>/NNN.wrl"; false without a folder.
    bool ExportClouds(const std::string& folder) const;
    // The layer's state (placement, fading, clouds' positions) in a binary file.
    bool SaveState(const std::string& path) const;
    bool RestoreState(const std::string& path);

protected:
    // A cloud finished its growth: the kind makes what hangs on its shape.
    virtual void CloudGrown(std::size_t index, RandomNumberGenerator& random) { (void)index, (void)random; }
    // Grows cloud i until it is grown or the deadline passes; true when grown.
    bool GrowCloud(std::size_t index, RandomNumberGenerator& random, Clock::time_point deadline);

    double fadeFactor = 1.0;
    double opacityFactor = 1.0;
    unsigned int fadeDurationMs = 0;
    unsigned int fadeStartMs = 0;
    FadeMode fadeMode = kNoFade;
    double positionX = 0.0;
    double positionZ = 0.0;
    Vector3 drift;
    double extentX = 2000.0;
    double extentZ = 2000.0;
    double baseAltitude = 1000.0;
    double thickness = 700.0;
    double density = 0.5;
    bool enabled = true;
    bool infinite = false;
    std::vector<std::unique_ptr<Cloud>> clouds;
    std::map<std::string, std::unique_ptr<Cloud>> extraObjects;
    unsigned int flags = 0;

    // Relighting bookkeeping.
    Vector3 litDirection;
    Vector3 litColor;
    bool drawnOnce = false;
    std::vector<char> relightDue;
    std::vector<char> shown;      // grown and lit: drawn
    std::vector<double> appear;   // fading in after the preparation, 0 ... 1
    std::size_t relightCursor = 0;
    int relightBudget = 1000;
    bool growthDisabled = true;
    int lastRelit = 0;
};

}  // namespace Welkin
