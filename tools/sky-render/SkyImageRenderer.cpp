/*
 * Drives the atmosphere engine to make a still sky image. Initialize loads the OpenGL back-end
 * module and starts the engine. Apply turns the options into time, place, weather, haze and camera
 * matrices. Render draws one frame into the current GL context and reads it back top row first,
 * and WritePng saves those pixels as a 24-bit PNG through FreeImage. Initialize must succeed
 * before Apply, Render, ApplyWeatherType or GetAtmosphere, since all of them use the engine it
 * creates. The last weather type applied is kept so clouds are rebuilt only when it changes.
 */
#include "SkyImageRenderer.h"

#include "BackgroundSetting.h"
#include "CloudLayerFactory.h"
#include "WeatherAdapter.h"
#include "atmosphere/Atmosphere.h"
#include "atmosphere/ModuleRenderBackend.h"
#include "atmosphere/Sky.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <FreeImage.h>

#include <cmath>
#include <filesystem>

namespace {
constexpr double kDegree = 0.017453292519943295;

// Row-major 4x4 product out = a·b; out must not be a or b, because it is written while they are
// still being read.
void Multiply(const double a[16], const double b[16], double out[16]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += a[4 * r + k] * b[4 * k + c];
            out[4 * r + c] = s;
        }
}
}  // namespace

SkyImageRenderer::SkyImageRenderer() = default;
SkyImageRenderer::~SkyImageRenderer() = default;

std::string SkyImageRenderer::DefaultProgramFolder(const std::string& executable) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::weakly_canonical(executable, ec);
    const std::filesystem::path sibling = exe.parent_path().parent_path() / "viewer";
    // The sibling counts only if it holds the OpenGL back-end library. For example,
    // /b/tools/sky-render gives /b/viewer.
    if (!ec && std::filesystem::exists(sibling / "libWelkinOpenGL.so", ec)) return sibling.string();
    return ".";
}

bool SkyImageRenderer::Initialize(const SkyRenderOptions& o, std::string& error) {
    const std::string program = o.programFolder.empty() ? "." : o.programFolder;
    const std::string resources = o.resourceFolder.empty() ? program + "/res/welkin" : o.resourceFolder;
    atmosphere = std::make_unique<Welkin::Atmosphere>();
    std::unique_ptr<Welkin::ModuleRenderBackend> backend =
        Welkin::ModuleRenderBackend::Load(Welkin::ModuleRenderBackend::kOpenGL, program);
    // Without a back-end the engine's own backend-unavailable code is used, so the message carries
    // a code either way; any nonzero code drops the engine.
    const int code = backend ? atmosphere->Initialize(std::move(backend), resources, true, nullptr)
                             : static_cast<int>(Welkin::Atmosphere::kBackendUnavailable);
    if (code != 0) {
        error = "the atmosphere engine could not be initialised (error code " + std::to_string(code) + ")";
        atmosphere.reset();
        return false;
    }
    return true;
}

void SkyImageRenderer::ViewMatrices(double azimuth, double pitch, double fov, double aspect, double view[16],
                                    double projection[16]) {
    // Row vectors, as the device transforms: a heading A turns the world by A
    // about y (north, -z, comes to the front at 0), then the pitch about x.
    const double a = azimuth * kDegree, p = -pitch * kDegree;
    const double ca = std::cos(a), sa = std::sin(a), cp = std::cos(p), sp = std::sin(p);
    const double rotY[16] = {ca, 0, -sa, 0, 0, 1, 0, 0, sa, 0, ca, 0, 0, 0, 0, 1};
    const double rotX[16] = {1, 0, 0, 0, 0, cp, sp, 0, 0, -sp, cp, 0, 0, 0, 0, 1};
    Multiply(rotY, rotX, view);
    const double n = 2.0, f = 200000.0;
    // The field of view is vertical: at 60°, yScale = 1/tan 30° ≈ 1.732, and with 1280x720 (aspect
    // ≈ 1.778) xScale ≈ 0.974.
    const double yScale = 1.0 / std::tan(fov * kDegree / 2.0), xScale = yScale / aspect;
    // With row vectors, z_clip = z·f/(n−f) + n·f/(n−f) and w = −z. At z = −2 that is 0, and at z =
    // −200000 it is f, so depth after the divide runs from 0 to 1.
    const double m[16] = {xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, f / (n - f), -1, 0, 0, n * f / (n - f), 0};
    for (int i = 0; i < 16; ++i) projection[i] = m[i];
}

