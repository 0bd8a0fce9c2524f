// What the rendering manager needs from the program around it: the current
// 3D view (to create the render window in it), the scene manager of the open
// document, and the values its frames depend on. The main frame provides it.
#pragma once

#include <OgreAxisAlignedBox.h>

#include <string>
#include <vector>

class IQxView;
struct SceneLight;
struct SceneSettings;
namespace Ogre {
class SceneManager;
}

class IRenderingHost {
public:
    virtual ~IRenderingHost() = default;
    virtual IQxView* CurrentView() = 0;
    // The open document's scene manager, or null.
    virtual Ogre::SceneManager* CurrentSceneManager() = 0;
    // The box the scene occupies; null or infinite while unknown.
    virtual Ogre::AxisAlignedBox SceneBounds() = 0;
    // The scene's wall distance (HitDepth), half of which is the near plane.
    virtual float HitDepth() = 0;
    // The lights of the current object set, or null without a document.
    virtual std::vector<SceneLight>* CurrentLights() { return nullptr; }
    // The document's shadow mode (0 on, 1 on when stopped, 2 moving, 3 off,
    // 4 head light), or null without a document.
    virtual int* ShadowMode() { return nullptr; }
    // The document's simple rendering mode (one shadow map, no occlusion).
    virtual bool SimpleRendering() { return false; }
    // The open document's settings (time, place, overlays), or null.
    virtual SceneSettings* CurrentSettings() { return nullptr; }
    // The name a material had in the scene file (through the document's name
    // map), "" when it is not mapped or no document is open.
    virtual std::string AuthoredMaterialName(const std::string& /*materialName*/) { return {}; }
};
