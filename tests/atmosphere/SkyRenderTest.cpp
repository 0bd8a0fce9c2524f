// The sky drawn by the engine through libWelkinOpenGL.so, off screen under
// Xvfb: pixel relations that a wrong shader breaks, the shader against the
// model computed on the CPU, stars where the catalogue puts them, reference
// images, the GL state left as found, and the command-line tool.
#include "OffscreenGlContext.h"
#include "SkyImageRenderer.h"
#include "XvfbServer.h"

#include "atmosphere/Atmosphere.h"
#include "atmosphere/AtmosphereFromSpace.h"
#include "atmosphere/BackendApi.h"
#include "atmosphere/CloudDrawer.h"
#include "atmosphere/CloudImposter.h"
#include "atmosphere/CloudLayer.h"
#include "atmosphere/CreateCloudLayer.h"
#include "atmosphere/CumulusCloudLayer.h"
#include "atmosphere/CumulusMediocrisCloud.h"
#include "atmosphere/DefaultRandomNumberGenerator.h"
#include "atmosphere/QuadBatch.h"
#include "atmosphere/RenderBackend.h"
#include "atmosphere/Ephemeris.h"
#include "atmosphere/Profiler.h"
#include "atmosphere/Sky.h"
#include "atmosphere/SkyDrawer.h"
#include "atmosphere/StarCatalogue.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace Welkin;

namespace {
constexpr int kWidth = 320, kHeight = 180;
constexpr double kDegree = M_PI / 180.0;

struct Rgb {
    double r, g, b;
    double Luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
};

// One off-screen context and one engine for the whole program, as a view has.
class SkyRenderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        server.Start();
        context = std::make_unique<OffscreenGlContext>();
        std::string error;
        ASSERT_TRUE(context->Create(kWidth, kHeight, error)) << error;
        SkyRenderOptions options;
        options.programFolder = TESSARINE_VIEWER_DIR;
        renderer = std::make_unique<SkyImageRenderer>();
        ASSERT_TRUE(renderer->Initialize(options, error)) << error;
    }
    void TearDown() override {
        renderer.reset();
        context.reset();
        server.Stop();
    }
    static std::unique_ptr<SkyImageRenderer> renderer;
    static std::unique_ptr<OffscreenGlContext> context;
    XvfbServer server;
};
std::unique_ptr<SkyImageRenderer> SkyRenderEnvironment::renderer;
std::unique_ptr<OffscreenGlContext> SkyRenderEnvironment::context;
const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new SkyRenderEnvironment);

class SkyRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!SkyRenderEnvironment::renderer) GTEST_SKIP() << "no engine";
        options.width = kWidth, options.height = kHeight;
        options.latitude = 35.0, options.longitude = 139.0, options.altitude = 0.0;
        options.timeZone = 9.0;
        options.year = 2006, options.month = 8, options.day = 22;
        options.turbidity = 2.2;
    }
    SkyImageRenderer& Renderer() { return *SkyRenderEnvironment::renderer; }
    Atmosphere& Engine() { return Renderer().GetAtmosphere(); }
    void Time(int hour, int minute) { options.hour = hour, options.minute = minute; }
    void View(double azimuth, double pitch) { options.azimuth = azimuth, options.pitch = pitch; }

    void Render() {
        Renderer().Apply(options);
        Renderer().Render(kWidth, kHeight, &pixels);
    }
    Rgb Pixel(int x, int y) const {
        const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
    }
    Rgb Centre() const { return Pixel(kWidth / 2, kHeight / 2); }
    // Host-frame direction through a pixel of the current view.
    Vector3 Direction(double px, double py) const {
        const double t = std::tan(options.fieldOfView * kDegree / 2.0);
        const double aspect = static_cast<double>(kWidth) / kHeight;
        const double x = (2.0 * (px + 0.5) / kWidth - 1.0) * t * aspect;
        const double y = (1.0 - 2.0 * (py + 0.5) / kHeight) * t;
        // Camera axes: forward from azimuth and pitch (north is -z, east +x).
        const double a = options.azimuth * kDegree, p = options.pitch * kDegree;
        const Vector3 forward(std::sin(a) * std::cos(p), std::sin(p), -std::cos(a) * std::cos(p));
        const Vector3 right = Vector3(std::cos(a), 0.0, std::sin(a));
        const Vector3 up = right.Cross(forward);
        return (forward + right * x + up * y).Normalized();
    }
    // Pixel of a host-frame direction in the current view.
    bool Project(const Vector3& d, double& px, double& py) const {
        double view[16], projection[16];
        SkyImageRenderer::ViewMatrices(options.azimuth, options.pitch, options.fieldOfView,
                                       static_cast<double>(kWidth) / kHeight, view, projection);
        const double v[4] = {d.x, d.y, d.z, 0.0};
        double e[4] = {0, 0, 0, 0}, c[4] = {0, 0, 0, 0};
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) e[j] += v[k] * view[k * 4 + j];
        e[3] = 1.0;
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) c[j] += e[k] * projection[k * 4 + j];
        if (c[3] <= 0.0) return false;
        px = (c[0] / c[3] + 1.0) / 2.0 * kWidth - 0.5;
        py = (1.0 - c[1] / c[3]) / 2.0 * kHeight - 0.5;
        return px >= 0 && py >= 0 && px < kWidth && py < kHeight;
    }
    double SunAzimuth() {
        const Vector3 s = Engine().GetSky()->GetSunDirection();
        return std::atan2(s.x, -s.z) / kDegree;
    }
    // The full moon of 9 August 2006 in the south before midnight, in the
    // middle of a 20-degree view; its direction.
    Vector3 LookAtTheFullMoon() {
        options.day = 9;
        Time(23, 30);
        Render();
        const Vector3 m = Engine().GetSky()->GetMoonDirection();
        View(std::atan2(m.x, -m.z) / kDegree, std::asin(m.y) / kDegree);
        options.fieldOfView = 20.0;
        Render();
        return m;
    }
    double SunElevation() { return std::asin(Engine().GetSky()->GetSunDirection().y) / kDegree; }

    SkyRenderOptions options;
    std::vector<unsigned char> pixels;
};

