// The shadow half of the rendering manager: cached texture shadows. A
// light's map is drawn only in the frame after the light became dirty and is
// frozen afterwards; the sun's map follows the sun and the viewer.
#include <Ogre.h>
#include <OgreCompositorChain.h>
#include <OgreCompositorInstance.h>
#include <OgreCompositorManager.h>
#include <OgreHardwarePixelBuffer.h>

#include <algorithm>

#include "CachedShadowCameraSetup.h"
#include "IRenderingHost.h"
#include "ReceiverProgramChoice.h"
#include "RenderingMan.h"
#include "SceneRecords.h"
#include "ShadowMapBlur.h"
#include "ShadowTechniques.h"

namespace {

constexpr const char* kMainLightName = "MainLight";
// Two 32-bit float channels per texel; BlurShadowMaps sizes its buffer as width × height × 2
// floats to match.
constexpr Ogre::PixelFormat kShadowFormat = Ogre::PF_FLOAT32_GR;

// Infos keep the order of the lights, so the indices that ShadowLightOrder and ComputeShadowLayout
// return are positions in that vector.
std::vector<ShadowLightInfo> ShadowInfos(const std::vector<SceneLight>& lights) {
    std::vector<ShadowLightInfo> infos;
    infos.reserve(lights.size());
    for (const SceneLight& light : lights) {
        ShadowLightInfo info;
        info.name = light.name;
        info.type = light.type;
        info.castShadows = light.castShadows;
        info.hasEngineLight = !light.engineLights.empty();
        // Visibility comes from the first engine light only; a record without engine lights counts
        // as invisible.
        info.visible = info.hasEngineLight && light.engineLights.front()->isVisible();
        infos.push_back(info);
    }
    return infos;
}

// Puts the set's lights into shadow order (see ShadowLightOrder).
void ReorderShadowLights(std::vector<SceneLight>& lights) {
    // The order must name each index once: an index left out drops that record, and a repeated one
    // reads a moved-from record.
    const std::vector<std::size_t> order = ShadowLightOrder(ShadowInfos(lights));
    std::vector<SceneLight> reordered;
    reordered.reserve(order.size());
    for (std::size_t index : order) reordered.push_back(std::move(lights[index]));
    lights = std::move(reordered);
}

CachedShadowCameraSetup* CachedSetup(const Ogre::Light& light) {
    // Null when the light has no custom setup or one of another type.
    return dynamic_cast<CachedShadowCameraSetup*>(light.getCustomShadowCameraSetup().get());
}

// The shadow texture's viewport for one face of a light's maps.
Ogre::Viewport* ShadowViewport(Ogre::SceneManager& scene, std::size_t texture) {
    const Ogre::TexturePtr& shadow = scene.getShadowTexture(texture);
    Ogre::RenderTarget* target = shadow->getBuffer()->getRenderTarget();
    // Null when the shadow target has no viewport; callers skip that face.
    return target->getNumViewports() > 0 ? target->getViewport(0) : nullptr;
}

Ogre::CompositorInstance* AmbientOcclusionInstance(Ogre::Viewport& viewport) {
    Ogre::CompositorManager* compositors = Ogre::CompositorManager::getSingletonPtr();
    if (!compositors || !compositors->hasCompositorChain(&viewport)) return nullptr;
    return compositors->getCompositorChain(&viewport)->getCompositor(kAmbientOcclusionCompositor);
}

}  // namespace

bool RenderingMan::EveryLightHasShadowTexture() const {
    // Full shadow textures need shader level 300 and no simple rendering from the host; without a
    // host only the level counts.
    return !(host_ && host_->SimpleRendering()) && shaderLevel >= 300;
}

