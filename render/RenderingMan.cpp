/*
 * Implements the process-wide rendering manager: binding to an engine root, picking the OpenGL
 * render system by name, measuring the shader level, keeping named viewports and rendering one
 * viewport's frame by hand. Initialise calls Reset first, so each new root starts from cleared
 * tables, listeners and flags. CreateViewport registers viewports in viewportTable, which
 * RenderView and RemoveViewport then look up by name. RenderView fits the clip planes to the
 * scene, fires the root's frame events around one target update and swap, and brackets them with
 * the shadow-texture and blur steps.
 */
#include "RenderingMan.h"

#include <Ogre.h>
#include <OgreCompositorInstance.h>
#include <OgreCompositorManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <algorithm>
#include <cctype>
#include <limits>

#include <wx/intl.h>

#include "ClipPlanes.h"
#include "Diagnostics.h"
#include "GlDeviceServices.h"
#include "ImageOverlayElement.h"
#include "IQxView.h"
#include "IRenderingHost.h"
#include "ApplicationGlobals.h"
#include "MessageBox.h"
#include "ShaderLevel.h"
#include "TextOverlay.h"

// Matched as a substring of the lower-cased renderer name.
const char* const kRenderSystemName = "opengl rendering subsystem";
const char* const kAmbientOcclusionCompositor = "ssao";

RenderingMan& GetRenderingMan() {
    // A function-local static, built on the first call.
    static RenderingMan manager;
    return manager;
}

void RenderSystemListener::eventOccurred(const Ogre::String& eventName, const Ogre::NameValuePairList*) {
    RenderingMan& manager = GetRenderingMan();
    // With no host or no current view, a restore still reaches OnDeviceRestored while a loss does
    // nothing.
    IQxView* view = manager.host() ? manager.host()->CurrentView() : nullptr;
    if (eventName == "DeviceLost") {
        if (view) view->ReleaseAtmosphere();
    } else if (eventName == "DeviceRestored") {
        if (view) view->EnsureAtmosphere();
        manager.OnDeviceRestored();
    }
}

RenderingMan::RenderingMan() = default;

// The overlay system must go before its root: a process that ends without
// Reset leaves it, and the overlays made with it, to the operating system
// rather than delete them too late.
RenderingMan::~RenderingMan() {
    (void)dateTimeOverlay_.release();
    for (auto& element : customOverlays_) (void)element.release();
    (void)overlaySystem_.release();
}

void RenderingMan::Initialise(Ogre::Root* root) {
    // Clears anything left from an earlier root (viewports, listeners, overlays) before the new
    // one is bound.
    Reset();
    root_ = root;
    // Created before the resource groups are initialised, so that font and
    // overlay scripts are parsed with them.
    overlaySystem_ = std::make_unique<Ogre::OverlaySystem>();
    renderSystem_ = AcquireRenderSystem();
    root_->setRenderSystem(renderSystem_);
    // No window is created automatically; the current view creates its own next.
    root_->initialise(false, "OGRE Render Window");
    if (host_ && host_->CurrentView()) host_->CurrentView()->CreateRenderWindow();
    // Removing first keeps a single registration when the listener is already attached to this
    // render system.
    renderSystem_->removeListener(&renderSystemListener_);
    renderSystem_->addListener(&renderSystemListener_);
    shaderLevel = DetectShaderLevel();
    maximumTextureWidth = MaximumTextureWidth();
    // Reset removes this same listener and scheme pair.
    Ogre::MaterialManager::getSingleton().addListener(&ssaoGeometryScheme_, SsaoGeometryScheme::kSchemeName);
    LoadPlantTable();
    cameraMoving = false;
    shadowMapsBlurred = false;
    frameRendered = false;
}

