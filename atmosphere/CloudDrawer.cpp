/*
 * Draws cumulus clouds and stratiform decks through the backend API, placing geometry relative to
 * the camera with row-major, row-vector matrices that are transposed for the shaders. BeginFrame
 * takes the host's view and projection and resets per-frame budgets. DrawCumulus draws a cloud
 * through its imposter image when allowed; otherwise it appends the cloud's quads to a shared run
 * that FlushCumulus draws in one call under one fade, and a flashing cloud is drawn alone. Decks,
 * imposters and flashing clouds flush the run first, and EndCloudPass flushes the last.
 * BeginOffscreen and EndOffscreen optionally render into a texture composited at the far plane.
 */
#include "atmosphere/CloudDrawer.h"

#include "atmosphere/CloudImposter.h"

#include "atmosphere/BackendApi.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/CumulusCloud.h"
#include "atmosphere/DeckCloud.h"
#include "atmosphere/MetaballTexture.h"
#include "atmosphere/QuadBatch.h"
#include "atmosphere/QuadBatches.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

namespace Welkin {

namespace {
float F(double v) { return static_cast<float>(v); }

// A quad over the whole of clip space at depth `z`, texture coordinates
// 0..1 with the first row at the bottom, as render textures keep theirs.
void* AllocateScreenQuad(const BackendApi& api, float z) {
    // Returns null when allocation fails, which callers check before drawing. Each corner has its
    // fourth field set to 1 and an opaque white colour.
    void* quad = api.AllocateVertexBuffer(4);
    const WelkinVertex corners[4] = {{-1, -1, z, 1, 0, 0, 1, 1, 1, 1},
                                     {1, -1, z, 1, 1, 0, 1, 1, 1, 1},
                                     {1, 1, z, 1, 1, 1, 1, 1, 1, 1},
                                     {-1, 1, z, 1, 0, 1, 1, 1, 1, 1}};
    if (quad) api.UpdateVertexBuffer(quad, 0, 4, corners);
    return quad;
}

// Computes out = a·b for row-major 4×4 matrices; for a row vector v, v·out applies a first, then
// b. out is written while a and b are still being read, so it must not be either of them.
void MultiplyRows(const double a[16], const double b[16], double out[16]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += a[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = s;
        }
}

void DefaultProjection(double p[16]) {
    // A right-handed 90-degree frustum, near 2, far 200000, row vectors.
    const double n = 2.0, f = 200000.0;
    // Clip z is (f·z + n·f)/(n − f) and clip w is −z, so eye depth z = −2 maps to 0 and z =
    // −200000 maps to 1. x and y scale by 1, giving a 90-degree view each way.
    const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, f / (n - f), -1, 0, 0, n * f / (n - f), 0};
    std::memcpy(p, m, sizeof m);
}
}  // namespace

CloudDrawer::CloudDrawer(const BackendApi& a, const Basis& b, const std::string& path)
    : api(a), basis(b), resourcePath(path) {
    phase = PhaseFunction::FromConfiguration();
    Configuration::Get("ambient-scattering", ambientScattering);
    Configuration::Get("metaball-color-randomness", colorRandomness);
    Configuration::Get("metaball-texture-dimension", textureDimension);
    double degrees = 0.0;
    if (Configuration::Get("cumulus-sorting-threshold-angle", degrees))
        sortingThresholdCosine = std::cos(degrees * 0.017453292519943295);
    Configuration::Get("cumulus-recompile-budget", recompileBudget);
    Configuration::Get("billboard-world-to-screen-threshold", billboardThreshold);
    // A negative threshold is raised to 0, and the texture dimension is held to 4..1024 pixels.
    billboardThreshold = std::max(0.0, billboardThreshold);
    textureDimension = std::clamp(textureDimension, 4, 1024);
    Configuration::Get("disable-imposters", impostersDisabled);
    Configuration::Get("imposter-texture-dimension", imposterDimension);
    Configuration::Get("max-imposter-updates-per-frame", imposterUpdates);
    Configuration::Get("imposter-slop-value", imposterSlop);
    imposterDimension = std::clamp(imposterDimension, 8, 2048);
    // Indices 0, 5, 10 and 15 are the diagonal, so rotation and view start as the identity until
    // BeginFrame supplies the host's.
    for (int i = 0; i < 16; ++i) rotation[i] = frame.view[i] = (i % 5 == 0) ? 1.0 : 0.0;
    DefaultProjection(frame.projection);
    MultiplyRows(rotation, frame.projection, viewProjection);
}

