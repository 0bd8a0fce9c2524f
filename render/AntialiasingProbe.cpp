/*
 * Tests whether a render window can draw at all. RenderWindowShowsProbeColour builds a throwaway
 * scene manager and camera and clears a viewport to the probe colour. It then renders once and
 * reads back a central block of at most 4×4 pixels, which ShowsProbeColour checks channel by
 * channel against the colour. The viewport and scene manager are removed again before the result
 * is returned.
 */
#include "AntialiasingProbe.h"

#include <Ogre.h>

#include <algorithm>
#include <cstdlib>

bool ShowsProbeColour(const std::vector<std::uint8_t>& rgbPixels) {
    if (rgbPixels.size() < 3) return false;
    constexpr int kTolerance = 8;  // dithering and rounding of the clear colour
    // The loop steps by whole pixels, so trailing bytes that do not fill a pixel are ignored. The
    // channels promote to int, so a difference can be negative before abs.
    for (std::size_t i = 0; i + 2 < rgbPixels.size(); i += 3) {
        if (std::abs(rgbPixels[i] - kProbeRed) > kTolerance || std::abs(rgbPixels[i + 1] - kProbeGreen) > kTolerance ||
            std::abs(rgbPixels[i + 2] - kProbeBlue) > kTolerance)
            return false;
    }
    return true;
}

bool RenderWindowShowsProbeColour(Ogre::Root& root, Ogre::RenderWindow& window) {
    Ogre::SceneManager* scene = root.createSceneManager();
    Ogre::Camera* camera = scene->createCamera("AntialiasingProbeCamera");
    scene->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
    // Z-order 100 is the key that removes this viewport again after the read-back.
    Ogre::Viewport* viewport = window.addViewport(camera, 100);
    viewport->setBackgroundColour(Ogre::ColourValue(kProbeRed / 255.0f, kProbeGreen / 255.0f, kProbeBlue / 255.0f));
    viewport->setOverlaysEnabled(false);
    window.update(false);

    const Ogre::uint32 size = 4;
    // For example, a 1920-wide window reads from column 958 across 4 pixels, while a 3-pixel-wide
    // window starts at 0 and reads all 3.
    const Ogre::uint32 left = window.getWidth() > size ? (window.getWidth() - size) / 2 : 0;
    const Ogre::uint32 top = window.getHeight() > size ? (window.getHeight() - size) / 2 : 0;
    const Ogre::uint32 width = std::min(size, window.getWidth()), height = std::min(size, window.getHeight());
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 3);
    Ogre::PixelBox box(width, height, 1, Ogre::PF_BYTE_RGB, pixels.data());
    // The back buffer is read because the update above was not followed by a buffer swap.
    window.copyContentsToMemory(Ogre::Box(left, top, left + width, top + height), box,
                                Ogre::RenderTarget::FB_BACK);

    window.removeViewport(100);
    root.destroySceneManager(scene);
    return ShowsProbeColour(pixels);
}
