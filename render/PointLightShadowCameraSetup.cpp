/*
 * Points the shadow texture camera of a point light along one of six axis frames per iteration,
 * using a 90° square frustum at the light's position. Five of the frames are rotations and go
 * through the camera's node. Face 4 has x × y = −z, so it is mirrored and gets an explicit view
 * matrix.
 */
#include "PointLightShadowCameraSetup.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreSceneNode.h>

namespace Ogre {

void PointLightShadowCameraSetup::FaceAxes(size_t face, Vector3& x, Vector3& y, Vector3& z) {
    static const Vector3 kAxes[6][3] = {
        {Vector3(0, 0, 1), Vector3(0, 1, 0), Vector3(-1, 0, 0)},
        {Vector3(0, 0, -1), Vector3(0, 1, 0), Vector3(1, 0, 0)},
        {Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0, -1, 0)},
        {Vector3(1, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0)},
        {Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1)},
    };
    // Iterations beyond 5 wrap around to the same six faces.
    const size_t f = face % 6;
    x = kAxes[f][0];
    y = kAxes[f][1];
    z = kAxes[f][2];
}

void PointLightShadowCameraSetup::getShadowCamera(const SceneManager*, const Camera*, const Viewport*,
                                                  const Light* light, Camera* texCam, size_t iteration) const {
    Vector3 x, y, z;
    FaceAxes(iteration, x, y, z);
    // Resetting is needed so that face 4's custom view does not persist into the next face.
    texCam->setCustomViewMatrix(false);
    texCam->setCustomProjectionMatrix(false);
    texCam->setProjectionType(PT_PERSPECTIVE);
    texCam->setFOVy(Degree(90));
    texCam->setAspectRatio(1);
    SceneNode* node = texCam->getParentSceneNode();
    node->setPosition(light->getDerivedPosition());
    // A camera looks along −z: the face's view axis is its z axis reversed.
    // The fifth face's axes are mirrored, which a rotation cannot carry: its
    // view matrix is set directly.
    const Matrix3 rotation(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    // Positive for faces 0 to 3 and 5. For face 4, (−1,0,0) × (0,1,0) = (0,0,−1), against z =
    // (0,0,1).
    if (x.crossProduct(y).dotProduct(z) > 0) {
        node->setOrientation(Quaternion(rotation));
    } else {
        Affine3 view = Affine3::IDENTITY;
        const Vector3 eye = light->getDerivedPosition();
        const Vector3 rows[3] = {x, y, z};
        for (int r = 0; r < 3; ++r) {
            view[r][0] = rows[r].x;
            view[r][1] = rows[r].y;
            view[r][2] = rows[r].z;
            // The rows are the face axes, with translation −axis·eye, so the light sits at the
            // view origin.
            view[r][3] = -rows[r].dotProduct(eye);
        }
        texCam->setCustomViewMatrix(true, view);
    }
}

}  // namespace Ogre
