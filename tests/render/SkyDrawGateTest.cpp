/*
 * Checks when the sky is drawn around a render queue. In these cases, BeginFrame comes at group 5
 * and EndFrame at group 95, for the shadow scheme or "fixed", with no invocation, background
 * simulation on and an atmosphere present. Any other case gives None.
 */
#include <gtest/gtest.h>

#include "SkyDrawGate.h"

TEST(SkyDrawGate, DrawsOnlyAroundTheSkyQueuesOfSceneViewports) {
    // The shadow scheme is always "shadowmap", so the "shadowmap_sm2" case shows the viewport
    // scheme must match exactly, not by prefix.
    auto context = [](unsigned char group, const char* scheme, const char* invocation, bool simulation,
                      bool atmosphere) {
        SkyDrawContext c;
        c.queueGroup = group;
        c.viewportScheme = scheme;
        c.shadowScheme = "shadowmap";
        c.invocation = invocation;
        c.backgroundSimulation = simulation;
        c.hasAtmosphere = atmosphere;
        return c;
    };
    struct Case {
        SkyDrawContext context;
        SkyDrawStep step;
    } cases[] = {
        {context(5, "shadowmap", "", true, true), SkyDrawStep::BeginFrame},
        {context(95, "shadowmap", "", true, true), SkyDrawStep::EndFrame},
        {context(5, "fixed", "", true, true), SkyDrawStep::BeginFrame},
        {context(50, "shadowmap", "", true, true), SkyDrawStep::None},      // the scene's own queue
        {context(100, "fixed", "", true, true), SkyDrawStep::None},         // overlays
        {context(5, "shadowmap_sm2", "", true, true), SkyDrawStep::None},   // another scheme
        {context(95, "shadowmap", "SHADOWS", true, true), SkyDrawStep::None},
        {context(5, "fixed", "", false, true), SkyDrawStep::None},          // sky box background
        {context(95, "fixed", "", true, false), SkyDrawStep::None},         // no atmosphere
    };
    // The queue group is printed as an int because an unsigned char would stream as a character.
    for (const Case& c : cases)
        EXPECT_EQ(DecideSkyDrawStep(c.context), c.step)
            << int(c.context.queueGroup) << " " << c.context.viewportScheme << " " << c.context.invocation;
}
