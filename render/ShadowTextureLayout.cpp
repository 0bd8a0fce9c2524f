#include "ShadowTextureLayout.h"

namespace {
bool IsMainSpot(const ShadowLightInfo& light) { return light.type == 2 && light.name == "MainLight"; }

unsigned TextureSize(const ShadowLightInfo& light) {
    if (IsMainSpot(light)) return kMainShadowSize;
    return light.type == 2 ? kSpotShadowSize : kSmallShadowSize;
}
}  // namespace

std::vector<std::size_t> ShadowLightOrder(const std::vector<ShadowLightInfo>& lights) {
    std::vector<std::size_t> order;
    const auto collect = [&](auto&& wanted) {
        for (std::size_t i = 0; i < lights.size(); ++i)
            if (wanted(lights[i])) order.push_back(i);
    };
    collect([](const ShadowLightInfo& l) { return IsMainSpot(l); });
    collect([](const ShadowLightInfo& l) { return l.type == 2 && !IsMainSpot(l); });
    collect([](const ShadowLightInfo& l) { return l.type == 0; });
    collect([](const ShadowLightInfo& l) { return l.type == 1; });
    // A type the engine does not know stays in the list (unlit), so that the
    // presets' light states, stored one per light, still fit the set.
    collect([](const ShadowLightInfo& l) { return l.type > 2; });
    return order;
}

ShadowLayout ComputeShadowLayout(const std::vector<ShadowLightInfo>& lights, bool everyLight) {
    ShadowLayout layout;
    layout.firstTexture.assign(lights.size(), -1);
    layout.textureCount.assign(lights.size(), 0);
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const ShadowLightInfo& light = lights[i];
        if (!light.castShadows || !light.visible || !light.hasEngineLight || light.type > 2) continue;
        if (!everyLight && !layout.textureSizes.empty()) break;
        const unsigned faces = light.type == 0 ? kPointShadowFaces : 1;
        layout.firstTexture[i] = static_cast<int>(layout.textureSizes.size());
        // Without a texture per light the one texture is the sun's large map.
        const unsigned size = everyLight ? TextureSize(light) : kMainShadowSize;
        const unsigned granted = everyLight ? faces : 1;
        layout.textureCount[i] = static_cast<int>(granted);
        for (unsigned f = 0; f < granted; ++f) layout.textureSizes.push_back(size);
    }
    return layout;
}

ReceiverVariant ChooseReceiverVariant(const ShadowLayout& layout) {
    int casters = 0;
    for (std::size_t i = 0; i < layout.textureCount.size(); ++i) {
        if (layout.textureCount[i] == 0) continue;
        // One map each, handed out in light order: the map's unit is the
        // light's place among the shadowed lights.
        if (layout.textureCount[i] != 1 || layout.firstTexture[i] != casters) return ReceiverVariant::AnyLayout;
        ++casters;
    }
    if (casters <= 1) return ReceiverVariant::OneMap;
    return casters <= 4 ? ReceiverVariant::FourMaps : ReceiverVariant::AnyLayout;
}
