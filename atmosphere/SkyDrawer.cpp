/*
 * Draws the sky through the back-end API in three passes. DrawSky renders the cube mesh with the
 * Perez sky shader, then the catalogue stars as additive point sprites. DrawSunAndMoon places
 * textured billboards for the discs and their glows. DrawGlare adds procedural bloom round the
 * sun, the moon and bright stars. Shaders, textures, the star buffer and the quad are created on
 * first use, each behind a tried flag so a failed load is not repeated every frame. DrawGlare
 * relies on the quad made in DrawSunAndMoon and the star scale set in DrawSky, and every pass
 * saves and restores the whole API state around its work.
 */
#include "atmosphere/SkyDrawer.h"

#include "atmosphere/BackendApi.h"
#include "atmosphere/ColorSpace.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/Ephemeris.h"
#include "atmosphere/Profiler.h"
#include "atmosphere/Sky.h"
#include "atmosphere/SkyBoxMesh.h"
#include "atmosphere/StarCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Welkin {

namespace {
constexpr double kDegree = 0.017453292519943295;
constexpr double kTwoPi = 6.2831853;
// Illuminance of a magnitude-0 star above the air, lux.
constexpr double kZeroMagnitudeLux = 2.54e-6;
// Luminance of the full moon's disc, cd/m2.
constexpr double kMoonDiscLuminance = 2500.0;
// Angular size of the pixel a star's light falls on, radians.
constexpr double kReferencePixel = 45.0 * 0.017453292519943295 / 720.0;
// Radius of the ring the eye's lens makes round a point of light, radians.
constexpr double kLenticularHaloRadius = 2.75 * 0.017453292519943295;

// Row-major 4x4 identity: the diagonal elements are indices 0, 5, 10 and 15, the ones divisible by
// 5.
void Identity(double m[16]) {
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

void Matrix3To4(const Matrix3& r, double out[16]) {
    Identity(out);
    for (int i = 0; i < 3; ++i) {
        // Multiplying by a unit vector picks out column i of r, which goes into column i of out,
        // so the upper-left 3x3 of out equals r and the rest stays identity.
        Vector3 row = r * Vector3(i == 0, i == 1, i == 2);  // column i
        out[0 * 4 + i] = row.x;
        out[1 * 4 + i] = row.y;
        out[2 * 4 + i] = row.z;
    }
}

float F(double v) { return static_cast<float>(v); }

// False when a sky-box face lies wholly outside the view: all its corners in
// front of the camera and beyond one side of the frustum, or all behind it.
// (A view sees two to three of the six faces; each skipped face saves its
// vertex work, which software GL does on the CPU.)
bool FaceInView(const std::vector<WelkinVertex>& face, const double mvp[16]) {
    // A face holds n x n vertices, so n is recovered from its size; the corners are then the first
    // and last vertices of the first and last rows.
    const std::size_t n = static_cast<std::size_t>(std::lround(std::sqrt(static_cast<double>(face.size()))));
    if (n < 2) return true;
    const WelkinVertex* corners[4] = {&face[0], &face[n - 1], &face[n * (n - 1)], &face[n * n - 1]};
    int left = 0, right = 0, below = 0, above = 0, behind = 0;
    for (const WelkinVertex* v : corners) {
        double c[4];
        // c is the corner in clip space; mvp is the column-vector matrix from
        // ComputeModelViewProjection, so row r is dotted with (x, y, z, 1).
        for (int r = 0; r < 4; ++r) c[r] = mvp[r * 4] * v->x + mvp[r * 4 + 1] * v->y + mvp[r * 4 + 2] * v->z + mvp[r * 4 + 3];
        // At w <= 0 the corner is at or behind the eye, where the side-plane tests below do not
        // hold.
        if (c[3] <= 0.0) {
            ++behind;
            continue;
        }
        left += c[0] < -c[3], right += c[0] > c[3], below += c[1] < -c[3], above += c[1] > c[3];
    }
    // All four corners behind the camera: nothing of the face can be seen.
    if (behind == 4) return false;
    // Some corners behind and some in front: the face may cross the view, so it is kept.
    if (behind > 0) return true;
    // The face is a flat convex quad, so if all four corners lie beyond the same side plane, the
    // whole face does.
    return left < 4 && right < 4 && below < 4 && above < 4;
}
}  // namespace

SkyDrawer::SkyDrawer(const BackendApi& a, const Basis& b, const std::string& path)
    : api(a), basis(b), resourcePath(path) {
    Identity(view);
    Identity(projection);
    Configuration::Get("sky-box-resolution", resolution);
    Configuration::Get("sky-box-y-offset", yOffset);
    Configuration::Get("sun-width-degrees", sunWidth);
    Configuration::Get("moon-width-degrees", moonWidth);
    Configuration::Get("enable-sun-glow", sunGlow);
    Configuration::Get("enable-moon-glow", moonGlow);
    Configuration::Get("sun-glow-size", sunGlowSize);
    Configuration::Get("moon-glow-size", moonGlowSize);
    Configuration::Get("sun-glow-intensity", sunGlowIntensity);
    Configuration::Get("moon-glow-intensity", moonGlowIntensity);
    Configuration::Get("draw-sun-below-horizon", drawSunBelowHorizon);
    Configuration::Get("disable-tone-mapping", disableToneMapping);
    Configuration::Get("star-point-size", starPointSize);
    Configuration::Get("minimum-star-magnitude", minimumStarMagnitude);
    Configuration::Get("star-magnitude-adjustment", starMagnitudeAdjustment);
    Configuration::Get("sky-simple-shader", simple);
    // Clamped after reading, so the mesh always has at least one strip and at most 1024 x 1024
    // vertices per face.
    resolution = std::clamp(resolution, 2, 1024);
    ReadGlareOptions();
}

void SkyDrawer::ReadGlareOptions() {
    Configuration::Get("disable-sun-glare", disableSunGlare);
    Configuration::Get("disable-moon-glare", disableMoonGlare);
    Configuration::Get("disable-star-glare", disableStarGlare);
    Configuration::Get("minimum-star-glare-magnitude", minimumStarGlareMagnitude);
    Configuration::Get("flare-lines", flareLines);
    Configuration::Get("flare-falloff", flareFalloff);
    Configuration::Get("glare-brightness", glareBrightness);
    Configuration::Get("photopic-disc-flare-lines", photopicFlareLines);
    Configuration::Get("lenticular-halos", lenticularHalos);
    Configuration::Get("glare-luminance-cap", glareCap);
    Configuration::Get("max-glare-diameter", maxGlareDiameter);
}

SkyDrawer::~SkyDrawer() {
    // Only non-null handles are released, so resources that failed to load or were never created
    // are skipped.
    for (void*& b : faceBuffers)
        if (b) api.ReleaseVertexBuffer(b);
    if (indexBuffer) api.ReleaseIndexBuffer(indexBuffer);
    if (starBuffer) api.ReleaseVertexBuffer(starBuffer);
    if (quadBuffer) api.ReleaseVertexBuffer(quadBuffer);
    if (sunTexture) api.ReleaseTexture(sunTexture);
    if (glowTexture) api.ReleaseTexture(glowTexture);
    for (void* t : moonTextures)
        if (t) api.ReleaseTexture(t);
    // Shader programs go with the context.
}

// A false flag leaves the stored matrix as it was, which is identity until a matrix is first
// given; projectionSet also decides in ComputeModelViewProjection whether the default frustum is
// used.
void SkyDrawer::SetMatrices(const double v[16], bool vSet, const double p[16], bool pSet) {
    viewSet = vSet;
    projectionSet = pSet;
    if (vSet) std::memcpy(view, v, sizeof view);
    if (pSet) std::memcpy(projection, p, sizeof projection);
}

int SkyDrawer::MoonImageIndex(double elongation) {
    // Wraps the elongation into [0, 2π), so negative or multi-turn values still pick an image.
    double e = std::fmod(elongation, 2.0 * M_PI);
    if (e < 0.0) e += 2.0 * M_PI;
    // Splits a turn into 30 steps, numbered from 1: elongation π gives π / 6.2831853 × 30 ≈
    // 15.00000002, floor 15, image 16. kTwoPi is a little below 2π, so e close to 2π can reach 31,
    // which the clamp brings back to 30.
    return std::clamp(static_cast<int>(std::floor(e / kTwoPi * 30.0)) + 1, 1, 30);
}

void SkyDrawer::ComputeModelViewProjection(double out[16]) const {
    // Row-vector matrices as handed in: the sky turns with the camera but never
    // moves with it, so the translation row is dropped.
    double v[16];
    std::memcpy(v, view, sizeof v);
    // In row-vector layout elements 12 to 14 hold the translation; zeroing them and setting 15 to
    // 1 keeps only the rotation.
    v[12] = v[13] = v[14] = 0.0;
    v[15] = 1.0;
    double p[16];
    if (projectionSet) {
        std::memcpy(p, projection, sizeof p);
    } else {  // a right-handed 90-degree frustum, near 2, far 200000
        const double n = 2.0, f = 200000.0;
        // Row-vector layout with unit x and y scales (aspect 1). Elements 10, 11 and 14 map view
        // depth -2 to clip depth 0 and -200000 to clip depth 1, with w = -z.
        const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, f / (n - f), -1, 0, 0, n * f / (n - f), 0};
        std::memcpy(p, m, sizeof p);
    }
    double rowVector[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            // With row vectors a point is multiplied by the view first and then the projection, so
            // the product is v × p.
            for (int k = 0; k < 4; ++k) s += v[i * 4 + k] * p[k * 4 + j];
            rowVector[i * 4 + j] = s;
        }
    // The back-end takes column-vector matrices: the transpose.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out[i * 4 + j] = rowVector[j * 4 + i];
}

