/*
 * Gives each shadow camera a clip range taken from its light, and reorders the lights that affect
 * a frustum by the rank function once one is set.
 */
#include "ShadowListener.h"

#include <OgreCamera.h>
#include <OgreLight.h>

#include <algorithm>

float ShadowListener::ShadowFarClip(const Ogre::Light& light) { return light.getAttenuationRange(); }

void ShadowListener::shadowTextureCasterPreViewProj(Ogre::Light* light, Ogre::Camera* camera, size_t) {
    camera->setNearClipDistance(kShadowNearClip);
    camera->setFarClipDistance(ShadowFarClip(*light));
}

bool ShadowListener::sortLightsAffectingFrustum(Ogre::LightList& lightList) {
    // Returning false without a rank leaves the engine's own light order.
    if (!rank_) return false;
    // A stable sort keeps lights of equal rank, such as several unknown ones, in the order the
    // engine gave.
    std::stable_sort(lightList.begin(), lightList.end(),
                     [this](const Ogre::Light* a, const Ogre::Light* b) { return rank_(a) < rank_(b); });
    return true;
}