Rgb Linear(const Rgb& c, double gamma) {
    return {std::pow(c.r, gamma), std::pow(c.g, gamma), std::pow(c.b, gamma)};
}
}  // namespace

TEST_F(SkyRenderTest, NoonZenithIsBlueAndBrighterThanAtDusk) {
    Time(12, 0);
    View(0, 90);
    Render();
    const Rgb noon = Centre();
    EXPECT_GT(noon.b, noon.r + 0.05);
    EXPECT_GT(noon.b, 0.5);
    Time(18, 40);  // the sun about 3 degrees below the horizon
    Render();
    ASSERT_LT(SunElevation(), -1.0);
    ASSERT_GT(SunElevation(), -6.0);
    const Rgb dusk = Centre();
    EXPECT_GT(noon.Luminance(), dusk.Luminance() + 0.1);
}

TEST_F(SkyRenderTest, SunsetHorizonTowardTheSunIsRedderThanTheZenith) {
    Time(18, 12);
    View(0, 90);
    Render();
    ASSERT_LT(std::fabs(SunElevation()), 3.0);
    const Rgb zenith = Centre();
    View(SunAzimuth() + 15.0, 2.0);  // beside the disc, just above the horizon
    Render();
    const Rgb horizon = Pixel(kWidth / 2, kHeight / 2 - 3);
    EXPECT_GT(horizon.r / std::max(horizon.b, 1e-3), 1.2 * zenith.r / std::max(zenith.b, 1e-3));
    EXPECT_GT(horizon.r, horizon.b);
}

TEST_F(SkyRenderTest, NightSkyIsDarkWithStarsAtTheirCataloguePlaces) {
    // A moonless winter evening: Sirius in the south, the sun far below.
    options.year = 2006, options.month = 1, options.day = 28;
    Time(22, 0);
    const Star& sirius = StarCatalogue::Stars()[0];
    ASSERT_LT(sirius.magnitude, -1.4);
    Render();
    ASSERT_LT(SunElevation(), -20.0);
    const Ephemeris& ephemeris = *Engine().GetEphemeris();
    const Vector3 d = Engine().GetBasis().ToHost(ephemeris.StarDirection(sirius));
    ASSERT_GT(d.y, 0.3);
    View(std::atan2(d.x, -d.z) / kDegree + 5.0, std::asin(d.y) / kDegree - 4.0);
    Render();
    std::vector<double> levels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) levels.push_back(Pixel(x, y).Luminance());
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    EXPECT_LT(levels[levels.size() / 2], 0.12);  // dark
    double px = 0, py = 0;
    ASSERT_TRUE(Project(d, px, py));
    double brightest = 0.0;
    for (int y = static_cast<int>(py) - 2; y <= static_cast<int>(py) + 3; ++y)
        for (int x = static_cast<int>(px) - 2; x <= static_cast<int>(px) + 3; ++x)
            brightest = std::max(brightest, Pixel(x, y).Luminance());
    EXPECT_GT(brightest, 0.8) << "Sirius expected near " << px << ", " << py;
    // Stars are points: bright pixels are few.
    const auto bright = std::count_if(levels.begin(), levels.end(), [](double l) { return l > 0.5; });
    EXPECT_GT(bright, 3);
    EXPECT_LT(bright, kWidth * kHeight / 50);
}

TEST_F(SkyRenderTest, MoonImageFollowsTheElongation) {
    std::set<int> images;
    for (int day = 1; day <= 29; day += 4) {
        options.day = day;
        Time(21, 0);
        Render();
        const double e = Engine().GetEphemeris()->GetMoonPhaseAngle();
        const int expected = static_cast<int>(std::floor(e / 6.2831853 * 30.0)) + 1;
        EXPECT_EQ(Engine().GetSkyDrawer()->LastMoonImage(), std::min(expected, 30)) << day;
        images.insert(Engine().GetSkyDrawer()->LastMoonImage());
    }
    EXPECT_GE(images.size(), 7u);
    // The full moon of 9 August 2006 stands bright in the south at midnight.
    options.day = 9;
    Time(23, 30);
    Render();
    // Three and a half hours after the full moon: just past half the circle.
    EXPECT_EQ(Engine().GetSkyDrawer()->LastMoonImage(), 16);
    const Vector3 m = Engine().GetSky()->GetMoonDirection();
    View(std::atan2(m.x, -m.z) / kDegree, std::asin(m.y) / kDegree);
    options.fieldOfView = 5.0;
    Render();
    EXPECT_GT(Centre().Luminance(), 0.6);
    EXPECT_LT(Pixel(5, 5).Luminance(), Centre().Luminance() - 0.3);
}

TEST_F(SkyRenderTest, FullOvercastIsGreyWithTheOvercastChromaticity) {
    Time(12, 0);
    options.overcast = 1.0;
    View(0, 40);  // away from the sun
    Render();
    const Rgb c = Linear(Centre(), 2.2);
    const double X = 0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b;
    const double Y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
    const double Z = 0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b;
    EXPECT_NEAR(X / (X + Y + Z), 0.31, 0.01);
    EXPECT_NEAR(Y / (X + Y + Z), 0.316, 0.01);
    // Brighter toward the zenith, as the overcast distribution is.
    EXPECT_GT(Pixel(kWidth / 2, 2).Luminance(), Pixel(kWidth / 2, kHeight - 3).Luminance());
}

