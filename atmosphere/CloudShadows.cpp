#include "atmosphere/CloudShadows.h"

#include "atmosphere/CloudLayer.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/CumulusCloud.h"
#include "atmosphere/DeckCloud.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Welkin {

namespace {
// Coverage of 1 would mean no light at all and an infinite depth.
double DepthOfCoverage(double coverage) { return -std::log(1.0 - std::clamp(coverage, 0.0, 0.999)); }

// The layer's cumulus cloud at index when it casts a shadow: only a cloud the
// layer shows (grown and lit); one still being prepared is not in the sky yet.
const CumulusCloud* ShownCumulus(const CloudLayer& layer, std::size_t index) {
    if (!layer.IsShown(index)) return nullptr;
    return dynamic_cast<const CumulusCloud*>(layer.GetClouds()[index].get());
}

double LayerFade(const CloudLayer& layer) {
    return std::clamp(layer.GetFadeFactor() * layer.GetOpacityFactor(), 0.0, 1.0);
}

// The horizontal shift of a shadow cast from one metre up.
double ShiftX(const Vector3& s) { return s.x / s.y; }
double ShiftZ(const Vector3& s) { return s.z / s.y; }
}  // namespace

CloudShadows::CloudShadows() = default;

bool CloudShadows::IsBuilding() const {
    for (const LayerShadow& entry : layers)
        if (entry.map.IsBuilding()) return true;
    return false;
}

void CloudShadows::Update(const std::vector<const CloudLayer*>& current, const Vector3& toSun) {
    // Read each frame, as the other drawing keys are, so that a change at run
    // time takes effect.
    int wantedDimension = 512;
    Configuration::Get("shadow-map-dimension", wantedDimension);
    dimension = std::clamp(wantedDimension, 16, 4096);
    double wantedDarkness = 0.5;
    Configuration::Get("shadow-map-darkness", wantedDarkness);
    darkness = std::isfinite(wantedDarkness) ? std::clamp(wantedDarkness, 0.0, 1.0) : 0.5;

    sun = toSun.Normalized();
    lastSplatted = 0;
    for (LayerShadow& entry : layers) entry.seen = false;
    for (const CloudLayer* layer : current) {
        auto found = std::find_if(layers.begin(), layers.end(), [layer](const LayerShadow& e) { return e.layer == layer; });
        if (found == layers.end()) {
            layers.emplace_back();
            layers.back().layer = layer;
            found = layers.end() - 1;
        }
        found->seen = true;
    }
    layers.erase(std::remove_if(layers.begin(), layers.end(), [](const LayerShadow& e) { return !e.seen; }), layers.end());

    if (!(sun.y >= kLowestSun)) return;  // the maps wait for the sun to rise
    int budget = particleBudget > 0 ? particleBudget : std::numeric_limits<int>::max();
    for (LayerShadow& entry : layers) {
        // A map being made is finished first: what changed meanwhile is
        // measured against it once it shows.
        if (!entry.map.IsBuilding() && OutOfDate(entry, sun)) {
            // Other clouds altogether (a layer seeded anew, or a new layer
            // where a removed one was): the old shadows go at once.
            const CumulusCloud* first = nullptr;
            for (std::size_t i = 0; i < entry.layer->GetCloudCount() && !first; ++i)
                first = ShownCumulus(*entry.layer, i);
            if (!entry.shown.empty() && entry.shown.front().cloud != first) {
                entry.map.Clear();
                entry.shown.clear();
            }
            BeginMap(entry, sun);
        }
        if (entry.map.IsBuilding() && budget > 0 && Continue(entry, budget)) {
            entry.map.Finish();
            entry.shown = std::move(entry.built);
            entry.built.clear();
            entry.shownDrift = entry.builtDrift;
            entry.shownHeight = entry.builtHeight;
            ++mapsFinished;
        }
    }
}

bool CloudShadows::OutOfDate(const LayerShadow& entry, const Vector3& toSun) const {
    const CloudLayer& layer = *entry.layer;
    // The cumulus clouds as they are now, against what the shown map was made from.
    std::size_t marks = 0;
    const double texel = entry.map.IsReady() ? entry.map.Size() / std::max(1, entry.map.Dimension()) : 0.0;
    const Vector3 moved = layer.GetDrift() - entry.shownDrift;
    for (std::size_t i = 0; i < layer.GetCloudCount(); ++i) {
        const CumulusCloud* cloud = ShownCumulus(layer, i);
        if (!cloud) continue;
        if (marks >= entry.shown.size()) return true;  // a cloud more than the map knows
        const CloudMark& mark = entry.shown[marks++];
        if (mark.cloud != cloud || mark.lastStep != cloud->LastStepTime()) return true;
        // Wrapped round an infinite layer, or placed anew.
        if ((cloud->GetBasePosition() - moved - mark.position).Length() > 0.25 * texel) return true;
    }
    if (marks != entry.shown.size()) return true;
    if (marks == 0) return entry.map.IsReady();  // a map of clouds that are gone
    if (!entry.map.IsReady() || entry.map.Dimension() != dimension) return true;
    // The sun turned far enough to move the highest shadows half a texel.
    const Vector3& was = entry.map.SunDirection();
    const double dx = (ShiftX(toSun) - ShiftX(was)) * entry.shownHeight,
                 dz = (ShiftZ(toSun) - ShiftZ(was)) * entry.shownHeight;
    return std::hypot(dx, dz) > 0.5 * texel;
}

