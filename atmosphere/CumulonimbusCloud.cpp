/*
 * Grows a thunderstorm cloud on a grid of cells with humidity, activation and cloud bits.
 * StartState weights each cell by how deep it lies in a shaft-and-anvil shape and seeds one
 * activated column; UpdateCell then draws against those weights at each step. For its Thunderstorm
 * the cloud offers the tops of visible columns as bolt origins. It turns a bolt's intensity into a
 * flash level whose per-particle shares are made by RelightFlash, which is asked for when the
 * light point moves or a new bolt comes.
 */
#include "atmosphere/CumulonimbusCloud.h"

#include "atmosphere/Configuration.h"
#include "atmosphere/LightningIllumination.h"
#include "atmosphere/RandomNumberGenerator.h"
#include "atmosphere/Thunderstorm.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

CumulonimbusCloud::CumulonimbusCloud(const CumulusValues& v) : CumulusCloud(v) {
    neighbours = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0},
                  {2, 0, 0}, {-2, 0, 0}, {0, 0, 2}, {0, 0, -2}};
    Configuration::Get("cumulonimbus-anvil-height", anvilHeight);
    Configuration::Get("cumulonimbus-shaft-constriction", shaftConstriction);
    Configuration::Get("lightning-light", peakLight);
    // The test also catches a NaN or negative "lightning-light", which would otherwise divide
    // intensities in SetLightningLight.
    if (!(peakLight > 0.0)) peakLight = 1e10;
}

// The storm's bolts and shaft hold on to this cloud: they go first.
CumulonimbusCloud::~CumulonimbusCloud() { storm.reset(); }

void CumulonimbusCloud::PrepareStorm(Atmosphere* atmosphere, RandomNumberGenerator& random) {
    // Any earlier storm is dropped and the flash level reset before a new storm is made.
    storm.reset();
    lightningLevel = 0.0;
    if (atmosphere) storm = std::make_unique<Thunderstorm>(atmosphere, *this, random);
}

void CumulonimbusCloud::GetLightningOrigins(std::vector<Vector3>& offsets) const {
    if (HasGrid()) {
        // The top cell of every column that shows it.
        for (int i = 0; i < nx; ++i)
            for (int k = 0; k < nz; ++k) {
                const std::size_t top = Index(i, ny - 1, k);
                if (IsVisible(top)) offsets.push_back(particles[top].offset);
            }
        return;
    }
    // A cloud read from spheres has no columns: its topmost spheres stand for them.
    double highest = -1e300;
    for (const Particle& p : particles) highest = std::max(highest, p.offset.y);
    for (const Particle& p : particles)
        if (p.offset.y >= highest - values.voxelDimension) offsets.push_back(p.offset);
}

void CumulonimbusCloud::SetLightningLight(const Vector3& offset, const Vector3&, double intensity) {
    // Intensity is taken relative to peakLight: half of it gives level 0.5, and a negative
    // intensity counts as none.
    lightningLevel = std::max(0.0, intensity) / peakLight;
    if (lightningLevel <= 0.0) {
        // The light ends with the bolt.
        if (flashLit || flashRelightDue) flash = 0.0;
        flashLit = flashRelightDue = false;
        return;
    }
    const Vector3 at = LightPoint(offset);
    // A moved point, or a bolt with no shares lit, asks for a relight; until RelightFlash runs the
    // flash stays 0.
    if (!flashLit || at != flashPoint) {
        flashPoint = at;
        flashLit = false;
        flashRelightDue = true;
    }
    flash = flashLit ? lightningLevel : 0.0;
}

void CumulonimbusCloud::RelightFlash() {
    flashRelightDue = false;
    // The channel never lies closer to a particle's centre than about half a cell.
    const double nearest = 0.5 * values.voxelDimension;
    for (Particle& particle : particles)
        particle.flashShare = LightningIllumination::Share(peakLight, (particle.offset - flashPoint).Length(), nearest);
    flashLit = true;
    flash = lightningLevel;
    batchStale = true;
}

void CumulonimbusCloud::DecayFlash(double dt) {
    CumulusCloud::DecayFlash(dt);
    // While a bolt still discharges, the base decay is undone and the flash held at the bolt's
    // level once lit.
    if (lightningLevel > 0.0) flash = flashLit ? lightningLevel : 0.0;
}