void RenderingMan::SetUpShadows() {
    Ogre::SceneManager* scene = host_ ? host_->CurrentSceneManager() : nullptr;
    if (!scene) return;
    // Simple mode drops ambient occlusion and uses the "shadowmap_sm2" material scheme.
    const bool simple = !EveryLightHasShadowTexture();
    effectFlags = simple ? kTextureShadows : kTextureShadows | kAmbientOcclusion;
    shadowScheme = simple ? "shadowmap_sm2" : "shadowmap";
    std::vector<SceneLight>* lights = host_->CurrentLights();
    // Below level 200 the scene's shadow settings are left untouched, but the listener and
    // overlays are still set up.
    if (shaderLevel >= 200) {
        scene->setShadowTextureSelfShadow(true);
        scene->setShadowCameraSetup(Ogre::DefaultShadowCameraSetup::create());
        scene->setShadowTextureCasterMaterial(Ogre::MaterialManager::getSingleton().getByName(
            "shadow_caster", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME));
        // Reordered before ConfigureShadowTextures because the layout is indexed by the position
        // of each record.
        if (lights) ReorderShadowLights(*lights);
        scene->setShadowCasterRenderBackFaces(false);
        scene->setShadowTextureCountPerLightType(Ogre::Light::LT_SPOTLIGHT, 1);
        scene->setShadowTextureCountPerLightType(Ogre::Light::LT_DIRECTIONAL, 1);
        scene->setShadowTextureCountPerLightType(Ogre::Light::LT_POINT, kPointShadowFaces);
        // The receivers are part of the scene's own materials.
        if (scene->getShadowTechnique() != Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED)
            scene->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED);
        DeriveShadowTechniques(shadowScheme);
        if (lights) ConfigureShadowTextures(*scene, *lights);
    }
    // Cleared so the next frames draw and blur every map again.
    shadowMapsBlurred = false;
    frameRendered = false;
    // Removed before adding so repeated set-ups leave a single registration.
    scene->removeListener(&shadowListener_);
    scene->addListener(&shadowListener_);
    // The lights with shadow textures come first, in texture order: the
    // engine binds a light's maps by its place in the frame's light list.
    shadowListener_.SetLightRank([this](const Ogre::Light* light) -> std::size_t {
        std::vector<SceneLight>* current = host_ ? host_->CurrentLights() : nullptr;
        if (!current) return 0;
        for (std::size_t i = 0; i < current->size(); ++i) {
            const SceneLight& record = (*current)[i];
            // Only a record's first engine light is matched.
            if (record.engineLights.empty() || record.engineLights.front() != light) continue;
            const int first = i < shadowLayout_.firstTexture.size() ? shadowLayout_.firstTexture[i] : -1;
            return first >= 0 ? std::size_t(first) : 1000000 + i;
        }
        return 2000000;
    });
    RecreateOverlays();
    CollectLampMaterials();
}

void RenderingMan::ConfigureShadowTextures(Ogre::SceneManager& scene, std::vector<SceneLight>& lights) {
    // The layout gives a size per shadow texture and, per light index, a first texture (negative
    // for none) and a face count.
    shadowLayout_ = ComputeShadowLayout(ShadowInfos(lights), EveryLightHasShadowTexture());
    const std::size_t count = shadowLayout_.textureSizes.size();
    scene.setShadowTextureCount(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto size = static_cast<Ogre::uint16>(shadowLayout_.textureSizes[i]);
        // Square textures, no antialiasing, depth buffer pool 1.
        scene.setShadowTextureConfig(i, size, size, kShadowFormat, 0, 1);
    }
    for (std::size_t i = 0; i < count; ++i) {
        Ogre::RenderTarget* target = scene.getShadowTexture(i)->getBuffer()->getRenderTarget();
        // Neither target nor viewport draws on its own or clears each frame, so maps stay frozen
        // until SetShadowTexturesLive turns a light's faces on.
        target->setAutoUpdated(false);
        Ogre::Viewport* viewport = ShadowViewport(scene, i);
        if (!viewport) continue;
        viewport->setAutoUpdated(false);
        viewport->setBackgroundColour(Ogre::ColourValue(1, 1, 1, 1));
        viewport->setClearEveryFrame(false);
        viewport->setMaterialScheme(shadowScheme);
    }
    for (std::size_t i = 0; i < lights.size(); ++i) {
        SceneLight& record = lights[i];
        // Every record is dirty, so all maps are drawn in the next live frame.
        record.shadowDirty = true;
        for (Ogre::Light* light : record.engineLights) {
            // The layout was computed from this same list, so its per-light arrays have an entry
            // for each record.
            const int first = shadowLayout_.firstTexture[i];
            const int faces = shadowLayout_.textureCount[i];
            // Parameter 0 carries (first texture, face count, 0, 0); a light without textures gets
            // first 0. Example: first 2 with one face gives (2, 1, 0, 0).
            light->setCustomParameter(0, Ogre::Vector4(float(std::max(first, 0)), float(faces), 0, 0));
            // The check keeps repeated calls from wrapping a wrapper; the light's own setup, else
            // the scene default, goes inside.
            if (!CachedSetup(*light)) {
                Ogre::ShadowCameraSetupPtr inner = light->getCustomShadowCameraSetup();
                if (!inner) inner = scene.getShadowCameraSetup();
                light->setCustomShadowCameraSetup(std::make_shared<CachedShadowCameraSetup>(inner));
            }
        }
    }
    // Pose and blur caches are keyed by record address, so they are dropped whenever the layout is
    // rebuilt.
    dynamicShadowPose_.clear();
    shadowMapsToBlur_.clear();
    shadowMapRenders_ = 0;
    // Zero never matches a real light-block count, so SelectReceivers below always chooses
    // programs again.
    receiverLights_ = 0;
    SelectReceivers(scene);
}

