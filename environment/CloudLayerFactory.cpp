/*
 * Forwards each virtual call unchanged to the atmosphere engine. Creation goes to
 * Welkin::CreateCloudLayer, and preparation and seeding go to the layer itself.
 */
#include "CloudLayerFactory.h"

#include "atmosphere/CloudLayer.h"
#include "atmosphere/CreateCloudLayer.h"

CloudLayerFactory::~CloudLayerFactory() = default;

std::unique_ptr<Welkin::CloudLayer> CloudLayerFactory::CreateLayer(int kind) { return Welkin::CreateCloudLayer(kind); }

void CloudLayerFactory::PrepareLayer(Welkin::CloudLayer& layer, int argument) { layer.PrepareLayer(argument); }

void CloudLayerFactory::SeedClouds(Welkin::CloudLayer& layer, Welkin::Atmosphere& atmosphere) {
    layer.SeedClouds(atmosphere);
}
