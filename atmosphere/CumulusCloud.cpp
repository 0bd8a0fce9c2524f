/*
 * Grows, lights, sorts and stores one cumulus cloud. Plan sizes the grid and extent, Build fills
 * one jittered particle per cell and sets the kind's start state, and Step runs the automaton over
 * the cell bits in place; cells, weights and particles all share the layout of Index. Each shape
 * change sets shapeChanged so the next Relight recomputes litColor, and Sort and Relight mark the
 * quad batch stale for the drawer. A cloud read from a sphere file has particles but no cells:
 * every particle is visible and it never steps.
 */
#include "atmosphere/CumulusCloud.h"

#include "atmosphere/CloudDrawer.h"
#include "atmosphere/CloudImposter.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/LightViewSplatter.h"
#include "atmosphere/QuadBatch.h"
#include "atmosphere/RandomNumberGenerator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>

namespace Welkin {

namespace {
constexpr double kPi = 3.14159265358979;

// Reads the numbers that follow a keyword with the "C" decimal point.
bool NumbersAfter(const char* line, const char* keyword, double* out, int count) {
    // Only the first occurrence of keyword is used; false when it is absent or fewer than count
    // numbers follow it.
    const char* at = std::strstr(line, keyword);
    if (!at) return false;
    std::istringstream in(at + std::strlen(keyword));
    // The classic locale keeps the decimal point a '.' whatever the global locale is.
    in.imbue(std::locale::classic());
    for (int i = 0; i < count; ++i)
        if (!(in >> out[i])) return false;
    return true;
}
}  // namespace

namespace {
std::uint64_t NextCloudSerial() {
    // Atomic so clouds made on different threads still get distinct serials; relaxed order is
    // enough because only uniqueness matters. Numbering starts at 1.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

CumulusCloud::CumulusCloud(const CumulusValues& v) : values(v), serial(NextCloudSerial()) {
    // A negative interval becomes 0, which turns StepIfDue off; the configured interval is in
    // seconds, e.g. 3 gives 3000 ms.
    stepIntervalMs = static_cast<unsigned int>(std::max(0, values.timeStepInterval)) * 1000u;
    Configuration::Get("cumulus-lighting-quick-and-dirty", quickLighting);
    Configuration::Get("cumulus-lighting-quick-and-dirty-attenuation", quickAttenuation);
}

CumulusCloud::~CumulusCloud() = default;

void CumulusCloud::SetParticleOptics(Particle& particle) const {
    // Droplets per cubic centimetre times 1e6 gives droplets per cubic metre.
    const double n = values.dropletsPerCubicCm * 1e6;
    // Optical depth is the droplets' cross-section pi r² times their density times the particle
    // radius as path length; an optical depth of 1 gives opacity 1 - e^-1, about 0.63.
    particle.opticalDepth = kPi * values.dropletSize * values.dropletSize * particle.radius * n;
    particle.opacity = 1.0 - std::exp(-particle.opticalDepth);
}

void CumulusCloud::Create(double width, double height, double depth, RandomNumberGenerator& random) {
    Plan(width, height, depth);
    Build(random);
}

void CumulusCloud::Plan(double width, double height, double depth) {
    const double v = values.voxelDimension;
    // Cells a side, counted in floating point first: a small cell size or a
    // large cloud from the configuration must neither overflow the count nor
    // allocate without bound.
    bool capped = false;
    // Example: a 1000 m wide cloud in 10 m cells gives 100, which is cut to kMaximumCellsPerSide
    // (64) and reported through a configuration notice; a cell size of 0 or less gives 0 cells.
    auto cellsAlong = [&](double length) {
        const double n = v > 0.0 ? std::floor(length / v) : 0.0;
        // Rejects a negative count and NaN (from a NaN length), both made 0.
        if (!(n >= 0.0)) return 0;
        if (n > kMaximumCellsPerSide) capped = true;
        return static_cast<int>(std::min<double>(n, kMaximumCellsPerSide));
    };
    nx = cellsAlong(width);
    ny = cellsAlong(height);
    nz = cellsAlong(depth);
    if (capped) {
        std::ostringstream notice;
        notice.imbue(std::locale::classic());
        notice << "Welkin.config: a cumulus cloud of " << width << " x " << height << " x " << depth << " m in cells of "
               << v << " m would have more than " << kMaximumCellsPerSide << " cells a side; " << kMaximumCellsPerSide
               << " are made";
        Configuration::AddNotice(notice.str());
    }
    // Nothing is built here: built turns false, so Build (directly or through GrowTowardReady)
    // must run before the cloud has cells to step or particles to draw.
    cells.clear();
    weights.clear();
    particles.clear();
    built = false;
    pendingSteps = 0;
    // With no cells and no particles ComputeExtent sizes the extent from the planned grid, which
    // placement then uses.
    ComputeExtent();
    // SetDrift is virtual, so a kind's override can widen the planned extent with the lean.
    if (drift.SquaredLength() > 0.0) SetDrift(drift);  // the lean widens the footprint
    shapeChanged = true;
    sorted = false;
}

bool CumulusCloud::GrowTowardReady(RandomNumberGenerator& random) {
    // Each call does one piece: the build first, then one initial step per call; these steps are
    // stamped with time 0.
    if (!built) {
        Build(random);
    } else if (pendingSteps > 0) {
        Step(0, random);
        --pendingSteps;
    }
    return IsGrown();
}

void CumulusCloud::Build(RandomNumberGenerator& random) {
    const double v = values.voxelDimension;
    // Product taken in size_t; with at most 64 per side it is at most 262144 cells.
    const std::size_t count = static_cast<std::size_t>(nx) * ny * nz;
    cells.assign(count, 0);
    weights.assign(count, 0.0);
    particles.assign(count, Particle{});
    // Jitter by whole metres, less than half a cell.
    const int jitter = std::max(0, static_cast<int>(std::floor(v / 2.0)) - 1);
    // The loops follow the Index layout, y innermost, so particles are filled in memory order and
    // the random draws come in a fixed order.
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j) {
                Particle& p = particles[Index(i, j, k)];
                // Radius between 0.9 and 1.1 cell sizes.
                p.radius = v * (0.9 + 0.2 * random.UniformRandomDouble());
                const int jx = random.UniformRandomIntRange(0, jitter);
                const int jz = random.UniformRandomIntRange(0, jitter);
                // x and z are centred on the cloud's position and y counts up from its base, so
                // the grid's lowest layer sits at height 0.
                p.offset = Vector3(-nx * v / 2.0 + i * v + jx, j * v, -nz * v / 2.0 + k * v + jz);
                SetParticleOptics(p);
            }
    // The start state is set after the particles exist; ComputeExtent then gives them their
    // brightness variation.
    StartState(random);
    built = true;
    ComputeExtent();
    // A drift given while only planned leans the particles now.
    if (drift.SquaredLength() > 0.0) SetDrift(drift);
    shapeChanged = true;
    sorted = false;
}

void CumulusCloud::ComputeExtent() {
    const double v = values.voxelDimension;
    // The extent comes from the grid whenever cells exist or nothing exists yet; a cloud read from
    // spheres (particles, no cells) keeps the extent ReadSphereFile set. Example: 20 cells of 10 m
    // give 22 x 10 + 2√2 x 10, about 248 m.
    if (!cells.empty() || particles.empty()) {
        const double margin = 2.0 * std::sqrt(2.0) * v;
        extent = Vector3((nx + 2) * v + margin, (ny + 2) * v + margin, (nz + 2) * v + margin);
    }
    // Variation of brightness fixed by where a particle sits.
    double randomness = 0.1;
    // Read on each call, so it follows the configuration at the time of the call.
    Configuration::Get("metaball-color-randomness", randomness);
    for (Particle& p : particles) {
        // The coordinate sum modulo 100, made positive, maps to a factor in [1 - randomness, 1):
        // with randomness 0.1 a sum of 250 gives 50, so 0.9 + 0.05 = 0.95.
        const double s = std::fmod(p.offset.x + p.offset.y + p.offset.z, 100.0);
        p.variation = std::fabs(s) * 0.01 * randomness + (1.0 - randomness);
    }
}

bool CumulusCloud::Activated(int i, int j, int k) const {
    for (const Neighbour& n : neighbours) {
        const int a = i + n.di, b = j + n.dj, c = k + n.dk;
        // Neighbours outside the grid count as inactive.
        if (a < 0 || b < 0 || c < 0 || a >= nx || b >= ny || c >= nz) continue;
        // The bits are read in place, so a neighbour already updated in this step shows its new
        // state.
        if (cells[Index(a, b, c)] & kActivationBit) return true;
    }
    return false;
}

void CumulusCloud::Step(unsigned int timeMs, RandomNumberGenerator& random) {
    // In place, x outermost, then z, then y: a cell sees the new state of the
    // cells visited before it in this step.
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j) UpdateCell(i, j, k, random);
    // Stamped after the whole sweep; StepIfDue measures the next interval from here.
    lastStepMs = timeMs;
    shapeChanged = true;
}

bool CumulusCloud::StepIfDue(unsigned int nowMs, RandomNumberGenerator& random) {
    // A zero interval disables timed growth, and a cloud without cells (unbuilt or read from
    // spheres) never steps.
    if (stepIntervalMs == 0 || cells.empty()) return false;
    // Unsigned subtraction, so a millisecond clock that wrapped past 2^32 still gives the elapsed
    // time. A step needs strictly more than one interval: with 3000 ms and the last step at 1000,
    // 4000 gives 1.0 and no step, 4001 steps.
    if (static_cast<double>(nowMs - lastStepMs) / stepIntervalMs <= 1.0) return false;
    Step(nowMs, random);
    return true;
}

void CumulusCloud::ApplyDrift(double updraftSpeed) {
    // Zero, negative and NaN speeds do nothing.
    if (!(updraftSpeed > 0.0)) return;
    // A cloud read from spheres keeps its shape; a planned one has no particles yet.
    if (cells.empty() && (built || !particles.empty())) return;
    const double v = values.voxelDimension;
    if (!cells.empty())
        for (int i = 0; i < nx; ++i)
            for (int k = 0; k < nz; ++k)
                for (int j = 1; j < ny; ++j) particles[Index(i, j, k)].offset += drift * (j * v / updraftSpeed);
    // ComputeExtent resets the extent from the grid, so the lean of the top layer is added after
    // it.
    ComputeExtent();
    // The lean widens the cloud's footprint.
    const double lean = (ny > 1 ? (ny - 1) * v / updraftSpeed : 0.0);
    extent.x += std::fabs(drift.x) * lean;
    extent.z += std::fabs(drift.z) * lean;
    sorted = false;
}

int CumulusCloud::VisibleCount() const {
    int n = 0;
    for (std::size_t p = 0; p < particles.size(); ++p) n += IsVisible(p) ? 1 : 0;
    return n;
}

void CumulusCloud::Relight(const Vector3& lightPosition, const Vector3& lightDirection, const Vector3& lightColor) {
    std::vector<int> visible;
    for (std::size_t p = 0; p < particles.size(); ++p)
        if (IsVisible(p)) visible.push_back(static_cast<int>(p));
    // The flags change even when no particle is visible, so an empty cloud does not relight again
    // until its shape changes.
    shapeChanged = false;
    batchStale = true;
    lightingChanged = true;
    if (visible.empty()) return;
    std::vector<double> transmitted(visible.size(), 1.0);
    if (quickLighting) {
        // Light left after the way from the particle to the surface of the
        // cloud's ellipsoid toward the light.
        const double v = values.voxelDimension;
        // An ellipsoid over the grid, with half width, full height and half depth as semi-axes,
        // centred on the base centre, so its upper half covers the cloud.
        const Vector3 semi(std::max(nx * v / 2.0, 1e-6), std::max(ny * v, 1e-6), std::max(nz * v / 2.0, 1e-6));
        // The quick path uses the direction from the cloud's position to the light, not
        // lightDirection.
        const Vector3 d = (lightPosition - position).Normalized();
        for (std::size_t n = 0; n < visible.size(); ++n) {
            const Vector3 o = particles[visible[n]].offset;
            const Vector3 p(o.x / semi.x, o.y / semi.y, o.z / semi.z), q(d.x / semi.x, d.y / semi.y, d.z / semi.z);
            const double a = q.Dot(q), b = 2.0 * p.Dot(q), c = p.Dot(p) - 1.0;
            const double disc = b * b - 4.0 * a * c;
            if (disc < 0.0 || a <= 0.0) continue;
            // The larger root: where the ray from the particle toward the light leaves the
            // ellipsoid. Rays that miss it or leave behind the particle keep full transmission.
            const double t = (-b + std::sqrt(disc)) / (2.0 * a);
            if (t <= 0.0) continue;
            const double s = t;  // d is a unit vector: t is a distance in metres
            // Linear falloff: 2000 m of cloud with the default attenuation of 4000 m leaves 0.5;
            // 4000 m or more leaves none.
            transmitted[n] = 1.0 - std::clamp(s / quickAttenuation, 0.0, 1.0);
        }
    } else {
        std::vector<LightViewSplatter::Splat> splats;
        splats.reserve(visible.size());
        for (int p : visible) splats.push_back({particles[p].offset, particles[p].radius, particles[p].opacity});
        LightViewSplatter splatter;
        // Otherwise the splatter computes the transmittance of the visible particles as seen along
        // lightDirection.
        transmitted = splatter.Transmittance(splats, lightDirection);
    }
    for (std::size_t n = 0; n < visible.size(); ++n) {
        Particle& p = particles[visible[n]];
        // Single scattering without the phase function: light x albedo x optical depth / 4 pi x
        // the share of light that reached the particle.
        p.litColor = lightColor * (values.albedo * p.opticalDepth / (4.0 * kPi) * transmitted[n]);
    }
}

bool CumulusCloud::WriteSphereFile(const std::string& path) const {
    std::ofstream out(path);
    if (!out) return false;
    // Classic locale and fixed six decimals keep the numbers independent of the global locale.
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed);
    out.precision(6);
    out << "#VRML V2.0 utf8\n\n";
    int number = 0;
    for (std::size_t p = 0; p < particles.size(); ++p) {
        // Only particles with the cloud bit are written, each as a sphere of the cell size rather
        // than its own radius, numbered Sphere1, Sphere2 and so on in particle order.
        if (!IsVisible(p)) continue;
        const Vector3& o = particles[p].offset;
        out << "DEF Sphere" << ++number << " Transform {\n"
            << "  translation " << o.x << " " << o.y << " " << o.z << "\n"
            << "  children [\n"
            << "    Shape {\n"
            << "      geometry Sphere { radius " << values.voxelDimension << " }\n"
            << "    }\n"
            << "  ]\n"
            << "}\n\n";
    }
    // False when the open or any write failed.
    return static_cast<bool>(out);
}