// The cheapest receiving programs that can read the layout and light every
// object: no object gets more lights than are switched on.
void RenderingMan::SelectReceivers(Ogre::SceneManager& scene) {
    unsigned visible = 0;
    // Counts visible lights among all the scene's light objects, not only the records.
    for (const auto& entry : scene.getMovableObjects(Ogre::LightFactory::FACTORY_TYPE_NAME))
        if (entry.second->isVisible()) ++visible;
    const ReceiverVariant variant = ChooseReceiverVariant(shadowLayout_);
    const unsigned lights = ReceiverLightBlocks(visible);
    // Programs change only when the variant or the light-block count does.
    if (variant == receiverVariant_ && lights == receiverLights_) return;
    receiverVariant_ = variant;
    receiverLights_ = lights;
    SelectReceiverPrograms(shadowScheme, variant, lights);
}

void RenderingMan::InvalidateShadowMaps() {
    std::vector<SceneLight>* lights = host_ ? host_->CurrentLights() : nullptr;
    if (lights)
        for (SceneLight& light : *lights) light.shadowDirty = true;
    // Forgotten poses make every dynamic light count as moved in its next live call.
    dynamicShadowPose_.clear();
    shadowMapsBlurred = false;
}

void RenderingMan::ApplyViewportEffects(const std::string& name) {
    Ogre::SceneManager* scene = host_ ? host_->CurrentSceneManager() : nullptr;
    Ogre::Viewport* viewport = FindViewport(name);
    int* storedMode = host_ ? host_->ShadowMode() : nullptr;
    if (!scene || !viewport || !storedMode) return;
    Ogre::CompositorInstance* ssao = AmbientOcclusionInstance(*viewport);
    const int mode = *storedMode;
    // The stored mode switches between 1 and 2 with camera motion, but this call acts on the value
    // read before: mode 1 while moving stores 2 yet still draws shadows this time.
    if (mode == 1 && cameraMoving) *storedMode = 2;
    if (mode == 2 && !cameraMoving) *storedMode = 1;
    // Modes outside 0 to 4 leave the viewport as it is.
    if (mode > 4 || mode < 0) return;

    const auto setScheme = [&](const std::string& scheme) {
        if (viewport->getMaterialScheme() != scheme) viewport->setMaterialScheme(scheme);
    };
    const auto setTechnique = [&](Ogre::ShadowTechnique technique) {
        if (scene->getShadowTechnique() == technique) return;
        // A new technique makes new shadow textures: every map is drawn again.
        scene->setShadowTechnique(technique);
        if (technique == Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED) {
            std::vector<SceneLight>* lights = host_->CurrentLights();
            // Only a switch to integrated texture shadows rebuilds the layout, and only at level
            // 200 or above.
            if (lights && shaderLevel >= 200) ConfigureShadowTextures(*scene, *lights);
        }
    };
    if (mode >= 2) {
        // The shadow textures stay with the scene while shadows are off, so
        // that the frozen maps are still there when they come back.
        viewport->setShadowsEnabled(false);
        setScheme(kFixedScheme);
        if (ssao) ssao->setEnabled(false);
        return;
    }
    viewport->setShadowsEnabled(true);
    if (effectFlags & kTextureShadows) {
        setTechnique(Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED);
        setScheme(shadowScheme);
    } else if (effectFlags & kStencilShadows) {
        setTechnique(Ogre::SHADOWTYPE_STENCIL_ADDITIVE);
        setScheme(kFixedScheme);
    } else {
        setTechnique(Ogre::SHADOWTYPE_NONE);
        setScheme(kFixedScheme);
        if (ssao) ssao->setEnabled(false);
        return;
    }
    // Ambient occlusion is on only when its flag is set.
    if (ssao) ssao->setEnabled((effectFlags & kAmbientOcclusion) != 0);
}

