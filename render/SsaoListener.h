// Feeds the ambient occlusion compositor's occlusion pass (identifier 42)
// with the camera-dependent constants each time it renders: the view-space
// far-plane corners, the view-to-texture matrix and the far clip distance.
#pragma once

#include <OgreCompositorInstance.h>
#include <OgreMatrix4.h>

class SsaoListener : public Ogre::CompositorInstance::Listener {
public:
    static constexpr Ogre::uint32 kOcclusionPassId = 42;

    // Clip space to texture space: rows (0.5, 0, 0, 0.5), (0, -0.5, 0, 0.5),
    // (0, 0, 1, 0), (0, 0, 0, 1).
    static const Ogre::Matrix4 kClipToTexture;

    void notifyMaterialRender(Ogre::uint32 passId, Ogre::MaterialPtr& material) override;

    // The far-plane corners in view space of a projection: the points
    // (1, 1, 1), (-1, 1, 1), (-1, -1, 1), (1, -1, 1) through its inverse.
    static void FarCorners(const Ogre::Matrix4& projection, Ogre::Vector3 corners[4]);
};
