// The one process-wide rendering manager: bound to each new engine root, it
// chooses the render system, has the view create the render window, measures
// the shader level, keeps the named viewports and renders frames by hand.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <OgreColourValue.h>
#include <OgreMaterial.h>
#include <OgreRenderSystem.h>

#include "PlantTable.h"
#include "RayTrace.h"
#include "SeasonRecipe.h"
#include "ShadowListener.h"
#include "SsaoGeometryScheme.h"
#include "SsaoListener.h"
#include "ShadowTextureLayout.h"

class IRenderingHost;
class ImageOverlayElement;
class QxData;
class TextOverlay;
struct SceneLight;
namespace Ogre {
class Camera;
class OverlaySystem;
class RenderTarget;
class Root;
class Viewport;
}  // namespace Ogre

// Device events of the render system: the atmosphere holds device resources
// and is released before a device loss and re-created after it.
class RenderSystemListener : public Ogre::RenderSystem::Listener {
public:
    void eventOccurred(const Ogre::String& eventName, const Ogre::NameValuePairList* parameters) override;
};

class RenderingMan {
public:
    // Bits of effectFlags.
    static constexpr std::uint32_t kStencilShadows = 2;
    static constexpr std::uint32_t kTextureShadows = 4;
    static constexpr std::uint32_t kAmbientOcclusion = 8;

    RenderingMan();
    virtual ~RenderingMan();
    RenderingMan(const RenderingMan&) = delete;
    RenderingMan& operator=(const RenderingMan&) = delete;

    void SetHost(IRenderingHost* host) { host_ = host; }
    IRenderingHost* host() const { return host_; }

    // Binds to a new engine root: render system, root initialisation, the
    // view's render window, the listener and the shader level.
    void Initialise(Ogre::Root* root);
    void Reset();
    Ogre::RenderSystem* AcquireRenderSystem();

    Ogre::Viewport* CreateViewport(Ogre::RenderTarget* target, const std::string& name, Ogre::Camera* camera,
                                   const Ogre::ColourValue& background);
    void RemoveViewport(const std::string& name);
    Ogre::Viewport* FindViewport(const std::string& name) const;

    // Renders one frame of a registered viewport by hand.
    void RenderView(const std::string& name, bool invalidateShadows);

    void ApplyViewportEffects(const std::string& name);
    void SetUpShadows();
    void SetShadowTexturesLive(bool live, const std::string& viewportName);
    void BlurShadowMaps();
    void OnDeviceRestored();
    // Keeps the materials whose authored name contains "mylamp" (any case)
    // in lampMaterials; the last step of SetUpShadows.
    void CollectLampMaterials();
    // Sets the self-illumination of every lamp material: white while the
    // lamps glow, black otherwise.
    void SetLampGlow(const Ogre::ColourValue& colour);
    std::string GetShadowScheme() const { return shadowScheme; }
    // Every light's shadow map is drawn again with the next frame.
    void InvalidateShadowMaps();
    // The shadow textures as configured: sizes and which light owns which.
    const ShadowLayout& shadowLayout() const { return shadowLayout_; }
    // Shadow texture passes rendered since the last set-up (each face counts).
    unsigned shadowMapRenders() const { return shadowMapRenders_; }

    // The date/time text of the open document: its object is built anew
    // when the settings ask for it (or none exists), and its caption follows
    // the document's time on every call.
    void UpdateDateTimeOverlay();
    // The custom overlay pictures of the open document, made anew in the
    // "##QX" overlay: one element per visible entry, in name order.
    void RebuildCustomOverlays();
    TextOverlay* dateTimeOverlay() const { return dateTimeOverlay_.get(); }
    const std::vector<std::unique_ptr<ImageOverlayElement>>& customOverlays() const { return customOverlays_; }

    // Seasons: the plant table of the program folder, read by Initialise,
    // and the season applied to the open document's scene: plant textures,
    // falling leaves or snow cover, and the date moved into the season.
    void LoadPlantTable();
    void ApplySeason(int season, QxData& document);