bool CumulusCloud::ReadSphereFile(std::FILE* file) {
    if (!file) return false;
    // Each line with '{' or '[' opens a frame and each with '}' or ']' closes one; sum is the
    // total translation of the open frames, which is where a sphere sits.
    std::vector<Vector3> frames;  // translation of each open frame
    Vector3 sum;
    std::vector<Particle> read;
    double lastRadius = 0.0;
    // fgets reads at most 1024 characters at a time; a longer line is taken as several lines.
    char line[1025];
    while (std::fgets(line, sizeof line, file)) {
        // Tested before the brace branches, so a one-line "geometry Sphere { radius r }" neither
        // opens nor closes a frame.
        if (std::strstr(line, "geometry Sphere")) {
            double r = 0.0;
            if (!std::strstr(line, "{") || !NumbersAfter(line, "radius", &r, 1)) continue;
            Particle p;
            p.offset = sum;
            p.radius = r;
            lastRadius = r;
            read.push_back(p);
        } else if (std::strchr(line, '{') || std::strchr(line, '[')) {
            frames.emplace_back();
        } else if (std::strchr(line, '}') || std::strchr(line, ']')) {
            if (!frames.empty()) {
                // Closing a frame takes its translation back out of the sum; an unmatched close is
                // ignored.
                sum = sum - frames.back();
                frames.pop_back();
            }
        } else if (std::strstr(line, "translation")) {
            double t[3];
            // A translation outside any frame, or with fewer than three numbers, is ignored.
            if (!NumbersAfter(line, "translation", t, 3) || frames.empty()) continue;
            // The file's third axis is up.
            const Vector3 mine(t[0], -t[2], t[1]);
            // Replaces the innermost frame's earlier translation in the sum rather than adding to
            // it.
            sum = sum - frames.back() + mine;
            frames.back() = mine;
        }
    }
    // A file without spheres leaves the cloud unchanged.
    if (read.empty()) return false;
    Vector3 lo(std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
               std::numeric_limits<double>::max());
    Vector3 hi = -lo;
    for (const Particle& p : read) {
        lo = Vector3(std::min(lo.x, p.offset.x), std::min(lo.y, p.offset.y), std::min(lo.z, p.offset.z));
        hi = Vector3(std::max(hi.x, p.offset.x), std::max(hi.y, p.offset.y), std::max(hi.z, p.offset.z));
    }
    // Centres the spheres in x and z and puts the lowest sphere centre at height 0, matching the
    // grid clouds' base-centred offsets.
    const Vector3 shift((lo.x + hi.x) / 2.0, lo.y, (lo.z + hi.z) / 2.0);
    for (Particle& p : read) {
        p.offset = p.offset - shift;
        SetParticleOptics(p);
    }
    // The cloud loses its grid: with no cells every particle is visible, StepIfDue never steps and
    // the cloud counts as grown.
    particles = std::move(read);
    cells.clear();
    built = true;
    pendingSteps = 0;
    weights.clear();
    nx = ny = nz = 0;
    // Bounding box of the centres widened by the last sphere's diameter, e.g. centres 100 m apart
    // in x with radius 10 give 120 m; ComputeExtent keeps it and only sets the variations.
    extent = hi - lo + Vector3(2 * lastRadius, 2 * lastRadius, 2 * lastRadius);
    ComputeExtent();
    shapeChanged = true;
    sorted = false;
    return true;
}

