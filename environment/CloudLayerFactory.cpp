#include "CloudLayerFactory.h"

#include "atmosphere/CloudLayer.h"

CloudLayerFactory::~CloudLayerFactory() = default;

std::unique_ptr<Welkin::CloudLayer> CloudLayerFactory::CreateLayer(int) { return nullptr; }

void CloudLayerFactory::PrepareLayer(Welkin::CloudLayer&, int) {}

void CloudLayerFactory::SeedClouds(Welkin::CloudLayer&, Welkin::Atmosphere&) {}