// Releases only what was lazily created; deck texture entries may be null for files that failed to
// load.
CloudDrawer::~CloudDrawer() {
    if (target) api.ReleaseRenderTexture(target);
    if (imposterQuad) api.ReleaseVertexBuffer(imposterQuad);
    if (compositeQuad) api.ReleaseVertexBuffer(compositeQuad);
    if (puffTexture) api.ReleaseTexture(puffTexture);
    for (auto& entry : deckTextures)
        if (entry.second) api.ReleaseTexture(entry.second);
    // Shader programs go with the context.
}

// Creates the texture once. It uses wispy-metaball.tga under the resource path when that file
// exists and loads, and otherwise a procedural metaball texture textureDimension pixels square.
// The error_code overload makes a filesystem error count as a missing file instead of throwing.
bool CloudDrawer::CreateParticleTexture() {
    if (puffTexture) return true;
    std::error_code ec;
    const std::string wispy = resourcePath + "wispy-metaball.tga";
    if (std::filesystem::exists(wispy, ec)) puffTexture = api.LoadTextureFromFile(wispy.c_str());
    if (!puffTexture) {
        const std::vector<unsigned char> rgba = MetaballTexture::Make(textureDimension);
        puffTexture = api.LoadTexture(textureDimension, textureDimension, rgba.data());
    }
    return puffTexture != nullptr;
}

void* CloudDrawer::Texture(const std::string& file) {
    const auto found = deckTextures.find(file);
    if (found != deckTextures.end()) return found->second;
    void* t = api.LoadTextureFromFile((resourcePath + file).c_str());
    deckTextures[file] = t;  // a missing file is not tried again every frame
    return t;
}

void CloudDrawer::BeginFrame(const Frame& f) {
    frame = f;
    // Only the view's rotation is kept, since ModelViewProjection already offsets everything by
    // the camera position.
    std::memcpy(rotation, frame.view, sizeof rotation);
    rotation[12] = rotation[13] = rotation[14] = 0.0;
    rotation[15] = 1.0;
    bool projectionSet = false;
    // An all-zero projection counts as not supplied and gets the default frustum.
    for (double v : frame.projection) projectionSet = projectionSet || v != 0.0;
    if (!projectionSet) DefaultProjection(frame.projection);
    MultiplyRows(rotation, frame.projection, viewProjection);
    recompilesLeft = recompileBudget;
    imposterUpdatesLeft = imposterUpdates;
    // Budgets and statistics are per frame.
    drawnParticles = drawnClouds = impostersDrawn = impostersMade = cumulusRuns = 0;
    // A run the host left unflushed belongs to a frame that is over.
    if (run) run->Clear();
    // The host may switch it at any time (the viewer does after initialising).
    offscreen = false;
    Configuration::Get("render-offscreen", offscreen);
    stratusShader = true;
    Configuration::Get("enable-stratus-shader", stratusShader);
    Configuration::Get("offscreen-dimension", offscreenDimension);
    offscreenDimension = std::clamp(offscreenDimension, 16, 4096);
}

bool CloudDrawer::BeginOffscreen() {
    // Refuses when offscreen rendering is off or a pass is already open. The shader and quad are
    // tried only once, so a failed load is not retried every frame.
    if (!offscreen || insideOffscreen) return false;
    if (!compositeTried) {
        compositeTried = true;
        compositeShader = api.LoadShaderFromFile("Shaders/CloudComposite.glsl", "");
        compositeQuad = AllocateScreenQuad(api, 1.0f);
    }
    if (!compositeShader || !compositeQuad) return false;
    int viewport[4] = {0, 0, 0, 0};
    if (!api.GetViewport(viewport) || viewport[2] <= 0 || viewport[3] <= 0) return false;
    // The view's shape at the configured width, never larger than the view.
    const int width = std::min(offscreenDimension, viewport[2]);
    // E.g. a 1920×1080 view with offscreenDimension 1024 gives a 1024×576 texture; the height is
    // at least 1.
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<double>(width) * viewport[3] / viewport[2])));
    // Recreated only when the size changes. A failed creation zeroes the stored size, so the next
    // call tries again.
    if (!target || width != targetWidth || height != targetHeight) {
        if (target) api.ReleaseRenderTexture(target);
        target = api.InitRenderTexture(width, height);
        targetWidth = target ? width : 0;
        targetHeight = target ? height : 0;
    }
    if (!target) return false;
    if (!api.PushAllState()) return false;
    if (!api.MakeRenderTextureCurrent(target)) {
        // Pops the state just pushed, so this failing exit leaves the state stack balanced.
        api.PopAllState();
        return false;
    }
    api.SetDefaultState();
    const float clear[4] = {0, 0, 0, 0};
    api.ClearScreen(clear);
    // EndOffscreen does nothing unless this is set, and it pops the state pushed above.
    insideOffscreen = true;
    return true;
}

