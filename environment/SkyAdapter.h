// Hands the scene's place and time to the simulated sky and runs the scene
// clock.
#pragma once

struct SceneSettings;
namespace Welkin {
class Atmosphere;
}

// Latitude and longitude replace the sky's only when they are in range
// (NaN never is); the altitude is kept.
void ApplySceneLocation(Welkin::Atmosphere& atmosphere, const SceneSettings& settings);

// The scene's Julian day as the local clock time of the observer's longitude
// zone; fields out of range keep the sky's defaults.
void ApplySceneTime(Welkin::Atmosphere& atmosphere, const SceneSettings& settings);

// Moves the scene time on by `elapsed` real seconds at the scene's time
// scale; true when it moved.
bool AdvanceSceneClock(SceneSettings& settings, double elapsed);