// No extra defines; DrawSky calls the API directly when it needs the SIMPLE variant.
void* SkyDrawer::LoadShader(const char* file) { return api.LoadShaderFromFile(file, ""); }

void SkyDrawer::CreateSkyBox(double size) {
    // The old buffers are released first, because this runs again each time DrawSky sees a new box
    // size.
    for (void*& b : faceBuffers)
        if (b) api.ReleaseVertexBuffer(b), b = nullptr;
    if (indexBuffer) api.ReleaseIndexBuffer(indexBuffer), indexBuffer = nullptr;
    mesh = std::make_unique<SkyBoxMesh>(size, resolution, yOffset, basis);
    for (int f = 0; f < 6; ++f) {
        const std::vector<WelkinVertex>& face = mesh->Face(f);
        faceBuffers[f] = api.AllocateVertexBuffer(static_cast<int>(face.size()));
        // A failed allocation leaves the face's buffer null, which DrawSky skips; a failed lock
        // leaves it allocated but unfilled.
        if (faceBuffers[f] && api.LockVertexBuffer(faceBuffers[f])) {
            if (WelkinVertex* out = api.GetVertices(faceBuffers[f]))
                std::copy(face.begin(), face.end(), out);
            api.UnlockVertexBuffer(faceBuffers[f]);
        }
    }
    const std::vector<unsigned>& indices = mesh->Indices();
    indexBuffer = api.AllocateIndexBuffer(static_cast<int>(indices.size()));
    if (indexBuffer && api.LockIndexBuffer(indexBuffer)) {
        if (unsigned* out = api.GetIndices(indexBuffer)) std::copy(indices.begin(), indices.end(), out);
        api.UnlockIndexBuffer(indexBuffer);
    }
    // DrawSky compares against builtSize to rebuild only on a size change; a 1000-unit box puts
    // billboards at 400, inside its 500 half-width.
    builtSize = size;
    // Billboards sit well inside the box so that no face clips them.
    billboardDistance = size * 0.4;
}

