// The demo with the simulated sky: the engine draws the sky behind the house
// through its back-end module, and the house itself renders exactly as without
// the sky (the module leaves the engine's GL state as it found it).
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "ScreenCapture.h"
#include "TempDirectory.h"
#include "ViewerProcess.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kMainWindow = "Tessarine Viewer";
// The view's part of the screen, below the menu and tool bars.
constexpr int kX = 4, kY = 80, kW = 620, kH = 370;

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

Image Read(const std::string& path) {
    Image image;
    FIBITMAP* b = FreeImage_Load(FIF_PNG, path.c_str(), 0);
    if (!b) return image;
    FIBITMAP* c = FreeImage_ConvertTo24Bits(b);
    FreeImage_Unload(b);
    image.width = static_cast<int>(FreeImage_GetWidth(c));
    image.height = static_cast<int>(FreeImage_GetHeight(c));
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(c, image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            unsigned char* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
            p[0] = row[x * 3 + FI_RGBA_RED], p[1] = row[x * 3 + FI_RGBA_GREEN], p[2] = row[x * 3 + FI_RGBA_BLUE];
        }
    }
    FreeImage_Unload(c);
    return image;
}

double blueSky(long blue, long all) { return all > 0 ? double(blue) / all : 0.0; }

// The demo package with the background switched to the simulated sky or off.
// The sun light follows the sky's sun in one and the program's own sun in the
// other, so both run with the lights off (shadow mode 3, even ambient light):
// what is compared is only whether the sky's drawing disturbs the house's.
std::string DemoPackage(const TempDirectory& folder, bool simulation) {
    const std::string unpacked = folder / (simulation ? "sky" : "plain");
    const std::string package = unpacked + ".zts";
    RunCommand("mkdir -p '" + unpacked + "' && cd '" + unpacked + "' && unzip -q -o '" +
               std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts' && sed -i -e 's/^BackgroundSimulation=.*/" +
               "BackgroundSimulation=" + (simulation ? "1" : "0") + "/' -e 's/^RenderingMode=.*/RenderingMode=3/' " +
               "main.cfg && zip -q -r '" + package + "' .");
    return package;
}

// Starts the viewer with the back-end module beside it and captures the view
// once the house has been drawn.
// `withoutSkyBoxes`: the program folder's resources lack the sky boxes, so
// that the sky-box mode leaves the viewport's black background.
std::string Shoot(const std::string& package, const std::string& shot, bool withoutSkyBoxes = false) {
    ViewerProcess viewer;
    if (withoutSkyBoxes) {
        const fs::path res = fs::path(viewer.programDirectory()) / "res";
        const fs::path built = fs::read_symlink(res);
        fs::remove(res);
        fs::create_directory(res);
        for (const fs::directory_entry& entry : fs::directory_iterator(built))
            if (entry.path().filename() != "skybox") fs::create_symlink(entry.path(), res / entry.path().filename());
    }
    fs::copy_file(package, viewer.programDirectory() + "/Viewer.zts");
    fs::copy_file(std::string(TESSARINE_VIEWER_DIR) + "/libWelkinOpenGL.so",
                  viewer.programDirectory() + "/libWelkinOpenGL.so");
    viewer.Start();
    if (!viewer.WaitForWindow(kMainWindow)) return "no main window";
    ScreenStats stats;
    for (int attempt = 0; attempt < 60; ++attempt) {
        sleep(1);
        if (!CaptureScreen(shot)) return "no screen capture";
        stats = AnalyseImage(shot, kX, kY, kW, kH);
        if (stats.distinctColours > 60) break;
    }
    // A few more frames so that both runs show the settled view.
    sleep(3);
    if (!CaptureScreen(shot)) return "no screen capture";
    if (viewer.Stop() != 0) return "the viewer did not stop cleanly";
    return "";
}
}  // namespace

TEST(SkyView, SkyAppearsBehindTheHouseWhichRendersUnchanged) {
    TempDirectory folder;
    const std::string skyImage = std::string(TESSARINE_BINARY_DIR) + "/gui-sky-view.png";
    const std::string plainImage = std::string(TESSARINE_BINARY_DIR) + "/gui-plain-view.png";
    ASSERT_EQ(Shoot(DemoPackage(folder, true), skyImage), "");
    ASSERT_EQ(Shoot(DemoPackage(folder, false), plainImage, true), "");
    const Image skyShot = Read(skyImage), plain = Read(plainImage);
    ASSERT_GT(skyShot.width, kX + kW);
    ASSERT_EQ(skyShot.width, plain.width);

    // Without the sky the background is the viewport's black; there the sky
    // must now be, blue in the upper part of the view. Elsewhere (the house)
    // nothing may change, apart from the anti-aliased silhouette, which blends
    // with what lies behind it.
    auto black = [&](int x, int y) {
        const unsigned char* p = plain.At(x, y);
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    };
    long background = 0, sky = 0, upper = 0, blueUpper = 0, house = 0, houseChanged = 0;
    double houseDifference = 0.0;
    for (int y = kY; y < kY + kH; ++y)
        for (int x = kX; x < kX + kW; ++x) {
            const unsigned char* p = plain.At(x, y);
            const unsigned char* s = skyShot.At(x, y);
            if (black(x, y)) {
                ++background;
                if (s[0] + s[1] + s[2] > 300) ++sky;
                if (y < kY + kH / 4) {
                    ++upper;
                    if (s[2] > s[0] + 10) ++blueUpper;
                }
                continue;
            }
            bool edge = false;
            for (int dy = -2; dy <= 2 && !edge; ++dy)
                for (int dx = -2; dx <= 2 && !edge; ++dx) edge = black(x + dx, y + dy);
            if (edge) continue;
            ++house;
            const int d = std::abs(p[0] - s[0]) + std::abs(p[1] - s[1]) + std::abs(p[2] - s[2]);
            houseDifference += d;
            if (d > 24) ++houseChanged;
        }
    ASSERT_GT(background, kW * kH / 20) << "the plain view shows no background to compare";
    ASSERT_GT(house, kW * kH / 10) << "the plain view shows no house";
    EXPECT_GT(sky, background * 95 / 100) << "the sky is missing behind the house";
    EXPECT_GT(blueSky(blueUpper, upper), 0.9) << "the daylight sky above is not blue";
    EXPECT_LT(houseDifference / house, 2.0) << "the house renders differently with the sky";
    EXPECT_LT(houseChanged, house / 200) << "the house renders differently with the sky";
}
