#pragma once

#include "INavigationHost.h"

// One frame of navigation for a view whose scene is loaded and not being
// opened: time step, camera move, storing the camera in the document, the
// scene clock and the environment update.
void UpdateNavigation(INavigationHost& host, NavigatorState& state);
