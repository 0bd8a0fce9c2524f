#include "CloudLayerFactory.h"

#include "WeatherRecipe.h"
#include "atmosphere/CloudLayer.h"
#include "atmosphere/CreateCloudLayer.h"
#include "atmosphere/StormLayer.h"

CloudLayerFactory::~CloudLayerFactory() = default;

std::unique_ptr<Welkin::CloudLayer> CloudLayerFactory::CreateLayer(int kind) {
    // Storm clouds are still kept as boxes with their lightning and rain shafts.
    if (kind == kCumulonimbusLayer) return std::make_unique<Welkin::StormLayer>();
    return Welkin::CreateCloudLayer(kind);
}

void CloudLayerFactory::PrepareLayer(Welkin::CloudLayer& layer, int argument) { layer.PrepareLayer(argument); }

void CloudLayerFactory::SeedClouds(Welkin::CloudLayer& layer, Welkin::Atmosphere& atmosphere) {
    if (auto* storm = dynamic_cast<Welkin::StormLayer*>(&layer)) {
        storm->SeedClouds(atmosphere);
        return;
    }
    layer.SeedClouds(atmosphere);
}
