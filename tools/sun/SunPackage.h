// A package read for the sun: its site, the shadow casters of the object set
// it opens with, and the surfaces that can be sampled, all in scene
// coordinates (the set's own placement applied). Meshes are read with the
// engine's mesh reader on a bare root: no window, no render system, no GL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SceneSun.h"

// One drawn sub-mesh of one instance, in scene coordinates.
struct SunSurface {
    std::string meshName;       // the instance's mesh, without ".mesh"
    std::string materialName;   // the authored name where the name map has one, else the material's
    std::vector<float> vertices;          // 3 per corner, 3 corners per triangle
    std::vector<float> normals;           // 3 per triangle: unit, turned to the side the surface shows
};

struct SunScene {
    SunSite site;
    int objectSet = 0;
    std::vector<float> casterVertices;          // 3 floats each
    std::vector<std::uint32_t> casterTriangles; // 3 indices each
    std::vector<SunSurface> surfaces;
    float boundsMin[3] = {0, 0, 0}, boundsMax[3] = {0, 0, 0};  // of every surface
    bool hasBounds = false;
    std::size_t billboardMeshes = 0;  // plant quads turned to the camera: no shadow here
};

// Throws std::runtime_error with a message that names the package and the
// problem: not a package, damaged records, no site (main.cfg without the
// observer's latitude and longitude), an unusable site, a missing mesh.
SunScene ReadSunScene(const std::string& packagePath);
