// A light's shadow camera set-up that remembers the cameras its shadow maps
// were rendered with. While a map is frozen the engine still asks for its
// camera every frame, and a set-up that follows the viewer (the light-space
// perspective one) would then describe a map that was never rendered: the
// frozen map is looked up with the camera it was made with instead.
#pragma once

#include <OgreMatrix4.h>
#include <OgreSharedPtr.h>
#include <OgreShadowCameraSetup.h>

#include <vector>

class CachedShadowCameraSetup : public Ogre::ShadowCameraSetup {
public:
    explicit CachedShadowCameraSetup(Ogre::ShadowCameraSetupPtr inner) : inner_(std::move(inner)) {}

    // Live: the maps are being rendered this frame and take fresh cameras.
    void SetLive(bool live) { live_ = live; }
    bool IsLive() const { return live_; }
    const Ogre::ShadowCameraSetupPtr& inner() const { return inner_; }

    void getShadowCamera(const Ogre::SceneManager* sm, const Ogre::Camera* cam, const Ogre::Viewport* vp,
                         const Ogre::Light* light, Ogre::Camera* texCam, size_t iteration) const override;

private:
    struct Frozen {
        bool valid = false;
        Ogre::Affine3 view;
        Ogre::Matrix4 projection;
    };
    Ogre::ShadowCameraSetupPtr inner_;
    bool live_ = true;
    mutable std::vector<Frozen> frozen_;
};
