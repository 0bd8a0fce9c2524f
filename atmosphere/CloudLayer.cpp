#include "atmosphere/CloudLayer.h"

#include <algorithm>

namespace Welkin {

void CloudLayer::Move(const Vector3& displacement) {
    positionX += displacement.x;
    positionZ += displacement.z;
}

void CloudLayer::FadeIn(unsigned int durationMs, unsigned int nowMs) {
    fadeMode = kFadeIn;
    fadeDurationMs = durationMs;
    fadeStartMs = nowMs;
    fadeFactor = 0.0;
    enabled = true;
}

void CloudLayer::FadeOut(unsigned int durationMs, unsigned int nowMs) {
    fadeMode = kFadeOut;
    fadeDurationMs = durationMs;
    fadeStartMs = nowMs;
    fadeFactor = 1.0;
}

void CloudLayer::UpdateFade(unsigned int nowMs) {
    if (fadeMode == kNoFade) return;
    const double t = fadeDurationMs == 0
                         ? 1.0
                         : std::clamp(static_cast<double>(nowMs - fadeStartMs) / fadeDurationMs, 0.0, 1.0);
    if (fadeMode == kFadeIn) {
        fadeFactor = t;
    } else {
        fadeFactor = 1.0 - t;
        if (t >= 1.0) enabled = false;
    }
    if (t >= 1.0) fadeMode = kNoFade;
}

}  // namespace Welkin