bool RenderingMan::DynamicShadowStill(const SceneLight& light, const Ogre::Camera& camera) {
    const Ogre::Light& engine = *light.engineLights.front();
    const Ogre::Vector3 p = engine.getDerivedPosition(), d = engine.getDerivedDirection();
    const Ogre::Vector3 c = camera.getDerivedPosition();
    const Ogre::Quaternion q = camera.getDerivedOrientation();
    // Light position, direction, camera pose, projection and range: any exact change in these
    // counts as movement.
    const std::vector<float> pose = {p.x, p.y, p.z, d.x, d.y, d.z, c.x, c.y, c.z, q.w, q.x, q.y, q.z,
                                     camera.getFOVy().valueRadians(), camera.getAspectRatio(),
                                     camera.getNearClipDistance(), camera.getFarClipDistance(),
                                     engine.getAttenuationRange()};
    const auto found = dynamicShadowPose_.find(&light);
    // The first call for a light is never still; the pose is stored either way, so the next call
    // compares against this one.
    const bool still = found != dynamicShadowPose_.end() && found->second == pose;
    dynamicShadowPose_[&light] = pose;
    return still;
}

void RenderingMan::SetShadowTexturesLive(bool live, const std::string& viewportName) {
    if (shaderLevel < 200) return;
    Ogre::SceneManager* scene = host_ ? host_->CurrentSceneManager() : nullptr;
    std::vector<SceneLight>* lights = host_ ? host_->CurrentLights() : nullptr;
    Ogre::Viewport* viewport = FindViewport(viewportName);
    if (!scene || !lights || !viewport || !viewport->getCamera()) return;
    if (scene->getShadowTechnique() != Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED) return;

    // A call with true before the frame switches dirty maps on; a call with false after it freezes
    // them and marks the drawn ones clean.
    if (live) {
        // A lamp switched on or off changes which textures the engine hands
        // to which light: lay them out again, and draw every map anew.
        if (ComputeShadowLayout(ShadowInfos(*lights), EveryLightHasShadowTexture()) != shadowLayout_)
            ConfigureShadowTextures(*scene, *lights);
        else
            SelectReceivers(*scene);
        // Kept for the later call with false, which relies on it.
        shadowsDrawnThisFrame_ = viewport->getShadowsEnabled();
    }
    // The shadow cameras take the viewer's camera for their levels of detail
    // when the engine prepares them; until then a reused texture's viewport
    // may still name a camera of the textures it replaced, so it is not
    // touched here.
    Ogre::Camera* camera = viewport->getCamera();
    for (std::size_t i = 0; i < lights->size(); ++i) {
        SceneLight& light = (*lights)[i];
        const int first = i < shadowLayout_.firstTexture.size() ? shadowLayout_.firstTexture[i] : -1;
        const int faces = i < shadowLayout_.textureCount.size() ? shadowLayout_.textureCount[i] : 0;
        if (!light.castShadows || light.engineLights.empty() || first < 0) {
            // Lights without maps are cleared once a frame has been rendered.
            if (frameRendered) light.shadowDirty = false;
            continue;
        }
        CachedShadowCameraSetup* setup = CachedSetup(*light.engineLights.front());
        if (light.shadowDirty) {
            bool draw = live;
            // A dynamic light whose pose matches the last call is not redrawn while shadows were
            // drawn this frame.
            if (live && light.dynamicShadow && shadowsDrawnThisFrame_ && DynamicShadowStill(light, *camera))
                draw = false;
            // Redrawing a static light's map needs a new blur.
            if (live && !light.dynamicShadow) shadowMapsBlurred = false;
            for (int f = 0; f < faces; ++f) {
                Ogre::Viewport* shadowViewport = ShadowViewport(*scene, std::size_t(first + f));
                if (!shadowViewport) continue;
                shadowViewport->getTarget()->setAutoUpdated(draw);
                shadowViewport->setAutoUpdated(draw);
                // Faces are cleared only while they are being drawn, so a frozen map keeps its
                // contents.
                shadowViewport->setClearEveryFrame(draw, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL);
                if (draw && shadowsDrawnThisFrame_) ++shadowMapRenders_;
            }
            if (setup) setup->SetLive(draw);
            if (draw && shadowsDrawnThisFrame_ && !light.dynamicShadow) shadowMapsToBlur_[&light] = true;
            // A map is clean once a frame has really drawn it; with shadows
            // off no map was drawn, and the light stays dirty.
            if (!live && frameRendered && shadowsDrawnThisFrame_) light.shadowDirty = false;
        } else if (setup) {
            setup->SetLive(false);
        }
        // Dynamic lights stay dirty, so every live call reconsiders them through
        // DynamicShadowStill.
        if (light.dynamicShadow) light.shadowDirty = true;
    }
}

