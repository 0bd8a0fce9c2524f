// Picking a light with a click: the light whose direction from the camera is
// closest to the ray through the clicked point, within a narrow cone.
#pragma once

#include <string>
#include <vector>

#include "NavigationMath.h"

struct LightPickCandidate {
    int index = -1;               // the light's index in its object set
    std::string name;
    unsigned type = 0;            // 1: directional
    bool hasEngineLight = false;  // lights that are not drawn cannot be picked
    Vec3 position;                // derived (world) position of its engine light
};

// The candidate with the smallest angle between the ray direction and the
// direction from the camera to the light, when that angle lies strictly
// between 0 and fieldOfView / 20; directional lights, "MainLight" and lights
// without an engine light never count. Returns the candidate's index, or -1.
int PickLight(const Vec3& camera, const Vec3& rayDirection, const std::vector<LightPickCandidate>& lights,
              double fieldOfView);