void CloudDrawer::EndOffscreen() {
    if (!insideOffscreen) return;
    // Runs queued inside the pass must be drawn into the texture before the render target is
    // restored.
    FlushCumulus();
    insideOffscreen = false;
    api.RestoreRenderTarget();
    api.SetDefaultState();
    // At the far plane, depth-tested: only where the host drew nothing nearer.
    api.EnableDepthReads(1);
    api.EnableDepthWrites(0);
    if (api.BindShader(compositeShader)) {
        api.EnableTexture(api.GetRenderTextureTextureHandle(target), 0);
        // The image holds colour already weighted by its coverage.
        api.EnableBlending(kWelkinOne, kWelkinOneMinusSrcAlpha);
        api.SetVertexBuffer(compositeQuad);
        api.DrawQuads(0, 4);
        api.UnsetVertexBuffer(compositeQuad);
        api.DisableTexture(0);
        api.UnbindShader(compositeShader);
    }
    api.PopAllState();
}

bool CloudDrawer::TakeRecompile() {
    // A budget of zero or less refuses every recompile; BeginFrame refills it from
    // recompileBudget.
    if (recompilesLeft <= 0) return false;
    --recompilesLeft;
    return true;
}

bool CloudDrawer::SphereInView(const Vector3& centre, double radius) const {
    // Camera-relative, to match viewProjection, which holds no translation.
    const Vector3 p = centre - frame.camera;
    const double* m = viewProjection;
    // Row vectors: clip component j is the dot product with column j.
    auto column = [m](int j, double& a, double& b, double& c, double& d) {
        a = m[0 * 4 + j], b = m[1 * 4 + j], c = m[2 * 4 + j], d = m[3 * 4 + j];
    };
    double w[4], x[4], y[4];
    column(3, w[0], w[1], w[2], w[3]);
    column(0, x[0], x[1], x[2], x[3]);
    column(1, y[0], y[1], y[2], y[3]);
    // Planes from the clip-space conditions −w ≤ x ≤ w and −w ≤ y ≤ w, plus w ≥ 0 for points in
    // front of the eye; depth against the far plane is not tested.
    const double planes[5][4] = {{w[0] + x[0], w[1] + x[1], w[2] + x[2], w[3] + x[3]},
                                 {w[0] - x[0], w[1] - x[1], w[2] - x[2], w[3] - x[3]},
                                 {w[0] + y[0], w[1] + y[1], w[2] + y[2], w[3] + y[3]},
                                 {w[0] - y[0], w[1] - y[1], w[2] - y[2], w[3] - y[3]},
                                 {w[0], w[1], w[2], w[3]}};
    for (const auto& plane : planes) {
        const double length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        // A plane with a zero normal cannot reject anything and is skipped.
        if (length <= 0.0) continue;
        const double distance = (plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3]) / length;
        // Culls only a sphere lying wholly outside one plane, so some spheres near the frustum's
        // corners pass even though they are off screen.
        if (distance < -radius) return false;
    }
    return true;
}

void CloudDrawer::ModelViewProjection(const Vector3& origin, double out[16]) const {
    // Translates by origin − camera, then applies the camera-relative viewProjection; the loop
    // transposes the result into column-vector order for the shader.
    const Vector3 t = origin - frame.camera;
    double translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t.x, t.y, t.z, 1};
    double rowVector[16];
    MultiplyRows(translate, viewProjection, rowVector);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out[i * 4 + j] = rowVector[j * 4 + i];
}

