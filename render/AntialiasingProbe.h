// Some software GL drivers offer multisampling they cannot draw: the window
// stays black. A freshly made render window is cleared to a known colour and
// read back; a window that does not show it is made again without
// anti-aliasing.
#pragma once

#include <cstdint>
#include <vector>

namespace Ogre {
class RenderWindow;
class Root;
}  // namespace Ogre

// The probe's clear colour as 8-bit channels.
constexpr std::uint8_t kProbeRed = 64, kProbeGreen = 128, kProbeBlue = 192;

// True when every RGB pixel (3 bytes each) is the probe colour within a small
// tolerance; an empty read-back counts as not shown.
bool ShowsProbeColour(const std::vector<std::uint8_t>& rgbPixels);

// Clears `window` to the probe colour through a temporary scene and camera,
// reads a small block from its centre back, and reports whether it shows.
bool RenderWindowShowsProbeColour(Ogre::Root& root, Ogre::RenderWindow& window);
