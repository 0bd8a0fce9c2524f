// Models of the importer library's collection packed from the minimal
// description a new user writes (one model, nothing else) and opened in the
// real program: the placed home camera shows the model, not a black view
// from inside it or a speck clipped by the near plane.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ScreenCapture.h"
#include "TempDirectory.h"
#include "ViewerProcess.h"

namespace {

constexpr const char* kMainWindow = "Tessarine Viewer";
constexpr const char* kErrorCaption = "Tessarine";
// The view inside the frame at its first size on the test display: below
// the tool bar, above the status line, left of the tool panels.
constexpr int kViewX = 0, kViewY = 72, kViewWidth = 630, kViewHeight = 380;

struct Coverage {
    double covered = 0;      // share of the view's pixels that are not background
    int modelColours = 0;    // distinct colours on the model (quantised to 32 levels)
};

// The background is the colour of the view's top-left corner; a pixel is
// the model's when it differs from it clearly in any channel.
Coverage MeasureCoverage(const std::string& png) {
    static wxInitializer toolkit;
    wxInitAllImageHandlers();
    wxImage image;
    if (!image.LoadFile(png, wxBITMAP_TYPE_PNG)) return {};
    const int bx = kViewX + 4, by = kViewY + 4;
    const int br = image.GetRed(bx, by), bg = image.GetGreen(bx, by), bb = image.GetBlue(bx, by);
    long covered = 0, total = 0;
    std::set<int> colours;
    for (int y = kViewY; y < kViewY + kViewHeight && y < image.GetHeight(); ++y)
        for (int x = kViewX; x < kViewX + kViewWidth && x < image.GetWidth(); ++x) {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            ++total;
            if (std::abs(r - br) + std::abs(g - bg) + std::abs(b - bb) > 24) {
                ++covered;
                colours.insert(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
            }
        }
    Coverage c;
    c.covered = total ? double(covered) / double(total) : 0;
    c.modelColours = static_cast<int>(colours.size());
    return c;
}

struct Model {
    const char* name;     // of the screenshot
    const char* library;  // a furniture library, or "" for a file of the importer's collection
    const char* file;     // in the collection or the library
    int minimumColours;   // a textured model shows many colours, a plain one few
};

class PackedModelView : public ::testing::TestWithParam<Model> {};

TEST_P(PackedModelView, TheMinimalDescriptionOpensOntoTheModel) {
    const Model& model = GetParam();
    const std::string library = *model.library ? std::string("/usr/share/sweethome3d/furniture/") + model.library : "";
    const std::string file = library.empty() ? std::string("/usr/share/assimp/models/") + model.file : model.file;
    if (!std::filesystem::exists(library.empty() ? file : library)) GTEST_SKIP() << "model collection not installed";
    const std::string source =
        library.empty() ? "\"" + file + "\"" : R"({"library": ")" + library + R"(", "entry": ")" + file + "\"}";
    ViewerProcess viewer;
    TempDirectory dir;
    std::ofstream(dir / "scene.json") << R"({"models": {"Model": {"file": )" << source
                                      << R"(}}, "objectSets": [{"entities": [{"model": "Model"}]}]})";
    const std::string pack = std::string(TESSARINE_TOOLS_DIR) + "/tessarine-pack '" + (dir / "scene.json") + "' '" +
                             viewer.programDirectory() + "/Viewer.zts' 2> '" + (dir / "errors.txt") + "'";
    ASSERT_EQ(0, std::system(pack.c_str())) << RunCommand("cat '" + (dir / "errors.txt") + "'");

    viewer.Start();
    ASSERT_TRUE(viewer.WaitForWindow(kMainWindow));
    const std::string shot = std::string(TESSARINE_BINARY_DIR) + "/gui-packed-" + model.name + ".png";
    // Opening takes a while on a loaded machine: wait until the picture has
    // more than the loading message and stays the same for three seconds.
    Coverage coverage;
    int steady = 0;
    for (int attempt = 0; attempt < 90 && steady < 3; ++attempt) {
        sleep(1);
        ASSERT_TRUE(CaptureScreen(shot));
        const Coverage now = MeasureCoverage(shot);
        steady = now.covered > 0.05 && std::abs(now.covered - coverage.covered) < 0.002 ? steady + 1 : 0;
        coverage = now;
    }
    EXPECT_FALSE(viewer.WaitForWindow(kErrorCaption, 0)) << "the open reported an error";
    EXPECT_GT(coverage.covered, 0.05) << "the model is missing or a speck; see " << shot;
    EXPECT_LT(coverage.covered, 0.90) << "the camera is inside the model; see " << shot;
    EXPECT_GE(coverage.modelColours, model.minimumColours) << "not textured as it should be; see " << shot;
    EXPECT_EQ(viewer.Stop(), 0);
}

// An OBJ with its texture beside it (a furniture library's wall cabinet),
// a glTF with its picture beside it, an FBX that carries its texture
// inside, and a textured model that is mostly thin legs.
const Model kModels[] = {
    {"obj", "BlendSwap-CC-0.sh3f", "blendswap-cc-0/upperCabinet/upperCabinet.obj", 40},
    {"gltf", "", "glTF2/BoxTextured-glTF/BoxTextured.gltf", 40},
    {"fbx", "", "FBX/embedded_ascii/box.FBX", 40},
    {"sparse", "", "OBJ/spider.obj", 40},  // thin legs: framed by its geometry, not its box
};

INSTANTIATE_TEST_SUITE_P(Collection, PackedModelView, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<Model>& info) { return std::string(info.param.name); });

}  // namespace
