/*
 * Writes camera-dependent constants into the occlusion pass's programs before that pass renders.
 * It finds the current scene's "MainCamera" through the rendering host and skips any constant a
 * program does not declare. FarCorners unprojects the clip-space far-plane corners; kClipToTexture
 * times the projection takes view space to texture coordinates.
 */
#include "SsaoListener.h"

#include <OgreCamera.h>
#include <OgreGpuProgramParams.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>

#include "IRenderingHost.h"
#include "RenderingMan.h"

// Rows (0.5, 0, 0, 0.5) and (0, -0.5, 0, 0.5) map clip x from -1..1 to 0..1 and flip y: clip (1,
// 1) becomes texture (1, 0).
const Ogre::Matrix4 SsaoListener::kClipToTexture(0.5f, 0, 0, 0.5f, 0, -0.5f, 0, 0.5f, 0, 0, 1, 0, 0, 0, 0, 1);

namespace {

template <typename Value>
void SetIfDefined(const Ogre::GpuProgramParametersSharedPtr& params, const char* name, const Value& value) {
    // Only names the program declares are set, so one listener serves programs using any subset of
    // them.
    if (params && params->_findNamedConstantDefinition(name)) params->setNamedConstant(name, value);
}

}  // namespace

void SsaoListener::FarCorners(const Ogre::Matrix4& projection, Ogre::Vector3 corners[4]) {
    const Ogre::Matrix4 inverse = projection.inverse();
    // Clip z of 1 is the far plane; the order runs top right, top left, bottom left, bottom right.
    const Ogre::Vector3 clip[4] = {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}};
    // The matrix product with a 3-vector divides by w.
    for (int i = 0; i < 4; ++i) corners[i] = inverse * clip[i];
}

void SsaoListener::notifyMaterialRender(Ogre::uint32 passId, Ogre::MaterialPtr& material) {
    // Other passes of the compositor are ignored.
    if (passId != kOcclusionPassId || !material) return;
    IRenderingHost* host = GetRenderingMan().host();
    Ogre::SceneManager* scene = host ? host->CurrentSceneManager() : nullptr;
    // With no host, no scene or no main camera, nothing is written and the programs keep their
    // earlier values.
    if (!scene || !scene->hasCamera("MainCamera")) return;
    Ogre::Camera* camera = scene->getCamera("MainCamera");
    // The best technique is the one the compositor renders the material with.
    Ogre::Technique* technique = material->getBestTechnique();
    if (!technique || technique->getNumPasses() == 0) return;
    Ogre::Pass* pass = technique->getPass(0);

    const Ogre::Matrix4& projection = camera->getProjectionMatrix();
    if (pass->hasVertexProgram()) {
        Ogre::Vector3 corners[4];
        FarCorners(projection, corners);
        const Ogre::GpuProgramParametersSharedPtr params = pass->getVertexProgramParameters();
        SetIfDefined(params, "farCorner0", corners[0]);
        SetIfDefined(params, "farCorner1", corners[1]);
        SetIfDefined(params, "farCorner2", corners[2]);
        SetIfDefined(params, "farCorner3", corners[3]);
    }
    if (pass->hasFragmentProgram()) {
        const Ogre::GpuProgramParametersSharedPtr params = pass->getFragmentProgramParameters();
        // The projection acts first, then the clip-to-texture mapping.
        SetIfDefined(params, "ptMat", kClipToTexture * projection);
        SetIfDefined(params, "far", Ogre::Real(camera->getFarClipDistance()));
    }
}
