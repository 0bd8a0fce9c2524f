/*
 * Turns precipitation particles into camera-facing quads. Each drop's velocity over one exposure
 * gives a streak from its position back along its path. The streak is widened across the view and
 * faded with distance. It is textured from an atlas cell chosen by view elevation (row) and the
 * drop's variant (column). Quads are appended to the output four vertices at a time, and the
 * output is never cleared.
 */
#include "atmosphere/StreakQuads.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

namespace {
float F(double v) { return static_cast<float>(v); }
}  // namespace

int StreakQuads::NearestRow(const double* sines, int rowCount, double sine) {
    if (!sines || rowCount <= 1) return 0;
    sine = std::fabs(sine);
    int best = 0;
    for (int r = 1; r < rowCount; ++r)
        if (std::fabs(sines[r] - sine) < std::fabs(sines[best] - sine)) best = r;
    return best;
}

int StreakQuads::Append(const PrecipitationView& view, const ParticleVolume& volume,
                        const std::vector<Precipitation::SizeClass>& classes, const Vector3& wind,
                        const Vector3& down, double nearClip, double radius, int budget,
                        std::vector<WelkinVertex>& out) const {
    // Without a set exposure the frame's length is used, but never less than 1/60 s: at 120 frames
    // per second a streak still covers about 0.0167 s of fall.
    const double exposure = exposureSeconds > 0.0 ? exposureSeconds : std::max(view.frameSeconds, 1.0 / 60.0);
    const Vector3 up = -down;
    int drawn = 0;
    for (const PrecipitationParticle& p : volume.Particles()) {
        if (drawn >= budget) break;
        const std::size_t c = static_cast<std::size_t>(p.sizeClass);
        // Drops whose size class has no entry are skipped without counting against the budget.
        if (c >= classes.size()) continue;
        const Vector3 rel = p.position - view.camera;
        const double ahead = rel.Dot(view.forward);
        if (ahead < nearClip) continue;  // behind the camera or too near
        const double distance = rel.Length();
        // Fades linearly from full at 0.2 radius to none at 1.2 radius; e.g. radius 50 and
        // distance 30 give 1.2 - 0.6 = 0.6.
        double alpha = constantAlpha > 0.0 ? constantAlpha : std::clamp(1.2 - distance / radius, 0.0, 1.0);
        if (alpha < alphaThreshold) continue;
        Vector3 velocity = wind + down * classes[c].fallSpeed;
        if (cameraCoordinates) velocity = velocity - view.cameraVelocity;
        const Vector3 trail = velocity * exposure;
        const Vector3 toCamera = rel * (-1.0 / std::max(distance, 1e-6));
        // Perpendicular to both the streak and the line of sight, so the quad faces the camera. A
        // drop moving straight along the line of sight falls back to the view's right.
        Vector3 side = trail.Cross(toCamera);
        if (side.SquaredLength() < 1e-12) side = view.right;
        side = side.Normalized();
        // A drop a few millimetres wide is thinner than a pixel beyond a metre
        // or two: keep at least about a pixel, and let alpha carry the rest.
        const double width = std::max(classes[c].size * 1e-3 * 2.0 * widthMultiplier, distance * view.pixelAngle * 2.0);
        const Vector3 half = side * (width * 0.5);
        const Vector3 head = p.position, tail = p.position - trail;
        // The elevation sine of the drop as seen from the camera picks the atlas row.
        const int row = NearestRow(rowSines, rows, rel.Dot(up) / std::max(distance, 1e-6));
        const int column = std::clamp(p.variant, 0, columns - 1);
        // Normalizers are stored row by row, columns entries per row.
        const double n = normalizers ? normalizers[row * columns + column] : 1.0;
        // E.g. 10 columns and variant 3 give u from 0.3 to 0.4.
        const double u0 = double(column) / columns, u1 = double(column + 1) / columns;
        const double v0 = double(row) / rows, v1 = double(row + 1) / rows;
        const float r = F(view.light.x * n * brightness), g = F(view.light.y * n * brightness),
                    b = F(view.light.z * n * brightness), a = F(alpha);
        // The tail edge takes v0 and the head edge v1.
        const Vector3 corners[4] = {tail - half, tail + half, head + half, head - half};
        const double us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
        for (int k = 0; k < 4; ++k)
            out.push_back(WelkinVertex{F(corners[k].x), F(corners[k].y), F(corners[k].z), 1.0f, F(us[k]), F(vs[k]), r,
                                       g, b, a});
        ++drawn;
    }
    return drawn;
}

}  // namespace Welkin