void RenderingMan::Reset() {
    DestroyOverlays();
    viewportTable.clear();
    // The material manager may not exist yet, for example on the first Initialise, so its absence
    // is tolerated.
    if (Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr())
        materials->removeListener(&ssaoGeometryScheme_, SsaoGeometryScheme::kSchemeName);
    plantTable.clear();
    seasonMaterials.clear();
    fallenObjects = 0;
    overlaySystem_.reset();
    if (renderSystem_) renderSystem_->removeListener(&renderSystemListener_);
    root_ = nullptr;
    renderSystem_ = nullptr;
    shaderLevel = 0;
    cameraMoving = false;
    // Effects return to texture shadows alone, so ambient occlusion is off until set again.
    effectFlags = kTextureShadows;
    shadowMapsBlurred = false;
    frameRendered = false;
    lampMaterials.clear();
    // A glow no call passes, so the next SetLampGlow updates every lamp material.
    lampGlow_ = Ogre::ColourValue(-1, -1, -1, -1);
    shadowLayout_ = ShadowLayout();
    receiverLights_ = 0;
    dynamicShadowPose_.clear();
    shadowMapsToBlur_.clear();
}

Ogre::RenderSystem* RenderingMan::AcquireRenderSystem() {
    for (Ogre::RenderSystem* renderer : root_->getAvailableRenderers()) {
        if (!renderer) continue;
        std::string name = renderer->getName();
        // Lower-casing makes the match case-blind, so "OpenGL Rendering Subsystem" matches.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name.find(kRenderSystemName) != std::string::npos) return renderer;
    }
    // No matching renderer: the user is told, the error is logged and null is returned.
    const wxString message = _("No supported render system available.");
    ShowMessageBox(message, kProductName, wxOK | wxICON_ERROR);
    LogError("RenderingMan", 336, "RenderingMan::AcquireRenderSystem", message);
    return nullptr;
}

unsigned RenderingMan::DetectShaderLevel() {
    const int forced = ForcedShaderLevel();
    // A non-negative forced level overrides detection; a negative one lets detection run.
    if (forced >= 0) return static_cast<unsigned>(forced);
    std::set<std::string> profiles;
    if (const Ogre::RenderSystemCapabilities* caps = renderSystem_->getCapabilities())
        for (const auto& profile : caps->getSupportedShaderProfiles()) profiles.insert(profile);
    // Direct3D-style profiles where the render system reports them; the GL
    // render system reports GLSL versions instead.
    const unsigned fromProfiles = ShaderLevelFromProfiles(profiles);
    // A profile result of 0 falls back to the GLSL version.
    return fromProfiles > 0 ? fromProfiles : ShaderLevelFromGlslVersion(ShadingLanguageVersion());
}

Ogre::Viewport* RenderingMan::CreateViewport(Ogre::RenderTarget* target, const std::string& name,
                                             Ogre::Camera* camera, const Ogre::ColourValue& background) {
    // Takes the lowest free z-order; with viewports at 0 and 1, the new one gets 2.
    int zOrder = 0;
    while (target->hasViewportWithZOrder(zOrder)) ++zOrder;
    // The viewport covers the whole target.
    Ogre::Viewport* viewport = target->addViewport(camera, zOrder, 0, 0, 1, 1);
    viewport->setClearEveryFrame(true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL);
    viewport->setBackgroundColour(background);
    viewport->setOverlaysEnabled(true);
    viewportTable[name] = viewport;
    // The occlusion compositor is added only if the flag is set when the viewport is made.
    if (effectFlags & kAmbientOcclusion) AddAmbientOcclusion(*viewport);
    return viewport;
}

void RenderingMan::RemoveViewport(const std::string& name) {
    const auto found = viewportTable.find(name);
    if (found == viewportTable.end()) return;
    Ogre::Viewport* viewport = found->second;
    Ogre::CompositorManager* compositors = Ogre::CompositorManager::getSingletonPtr();
    // The compositor is removed only when the flag is set and the viewport has a chain, since the
    // flag also governs adding it.
    if ((effectFlags & kAmbientOcclusion) && compositors && compositors->hasCompositorChain(viewport))
        compositors->removeCompositor(viewport, kAmbientOcclusionCompositor);
    // The target's viewports are keyed by z-order, so removal goes by it.
    viewport->getTarget()->removeViewport(viewport->getZOrder());
    viewportTable.erase(found);
}

