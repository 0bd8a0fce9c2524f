/*
 * Keeps a layer's single deck in place and answers fog queries. AddDeck puts the seeded deck at
 * the layer's position and base. WrapAround keeps it under the camera on infinite layers while
 * leaving its texture origin fixed. DeckFog gives configured fog only while the camera is inside
 * the deck or its scud.
 */
#include "atmosphere/DeckCloudLayer.h"

#include "atmosphere/CloudSeedContext.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/DeckCloud.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

void DeckCloudLayer::WrapAround(const Vector3& camera) {
    if (!infinite) return;
    // Storing the camera position also makes a later AddDeck place its deck under the camera.
    positionX = camera.x, positionZ = camera.z;
    for (auto& cloud : clouds)
        static_cast<DeckCloud&>(*cloud).Recentre(Vector3(positionX, baseAltitude, positionZ));
}

bool DeckCloudLayer::DeckFog(const Vector3& camera, const std::string& prefix, const Vector3& defaultColor,
                             double defaultDensity, double scudThickness, double& density, Vector3& color) const {
    if (!enabled || clouds.empty()) return false;
    const Vector3& size = clouds.front()->GetExtent();
    const Vector3& centre = clouds.front()->GetBasePosition();
    // The footprint is taken from the first cloud only.
    if (std::abs(camera.x - centre.x) > size.x / 2.0 || std::abs(camera.z - centre.z) > size.z / 2.0) return false;
    const double scud = std::max(0.0, scudThickness);
    if (camera.y > baseAltitude + thickness || camera.y < baseAltitude - scud) return false;
    // Full inside the deck, thinning out linearly through the scud below it.
    const double share = camera.y >= baseAltitude ? 1.0 : 1.0 - (baseAltitude - camera.y) / scud;
    // At the scud's lowest reach the share is 0, which counts as outside.
    if (!(share > 0.0)) return false;
    double r = defaultColor.x, g = defaultColor.y, b = defaultColor.z, d = defaultDensity;
    Configuration::Get(prefix + "-fog-red", r);
    Configuration::Get(prefix + "-fog-green", g);
    Configuration::Get(prefix + "-fog-blue", b);
    Configuration::Get(prefix + "-fog-density", d);
    density = d * share;
    color = Vector3(r, g, b);
    return true;
}

void DeckCloudLayer::AddDeck(std::unique_ptr<DeckCloud> deck, const CloudSeedContext& context) {
    // Place sets the texture origin as well.
    deck->Place(Vector3(positionX, baseAltitude, positionZ));
    deck->SetDrawer(context.drawer);
    AddCloud(std::move(deck));
}

}  // namespace Welkin
