#pragma once

#include "atmosphere/BackendExports.h"
#include "atmosphere/Cloud.h"
#include "atmosphere/CumulusValues.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Welkin {

class CloudImposter;
class QuadBatch;
class RandomNumberGenerator;

// A cumulus cloud: a voxel grid whose cells hold one particle each, grown by a
// cellular automaton (activation, humidity and cloud bits per cell) and drawn
// as lit, camera-facing particles. The kinds differ in their start state, the
// neighbours that spread activation, and their growth rule.
class CumulusCloud : public Cloud {
public:
    enum CellBits : unsigned char { kCloudBit = 1, kHumidityBit = 2, kActivationBit = 4 };

    struct Particle {
        Vector3 offset;          // from the cloud's position (centre of its base)
        double radius = 0.0;     // metres
        double opacity = 0.0;    // 1 - exp(-optical depth)
        double opticalDepth = 0.0;
        Vector3 litColor;        // light that reaches and is scattered, without the phase function
        double variation = 1.0;  // fixed per-particle brightness factor
        // Share of the cloud's flash that reaches it (1: the whole cloud flashes
        // alike; a bolt inside the cloud lights the particles near it most).
        double flashShare = 1.0;
    };

    // A cloud is at most this many cells along each side (the shipped kinds
    // use about 20 to 50); larger ones are made of this many.
    static constexpr int kMaximumCellsPerSide = 64;

    explicit CumulusCloud(const CumulusValues& values);
    ~CumulusCloud() override;

    // Builds the grid for a cloud of width (x), height (up) and depth (z) in
    // metres with one particle per cell, and sets the kind's start state.
    // The same as Plan followed by Build.
    void Create(double width, double height, double depth, RandomNumberGenerator& random);
    // Sizes the grid and the cloud's extent (with the lean of its drift) for
    // the distributor, and makes nothing else: the cells and particles wait
    // for Build.
    void Plan(double width, double height, double depth);
    // Makes the planned cells and particles and sets the kind's start state.
    void Build(RandomNumberGenerator& random);
    bool IsBuilt() const { return built; }
    // Given at creation and never given again in this process: what the
    // drawing keys this cloud's quads by (a freed cloud's address recurs).
    std::uint64_t Serial() const { return serial; }

    // Preparation spread over frames: a cloud seeded with deferred growth is
    // built and takes its initial growth steps one piece of work at a time.
    void DeferGrowth(int steps) {
        pendingSteps = steps > 0 ? steps : 0;
        built = false;
    }
    int PendingSteps() const { return pendingSteps; }
    bool IsGrown() const override { return built && pendingSteps == 0; }
    // One piece of the preparation (the build, or one initial step); true when
    // the cloud is grown afterwards.
    bool GrowTowardReady(RandomNumberGenerator& random) override;
    // One growth step of the automaton; remembers timeMs as its last step.
    void Step(unsigned int timeMs, RandomNumberGenerator& random);
    // A step when more than one step interval passed since the last one.
    bool StepIfDue(unsigned int nowMs, RandomNumberGenerator& random);
    // The wind's velocity, host frame: congestus and cumulonimbus lean with it.
    virtual void SetDrift(const Vector3& velocity) { drift = velocity; }
    const Vector3& GetDrift() const { return drift; }

    void Relight(const Vector3& lightPosition, const Vector3& lightDirection, const Vector3& lightColor) override;

    // Sphere files: the visible particles as spheres of the cell size.
    bool WriteSphereFile(const std::string& path) const;
    // Reads a pre-modelled cloud; false when it holds no sphere.
    bool ReadSphereFile(std::FILE* file);

    int GridX() const { return nx; }
    int GridY() const { return ny; }
    int GridZ() const { return nz; }
    double CellSize() const { return values.voxelDimension; }
    bool HasGrid() const { return !cells.empty(); }
    unsigned char Cell(int i, int j, int k) const { return cells[Index(i, j, k)]; }
    void SetCell(int i, int j, int k, unsigned char bits) {
        cells[Index(i, j, k)] = bits;
        shapeChanged = true;
    }
    const std::vector<Particle>& Particles() const { return particles; }
    const Particle& ParticleAt(int i, int j, int k) const { return particles[Index(i, j, k)]; }
    bool IsVisible(std::size_t particle) const { return cells.empty() || (cells[particle] & kCloudBit) != 0; }
    int VisibleCount() const;
    unsigned int LastStepTime() const { return lastStepMs; }
    unsigned int StepIntervalMs() const { return stepIntervalMs; }
    const CumulusValues& Values() const { return values; }

    // Shape changed since the last relight (growth, creation, reading).
    bool ShapeChanged() const override { return shapeChanged; }
    // Growth over time, unless "disable-cloud-growth" (the layer decides).
    bool Grow(unsigned int nowMs, RandomNumberGenerator& random) override { return StepIfDue(nowMs, random); }

    // Drawing: the particles sorted back to front for the camera of the last
    // sort, in one batch of quads.
    bool Cull(const Vector3& camera) override;
    void Draw() override;
    // Sorts again when the view round the cloud turned past the threshold (or
    // when forced); false when nothing was needed.
    bool NeedsSort(const Vector3& camera) const;
    void Sort(const Vector3& camera);
    const std::vector<int>& DrawOrder() const { return order; }

    std::size_t Index(int i, int j, int k) const {
        return (static_cast<std::size_t>(i) * nz + k) * ny + j;
    }

protected:
    // Sets the bits of the kind's start state (all cleared before).
    virtual void StartState(RandomNumberGenerator& random) = 0;
    // Updates one cell in place; a is its activation before the update. The
    // rule of the kinds grown inside a weighted shape (each cell's weight
    // scales its spontaneous terms); a kind with another rule overrides it.
    virtual void UpdateCell(int i, int j, int k, RandomNumberGenerator& random);
    // True when one of the kind's neighbours of (i, j, k) is activated.
    bool Activated(int i, int j, int k) const;
    struct Neighbour {
        int di, dj, dk;
    };
    std::vector<Neighbour> neighbours;  // set by each kind
    // Recomputes the extent and particles' optical values after the grid changes.
    void ComputeExtent();
    void ApplyDrift(double updraftSpeed);
    void SetParticleOptics(Particle& particle) const;

    CumulusValues values;
    int nx = 0, ny = 0, nz = 0;
    std::vector<unsigned char> cells;
    std::vector<Particle> particles;
    // Shape weight of each cell (ellipsoid, dome); cumulonimbus keeps its shape term here.
    std::vector<double> weights;
    unsigned int stepIntervalMs = 0;
    unsigned int lastStepMs = 0;
    bool built = true;
    int pendingSteps = 0;
    Vector3 drift;
    bool shapeChanged = true;
    bool quickLighting = false;
    double quickAttenuation = 4000.0;

    // Drawing state.
    std::vector<int> order;
    Vector3 sortCamera;
    bool sorted = false;
    bool batchStale = true;
    bool lightingChanged = true;  // an imposter made before must be made again
    std::unique_ptr<QuadBatch> batch;
    // The batch's quads as uploaded, for drawing together with other clouds,
    // and a count of their rebuilds.
    std::vector<WelkinVertex> quads;
    unsigned quadsVersion = 0;
    const std::uint64_t serial;
    std::unique_ptr<CloudImposter> imposter;
    friend class CloudDrawer;
};

}  // namespace Welkin
