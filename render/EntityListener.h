// The scene document's listener on every entity of the current object set:
// the engine asks it before each camera pass (shadow passes included)
// whether to draw the entity. It hides drawn edges by the edge mode, skips
// entities too small to matter or hidden behind the collision geometry,
// skips meshes whose every part has retired at the current level of detail,
// and turns plant billboards to the camera. Allocates nothing per call.
#pragma once

#include <OgreMovableObject.h>

#include "RayTrace.h"

struct CollisionSlot;
struct SceneSettings;
namespace Ogre {
class Camera;
class Entity;
}  // namespace Ogre

class EntityListener : public Ogre::MovableObject::Listener {
public:
    // What the decisions read of the view: its navigation state (0 idle, 1
    // stopped, 2 moving) and the render window's width in pixels.
    struct ViewState {
        int navigationState = 0;
        int windowWidth = 0;
    };

    // Entities drawn and skipped, by reason, since the last ResetCounts.
    struct Counts {
        unsigned drawn = 0;
        unsigned edgesHidden = 0;
        unsigned tooSmall = 0;
        unsigned occluded = 0;
        unsigned retired = 0;
        unsigned held = 0;  // drawn at their last level with faces: too large to vanish
    };

    // The document's settings (edge mode, polygon reduction, field of view);
    // null draws everything.
    void SetSettings(const SceneSettings* settings) { settings_ = settings; }
    // The current object set's collision data; the occlusion test runs only
    // while its tree is ready.
    void SetCollision(const CollisionSlot* collision) { collision_ = collision; }
    // A fixed view state instead of the rendering host's current view (for a
    // program without a view); null returns to the view.
    void SetViewOverride(const ViewState* state) { viewOverride_ = state; }

    bool objectRendering(const Ogre::MovableObject* object, const Ogre::Camera* camera) override;

    const Counts& counts() const { return counts_; }
    void ResetCounts() { counts_ = Counts(); }

private:
    ViewState CurrentViewState() const;
    bool Occluded(const Ogre::MovableObject& object, const Ogre::Camera& camera);
    // Sets "receiveShadow" in the billboards' shadow technique and turns every
    // quad of the mesh about the vertical axis to face the camera.
    void PrepareBillboards(const Ogre::Entity& entity, const Ogre::Camera& camera);

    const SceneSettings* settings_ = nullptr;
    const CollisionSlot* collision_ = nullptr;
    const ViewState* viewOverride_ = nullptr;
    RayTrace rayTrace_;
    Counts counts_;
};
