/*
 * Sky turns the places of the sun and moon into light colours and a sky colour per direction.
 * Update refracts the ephemeris directions and passes them to UpdateBodies. UpdateBodies
 * recomputes each body's light only when its inputs changed and refits the Perez coefficients only
 * when turbidity changed. It then sets the zenith xyY values, the Perez denominators and the tone
 * mapper's adaptation. The getters evaluate the Perez distribution for each body, add the two,
 * tone map and convert to display values. Before the first update, GetDominantLightDirection
 * returns up.
 */
#include "atmosphere/Sky.h"

#include "atmosphere/ColorSpace.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/Ephemeris.h"
#include "atmosphere/Refraction.h"
#include "atmosphere/SolarSpectrum.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

namespace {
constexpr double kPi = 3.14159265;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kDegree = 0.017453292519943295;
constexpr double kTwilightZenith = 1.5697963;
// Lm of a body lit by the full solar irradiance (1905 in the same units): moon
// light is the sunlight at the moon's zenith angle scaled by Lm over this.
constexpr double kSunIlluminanceFactor = 1905.0 * 683.0 / 3.14 * 0.001;

// The clamp keeps acos from giving NaN when rounding pushes the dot product past ±1.
double Angle(const Vector3& a, const Vector3& b) { return std::acos(std::clamp(a.Dot(b), -1.0, 1.0)); }

// Luminance at whole degrees of solar elevation, 0 down to -16.
const double kTwilightTable[17] = {400, 190, 77, 28, 9.4, 2.9, 0.9, 0.3, 0.11, 0.047, 0.021, 0.0092, 0.0031,
                                   0.0022, 0.0019, 0.0018, 0.0018};

// Elevation 0 reads entry 0 and -16 reads entry 16. Anything above 0 or below -16 gives 0.
double TwilightEntry(int elevation) {
    if (elevation > 0 || elevation < -16) return 0.0;
    return kTwilightTable[-elevation] / kPi;
}
}  // namespace

// Each key may override its setting. The sun starts straight up and the moon straight down.
Sky::Sky(const Basis& b) : basis(b) {
    const char* perezKeys[5] = {"perez-a-scale", "perez-b-scale", "perez-c-scale", "perez-d-scale", "perez-e-scale"};
    for (int i = 0; i < 5; ++i) Configuration::Get(perezKeys[i], perezScales[i]);
    Configuration::Get("sunset-X-boost", sunsetBoost[0]);
    Configuration::Get("sunset-Y-boost", sunsetBoost[1]);
    Configuration::Get("sunset-Z-boost", sunsetBoost[2]);
    Configuration::Get("sunset-boost-exponent", sunsetExponent);
    Configuration::Get("twilight-chromaticity-x", twilightX);
    Configuration::Get("twilight-chromaticity-y", twilightY);
    Configuration::Get("twilight-directional-light", twilightDirectional);
    Configuration::Get("sun-luminance-scale", sunLuminanceScale);
    Configuration::Get("moon-luminance-scale", moonLuminanceScale);
    Configuration::Get("moon-brightness-scale", moonBrightnessScale);
    Configuration::Get("atmosphere-scale-height-meters", scaleHeight);
    Configuration::Get("brightness", brightness);
    Configuration::Get("max-skylight-luminance", maxSkylight);
    Configuration::Get("sky-box-gamma", gamma);
    Configuration::Get("sky-box-size", skyBoxSize);
    Configuration::Get("sky-box-y-offset", skyBoxYOffset);
    Configuration::Get("atmosphere-ozone-mass", ozone);
    Configuration::Get("atmosphere-water-vapor-mass", waterVapor);
    Configuration::Get("ground-albedo", groundAlbedo);
    Configuration::Get("air-mass-multiplier", airMassMultiplier);
    std::string airMassModel = "NREL";
    Configuration::Get("air-mass-model", airMassModel);
    // Any model name other than "NREL" selects the other air-mass form.
    nrelAirMass = airMassModel == "NREL";
    Configuration::Get("sky-simple-shader", simpleShader);
    Configuration::Get("default-turbidity", turbidity);
    bodies.sunDirection = bodies.geometricSunDirection = basis.Up();
    bodies.moonDirection = bodies.geometricMoonDirection = -basis.Up();
}

void Sky::SetOvercast(bool on) {
    // The light is marked stale only on a real change, so the next UpdateBodies recomputes it.
    if (on != overcast) lightDirty = true;
    overcast = on;
}

