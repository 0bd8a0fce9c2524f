#pragma once

#include "atmosphere/CloudShadowMap.h"
#include "atmosphere/Vector3.h"

#include <cstddef>
#include <vector>

namespace Welkin {

class Cloud;
class CloudLayer;

// How much of the direct sunlight the clouds let through to a point on the
// ground, for the host to dim its sun light when a cloud's shadow passes.
//
// Each cumulus layer gets a shadow map ("shadow-map-dimension" texels
// square, CPU side) over the ground its clouds shade, made from their
// particles; only clouds the layer shows (grown and lit) cast shadows, so
// that a cloud still being prepared over frames shades nothing until it
// appears. The map is kept in the layer's own frame (the world less the
// wind's drift since the map was begun), so the wind moving the layer costs
// nothing: the map is made again only when the sun moved its shadows by half
// a texel, a cloud grew, wrapped round an infinite layer or was replaced,
// and then over as many frames as the particle budget needs, the old map
// answering meanwhile. Stratus decks shade evenly wherever the sun's ray
// crosses them and need no map; cirrus veils cast no shadow.
//
// Sunlight = 1 - darkness x coverage, coverage = 1 - exp(-optical depth)
// summed over the layers, darkness = "shadow-map-darkness" in [0, 1].
class CloudShadows {
public:
    CloudShadows();

    // Particles splatted per Update at most (a cloud is never split); 0 or
    // less: no limit.
    void SetParticleBudget(int particles) { particleBudget = particles; }
    int GetParticleBudget() const { return particleBudget; }

    // The frame's share: reads the keys, drops the maps of layers that are
    // gone, begins maps that are out of date and goes on with those begun.
    // toSun points at the light that casts the shadows (host frame, y up).
    void Update(const std::vector<const CloudLayer*>& layers, const Vector3& toSun);

    // Forgets every map: the next Update begins them all anew.
    void Restart() { layers.clear(); }

    // Share of the direct light that reaches the point (host frame):
    // 1 - darkness x coverage, in [1 - darkness, 1]. `layers` are the layers
    // alive now (a layer removed since the last Update is not looked at).
    double Sunlight(const Vector3& point, const std::vector<const CloudLayer*>& layers) const;
    // Optical coverage 0 ... 1 between the point and the sun.
    double Coverage(const Vector3& point, const std::vector<const CloudLayer*>& layers) const;

    double GetDarkness() const { return darkness; }
    int GetDimension() const { return dimension; }
    // Maps finished since construction, and particles splatted by the last Update.
    int GetMapsFinished() const { return mapsFinished; }
    int GetLastSplatted() const { return lastSplatted; }
    bool IsBuilding() const;

    // Below this height of the sun (sine of its elevation) no shadow map is
    // kept: shadows would stretch over tens of kilometres, and the light
    // that low is faint and red anyway.
    static constexpr double kLowestSun = 0.05;

private:
    // What a map was made from, per cloud, to tell when it is out of date.
    struct CloudMark {
        const Cloud* cloud = nullptr;
        Vector3 position;  // in the map's frame
        unsigned int lastStep = 0;
    };
    struct LayerShadow {
        const CloudLayer* layer = nullptr;
        CloudShadowMap map;
        Vector3 shownDrift, builtDrift;  // the layer's drift when each map was begun
        std::vector<CloudMark> shown, built;
        // The highest particle of each map: where the sun's turn shifts a shadow most.
        double shownHeight = 0.0, builtHeight = 0.0;
        std::size_t nextCloud = 0;
        bool seen = false;
    };

    bool OutOfDate(const LayerShadow& entry, const Vector3& toSun) const;
    void BeginMap(LayerShadow& entry, const Vector3& toSun);
    // Splats clouds until the budget is spent; false while clouds are left.
    bool Continue(LayerShadow& entry, int& budget);
    double DeckDepth(const CloudLayer& layer, const Vector3& point) const;

    std::vector<LayerShadow> layers;
    Vector3 sun{0, 1, 0};
    int dimension = 512;
    double darkness = 0.5;
    // About a millisecond of splatting: a map of a cumulus sky is made over
    // a few frames (15,000 particles take 4.5 ms whole on the test machine).
    int particleBudget = 5000;
    int mapsFinished = 0;
    int lastSplatted = 0;
};

}  // namespace Welkin