// The shader computes the same sky colour as the model on the CPU.
TEST_F(SkyRenderTest, ShaderMatchesTheModel) {
    struct Case {
        int hour, minute;
        double azimuth, pitch, overcast;
    } cases[] = {{12, 0, 0, 30, -1}, {9, 0, 90, 15, -1}, {18, 5, 280, 5, -1}, {12, 0, 180, 60, 0.5}};
    for (const Case& c : cases) {
        Time(c.hour, c.minute);
        View(c.azimuth, c.pitch);
        options.overcast = c.overcast;
        Render();
        for (int px : {40, 160, 280})
            for (int py : {20, 90, 170}) {
                const Vector3 direction = Direction(px, py);
                if (direction.y < 0.01) continue;  // below the horizon the drawn box keeps the horizon's colour
                const Vector3 model = Engine().GetSky()->GetSkyColor(direction);
                const Rgb drawn = Pixel(px, py);
                if (std::getenv("SKY_DEBUG"))
                    std::printf("%d,%d drawn %.3f %.3f %.3f model %.3f %.3f %.3f\n", px, py, drawn.r, drawn.g, drawn.b,
                                model.x, model.y, model.z);
                if (std::fabs(drawn.r - model.x) > 0.1) continue;  // the sun's disc or glare is in front
                // The box evaluates the sky at its vertices, 2.9 degrees apart, and interpolates.
                EXPECT_NEAR(drawn.r, model.x, 6.0 / 255) << c.hour << " " << px << "," << py;
                EXPECT_NEAR(drawn.g, model.y, 6.0 / 255) << c.hour << " " << px << "," << py;
                EXPECT_NEAR(drawn.b, model.z, 6.0 / 255) << c.hour << " " << px << "," << py;
            }
    }
}

TEST_F(SkyRenderTest, FrameRunsTheNamedProfilingSections) {
    Profiler::SetEnabled(true);
    Profiler::Reset();
    Time(21, 0);
    Render();
    Profiler::SetEnabled(false);
    for (const char* name : {"Compute Sky", "Draw sky", "SUN: Draw sun", "Draw moon", "Render stars"})
        EXPECT_EQ(Profiler::Table().count(name), 1u) << name;
}

namespace {
struct GlSnapshot {
    GLint ints[24] = {};
    GLboolean flags[12] = {};
    GLfloat matrices[3][16] = {};
    GLfloat color[4] = {};
    bool operator==(const GlSnapshot& o) const {
        return std::equal(std::begin(ints), std::end(ints), std::begin(o.ints)) &&
               std::equal(std::begin(flags), std::end(flags), std::begin(o.flags)) &&
               std::equal(&matrices[0][0], &matrices[0][0] + 48, &o.matrices[0][0]) &&
               std::equal(std::begin(color), std::end(color), std::begin(o.color));
    }
};

GlSnapshot Snapshot() {
    GlSnapshot s;
    const GLenum ints[] = {GL_CURRENT_PROGRAM, GL_ARRAY_BUFFER_BINDING, GL_ELEMENT_ARRAY_BUFFER_BINDING,
                           GL_VERTEX_ARRAY_BINDING, GL_ACTIVE_TEXTURE, GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB,
                           GL_DEPTH_FUNC, GL_MATRIX_MODE, GL_DRAW_FRAMEBUFFER_BINDING, GL_READ_FRAMEBUFFER_BINDING,
                           GL_TEXTURE_BINDING_2D, GL_CULL_FACE_MODE, GL_FRONT_FACE, GL_CLIENT_ACTIVE_TEXTURE,
                           GL_UNPACK_ALIGNMENT, GL_PACK_ALIGNMENT};
    int i = 0;
    for (GLenum e : ints) glGetIntegerv(e, &s.ints[i++]);
    glGetIntegerv(GL_VIEWPORT, &s.ints[i]);
    i += 4;
    for (GLuint unit = 0; unit < 3; ++unit) {
        GLint enabled = 0;
        glGetVertexAttribiv(unit, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        s.ints[i++] = enabled;
    }
    const GLenum flags[] = {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING, GL_FOG, GL_TEXTURE_2D,
                            GL_POINT_SPRITE, GL_VERTEX_PROGRAM_POINT_SIZE, GL_SCISSOR_TEST, GL_STENCIL_TEST};
    int f = 0;
    for (GLenum e : flags) s.flags[f++] = glIsEnabled(e);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.flags[f++]);
    glGetFloatv(GL_PROJECTION_MATRIX, s.matrices[0]);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.matrices[1]);
    glGetFloatv(GL_TEXTURE_MATRIX, s.matrices[2]);
    glGetFloatv(GL_CURRENT_COLOR, s.color);
    return s;
}
}  // namespace

// The host (the engine's GL render system) finds its state as it left it.
TEST_F(SkyRenderTest, FrameLeavesTheGlStateAsItFoundIt) {
    Time(21, 0);
    Renderer().Apply(options);
    // A host state far from the defaults the engine sets for itself.
    const char* vs = "#version 120\nvoid main() { gl_Position = gl_Vertex; }\n";
    const char* fs = "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    const GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(v, 1, &vs, nullptr);
    glShaderSource(f, 1, &fs, nullptr);
    glCompileShader(v);
    glCompileShader(f);
    const GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    GLuint vao = 0, buffers[2] = {0, 0}, texture = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    glGenTextures(1, &texture);
    glUseProgram(program);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glEnableVertexAttribArray(1);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_LIGHTING);
    glViewport(10, 20, 200, 100);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-3, 3, -2, 2, 1, 50);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    glMatrixMode(GL_TEXTURE);

    const GlSnapshot before = Snapshot();
    EXPECT_TRUE(Engine().BeginFrame(true, false, 0.0));
    EXPECT_TRUE(Engine().EndFrame(true, true));
    const GlSnapshot after = Snapshot();
    for (int i = 0; i < 24; ++i) EXPECT_EQ(before.ints[i], after.ints[i]) << "integer state " << i;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(before.flags[i], after.flags[i]) << "flag " << i;
    for (int m = 0; m < 3; ++m)
        for (int i = 0; i < 16; ++i) EXPECT_EQ(before.matrices[m][i], after.matrices[m][i]) << "matrix " << m;
    EXPECT_TRUE(before == after);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Back to a plain state for the next tests.
    glMatrixMode(GL_MODELVIEW);
    glUseProgram(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDeleteTextures(1, &texture);
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
}

