/*
 * Builds, on first use, a read-only table from embedded CSV data: each model wavelength with its
 * extraterrestrial irradiance and absorption coefficients, plus CIE weights folded onto those
 * wavelengths. Compute turns the conditions into air masses, then for each wavelength multiplies
 * transmittances into a direct beam and sums Rayleigh, aerosol and ground-reflected diffuse parts.
 * ToXyz dots a spectrum on the same wavelengths with the folded weights.
 */
#include "atmosphere/SolarSpectrum.h"

#include "atmosphere/CsvTable.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

extern const char* const kSpectrl2Csv;
extern const char* const kCie1931Csv;

namespace {
// Just under pi/2, so the cosine of the clamped zenith stays near 0.001 and positive.
constexpr double kMaxZenith = 1.5697963;

struct SpectralTable {
    std::vector<double> wavelength, extraterrestrial, water, ozone, mixedGas;
    // Colour-matching functions folded onto the model's wavelengths: the spectrum
    // is taken as linear between its samples and integrated against the 1 nm CIE
    // table, so each model sample gets one weight per tristimulus value.
    std::vector<double> weightX, weightY, weightZ;
};

const SpectralTable& Table() {
    static const SpectralTable table = [] {
        SpectralTable t;
        const CsvTable csv(kSpectrl2Csv);
        for (std::size_t i = 0; i < csv.Rows(); ++i) {
            t.wavelength.push_back(csv.Number(i, 0));
            t.extraterrestrial.push_back(csv.Number(i, 1));
            t.water.push_back(csv.Number(i, 2));
            t.ozone.push_back(csv.Number(i, 3));
            t.mixedGas.push_back(csv.Number(i, 4));
        }
        const std::size_t n = t.wavelength.size();
        t.weightX.assign(n, 0.0);
        t.weightY.assign(n, 0.0);
        t.weightZ.assign(n, 0.0);
        const CsvTable cie(kCie1931Csv);
        // 683 / pi × 0.001 = 0.2174. The CIE table is sampled every 1 nm, which is 0.001 um,
        // matching the spectrum's per-um units.
        const double scale = 683.0 / 3.14159265 * 0.001;  // lm/W, per sr, 1 nm in um
        for (std::size_t j = 0; j < cie.Rows(); ++j) {
            // CIE wavelengths are in nm and are converted to um to compare with the model.
            const double lambda = cie.Number(j, 0) * 0.001;
            if (lambda < t.wavelength.front() || lambda > t.wavelength.back()) continue;
            const std::size_t hi = std::upper_bound(t.wavelength.begin(), t.wavelength.end(), lambda) - t.wavelength.begin();
            // upper_bound returns n for the last wavelength, so k1 is clamped. For samples at 0.50
            // and 0.51 and a lambda of 0.504, f is 0.4, giving 60% of the weight to 0.50 and 40%
            // to 0.51.
            const std::size_t k1 = std::min(hi, n - 1), k0 = k1 - 1;
            const double f = (lambda - t.wavelength[k0]) / (t.wavelength[k1] - t.wavelength[k0]);
            const double cmf[3] = {cie.Number(j, 1), cie.Number(j, 2), cie.Number(j, 3)};
            std::vector<double>* w[3] = {&t.weightX, &t.weightY, &t.weightZ};
            for (int c = 0; c < 3; ++c) {
                (*w[c])[k0] += (1.0 - f) * cmf[c] * scale;
                (*w[c])[k1] += f * cmf[c] * scale;
            }
        }
        return t;
    }();
    return table;
}

// Transmittances and scattering terms of one wavelength for one air mass.
struct Terms {
    double rayleigh, aerosol, water, ozone, mixed, aerosolAbsorption, aerosolScattering;
};

Terms Evaluate(const SpectralTable& t, std::size_t i, double m, double mPressure, double mOzone,
               const SpectrumConditions& c, double beta, double alpha) {
    const double l = t.wavelength[i];
    const double l2 = l * l;
    Terms r;
    // The Rayleigh depth per pressure-scaled air mass at 0.5 um is 1 / (0.0625 × 110.3) = 0.145.
    r.rayleigh = std::exp(-mPressure / (l2 * l2 * (115.6406 - 1.335 / l2)));
    // Aerosol optical depth follows the Angstrom law, beta × l^(-alpha).
    const double tauA = beta * std::pow(l, -alpha);
    r.aerosol = std::exp(-tauA * m);
    const double aw = t.water[i] * c.waterVapor * m;
    r.water = std::exp(-0.2385 * aw / std::pow(1.0 + 20.07 * aw, 0.45));
    r.ozone = std::exp(-t.ozone[i] * c.ozone * mOzone);
    const double au = t.mixedGas[i] * mPressure;
    r.mixed = std::exp(-1.41 * au / std::pow(1.0 + 118.93 * au, 0.45));
    const double lnRatio = std::log(l / 0.4);
    // The albedo peaks at 0.945 at 0.4 um and falls off with log wavelength.
    const double omega = 0.945 * std::exp(-0.095 * lnRatio * lnRatio);  // single-scattering albedo
    // Splits the aerosol depth into an absorbed part (1 - omega) and a scattered part (omega).
    r.aerosolAbsorption = std::exp(-(1.0 - omega) * tauA * m);
    r.aerosolScattering = std::exp(-omega * tauA * m);
    return r;
}
}  // namespace

