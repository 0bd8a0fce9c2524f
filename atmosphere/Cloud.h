#pragma once

#include "atmosphere/SortedDrawable.h"
#include "atmosphere/Vector3.h"

namespace Welkin {

class CloudDrawer;
class RandomNumberGenerator;

// One cloud object of a layer: a cumulus cloud or a whole deck. It is drawn in
// the end-of-frame list, back to front with precipitation and lightning.
//
// What other weather objects may use: GetBasePosition (centre of the cloud's
// base), GetExtent (size along x, up, z), GetPosition (centre, the sort point)
// and AddFlash (light the cloud from inside, e.g. by lightning).
class Cloud : public SortedDrawable {
public:
    ~Cloud() override = default;

    // Centre of the cloud's volume, host frame.
    Vector3 GetPosition() const override { return position + Vector3(0, extent.y / 2.0, 0); }
    // Centre of the cloud's base, host frame.
    const Vector3& GetBasePosition() const { return position; }
    void SetPosition(const Vector3& p) { position = p; }
    // Size along x, up and z in metres.
    const Vector3& GetExtent() const { return extent; }
    // Where the distributor put it relative to the centre of the layer's base.
    const Vector3& GetLayerOffset() const { return layerOffset; }
    void SetLayerOffset(const Vector3& offset) { layerOffset = offset; }

    virtual void Move(const Vector3& displacement) { position += displacement; }

    // Layer fade times opacity, handed down every frame.
    void SetFade(double f) { fade = f; }
    double GetFade() const { return fade; }

    // A flash of light inside the cloud (1 = as bright as full sunlight on it);
    // it dies away over a few tenths of a second.
    void AddFlash(double strength) { flash += strength; }
    double GetFlash() const { return flash; }
    // Lets the flash die away; dt in seconds. A cloud lit by its own lightning
    // holds the flash while the stroke lasts.
    virtual void DecayFlash(double dt);

    // Lights the cloud for a light at lightPosition shining along -lightDirection.
    virtual void Relight(const Vector3& lightPosition, const Vector3& lightDirection, const Vector3& lightColor) {
        (void)lightPosition, (void)lightDirection, (void)lightColor;
    }

    // A growth step when one is due; true when the shape changed.
    virtual bool Grow(unsigned int nowMs, RandomNumberGenerator& random) {
        (void)nowMs, (void)random;
        return false;
    }
    // True when the shape changed since the last Relight.
    virtual bool ShapeChanged() const { return false; }
    // A light inside the cloud (a bolt's) moved: its particles wait for
    // RelightFlash, which the layer gives them from its relighting budget.
    virtual bool FlashRelightDue() const { return false; }
    virtual void RelightFlash() {}
    // False while the cloud still waits for the growth it was seeded with; a
    // cloud is drawn only once it is grown and lit.
    virtual bool IsGrown() const { return true; }
    // One piece of the growth still waiting (a few milliseconds at most); true
    // when the cloud is grown afterwards.
    virtual bool GrowTowardReady(RandomNumberGenerator& random) {
        (void)random;
        return true;
    }

    // The shared drawing state; null draws nothing (no back-end).
    void SetDrawer(CloudDrawer* d) { drawer = d; }
    CloudDrawer* GetDrawer() const { return drawer; }

protected:
    Vector3 position;
    Vector3 extent;
    Vector3 layerOffset;
    double fade = 1.0;
    double flash = 0.0;
    CloudDrawer* drawer = nullptr;
};

}  // namespace Welkin
