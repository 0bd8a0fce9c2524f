/*
 * Maps a render-queue event to a sky step by rejecting, in turn, other groups, foreign viewport
 * schemes, shadow-texture invocations and scenes without a simulated sky or atmosphere.
 */
#include "SkyDrawGate.h"

SkyDrawStep DecideSkyDrawStep(const SkyDrawContext& context) {
    if (context.queueGroup != kEarlySkyQueue && context.queueGroup != kLateSkyQueue) return SkyDrawStep::None;
    if (context.viewportScheme != context.shadowScheme && context.viewportScheme != "fixed") return SkyDrawStep::None;
    if (context.invocation == "SHADOWS") return SkyDrawStep::None;
    if (!context.backgroundSimulation || !context.hasAtmosphere) return SkyDrawStep::None;
    // The early group opens the sky frame and the late group closes it, so one frame passes
    // through both.
    return context.queueGroup == kEarlySkyQueue ? SkyDrawStep::BeginFrame : SkyDrawStep::EndFrame;
}