void Sky::SetOvercastBlend(double amount, double factor) {
    if (amount != overcastAmount || factor != overcastFactor) lightDirty = true;
    overcastAmount = amount;
    overcastFactor = factor;
}

// Haze is only stored: it does not mark the light stale.
void Sky::SetHaze(const Vector3& color, double alpha, double depth, double density) {
    hazeColor = color;
    hazeAlpha = alpha;
    hazeDepth = depth;
    hazeDensity = density;
}

void Sky::GetHaze(Vector3& color, double& alpha, double& depth, double& density) const {
    color = hazeColor;
    alpha = hazeAlpha;
    depth = hazeDepth;
    density = hazeDensity;
}

// Interpolates between whole degrees. e = -2.5 gives (28 + 49·0.5)/kPi ≈ 16.7. e = 0.5 mixes the
// 0-degree entry with 0, since entries above 0 are 0.
double Sky::TwilightLuminance(double e) {
    const double lo = std::floor(e), hi = std::ceil(e);
    const double g0 = TwilightEntry(static_cast<int>(lo)), g1 = TwilightEntry(static_cast<int>(hi));
    if (hi == lo) return g0;
    return g0 + (g1 - g0) * (e - lo);
}

double Sky::TwilightWeight(double e) {
    // e = 0 gives 0, e = -1 gives 0.25, and e ≤ -2 gives 1.
    const double w = std::clamp(-0.5 * e, 0.0, 1.0);
    return w * w;
}

double Sky::MoonPhaseFunction(double a) {
    // Symmetric about pi; numerically unstable at both ends, where the limits are 1 and 0.
    a = std::fmod(std::fabs(a), 2.0 * M_PI);
    if (a > M_PI) a = 2.0 * M_PI - a;
    if (a < 1e-9) return 1.0;
    if (M_PI - a < 1e-6) return 0.0;
    const double p = 1.0 - std::tan(a / 2) * std::sin(a / 2) * std::log(1.0 / std::tan(a / 4));
    return std::clamp(p, 0.0, 1.0);
}

double Sky::MoonIlluminance(double distanceKm, double elongation, double elevationDegrees) {
    const double d = distanceKm * 1000.0;
    // A zero, negative or NaN distance gives no moon light.
    if (!(d > 0.0)) return 0.0;
    // Wraps i to a non-negative angle.
    double i = kPi - elongation;
    while (i < 0.0) i += 6.2831853;
    double lm = 435022791840.0 / (3.0 * d * d) * (0.095 * MoonPhaseFunction(elongation) + 1905.0 * MoonPhaseFunction(i)) *
                683.0 / 3.14 * 0.001;
    // Below the horizon the light fades exponentially: at -1 degree it keeps about 0.32.
    if (elevationDegrees < 0.0) lm *= std::exp(1.1247 * elevationDegrees);
    return lm;
}

double Sky::NightSkyLuminance() const {
    // Uses whatever altitudeAttenuation the latest UpdateBodies left.
    return (2e-6 + 1.2e-7 + 3e-8 + 5.1e-8 + 9.1e-9 + 9.1e-10) * 683.0 / 3.14 * altitudeAttenuation * 0.001;
}

// Without an ephemeris the previous directions stay and hasEphemeris stays false, so the moon
// gives no light.
void Sky::Update(const Ephemeris* ephemeris, double observerAltitude) {
    SkyBodies b;
    if (ephemeris) {
        // The sky, the discs and the light follow where the bodies are seen,
        // lifted by the air near the horizon; the geometric places stay at hand.
        b.geometricSunDirection = basis.ToHost(ephemeris->GetSun().direction);
        b.geometricMoonDirection = basis.ToHost(ephemeris->GetMoon().direction);
        b.sunDirection = Refraction::Apply(b.geometricSunDirection, basis.Up());
        b.moonDirection = Refraction::Apply(b.geometricMoonDirection, basis.Up());
        b.sunDistance = ephemeris->GetSunDistance();
        b.moonDistance = ephemeris->GetMoonDistance();
        b.moonElongation = ephemeris->GetMoonPhaseAngle();
        b.hasEphemeris = true;
    } else {
        b.sunDirection = bodies.sunDirection;
        b.moonDirection = bodies.moonDirection;
        b.geometricSunDirection = bodies.geometricSunDirection;
        b.geometricMoonDirection = bodies.geometricMoonDirection;
    }
    UpdateBodies(b, observerAltitude);
}