std::size_t SolarSpectrum::Size() { return Table().wavelength.size(); }

double SolarSpectrum::Wavelength(std::size_t i) { return Table().wavelength.at(i); }

double SolarSpectrum::AirMass(double zenith, bool nrel) {
    zenith = std::clamp(zenith, 0.0, kMaxZenith);
    const double cosZ = std::cos(zenith);
    if (nrel) {
        const double degrees = zenith * 57.29577951;
        // At the zenith this gives 0.9995. At the clamp (89.94 degrees) it gives about 36, where
        // the plain secant reaches 1000.
        return 1.0 / (cosZ + 0.15 * std::pow(93.885 - degrees, -1.253));
    }
    return 1.0 / std::max(cosZ, 1e-3);
}

void SolarSpectrum::Compute(const SpectrumConditions& c, std::vector<double>& direct, std::vector<double>& diffuse) {
    const SpectralTable& t = Table();
    const std::size_t n = t.wavelength.size();
    direct.assign(n, 0.0);
    diffuse.assign(n, 0.0);

    const double zenith = std::clamp(c.zenithAngle, 0.0, kMaxZenith);
    const double cosZ = std::cos(zenith);
    const double m = AirMass(zenith, c.nrelAirMass) * c.airMassMultiplier;
    // At 1000 m the ratio is exp(-0.1186) = 0.888. Negative altitudes count as sea level.
    const double pressureRatio = std::exp(-std::max(0.0, c.altitude) / c.scaleHeight);
    const double mPressure = m * pressureRatio;
    const double ozoneHeight = 22.0 / 6370.0;  // ozone layer at 22 km
    // This is 1.0 overhead and about 12 at the horizon, so the ozone path stays finite.
    const double mOzone = (1.0 + ozoneHeight) / std::sqrt(cosZ * cosZ + 2.0 * ozoneHeight);
    // Aerosol optical depth from turbidity (Angstrom law, coefficients of the daylight model).
    const double beta = std::max(0.0, 0.04608365822050 * c.turbidity - 0.04586025928522);
    const double alpha = 1.3;
    const double distanceFactor = 1.0 / (c.sunDistance * c.sunDistance);

    // Forward-scattering fraction of the aerosols, asymmetry 0.65.
    const double alg = std::log(1.0 - 0.65);
    const double afs = alg * (1.459 + alg * (0.1595 + alg * 0.4129));
    const double bfs = alg * (0.0783 + alg * (-0.3824 - alg * 0.5874));
    const double fs = 1.0 - 0.5 * std::exp((afs + bfs * cosZ) * cosZ);
    const double fsp = 1.0 - 0.5 * std::exp((afs + bfs / 1.8) / 1.8);  // at air mass 1.8

    for (std::size_t i = 0; i < n; ++i) {
        const double h0 = t.extraterrestrial[i] * distanceFactor;
        const Terms a = Evaluate(t, i, m, mPressure, mOzone, c, beta, alpha);
        // This is direct normal irradiance; cosZ enters only the diffuse terms.
        const double id = h0 * a.rayleigh * a.aerosol * a.water * a.ozone * a.mixed;
        const double common = h0 * cosZ * a.ozone * a.mixed * a.water * a.aerosolAbsorption;
        // Half of the Rayleigh-scattered light is taken as going downward.
        const double ir = common * (1.0 - std::pow(a.rayleigh, 0.95)) * 0.5;
        const double ia = common * std::pow(a.rayleigh, 1.5) * (1.0 - a.aerosolScattering) * fs;
        // Sky reflectance for the ground-sky multiple reflections, at air mass 1.8.
        const Terms p = Evaluate(t, i, 1.8, 1.8 * pressureRatio, 1.8, c, beta, alpha);
        const double rs = p.ozone * p.water * p.aerosolAbsorption *
                          (0.5 * (1.0 - p.rayleigh) + (1.0 - fsp) * p.rayleigh * (1.0 - p.aerosolScattering));
        // This sums the repeated ground-sky bounces as a geometric series, 1 / (1 - rs × albedo).
        const double ig = (id * cosZ + ir + ia) * rs * c.groundAlbedo / (1.0 - rs * c.groundAlbedo);
        double is = ir + ia + ig;
        const double l = t.wavelength[i];
        // The factor is 1 at 0.45 um and 0.746 at 0.3 um.
        if (l <= 0.45) is *= std::pow(l + 0.55, 1.8);  // short-wave correction of the diffuse part
        direct[i] = id;
        diffuse[i] = is;
    }
}

Vector3 SolarSpectrum::ToXyz(const std::vector<double>& s) {
    const SpectralTable& t = Table();
    Vector3 xyz;
    // Samples past the shorter length are ignored.
    const std::size_t n = std::min(s.size(), t.wavelength.size());
    for (std::size_t i = 0; i < n; ++i) {
        xyz.x += s[i] * t.weightX[i];
        xyz.y += s[i] * t.weightY[i];
        xyz.z += s[i] * t.weightZ[i];
    }
    return xyz;
}

}  // namespace Welkin