bool CloudDrawer::PrepareCumulus(CumulusCloud& cloud) {
    // When a sort is needed, a cloud never sorted gets one whatever the budget; later re-sorts
    // take one recompile each, and stillImages sorts every time.
    if (stillImages || (cloud.NeedsSort(frame.camera) && (!cloud.sorted || TakeRecompile()))) cloud.Sort(frame.camera);
    if (cloud.order.empty()) return false;
    if (!cloud.batch) cloud.batch = std::make_unique<QuadBatch>(api);
    // Quads are rebuilt only when marked stale, with four corners per particle in sorted order.
    if (cloud.batchStale) {
        std::vector<WelkinVertex>& vertices = cloud.quads;
        vertices.clear();
        vertices.reserve(cloud.order.size() * 4);
        static const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int index : cloud.order) {
            const CumulusCloud::Particle& p = cloud.particles[index];
            // A billboard of size sqrt(2) R: it reaches that far from the centre each way.
            const float half = F(p.radius * std::sqrt(2.0));
            // The particle's fixed brightness seed rides on the corner's u
            // (see the shader), taken from its offset in this cloud, so that
            // it survives drawing from another origin in a run of clouds.
            const double s = std::fabs(double(F(p.offset.x)) + F(p.offset.y) + F(p.offset.z));
            // E.g. s = 123.45: 23.45 × 16 = 375.2 gives seed 375, so the corner u values become
            // 750 and 751.
            const double seed = std::min(1599.0, std::floor((s - 100.0 * std::floor(s / 100.0)) * 16.0));
            // The particle's share of the flash rides on the corner's v:
            // corner + 2 x share in 256ths. A bolt's relighting changes it and
            // rebuilds the quads, so that no run keeps an old share.
            const float flash = 2.0f * std::round(static_cast<float>(std::clamp(p.flashShare, 0.0, 64.0)) * 256.0f);
            for (const auto& c : corners)
                vertices.push_back(WelkinVertex{F(p.offset.x), F(p.offset.y), F(p.offset.z), half, F(c[0] + 2.0 * seed),
                                                c[1] + flash, F(p.litColor.x), F(p.litColor.y), F(p.litColor.z),
                                                F(p.opacity)});
        }
        cloud.batch->Upload(vertices);
        // The version is passed to runs together with the cloud's serial through RunSourceOf.
        ++cloud.quadsVersion;
        cloud.batchStale = false;
    }
    return true;
}

QuadBatches::Source CloudDrawer::RunSourceOf(const CumulusCloud& cloud) {
    return QuadBatches::Source{cloud.Serial(), cloud.quadsVersion, cloud.GetBasePosition()};
}

void CloudDrawer::DrawCumulus(CumulusCloud& cloud) {
    // Loaded once; a failed load leaves the shader null, and every cumulus draw is then skipped.
    if (!cumulusShaderTried) {
        cumulusShaderTried = true;
        cumulusShader = api.LoadShaderFromFile("Shaders/CumulusBillboard.glsl", "");
    }
    // puffTexture is set only by CreateParticleTexture, which must have succeeded before any
    // cumulus is drawn.
    if (!cumulusShader || !puffTexture) return;
    // A flash (lightning inside the cloud) changes the cloud every frame, which
    // an imposter image cannot follow: the cloud is drawn whole while it lasts,
    // and a relighting meanwhile stays pending for its imposter.
    const bool flashing = cloud.GetFlash() > 0.0;
    const bool relit = cloud.lightingChanged;
    if (!flashing) cloud.lightingChanged = false;
    if (!PrepareCumulus(cloud)) return;
    if (!flashing && DrawByImposter(cloud, relit)) return;
    if (!flashing) {
        if (!run) run = std::make_unique<QuadBatches>(api);
        // One fade per run: the layer's, handed to its clouds alike; a cloud
        // still fading in after its preparation has a fade of its own and so
        // stands in a run of its own until it shows whole.
        if (!run->IsEmpty() && cloud.GetFade() != runFade) FlushCumulus();
        if (run->IsEmpty()) runFade = cloud.GetFade();
        // The run receives the cloud's serial, quad version and base position along with its
        // quads.
        run->Add(RunSourceOf(cloud), cloud.quads);
        return;
    }
    // Queued clouds are drawn first, so this one is drawn over them.
    FlushCumulus();
    if (!api.PushAllState()) return;
    api.SetDefaultState();
    api.EnableDepthReads(1);
    api.EnableDepthWrites(0);
    if (api.BindShader(cumulusShader)) {
        double mvp[16];
        ModelViewProjection(cloud.GetBasePosition(), mvp);
        // Screen axes in the host frame: the columns of the row-vector rotation.
        DrawParticles(cloud, mvp, Vector3(rotation[0], rotation[4], rotation[8]), Vector3(rotation[1], rotation[5], rotation[9]),
                      cloud.GetFade(), ScreenPixelsPerUnit());
        api.UnbindShader(cumulusShader);
        drawnParticles += cloud.batch->QuadCount();
        ++drawnClouds;
    }
    api.PopAllState();
}