// The sun distance comes from the bodies of the latest update.
void Sky::ComputeSpectrumXyz(double zenithAngle, double altitude, Vector3& direct, Vector3& ambient) const {
    SpectrumConditions c;
    c.zenithAngle = zenithAngle;
    c.turbidity = turbidity;
    c.altitude = altitude;
    c.ozone = ozone;
    c.waterVapor = waterVapor;
    c.groundAlbedo = groundAlbedo;
    c.nrelAirMass = nrelAirMass;
    c.airMassMultiplier = airMassMultiplier;
    c.sunDistance = bodies.sunDistance;
    c.scaleHeight = scaleHeight;
    std::vector<double> d, s;
    SolarSpectrum::Compute(c, d, s);
    direct = SolarSpectrum::ToXyz(d);
    ambient = SolarSpectrum::ToXyz(s);
}

void Sky::ApplyOvercast(Vector3& c) const {
    if (!overcast) return;
    // Amount 0 leaves the colour as it is; amount 1 scales it by the factor. Amount 0.5 with
    // factor 0.2 gives 0.6 of it.
    c = c * (1.0 - overcastAmount) + c * (overcastAmount * overcastFactor);
}

void Sky::ComputeSunLight(double altitude) {
    const Vector3 up = basis.Up();
    const double y = bodies.sunDirection.Dot(up);
    const double boostPower = std::pow(2.0, sunsetExponent);
    if (y > 0.0) {
        const double theta = std::acos(std::min(1.0, y));
        ComputeSpectrumXyz(theta, altitude, sunDirect, sunAmbient);
        // t is 0 at the zenith and 1 at the horizon. With exponent 1 the power is 2, so at 45
        // degrees t = 0.25.
        const double t = std::pow(theta / kHalfPi, boostPower);
        sunAmbient.x *= 1.0 + t * sunsetBoost[0];
        sunAmbient.y *= 1.0 + t * sunsetBoost[1];
        sunAmbient.z *= 1.0 + t * sunsetBoost[2];
    } else {
        // Below the horizon the spectrum is taken at a fixed zenith angle 0.001 rad short of
        // kHalfPi.
        const double e = std::asin(std::max(-1.0, y)) / kDegree;
        const double g = TwilightLuminance(e);
        ComputeSpectrumXyz(kTwilightZenith, altitude, sunDirect, sunAmbient);
        // XYZ from chromaticity x, y and luminance g: X = g·x/y and Z = g·(1 - x - y)/y.
        const Vector3 twilight(g / twilightY * twilightX, g, g / twilightY * (1.0 - twilightX - twilightY));
        const double w = TwilightWeight(e);
        // As w grows to 1, direct light is scaled by twilightDirectional·g and ambient light
        // becomes the twilight colour.
        sunDirect = sunDirect * (1.0 - w) + sunDirect * (w * twilightDirectional * g);
        sunAmbient = sunAmbient * (1.0 - w) + twilight * w;
        // Below the horizon the full sunset boost applies, as for t = 1 above it.
        sunAmbient.x *= 1.0 + sunsetBoost[0];
        sunAmbient.y *= 1.0 + sunsetBoost[1];
        sunAmbient.z *= 1.0 + sunsetBoost[2];
    }
    ApplyOvercast(sunDirect);
    ApplyOvercast(sunAmbient);
    ++sunComputations;
}

void Sky::ComputeMoonLight(double altitude) {
    const double elevation = 90.0 - moonZenithAngle / kDegree;
    const double lm = bodies.hasEphemeris ? MoonIlluminance(bodies.moonDistance, bodies.moonElongation, elevation) : 0.0;
    Vector3 direct, ambient;
    // The spectrum is computed only when the moon gives light.
    if (lm > 0.0) ComputeSpectrumXyz(moonZenithAngle, altitude, direct, ambient);
    // Moon light is sunlight at the moon's zenith angle scaled by lm over the full-sunlight value.
    const double scale = lm / kSunIlluminanceFactor;
    moonDirect = direct * scale;
    moonAmbient = ambient * scale;
    ApplyOvercast(moonDirect);
    ApplyOvercast(moonAmbient);
    // Kept so that UpdateBodies can tell when the moon illuminance changes.
    lastMoonFactor = lm;
}