void SkyDrawer::CreateStars(const Ephemeris& ephemeris) {
    // Set first, so an empty selection or a failed allocation is not retried on later frames.
    starsTried = true;
    starShader = LoadShader("Shaders/Stars.glsl");
    // Larger magnitudes are fainter: stars beyond the limit, and any with a magnitude of 9999 or
    // more, are left out.
    const double limit = minimumStarMagnitude + starMagnitudeAdjustment;
    // PositionAt takes the time in years, from the ephemeris' Julian centuries × 100.
    const double years = ephemeris.GetJulianCenturies() * 100.0;
    std::vector<WelkinVertex> vertices;
    for (const Star& star : StarCatalogue::Stars()) {
        if (star.magnitude >= 9999.0 || star.magnitude > limit) continue;
        double ra = 0.0, dec = 0.0;
        StarCatalogue::PositionAt(star, years, ra, dec);
        const Vector3 p = ephemeris.GeocentricVector(ra, dec);
        // The magnitude travels in u and the catalogue colour is scaled from 0..255 to 0..1.
        // Positions stay equatorial; the shader turns them with the matrices set at draw time.
        vertices.push_back(WelkinVertex{F(p.x), F(p.y), F(p.z), 1.0f, F(star.magnitude), 0.0f, star.red / 255.0f,
                                        star.green / 255.0f, star.blue / 255.0f, 1.0f});
    }
    if (vertices.empty()) return;
    starBuffer = api.AllocateVertexBuffer(static_cast<int>(vertices.size()));
    if (!starBuffer) return;
    api.UpdateVertexBuffer(starBuffer, 0, static_cast<int>(vertices.size()), vertices.data());
    // starCount is set only after a successful upload, so DrawPoints never counts past the buffer.
    starCount = static_cast<int>(vertices.size());
}