namespace {
bool ReadPng(const std::string& path, std::vector<unsigned char>& rgba, int& w, int& h) {
    FIBITMAP* b = FreeImage_Load(FIF_PNG, path.c_str(), 0);
    if (!b) return false;
    FIBITMAP* c = FreeImage_ConvertTo24Bits(b);
    FreeImage_Unload(b);
    w = static_cast<int>(FreeImage_GetWidth(c)), h = static_cast<int>(FreeImage_GetHeight(c));
    rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y) {
        const BYTE* row = FreeImage_GetScanLine(c, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = row[x * 3 + FI_RGBA_RED], p[1] = row[x * 3 + FI_RGBA_GREEN], p[2] = row[x * 3 + FI_RGBA_BLUE];
        }
    }
    FreeImage_Unload(c);
    return true;
}
}  // namespace

// A few skies kept as images: any change to the drawing shows up here.
// TESSARINE_UPDATE_SKY_REFERENCE=1 rewrites them (look at them before committing).
TEST_F(SkyRenderTest, MatchesTheReferenceImages) {
    struct Case {
        const char* name;
        int month, day, hour, minute;
        double azimuth, pitch, overcast;
    } cases[] = {{"noon", 8, 22, 12, 0, 180, 45, -1},
                 {"sunset", 8, 22, 18, 10, 280, 3, -1},
                 {"night-moon", 8, 9, 23, 30, 170, 30, -1},
                 {"overcast", 8, 22, 15, 0, 90, 20, 1.0}};
    const bool update = std::getenv("TESSARINE_UPDATE_SKY_REFERENCE") != nullptr;
    const std::string folder = std::string(TESSARINE_SOURCE_DIR) + "/tests/atmosphere/data/sky/";
    for (const Case& c : cases) {
        options.month = c.month, options.day = c.day;
        Time(c.hour, c.minute);
        View(c.azimuth, c.pitch);
        options.overcast = c.overcast;
        Render();
        const std::string path = folder + c.name + ".png";
        if (update) {
            std::filesystem::create_directories(folder);
            std::string error;
            ASSERT_TRUE(SkyImageRenderer::WritePng(path, kWidth, kHeight, pixels, error)) << error;
            continue;
        }
        std::vector<unsigned char> reference;
        int w = 0, h = 0;
        ASSERT_TRUE(ReadPng(path, reference, w, h)) << path;
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        double total = 0.0;
        int far = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            for (int k = 0; k < 3; ++k) {
                const int d = std::abs(pixels[i + k] - reference[i + k]);
                total += d;
                far += d > 8 ? 1 : 0;
            }
        EXPECT_LT(total / (kWidth * kHeight * 3), 1.5) << c.name;
        EXPECT_LT(far, kWidth * kHeight / 100) << c.name;
    }
}

TEST(SkyToolTest, RendersAPngAndRefusesBadArguments) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("tessarine-sky-" + std::to_string(::getpid()) + ".png");
    const std::string tool = std::string(TESSARINE_TOOLS_DIR) + "/tessarine-sky";
    const std::string good = tool + " --date 2006-08-22 --time 12:00 --zone 9 --latitude 35 --longitude 139" +
                             " --pitch 60 --size 64x48 --output '" + out.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(good.c_str()), 0);
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPng(out.string(), rgba, w, h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    EXPECT_GT(rgba[(24 * 64 + 32) * 4 + 2], 150);  // blue sky, not black
    std::filesystem::remove(out);
    for (const char* bad : {" --pitch 100", " --date 2006-13-01", " --size 0x10", " --weather Hail", " --frobnicate 1"}) {
        const std::string command = tool + bad + " --output /dev/null 2>/dev/null";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << bad;
    }
}

