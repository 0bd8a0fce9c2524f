// The shadow cameras of a point light: six 90° views from the light, one per
// face of its cube of shadow textures. The engine gives a point light six
// ordinary 2D shadow textures in a row and asks for one camera per texture,
// with the texture's place in the row as `iteration`; the receiving shader
// finds the face a point falls in through the six cameras' matrices, so the
// orientation of each face (the fifth is a mirrored frame) needs no
// convention of its own.
#pragma once

#include <OgreSharedPtr.h>
#include <OgreShadowCameraSetup.h>

namespace Ogre {

class PointLightShadowCameraSetup : public ShadowCameraSetup {
public:
    static ShadowCameraSetupPtr create() { return std::make_shared<PointLightShadowCameraSetup>(); }

    void getShadowCamera(const SceneManager* sm, const Camera* cam, const Viewport* vp, const Light* light,
                         Camera* texCam, size_t iteration) const override;

    // The x, y and z axes of the camera for face `face` (0 to 5).
    static void FaceAxes(size_t face, Vector3& x, Vector3& y, Vector3& z);
};

}  // namespace Ogre
