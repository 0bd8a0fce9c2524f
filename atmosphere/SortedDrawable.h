#pragma once

#include "atmosphere/Vector3.h"

namespace Welkin {

// Something the end of a frame draws back to front after the sun and moon:
// cloud puffs and decks, precipitation, lightning.
class SortedDrawable {
public:
    virtual ~SortedDrawable() = default;
    // Flagged for sorting (objects can opt out while they are not shown).
    virtual bool IsSorted() const { return true; }
    // Host-frame position the sort measures the distance to.
    virtual Vector3 GetPosition() const = 0;
    // True when the object is outside the view and is skipped this frame.
    virtual bool Cull(const Vector3& camera) { (void)camera; return false; }
    virtual void Draw() = 0;
    virtual void UpdateLightingAndFading() {}
};

}  // namespace Welkin
