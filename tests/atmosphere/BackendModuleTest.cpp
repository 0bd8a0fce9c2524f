/*
 * Loads a cut-down back-end library that exports only four of the API's entry points and checks
 * that missing calls become no-ops returning zero or null, while an Atmosphere still runs whole
 * frames on it. It also checks that a file that isn't a library fails Initialize, which moon image
 * an elongation picks, and the order in which EndFrame draws registered sorted drawables.
 */
#include "atmosphere/Atmosphere.h"
#include "atmosphere/BackendApi.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/Renderer.h"
#include "atmosphere/SkyDrawer.h"
#include "atmosphere/SortedDrawable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Welkin;

namespace {
const std::string kShippedResources = std::string(TESSARINE_SOURCE_DIR) + "/res/welkin";
const std::string kSmallModule = std::string(WELKIN_TEST_MODULE_DIR) + "/libWelkinOpenGL.so";
}  // namespace

// The test module exports only the frame's four calls: every drawing call then
// does nothing and reports failure, and the engine still runs its frames.
TEST(BackendModuleTest, MissingExportsAreNoOpsThatFail) {
    // Renderer is a singleton that keeps loaded modules, so a second LoadFile of the same path
    // returns the same table.
    const BackendApi* api = Renderer::Instance().LoadFile(kSmallModule);
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(Renderer::Instance().LoadFile(kSmallModule), api);  // opened once
    EXPECT_EQ(api->BoundCount(), 4);
    EXPECT_EQ(BackendApi::ExportCount(), 87);
    EXPECT_TRUE(api->HasSetContext());
    EXPECT_FALSE(api->HasDrawStrip());
    // Each unbound call returns its result type's zero: 0 for integer results and null for
    // pointers.
    EXPECT_EQ(api->DrawStrip(0, 4), 0);
    EXPECT_EQ(api->PushAllState(), 0);
    EXPECT_EQ(api->ReleaseContext(nullptr), 0);
    EXPECT_EQ(api->LoadShaderFromFile("Shaders/Sky.glsl", ""), nullptr);
    EXPECT_EQ(api->GetVertices(nullptr), nullptr);

    const std::filesystem::path previous = std::filesystem::current_path();
    // The back-end is looked up in the working directory, so the test moves there and restores the
    // old directory afterwards. Configuration is cleared because Initialize filled the shared
    // store.
    std::filesystem::current_path(WELKIN_TEST_MODULE_DIR);
    {
        Atmosphere a;
        ASSERT_EQ(a.Initialize(0, kShippedResources, true, nullptr), Atmosphere::kOk);
        ASSERT_NE(a.GetSkyDrawer(), nullptr);
        EXPECT_TRUE(a.BeginFrame(true, false, 0.0));
        EXPECT_TRUE(a.EndFrame(true, true));
        // Shader loading is unbound, so the sky drawer holds no sky shader, yet both frame calls
        // still succeed.
        EXPECT_FALSE(a.GetSkyDrawer()->HasSkyShader());
    }
    std::filesystem::current_path(previous);
    Configuration::Clear();
}

TEST(BackendModuleTest, AFileThatIsNoLibraryGivesError3) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("welkin-not-a-library-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // A file with the library's name but text content can't be loaded, so Initialize reports the
    // back-end as unavailable.
    std::ofstream(folder / "libWelkinOpenGL.so") << "not a shared library\n";
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        Atmosphere a;
        EXPECT_EQ(a.Initialize(0, kShippedResources, true, nullptr), Atmosphere::kBackendUnavailable);
        EXPECT_FALSE(a.IsInitialized());
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    Configuration::Clear();
}

TEST(BackendModuleTest, MoonImageFollowsTheElongation) {
    const double step = 6.2831853 / 30.0;
    struct Case {
        double elongation;
        int image;
    } cases[] = {{0.0, 1},          {step * 0.5, 1},  {step * 1.001, 2}, {M_PI, 16},
                 {step * 29.5, 30}, {6.2831853, 30},  {-0.01, 30},       {2 * M_PI + step * 3.5, 4}};
    // The step is a thirtieth of a full turn, and images run from 1 to 30. Half a step gives 1,
    // just past one step gives 2 and pi gives 16. A slightly negative value gives 30, and a turn
    // plus 3.5 steps gives 4.
    for (const Case& c : cases) EXPECT_EQ(SkyDrawer::MoonImageIndex(c.elongation), c.image) << c.elongation;
}

namespace {
// Records the order in which the end of the frame draws it.
class Marker : public SortedDrawable {
public:
    // log is a reference, so every marker appends to one shared vector in the order EndFrame draws
    // them; updates counts the lighting calls.
    Marker(Vector3 p, std::vector<int>& log, int id, bool sorted = true, bool culled = false)
        : position(p), log(log), id(id), sorted(sorted), culled(culled) {}
    bool IsSorted() const override { return sorted; }
    Vector3 GetPosition() const override { return position; }
    bool Cull(const Vector3&) override { return culled; }
    void Draw() override { log.push_back(id); }
    void UpdateLightingAndFading() override { ++updates; }
    Vector3 position;
    std::vector<int>& log;
    int id;
    bool sorted, culled;
    int updates = 0;
};
}  // namespace

// After the sun and moon, the frame draws what registered for sorting, the
// farthest from the camera first, skipping the culled and the unflagged.
TEST(BackendModuleTest, EndFrameDrawsSortedObjectsBackToFront) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(WELKIN_TEST_MODULE_DIR);
    {
        Atmosphere a;
        ASSERT_EQ(a.Initialize(0, kShippedResources, true, nullptr), Atmosphere::kOk);
        // Camera at (100, 0, 0), as the host's sky view hands it: translation first.
        const double camera[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 0, 0, 1};
        const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        a.SetCameraMatrix(camera);
        a.SetProjectionMatrix(identity);
        // The position is read from the translation row of the row-vector camera matrix.
        EXPECT_EQ(a.GetCameraPosition(), Vector3(100, 0, 0));
        std::vector<int> log;
        // Distances from the camera at (100, 0, 0): far is 600, middle 50 and near 10, so
        // back-to-front order is 2, 3, 1. Marker 4 is culled and marker 5 isn't sorted, so neither
        // is drawn.
        Marker near(Vector3(110, 0, 0), log, 1), far(Vector3(-500, 0, 0), log, 2), middle(Vector3(100, 50, 0), log, 3);
        Marker culled(Vector3(0, 0, 9000), log, 4, true, true), unsorted(Vector3(0, 0, 8000), log, 5, false);
        for (Marker* m : {&near, &far, &middle, &culled, &unsorted}) a.AddSortedDrawable(m);
        // A second registration of the same drawable is ignored, so near is drawn and updated only
        // once.
        a.AddSortedDrawable(&near);  // once only
        EXPECT_TRUE(a.EndFrame(true, true));
        EXPECT_EQ(log, (std::vector<int>{2, 3, 1}));
        EXPECT_EQ(near.updates, 1);
        // A culled drawable gets no lighting update as well as no draw.
        EXPECT_EQ(culled.updates, 0);
        log.clear();
        a.RemoveSortedDrawable(&far);
        EXPECT_TRUE(a.EndFrame(false, true));  // objects are drawn with the sun and moon
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(a.EndFrame(true, true));
        // With far removed, only middle and then near remain, still drawn back to front.
        EXPECT_EQ(log, (std::vector<int>{3, 1}));
    }
    std::filesystem::current_path(previous);
}
