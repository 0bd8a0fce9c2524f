/*
 * Places a cloud and records its offset from the centre of the layer box's floor.
 */
#include "atmosphere/CloudDistributor.h"

#include "atmosphere/Cloud.h"

namespace Welkin {

void CloudDistributor::SetCloudPosition(Cloud& cloud, const Vector3& position) const {
    cloud.SetPosition(position);
    cloud.SetLayerOffset(position - Vector3(centre.x, minCorner.y, centre.z));
}

}  // namespace Welkin
