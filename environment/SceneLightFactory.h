// Engine lights made from the scene's light records, and the two default
// lights that files older than the light list get.
#pragma once

#include <OgreAxisAlignedBox.h>

#include "SceneRecords.h"

namespace Ogre {
class Light;
class SceneManager;
}  // namespace Ogre

// Appends "MainLight" (spot) and "HeadLight" (directional) to the set;
// `diagonal` is the length of the scene box's diagonal.
void AddDefaultLights(ObjectSet& set, float diagonal);

// Creates the engine light of a record (none for an unknown type) and
// records it in the record's run-time list. A broken record is repaired
// first, with a line in the engine log for each repair. The engine light's
// attenuation range is how far it reaches; its shadow camera sees that far.
Ogre::Light* CreateEngineLight(Ogre::SceneManager& scene, SceneLight& record, const Ogre::AxisAlignedBox& sceneBounds);

// Gives the record's engine lights its colours times its intensity and its
// switch.
void ApplyEngineLightColour(SceneLight& record);

// The light as a stored preset has it: switch, intensity and colours copied
// from `stored`, then given to the engine lights.
void ApplyLightState(SceneLight& live, const SceneLight& stored);
