// The records of scene.dat: object sets with their placement, mesh instances
// and lights. Plain data, shared by the viewer's reader and the packer's
// writer; run-time fields (engine objects, collision data) are not stored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CollisionSlot.h"

namespace Ogre {
class SceneNode;
class Light;
}  // namespace Ogre

struct Vector3f {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3f& o) const { return x == o.x && y == o.y && z == o.z; }
};

// Held w, x, y, z in memory; stored x, y, z, w in the file.
struct Quaternionf {
    float w = 1, x = 0, y = 0, z = 0;
    bool operator==(const Quaternionf& o) const { return w == o.w && x == o.x && y == o.y && z == o.z; }
};

struct ColourF {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const ColourF& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct EntityPlacement {
    Vector3f position;
    Vector3f scale{1, 1, 1};
    Quaternionf orientation;
    std::string meshName;  // without ".mesh"
    bool collidable = false;
    bool castShadows = true;  // stored from version 2002 on

    // Run time: the scene node built for this placement, null while the set is not built.
    Ogre::SceneNode* node = nullptr;
};

// Light types as the engine numbers them.
enum SceneLightType : std::uint32_t { kPointLight = 0, kDirectionalLight = 1, kSpotLight = 2 };

struct SceneLight {
    std::string name;
    bool on = true;
    std::uint32_t type = kSpotLight;
    float intensity = 1;  // every creator of a light sets it
    ColourF diffuse{1, 1, 1, 1};
    ColourF specular{0, 0, 0, 1};
    Vector3f position{0, 0, 0};
    Vector3f direction{0, -1, 0};
    float range = 100000;
    float attenuationConstant = 0;
    float attenuationLinear = 0;
    float attenuationQuadratic = 0;
    float spotInner = static_cast<float>(3.14159265358979323846 / 3);
    float spotOuter = static_cast<float>(3.14159265358979323846 / 2);
    float spotFalloff = 1;
    bool castShadows = true;
    bool defaultOn = true;  // every creator of a light sets it
    float defaultIntensity = 1;
    ColourF defaultDiffuse{1, 1, 1, 1};
    ColourF defaultSpecular{1, 1, 1, 1};

    // Run time: the engine lights created for this record; whether its
    // shadow map follows it every frame (the sun) and whether the map must be
    // rendered again before it can be reused.
    std::vector<Ogre::Light*> engineLights;
    bool dynamicShadow = false;
    bool shadowDirty = false;
};

struct ObjectSet {
    EntityPlacement placement;  // applied to the scene root while the set is current
    std::vector<EntityPlacement> entities;
    std::uint32_t setValue = 0;        // kept, not used
    float setReals[4] = {0, 0, 0, 0};  // kept, not used
    bool setFlag = false;              // kept, not used; stored from version 1003 on
    std::vector<SceneLight> lights;    // stored from version 2001 on

    // Run time: the collision data of the set and its ready flag.
    CollisionSlot collision;
};

// Format versions of scene.dat; keys and fields added later are read only
// from the version that introduced them.
constexpr std::uint32_t kOldestSceneVersion = 1000;
constexpr std::uint32_t kSceneVersionWithSetFlag = 1003;
constexpr std::uint32_t kSceneVersionWithLights = 2001;
constexpr std::uint32_t kSceneVersionWithShadowFlag = 2002;
constexpr std::uint32_t kSceneVersionWithDefaultLightState = 2004;
constexpr std::uint32_t kCurrentSceneVersion = 2004;

struct SceneRecords {
    std::uint32_t version = kCurrentSceneVersion;
    std::vector<ObjectSet> objectSets;
};
