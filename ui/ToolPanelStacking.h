// Where the tool panels go the first time the program runs. Their default
// corners were chosen for a toolkit with smaller controls; with the panels'
// real (natural) sizes a panel can cover the lower part of the one above it.
// Kept free of the toolkit so that it is tested on its own.
#pragma once

#include <vector>

#include "PixelRect.h"

// `panels` holds each panel's default corner and natural size, in the order
// they are placed. A panel that would overlap one placed before it moves down
// below that one (by `gap`); one that would then leave the bottom of `screen`
// starts a new column right of the panels placed so far, at the first
// panel's top. Panels that fit where they are stay at their defaults.
std::vector<PixelRect> StackToolPanels(const std::vector<PixelRect>& panels, const PixelRect& screen, int gap);
