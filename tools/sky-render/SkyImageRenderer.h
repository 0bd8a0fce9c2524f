#pragma once

#include "SkyRenderOptions.h"

#include <memory>
#include <string>
#include <vector>

namespace Welkin {
class Atmosphere;
}

// Renders the engine's sky alone, through its back-end module, into the GL
// context current on the calling thread (an off-screen one for the tool).
class SkyImageRenderer {
public:
    SkyImageRenderer();
    ~SkyImageRenderer();

    // Loads the back-end from the program folder and initialises the engine on
    // the current context; false with the engine's code in the message.
    bool Initialize(const SkyRenderOptions& options, std::string& error);
    // Hands the moment, place, weather and view of the options to the engine.
    // The weather's cloud layers, wind and precipitation are made as the
    // viewer makes them, once per change of weather type.
    void Apply(const SkyRenderOptions& options);
    // Replaces the weather by that of a type of the built-in background table
    // (new clouds even when the type is the same).
    void ApplyWeatherType(const std::string& type);
    // One frame (BeginFrame and EndFrame) into the current drawable; the pixels
    // are read back top row first, 4 bytes each, when rgba is given.
    void Render(int width, int height, std::vector<unsigned char>* rgba);

    Welkin::Atmosphere& GetAtmosphere() { return *atmosphere; }

    // Row-major device matrices for a view heading and pitch (degrees) as the
    // viewer's sky hook builds them: the view turns world to camera, the
    // projection is right-handed with near 2 and far 200000.
    static void ViewMatrices(double azimuthDegrees, double pitchDegrees, double fieldOfViewDegrees, double aspect,
                             double view[16], double projection[16]);
    static bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
                         std::string& error);
    // Default program folder: the one beside the tools folder ("../viewer"), else ".".
    static std::string DefaultProgramFolder(const std::string& executable);

private:
    std::unique_ptr<Welkin::Atmosphere> atmosphere;
    std::string appliedWeather;
};
