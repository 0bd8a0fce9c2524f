/*
 * Wraps another shadow camera set-up. While live, it delegates to the inner set-up and stores the
 * resulting view and projection for each shadow texture iteration. While not live, it replays the
 * stored matrices as custom ones for every iteration it has already stored.
 */
#include "CachedShadowCameraSetup.h"

#include <OgreCamera.h>
#include <OgreLight.h>

#include "ShadowListener.h"

void CachedShadowCameraSetup::getShadowCamera(const Ogre::SceneManager* sm, const Ogre::Camera* cam,
                                              const Ogre::Viewport* vp, const Ogre::Light* light,
                                              Ogre::Camera* texCam, size_t iteration) const {
    // Keeps one slot per iteration, grown on demand. getShadowCamera is const, so the cache is
    // mutable.
    if (frozen_.size() <= iteration) frozen_.resize(iteration + 1);
    Frozen& frozen = frozen_[iteration];
    // An iteration that has not been computed yet falls through even when frozen, and is computed
    // live once.
    if (!live_ && frozen.valid) {
        texCam->setCustomViewMatrix(true, frozen.view);
        texCam->setCustomProjectionMatrix(true, frozen.projection);
        return;
    }
    // Drops any matrices replayed in an earlier frozen frame, so the inner set-up works on the
    // camera's own matrices again.
    texCam->setCustomViewMatrix(false);
    texCam->setCustomProjectionMatrix(false);
    inner_->getShadowCamera(sm, cam, vp, light, texCam, iteration);
    // The clip range the shadow listener gives the camera next, so that the
    // remembered projection is the one the map is rendered with.
    if (!texCam->isCustomProjectionMatrixEnabled()) {
        texCam->setNearClipDistance(ShadowListener::kShadowNearClip);
        texCam->setFarClipDistance(ShadowListener::ShadowFarClip(*light));
    }
    frozen.view = texCam->getViewMatrix();
    frozen.projection = texCam->getProjectionMatrix();
    frozen.valid = true;
}