void CloudDrawer::FlushCumulus() {
    if (!run || run->IsEmpty()) return;
    const int clouds = run->SourceCount();
    Vector3 origin;
    // Prepare supplies the run's common origin. When it or the state push fails, nothing is drawn,
    // but the run is still cleared.
    if (cumulusShader && puffTexture && run->Prepare(origin) && api.PushAllState()) {
        api.SetDefaultState();
        api.EnableDepthReads(1);
        api.EnableDepthWrites(0);
        if (api.BindShader(cumulusShader)) {
            double mvp[16];
            ModelViewProjection(origin, mvp);
            // No cloud in a run flashes: their flash shares count for nothing.
            SetCumulusConstants(mvp, Vector3(rotation[0], rotation[4], rotation[8]),
                                Vector3(rotation[1], rotation[5], rotation[9]), origin, runFade, 0.0,
                                ScreenPixelsPerUnit());
            api.EnableTexture(puffTexture, 0);
            api.EnableBlending(kWelkinOne, kWelkinOneMinusSrcAlpha);
            run->Draw();
            api.DisableTexture(0);
            api.UnbindShader(cumulusShader);
            drawnParticles += run->QuadCount();
            drawnClouds += clouds;
            ++cumulusRuns;
        }
        api.PopAllState();
    }
    // Cleared even when drawing failed, so no quads carry over into the next run.
    run->Clear();
}

void CloudDrawer::EndCloudPass() {
    FlushCumulus();
    if (!run) return;
    run->EndFrame();
    // After EndFrame, a run holding no buffers is released entirely.
    if (run->BufferCount() == 0) run.reset();
}

double CloudDrawer::ScreenPixelsPerUnit() const {
    int viewport[4] = {0, 0, 0, 0};
    // Zero when the viewport cannot be read. E.g. the default projection's y scale of 1 on a
    // 1080-pixel view gives 540 pixels per unit at unit distance.
    const double height = api.GetViewport(viewport) && viewport[3] > 0 ? viewport[3] : 0.0;
    return std::fabs(frame.projection[5]) * height / 2.0;
}

void CloudDrawer::DrawParticles(CumulusCloud& cloud, const double mvp[16], const Vector3& right, const Vector3& up,
                                double fade, double pixelsPerUnit) {
    // The caller binds cumulusShader first; these constants are set on that shader.
    SetCumulusConstants(mvp, right, up, cloud.GetBasePosition(), fade, cloud.GetFlash(), pixelsPerUnit);
    api.EnableTexture(puffTexture, 0);
    // The shaders give colour weighted by coverage: right over the frame and
    // over a transparent image (offscreen, imposters) alike.
    api.EnableBlending(kWelkinOne, kWelkinOneMinusSrcAlpha);
    cloud.batch->Draw();
    api.DisableTexture(0);
}

void CloudDrawer::SetCumulusConstants(const double mvp[16], const Vector3& right, const Vector3& up,
                                      const Vector3& origin, double fade, double flash, double pixelsPerUnit) {
    api.SetConstantMatrix4(cumulusShader, "modelViewProj", mvp);
    auto vec4 = [this](const char* name, double a, double b, double c, double d) {
        const float v[4] = {F(a), F(b), F(c), F(d)};
        api.SetConstantVector4(cumulusShader, name, v);
    };
    vec4("cameraRight", right.x, right.y, right.z, 0);
    vec4("cameraUp", up.x, up.y, up.z, 0);
    // Relative to origin, the point the mvp's model space starts from.
    const Vector3 eye = frame.camera - origin;
    vec4("eye", eye.x, eye.y, eye.z, 1);
    const Vector3 l = frame.lightDirection.Normalized();
    vec4("lightDirection", l.x, l.y, l.z, 0);
    const Vector3 a = frame.ambientColor * ambientScattering;
    vec4("ambient", a.x, a.y, a.z, 1);
    vec4("phase", phase.kind, phase.g1, phase.g2, phase.f);
    vec4("params", colorRandomness, fade, frame.fogDensity, flash);
    vec4("fogColor", frame.fogColor.x, frame.fogColor.y, frame.fogColor.z, 1);
    vec4("haze", frame.hazeDensity, frame.hazeDepth, 0, 0);
    vec4("hazeColor", frame.hazeColor.x, frame.hazeColor.y, frame.hazeColor.z, 1);
    vec4("screen", pixelsPerUnit, billboardThreshold, 0, 0);
}

