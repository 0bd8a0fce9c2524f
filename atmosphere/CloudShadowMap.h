#pragma once

#include "atmosphere/Vector3.h"

#include <vector>

namespace Welkin {

// How much cloud lies between a point and the sun, as optical depth on a
// square grid over the ground plane (y = 0, host frame, y up). Each particle
// of a cloud is splatted where its shadow falls along the sun's direction,
// with the depth of the chord the sun's rays cut through it. A grid is built
// apart from the one queries read, so that building can be spread over
// frames; Finish shows it.
class CloudShadowMap {
public:
    // Starts a new grid of dimension x dimension texels covering the square
    // of the given size centred on (centreX, centreZ) of the ground plane.
    // toSun must point above the horizon.
    void Begin(int dimension, const Vector3& toSun, double centreX, double centreZ, double size);
    // Adds a sphere of cloud (centre, radius, optical depth through its middle)
    // to the grid being built.
    void Splat(const Vector3& centre, double radius, double opticalDepth);
    // The grid being built replaces the one shown.
    void Finish();
    // Drops both grids.
    void Clear();

    bool IsBuilding() const { return building; }
    bool IsReady() const { return ready; }
    // Optical depth between the point and the sun in the grid shown, 0 where
    // it does not reach or before the first Finish.
    double OpticalDepth(const Vector3& point) const;
    // Where the point's ray toward the sun crosses the ground plane.
    static Vector3 AlongSunToGround(const Vector3& point, const Vector3& toSun);

    // The grid shown: its sun, centre, size and dimension.
    const Vector3& SunDirection() const { return shown.toSun; }
    double CentreX() const { return shown.centreX; }
    double CentreZ() const { return shown.centreZ; }
    double Size() const { return shown.size; }
    int Dimension() const { return shown.dimension; }

private:
    struct Grid {
        int dimension = 0;
        Vector3 toSun{0, 1, 0};
        double centreX = 0.0, centreZ = 0.0, size = 0.0;
        std::vector<float> depth;
        double Texel() const { return dimension > 0 ? size / dimension : 0.0; }
    };
    Grid shown, built;
    bool building = false;
    bool ready = false;
};

}  // namespace Welkin
