// Which shadow textures the scene needs and which light renders into which.
// The engine hands its shadow textures out in order to the visible lights
// that cast shadows, as many per light as its type asks for (six for a point
// light, one face each); the sizes of the list must follow the same order so
// that the sun gets the large map and every point light six small faces.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ShadowLightInfo {
    std::string name;
    unsigned type = 2;  // 0 point, 1 directional, 2 spot
    bool castShadows = false;
    bool visible = false;      // switched on
    bool hasEngineLight = false;
};

struct ShadowLayout {
    std::vector<unsigned> textureSizes;  // the engine's shadow texture list, index by index
    std::vector<int> firstTexture;       // per light: its first texture, or -1 without one
    std::vector<int> textureCount;       // per light: 0, 1 or 6 (the faces of a point light)

    bool operator==(const ShadowLayout& o) const {
        return textureSizes == o.textureSizes && firstTexture == o.firstTexture && textureCount == o.textureCount;
    }
    bool operator!=(const ShadowLayout& o) const { return !(*this == o); }
};

constexpr unsigned kMainShadowSize = 2048;
constexpr unsigned kSpotShadowSize = 512;
constexpr unsigned kSmallShadowSize = 256;
constexpr unsigned kPointShadowFaces = 6;

// The shadow order of a set's lights: the spot light "MainLight" first, then
// the other spot lights, the point lights and the directional lights, each
// group in its previous order; lights of other types are left out. Returns
// the indices of the lights in their new order.
std::vector<std::size_t> ShadowLightOrder(const std::vector<ShadowLightInfo>& lights);

// The textures for lights already in shadow order. With `everyLight` false
// (simple rendering mode or an older card) only one texture exists, and it
// goes to the first light that gets a texture.
ShadowLayout ComputeShadowLayout(const std::vector<ShadowLightInfo>& lights, bool everyLight);

// Which receiving program a layout needs: one that finds any light's maps
// (point lights' faces included), or one for a single light with one map,
// or one for up to four lights with one map each in order.
enum class ReceiverVariant { AnyLayout, OneMap, FourMaps };
ReceiverVariant ChooseReceiverVariant(const ShadowLayout& layout);
