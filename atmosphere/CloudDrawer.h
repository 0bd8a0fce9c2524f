#pragma once

#include "atmosphere/Basis.h"
#include "atmosphere/PhaseFunction.h"
#include "atmosphere/QuadBatches.h"
#include "atmosphere/Vector3.h"

#include <map>
#include <memory>
#include <string>

namespace Welkin {

class BackendApi;
class CumulusCloud;
class DeckCloud;
class QuadBatches;

// What the clouds of every layer share for drawing through the back-end: the
// particle texture, the shaders, the deck textures, this frame's view, light
// and fog, and the per-frame budgets. The atmosphere owns one; its clouds
// keep a pointer to it.
//
// Clouds are drawn from the camera's own position (GetCameraPosition of the
// atmosphere) with the rotation of the view the host hands in, so that they
// keep their place in the scene while the camera moves.
class CloudDrawer {
public:
    CloudDrawer(const BackendApi& api, const Basis& basis, const std::string& resourcePath);
    ~CloudDrawer();
    CloudDrawer(const CloudDrawer&) = delete;
    CloudDrawer& operator=(const CloudDrawer&) = delete;

    // Still images must not depend on what earlier frames left behind: every
    // cloud is drawn whole (never from a cached imposter image) with its
    // particles sorted for this very camera.
    void SetStillImages(bool on) { stillImages = on; }

    // The particle texture (from "wispy-metaball.tga" when present, else made
    // here); false when neither could be made.
    bool CreateParticleTexture();
    bool HasParticleTexture() const { return puffTexture != nullptr; }

    struct Frame {
        double view[16] = {};  // row-major, row vectors, as the host hands it in
        double projection[16] = {};
        Vector3 camera;          // host frame
        Vector3 lightDirection;  // toward the sun or moon
        Vector3 lightColor;      // display range
        Vector3 ambientColor;    // sky ambient, display range
        double fogDensity = 0.0; // per metre
        Vector3 fogColor{1, 1, 1};
        // The sky's haze layer: the clouds seen through it grey as the sky does.
        Vector3 hazeColor{1, 1, 1};
        double hazeDepth = 0.0, hazeDensity = 0.0;
        unsigned int nowMs = 0;
    };
    // Starts a frame: view, light and fog, and fresh budgets.
    void BeginFrame(const Frame& frame);
    const Frame& CurrentFrame() const { return frame; }

    // True when a sphere (host frame) is at least partly inside the view.
    bool SphereInView(const Vector3& centre, double radius) const;
    // Cosine of "cumulus-sorting-threshold-angle"; -2 when the key is absent.
    double SortingThresholdCosine() const { return sortingThresholdCosine; }
    // Takes one of this frame's re-sorts; false when the budget is spent.
    bool TakeRecompile();

    // Draws the cloud, or keeps it for the run of clouds drawn together with
    // one call (`QuadBatches`): clouds next to each other in the back-to-
    // front order share texture, shader and state, so that a run of them,
    // each already sorted within itself, blends as the clouds one by one
    // would. Clouds drawn by imposters, flashing clouds, decks and anything
    // not a cloud end the run (FlushCumulus draws it).
    void DrawCumulus(CumulusCloud& cloud);
    // How a cloud's quads are known in a run: by its serial, its rebuilds and
    // where it is, never by its address.
    static QuadBatches::Source RunSourceOf(const CumulusCloud& cloud);
    // Draws the clouds kept for the current run; the host calls it before
    // drawing anything else and at the end of its pass.
    void FlushCumulus();
    // The end of the frame's drawing: the last run drawn; the runs' buffers
    // that no run of this frame used go.
    void EndCloudPass();
    // Runs drawn this frame (each one call), and the clouds in them.
    int CumulusRunsThisFrame() const { return cumulusRuns; }
    // The CPU half of drawing a cumulus cloud: its particles sorted again when
    // the view turned (within the re-sort budget) and its batch rebuilt when
    // sorting or lighting changed it; false when it has nothing to show.
    bool PrepareCumulus(CumulusCloud& cloud);
    void DrawDeck(DeckCloud& deck);

