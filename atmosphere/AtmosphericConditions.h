#pragma once

#include "atmosphere/CloudLayer.h"
#include "atmosphere/LocalTime.h"
#include "atmosphere/Location.h"
#include "atmosphere/MillisecondTimer.h"
#include "atmosphere/WindVolume.h"

#include <map>
#include <memory>
#include <vector>

namespace Welkin {

// Precipitation types of the conditions' precipitation map.
enum PrecipitationType { kNoPrecipitation = 0, kRain = 1, kDrySnow = 2, kWetSnow = 3, kSleet = 4 };

// The weather and the observer: where and when, how clear the air is, the wind,
// the cloud layers and the precipitation.
class AtmosphericConditions {
public:
    static constexpr double kMaxPrecipitationIntensity = 20.0;  // mm/h

    AtmosphericConditions();
    virtual ~AtmosphericConditions();

    void SetLocation(const Location& location);
    const Location& GetLocation() const { return location; }

    // Copies the time, marks it changed and remembers the timer's reading.
    void SetTime(const LocalTime& time);
    const LocalTime& GetTime() const { return localTime; }
    const LocalTime& GetLastAppliedTime() const { return lastAppliedTime; }
    void SetLastAppliedTime(const LocalTime& time) { lastAppliedTime = time; timeChanged = false; }
    bool TimeChanged() const { return timeChanged; }
    unsigned int GetTimeSetMilliseconds() const { return timeSetMs; }

    void SetTurbidity(double t) { turbidity = t; }
    double GetTurbidity() const { return turbidity; }
    void SetVisibility(double metres) { visibility = metres; }
    double GetVisibility() const { return visibility; }

    // The timer is not owned; null restores the system clock.
    void SetMillisecondTimer(const MillisecondTimer* timer);
    const MillisecondTimer& GetMillisecondTimer() const { return *timer; }
    unsigned int GetMilliseconds() const { return timer->GetMilliseconds(); }

    void AddWindVolume(const WindVolume& volume) { windVolumes.push_back(volume); }
    void ClearWindVolumes() { windVolumes.clear(); }
    const std::vector<WindVolume>& GetWindVolumes() const { return windVolumes; }
    // The first volume in insertion order that holds the altitude; (0, 0) when none.
    void GetWind(double altitude, double& speed, double& direction) const;

    // Takes ownership; returns the layer's handle (from a counter shared by every
    // conditions object of the process), or 0 for a null layer.
    int AddCloudLayer(std::unique_ptr<CloudLayer> layer);
    bool RemoveCloudLayer(int handle);
    void RemoveAllCloudLayers() { cloudLayers.clear(); }
    CloudLayer* GetCloudLayer(int handle) const;
    const std::map<int, std::unique_ptr<CloudLayer>>& GetCloudLayers() const { return cloudLayers; }

    // Types 1 to 4 set that entry, with the intensity clamped into [0, 20];
    // any other type clears the whole map.
    void SetPrecipitation(int type, double intensity);
    const std::map<int, double>& GetPrecipitation() const { return precipitation; }

    // Fog the sky and precipitation use this frame (density per metre, colour).
    void SetFog(double density, const Vector3& color) { fogDensity = density; fogColor = color; }
    double GetFogDensity() const { return fogDensity; }
    const Vector3& GetFogColor() const { return fogColor; }
    void SetLightningDischarging(bool on) { lightningDischarging = on; }
    bool IsLightningDischarging() const { return lightningDischarging; }

    // Advances the weather by dt seconds: the wind carries every layer, fades run.
    // eastInHost and northInHost are the host-frame unit vectors of east and north.
    void Advance(double dtSeconds, const Vector3& eastInHost, const Vector3& northInHost);

private:
    Location location;
    LocalTime localTime;
    LocalTime lastAppliedTime;
    double turbidity = 2.0;
    double visibility = 30000.0;
    MillisecondTimer defaultTimer;
    const MillisecondTimer* timer = &defaultTimer;
    std::vector<WindVolume> windVolumes;
    std::map<int, std::unique_ptr<CloudLayer>> cloudLayers;
    std::map<int, double> precipitation;
    double fogDensity = 0.0;
    Vector3 fogColor{1.0, 1.0, 1.0};
    bool lightningDischarging = false;
    bool timeChanged = true;
    unsigned int timeSetMs = 0;

    static int nextCloudLayerHandle;
};

}  // namespace Welkin