bool CumulusCloud::NeedsSort(const Vector3& camera) const {
    // An unsorted cloud always sorts; without a drawer an already sorted one never does.
    if (!sorted) return true;
    if (!drawer) return false;
    const double threshold = drawer->SortingThresholdCosine();
    if (threshold <= -1.0) return false;  // without the key only forced sorts happen
    const Vector3 centre = GetPosition();
    const Vector3 a = (camera - centre).Normalized(), b = (sortCamera - centre).Normalized();
    // Compares the directions from the cloud's centre to the current camera and to the last sort's
    // camera: with threshold 0.95, a turn of 20 degrees gives cos 0.94 and a new sort. The
    // absolute value makes a nearly opposite direction count as unchanged too.
    return std::fabs(a.Dot(b)) < threshold;
}

void CumulusCloud::Sort(const Vector3& camera) {
    order.clear();
    for (std::size_t p = 0; p < particles.size(); ++p)
        if (IsVisible(p)) order.push_back(static_cast<int>(p));
    // Distances are taken in the cloud's own frame, from the camera relative to its position.
    const Vector3 eye = camera - position;
    // Indexed by particle, not by place in order; only visible entries are filled.
    std::vector<double> distance(particles.size(), 0.0);
    for (int p : order) distance[p] = (particles[p].offset - eye).SquaredLength();
    // Farthest first, for back-to-front drawing.
    std::sort(order.begin(), order.end(), [&distance](int a, int b) { return distance[a] > distance[b]; });
    sortCamera = camera;
    sorted = true;
    // The new order must reach the quad batch.
    batchStale = true;
}

