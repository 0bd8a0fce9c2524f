/*
 * Reads a cumulus kind's settings under its key prefix and seeds the layer's clouds. The generator
 * yields cloud sizes until it is exhausted, the distributor places each one in the layer's box,
 * and MakeCloud gives the kind's cloud type. Each cloud is either read from a random pre-modelled
 * .WRL file of the kind or only planned, with its build and initial steps deferred to later
 * frames. Seeding does nothing unless the configuration gives both a generator and a distributor.
 */
#include "atmosphere/CumulusCloudLayer.h"

#include "atmosphere/CloudDistributorRandom.h"
#include "atmosphere/CloudDistributorRandomFast.h"
#include "atmosphere/CloudGeneratorExponential.h"
#include "atmosphere/CloudSeedContext.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/CumulusCloud.h"
#include "atmosphere/RandomNumberGenerator.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace Welkin {

// keyPrefix is set before the body reads the keys.
CumulusCloudLayer::CumulusCloudLayer(const std::string& prefix) : keyPrefix(prefix) { ReadConfiguration(); }

CumulusCloudLayer::~CumulusCloudLayer() = default;

void CumulusCloudLayer::ReadConfiguration() {
    auto key = [this](const char* suffix) { return keyPrefix + suffix; };
    // Values start from their defaults on every read.
    values = CumulusValues{};
    // The cell size is limited to 1 to 10000 m by GetWithin.
    Configuration::GetWithin(key("-voxel-dimension"), values.voxelDimension, 1.0, 10000.0);
    Configuration::Get(key("-extinction-probability"), values.extinctionProbability);
    Configuration::Get(key("-transition-probability"), values.transitionProbability);
    Configuration::Get(key("-vapor-probability"), values.vaporProbability);
    Configuration::Get(key("-initial-vapor-probability"), values.initialVaporProbability);
    Configuration::Get(key("-initial-evolve"), values.initialEvolve);
    Configuration::Get(key("-time-step-interval"), values.timeStepInterval);
    Configuration::Get(key("-droplet-size"), values.dropletSize);
    Configuration::Get(key("-water-content"), values.waterContent);
    Configuration::Get(key("-albedo"), values.albedo);
    Configuration::Get(key("-droplets-per-cubic-cm"), values.dropletsPerCubicCm);

    std::string model;
    // An absent or unknown model leaves no distributor, which makes SeedClouds return false.
    distributor.reset();
    if (Configuration::Get(key("-distribution-model"), model)) {
        if (model == "random") distributor = std::make_unique<CloudDistributorRandomFast>();
        else if (model == "random-no-overlap") distributor = std::make_unique<CloudDistributorRandom>();
    }
    generator.reset();
    model.clear();
    // Only "plank-exponential" makes a generator; each parameter is set only when its key is
    // present, so the others keep the generator's own defaults.
    if (Configuration::Get(key("-generation-model"), model) && model == "plank-exponential") {
        auto g = std::make_unique<CloudGeneratorExponential>();
        double v = 0.0;
        if (Configuration::Get(key("-generation-alpha"), v)) g->SetAlpha(v);
        if (Configuration::Get(key("-generation-chi"), v)) g->SetChi(v);
        if (Configuration::Get(key("-generation-beta"), v)) g->SetBeta(v);
        if (Configuration::Get(key("-generation-nu"), v)) g->SetNu(v);
        if (Configuration::Get(key("-generation-min-size"), v)) g->SetMinSize(v);
        if (Configuration::Get(key("-generation-max-size"), v)) g->SetMaxSize(v);
        if (Configuration::Get(key("-generation-bandwidth"), v)) g->SetBandwidth(v);
        generator = std::move(g);
    }
}

CumulusCloud* CumulusCloudLayer::GetCumulusCloud(std::size_t index) const {
    // Unchecked static_cast: every cloud in the layer is taken to be a CumulusCloud.
    return index < clouds.size() ? static_cast<CumulusCloud*>(clouds[index].get()) : nullptr;
}

bool CumulusCloudLayer::SeedClouds(const CloudSeedContext& context) {
    // Without a random generator nothing is seeded, and the earlier list of model files stays.
    if (!context.random) return false;
    RandomNumberGenerator& random = *context.random;
    // Pre-modelled clouds: every "*.WRL" file (any case) of the kind's folder.
    modelFiles.clear();
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(context.resourcePath) / "Clouds" / keyPrefix;
    if (!context.resourcePath.empty() && std::filesystem::is_directory(folder, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (!entry.is_regular_file(ec)) continue;
            std::string extension = entry.path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            if (extension == ".WRL") modelFiles.push_back(entry.path().string());
        }
        // Sorted so that a given random index picks the same file whatever order the directory
        // lists them in.
        std::sort(modelFiles.begin(), modelFiles.end());
    }
    // Checked after the scan, so the model list is refreshed even when nothing can be seeded.
    if (!generator || !distributor) return false;
    const double v = values.voxelDimension;
    // A cell under 2 m leaves no room for the particles' jitter.
    if (!(v >= 2.0)) return false;
    generator->SetArea(extentX * extentZ);
    generator->SetCoverage(density);
    // The box spans the layer's extent around its position in x and z, and its thickness above the
    // base altitude.
    distributor->Init(Vector3(positionX - extentX / 2.0, baseAltitude, positionZ - extentZ / 2.0),
                      Vector3(positionX + extentX / 2.0, baseAltitude + thickness, positionZ + extentZ / 2.0), v);
    generator->Reset();
    double width = 0.0, depth = 0.0, height = 0.0;
    const std::size_t before = clouds.size();
    while (generator->Next(random, width, depth, height)) {
        // Each side must exceed one cell; smaller sizes are skipped, not fitted.
        if (!(width > v && depth > v && height > v)) continue;
        if (!modelFiles.empty()) {
            const std::string& file = modelFiles[random.UniformRandomIntRange(0, static_cast<int>(modelFiles.size()) - 1)];
            std::unique_ptr<CumulusCloud> cloud = MakeCloud();
            bool read = false;
            // A file that cannot be opened or read falls through to a planned cloud of the
            // generated size.
            if (std::FILE* f = std::fopen(file.c_str(), "r")) {
                read = cloud->ReadSphereFile(f);
                std::fclose(f);
            }
            if (read) {
                if (distributor->Place(*cloud, random)) {
                    cloud->SetDrawer(context.drawer);
                    AddCloud(std::move(cloud));
                }
                // A read cloud the distributor cannot place is dropped, with no planned cloud in
                // its place.
                continue;
            }
        }
        // Seeding only sizes and places a cloud: its cells, particles and
        // initial growth steps come in the drawing passes that follow
        // (UpdateClouds), a few milliseconds' worth per frame.
        std::unique_ptr<CumulusCloud> cloud = MakeCloud();
        cloud->Plan(width, height, depth);
        // Drift is set after Plan, whose extent it may widen, and before Place, which uses that
        // extent; read clouds get no drift.
        cloud->SetDrift(context.windVelocity);
        if (!distributor->Place(*cloud, random)) continue;
        // The cloud then waits unbuilt, with initialEvolve steps to take, for GrowTowardReady.
        cloud->DeferGrowth(values.initialEvolve);
        cloud->SetDrawer(context.drawer);
        AddCloud(std::move(cloud));
    }
    // True only when this call added at least one cloud.
    return clouds.size() > before;
}

}  // namespace Welkin
