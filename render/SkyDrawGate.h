// When the sky may be drawn around a render-queue group: only after the early
// (5) and late (95) sky groups, only for the viewport schemes the scene is
// drawn with, never into shadow textures, and only while the background is the
// simulated sky and the view has an atmosphere.
#pragma once

#include <string>

constexpr unsigned char kEarlySkyQueue = 5;
constexpr unsigned char kLateSkyQueue = 95;

enum class SkyDrawStep { None, BeginFrame, EndFrame };

struct SkyDrawContext {
    unsigned char queueGroup = 0;
    std::string viewportScheme;
    std::string shadowScheme;
    std::string invocation;
    bool backgroundSimulation = false;
    bool hasAtmosphere = false;
};

SkyDrawStep DecideSkyDrawStep(const SkyDrawContext& context);