double CloudDrawer::FieldOfView() const {
    // Row-major projection for row vectors: the y scale sits at [5].
    const double yScale = std::fabs(frame.projection[5]);
    // E.g. a y scale of 1 gives 2·atan(1) = π/2; a zero scale also falls back to π/2.
    return yScale > 0.0 ? 2.0 * std::atan(1.0 / yScale) : 3.14159265358979 / 2.0;
}

bool CloudDrawer::DrawByImposter(CumulusCloud& cloud, bool relit) {
    if (impostersDisabled || stillImages) return false;
    const Vector3 centre = cloud.GetPosition();
    const Vector3 away = frame.camera - centre;
    const double distance = away.Length();
    // Half the box diagonal, widened by imposterSlop; e.g. a 600×400×600 cloud with slop 1 gives
    // about 469.
    const double radius = 0.5 * cloud.GetExtent().Length() * imposterSlop;
    // Only clouds well away from the camera: close ones change with every step.
    if (!(radius > 0.0) || distance < 1.5 * radius) return false;
    int viewport[4] = {0, 0, 0, 0};
    if (!api.GetViewport(viewport) || viewport[3] <= 0) return false;
    // The angle per screen pixel; e.g. π/2 over 1080 rows is about 0.00145 radians.
    const double pixel = FieldOfView() / viewport[3];
    // The cloud's angular size 2·atan(r/d) goes to CloudImposter::Wanted with the image size and
    // pixel angle, and that decides.
    if (!CloudImposter::Wanted(2.0 * std::atan2(radius, distance), imposterDimension, pixel)) return false;
    if (!imposterTried) {
        imposterTried = true;
        imposterShader = api.LoadShaderFromFile("Shaders/Billboard.glsl", "");
        imposterQuad = AllocateScreenQuad(api, 0.0f);
    }
    if (!imposterShader || !imposterQuad) return false;
    if (!cloud.imposter) cloud.imposter = std::make_unique<CloudImposter>(api);
    CloudImposter& imposter = *cloud.imposter;
    const Vector3 toCamera = away * (1.0 / distance);
    if (relit) imposter.Force();
    // When the update budget is spent, an existing image is drawn unchanged this frame.
    if (imposter.NeedsUpdate(toCamera, pixel) && imposterUpdatesLeft > 0) {
        --imposterUpdatesLeft;
        MakeImposterImage(cloud, radius, distance, toCamera);
    }
    // Without an image yet, this returns false and the particles are drawn instead.
    if (!imposter.HasImage()) return false;
    // A quad facing the camera at the cloud, 2r across.
    const Vector3 forward = -toCamera;
    // Billboard axes come from the view direction. Looking straight up or down makes the cross
    // product vanish, so east serves as right.
    Vector3 right = forward.Cross(basis.Up());
    if (right.SquaredLength() < 1e-12) right = basis.East();
    right = right.Normalized();
    const Vector3 up = right.Cross(forward).Normalized();
    FlushCumulus();  // the clouds behind it first
    if (!api.PushAllState()) return true;
    api.SetDefaultState();
    api.EnableDepthReads(1);
    api.EnableDepthWrites(0);
    if (api.BindShader(imposterShader)) {
        double mvp[16];
        ModelViewProjection(frame.camera, mvp);
        api.SetConstantMatrix4(imposterShader, "modelViewProj", mvp);
        // The mvp holds no translation because its origin is the camera, so positions are given
        // camera-relative.
        const Vector3 c = centre - frame.camera, r = right * radius, u = up * radius;
        const float fade = F(cloud.GetFade());
        const float centreV[4] = {F(c.x), F(c.y), F(c.z), 1}, rightV[4] = {F(r.x), F(r.y), F(r.z), 0},
                    upV[4] = {F(u.x), F(u.y), F(u.z), 0}, tint[4] = {fade, fade, fade, fade};
        api.SetConstantVector4(imposterShader, "centre", centreV);
        api.SetConstantVector4(imposterShader, "right", rightV);
        api.SetConstantVector4(imposterShader, "upAxis", upV);
        api.SetConstantVector4(imposterShader, "tint", tint);
        api.EnableTexture(api.GetRenderTextureTextureHandle(imposter.Target(imposterDimension)), 0);
        api.EnableBlending(kWelkinOne, kWelkinOneMinusSrcAlpha);
        api.SetVertexBuffer(imposterQuad);
        api.DrawQuads(0, 4);
        api.UnsetVertexBuffer(imposterQuad);
        api.DisableTexture(0);
        api.UnbindShader(imposterShader);
        ++impostersDrawn;
        ++drawnClouds;
    }
    api.PopAllState();
    return true;
}