    Ogre::Root* root() const { return root_; }
    Ogre::RenderSystem* renderSystem() const { return renderSystem_; }
    // The overlay component of the current root: every scene manager of the
    // root renders its overlays through it. Null between Reset and Initialise.
    Ogre::OverlaySystem* overlaySystem() const { return overlaySystem_.get(); }
    RenderSystemListener& renderSystemListener() { return renderSystemListener_; }

    std::map<std::string, Ogre::Viewport*> viewportTable;
    std::uint32_t shaderLevel = 0;
    bool cameraMoving = false;
    std::uint32_t effectFlags = kTextureShadows;
    bool shadowMapsBlurred = false;
    bool frameRendered = false;
    std::string shadowScheme = "shadowmap";
    std::vector<Ogre::MaterialPtr> lampMaterials;
    int maximumTextureWidth = 0;
    PlantTable plantTable;
    // A plant material's resource group and own texture.
    struct SeasonMaterial {
        std::string group;
        std::string ownTexture;
    };
    // The plant materials by name, filled on the first season application.
    std::map<std::string, SeasonMaterial> seasonMaterials;
    // Billboards of the last snow cover, and the time it took to lay them.
    std::size_t fallenObjects = 0;
    double snowCoverSeconds = 0;
    SsaoListener ssaoListener;

private:
    unsigned DetectShaderLevel();
    // Sizes the engine's shadow texture list after the visible lights that
    // cast shadows and freezes every texture until a light asks for it.
    void ConfigureShadowTextures(Ogre::SceneManager& scene, std::vector<SceneLight>& lights);
    bool EveryLightHasShadowTexture() const;
    // True while the dynamic light and the viewer are where they were when
    // the light's map was last drawn: the map is still right.
    bool DynamicShadowStill(const SceneLight& light, const Ogre::Camera& camera);
    // Destroys the overlay "##QX" if it exists, creates and shows it again,
    // and rebuilds the date/time and custom overlays.
    void RecreateOverlays();
    void AddAmbientOcclusion(Ogre::Viewport& viewport);
    void CreateSeasonParticles(SeasonParticles kind, QxData& document);
    void CreateFallenObjects(bool snow, QxData& document);
    void ApplySeasonMaterials(int column, const QxData& document);
    void RestoreSeasonMaterials();
    void DestroyOverlays();

    ShadowListener shadowListener_;
    SsaoGeometryScheme ssaoGeometryScheme_;
    RayTrace seasonRays_;
    ShadowLayout shadowLayout_;
    // The receivers' programs in use: the layout's variant and the light
    // blocks compiled in (the visible lights, at most a pass's eight).
    ReceiverVariant receiverVariant_ = ReceiverVariant::AnyLayout;
    unsigned receiverLights_ = 0;
    void SelectReceivers(Ogre::SceneManager& scene);
    bool shadowsDrawnThisFrame_ = false;
    unsigned shadowMapRenders_ = 0;
    // The glow last given to the lamp materials; a colour no call gives after
    // they were collected anew, so that the next call sets them all.
    Ogre::ColourValue lampGlow_{-1, -1, -1, -1};
    std::map<const SceneLight*, std::vector<float>> dynamicShadowPose_;
    std::map<const SceneLight*, bool> shadowMapsToBlur_;

    IRenderingHost* host_ = nullptr;
    Ogre::Root* root_ = nullptr;
    Ogre::RenderSystem* renderSystem_ = nullptr;
    RenderSystemListener renderSystemListener_;
    std::unique_ptr<Ogre::OverlaySystem> overlaySystem_;
    std::unique_ptr<TextOverlay> dateTimeOverlay_;
    // The date/time overlay could not be built (font missing or unreadable);
    // not tried again until its settings change.
    bool dateTimeOverlayFailed_ = false;
    std::vector<std::unique_ptr<ImageOverlayElement>> customOverlays_;
};

// The process-wide instance.
RenderingMan& GetRenderingMan();

// The name of the engine render system this program renders with.
extern const char* const kAmbientOcclusionCompositor;  // "ssao"
extern const char* const kRenderSystemName;  // "opengl rendering subsystem", matched lower-case