void SkyDrawer::DrawSky(const Sky& sky, const Ephemeris* ephemeris, double skyBoxSize) {
    // The negated test also rejects a NaN size.
    if (!(skyBoxSize > 0.0)) return;
    // If the state cannot be saved, nothing is drawn, so the host's state is not left changed.
    if (!api.PushAllState()) return;
    api.SetDefaultState();
    if (skyBoxSize != builtSize) CreateSkyBox(skyBoxSize);
    // The full shader is tried once unless simple is configured. On failure, or when simple, the
    // SIMPLE variant is loaded and simple is set, which also steers the body choice below.
    if (!skyShaderTried) {
        skyShaderTried = true;
        // One program for both skies: SIMPLE leaves out the moon.
        if (!simple) skyShader = LoadShader("Shaders/Sky.glsl");
        if (!skyShader) {
            simple = true;
            skyShader = api.LoadShaderFromFile("Shaders/Sky.glsl", "#define SIMPLE 1");
        }
    }
    double mvp[16];
    ComputeModelViewProjection(mvp);
    const ToneMapper& tone = sky.GetToneMapper();

    if (skyShader && api.BindShader(skyShader)) {
        auto vec4 = [&](const char* name, double a, double b, double c, double d) {
            const float v[4] = {F(a), F(b), F(c), F(d)};
            api.SetConstantVector4(skyShader, name, v);
        };
        const Vector3 sunDir = sky.GetSunDirection(), moonDir = sky.GetMoonDirection();
        const double* sunZenith = sky.GetSunZenith();
        const double* moonZenith = sky.GetMoonZenith();
        const double* sunDen = sky.GetSunDenominator();
        const double* moonDen = sky.GetMoonDenominator();
        // The simple sky shows the body with the brighter zenith only.
        const bool moonBrighter = sky.UsesSimpleShader() || simple ? moonZenith[2] > sunZenith[2] : false;
        const Vector3& firstDir = moonBrighter ? moonDir : sunDir;
        const double* firstZenith = moonBrighter ? moonZenith : sunZenith;
        const double* firstDen = moonBrighter ? moonDen : sunDen;
        // A share below a ten-thousandth of the other's changes no displayed colour:
        // its evaluation, the costliest part of the sky, is skipped.
        const double sunShare = firstZenith[2], moonShare = moonZenith[2];
        // Example: at night, with sun zenith Y 0 and moon 0.001, the sun flag is 0 and the moon
        // flag is 1; when both are zero, 0 >= 0 sets both.
        vec4("sunPos", firstDir.x, firstDir.y, firstDir.z, sunShare >= 1e-4 * moonShare ? 1.0 : 0.0);
        vec4("moonPos", moonDir.x, moonDir.y, moonDir.z, moonShare >= 1e-4 * sunShare ? 1.0 : 0.0);
        vec4("sunPerez", firstDen[0], firstDen[1], firstDen[2], 0);
        vec4("moonPerez", moonDen[0], moonDen[1], moonDen[2], 0);
        vec4("zenithPerez", firstZenith[0], firstZenith[1], firstZenith[2], 0);
        vec4("zenithMoonPerez", moonZenith[0], moonZenith[1], moonZenith[2], 0);
        const PerezModel& perez = sky.GetPerez();
        vec4("xPerezABC", perez.x.a, perez.x.b, perez.x.c, 0);
        vec4("xPerezDE", perez.x.d, perez.x.e, 0, 0);
        vec4("yPerezABC", perez.y.a, perez.y.b, perez.y.c, 0);
        vec4("yPerezDE", perez.y.d, perez.y.e, 0, 0);
        vec4("YPerezABC", perez.luminance.a, perez.luminance.b, perez.luminance.c, 0);
        vec4("YPerezDE", perez.luminance.d, perez.luminance.e, 0, 0);
        vec4("luminanceScales", tone.GetRodScale(), tone.GetConeScale(), 0, 0);
        vec4("kAndLdmaxAndToneMap", tone.GetK(), ToneMapper::kDisplayMaximum, sky.GetDisplayGamma(),
             disableToneMapping ? 0.0 : 1.0);
        // The up-component is clamped to [-1, 1] so rounding cannot push asin out of its domain.
        const double sunElevation = std::asin(std::clamp(sunDir.Dot(basis.Up()), -1.0, 1.0));
        // The fourth component, |sin elevation|, is the size of the sun's up-component.
        vec4("overcast", sky.IsOvercast() ? 1.0 : 0.0, sky.GetOvercastAmount(), sky.GetOvercastFactor(),
             std::fabs(std::sin(sunElevation)));
        // Fog as the shader sees it: the haze layer, none, or the sky fog.
        Vector3 hazeColor;
        double hazeAlpha = 1.0, hazeDepth = 0.0, hazeDensity = 0.0;
        sky.GetHaze(hazeColor, hazeAlpha, hazeDepth, hazeDensity);
        const double skyFog = sky.GetSkyFog();
        // The haze layer is used only while the sky fog is zero and the haze has a depth.
        if (skyFog == 0.0 && hazeDepth != 0.0) {
            vec4("fog", hazeDensity, hazeDepth, 0, 0);
            vec4("fogColor", hazeColor.x, hazeColor.y, hazeColor.z, 1);
        } else if (skyFog == 0.0) {
            // No fog: zero density and a distance of 1e20.
            vec4("fog", 0.0, 1e20, 0, 0);
            vec4("fogColor", 1, 1, 1, 1);
        } else {
            const Vector3 horizon = sky.GetHorizonColor(basis.North(), 1.0);
            // The density is the magnitude of the sky fog, and a negative setting raises the flag
            // in z; the colour is the horizon averaged over one radian round north.
            vec4("fog", std::fabs(skyFog), 1e20, skyFog < 0.0 ? 1.0 : 0.0, 0);
            vec4("fogColor", horizon.x, horizon.y, horizon.z, 1);
        }
        const Vector3 up = basis.Up();
        vec4("up", up.x, up.y, up.z, 0);
        // Seven eighths of a full turn, 315 degrees centred on north.
        const Vector3 horizon = sky.GetHorizonColor(basis.North(), 2.0 * M_PI * 7.0 / 8.0);
        vec4("horizonColor", horizon.x, horizon.y, horizon.z, 1);
        // The well-known XYZ to linear sRGB (D65) matrix, row-major with an identity fourth row.
        const double xyzToRgb[16] = {3.2404542,  -1.5371385, -0.4985314, 0, -0.9692660, 1.8760108, 0.0415560, 0,
                                     0.0556434, -0.2040259, 1.0572252,  0, 0,          0,         0,         1};
        api.SetConstantMatrix4(skyShader, "XYZtoRGB", xyzToRgb);
        api.SetConstantMatrix4(skyShader, "modelViewProj", mvp);
        // Every face shares the one index list, so a single count serves every face's draw.
        const int count = SkyBoxMesh::IndexCount(mesh->Resolution());
        api.SetIndexBuffer(indexBuffer);
        for (int f = 0; f < 6; ++f) {
            // A face is skipped if its buffer failed or it lies wholly outside the frustum.
            if (!faceBuffers[f] || !FaceInView(mesh->Face(f), mvp)) continue;
            api.SetVertexBuffer(faceBuffers[f]);
            api.DrawStrip(0, count);
        }
        api.UnsetVertexBuffer(nullptr);
        api.UnsetIndexBuffer(indexBuffer);
        api.UnbindShader(skyShader);
    }

    if (ephemeris) {
        ProfileSection section("Render stars");
        if (!starsTried) CreateStars(*ephemeris);
        // A star is a point of light on one pixel: its luminance there is its
        // illuminance over the pixel's solid angle, seen through the adaptation.
        // The pixel is the eye's: that of a 45-degree view 720 pixels high,
        // whatever the target's size, so stars look alike in every image.
        const double pixel = kReferencePixel;
        // Worked: the pixel is 0.7854 / 720 ≈ 0.00109 rad, its solid angle ≈ 1.19e-6 sr, so a
        // magnitude-0 star gives ≈ 2.13 cd/m2.
        const double luminance = kZeroMagnitudeLux / (pixel * pixel);
        // (0.9505, 1, 1.089) is D65 white with Y = 1. The mapped Y is the display value of a
        // magnitude-0 star, kept in starScale for DrawGlare even when no stars are drawn.
        starScale = tone.Map(Vector3(0.9505, 1.0, 1.089) * luminance).y;
        if (starShader && starBuffer && api.BindShader(starShader)) {
            double e2h[16], invBasis[16];
            // Stars are stored equatorial: the first matrix turns them to the horizon frame and
            // the second to the host frame.
            Matrix3To4(ephemeris->GetEquatorialJ2000ToHorizon(), e2h);
            Matrix3To4(basis.ToHostMatrix(), invBasis);
            api.SetConstantMatrix4(starShader, "equatorialToHorizon", e2h);
            api.SetConstantMatrix4(starShader, "invBasis", invBasis);
            api.SetConstantMatrix4(starShader, "modelViewProj", mvp);
            const Vector3 up = basis.Up();
            const float params[4] = {F(starScale), F(sky.GetDisplayGamma()), F(starPointSize),
                                     F(billboardDistance)};
            api.SetConstantVector4(starShader, "starParams", params);
            const float upv[4] = {F(up.x), F(up.y), F(up.z), F(starMagnitudeAdjustment)};
            api.SetConstantVector4(starShader, "up", upv);
            api.EnablePointSprites();
            // Additive blending, so overlapping stars and the sky beneath add up.
            api.EnableBlending(kWelkinOne, kWelkinOne);
            api.SetVertexBuffer(starBuffer);
            api.DrawPoints(0, starCount);
            api.UnsetVertexBuffer(starBuffer);
            api.DisableBlending();
            api.DisablePointSprites();
            api.UnbindShader(starShader);
        }
    }
    api.PopAllState();
}