void CloudDrawer::MakeImposterImage(CumulusCloud& cloud, double radius, double distance, const Vector3& toCamera) {
    void* image = cloud.imposter->Target(imposterDimension);
    if (!image) return;
    // A view from the camera straight at the cloud, just wide enough for it.
    const Vector3 forward = -toCamera;
    Vector3 right = forward.Cross(basis.Up());
    if (right.SquaredLength() < 1e-12) right = basis.East();
    right = right.Normalized();
    const Vector3 up = right.Cross(forward).Normalized();
    // A row-vector view whose columns are right, up and −forward, so the camera looks down −z as
    // the projection expects.
    const double view[16] = {right.x, up.x, -forward.x, 0, right.y, up.y, -forward.y, 0,
                             right.z, up.z, -forward.z, 0, 0,       0,    0,          1};
    // The near plane stays at least 1 m out; since distance ≥ 1.5 radius here, distance − radius
    // is at least half a radius.
    const double n = std::max(1.0, distance - radius), f = distance + radius;
    // s = d/r; e.g. a radius of 1000 at 3000 m gives s = 3, so the image spans ±atan(r/d) around
    // the cloud's centre.
    const double s = 1.0 / std::tan(std::atan2(radius, distance));
    const double projection[16] = {s, 0, 0, 0, 0, s, 0, 0, 0, 0, f / (n - f), -1, 0, 0, n * f / (n - f), 0};
    // Particles are offset from the cloud's base, so model space starts there.
    const Vector3 t = cloud.GetBasePosition() - frame.camera;
    const double translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t.x, t.y, t.z, 1};
    double a[16], b[16], mvp[16];
    MultiplyRows(translate, view, a);
    MultiplyRows(a, projection, b);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) mvp[i * 4 + j] = b[j * 4 + i];
    if (!api.PushAllState()) return;
    if (api.MakeRenderTextureCurrent(image)) {
        api.SetDefaultState();
        const float clear[4] = {0, 0, 0, 0};
        api.ClearScreen(clear);
        if (api.BindShader(cumulusShader)) {
            // The image holds the whole cloud: its fade is the imposter's tint.
            DrawParticles(cloud, mvp, right, up, 1.0, s * imposterDimension / 2.0);
            api.UnbindShader(cumulusShader);
            // Marked updated only when the particles were drawn, so a failed bind is retried
            // later.
            cloud.imposter->Updated(toCamera);
            ++impostersMade;
        }
    }
    api.PopAllState();
}

