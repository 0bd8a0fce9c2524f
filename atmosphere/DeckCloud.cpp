/*
 * A wind-carried deck of cloud whose drawing is handed to its drawer.
 */
#include "atmosphere/DeckCloud.h"

#include "atmosphere/CloudDrawer.h"
#include "atmosphere/QuadBatch.h"

#include <algorithm>

namespace Welkin {

// Grid dimension is clamped to 1 through 256, so 0 becomes 1 and 1000 becomes 256.
DeckCloud::DeckCloud(Shading s, const std::string& file, int grid)
    : shading(s), textureFile(file), gridDimension(std::clamp(grid, 1, 256)) {}

DeckCloud::~DeckCloud() = default;

void DeckCloud::SetSize(double width, double depth, double thickness) { extent = Vector3(width, thickness, depth); }

void DeckCloud::Move(const Vector3& displacement) {
    position += displacement;
    // Unlike Recentre, wind moves the texture with the deck.
    textureOrigin += displacement;
}

bool DeckCloud::Cull(const Vector3& camera) {
    (void)camera;
    // Culled without a drawer or once faded out; the camera is not used.
    return drawer == nullptr || fade <= 0.0;
}

void DeckCloud::Draw() {
    if (drawer) drawer->DrawDeck(*this);
}

}  // namespace Welkin
