#pragma once

#include "atmosphere/Vector3.h"

namespace Welkin {

// A layer of clouds: where it is, how big, how dense, and its fading. The cloud
// kinds (cumulus, stratus, cirrus decks) derive from it and fill it with clouds.
class CloudLayer {
public:
    enum FadeMode { kNoFade = 0, kFadeIn = 1, kFadeOut = 2 };

    CloudLayer() = default;
    virtual ~CloudLayer() = default;

    void SetBaseAltitude(double metres) { baseAltitude = metres; }
    void SetThickness(double metres) { thickness = metres; }
    void SetBaseLength(double metres) { extentX = metres; }
    void SetBaseWidth(double metres) { extentZ = metres; }
    void SetDensity(double coverage) { density = coverage; }
    void SetLayerPosition(double x, double z) { positionX = x; positionZ = z; }
    void SetEnabled(bool on) { enabled = on; }
    void SetFadeFactor(double f) { fadeFactor = f; }
    void SetOpacityFactor(double f) { opacityFactor = f; }

    double GetBaseAltitude() const { return baseAltitude; }
    double GetThickness() const { return thickness; }
    double GetBaseLength() const { return extentX; }
    double GetBaseWidth() const { return extentZ; }
    double GetDensity() const { return density; }
    double GetPositionX() const { return positionX; }
    double GetPositionZ() const { return positionZ; }
    double GetFadeFactor() const { return fadeFactor; }
    double GetOpacityFactor() const { return opacityFactor; }
    bool IsEnabled() const { return enabled; }
    bool IsInfinite() const { return infinite; }
    void SetIsInfinite(bool on) { infinite = on; }

    // Moves the layer (and, in the kinds that hold clouds, every cloud) by a
    // horizontal displacement in the host frame's x and z.
    virtual void Move(const Vector3& displacement);

    // Starts a fade over the given duration, measured on the conditions' timer.
    void FadeIn(unsigned int durationMs, unsigned int nowMs);
    void FadeOut(unsigned int durationMs, unsigned int nowMs);
    // Advances the fade; a finished fade-out disables the layer.
    void UpdateFade(unsigned int nowMs);
    FadeMode GetFadeMode() const { return fadeMode; }

protected:
    double fadeFactor = 1.0;
    double opacityFactor = 1.0;
    unsigned int fadeDurationMs = 0;
    unsigned int fadeStartMs = 0;
    FadeMode fadeMode = kNoFade;
    double positionX = 0.0;
    double positionZ = 0.0;
    double extentX = 2000.0;
    double extentZ = 2000.0;
    double baseAltitude = 1000.0;
    double thickness = 700.0;
    double density = 0.5;
    bool enabled = true;
    bool infinite = false;
};

}  // namespace Welkin