bool CumulusCloud::Cull(const Vector3& camera) {
    (void)camera;
    // True means culled: a cloud with no drawer or no particles is never drawn.
    if (!drawer || particles.empty()) return true;
    // The bounding sphere's radius is half the extent's diagonal.
    return !drawer->SphereInView(GetPosition(), 0.5 * extent.Length());
}

void CumulusCloud::Draw() {
    if (drawer) drawer->DrawCumulus(*this);
}

void CumulusCloud::UpdateCell(int i, int j, int k, RandomNumberGenerator& random) {
    const std::size_t c = Index(i, j, k);
    const unsigned char bits = cells[c];
    // The cell's old bits are read once, so its new state depends only on them, its weight and its
    // neighbours.
    const bool a = bits & kActivationBit, hum = bits & kHumidityBit, cloud = bits & kCloudBit;
    // A weight-0 cell can gain activation only from a neighbour and never regains humidity;
    // because the draws are short-circuited, the number of draws per step depends on the state.
    const double w = weights[c];
    // A number is drawn only where it can change the outcome (w = 0 makes the
    // spontaneous terms impossible): most cells of the box lie outside the shape.
    const bool act2 = (!a && hum && Activated(i, j, k)) || (w > 0.0 && random.UniformRandomDouble() < values.transitionProbability * w);
    // Activation uses up humidity: a humid cell stays humid only while inactive, and a weighted
    // cell regains it with chance vaporProbability times w.
    const bool hum2 = (hum && !a) || (w > 0.0 && random.UniformRandomDouble() < values.vaporProbability * w);
    // A cell is cloud when it was cloud or was active, and loses it with chance (1 - w) times
    // extinctionProbability, so full-weight cells almost never lose it.
    const bool cloud2 = (cloud || a) && random.UniformRandomDouble() > (1.0 - w) * values.extinctionProbability;
    // Only these three bits are written; any other bit of the cell is cleared.
    cells[c] = (act2 ? kActivationBit : 0) | (hum2 ? kHumidityBit : 0) | (cloud2 ? kCloudBit : 0);
}

}  // namespace Welkin
