/*
 * Draws weather quads through the back-end API with the host scene's camera, so the host's depth
 * buffer decides what they hide behind. SetSceneCamera must come first, because Draw returns early
 * until it has been called. SetSkyCamera then derives a 3x3 rotation from the two views, and
 * DrawSkyQuads applies it to atmosphere-frame vertices before the shared Draw. The shader and
 * textures are loaded lazily on the first Draw, and the single vertex buffer grows to the largest
 * batch seen. Each draw wraps its state changes in PushAllState and PopAllState.
 */
#include "atmosphere/WeatherDrawer.h"

#include "atmosphere/BackendApi.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/TgaImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Welkin {

namespace {
// Computes the row-major product out = a · b, writing out while a and b are still being read, so
// out must be a separate array.
void Multiply(const double a[16], const double b[16], double out[16]) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += a[i * 4 + k] * b[k * 4 + j];
            out[i * 4 + j] = s;
        }
}

// A plain white picture stands in where no texture is wanted or found.
const unsigned char kWhite[4] = {255, 255, 255, 255};
}  // namespace

WeatherDrawer::WeatherDrawer(const BackendApi& a, const std::string& path) : api(a), resourcePath(path) {}

WeatherDrawer::~WeatherDrawer() {
    if (buffer) api.ReleaseVertexBuffer(buffer);
    for (void* t : textures)
        if (t) api.ReleaseTexture(t);
    // The shader program goes with the context.
}

void WeatherDrawer::SetSceneCamera(const double view[16], const double projection[16]) {
    std::memcpy(sceneView, view, sizeof sceneView);
    std::memcpy(sceneProjection, projection, sizeof sceneProjection);
    // scene is projection × view, the matrix the shader gets as modelViewProj. The separate copies
    // serve SetSkyCamera and SceneView.
    Multiply(projection, view, scene);
    sceneSet = true;
}

void WeatherDrawer::SetSkyCamera(const double m[16], bool set) {
    if (!set || !sceneSet) {
        // Entries 0, 4 and 8 form the identity rotation, so sky points pass through unchanged when
        // no sky camera is given or the scene camera is not yet known.
        for (int i = 0; i < 9; ++i) skyToScene[i] = (i % 4 == 0) ? 1.0 : 0.0;
        return;
    }
    // Both views map to the same camera space: C s = V w, with C the sky's
    // rotation in column form (the transpose of its row-vector block) and V the
    // scene's. So w = V^T C s.
    double c[9], v[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // c transposes the upper-left 3x3 block of the row-vector sky matrix, and v takes the
            // scene view's block as it stands.
            c[i * 3 + j] = m[j * 4 + i];
            v[i * 3 + j] = sceneView[i * 4 + j];
        }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0.0;
            // Reading v[k*3+i] uses V transposed, so skyToScene = Vᵀ C. This is itself a rotation
            // when both blocks are rotations.
            for (int k = 0; k < 3; ++k) s += v[k * 3 + i] * c[k * 3 + j];
            skyToScene[i * 3 + j] = s;
        }
}

Vector3 WeatherDrawer::SkyToScene(const Vector3& p, const Vector3& camera) const {
    // Only the offset from the shared camera is rotated, so the camera maps to itself and no
    // translation between the frames is applied.
    const Vector3 d = p - camera;
    const double* r = skyToScene;
    return camera + Vector3(r[0] * d.x + r[1] * d.y + r[2] * d.z, r[3] * d.x + r[4] * d.y + r[5] * d.z,
                            r[6] * d.x + r[7] * d.y + r[8] * d.z);
}

Vector3 WeatherDrawer::SceneToSky(const Vector3& p, const Vector3& camera) const {
    // The rotation is orthonormal: its transpose undoes it.
    const Vector3 d = p - camera;
    const double* r = skyToScene;
    return camera + Vector3(r[0] * d.x + r[3] * d.y + r[6] * d.z, r[1] * d.x + r[4] * d.y + r[7] * d.z,
                            r[2] * d.x + r[5] * d.y + r[8] * d.z);
}