// The corners are at ±1 in x and y, with texture coordinates in u and v; DrawBillboard's centre,
// right and upAxis constants scale and place it.
void SkyDrawer::CreateQuad() {
    // One static quad; each billboard places it with uniforms, so nothing is
    // uploaded per frame (a buffer rewritten while a draw still reads it would
    // make the driver wait).
    quadBuffer = api.AllocateVertexBuffer(4);
    if (!quadBuffer) return;
    const WelkinVertex quad[4] = {{-1, -1, 0, 1, 0, 1, 1, 1, 1, 1},
                                  {1, -1, 0, 1, 1, 1, 1, 1, 1, 1},
                                  {1, 1, 0, 1, 1, 0, 1, 1, 1, 1},
                                  {-1, 1, 0, 1, 0, 0, 1, 1, 1, 1}};
    api.UpdateVertexBuffer(quadBuffer, 0, 4, quad);
}

void SkyDrawer::DrawBillboard(void* shader, void* texture, const Vector3& direction, double diameter,
                              const float color[4], int source, int destination) {
    // Draws nothing if any resource failed to load.
    if (!texture || !shader || !quadBuffer) return;
    const Vector3 up = basis.Up();
    const Vector3 d = direction.Normalized();
    // right is perpendicular to the direction and to up; toward the zenith or nadir the cross
    // product vanishes, so east is used instead.
    Vector3 right = d.Cross(up);
    if (right.SquaredLength() < 1e-12) right = basis.East();
    right = right.Normalized();
    // top completes an orthogonal frame with right and the direction, so the quad faces the
    // camera.
    const Vector3 top = right.Cross(d).Normalized();
    // This half-size makes the quad subtend the given angle at billboardDistance: 0.5° at 400
    // gives 400 × tan 0.25° ≈ 1.75.
    const double half = billboardDistance * std::tan(diameter / 2.0);
    const Vector3 c = d * billboardDistance, r = right * half, t = top * half;
    const float centre[4] = {F(c.x), F(c.y), F(c.z), 1.0f}, rightAxis[4] = {F(r.x), F(r.y), F(r.z), 0.0f},
                upAxis[4] = {F(t.x), F(t.y), F(t.z), 0.0f};
    api.SetConstantVector4(shader, "centre", centre);
    api.SetConstantVector4(shader, "right", rightAxis);
    api.SetConstantVector4(shader, "upAxis", upAxis);
    api.SetConstantVector4(shader, "tint", color);
    api.EnableTexture(texture, 0);
    api.EnableBlending(source, destination);
    api.SetVertexBuffer(quadBuffer);
    api.DrawQuads(0, 4);
    api.UnsetVertexBuffer(quadBuffer);
    api.DisableTexture(0);
}