void SkyImageRenderer::ApplyWeatherType(const std::string& type) {
    CloudLayerFactory factory;
    ApplyWeather(*atmosphere, FindBackgroundSetting(MakeDefaultBackgroundSettings(), type), factory);
    // A still image shows the whole weather: its clouds are not spread over frames.
    atmosphere->FinishCloudPreparation();
    appliedWeather = type;
}

void SkyImageRenderer::Apply(const SkyRenderOptions& o) {
    Welkin::AtmosphericConditions& conditions = atmosphere->GetConditions();
    // Clouds are rebuilt only when the type differs from the one last applied.
    if (o.weather != appliedWeather) ApplyWeatherType(o.weather);
    Welkin::LocalTime time;
    time.year = o.year, time.month = o.month, time.day = o.day;
    time.hour = o.hour, time.minutes = o.minute, time.seconds = o.second;
    time.timeZone = o.timeZone;
    time.dst = false;
    conditions.SetTime(time);
    Welkin::Location place;
    place.latitude = o.latitude, place.longitude = o.longitude, place.altitude = o.altitude;
    conditions.SetLocation(place);
    // A turbidity of 0 or less leaves the engine's current value.
    if (o.turbidity > 0.0) conditions.SetTurbidity(o.turbidity);

    const WeatherLook look = SkyRenderArguments::Weather(o.weather);
    // A negative value takes the weather type's overcast; 0 then turns overcast off, and anything
    // above turns it on with that blend.
    const double overcast = o.overcast >= 0.0 ? o.overcast : look.overcast;
    Welkin::Sky* sky = atmosphere->GetSky();
    sky->SetOvercast(overcast > 0.0);
    sky->SetOvercastBlend(overcast, 0.2);
    // The viewer's haze: grey, thin, deeper in bad weather.
    atmosphere->SetHaze(0.8, 0.8, 0.8, look.haze ? 1000.0 : 0.0, 0.001);

    double view[16], projection[16];
    ViewMatrices(o.azimuth, o.pitch, o.fieldOfView, static_cast<double>(o.width) / o.height, view, projection);
    atmosphere->SetCameraMatrix(view);
    atmosphere->SetProjectionMatrix(projection);
}

void SkyImageRenderer::Render(int width, int height, std::vector<unsigned char>* rgba) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    atmosphere->BeginFrame(true, false, 0.0);
    atmosphere->EndFrame(true, true);
    // Waits for the frame to finish before the pixels are read back.
    glFinish();
    if (!rgba) return;
    // glReadPixels gives the bottom row first, so the rows are copied in reverse: with height 720,
    // GL row 719 becomes row 0 of rgba.
    std::vector<unsigned char> rows(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    rgba->resize(rows.size());
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy(rows.begin() + (height - 1 - y) * stride, rows.begin() + (height - y) * stride,
                  rgba->begin() + y * stride);
}

bool SkyImageRenderer::WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
                                std::string& error) {
    // 24 bits per pixel, so the alpha byte of rgba is dropped.
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    if (!bitmap) {
        error = "out of memory";
        return false;
    }
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - y);  // FreeImage rows run bottom-up
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // The FI_RGBA_* offsets put each channel where FreeImage's pixel layout expects it
            // instead of assuming RGB order.
            row[x * 3 + FI_RGBA_RED] = p[0];
            row[x * 3 + FI_RGBA_GREEN] = p[1];
            row[x * 3 + FI_RGBA_BLUE] = p[2];
        }
    }
    const bool ok = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0) != 0;
    // The bitmap is freed whether or not saving succeeded.
    FreeImage_Unload(bitmap);
    if (!ok) error = "cannot write " + path;
    return ok;
}