// The occlusion compositor at the end of the viewport's chain. Without the
// compositor script, or on a card that cannot draw its buffers, the viewport
// simply has none.
void RenderingMan::AddAmbientOcclusion(Ogre::Viewport& viewport) {
    Ogre::CompositorManager* compositors = Ogre::CompositorManager::getSingletonPtr();
    // The compositor script must be a resource of the default group; otherwise the viewport gets
    // nothing.
    if (!compositors || !compositors->resourceExists(kAmbientOcclusionCompositor,
                                                     Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME))
        return;
    try {
        Ogre::CompositorInstance* instance = compositors->addCompositor(&viewport, kAmbientOcclusionCompositor);
        // A null instance leaves the viewport as it is.
        if (!instance) return;
        instance->setEnabled(true);
        instance->addListener(&ssaoListener);
    } catch (const Ogre::Exception& e) {
        LogError("RenderingMan", __LINE__, "RenderingMan::AddAmbientOcclusion", wxString(e.getDescription()));
        // On failure, a partly added compositor is removed, so the viewport renders without it.
        if (compositors->hasCompositorChain(&viewport))
            compositors->removeCompositor(&viewport, kAmbientOcclusionCompositor);
    }
}

Ogre::Viewport* RenderingMan::FindViewport(const std::string& name) const {
    const auto found = viewportTable.find(name);
    return found == viewportTable.end() ? nullptr : found->second;
}

void RenderingMan::RenderView(const std::string& name, bool invalidateShadows) {
    Ogre::Viewport* viewport = FindViewport(name);
    // An unknown name, a missing root or a missing camera makes the call do nothing.
    if (!viewport || !root_) return;
    Ogre::Camera* camera = viewport->getCamera();
    if (!camera) return;

    if (host_) {
        const Ogre::AxisAlignedBox bounds = host_->SceneBounds();
        // With infinite scene bounds the camera keeps its previous clip planes.
        if (bounds.isFinite()) {
            const Ogre::Vector3 position = camera->getDerivedPosition();
            const float cameraPosition[3] = {position.x, position.y, position.z};
            const Ogre::Vector3 low = bounds.getMinimum(), high = bounds.getMaximum();
            const float boxMin[3] = {low.x, low.y, low.z}, boxMax[3] = {high.x, high.y, high.z};
            const ClipPlanes planes = ComputeClipPlanes(cameraPosition, boxMin, boxMax, host_->HitDepth());
            camera->setNearClipDistance(planes.nearClip);
            camera->setFarClipDistance(planes.farClip);
            // The sky box was made at some distance; scaled to one these
            // planes show, neither the near nor the far plane cuts it.
            Ogre::SceneManager* scene = camera->getSceneManager();
            Ogre::SceneNode* sky = scene && scene->isSkyBoxEnabled() ? scene->getSkyBoxNode() : nullptr;
            const float madeAt = scene ? scene->getSkyBoxGenParameters().skyBoxDistance : 0.0f;
            // The sky box node is scaled by the new distance over the distance it was made at; for
            // example, 2500 over 5000 gives 0.5. A zero distance is skipped to avoid dividing by
            // it.
            if (sky && madeAt > 0.0f) sky->setScale(Ogre::Vector3(SkyBoxDistance(planes) / madeAt));
        }
    }
    // Clearing both flags makes the shadow maps count as neither blurred nor drawn for this frame.
    if (invalidateShadows) {
        shadowMapsBlurred = false;
        frameRendered = false;
    }
    // The viewport's effects, live shadow textures and the overlay caption are all set before the
    // frame is drawn.
    ApplyViewportEffects(name);
    SetShadowTexturesLive(true, name);
    UpdateDateTimeOverlay();

    Ogre::RenderTarget* target = viewport->getTarget();
    // The target is updated without swapping, then swapped between the rendering-queued and ended
    // events, so listeners see the frame events of an ordinary loop.
    root_->_fireFrameStarted();
    target->update(false);
    root_->_fireFrameRenderingQueued();
    target->swapBuffers();
    root_->_fireFrameEnded();

    // The maps are blurred after the frame, then the shadow textures are frozen again, and only
    // then is the frame marked as rendered.
    BlurShadowMaps();
    SetShadowTexturesLive(false, name);
    frameRendered = true;
}

