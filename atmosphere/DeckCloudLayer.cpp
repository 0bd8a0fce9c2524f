#include "atmosphere/DeckCloudLayer.h"

#include "atmosphere/CloudSeedContext.h"
#include "atmosphere/DeckCloud.h"

namespace Welkin {

void DeckCloudLayer::WrapAround(const Vector3& camera) {
    if (!infinite) return;
    positionX = camera.x, positionZ = camera.z;
    for (auto& cloud : clouds)
        static_cast<DeckCloud&>(*cloud).Recentre(Vector3(positionX, baseAltitude, positionZ));
}

void DeckCloudLayer::AddDeck(std::unique_ptr<DeckCloud> deck, const CloudSeedContext& context) {
    deck->Place(Vector3(positionX, baseAltitude, positionZ));
    deck->SetDrawer(context.drawer);
    AddCloud(std::move(deck));
}

}  // namespace Welkin
