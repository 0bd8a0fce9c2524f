#pragma once

#include "atmosphere/CloudLayer.h"
#include "atmosphere/CumulusValues.h"

#include <memory>
#include <string>
#include <vector>

namespace Welkin {

class CloudDistributor;
class CloudGenerator;
class CumulusCloud;

// A layer of 3D cumulus clouds. Its per-type keys are read with its key prefix
// ("cumulus-mediocris", "cumulus-congestus", "cumulonimbus"); a size generator
// and a distributor fill it when seeded, or pre-modelled sphere files from
// "Clouds/<prefix>/" under the resource path when there are any.
class CumulusCloudLayer : public CloudLayer {
public:
    explicit CumulusCloudLayer(const std::string& keyPrefix);
    ~CumulusCloudLayer() override;

    void PrepareLayer(int argument) override { preparation = argument; }
    int GetPreparation() const { return preparation; }
    using CloudLayer::SeedClouds;
    bool SeedClouds(const CloudSeedContext& context) override;

    const std::string& GetKeyPrefix() const { return keyPrefix; }
    const CumulusValues& GetValues() const { return values; }
    CloudGenerator* GetGenerator() const { return generator.get(); }
    CloudDistributor* GetDistributor() const { return distributor.get(); }
    // Reads the per-type keys again (they are read once when the layer is made).
    void ReadConfiguration();
    // The pre-modelled cloud files found by the last seeding.
    const std::vector<std::string>& GetModelFiles() const { return modelFiles; }

    // The cumulus clouds of the layer (every cloud of a cumulus layer is one).
    CumulusCloud* GetCumulusCloud(std::size_t index) const;

protected:
    // A new, empty cloud of the layer's kind.
    virtual std::unique_ptr<CumulusCloud> MakeCloud() const = 0;

    std::string keyPrefix;
    CumulusValues values;
    std::unique_ptr<CloudGenerator> generator;
    std::unique_ptr<CloudDistributor> distributor;
    std::vector<std::string> modelFiles;
    int preparation = 0;
};

}  // namespace Welkin
