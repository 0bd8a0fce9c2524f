#include <gtest/gtest.h>

#include "RenderingMan.h"

// The device events never occur on GL; they are fired here by hand.
TEST(RenderSystemListener, ARestoredDeviceDrawsTheShadowCacheAnew) {
    RenderingMan& manager = GetRenderingMan();
    manager.SetHost(nullptr);
    manager.shadowMapsBlurred = true;
    manager.frameRendered = true;

    manager.renderSystemListener().eventOccurred("DeviceLost", nullptr);
    manager.renderSystemListener().eventOccurred("SomethingElse", nullptr);
    EXPECT_TRUE(manager.shadowMapsBlurred);
    EXPECT_TRUE(manager.frameRendered);

    manager.renderSystemListener().eventOccurred("DeviceRestored", nullptr);
    // Shadow textures and their blur are drawn anew with the next frame.
    EXPECT_FALSE(manager.frameRendered);
    EXPECT_FALSE(manager.shadowMapsBlurred);
}
