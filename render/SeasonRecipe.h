// What each season value does to the scene: falling leaves, snow cover, the
// plant texture column and the month the date is set to.
#pragma once

#include <cstddef>
#include <string>

#include "PlantTable.h"

enum class SeasonParticles { None, SpringLeaves, AutumnLeaves };

struct SeasonRecipe {
    bool valid = false;  // a season value of the table (0 to 7)
    SeasonParticles particles = SeasonParticles::None;
    bool snow = false;
    int textureColumn = -1;  // -1: the materials' own textures
    int month = 0;           // 0: the date stays
};

// The recipe of a stored season value; values outside 0..7 are not valid.
SeasonRecipe SeasonRecipeFor(int season);

// The texture a plant material shows in a column of its plant row: the
// row's name, or the material's own texture when the row names the key
// itself.
std::string SeasonTextureFor(const PlantTable::Row& row, const std::string& key, int column,
                             const std::string& ownTexture);

// The engine names of the falling-leaf systems: "##Spring1" ... "##Autumn8",
// and of their templates "falling_leaves1" ... "falling_leaves8".
std::string SeasonParticleSystemName(SeasonParticles kind, int n);
std::string SeasonParticleTemplateName(int n);

// The snow cover is laid on a grid over the scene's box: one downward ray
// per 0.1 x 0.1 cell, billboards pooled 10000 per set.
constexpr float kSnowGridSpacing = 0.1f;
constexpr std::size_t kSnowBillboardsPerSet = 10000;
// A scene of kilometres would need billions of rays at that spacing: beyond
// this many points the spacing grows so that the cover is still laid in
// seconds.
constexpr std::size_t kMaximumSnowGridPoints = 4000000;

struct SnowGrid {
    float spacing = kSnowGridSpacing;
    std::size_t columns = 0;  // along x, from the box's minimum
    std::size_t rows = 0;     // along z
    bool widened = false;     // the spacing had to grow
};

// The grid over [minX, maxX) x [minZ, maxZ): points min + i * spacing while
// below the maximum. An empty or inverted box has no points.
SnowGrid PlanSnowGrid(float minX, float maxX, float minZ, float maxZ);
