// Where a run measures: samples with a position, a normal and an area,
// gathered in groups (the ground grid, each point label, each named surface).
#pragma once

#include <string>
#include <vector>

#include "SunExposure.h"
#include "SunPackage.h"

struct SunGroup {
    std::string name;
    std::string kind;  // "ground", "points", "surface", "view"
};

struct SunSampleSet {
    std::vector<SunGroup> groups;
    std::vector<SunSample> samples;
};

// The most samples one run takes.
constexpr std::size_t kMaximumSamples = 20000000;

// A horizontal grid at height `height`, facing up, over the scene's extent
// in x and z: one sample at the centre of each `spacing` square, each
// weighing its square's area. Group "ground".
void AddGroundGrid(const SunScene& scene, double height, double spacing, SunSampleSet& set);

// A points file: the header label,x,y,z,nx,ny,nz, then one sample a line;
// each label is a group, each point weighs 1. Throws std::runtime_error with
// the file and line at fault.
void AddPointsFile(const std::string& path, SunSampleSet& set);

// Samples on the surfaces of the instances whose mesh is named `name`, or
// of the sub-meshes whose material has that (authored) name: spread by area,
// `density` per square metre and at least one, each weighing an equal share
// of the surface's area. Throws when nothing is named so.
void AddNamedSurfaces(const SunScene& scene, const std::string& name, double density, SunSampleSet& set);