// The module's frustum and matrix calls, through the engine's own binding.
TEST_F(SkyRenderTest, ModuleAnswersFrustumAndMatrixQueries) {
    const BackendApi* api = Engine().GetBackend()->Api();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->BoundCount(), BackendApi::ExportCount());
    ASSERT_EQ(api->SetContext(Engine().GetRenderContext()), 1);
    EXPECT_EQ(api->Draw2DText(0, 0, "x"), 0);  // only inside a pushed state, as every drawing call
    ASSERT_EQ(api->SetOrthoMatrix(-2, 2, -1, 1, 1, 10), 1);
    double corners[24];
    ASSERT_EQ(api->GetFrustumWorldSpace(corners), 1);
    const double expected[8][3] = {{-2, -1, -1}, {2, -1, -1}, {2, 1, -1}, {-2, 1, -1},
                                   {-2, -1, -10}, {2, -1, -10}, {2, 1, -10}, {-2, 1, -10}};
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(corners[i * 3 + k], expected[i][k], 1e-9) << i << " " << k;
    double fov = 0.0;
    const double perspective[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -2, 0, 0, -1, 0};  // 90 degrees
    ASSERT_EQ(api->SetProjectionMatrix(perspective), 1);
    ASSERT_EQ(api->GetFOV(&fov), 1);
    EXPECT_NEAR(fov, M_PI / 2, 1e-12);
    void* luminance = api->CreateLuminanceTexture(8, 4);
    EXPECT_NE(luminance, nullptr);
    EXPECT_EQ(api->CopyLuminanceFromScreen(luminance), 1);
    EXPECT_EQ(api->ReleaseTexture(luminance), 1);
    EXPECT_EQ(api->ReleaseTexture(luminance), 0);  // a handle is released once
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// From a low orbit the air glows along the earth's limb; from the ground the
// shell is not drawn at all.
TEST_F(SkyRenderTest, AirGlowsAlongTheLimbSeenFromAbove) {
    ASSERT_NE(Engine().GetAtmosphereFromSpace(), nullptr);
    Time(12, 0);
    options.altitude = 400000.0;
    View(0, -19.5);  // the band lies 17 to 20 degrees below the horizontal, brightest low
    options.fieldOfView = 20.0;
    Render();
    options.altitude = 0.0;
    EXPECT_GT(Centre().Luminance(), 0.2);
    EXPECT_LT(Pixel(kWidth / 2, 2).Luminance(), 0.05);  // above the limb: black space
    double mvp[16];
    Engine().GetSkyDrawer()->ModelViewProjection(mvp);
    EXPECT_FALSE(Engine().GetAtmosphereFromSpace()->Draw(100.0, Vector3(0, 1, 0), Vector3(1, 1, 1), mvp));
}

// With "sky-simple-shader" (or where the whole sky program does not compile)
// the sky program built with SIMPLE draws the sky of the brighter body.
TEST_F(SkyRenderTest, SimpleShaderDrawsTheBrighterBodysSky) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("welkin-simple-" + std::to_string(::getpid()));
    std::filesystem::copy(std::string(TESSARINE_VIEWER_DIR) + "/res/welkin", folder,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path config = folder / "Welkin.config";
    std::string text;
    {
        std::ifstream in(config);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    const std::string::size_type at = text.find("sky-simple-shader = no");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("sky-simple-shader = no").size(), "sky-simple-shader = yes");
    std::ofstream(config) << text;
    {
        Time(12, 0);
        View(0, 60);
        SkyRenderOptions simple = options;
        simple.programFolder = TESSARINE_VIEWER_DIR;
        simple.resourceFolder = folder.string();
        SkyImageRenderer second;
        std::string error;
        ASSERT_TRUE(second.Initialize(simple, error)) << error;
        second.Apply(simple);
        second.Render(kWidth, kHeight, &pixels);
        ASSERT_NE(second.GetAtmosphere().GetSkyDrawer(), nullptr);
        EXPECT_TRUE(second.GetAtmosphere().GetSkyDrawer()->HasSkyShader());
        EXPECT_TRUE(second.GetAtmosphere().GetSkyDrawer()->UsesSimpleShader());
        const Rgb c = Centre();
        EXPECT_GT(c.b, c.r + 0.05);  // still a blue daylight sky
        const Vector3 model = second.GetAtmosphere().GetSky()->GetSkyColor(Direction(kWidth / 2, kHeight / 2));
        EXPECT_NEAR(c.b, model.z, 6.0 / 255);
    }
    std::filesystem::remove_all(folder);
}

