/*
 * Turns a season number into its recipe and derives the names, plant texture and snow grid the
 * rendering manager uses. All functions here are pure: they only read their arguments and
 * constants.
 */
#include "SeasonRecipe.h"

#include <cmath>

// Numbers outside 0 to 7 return the recipe as default-constructed.
SeasonRecipe SeasonRecipeFor(int season) {
    SeasonRecipe r;
    switch (season) {
    case 0: r.valid = true; break;
    case 1: r = {true, SeasonParticles::SpringLeaves, false, 0, 4}; break;
    case 2: r = {true, SeasonParticles::None, false, 0, 4}; break;
    case 3: r = {true, SeasonParticles::None, false, 1, 7}; break;
    case 4: r = {true, SeasonParticles::AutumnLeaves, false, 2, 10}; break;
    case 5: r = {true, SeasonParticles::None, false, 2, 10}; break;
    case 6: r = {true, SeasonParticles::None, true, 3, 1}; break;
    case 7: r = {true, SeasonParticles::None, false, 3, 1}; break;
    default: break;
    }
    return r;
}

std::string SeasonTextureFor(const PlantTable::Row& row, const std::string& key, int column,
                             const std::string& ownTexture) {
    if (column < 0 || column > 3) return ownTexture;
    const std::string& name = row[std::size_t(column)];
    // An empty name is no texture: the material keeps its own.
    return name.empty() || name == key ? ownTexture : name;
}

std::string SeasonParticleSystemName(SeasonParticles kind, int n) {
    // Any kind other than autumn gets the spring prefix.
    return std::string(kind == SeasonParticles::AutumnLeaves ? "##Autumn" : "##Spring") + std::to_string(n);
}

std::string SeasonParticleTemplateName(int n) { return "falling_leaves" + std::to_string(n); }

SnowGrid PlanSnowGrid(float minX, float maxX, float minZ, float maxZ) {
    SnowGrid grid;
    // An empty, inverted or NaN extent returns the default grid.
    if (!(maxX > minX) || !(maxZ > minZ)) return grid;
    const auto count = [](float low, float high, float step) {
        // Points low + i * step for i = 0, 1, ... while below high.
        double n = std::ceil((double(high) - double(low)) / double(step));
        // At least one point per axis.
        return n < 1 ? 1.0 : n;
    };
    double nx = count(minX, maxX, kSnowGridSpacing), nz = count(minZ, maxZ, kSnowGridSpacing);
    grid.spacing = kSnowGridSpacing;
    if (nx * nz > double(kMaximumSnowGridPoints)) {
        // Four times the allowed points doubles the spacing, halving each count; rounding up can
        // leave the product slightly above the limit.
        grid.spacing = float(kSnowGridSpacing * std::sqrt(nx * nz / double(kMaximumSnowGridPoints)));
        grid.widened = true;
        nx = count(minX, maxX, grid.spacing);
        nz = count(minZ, maxZ, grid.spacing);
    }
    grid.columns = std::size_t(nx);
    grid.rows = std::size_t(nz);
    return grid;
}
