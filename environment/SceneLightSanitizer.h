// Light records as packages deliver them can be broken (a range of zero, a
// colour of NaN, a spot cone of nothing or more than a half sphere). Before
// an engine light is made from a record, the record is brought back into
// the range the engine and the shaders can use; each repair is named so that
// it can be logged.
#pragma once

#include <string>
#include <vector>

#include "SceneRecords.h"

// The most lights of one object set that become engine lights; the receiving
// shaders and the fixed pipeline light with eight at a time, and more than
// this is a broken file rather than a scene.
constexpr std::size_t kMaxEngineLightsPerSet = 64;

// Repairs `light` in place. `fallbackRange` replaces a range that is not a
// positive number. Returns one text per repair, empty for a sound record.
std::vector<std::string> SanitiseSceneLight(SceneLight& light, float fallbackRange);