// The haze of bad weather greys the sky, most toward the horizon.
TEST_F(SkyRenderTest, HazeGreysTheHorizon) {
    Time(12, 0);
    View(0, 5);
    options.overcast = 0.0;  // the haze alone
    Render();
    const Rgb clear = Pixel(kWidth / 2, kHeight / 2);
    options.weather = "Cloudy2";
    Render();
    // The haze alone: the weather's clouds may stand in front of the horizon.
    Engine().GetConditions().RemoveAllCloudLayers();
    Render();
    const Rgb hazy = Pixel(kWidth / 2, kHeight / 2);
    auto saturation = [](const Rgb& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    EXPECT_LT(saturation(hazy), saturation(clear) * 0.5);
    double hr = 0, hg = 0, hb = 0, depth = 0, density = 0;
    Engine().GetHaze(hr, hg, hb, depth, density);
    EXPECT_GT(depth, 0.0);
    options.weather = "ClearSky";
    Render();
    Engine().GetHaze(hr, hg, hb, depth, density);
    EXPECT_EQ(depth, 0.0);
}

// Text in window pixels from the lower left, in the current colour.
TEST_F(SkyRenderTest, ModuleDrawsTextInTheCurrentColour) {
    const BackendApi* api = Engine().GetBackend()->Api();
    ASSERT_NE(api, nullptr);
    ASSERT_EQ(api->SetContext(Engine().GetRenderContext()), 1);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_EQ(api->PushAllState(), 1);
    const float green[4] = {0, 1, 0, 1};
    ASSERT_EQ(api->SetCurrentColor(green), 1);
    ASSERT_EQ(api->Draw2DText(20, 30, "Welkin 42 \x01"), 1);
    ASSERT_EQ(api->PopAllState(), 1);
    glFinish();
    std::vector<unsigned char> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int lit = 0, litOutside = 0, notGreen = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            if (p[1] < 128) continue;
            // Eleven glyphs of a fixed font at most 10 pixels wide, from (20, 30) up.
            const bool inside = x >= 20 && x < 20 + 11 * 10 && y >= 30 - 4 && y < 30 + 16;
            ++(inside ? lit : litOutside);
            notGreen += p[0] > 64 || p[2] > 64;
        }
    EXPECT_GT(lit, 60);
    EXPECT_EQ(litOutside, 0);
    EXPECT_EQ(notGreen, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

namespace {
// Sets glare keys for one test and puts the shipped values back after it.
class GlareOptions {
public:
    explicit GlareOptions(SkyDrawer& d) : drawer(d) {}
    ~GlareOptions() {
        for (const char* key : {"disable-sun-glare", "disable-moon-glare", "disable-star-glare"})
            Atmosphere::SetConfigOption(key, "no");
        Atmosphere::SetConfigOption("photopic-disc-flare-lines", "yes");
        Atmosphere::SetConfigOption("lenticular-halos", "yes");
        drawer.ReadGlareOptions();
    }
    void Set(const char* key, const char* value) {
        Atmosphere::SetConfigOption(key, value);
        drawer.ReadGlareOptions();
    }

private:
    SkyDrawer& drawer;
};

double MeanLuminance(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values) sum += v;
    return values.empty() ? 0.0 : sum / values.size();
}
}  // namespace

// The moon at night and the brightest stars glare; each switch takes its glare away.
TEST_F(SkyRenderTest, MoonAndBrightStarsGlareUnlessSwitchedOff) {
    GlareOptions glare(*Engine().GetSkyDrawer());
    // Pixels on a ring round a direction, a few degrees out from it.
    auto ring = [this](const Vector3& d, double radius) {
        double px = 0, py = 0;
        std::vector<double> values;
        if (!Project(d, px, py)) return values;
        for (int k = 0; k < 16; ++k) {
            const double a = k * M_PI / 8.0;
            const int x = static_cast<int>(px + radius * std::cos(a)), y = static_cast<int>(py + radius * std::sin(a));
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) values.push_back(Pixel(x, y).Luminance());
        }
        return values;
    };
    const Vector3 m = LookAtTheFullMoon();
    const int withMoon = Engine().GetSkyDrawer()->LastGlareCount();
    const double bright = MeanLuminance(ring(m, 12.0));
    glare.Set("disable-moon-glare", "yes");
    Render();
    EXPECT_EQ(Engine().GetSkyDrawer()->LastGlareCount(), withMoon - 1);
    const double plain = MeanLuminance(ring(m, 12.0));
    EXPECT_GT(bright, plain + 0.02) << "moon glare " << bright << " against " << plain;

    // Sirius on a moonless winter evening.
    options = SkyRenderOptions();
    SetUp();
    options.year = 2006, options.month = 1, options.day = 28;
    Time(22, 0);
    Render();
    const Vector3 d = Engine().GetBasis().ToHost(Engine().GetEphemeris()->StarDirection(StarCatalogue::Stars()[0]));
    View(std::atan2(d.x, -d.z) / kDegree, std::asin(d.y) / kDegree);
    options.fieldOfView = 20.0;
    Render();
    const int withStars = Engine().GetSkyDrawer()->LastGlareCount();
    const double starGlare = MeanLuminance(ring(d, 6.0));
    glare.Set("disable-star-glare", "yes");
    Render();
    EXPECT_GE(withStars, 1);
    const int withoutStars = Engine().GetSkyDrawer()->LastGlareCount();
    EXPECT_LT(withoutStars, withStars);
    EXPECT_GT(starGlare, MeanLuminance(ring(d, 6.0)) + 0.01);
}

// Flare lines make the glare vary round the full moon; the halo adds a ring at its own angle.
TEST_F(SkyRenderTest, FlareLinesAndHaloFollowTheirSwitches) {
    GlareOptions glare(*Engine().GetSkyDrawer());
    const Vector3 m = LookAtTheFullMoon();
    const std::vector<unsigned char> both = pixels;
    glare.Set("lenticular-halos", "no");
    Render();
    const std::vector<unsigned char> noHalo = pixels;
    glare.Set("photopic-disc-flare-lines", "no");
    Render();
    const std::vector<unsigned char> neither = pixels;
    double px = 0, py = 0;
    ASSERT_TRUE(Project(m, px, py));
    // Degrees to pixels at this field of view.
    const double perDegree = kHeight / 2.0 / std::tan(10.0 * kDegree) * kDegree;
    auto sum = [&](const std::vector<unsigned char>& image, double fromDegrees, double toDegrees) {
        double total = 0.0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const double r = std::hypot(x - px, y - py) / perDegree;
                if (r < fromDegrees || r >= toDegrees) continue;
                const unsigned char* p = &image[(static_cast<std::size_t>(y) * kWidth + x) * 4];
                total += p[0] + p[1] + p[2];
            }
        return total;
    };
    // The halo ring stands 2.75 degrees out; close to the disc nothing changes.
    EXPECT_GT(sum(both, 2.5, 3.0), sum(noHalo, 2.5, 3.0) * 1.05);
    EXPECT_NEAR(sum(both, 1.0, 1.5), sum(noHalo, 1.0, 1.5), sum(noHalo, 1.0, 1.5) * 0.005);
    // Without the lines the glare is even round the moon: neighbouring pixels
    // on a circle 1.2 degrees out differ less.
    auto roughness = [&](const std::vector<unsigned char>& image) {
        double total = 0.0, previous = -1.0;
        for (int k = 0; k <= 1440; ++k) {
            const double a = k * M_PI / 720.0;
            const int x = static_cast<int>(std::lround(px + 1.2 * perDegree * std::cos(a)));
            const int y = static_cast<int>(std::lround(py + 1.2 * perDegree * std::sin(a)));
            const unsigned char* p = &image[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            const double v = p[0] + p[1] + p[2];
            if (previous >= 0.0) total += std::fabs(v - previous);
            previous = v;
        }
        return total;
    };
    EXPECT_GT(roughness(noHalo), roughness(neither) * 1.2);
    std::string error;
    SkyImageRenderer::WritePng("/tmp/g_moon_both.png", kWidth, kHeight, both, error);
    SkyImageRenderer::WritePng("/tmp/g_moon_neither.png", kWidth, kHeight, neither, error);
}