// n must be read before the attenuation below is updated.
void Sky::UpdateBodies(const SkyBodies& b, double altitude) {
    const double n = NightSkyLuminance();  // with the attenuation the previous update left
    bodies = b;
    const Vector3 up = basis.Up();
    sunZenithAngle = Angle(up, bodies.sunDirection);
    moonZenithAngle = Angle(up, bodies.moonDirection);

    // Exact comparisons: any change in direction or turbidity, or stale light, recomputes the sun
    // light.
    if (lightDirty || bodies.sunDirection != lastSunDirection || turbidity != lastSunTurbidity) {
        ComputeSunLight(altitude);
        lastSunDirection = bodies.sunDirection;
        lastSunTurbidity = turbidity;
    }
    // The same illuminance ComputeMoonLight computes, found here so a change in distance or phase
    // is noticed.
    const double lm = bodies.hasEphemeris
                          ? MoonIlluminance(bodies.moonDistance, bodies.moonElongation, 90.0 - moonZenithAngle / kDegree)
                          : 0.0;
    if (lightDirty || moonZenithAngle != lastMoonZenith || turbidity != lastMoonTurbidity || lm != lastMoonFactor) {
        ComputeMoonLight(altitude);
        lastMoonZenith = moonZenithAngle;
        lastMoonTurbidity = turbidity;
    }
    lightDirty = false;

    // Refits only when turbidity changed; perezComputations counts the refits.
    if (turbidity != perezTurbidity) {
        perez.Compute(turbidity, perezScales);
        perezTurbidity = turbidity;
        ++perezComputations;
    }

    // Zenith values, kcd/m2.
    const double sunSum = sunAmbient.x + sunAmbient.y + sunAmbient.z;
    // Chromaticity x, y of the ambient light; with no light both fall back to 0.2.
    sunZenith[0] = sunSum > 0.0 ? sunAmbient.x / sunSum : 0.2;
    sunZenith[1] = sunSum > 0.0 ? sunAmbient.y / sunSum : 0.2;
    const double moonSum = moonAmbient.x + moonAmbient.y + moonAmbient.z;
    moonZenith[0] = moonSum > 0.0 ? moonAmbient.x / moonSum : 0.2;
    moonZenith[1] = moonSum > 0.0 ? moonAmbient.y / moonSum : 0.2;
    // At an altitude of one scale height the attenuation is e^-1 ≈ 0.37. Negative altitudes are
    // clamped to 1.
    altitudeAttenuation = std::clamp(std::exp(-altitude / scaleHeight), 0.0, 1.0);
    // The night sky luminance is added only to the sun's part.
    sunZenith[2] = (n + 0.001 * sunAmbient.y) * altitudeAttenuation;
    moonZenith[2] = 0.001 * moonBrightnessScale * moonAmbient.y * altitudeAttenuation;

    // Perez denominators F(0, theta_body).
    const PerezCoefficients* coefficients[3] = {&perez.x, &perez.y, &perez.luminance};
    for (int i = 0; i < 3; ++i) {
        // F at the zenith with gamma set to the body's zenith angle, so PartXyy returns exactly
        // the zenith values when looking straight up.
        sunDenominator[i] = coefficients[i]->F(1.0, sunZenithAngle, std::cos(sunZenithAngle));
        moonDenominator[i] = coefficients[i]->F(1.0, moonZenithAngle, std::cos(moonZenithAngle));
    }

    // Adaptation to the zenith, both bodies together, in cd/m2.
    const Vector3 zenithXyz = ColorSpace::XyyToXyz(sunZenith[0], sunZenith[1], sunZenith[2]) +
                              ColorSpace::XyyToXyz(moonZenith[0], moonZenith[1], moonZenith[2]);
    // kcd/m2 to cd/m2.
    toneMapper.Adapt(zenithXyz * 1000.0, brightness);
    updated = true;
}

Vector3 Sky::ToDisplay(const Vector3& xyz) const { return ColorSpace::ToDisplayRange(ColorSpace::XyzToRgb(xyz), gamma); }

Vector3 Sky::GetDominantLightDirection() const {
    if (!updated) return basis.Up();
    // On a tie, including both being zero, the moon's direction is chosen.
    return moonDirect.SquaredLength() < sunDirect.SquaredLength() ? bodies.sunDirection : bodies.moonDirection;
}

Vector3 Sky::GetDirectLightColor() const {
    // Each body is tone mapped on its own and the results are added.
    const Vector3 xyz = toneMapper.Map(sunDirect * sunLuminanceScale) + toneMapper.Map(moonDirect * moonLuminanceScale);
    return ToDisplay(xyz);
}