PrecipitationView WeatherDrawer::SceneView() const {
    PrecipitationView v;
    if (!sceneSet) return v;
    const double* m = sceneView;
    // The rows of the view's rotation are the camera's right, up and backward axes in scene space,
    // so forward is the negated third row.
    v.right = Vector3(m[0], m[1], m[2]);
    v.up = Vector3(m[4], m[5], m[6]);
    v.forward = Vector3(-m[8], -m[9], -m[10]);
    // The eye: minus the rotation's transpose times the translation.
    const Vector3 t(m[3], m[7], m[11]);
    v.camera = Vector3(-(m[0] * t.x + m[4] * t.y + m[8] * t.z), -(m[1] * t.x + m[5] * t.y + m[9] * t.z),
                       -(m[2] * t.x + m[6] * t.y + m[10] * t.z));
    int viewport[4] = {0, 0, 0, 0};
    const double yScale = std::fabs(sceneProjection[5]);
    // pixelAngle is the vertical field of view, 2·atan(1/P[1][1]), divided by the viewport height
    // in pixels. For example, P[1][1] = 1 (90°) over 1080 rows gives about 0.00145 rad. It keeps
    // its default when the viewport or the projection is unusable.
    if (api.GetViewport(viewport) && viewport[3] > 0 && yScale > 0.0)
        v.pixelAngle = 2.0 * std::atan(1.0 / yScale) / viewport[3];
    return v;
}

void* WeatherDrawer::LoadAtlas(const std::string& pattern, int columns, int rows) {
    std::vector<TgaImage> cells;
    int w = 0, h = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            char name[512];
            // The pattern's two %d receive r * 20 and then c, so each atlas row reads its own set
            // of files.
            std::snprintf(name, sizeof name, pattern.c_str(), r * 20, c);
            TgaImage image;
            // Any unreadable file, or any cell whose size differs from the first, abandons the
            // whole atlas with null. LoadTextures then puts a white texel in its place.
            if (!image.Read(resourcePath + name)) return nullptr;
            if (cells.empty()) w = image.Width(), h = image.Height();
            if (image.Width() != w || image.Height() != h) return nullptr;
            cells.push_back(std::move(image));
        }
    // The cells are laid side by side, columns across and rows up, at four bytes per pixel. stride
    // is the byte width of one full atlas row.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * columns * h * rows * 4);
    const int stride = w * columns * 4;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const TgaImage& cell = cells[static_cast<std::size_t>(r * columns + c)];
            // Texture rows go bottom-up: row r of the atlas is cell row r from v = r / rows.
            for (int y = 0; y < h; ++y)
                std::memcpy(&rgba[static_cast<std::size_t>(r * h + (h - 1 - y)) * stride + c * w * 4], cell.Pixel(0, y),
                            static_cast<std::size_t>(w) * 4);
        }
    // The result is one RGBA texture of w·columns by h·rows texels. For example, 10 × 5 cells of
    // 16 × 64 give 160 × 320.
    return api.LoadTexture(w * columns, h * rows, rgba.data());
}

void WeatherDrawer::LoadTextures() {
    // The flag is set first, so a failed load is not retried on every Draw.
    texturesTried = true;
    textures[kRainStreaks] = LoadAtlas("rain/cv%d_osc%d.TGA", 10, 5);
    // Sleet has one view angle: the pattern's first number is always 0.
    textures[kSleetStreaks] = LoadAtlas("sleet/cv%d_osc%d.TGA", 10, 1);
    textures[kSnowFlakes] = api.LoadTextureFromFile((resourcePath + "snow/Snowflake.TGA").c_str());
    textures[kLightningGlow] = api.LoadTextureFromFile((resourcePath + "lightning-glow.tga").c_str());
    std::string rainTexture = "none";
    Configuration::Get("cumulonimbus-rain-texture", rainTexture);
    // The texture is loaded only when the key names a file. With the default "none" the slot stays
    // empty until the white fallback below.
    if (rainTexture != "none") textures[kVirgaRain] = api.LoadTextureFromFile((resourcePath + rainTexture).c_str());
    // Each empty slot gets a 1x1 white texture, so HasTexture reports true even for a missing file
    // whenever LoadTexture succeeds.
    for (void*& t : textures)
        if (!t) t = api.LoadTexture(1, 1, kWhite);
}