void RenderingMan::BlurShadowMaps() {
    if (!EveryLightHasShadowTexture() || shadowMapsBlurred) return;
    Ogre::SceneManager* scene = host_ ? host_->CurrentSceneManager() : nullptr;
    std::vector<SceneLight>* lights = host_ ? host_->CurrentLights() : nullptr;
    if (!scene || !lights || scene->getShadowTechnique() != Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED) return;
    std::vector<float> pixels;
    for (std::size_t i = 0; i < lights->size(); ++i) {
        SceneLight& light = (*lights)[i];
        const int first = i < shadowLayout_.firstTexture.size() ? shadowLayout_.firstTexture[i] : -1;
        // The main light's maps are never blurred.
        if (first < 0 || !light.castShadows || light.name == kMainLightName) continue;
        // Only maps drawn since their last blur: a frozen map is soft already.
        const auto pending = shadowMapsToBlur_.find(&light);
        if (pending == shadowMapsToBlur_.end() || !pending->second) continue;
        for (int f = 0; f < shadowLayout_.textureCount[i]; ++f) {
            const Ogre::TexturePtr& texture = scene->getShadowTexture(std::size_t(first + f));
            const std::size_t width = texture->getWidth(), height = texture->getHeight();
            // The buffer is reused across faces: 1024 by 1024 needs 2,097,152 floats.
            pixels.resize(width * height * 2);
            const Ogre::PixelBox box(Ogre::uint32(width), Ogre::uint32(height), 1, kShadowFormat, pixels.data());
            // The map is read back, blurred in memory and written back to the same texture.
            texture->getBuffer()->blitToMemory(box);
            BlurShadowMap(pixels, width, height);
            texture->getBuffer()->blitFromMemory(box);
        }
        pending->second = false;
    }
    // Stays set until a setup, an invalidation or a static light's redraw clears it.
    shadowMapsBlurred = true;
}

// Everything cached from before the loss (shadow textures and their blur)
// is drawn anew with the next frame.
void RenderingMan::OnDeviceRestored() {
    InvalidateShadowMaps();
    // Invalidation and a fresh live call make every map draw again in the next frame.
    frameRendered = false;
    SetShadowTexturesLive(true, "MainViewport");
}
