// How the background panel's sliders show the stored values and turn a
// slider position back into one. The stored value is the truth; a slider only
// shows a rounded image of it.
#pragma once

// Wind: 0..100 on the slider, twice that in metres per second.
float SliderToWindSpeed(int position);
int WindSpeedToSlider(float windSpeed);

// Sun-light brightness (-0.5..1) and contrast (0..1): a hundredth per step.
float SliderToSunLightValue(int position);
int SunLightValueToSlider(float value);

// Fog density on a logarithmic slider: position 0 is 1e-7, position 100 is 1.
double SliderToFogDensity(int position);
int FogDensityToSlider(double density);

// The stored fog density brought into the slider's span [1e-7, 1] (NaN: the
// thinnest fog).
double ClampFogDensity(double density);