void CumulonimbusCloud::SetDrift(const Vector3& velocity) {
    drift = velocity;
    // The updraft is read at every call (default 10), so a changed value takes effect at the next
    // drift.
    double updraft = 10.0;
    Configuration::Get("cumulonimbus-updraft-speed", updraft);
    ApplyDrift(updraft);
}

double CumulonimbusCloud::Shape(int i, int j, int k, RandomNumberGenerator& random) const {
    const double w = weights[Index(i, j, k)];  // 1 - t, kept from the start
    // Outside the shape the value is 0 whatever the draw.
    if (w <= 0.0) return 0.0;
    // The draw is scaled by w: with w 0.25 the value never exceeds 0.25.
    return std::min(1.0, random.UniformRandomDouble() * w);
}

void CumulonimbusCloud::StartState(RandomNumberGenerator& random) {
    // A draw of exactly 1 would put the column one past the grid: keep it on the last cell.
    columnX = std::min(random.UniformRandomDouble(), 1.0 - 1e-9);
    columnZ = std::min(random.UniformRandomDouble(), 1.0 - 1e-9);
    const double h = anvilHeight, s = shaftConstriction;
    const double hx = nx / 2.0, hz = nz / 2.0;
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j) {
                const std::size_t c = Index(i, j, k);
                const double dx = i - nx * columnX, dz = k - nz * columnZ;
                double t;
                // Above ny·h lies the anvil. There t is the radial distance scaled down to 0 at
                // the top row: with ny 20 and h 0.85, j 18 keeps two thirds of it.
                if (j > ny * h) {
                    const double top = ny * (1.0 - h);
                    t = (1.0 - (j - ny * h) / (top > 0.0 ? top : 1.0)) * (dx * dx + dz * dz) / (hx * hx + hz * hz);
                } else {
                    const double base = ny * h;
                    // In the shaft, t grows with height and distance from the column. s scales the
                    // sideways distance: with s 0.4, ten cells off-axis count as four.
                    t = (j * j + (s * dx) * (s * dx) + (s * dz) * (s * dz)) / (base * base + hx * hx + hz * hz);
                }
                // w may go negative far outside the shape; Shape then returns 0.
                weights[c] = 1.0 - t;
                cells[c] = 0;
            }
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j)
                if (Shape(i, j, k, random) < values.initialVaporProbability) cells[Index(i, j, k)] |= kHumidityBit;
    // floor(columnX·nx) picks the column's cell; the clamp and the check below keep an empty grid
    // from being indexed.
    const int ci = std::clamp(static_cast<int>(std::floor(columnX * nx)), 0, std::max(0, nx - 1));
    const int ck = std::clamp(static_cast<int>(std::floor(columnZ * nz)), 0, std::max(0, nz - 1));
    if (nx > 0 && nz > 0)
        for (int j = 0; j < ny; ++j) cells[Index(ci, j, ck)] |= kActivationBit;
}

void CumulonimbusCloud::UpdateCell(int i, int j, int k, RandomNumberGenerator& random) {
    const std::size_t c = Index(i, j, k);
    const unsigned char bits = cells[c];
    const bool a = bits & kActivationBit, hum = bits & kHumidityBit, cloud = bits & kCloudBit;
    // Shape values are drawn only where they can change the outcome.
    const bool act2 = (!a && hum && (j == ny - 1 || Activated(i, j, k))) || Shape(i, j, k, random) < values.transitionProbability;
    const bool hum2 = (hum && !a) || Shape(i, j, k, random) < values.vaporProbability;
    bool cloud2 = false;
    if (cloud || a) {
        const double x3 = Shape(i, j, k, random);
        // The cloud stays when x3 > p / (1 + p): with extinctionProbability 0.1, any x3 above
        // about 0.091.
        cloud2 = x3 > (1.0 - x3) * values.extinctionProbability;
    }
    // All three bits are written afresh; any other bit of the cell is cleared.
    cells[c] = (act2 ? kActivationBit : 0) | (hum2 ? kHumidityBit : 0) | (cloud2 ? kCloudBit : 0);
}

}  // namespace Welkin
