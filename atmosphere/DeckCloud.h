#pragma once

#include "atmosphere/Cloud.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Welkin {

class QuadBatch;

// One textured sheet of cloud over a whole layer: a flat grid at the layer's
// base, its texture carried by the wind, faded toward its edges. Stratus,
// cirrus and cirrocumulus decks differ in texture and shading.
class DeckCloud : public Cloud {
public:
    enum Shading { kStratus = 0, kCirrus = 1 };

    DeckCloud(Shading shading, const std::string& textureFile, int gridDimension);
    ~DeckCloud() override;

    // Size along x and z (metres); the deck's position is the centre of its base.
    void SetSize(double width, double depth, double thickness);
    // Coverage (stratus) or opacity (cirrus) 0 ... 1.
    void SetDensity(double d) { density = d; }
    double GetDensity() const { return density; }
    void SetBrightnessAndContrast(double b, double c) { brightness = b, contrast = c; }
    double GetBrightness() const { return brightness; }
    double GetContrast() const { return contrast; }
    void SetEdgeFalloff(double f) { edgeFalloff = f; }
    double GetEdgeFalloff() const { return edgeFalloff; }
    // Share of the sunlight that comes through a stratus deck, or that a cirrus
    // deck scatters ("stratus-light-transmission", "cirrus-albedo").
    void SetLightShare(double share) { lightShare = share; }
    double GetLightShare() const { return lightShare; }
    // Cirrus: optical depth of the thickest ice seen straight up; the deck's
    // opacity is 1 - exp(-depth) along the slanted line of sight, so that a
    // thin deck overhead thickens toward the horizon. 0: the opacity is the
    // texture's own (cirrocumulus).
    void SetExtinction(double e) { extinction = std::max(0.0, e); }
    double GetExtinction() const { return extinction; }
    // Metres of sky one repeat of the texture covers.
    void SetTileSize(double metres) { tileSize = metres; }
    double GetTileSize() const { return tileSize; }

    // The wind carries the deck and its texture.
    void Move(const Vector3& displacement) override;
    // Puts the deck and its texture's origin at a base centre.
    void Place(const Vector3& base) { position = base, textureOrigin = base; }
    // Centres the deck elsewhere without moving its texture (infinite decks).
    void Recentre(const Vector3& base) { position = base; }
    // Where the texture's origin lies now, host frame.
    const Vector3& GetTextureOrigin() const { return textureOrigin; }

    Shading GetShading() const { return shading; }
    const std::string& GetTextureFile() const { return textureFile; }
    int GetGridDimension() const { return gridDimension; }

    // A deck covers the sky and lies behind the clouds under it: it sorts as if
    // it stood half its width above its centre, so that it is drawn before them.
    Vector3 GetPosition() const override {
        return position + Vector3(0, std::max(extent.x, extent.z) / 2.0, 0);
    }
    bool Cull(const Vector3& camera) override;
    void Draw() override;

private:
    Shading shading;
    std::string textureFile;
    int gridDimension;
    double density = 1.0;
    double brightness = 1.0, contrast = 1.0, edgeFalloff = 4.0;
    double tileSize = 6000.0;
    double lightShare = 0.3;
    double extinction = 0.0;
    Vector3 textureOrigin;
    std::unique_ptr<QuadBatch> batch;
    double builtTile = 0.0;
    int builtCells[2] = {0, 0};
    friend class CloudDrawer;
};

}  // namespace Welkin