Vector3 Sky::GetAmbientColor() const {
    Vector3 sun = sunAmbient * sunLuminanceScale;
    // The night sky in kcd/m2 is scaled by 1000 like the other terms.
    sun.y += 1000.0 * NightSkyLuminance();
    Vector3 xyz = toneMapper.Map(sun) + toneMapper.Map(moonAmbient * moonLuminanceScale);
    // Each channel is capped before conversion, and only the display luminance is kept as a grey.
    xyz.x = std::min(xyz.x, maxSkylight);
    xyz.y = std::min(xyz.y, maxSkylight);
    xyz.z = std::min(xyz.z, maxSkylight);
    const double g = ToDisplay(xyz).y;
    return {g, g, g};
}

Vector3 Sky::PartXyy(const Part& part, double cosTheta, const Vector3& v) const {
    const double cosGamma = std::clamp(v.Dot(part.direction), -1.0, 1.0);
    const double gamma = std::acos(cosGamma);
    const double fx = perez.x.F(cosTheta, gamma, cosGamma);
    const double fy = perez.y.F(cosTheta, gamma, cosGamma);
    const double fY = perez.luminance.F(cosTheta, gamma, cosGamma);
    // Each channel is the zenith value times F over F at the zenith.
    Vector3 xyY(part.zenith[0] * fx / part.denominator[0], part.zenith[1] * fy / part.denominator[1],
                part.zenith[2] * fY / part.denominator[2]);
    return ApplyOvercastDistribution(xyY, part.zenith, cosTheta);
}

Vector3 Sky::ApplyOvercastDistribution(const Vector3& xyY, const double* zenith, double cosTheta) const {
    Vector3 r = xyY;
    if (overcast) {
        const double a = overcastAmount;
        // The overcast luminance goes from the zenith value overhead to a third of it at the
        // horizon, blended by the amount, and the chromaticity moves toward a fixed point.
        r.z = (1.0 + 2.0 * cosTheta) / 3.0 * zenith[2] * a + (1.0 - a) * r.z;
        r.x = (1.0 - a) * r.x + a * 0.31;
        r.y = (1.0 - a) * r.y + a * 0.316;
    }
    // Negative luminance is clamped to 0.
    r.z = std::max(0.0, r.z);
    return r;
}

Vector3 Sky::GetSkyXyz(const Vector3& direction) const {
    const Vector3 v = direction.Normalized();
    const double cosTheta = v.Dot(basis.Up());
    const Part sun{sunZenith, sunDenominator, bodies.sunDirection};
    const Part moon{moonZenith, moonDenominator, bodies.moonDirection};
    const Vector3 s = PartXyy(sun, cosTheta, v), m = PartXyy(moon, cosTheta, v);
    // Y is scaled from kcd/m2 to cd/m2.
    const Vector3 sunXyz = ColorSpace::XyyToXyz(s.x, s.y, s.z * 1000.0);
    const Vector3 moonXyz = ColorSpace::XyyToXyz(m.x, m.y, m.z * 1000.0);
    // The simple sky shows only the body with the brighter zenith.
    if (simpleShader) return sunZenith[2] >= moonZenith[2] ? sunXyz : moonXyz;
    return sunXyz + moonXyz;
}

Vector3 Sky::GetSkyColor(const Vector3& direction) const { return ToDisplay(toneMapper.Map(GetSkyXyz(direction))); }

Vector3 Sky::GetHorizonColor(const Vector3& viewForward, double fieldOfView) const {
    const Vector3 up = basis.Up();
    // The view heading is flattened onto the horizontal plane. Looking straight up or down falls
    // back to north.
    Vector3 forward = viewForward - up * viewForward.Dot(up);
    if (forward.SquaredLength() < 1e-12) forward = basis.North();
    forward = forward.Normalized();
    const Vector3 side = forward.Cross(up).Normalized();  // to the right of the heading
    // An offset of 0 gives no dip, so the samples lie on the horizon.
    const double dip = std::atan2(skyBoxYOffset, skyBoxSize / 2.0);
    Vector3 sum;
    for (int i = 0; i < 8; ++i) {
        // Eight samples spread evenly from -fieldOfView/2 at i = 0 to +fieldOfView/2 at i = 7.
        const double a = -fieldOfView / 2.0 + i * fieldOfView / 7.0;
        const Vector3 horizontal = forward * std::cos(a) + side * std::sin(a);
        // Each sample is tilted below the horizontal by the dip.
        const Vector3 direction = horizontal * std::cos(dip) - up * std::sin(dip);
        sum += GetSkyXyz(direction);
    }
    // The samples are averaged before tone mapping.
    return ToDisplay(toneMapper.Map(sum * (1.0 / 8.0)));
}

}  // namespace Welkin
