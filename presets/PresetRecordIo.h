// Field helpers shared by the preset records: vectors, quaternions in file
// order (x, y, z, w) and light lists in the scene.dat light layout.
#pragma once

#include <cstdint>
#include <vector>

#include "SceneRecords.h"

class DataStreamReader;
class DataStreamWriter;

Vector3f ReadPresetVector(DataStreamReader& in);
void WritePresetVector(DataStreamWriter& out, const Vector3f& v);

// Taken as stored, without normalising.
Quaternionf ReadPresetQuaternion(DataStreamReader& in);
void WritePresetQuaternion(DataStreamWriter& out, const Quaternionf& q);

// A u32 count followed by that many lights; an impossible count is refused
// before anything is allocated.
void ReadPresetLights(DataStreamReader& in, std::uint32_t version, std::vector<SceneLight>& lights);
void WritePresetLights(DataStreamWriter& out, std::uint32_t version, const std::vector<SceneLight>& lights);
