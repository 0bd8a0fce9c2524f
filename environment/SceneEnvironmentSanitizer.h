// The environment values of a scene file that the program cannot use (a
// latitude beyond the pole, a longitude off the globe, a time scale that
// would throw the clock years ahead each frame, numbers that are not numbers)
// are replaced when the file is read; each replacement is named so that it
// can be logged.
#pragma once

#include <string>
#include <vector>

struct SceneSettings;

// The fastest speed of the scene clock the time-scale pop-up offers (scene
// seconds per real second, either way).
constexpr float kFastestTimeScale = 7200;

// Repairs the observer's place and the time scale in place: a latitude or
// longitude out of range or not a number takes `fallback`'s, a time scale
// beyond the fastest speed is brought to it (not a number: 0).
// Returns one text per replacement, empty for sound values.
std::vector<std::string> SanitiseSceneEnvironment(SceneSettings& settings, const SceneSettings& fallback);