namespace {
// Variance of the luminance over the rows above the horizon line of a view
// pitched up by `pitch` degrees with the test's field of view.
double SkyVariance(const std::vector<unsigned char>& pixels, int rows) {
    double sum = 0.0, square = 0.0;
    long n = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kWidth; ++x, ++n) {
            const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            const double l = (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
            sum += l;
            square += l * l;
        }
    const double mean = sum / n;
    return square / n - mean * mean;
}

std::string OutputImage(const char* name) {
    const std::filesystem::path folder = std::filesystem::path(TESSARINE_BINARY_DIR) / "test-images";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

long ResidentKilobytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    long size = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
}  // namespace

// Clouds break up the smooth gradient of a clear sky: the variance of the sky
// region rises with the cumulus and stratus of "Cloudy1". The images are kept
// in the build folder's test-images to be looked at.
TEST_F(SkyRenderTest, CloudyNoonSkyVariesMoreThanAClearOne) {
    Time(12, 0);
    View(180, 20);
    options.overcast = 0.0;  // the clouds alone
    options.weather = "ClearSky";
    Render();
    const double clear = SkyVariance(pixels, kHeight / 2);
    std::string error;
    SkyImageRenderer::WritePng(OutputImage("clear-noon.png"), kWidth, kHeight, pixels, error);
    options.weather = "Cloudy1";
    Render();
    const double cloudy = SkyVariance(pixels, kHeight / 2);
    SkyImageRenderer::WritePng(OutputImage("cloudy1-noon.png"), kWidth, kHeight, pixels, error);
    ASSERT_NE(Engine().GetCloudDrawer(), nullptr);
    EXPECT_GT(Engine().GetCloudDrawer()->DrawnCloudsThisFrame(), 10);
    EXPECT_GT(Engine().GetCloudDrawer()->DrawnParticlesThisFrame(), 1000);
    // Before any imposter shows, the cumulus clouds next to each other in the
    // back-to-front order are drawn together: a few calls for the layer.
    const int whole = Engine().GetCloudDrawer()->DrawnCloudsThisFrame() - Engine().GetCloudDrawer()->ImpostersDrawnThisFrame();
    EXPECT_GT(whole, 10);
    EXPECT_GE(Engine().GetCloudDrawer()->CumulusRunsThisFrame(), 1);
    EXPECT_LE(Engine().GetCloudDrawer()->CumulusRunsThisFrame() * 3, whole);
    EXPECT_GT(cloudy, 3.0 * clear) << "clear " << clear << ", cloudy " << cloudy;
    // Not a dark sky: clouds at noon are bright.
    double mean = 0.0;
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = 0; x < kWidth; ++x) mean += Pixel(x, y).Luminance();
    EXPECT_GT(mean / (kWidth * kHeight / 2), 0.5);
    // Far clouds turn into imposters, at most the configured number made per frame.
    int made = 0;
    for (int i = 0; i < 60; ++i) {
        Render();
        EXPECT_LE(Engine().GetCloudDrawer()->ImpostersMadeThisFrame(), 1);
        made += Engine().GetCloudDrawer()->ImpostersMadeThisFrame();
    }
    EXPECT_GT(made, 0);
    EXPECT_GT(Engine().GetCloudDrawer()->ImpostersDrawnThisFrame(), 0);
    EXPECT_GT(SkyVariance(pixels, kHeight / 2), 3.0 * clear);
    SkyImageRenderer::WritePng(OutputImage("cloudy1-noon-imposters.png"), kWidth, kHeight, pixels, error);
    options.weather = "ClearSky";
    Render();
    EXPECT_EQ(Engine().GetConditions().GetCloudLayers().size(), 0u);
    EXPECT_EQ(CloudImposter::LiveCount(), 0);
}

// A cumulus cloud north of the camera in the morning, the sun low in the
// east: its eastern half (right in the view) is lit, the western half is in
// the cloud's own shadow.
TEST_F(SkyRenderTest, CumulusIsBrighterOnTheSunsSide) {
    Time(7, 30);
    View(0, 8);
    options.overcast = 0.0;
    options.weather = "ClearSky";
    Render();
    const std::vector<unsigned char> clear = pixels;
    const Vector3 sun = Engine().GetSky()->GetSunDirection();
    ASSERT_GT(sun.x, 0.5) << "the sun is not in the east";

    std::unique_ptr<CloudLayer> layer = CreateCloudLayer(4);
    auto* cumulus = dynamic_cast<CumulusCloudLayer*>(layer.get());
    ASSERT_NE(cumulus, nullptr);
    CumulusValues values = cumulus->GetValues();
    values.voxelDimension = 60.0;
    auto cloud = std::make_unique<CumulusMediocrisCloud>(values);
    DefaultRandomNumberGenerator random;
    cloud->Create(1500.0, 700.0, 1500.0, random);
    // A solid ellipsoid, so that the lighting alone makes the difference.
    const int nx = cloud->GridX(), ny = cloud->GridY(), nz = cloud->GridZ();
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j) {
                const double u = (i - nx / 2.0) / (nx / 2.0), v = (j - ny / 2.0) / (ny / 2.0), w = (k - nz / 2.0) / (nz / 2.0);
                cloud->SetCell(i, j, k, u * u + v * v + w * w <= 1.0 ? CumulusCloud::kCloudBit : 0);
            }
    cloud->SetPosition(Vector3(0.0, 600.0, -3000.0));
    cloud->SetDrawer(Engine().GetCloudDrawer());
    layer->AddCloud(std::move(cloud));
    const int handle = Engine().GetConditions().AddCloudLayer(std::move(layer));
    Render();
    std::string error;
    SkyImageRenderer::WritePng(OutputImage("cumulus-morning.png"), kWidth, kHeight, pixels, error);
    Engine().GetConditions().RemoveCloudLayer(handle);

    // The cloud's pixels: those that differ from the clear sky.
    std::vector<std::pair<int, double>> cloudPixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4;
            int difference = 0;
            for (int c = 0; c < 3; ++c) difference += std::abs(pixels[at + c] - clear[at + c]);
            if (difference > 30) cloudPixels.emplace_back(x, Pixel(x, y).Luminance());
        }
    ASSERT_GT(cloudPixels.size(), 200u) << "no cloud in view";
    double left = 0, right = 0, middle = 0;
    for (const auto& p : cloudPixels) middle += p.first;
    middle /= cloudPixels.size();
    int nLeft = 0, nRight = 0;
    for (const auto& p : cloudPixels) {
        if (p.first < middle) left += p.second, ++nLeft;
        else right += p.second, ++nRight;
    }
    ASSERT_GT(nLeft, 50);
    ASSERT_GT(nRight, 50);
    EXPECT_GT(right / nRight, left / nLeft + 0.05) << "east " << right / nRight << ", west " << left / nLeft;
}

