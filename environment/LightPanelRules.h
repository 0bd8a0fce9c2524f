// The numbers of the light panel: intensity on a 0–200 slider (1 shows as
// 67), colours as bytes, and the wire sphere that marks a selected lamp.
#pragma once

#include <array>
#include <vector>

#include "SceneRecords.h"

constexpr double kIntensitySliderScale = 66.666;
constexpr int kIntensitySliderMaximum = 200;

int SliderFromIntensity(float intensity);
float IntensityFromSlider(int value);

// A colour channel (nominally 0 to 1) as the picker's byte: ⌊c × 255⌋ taken
// modulo 256; a channel that is not a number shows as 0.
int ColourByte(float channel);

struct GizmoSegment {
    Vector3f from, to;
};

// The marker of a light at `centre`: a sphere of radius 0.1 drawn as the five
// rings of latitude 30° … 150° (twelve segments each) and the twelve
// meridians (six segments each), 132 segments in that order.
std::vector<GizmoSegment> GizmoSphereSegments(const Vector3f& centre);