void CloudDrawer::DrawDeck(DeckCloud& deck) {
    if (!deckShaderTried) {
        deckShaderTried = true;
        deckShader = api.LoadShaderFromFile("Shaders/Stratiform.glsl", "");
    }
    FlushCumulus();  // the clouds behind the deck first
    void* texture = Texture(deck.GetTextureFile());
    // A deck whose texture failed to load is skipped each frame without reloading, because Texture
    // caches the null result.
    if (!deckShader || !texture) return;
    const Vector3 size = deck.GetExtent();
    // Cells of one texture repeat each, at least the grid dimension per side,
    // so that the texture tiles without wrapping; the grid reaches one cell
    // past the deck on every side so that it can snap to the texture's lattice.
    const double tile = std::max(1.0, std::min(deck.GetTileSize(), std::max(size.x, size.z) / deck.GetGridDimension()));
    const int cellsX = std::min(512, static_cast<int>(std::ceil(size.x / tile)) + 2);
    const int cellsZ = std::min(512, static_cast<int>(std::ceil(size.z / tile)) + 2);
    // Rebuilt only when the tile size or cell counts change; the grid lies flat at y 0, centred on
    // its origin.
    if (!deck.batch || deck.builtTile != tile || deck.builtCells[0] != cellsX || deck.builtCells[1] != cellsZ) {
        if (!deck.batch) deck.batch = std::make_unique<QuadBatch>(api);
        std::vector<WelkinVertex> vertices;
        vertices.reserve(static_cast<std::size_t>(cellsX) * cellsZ * 4);
        auto corner = [&](int i, int k, float u, float v) {
            const double x = (i - cellsX / 2.0) * tile, z = (k - cellsZ / 2.0) * tile;
            return WelkinVertex{F(x), 0.0f, F(z), 1.0f, u, v, 1.0f, 1.0f, 1.0f, 1.0f};
        };
        for (int i = 0; i < cellsX; ++i)
            for (int k = 0; k < cellsZ; ++k) {
                vertices.push_back(corner(i, k, 0, 0));
                vertices.push_back(corner(i + 1, k, 1, 0));
                vertices.push_back(corner(i + 1, k + 1, 1, 1));
                vertices.push_back(corner(i, k + 1, 0, 1));
            }
        deck.batch->Upload(vertices);
        deck.builtTile = tile;
        deck.builtCells[0] = cellsX, deck.builtCells[1] = cellsZ;
    }
    if (!api.PushAllState()) return;
    api.SetDefaultState();
    api.EnableDepthReads(1);
    api.EnableDepthWrites(0);
    if (api.BindShader(deckShader)) {
        // The grid stands on the texture's lattice nearest the deck's centre.
        const Vector3 centre = deck.GetBasePosition(), lattice = deck.GetTextureOrigin();
        // E.g. lattice x 0, tile 100 and centre x 1234 put the origin at 1200, and the remaining
        // 34 goes to the shader as the deck's offset.
        const Vector3 origin(lattice.x + tile * std::round((centre.x - lattice.x) / tile), centre.y,
                             lattice.z + tile * std::round((centre.z - lattice.z) / tile));
        double mvp[16];
        ModelViewProjection(origin, mvp);
        api.SetConstantMatrix4(deckShader, "modelViewProj", mvp);
        auto vec4 = [this](const char* name, double a, double b, double c, double d) {
            const float v[4] = {F(a), F(b), F(c), F(d)};
            api.SetConstantVector4(deckShader, name, v);
        };
        vec4("deck", std::max(size.x / 2.0, 1.0), std::max(size.z / 2.0, 1.0), deck.GetEdgeFalloff(), deck.GetExtinction());
        const Vector3 offset = centre - origin;
        // "enable-stratus-shader" off: a stratus deck is drawn plain, its
        // texture as it is, without the deck's coverage threshold and shading.
        const int shading = deck.GetShading() == DeckCloud::kStratus && !stratusShader ? 2 : deck.GetShading();
        vec4("shape", offset.x, offset.z, shading, deck.GetDensity());
        vec4("look", deck.GetBrightness(), deck.GetContrast(), deck.GetFade(), frame.fogDensity);
        const Vector3 up = basis.Up();
        // A light below the horizon gives a zero light colour.
        const double sunHeight = std::max(0.0, frame.lightDirection.Normalized().Dot(up));
        const Vector3 light = frame.lightColor * sunHeight;
        vec4("lightColor", light.x, light.y, light.z, deck.GetFlash());
        vec4("ambient", frame.ambientColor.x, frame.ambientColor.y, frame.ambientColor.z, deck.GetLightShare());
        vec4("fogColor", frame.fogColor.x, frame.fogColor.y, frame.fogColor.z, 1);
        vec4("haze", frame.hazeDensity, frame.hazeDepth, 0, 0);
        vec4("hazeColor", frame.hazeColor.x, frame.hazeColor.y, frame.hazeColor.z, 1);
        const Vector3 eye = frame.camera - origin;
        vec4("eye", eye.x, eye.y, eye.z, 1);
        api.EnableTexture(texture, 0);
        api.EnableBlending(kWelkinOne, kWelkinOneMinusSrcAlpha);
        deck.batch->Draw();
        api.DisableTexture(0);
        api.UnbindShader(deckShader);
        ++drawnClouds;
    }
    api.PopAllState();
}

}  // namespace Welkin