void CloudShadows::BeginMap(LayerShadow& entry, const Vector3& toSun) {
    const CloudLayer& layer = *entry.layer;
    // The ground the clouds shade: each cloud's shadow lies within half its
    // diagonal, stretched by the sun's slant, of where its centre's falls.
    double x0 = std::numeric_limits<double>::max(), x1 = -x0, z0 = x0, z1 = -x0;
    bool any = false;
    for (std::size_t i = 0; i < layer.GetCloudCount(); ++i) {
        const CumulusCloud* cloud = ShownCumulus(layer, i);
        if (!cloud) continue;
        any = true;
        const Vector3 g = CloudShadowMap::AlongSunToGround(cloud->GetPosition(), toSun);
        const double reach = 0.5 * cloud->GetExtent().Length() / toSun.y;
        x0 = std::min(x0, g.x - reach), x1 = std::max(x1, g.x + reach);
        z0 = std::min(z0, g.z - reach), z1 = std::max(z1, g.z + reach);
    }
    entry.built.clear();
    entry.nextCloud = 0;
    entry.builtDrift = layer.GetDrift();
    entry.builtHeight = 0.0;
    if (!any) {
        // Nothing to shade with: the layer's map goes.
        entry.map.Clear();
        entry.shown.clear();
        return;
    }
    const double size = std::max({x1 - x0, z1 - z0, 1.0});
    entry.map.Begin(dimension, toSun, 0.5 * (x0 + x1), 0.5 * (z0 + z1), size);
}

bool CloudShadows::Continue(LayerShadow& entry, int& budget) {
    const CloudLayer& layer = *entry.layer;
    const auto& clouds = layer.GetClouds();
    // Splatted where the cloud stood when the map was begun: the wind's drift
    // since then is taken off, so that every cloud lands in the same frame.
    const Vector3 moved = layer.GetDrift() - entry.builtDrift;
    while (entry.nextCloud < clouds.size()) {
        if (budget <= 0) return false;
        const CumulusCloud* cloud = ShownCumulus(layer, entry.nextCloud++);
        if (!cloud) continue;
        const Vector3 base = cloud->GetBasePosition() - moved;
        const std::vector<CumulusCloud::Particle>& particles = cloud->Particles();
        for (std::size_t p = 0; p < particles.size(); ++p) {
            if (!cloud->IsVisible(p)) continue;
            const CumulusCloud::Particle& particle = particles[p];
            const Vector3 centre = base + particle.offset;
            entry.map.Splat(centre, particle.radius, particle.opticalDepth);
            entry.builtHeight = std::max(entry.builtHeight, centre.y + particle.radius);
            --budget;
            ++lastSplatted;
        }
        entry.built.push_back(CloudMark{cloud, base, cloud->LastStepTime()});
    }
    return true;
}

double CloudShadows::DeckDepth(const CloudLayer& layer, const Vector3& point) const {
    double depth = 0.0;
    for (const auto& owned : layer.GetClouds()) {
        // Cirrus and cirrocumulus are veils of ice a few hundred metres
        // thick: they soften the sun's disc but cast no shadow to speak of.
        const auto* deck = dynamic_cast<const DeckCloud*>(owned.get());
        if (!deck || deck->GetShading() != DeckCloud::kStratus) continue;
        const Vector3& base = deck->GetBasePosition();
        const Vector3& size = deck->GetExtent();
        const double height = base.y + 0.5 * size.y;
        if (point.y >= height) continue;
        // Where the ray toward the sun crosses the deck's middle.
        const Vector3 crossing = point + sun * ((height - point.y) / sun.y);
        if (std::fabs(crossing.x - base.x) > 0.5 * size.x || std::fabs(crossing.z - base.z) > 0.5 * size.z) continue;
        // A stratus deck lets its transmission through where it covers the sky.
        const double held = 1.0 - std::clamp(deck->GetLightShare(), 0.0, 1.0);
        depth += DepthOfCoverage(deck->GetDensity() * held * LayerFade(layer));
    }
    return depth;
}

double CloudShadows::Coverage(const Vector3& point, const std::vector<const CloudLayer*>& current) const {
    if (!(sun.y > 0.0)) return 0.0;
    double depth = 0.0;
    for (const CloudLayer* layer : current) {
        if (!layer || !layer->IsEnabled()) continue;
        depth += DeckDepth(*layer, point);
        if (sun.y < kLowestSun) continue;
        const auto entry = std::find_if(layers.begin(), layers.end(), [layer](const LayerShadow& e) { return e.layer == layer; });
        if (entry == layers.end() || !entry->map.IsReady()) continue;
        // The point in the map's frame: the clouds have drifted on since.
        const Vector3 moved = layer->GetDrift() - entry->shownDrift;
        depth += entry->map.OpticalDepth(point - moved) * LayerFade(*layer);
    }
    return 1.0 - std::exp(-depth);
}

double CloudShadows::Sunlight(const Vector3& point, const std::vector<const CloudLayer*>& current) const {
    return 1.0 - darkness * Coverage(point, current);
}

}  // namespace Welkin
