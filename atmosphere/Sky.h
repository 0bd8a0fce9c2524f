#pragma once

#include "atmosphere/Basis.h"
#include "atmosphere/PerezModel.h"
#include "atmosphere/ToneMapper.h"
#include "atmosphere/Vector3.h"

#include <map>
#include <vector>

namespace Welkin {

class Ephemeris;

// What the sky needs to know about the sun and moon, in the host frame.
struct SkyBodies {
    Vector3 sunDirection{0, 1, 0};    // as seen: lifted by refraction near the horizon
    Vector3 moonDirection{0, -1, 0};
    Vector3 geometricSunDirection{0, 1, 0};   // without refraction
    Vector3 geometricMoonDirection{0, -1, 0};
    double sunDistance = 1.0;         // AU
    double moonDistance = 384400.0;   // km
    double moonElongation = 0.0;      // radians, [0, 2 pi)
    bool hasEphemeris = false;        // without one the moon gives no light
};

// The computing half of the sky: light of sun and moon from the solar spectrum
// model with twilight and sunset colouring, the analytic daylight distribution
// over the sky dome, and the eye's adaptation that maps it all to the display.
//
// Units: direct and ambient colours are CIE XYZ in cd/m2 (the luminance of a
// white diffuser under that light); zenith luminances are in kcd/m2.
class Sky {
public:
    explicit Sky(const Basis& basis = Basis());
    virtual ~Sky() = default;

    // Per-frame update from the ephemeris (null: no moon light) at an observer altitude.
    virtual void Update(const Ephemeris* ephemeris, double observerAltitude);
    void UpdateBodies(const SkyBodies& bodies, double observerAltitude);

    virtual void SetTurbidity(double t) { turbidity = t; }
    double GetTurbidity() const { return turbidity; }
    virtual void SetOvercast(bool on);
    virtual void SetOvercastBlend(double amount, double factor);
    virtual void SetSkyFog(double density) { skyFog = density; }
    double GetSkyFog() const { return skyFog; }
    virtual void SetHaze(const Vector3& color, double alpha, double depth, double density);
    virtual void GetHaze(Vector3& color, double& alpha, double& depth, double& density) const;

    // Light queries (host frame, display-range colours).
    Vector3 GetDominantLightDirection() const;
    Vector3 GetSunDirection() const { return bodies.sunDirection; }
    Vector3 GetMoonDirection() const { return bodies.moonDirection; }
    // The same without atmospheric refraction (where the body really is).
    Vector3 GetGeometricSunDirection() const { return bodies.geometricSunDirection; }
    Vector3 GetGeometricMoonDirection() const { return bodies.geometricMoonDirection; }
    double GetMoonElongation() const { return bodies.moonElongation; }
    Vector3 GetDirectLightColor() const;   // r, g, b (alpha 1)
    Vector3 GetAmbientColor() const;       // grey r = g = b (alpha 1)

    // Sky luminance toward a direction, XYZ in cd/m2 (sun and moon parts summed).
    Vector3 GetSkyXyz(const Vector3& direction) const;
    // Display colour of the sky toward a direction.
    Vector3 GetSkyColor(const Vector3& direction) const;
    // Average colour along the horizon across the field of view (radians) around
    // the view's heading, as the cloud and precipitation fog use it.
    Vector3 GetHorizonColor(const Vector3& viewForward, double fieldOfView) const;

    // Pieces of the model, exposed for the shaders and for tests.
    static double TwilightLuminance(double elevationDegrees);   // G, cd/m2
    static double TwilightWeight(double elevationDegrees);      // w
    static double MoonPhaseFunction(double angle);              // P(a)
    // Lm: moon illuminance factor from distance (km), elongation and elevation.
    static double MoonIlluminance(double distanceKm, double elongation, double elevationDegrees);
    double NightSkyLuminance() const;  // N, kcd/m2

    Vector3 ToDisplay(const Vector3& xyzDisplayRelative) const;