void SkyDrawer::DrawSunAndMoon(const Sky& sky, const Ephemeris* ephemeris) {
    if (!api.PushAllState()) return;
    api.SetDefaultState();
    // Shader, quad and textures are loaded together once; whichever fails stays null, and
    // DrawBillboard skips draws that need it.
    if (!texturesTried) {
        texturesTried = true;
        billboardShader = LoadShader("Shaders/Billboard.glsl");
        CreateQuad();
        sunTexture = api.LoadTextureFromFile((resourcePath + "sun.tga").c_str());
        glowTexture = api.LoadTextureFromFile((resourcePath + "radial-glow.tga").c_str());
        // Thirty images, moonday1 to moonday30, matching the 1 to 30 range of MoonImageIndex.
        for (int d = 1; d <= 30; ++d)
            moonTextures[d - 1] = api.LoadTextureFromFile((resourcePath + "moonday" + std::to_string(d) + ".tga").c_str());
    }
    // Before any sky box is built, billboards stand at a fixed 400.
    if (builtSize <= 0.0) billboardDistance = 400.0;
    double mvp[16];
    ComputeModelViewProjection(mvp);
    // Discs lie at the far plane and are depth-tested: the host's geometry hides them.
    api.EnableDepthReads(1);
    api.EnableDepthWrites(0);
    if (billboardShader && api.BindShader(billboardShader)) {
        api.SetConstantMatrix4(billboardShader, "modelViewProj", mvp);
        const float gamma[4] = {F(1.0 / sky.GetDisplayGamma()), 0, 0, 0};
        api.SetConstantVector4(billboardShader, "params", gamma);
        const Vector3 up = basis.Up();
        const ToneMapper& tone = sky.GetToneMapper();

        if (ephemeris) {
            ProfileSection section("Draw moon");
            const Vector3 moonDir = sky.GetMoonDirection();
            const double elevation = std::asin(std::clamp(moonDir.Dot(up), -1.0, 1.0));
            // The disc's brightness through the eye's adaptation; phases darken it in the image.
            const double b = std::min(1.0, tone.Map(Vector3(0.9505, 1.0, 1.089) * kMoonDiscLuminance).y);
            lastMoonImage = MoonImageIndex(sky.GetMoonElongation());
            // Drawn while the moon is less than one full disc width below the horizon and the
            // mapped brightness is positive.
            if (elevation > -moonWidth * kDegree && b > 0.0) {
                const float color[4] = {F(b), F(b), F(b * 0.95), 1.0f};
                DrawBillboard(billboardShader, moonTextures[lastMoonImage - 1], moonDir, moonWidth * kDegree, color, kWelkinSrcAlpha,
                              kWelkinOne);
                if (moonGlow) {
                    // Lit fraction 0.5 (1 - cos e): 0 at new moon (e = 0), 0.5 at e = π/2, 1 at
                    // full (e = π). The glow scales with it, but the disc does not.
                    const double fraction = 0.5 * (1.0 - std::cos(sky.GetMoonElongation()));
                    const float g = F(b * moonGlowIntensity * fraction);
                    const float glow[4] = {g, g, g, 1.0f};
                    DrawBillboard(billboardShader, glowTexture, moonDir, moonWidth * moonGlowSize * kDegree, glow, kWelkinOne,
                                  kWelkinOne);
                }
            }
        }
        {
            ProfileSection section("SUN: Draw sun");
            const Vector3 sunDir = sky.GetSunDirection();
            const double elevation = std::asin(std::clamp(sunDir.Dot(up), -1.0, 1.0));
            // The horizon cut applies unless drawing below the horizon is configured.
            if (drawSunBelowHorizon || elevation > -sunWidth * kDegree) {
                // The disc is far brighter than anything the display shows: its hue only.
                Vector3 rgb = ColorSpace::XyzToRgb(sky.GetSunDirectXyz());
                // Negative channels, colours outside the RGB range, are clipped before
                // normalising.
                rgb = Vector3(std::max(0.0, rgb.x), std::max(0.0, rgb.y), std::max(0.0, rgb.z));
                const double top = std::max({rgb.x, rgb.y, rgb.z});
                if (top > 0.0) {
                    // The brightest channel is scaled to 1: (2, 1, 0.5) becomes (1, 0.5, 0.25); an
                    // all-black colour skips the draw.
                    rgb = rgb * (1.0 / top);
                    const float color[4] = {F(rgb.x), F(rgb.y), F(rgb.z), 1.0f};
                    DrawBillboard(billboardShader, sunTexture, sunDir, sunWidth * kDegree, color, kWelkinSrcAlpha, kWelkinOne);
                    if (sunGlow) {
                        const float glow[4] = {F(rgb.x * sunGlowIntensity), F(rgb.y * sunGlowIntensity),
                                               F(rgb.z * sunGlowIntensity), 1.0f};
                        DrawBillboard(billboardShader, glowTexture, sunDir, sunWidth * sunGlowSize * kDegree, glow, kWelkinOne,
                                      kWelkinOne);
                    }
                }
            }
        }
        api.UnbindShader(billboardShader);
    }
    api.PopAllState();
}

