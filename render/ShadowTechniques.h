// Shadow-receiving techniques for materials that only bring the fixed-
// function one. Packages describe their materials for the "fixed" scheme;
// the shadow schemes need the receiving programs, so the technique is
// derived at load time from the fixed pass: same colours, texture, culling,
// blending and alpha test, drawn by the receiver programs with the shadow
// maps in the units after the texture.
#pragma once

#include <string>

#include "ShadowTextureLayout.h"

namespace Ogre {
class Material;
class Technique;
}  // namespace Ogre

constexpr const char* kFixedScheme = "fixed";
// Shadow texture units a receiving pass carries (after the diffuse texture).
constexpr unsigned kReceiverShadowUnits = 8;

// Adds to `material` a technique for `scheme` made from its "fixed"
// technique, unless it has one for `scheme` already or no fixed technique.
// Passes the receivers cannot draw (unlit, blended, several passes, own
// programs) are copied as they are. Returns the technique added, or null.
Ogre::Technique* DeriveShadowTechnique(Ogre::Material& material, const std::string& scheme);

// Derives the technique for every material the engine knows. Returns the
// number of techniques added.
unsigned DeriveShadowTechniques(const std::string& scheme);

// Gives every derived receiving pass of `scheme` the programs of `variant`
// with `lights` light blocks (see ReceiverProgramChoice).
void SelectReceiverPrograms(const std::string& scheme, ReceiverVariant variant, unsigned lights);