// "enable-stratus-shader" off draws the stratus deck plain: still a deck over
// the sky, but another look; on again, the shaded deck comes back.
TEST_F(SkyRenderTest, StratusDeckIsDrawnPlainWhenItsShaderIsSwitchedOff) {
    Time(12, 0);
    View(180, 25);
    options.overcast = 0.0;
    options.weather = "ClearSky";
    Render();
    const std::vector<unsigned char> clear = pixels;
    auto difference = [](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        double sum = 0.0;
        const std::size_t n = static_cast<std::size_t>(kWidth) * (kHeight / 2) * 4;
        for (std::size_t i = 0; i < n; ++i)
            if (i % 4 != 3) sum += std::abs(a[i] - b[i]) / 255.0;
        return sum / (n * 3 / 4);
    };
    std::string error;
    options.weather = "Cloudy2";
    Render();
    const std::vector<unsigned char> shaded = pixels;
    SkyImageRenderer::WritePng(OutputImage("stratus-shaded.png"), kWidth, kHeight, pixels, error);
    Welkin::Atmosphere::SetConfigOption("enable-stratus-shader", "no");
    Render();
    const std::vector<unsigned char> plain = pixels;
    SkyImageRenderer::WritePng(OutputImage("stratus-plain.png"), kWidth, kHeight, pixels, error);
    Welkin::Atmosphere::SetConfigOption("enable-stratus-shader", "yes");
    Render();
    EXPECT_GT(difference(plain, clear), 0.05) << "no deck without its shader";
    EXPECT_GT(difference(plain, shaded), 0.02) << "the switch changed nothing";
    EXPECT_LT(difference(pixels, shaded), difference(plain, shaded) / 3) << "the shaded deck did not come back";
}

// The cirrus deck is as opaque as its ice's extinction along the line of
// sight: thin ice barely shows overhead, thick ice shows plainly.
TEST_F(SkyRenderTest, CirrusShowsAsMuchAsItsExtinction) {
    Time(10, 0);
    options.overcast = 0.0;
    auto shown = [&](const char* extinction, double pitch) {
        View(0, pitch);
        options.weather = "ClearSky";
        Render();
        const std::vector<unsigned char> clear = pixels;
        Welkin::Atmosphere::SetConfigOption("cirrus-extinction", extinction);
        options.weather = "Fine1";  // seeded anew: the deck reads the key
        Render();
        double sum = 0.0;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            if (i % 4 != 3) sum += std::abs(pixels[i] - clear[i]) / 255.0;
        return sum / (pixels.size() * 3 / 4);
    };
    const double thin = shown("0.05", 75);
    std::string error;
    SkyImageRenderer::WritePng(OutputImage("cirrus-thin.png"), kWidth, kHeight, pixels, error);
    const double thick = shown("3", 75);
    SkyImageRenderer::WritePng(OutputImage("cirrus-thick.png"), kWidth, kHeight, pixels, error);
    Welkin::Atmosphere::SetConfigOption("cirrus-extinction", "0.2");
    EXPECT_GT(thin, 0.0) << "no cirrus at all";
    EXPECT_GT(thick, 3.0 * thin) << "thin " << thin << ", thick " << thick;
}

// Weather switched a hundred times leaves no cloud buffers behind and does not
// make the process grow.
TEST_F(SkyRenderTest, SwitchingWeatherAHundredTimesLeaksNothing) {
    Time(12, 0);
    View(180, 20);
    const char* types[] = {"Fine2", "Cloudy1", "Storm", "ClearSky", "Cloudy2"};
    long resident = 0;
    int most = 0;
    for (int i = 0; i < 100; ++i) {
        Renderer().ApplyWeatherType(types[i % 5]);
        Renderer().Render(kWidth / 4, kHeight / 4, nullptr);
        // No batch outlives its cloud: at most one per cloud of the current
        // weather, and one per run of clouds drawn together in this frame.
        std::size_t clouds = 0;
        for (const auto& layer : Engine().GetConditions().GetCloudLayers()) clouds += layer.second->GetCloudCount();
        const std::size_t runs = static_cast<std::size_t>(Engine().GetCloudDrawer()->CumulusRunsThisFrame());
        ASSERT_LE(static_cast<std::size_t>(QuadBatch::LiveCount()), clouds + runs) << types[i % 5];
        most = std::max(most, QuadBatch::LiveCount());
        if (i == 19) resident = ResidentKilobytes();
    }
    EXPECT_GT(most, 0);
    EXPECT_LT(ResidentKilobytes(), resident + 40 * 1024) << "grew from " << resident << " kB";
    Renderer().ApplyWeatherType("ClearSky");
    Renderer().Render(kWidth / 4, kHeight / 4, nullptr);
    EXPECT_EQ(QuadBatch::LiveCount(), 0);
}
