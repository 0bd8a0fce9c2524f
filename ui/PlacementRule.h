// The decision part of restoring a window's stored placement, kept free of
// the toolkit so that it is tested on its own.
#pragma once

#include "PixelRect.h"

struct PlacementDecision {
    int x = 0;
    int y = 0;
    bool applySize = false;  // false: the window keeps its own (natural) size
    int width = 0;
    int height = 0;
};

// `stored` holds the values read from the configuration (with the defaults
// filled in for missing keys); `storedPointOnDisplay` tells whether the stored
// top-left corner lies on any connected display.
//  - corner on no display: resizable windows get the default rectangle, other
//    windows only move to the default position;
//  - otherwise a stored size below the minimum in either direction becomes the
//    minimum size in both; resizable windows take position and size, other
//    windows only the position.
PlacementDecision DecidePlacement(const PixelRect& stored, bool storedPointOnDisplay,
                                  const PixelRect& defaults, int minWidth, int minHeight,
                                  bool resizable);