    // "preserve-back-buffer" is accepted and needs nothing here: every
    // off-screen pass (imposter images, the clouds' image) draws into a
    // framebuffer object of its own between PushAllState and PopAllState,
    // which save and restore the host's framebuffer binding, viewport,
    // scissor and the rest of its state; the window's back buffer is never
    // cleared or drawn into except by the final composite. Both values
    // therefore leave the host's frame as it was.
    //
    // "render-offscreen": the clouds are drawn into a target "offscreen-
    // dimension" pixels wide (the view's shape) and laid over the frame in one
    // quad at the far plane, so that the host's geometry in front hides them.
    // Clouds blur little at that size and cost the fill of a small image.
    // False (draw straight into the frame) when off or the target cannot be made.
    bool BeginOffscreen();
    void EndOffscreen();
    bool OffscreenEnabled() const { return offscreen; }
    // Size of the offscreen image in use (0 when none).
    int OffscreenWidth() const { return targetWidth; }
    int OffscreenHeight() const { return targetHeight; }

    // Far cumulus clouds drawn from imposters this frame, and imposter images made.
    int ImpostersDrawnThisFrame() const { return impostersDrawn; }
    int ImpostersMadeThisFrame() const { return impostersMade; }

    const PhaseFunction& Phase() const { return phase; }
    int DrawnParticlesThisFrame() const { return drawnParticles; }
    int DrawnCloudsThisFrame() const { return drawnClouds; }
    const BackendApi& Api() const { return api; }

private:
    void* Texture(const std::string& file);
    // The particles with the current shader bound: `modelViewProj` (column
    // vectors) for offsets from the cloud's base, billboards along right and up.
    // pixelsPerUnit: pixels of the image per unit of size over the clip w
    // (half the image's height times the projection's y scale).
    void DrawParticles(CumulusCloud& cloud, const double modelViewProj[16], const Vector3& right, const Vector3& up,
                       double fade, double pixelsPerUnit);
    // The cumulus shader's values for quads given relative to `origin`.
    void SetCumulusConstants(const double modelViewProj[16], const Vector3& right, const Vector3& up,
                             const Vector3& origin, double fade, double flash, double pixelsPerUnit);
    // pixelsPerUnit for the view being drawn into (the frame's or the
    // offscreen image's viewport).
    double ScreenPixelsPerUnit() const;
    // Tries the cloud's imposter; true when the cloud was drawn by it.
    bool DrawByImposter(CumulusCloud& cloud, bool relit);
    void MakeImposterImage(CumulusCloud& cloud, double radius, double distance, const Vector3& toCamera);
    double FieldOfView() const;
    // Model-view-projection, column vectors, for geometry given relative to `origin`.
    void ModelViewProjection(const Vector3& origin, double out[16]) const;

    const BackendApi& api;
    Basis basis;
    std::string resourcePath;
    Frame frame;
    double rotation[16] = {};        // view rotation, row vectors
    double viewProjection[16] = {};  // rotation x projection, row vectors, camera at the origin

    PhaseFunction phase;
    double ambientScattering = 0.9;
    double colorRandomness = 0.1;
    double sortingThresholdCosine = -2.0;
    int recompileBudget = 1;
    // "billboard-world-to-screen-threshold": the least a particle measures on
    // the screen, in pixels; one that would be smaller is drawn that size with
    // its opacity cut by the areas' ratio, so that far clouds keep their
    // light without particles dropping between pixels.
    double billboardThreshold = 0.5;
    int recompilesLeft = 1;
    int textureDimension = 64;

    bool impostersDisabled = false;
    bool stillImages = false;
    int imposterDimension = 256;
    int imposterUpdates = 1;
    int imposterUpdatesLeft = 1;
    double imposterSlop = 1.0;
    void* imposterShader = nullptr;
    void* imposterQuad = nullptr;
    bool imposterTried = false;
    int impostersDrawn = 0, impostersMade = 0;

    bool offscreen = false;
    bool stratusShader = true;  // "enable-stratus-shader", read every frame
    int offscreenDimension = 512;
    void* target = nullptr;
    int targetWidth = 0, targetHeight = 0;
    void* compositeShader = nullptr;
    void* compositeQuad = nullptr;
    bool compositeTried = false;
    bool insideOffscreen = false;

    void* puffTexture = nullptr;
    void* cumulusShader = nullptr;
    void* deckShader = nullptr;
    bool cumulusShaderTried = false, deckShaderTried = false;
    std::map<std::string, void*> deckTextures;
    int drawnParticles = 0, drawnClouds = 0;

    // The run of clouds drawn together, and its fade (one per run).
    std::unique_ptr<QuadBatches> run;
    double runFade = 1.0;
    int cumulusRuns = 0;
};

}  // namespace Welkin
