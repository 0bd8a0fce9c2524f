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
// records it in the record's run-time list. The attenuation's linear term
// carries the record's range: the shadow code reads it back as the far clip
// of the light's shadow camera.
Ogre::Light* CreateEngineLight(Ogre::SceneManager& scene, SceneLight& record, const Ogre::AxisAlignedBox& sceneBounds);
