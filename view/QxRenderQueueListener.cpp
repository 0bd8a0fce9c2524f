/*
 * Acts only when the early or the late sky queue group ends. It gathers the viewport's material
 * scheme, the shadow scheme, the invocation, the document's background simulation setting and
 * whether the atmosphere is initialised. DecideSkyDrawStep then chooses to begin the atmosphere
 * frame, end it, or do nothing. For either step the listener builds the sky's view and projection
 * matrices from the engine camera and passes them to the atmosphere. The end step also passes the
 * scene camera's own matrices.
 */
#include "QxRenderQueueListener.h"

#include <Ogre.h>

#include "IQxView.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "SkyCameraMatrices.h"
#include "SkyDrawGate.h"
#include "atmosphere/Atmosphere.h"

void QxRenderQueueListener::renderQueueEnded(Ogre::uint8 queueGroupId, const Ogre::String& invocation, bool&) {
    if (queueGroupId != kEarlySkyQueue && queueGroupId != kLateSkyQueue) return;
    Ogre::SceneManager* scene = document_.sceneManager();
    Ogre::Camera* camera = document_.camera();
    Ogre::Viewport* viewport = scene ? scene->getCurrentViewport() : nullptr;
    Welkin::Atmosphere* atmosphere = view_.GetAtmosphere();
    // With no current viewport, or no camera, the sky has no view to draw into.
    if (!viewport || !camera) return;

    SkyDrawContext context;
    context.queueGroup = queueGroupId;
    context.viewportScheme = viewport->getMaterialScheme();
    context.shadowScheme = GetRenderingMan().GetShadowScheme();
    context.invocation = invocation;
    context.backgroundSimulation = document_.settings().backgroundSimulation;
    context.hasAtmosphere = atmosphere != nullptr && atmosphere->IsInitialized();
    const SkyDrawStep step = DecideSkyDrawStep(context);
    if (step == SkyDrawStep::None) return;

    SkyCameraInput input;
    const Ogre::Vector3 position = camera->getDerivedPosition();
    const Ogre::Vector3 direction = camera->getDerivedDirection();
    for (int i = 0; i < 3; ++i) {
        input.position[i] = position[i];
        input.direction[i] = direction[i];
    }
    // Only the camera's yaw goes in separately, together with the sun azimuth, for the sky
    // matrices.
    input.yaw = camera->getDerivedOrientation().getYaw().valueRadians();
    input.sunAzimuth = document_.settings().sunAzimuth;
    input.fieldOfViewY = camera->getFOVy().valueRadians();
    // A zero-height viewport gives aspect 1 in place of a division by zero.
    input.aspect = viewport->getActualHeight() > 0
                       ? double(viewport->getActualWidth()) / double(viewport->getActualHeight())
                       : 1.0;
    // Targets that need texture flipping get their clip-space Y negated: through the sky matrices
    // here, and by hand for the scene camera below.
    input.flipVertically = viewport->getTarget() && viewport->getTarget()->requiresTextureFlipping();
    const SkyCameraMatrices matrices = MakeSkyCameraMatrices(input);
    // The back-end keeps the engine's own GL state: it saves and restores the
    // fixed-function matrices and bindings around everything it draws.
    atmosphere->SetCameraMatrix(matrices.view.data());
    atmosphere->SetProjectionMatrix(matrices.projection.data());
    if (step == SkyDrawStep::BeginFrame) {
        atmosphere->BeginFrame(true, false, 0.0);
    } else {
        // Rain, snow and lightning are drawn with the scene's own camera, so
        // that the scene's depth hides them behind walls and roofs.
        const Ogre::Matrix4 view = camera->getViewMatrix(true);
        Ogre::Matrix4 projection = camera->getProjectionMatrixWithRSDepth();
        if (input.flipVertically)
            for (int c = 0; c < 4; ++c) projection[1][c] = -projection[1][c];
        double viewRows[16], projectionRows[16];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) viewRows[r * 4 + c] = view[r][c], projectionRows[r * 4 + c] = projection[r][c];
        atmosphere->SetSceneCamera(viewRows, projectionRows);
        atmosphere->EndFrame(true, true);
    }
}
