#pragma once

#include "atmosphere/BackendExports.h"
#include "atmosphere/Precipitation.h"
#include "atmosphere/Vector3.h"

#include <string>
#include <vector>

namespace Welkin {

class BackendApi;

// Draws rain, snow, sleet, lightning and rain shafts through the back-end with
// the host scene's own camera, so that the scene's depth hides them where
// they are behind its geometry. Owns its textures, shader and vertex buffer.
// Things placed in the sky (bolts, shafts) are given in the atmosphere's frame
// and turned into the scene's by the difference of the two views' rotations.
class WeatherDrawer {
public:
    enum TextureKind { kRainStreaks = 0, kSleetStreaks, kSnowFlakes, kLightningGlow, kVirgaRain, kTextureKinds };

    WeatherDrawer(const BackendApi& api, const std::string& resourcePath);
    ~WeatherDrawer();
    WeatherDrawer(const WeatherDrawer&) = delete;
    WeatherDrawer& operator=(const WeatherDrawer&) = delete;

    // The scene camera: view and projection for column vectors, row-major,
    // as the host's engine uses them.
    void SetSceneCamera(const double view[16], const double projection[16]);
    bool HasSceneCamera() const { return sceneSet; }
    // The atmosphere's camera matrix (row vectors, as handed to the engine).
    void SetSkyCamera(const double rowVectorView[16], bool set);

    // Scene-frame position of a point of the atmosphere's frame (camera: the
    // camera position both frames share).
    Vector3 SkyToScene(const Vector3& point, const Vector3& camera) const;
    // The inverse: a point of the scene in the atmosphere's frame.
    Vector3 SceneToSky(const Vector3& point, const Vector3& camera) const;
    // Camera axes, position and pixel size in the scene frame.
    PrecipitationView SceneView() const;

    // Particles in the scene frame, alpha-blended, depth-tested, not writing depth.
    void DrawParticles(int texture, const std::vector<WelkinVertex>& quads);
    // Quads in the atmosphere's frame; additive adds light (bolts, flashes).
    void DrawSkyQuads(int texture, std::vector<WelkinVertex>& quads, const Vector3& camera, bool additive);

    bool HasTexture(int kind) const { return kind >= 0 && kind < kTextureKinds && textures[kind] != nullptr; }
    int DrawCalls() const { return drawCalls; }

private:
    void LoadTextures();
    void* LoadAtlas(const std::string& pattern, int columns, int rows);
    void Draw(int texture, const std::vector<WelkinVertex>& quads, bool additive);

    const BackendApi& api;
    std::string resourcePath;
    double scene[16] = {};       // projection x view, column vectors
    double sceneView[16] = {};
    double sceneProjection[16] = {};
    bool sceneSet = false;
    double skyToScene[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    void* shader = nullptr;
    bool shaderTried = false;
    void* textures[kTextureKinds] = {};
    bool texturesTried = false;
    void* buffer = nullptr;
    int bufferSize = 0;
    int drawCalls = 0;
};

}  // namespace Welkin
