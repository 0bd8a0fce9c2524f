// The scene manager's shadow hooks: every shadow camera sees from very close
// to its light out to the light's range, and the lights keep the order of
// the object set, so that each light renders into the same textures every
// frame — which is what lets a frozen shadow map stay valid.
#pragma once

#include <OgreSceneManager.h>

#include <functional>
#include <map>

class ShadowListener : public Ogre::SceneManager::Listener {
public:
    // Near clip of every shadow camera.
    static constexpr float kShadowNearClip = 0.001f;

    // The light's place in the current object set's shadow order, or a
    // large number for lights the set does not know.
    using LightRank = std::function<std::size_t(const Ogre::Light*)>;
    void SetLightRank(LightRank rank) { rank_ = std::move(rank); }

    void shadowTextureCasterPreViewProj(Ogre::Light* light, Ogre::Camera* camera, size_t iteration) override;
    bool sortLightsAffectingFrustum(Ogre::LightList& lightList) override;

    // The far clip of a light's shadow camera: the light's range.
    static float ShadowFarClip(const Ogre::Light& light);

private:
    LightRank rank_;
};
