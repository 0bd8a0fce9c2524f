#pragma once

#include "atmosphere/Vector3.h"

#include <vector>

namespace Welkin {

// Clear-sky solar spectrum at the ground after the simple spectral model of
// Bird and Riordan (SPECTRL2): the direct beam and the diffuse light on a
// horizontal surface at 122 wavelengths from 0.3 to 4.0 um, in W m-2 um-1.
struct SpectrumConditions {
    double zenithAngle = 0.0;    // radians; clamped to 1.5697963 (just under the horizon)
    double turbidity = 2.0;      // Linke-style turbidity of the daylight model
    double altitude = 0.0;       // observer, metres (sets the surface pressure)
    double ozone = 0.35;         // atm-cm
    double waterVapor = 2.5;     // precipitable cm
    double groundAlbedo = 0.3;
    bool nrelAirMass = true;     // Kasten's refraction-corrected air mass; else the secant
    double airMassMultiplier = 1.0;
    double sunDistance = 1.0;    // AU
    double scaleHeight = 8435.0; // metres, for the pressure
};

class SolarSpectrum {
public:
    static std::size_t Size();
    static double Wavelength(std::size_t i);  // um

    // Fills direct (normal incidence) and diffuse (horizontal) irradiance.
    static void Compute(const SpectrumConditions& conditions, std::vector<double>& direct, std::vector<double>& diffuse);

    // CIE 1931 XYZ of a spectrum on the model's wavelengths, weighted by 683/pi
    // lm/W so that the result is the luminance (cd/m2) of a white diffuser lit by it.
    static Vector3 ToXyz(const std::vector<double>& spectrum);

    // Relative air mass for a zenith angle (radians).
    static double AirMass(double zenithAngle, bool nrel);
};

}  // namespace Welkin
