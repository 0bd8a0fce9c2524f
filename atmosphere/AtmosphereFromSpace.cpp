/*
 * Draws the air seen from above its top as a glowing ring along the planet's limb. The constructor
 * reads tuning values from Configuration and clamps them. BuildBand turns the observer's altitude
 * and the sun's direction into quads spanning the dip angles between the air shell's limb and the
 * earth's limb, and colours each vertex by how thick and how lit the tangent air is. Draw checks
 * Visibility first, loads the shader once and uploads the band into a vertex buffer kept for the
 * object's life. It then draws the band additively between PushAllState and PopAllState, and the
 * destructor releases that buffer.
 */
#include "atmosphere/AtmosphereFromSpace.h"

#include "atmosphere/BackendApi.h"
#include "atmosphere/Configuration.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

// Configured values overwrite the in-class defaults. The clamps bound the vertex count: at most 64
// × 256 columns by 256 rows of 4 vertices gives 16,777,216, which still fits the int counts passed
// to the back-end.
AtmosphereFromSpace::AtmosphereFromSpace(const BackendApi& a, const Basis& b, double height, double scale)
    : api(a), basis(b), atmosphereHeight(height), scaleHeight(scale) {
    Configuration::Get("earth-radius-meters", earthRadius);
    Configuration::Get("num-atmosphere-segments", segments);
    Configuration::Get("atmosphere-segment-lateral-resolution", lateral);
    Configuration::Get("atmosphere-segment-vertical-resolution", vertical);
    Configuration::Get("atmosphere-brightness", brightness);
    Configuration::Get("atmosphere-enable-shader", enableShader);
    Configuration::Get("atmosphere-fade-distance", fadeDistance);
    Configuration::Get("atmosphere-shadow-from-earth", shadowFromEarth);
    segments = std::clamp(segments, 1, 64);
    lateral = std::clamp(lateral, 1, 256);
    vertical = std::clamp(vertical, 1, 256);
    // The negated comparison also catches NaN, so any non-positive or NaN radius falls back to the
    // default.
    if (!(earthRadius > 0.0)) earthRadius = 6371000.0;
    // BuildBand divides by the scale height, so a zero, negative or NaN value is replaced before
    // it can reach that division.
    if (!(scaleHeight > 0.0)) scaleHeight = 8435.0;
}

// The buffer exists only after a Draw got that far, and the class cannot be copied, so it is
// released exactly once.
AtmosphereFromSpace::~AtmosphereFromSpace() {
    if (buffer) api.ReleaseVertexBuffer(buffer);
}

// The result rises linearly over the fade distance below the top. For example, with a height of
// 100000 and a fade of 50000, an altitude of 75000 gives (75000 − 50000) / 50000 = 0.5. A zero,
// negative or NaN fade turns this into a hard switch at the top.
double AtmosphereFromSpace::Visibility(double altitude, double height, double fade) {
    if (altitude >= height) return 1.0;
    if (!(fade > 0.0)) return 0.0;
    return std::clamp((altitude - (height - fade)) / fade, 0.0, 1.0);
}

// The line of sight grazing a sphere of radius R seen from R + h makes cos(dip) = R / (R + h).
// With R = 6371000 and h = 400000 the ratio is about 0.941, so the dip is about 0.345 rad. The
// early return keeps acos from seeing a ratio above 1 at or below the ground.
double AtmosphereFromSpace::EarthLimbDip(double altitude, double radius) {
    if (altitude <= 0.0) return 0.0;
    return std::acos(radius / (radius + altitude));
}

// This uses the same tangent geometry with the shell's radius R + H. With H = 100000 and h =
// 400000, the ratio 6471000 / 6771000 ≈ 0.956 gives about 0.298 rad, so the band spans roughly
// 0.298 to 0.345 rad below the horizontal. Inside the shell the top edge is the horizontal itself.
double AtmosphereFromSpace::ShellLimbDip(double altitude, double radius, double height) {
    if (altitude <= height) return 0.0;
    return std::acos((radius + height) / (radius + altitude));
}