void WeatherDrawer::DrawParticles(int texture, const std::vector<WelkinVertex>& quads) {
    Draw(texture, quads, false);
}

void WeatherDrawer::DrawSkyQuads(int texture, std::vector<WelkinVertex>& quads, const Vector3& camera, bool additive) {
    for (WelkinVertex& v : quads) {
        // The conversion happens in place, so after the call the caller's vertices hold
        // scene-frame positions.
        const Vector3 w = SkyToScene(Vector3(v.x, v.y, v.z), camera);
        v.x = static_cast<float>(w.x), v.y = static_cast<float>(w.y), v.z = static_cast<float>(w.z);
    }
    Draw(texture, quads, additive);
}

void WeatherDrawer::Draw(int texture, const std::vector<WelkinVertex>& quads, bool additive) {
    // Nothing is drawn before SetSceneCamera, because scene would still be all zeros. A texture
    // index outside the enum is rejected here.
    if (!sceneSet || quads.empty() || texture < 0 || texture >= kTextureKinds) return;
    if (!shaderTried) {
        shaderTried = true;
        // The load is tried only once. A failed load leaves shader null, and every later Draw
        // stops at the next check.
        shader = api.LoadShaderFromFile("Shaders/Precipitation.glsl", "");
    }
    if (!shader) return;
    if (!texturesTried) LoadTextures();
    const int count = static_cast<int>(quads.size());
    if (count > bufferSize) {
        if (buffer) api.ReleaseVertexBuffer(buffer);
        // The buffer grows to the larger of the need and double the old size. For example, from
        // 400 it grows to 800 for 500 vertices and to 1000 for 1000. On failure bufferSize returns
        // to 0, so the next Draw allocates afresh.
        bufferSize = std::max(count, bufferSize * 2);
        buffer = api.AllocateVertexBuffer(bufferSize);
        if (!buffer) {
            bufferSize = 0;
            return;
        }
    }
    // The upload happens before PushAllState, so a failure here returns without any GL state
    // having been changed.
    if (!api.UpdateVertexBuffer(buffer, 0, count, quads.data())) return;
    if (!api.PushAllState()) return;
    api.SetDefaultState();
    // The host's own camera: the scene's depth buffer applies as it stands.
    double identity[16] = {};
    // Both fixed-function matrices become identity, and the scene transform reaches the shader
    // only through modelViewProj. identity[0], [5], [10] and [15] form the diagonal.
    for (int i = 0; i < 4; ++i) identity[i * 5] = 1.0;
    api.SetModelviewMatrix(identity);
    api.SetProjectionMatrix(identity);
    api.EnableDepthReads(1);
    // Quads are tested against the host's depth but never write depth, so overlapping translucent
    // quads do not hide one another.
    api.EnableDepthWrites(0);
    api.EnableBackfaceCulling(0);
    // Source alpha weights the quad. Additive blending keeps the destination at full weight so
    // light accumulates, while the other mode is the usual over-blend.
    api.EnableBlending(kWelkinSrcAlpha, additive ? kWelkinOne : kWelkinOneMinusSrcAlpha);
    if (api.BindShader(shader)) {
        api.SetConstantMatrix4(shader, "modelViewProj", scene);
        api.EnableTexture(textures[texture], 0);
        if (api.SetVertexBuffer(buffer)) {
            api.DrawQuads(0, count);
            // The count goes up once SetVertexBuffer has succeeded, whatever DrawQuads returns.
            ++drawCalls;
            api.UnsetVertexBuffer(buffer);
        }
        api.DisableTexture(0);
        api.UnbindShader(shader);
    }
    api.DisableBlending();
    api.PopAllState();
}

}  // namespace Welkin
