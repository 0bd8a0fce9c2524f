// Light states stored with a view or an animation frame, copied into the
// live lights of the current object set.
#pragma once

#include <vector>

#include "SceneRecords.h"

// Only when `stored` has exactly as many entries as `live`: for every stored
// light other than "MainLight" and "HeadLight", the first live light of the
// same name (case-sensitive) takes its on flag, intensity, diffuse and
// specular colour. Returns the indices of the live lights that were given a
// state, for the caller to pass on to their engine lights.
std::vector<std::size_t> ApplyLightStates(std::vector<SceneLight>& live, const std::vector<SceneLight>& stored);
