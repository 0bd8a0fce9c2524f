// The eased progress of a view transition: constant acceleration over the
// first quarter of the time, constant speed over the middle half, constant
// deceleration over the last quarter.
#pragma once

// Progress in [0, 1] after `elapsed` seconds of a transition lasting
// `duration` seconds: 1/6 at a quarter, 5/6 at three quarters, 1 at the end.
// A duration that is not positive (a hand-edited preference) has no time to
// ease over: the progress is 1 at once.
float TransitionProgress(double elapsed, double duration);
