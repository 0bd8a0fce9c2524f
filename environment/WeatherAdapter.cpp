/*
 * Applies a background row's weather to the atmosphere in a fixed order. ClearWeather empties
 * layers, wind and precipitation and sets the reset haze, and ApplyWind adds the row's two wind
 * volumes. Then each recipe layer is created by the factory, sized, prepared, seeded and handed to
 * the conditions. The returned HazeValues are the values last passed to SetHaze, so callers know
 * the sky's haze without reading it back.
 */
#include "WeatherAdapter.h"

#include "BackgroundSetting.h"
#include "CloudLayerFactory.h"
#include "atmosphere/Atmosphere.h"

namespace {
void SetHaze(Welkin::Atmosphere& atmosphere, const HazeValues& haze) {
    atmosphere.SetHaze(haze.r, haze.g, haze.b, haze.depth, haze.density);
}
}  // namespace

HazeValues ClearWeather(Welkin::Atmosphere& atmosphere) {
    Welkin::AtmosphericConditions& conditions = atmosphere.GetConditions();
    // Precipitation is switched off with intensity 0, so nothing is left over when the next recipe
    // has no precipitation.
    conditions.SetPrecipitation(kNoRain, 0);
    conditions.RemoveAllCloudLayers();
    conditions.ClearWindVolumes();
    const HazeValues haze = ResetHaze();
    SetHaze(atmosphere, haze);
    return haze;
}

void ApplyWind(Welkin::Atmosphere& atmosphere, double windSpeed) {
    Welkin::AtmosphericConditions& conditions = atmosphere.GetConditions();
    // Clearing first makes repeated calls replace the two volumes instead of stacking more of
    // them.
    conditions.ClearWindVolumes();
    for (const WindVolumeRecipe& volume : WindVolumesFor(windSpeed))
        conditions.AddWindVolume(
            Welkin::WindVolume(volume.minimumAltitude, volume.maximumAltitude, volume.speed, volume.direction));
}

HazeValues ApplyWeather(Welkin::Atmosphere& atmosphere, const BackgroundSetting& row, CloudLayerFactory& factory) {
    HazeValues haze = ClearWeather(atmosphere);
    ApplyWind(atmosphere, row.windSpeed);
    Welkin::AtmosphericConditions& conditions = atmosphere.GetConditions();
    const WeatherRecipe recipe = FindWeatherRecipe(row.type);
    for (const CloudLayerRecipe& part : recipe.layers) {
        std::unique_ptr<Welkin::CloudLayer> layer = factory.CreateLayer(part.kind);
        // A kind the factory cannot build gives null and is skipped; the recipe's other layers are
        // still added.
        if (!layer) continue;
        layer->SetBaseAltitude(part.altitude);
        layer->SetThickness(part.thickness);
        layer->SetBaseLength(part.lengthZ);
        layer->SetBaseWidth(part.widthX);
        layer->SetDensity(part.density);
        layer->SetLayerPosition(0, 0);
        factory.PrepareLayer(*layer, 0);
        // A cirrus deck is as opaque as its coverage.
        if (part.kind == kCirrusLayer) layer->SetOpacityFactor(part.density);
        factory.SeedClouds(*layer, atmosphere);
        // Ownership passes to the conditions here, and `layer` is empty after the move.
        conditions.AddCloudLayer(std::move(layer));
    }
    // Only recipes with weather haze replace the reset haze; for example "Rain" sets the depth to
    // row.hazeDepth, while "Fine1" keeps depth 0.
    if (recipe.haze == HazeKind::Weather) {
        haze = WeatherHaze(row.hazeDepth);
        SetHaze(atmosphere, haze);
    }
    if (recipe.precipitation != kNoRain)
        conditions.SetPrecipitation(recipe.precipitation, recipe.precipitationIntensity);
    return haze;
}