    const PerezModel& GetPerez() const { return perez; }
    long GetPerezComputations() const { return perezComputations; }
    long GetSunLightComputations() const { return sunComputations; }
    const ToneMapper& GetToneMapper() const { return toneMapper; }
    const Vector3& GetSunDirectXyz() const { return sunDirect; }
    const Vector3& GetSunAmbientXyz() const { return sunAmbient; }
    const Vector3& GetMoonDirectXyz() const { return moonDirect; }
    const Vector3& GetMoonAmbientXyz() const { return moonAmbient; }
    double GetSunZenithLuminance() const { return sunZenith[2]; }    // kcd/m2
    double GetMoonZenithLuminance() const { return moonZenith[2]; }  // kcd/m2
    double GetAltitudeAttenuation() const { return altitudeAttenuation; }
    bool HasUpdated() const { return updated; }
    double GetDisplayGamma() const { return gamma; }
    // What the sky shader needs: zenith x, y, Y (kcd/m2) and the Perez
    // denominators F(0, theta) for x, y, Y of each body.
    const double* GetSunZenith() const { return sunZenith; }
    const double* GetMoonZenith() const { return moonZenith; }
    const double* GetSunDenominator() const { return sunDenominator; }
    const double* GetMoonDenominator() const { return moonDenominator; }
    bool IsOvercast() const { return overcast; }
    double GetOvercastAmount() const { return overcastAmount; }
    double GetOvercastFactor() const { return overcastFactor; }
    bool UsesSimpleShader() const { return simpleShader; }
    void UseSimpleShader(bool on) { simpleShader = on; }
    const Basis& GetBasis() const { return basis; }

private:
    struct Part {
        const double* zenith;       // x, y, Y
        const double* denominator;  // F(0, theta_body) for x, y, Y
        Vector3 direction;
    };
    void ComputeSunLight(double observerAltitude);
    void ComputeMoonLight(double observerAltitude);
    void ComputeSpectrumXyz(double zenithAngle, double observerAltitude, Vector3& direct, Vector3& ambient) const;
    void ApplyOvercast(Vector3& c) const;
    Vector3 PartXyy(const Part& part, double cosTheta, const Vector3& direction) const;  // x, y, Y (kcd)
    Vector3 ApplyOvercastDistribution(const Vector3& xyY, const double* zenith, double cosTheta) const;

    Basis basis;
    SkyBodies bodies;
    bool updated = false;

    // Configuration.
    double perezScales[5] = {1, 1, 1, 1, 1};
    double sunsetBoost[3] = {0, 0, 0};
    double sunsetExponent = 3.0;
    double twilightX = 0.25, twilightY = 0.25, twilightDirectional = 0.1;
    double sunLuminanceScale = 0.5, moonLuminanceScale = 0.5, moonBrightnessScale = 0.1;
    double scaleHeight = 8435.0, brightness = 0.8, maxSkylight = 1.0, gamma = 2.2;
    double skyBoxSize = 1000.0, skyBoxYOffset = 0.0;
    double ozone = 0.35, waterVapor = 2.5, groundAlbedo = 0.3, airMassMultiplier = 1.0;
    bool nrelAirMass = true, simpleShader = false;

    double turbidity = 2.0;
    bool overcast = false;
    double overcastAmount = 1.0, overcastFactor = 0.2;
    Vector3 hazeColor{1, 1, 1};
    double hazeAlpha = 1.0, hazeDepth = 0.0, hazeDensity = 0.0, skyFog = 0.0;

    // Caches: recomputed only when their inputs change.
    double perezTurbidity = -1.0;
    long perezComputations = 0;
    Vector3 lastSunDirection{0, 0, 0};
    double lastSunTurbidity = -1.0, lastMoonTurbidity = -1.0, lastMoonZenith = -10.0;
    double lastMoonFactor = -1.0;
    bool lightDirty = true;
    long sunComputations = 0;

    PerezModel perez;
    Vector3 sunDirect, sunAmbient, moonDirect, moonAmbient;
    double sunZenithAngle = 0.0, moonZenithAngle = 0.0;
    double sunZenith[3] = {0.2, 0.2, 0.0}, moonZenith[3] = {0.2, 0.2, 0.0};  // x, y, Y
    double sunDenominator[3] = {1, 1, 1}, moonDenominator[3] = {1, 1, 1};
    double altitudeAttenuation = 1.0;
    ToneMapper toneMapper;
};

}  // namespace Welkin