std::vector<WelkinVertex> AtmosphereFromSpace::BuildBand(double altitude, const Vector3& sun, double distance) const {
    std::vector<WelkinVertex> out;
    const double top = ShellLimbDip(altitude, earthRadius, atmosphereHeight);
    const double bottom = EarthLimbDip(altitude, earthRadius);
    // This return only happens when the earth's limb does not lie below the shell's limb, which is
    // at or below the ground or with NaN input. Draw treats the resulting empty band as nothing to
    // draw.
    if (!(bottom > top)) return out;
    const Vector3 up = basis.Up(), north = basis.North(), east = basis.East();
    const Vector3 sunDirection = sun.Normalized();
    // The count of columns around the full circle. With the in-class defaults, 8 × 32 = 256
    // columns of 16 rows make 4096 quads and 16384 vertices, which is QuadCount() × 4.
    const int around = segments * lateral;
    out.reserve(static_cast<std::size_t>(around) * vertical * 4);
    // Row k lies at a dip between the two limbs; the air there is seen tangent
    // to the earth at a height that falls from the shell's top to the ground.
    auto vertex = [&](int i, int k) {
        // Column i = around gives an azimuth of 2π, the same direction as column 0, so the last
        // quad closes the ring.
        const double azimuth = 2.0 * M_PI * i / around;
        const double t = static_cast<double>(k) / vertical;  // 0 at the shell's limb, 1 at the earth's
        // The dip is interpolated linearly between the two limbs, so equal steps of k are equal
        // steps in angle, not in height.
        const double dip = top + (bottom - top) * t;
        const Vector3 horizontal = north * std::cos(azimuth) + east * std::sin(azimuth);
        // The horizontal direction is tilted down by the dip: its cos part stays in the horizontal
        // plane and its sin part points away from up.
        const Vector3 d = horizontal * std::cos(dip) - up * std::sin(dip);
        // The ray's closest approach to the centre is (R + h)·cos(dip), and minus R that is the
        // tangent point's height. It equals the shell's height at the top row and 0 at the bottom
        // row, and the max clamps rounding below zero.
        const double tangentHeight = std::max(0.0, (earthRadius + altitude) * std::cos(dip) - earthRadius);
        // The air along a tangent ray thins with its height; below a few scale
        // heights the ray is opaque and the glow saturates.
        double glow = 1.0 - std::exp(-20.0 * std::exp(-tangentHeight / scaleHeight));
        // The lit factor is 0.5 on the terminator and rises toward the sun. With the sun on the
        // horizon and the column facing it, 0.5 + 2 = 2.5 clamps to 1; with the column facing
        // away, 0.5 − 2 clamps to 0.
        if (shadowFromEarth) {
            // The air over the night side gets no sunlight: light falls off across the terminator.
            const double lit = std::clamp(0.5 + 2.0 * horizontal.Dot(sunDirection) + 2.0 * sunDirection.Dot(up), 0.0, 1.0);
            glow *= lit;
        }
        // Brightness scales the colour after the tangent-air and shadow terms, so it multiplies
        // the whole band uniformly.
        glow *= brightness;
        // Vertices sit on a sphere of the given radius around the camera, meant for a
        // rotation-only transform; Draw passes 400.
        const Vector3 p = d * distance;
        // The position's w and the colour's alpha are 1, u carries the row fraction t, v is 0, and
        // the glow fills r, g and b equally.
        return WelkinVertex{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 1.0f,
                            static_cast<float>(t), 0.0f, static_cast<float>(glow), static_cast<float>(glow),
                            static_cast<float>(glow), 1.0f};
    };
    // Each cell emits its four corners in order: (i, k), (i + 1, k), (i + 1, k + 1), (i, k + 1).
    // Shared corners are recomputed for each neighbouring quad rather than indexed.
    for (int i = 0; i < around; ++i)
        for (int k = 0; k < vertical; ++k) {
            out.push_back(vertex(i, k));
            out.push_back(vertex(i + 1, k));
            out.push_back(vertex(i + 1, k + 1));
            out.push_back(vertex(i, k + 1));
        }
    return out;
}

bool AtmosphereFromSpace::Draw(double altitude, const Vector3& sun, const Vector3& topColor, const double mvp[16]) {
    const double visibility = Visibility(altitude, atmosphereHeight, fadeDistance);
    // Below the start of the fade nothing is loaded or built, so a camera that stays low never
    // touches the back-end here.
    if (visibility <= 0.0) return false;
    // The flag makes the shader load run at most once. If the shader is disabled or the load
    // fails, the handle stays null and every later Draw returns false without retrying.
    if (!shaderTried) {
        shaderTried = true;
        if (enableShader) shader = api.LoadShaderFromFile("Shaders/AtmosphereFromSpace.glsl", "");
    }
    if (!shader) return false;
    const std::vector<WelkinVertex> band = BuildBand(altitude, sun, 400.0);
    if (band.empty()) return false;
    // The buffer is sized on first use. A non-empty band always has the same count, because
    // segments, lateral and vertical are fixed after construction, so later updates fit it.
    if (!buffer) buffer = api.AllocateVertexBuffer(static_cast<int>(band.size()));
    if (!buffer || !api.UpdateVertexBuffer(buffer, 0, static_cast<int>(band.size()), band.data())) return false;
    // If the state cannot be saved, the method returns before changing any render state.
    if (!api.PushAllState()) return false;
    api.SetDefaultState();
    api.EnableDepthReads(1);
    // Source and destination factors of one add the glow onto what is already drawn. Depth reads
    // keep the band hidden behind nearer geometry.
    api.EnableBlending(kWelkinOne, kWelkinOne);
    bool drawn = false;
    if (api.BindShader(shader)) {
        api.SetConstantMatrix4(shader, "modelViewProj", mvp);
        // Multiplying the tint by visibility makes the band fade in across the fade distance.
        const float color[4] = {static_cast<float>(topColor.x * visibility), static_cast<float>(topColor.y * visibility),
                                static_cast<float>(topColor.z * visibility), 1.0f};
        api.SetConstantVector4(shader, "tint", color);
        api.SetVertexBuffer(buffer);
        // Only a non-zero result from the quad draw counts as drawn; a missing DrawQuads export
        // yields 0.
        drawn = api.DrawQuads(0, static_cast<int>(band.size())) != 0;
        api.UnsetVertexBuffer(buffer);
        api.UnbindShader(shader);
    }
    // This pop pairs with the successful push even when BindShader failed, so state is restored on
    // every path past that point.
    api.PopAllState();
    return drawn;
}

}  // namespace Welkin