void SkyDrawer::DrawGlareAt(const Vector3& direction, double diameter, double discDiameter, double strength,
                            const Vector3& rgb) {
    // Flare lines, falloff, strength capped at glareCap, and the disc's size as a fraction of the
    // glare's.
    const float params[4] = {F(flareLines), F(flareFalloff), F(std::min(glareCap, strength)),
                             F(discDiameter / diameter)};
    api.SetConstantVector4(glareShader, "flare", params);
    // The lenticular halo stands at a fixed angle round any light; a glare too
    // small to hold it shows none.
    const double haloRadius = kLenticularHaloRadius / (diameter / 2.0);
    const float shape[4] = {photopicFlareLines ? 1.0f : 0.0f, lenticularHalos && haloRadius < 0.9 ? 1.0f : 0.0f,
                            F(haloRadius), F(0.15 * haloRadius)};
    api.SetConstantVector4(glareShader, "shape", shape);
    const float color[4] = {F(rgb.x), F(rgb.y), F(rgb.z), 1.0f};
    // The glare is procedural; any texture will do for the quad.
    DrawBillboard(glareShader, sunTexture, direction, diameter, color, kWelkinOne, kWelkinOne);
}

void SkyDrawer::DrawGlare(const Sky& sky, const Ephemeris* ephemeris, const Vector3& /*sunColor*/) {
    // Reset on every call, so the count covers only the glares drawn in this call.
    lastGlareCount = 0;
    const bool stars = !disableStarGlare && ephemeris;
    const bool moon = !disableMoonGlare && ephemeris;
    // Returns before loading the shader when every source is disabled or needs a missing
    // ephemeris.
    if (disableSunGlare && !moon && !stars) return;
    if (!glareShader) {
        // The shader load is tried only once; after a failure every call returns here.
        if (glareTried) return;
        glareTried = true;
        glareShader = LoadShader("Shaders/Glare.glsl");
        if (!glareShader) return;
    }
    // The quad is created in DrawSunAndMoon, which must have run at least once before any glare
    // shows.
    if (!quadBuffer) return;
    const Vector3 up = basis.Up();
    const ToneMapper& tone = sky.GetToneMapper();
    auto elevationOf = [&up](const Vector3& d) { return std::asin(std::clamp(d.Normalized().Dot(up), -1.0, 1.0)); };
    // The early checks come before the state is saved, so their returns need no pop.
    if (!api.PushAllState()) return;
    api.SetDefaultState();
    api.EnableDepthReads(1);
    api.EnableDepthWrites(0);
    double mvp[16];
    ComputeModelViewProjection(mvp);
    if (api.BindShader(glareShader)) {
        api.SetConstantMatrix4(glareShader, "modelViewProj", mvp);
        if (!disableSunGlare) {
            const Vector3 sunDir = sky.GetSunDirection();
            // Glare grows with how far the disc outshines the adapted display.
            const double strength = glareBrightness * tone.Map(sky.GetSunDirectXyz()).y * 0.01;
            Vector3 rgb = ColorSpace::XyzToRgb(sky.GetSunDirectXyz());
            rgb = Vector3(std::max(0.0, rgb.x), std::max(0.0, rgb.y), std::max(0.0, rgb.z));
            const double top = std::max({rgb.x, rgb.y, rgb.z});
            // Sun glare shows while the disc's centre is at most half a disc width below the
            // horizon.
            if (elevationOf(sunDir) >= -sunWidth * kDegree / 2.0 && strength > 0.0 && top > 0.0) {
                DrawGlareAt(sunDir, maxGlareDiameter, sunWidth * kDegree, strength, rgb * (1.0 / top));
                ++lastGlareCount;
            }
        }
        if (moon) {
            const Vector3 moonDir = sky.GetMoonDirection();
            const double lit = 0.5 * (1.0 - std::cos(sky.GetMoonElongation()));
            // The disc's luminance through the eye's adaptation, beyond display white.
            const double excess = tone.Map(Vector3(0.9505, 1.0, 1.089) * (kMoonDiscLuminance * lit)).y - 1.0;
            if (elevationOf(moonDir) >= -moonWidth * kDegree / 2.0 && excess > 0.0) {
                DrawGlareAt(moonDir, maxGlareDiameter, moonWidth * kDegree, glareBrightness * 0.05 * excess,
                            Vector3(1.0, 1.0, 0.95));
                ++lastGlareCount;
            }
        }
        if (stars) {
            // Only stars that outshine display white on their pixel (as the star
            // shader maps them) glare, and only the brightest ones by magnitude.
            const double adjustment = starMagnitudeAdjustment;
            for (const Star& star : StarCatalogue::Stars()) {
                if (star.magnitude >= 9999.0 || star.magnitude > minimumStarGlareMagnitude) continue;
                // Pogson scale against a magnitude-0 star of display value starScale, set by the
                // last DrawSky. With starScale 2 and no adjustment, magnitude 0 gives an excess of
                // 1, while magnitude 1 gives 2 × 0.398 - 1 < 0 and no glare.
                const double excess = starScale * std::pow(10.0, -0.4 * (star.magnitude + adjustment)) - 1.0;
                // The negated test also drops a NaN excess.
                if (!(excess > 0.0)) continue;
                const Vector3 d = basis.ToHost(ephemeris->StarDirection(star));
                // Stars at or below the horizon get no glare.
                if (elevationOf(d) <= 0.0) continue;
                const Vector3 rgb(star.red / 255.0, star.green / 255.0, star.blue / 255.0);
                // The bloom starts at the widest point the star shader draws.
                DrawGlareAt(d, maxGlareDiameter * 0.2, kReferencePixel * 4.0, glareBrightness * 0.2 * excess, rgb);
                ++lastGlareCount;
            }
        }
        api.UnbindShader(glareShader);
    }
    api.PopAllState();
}

}  // namespace Welkin
