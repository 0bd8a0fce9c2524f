#pragma once

#include "atmosphere/SkyRenderer.h"
#include "atmosphere/Basis.h"

#include <memory>
#include <string>

namespace Welkin {

class BackendApi;
class SkyBoxMesh;

// The drawing half of the sky through the back-end module: the sky box with the
// sky shader, the stars as point sprites, the sun and moon billboards with their
// glows, and the glare around the sun. Owns every back-end object it makes and
// releases them with itself (the context must still be alive).
class SkyDrawer : public SkyRenderer {
public:
    SkyDrawer(const BackendApi& api, const Basis& basis, const std::string& resourcePath);
    ~SkyDrawer() override;

    // The camera's view (row-major, row vectors, as the host hands it in) and
    // projection; the sky is drawn from the camera's rotation only.
    void SetMatrices(const double view[16], bool viewSet, const double projection[16], bool projectionSet);

    void DrawSky(const Sky& sky, const Ephemeris* ephemeris, double skyBoxSize) override;
    void DrawSunAndMoon(const Sky& sky, const Ephemeris* ephemeris) override;
    void DrawGlare(const Sky& sky, const Ephemeris* ephemeris, const Vector3& sunColor) override;
    // Reads the glare keys again; the drawer reads them once when it is made.
    void ReadGlareOptions();
    // Glare billboards of the last glare pass (sun, moon and stars).
    int LastGlareCount() const { return lastGlareCount; }

    // The sky's view-projection: the camera's rotation only, column vectors, row-major.
    void ModelViewProjection(double out[16]) const { ComputeModelViewProjection(out); }

    bool UsesSimpleShader() const { return simple; }
    bool HasSkyShader() const { return skyShader != nullptr; }
    // Index of the moon image (1 ... 30) for an elongation in radians.
    static int MoonImageIndex(double elongation);
    int LastMoonImage() const { return lastMoonImage; }
    int StarCount() const { return starCount; }
    // Display brightness (relative Y before gamma) of a magnitude-0 star, as
    // the last frame's adaptation made it.
    double StarScale() const { return starScale; }

private:
    void CreateSkyBox(double size);
    void CreateStars(const Ephemeris& ephemeris);
    void* LoadShader(const char* file);
    void DrawBillboard(void* shader, void* texture, const Vector3& direction, double angularDiameter,
                       const float color[4], int blendSource, int blendDestination);
    void CreateQuad();
    void DrawGlareAt(const Vector3& direction, double diameter, double discDiameter, double strength, const Vector3& rgb);
    void ComputeModelViewProjection(double out[16]) const;

    const BackendApi& api;
    Basis basis;
    std::string resourcePath;

    double view[16];
    double projection[16];
    bool viewSet = false, projectionSet = false;

    // Configuration.
    int resolution = 32;
    double yOffset = 0.0;
    double sunWidth = 0.53, moonWidth = 0.52;
    bool sunGlow = true, moonGlow = true;
    double sunGlowSize = 4.0, moonGlowSize = 4.0, sunGlowIntensity = 0.2, moonGlowIntensity = 0.5;
    bool drawSunBelowHorizon = true, disableToneMapping = false;
    bool disableSunGlare = false, disableMoonGlare = false, disableStarGlare = false;
    double minimumStarGlareMagnitude = 1.5;
    bool photopicFlareLines = true, lenticularHalos = true;
    int lastGlareCount = 0;
    double starPointSize = 1.0, minimumStarMagnitude = 10.0, starMagnitudeAdjustment = 0.0;
    double flareLines = 360.0, flareFalloff = 1.2, glareBrightness = 1.0, glareCap = 1.5, maxGlareDiameter = 0.2;
    bool simple = false;

    double builtSize = -1.0;
    std::unique_ptr<SkyBoxMesh> mesh;
    void* faceBuffers[6] = {};
    void* indexBuffer = nullptr;
    void* skyShader = nullptr;
    bool skyShaderTried = false;

    void* starShader = nullptr;
    void* starBuffer = nullptr;
    int starCount = 0;
    bool starsTried = false;
    double starScale = 0.0;

    void* billboardShader = nullptr;
    void* glareShader = nullptr;
    void* quadBuffer = nullptr;
    void* sunTexture = nullptr;
    void* glowTexture = nullptr;
    void* moonTextures[30] = {};
    bool texturesTried = false;
    bool glareTried = false;
    int lastMoonImage = 0;
    double billboardDistance = 400.0;
};

}  // namespace Welkin
