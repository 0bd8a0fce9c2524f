/*
 * Turns a stored rectangle into the placement to apply, without touching any window: a corner on
 * no display falls back to the defaults, and a stored size below the minimum is raised to it.
 */
#include "PlacementRule.h"

PlacementDecision DecidePlacement(const PixelRect& stored, bool storedPointOnDisplay,
                                  const PixelRect& defaults, int minWidth, int minHeight,
                                  bool resizable) {
    PlacementDecision decision;
    // Set before either branch, so a window without a resize border only moves, whether its corner
    // is on a display or not.
    decision.applySize = resizable;
    if (!storedPointOnDisplay) {
        decision.x = defaults.x;
        decision.y = defaults.y;
        decision.width = defaults.width;
        decision.height = defaults.height;
        return decision;
    }
    decision.x = stored.x;
    decision.y = stored.y;
    decision.width = stored.width;
    decision.height = stored.height;
    // Both sides are replaced, not only the short one: a stored 100 by 300 with minimum 200 by 150
    // becomes 200 by 150.
    if (stored.width < minWidth || stored.height < minHeight) {
        decision.width = minWidth;
        decision.height = minHeight;
    }
    return decision;
}
