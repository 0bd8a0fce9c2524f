// tessarine-render as its users run it, without a display: it starts its own
// X server, renders the viewer's pictures, and refuses bad requests with a
// message that names what is wrong, leaving no partial image behind.
#include "CommandRun.h"
#include "TempDirectory.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {
using ToolRun = CommandRun;

ToolRun Render(const TempDirectory& dir, const std::string& arguments) {
    return RunCommand("cd " + dir.path() + " && env -u DISPLAY " + TESSARINE_TOOLS_DIR + "/tessarine-render " + arguments,
                      dir / "stderr.txt");
}

std::string Demo() { return std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts"; }

std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) names.insert(entry.path().filename().string());
    return names;
}

// Grey levels of an image, rows top-down.
struct Grey {
    int width = 0, height = 0;
    std::vector<double> level;
    double At(int x, int y) const { return level[static_cast<std::size_t>(y) * width + x]; }
};

Grey Read(const std::string& path) {
    Grey g;
    FIBITMAP* loaded = FreeImage_Load(FreeImage_GetFileType(path.c_str()), path.c_str());
    if (!loaded) return g;
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(loaded);
    FreeImage_Unload(loaded);
    g.width = static_cast<int>(FreeImage_GetWidth(rgb));
    g.height = static_cast<int>(FreeImage_GetHeight(rgb));
    for (int y = 0; y < g.height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(rgb, g.height - 1 - y);
        for (int x = 0; x < g.width; ++x)
            g.level.push_back((0.2126 * row[x * 3 + FI_RGBA_RED] + 0.7152 * row[x * 3 + FI_RGBA_GREEN] +
                               0.0722 * row[x * 3 + FI_RGBA_BLUE]) / 255.0);
    }
    FreeImage_Unload(rgb);
    return g;
}
}  // namespace

// A box on the ground seen from above through a day: the shadow falls west in
// the morning and east in the afternoon, and is longer at the winter noon.
TEST(RenderTool, SunStudyShadowsFollowTheHoursAndTheSeasons) {
    TempDirectory dir;
    const ToolRun run = Render(dir, std::string(TESSARINE_SUN_STUDY_PACKAGE) +
                                        " --preset \"From above\" --sun-study 2027-06-21,2027-12-21 --hours 9:15:3"
                                        " --size 240x240 --out study --sheet sheet.png");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(FilesIn(dir / "study").size(), 6u);
    // The ground fills the middle of the picture; the shadow is what is much
    // darker than the ground's typical level there.
    struct Shadow {
        double centroidX = 0;
        int pixels = 0;
    };
    auto shadowOf = [&](const std::string& name) {
        const Grey g = Read(dir / ("study/From_above-" + name + ".png"));
        Shadow s;
        if (g.level.empty()) return s;
        std::vector<double> ground;
        for (int y = 70; y < 170; ++y)
            for (int x = 70; x < 170; ++x) ground.push_back(g.At(x, y));
        std::nth_element(ground.begin(), ground.begin() + ground.size() / 2, ground.end());
        const double typical = ground[ground.size() / 2];
        double sumX = 0;
        for (int y = 62; y < 178; ++y)
            for (int x = 62; x < 178; ++x)
                if (g.At(x, y) < typical * 0.7) sumX += x, ++s.pixels;
        s.centroidX = s.pixels ? sumX / s.pixels : 0;
        return s;
    };
    const Shadow morning = shadowOf("2027-06-21-0900"), summerNoon = shadowOf("2027-06-21-1200"),
                 afternoon = shadowOf("2027-06-21-1500"), winterNoon = shadowOf("2027-12-21-1200");
    ASSERT_GT(morning.pixels, 20);
    ASSERT_GT(afternoon.pixels, 20);
    EXPECT_LT(morning.centroidX, 120 - 2);    // west of the box
    EXPECT_GT(afternoon.centroidX, 120 + 2);  // east of it
    EXPECT_GT(winterNoon.pixels, summerNoon.pixels * 2);
    // The sheet holds the six pictures with their captions.
    const Grey sheet = Read(dir / "sheet.png");
    EXPECT_GT(sheet.width, 240 * 2);
    EXPECT_GT(sheet.height, 240 * 2);
}

// Two slices of a tour give exactly the files, and the pictures, of one whole run.
TEST(RenderTool, SlicesTogetherGiveTheFilesOfTheWholeRun) {
    TempDirectory dir;
    const std::string job = Demo() + " --preset \"Around the house\" --fps 0.5 --size 160x90";
    ASSERT_EQ(Render(dir, job + " --out whole").exitCode, 0);
    ASSERT_EQ(Render(dir, job + " --out parts --frames 0:5").exitCode, 0);
    const ToolRun second = Render(dir, job + " --out parts --frames 6:99");
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    const std::set<std::string> whole = FilesIn(dir / "whole");
    ASSERT_EQ(whole.size(), 13u);  // 24 seconds at one frame every two
    EXPECT_EQ(FilesIn(dir / "parts"), whole);
    for (const char* name : {"Around_the_house-00000.png", "Around_the_house-00007.png", "Around_the_house-00012.png"}) {
        const Grey a = Read(dir / (std::string("whole/") + name)), b = Read(dir / (std::string("parts/") + name));
        ASSERT_EQ(a.level.size(), b.level.size()) << name;
        double difference = 0, mean = 0;
        for (std::size_t i = 0; i < a.level.size(); ++i) difference += std::fabs(a.level[i] - b.level[i]), mean += a.level[i];
        EXPECT_LT(difference / a.level.size(), 0.01) << name;
        EXPECT_GT(mean / a.level.size(), 0.1) << name << " is black";
    }
}

TEST(RenderTool, BadRequestsAreRefusedNamingWhatIsWrong) {
    TempDirectory dir;
    std::ofstream(dir / "broken.zts") << "not a package";
    std::ofstream(dir / "a-file") << "x";
    const struct {
        std::string arguments;
        const char* named;
    } cases[] = {
        {Demo() + " --preset Attic --out out", "\"Attic\""},
        {Demo() + " --preset 1 --size 1x1 --out out", "--size"},
        {Demo() + " --preset 1 --size 100000x100 --out out", "--size"},
        {Demo() + " --preset 1 --sun-study 2027-02-30 --hours 8:9:1 --out out", "2027-02-30"},
        {Demo() + " --preset 1 --out a-file/out", "a-file/out"},
        {"broken.zts --preset 1 --out out", "broken.zts"},
        {"missing.zts --preset 1 --out out", "missing.zts"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Render(dir, c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.arguments;
        EXPECT_NE(run.errors.find(c.named), std::string::npos) << c.arguments << "\n" << run.errors;
        EXPECT_TRUE(FilesIn(dir / "out").empty()) << c.arguments;
    }
}

// Every view of the demo with its sheet; the sky stands the right way up in
// the pictures (blue overhead, warmer at the horizon), as on the screen.
TEST(RenderTool, AllViewsWithTheSkyTheRightWayUp) {
    TempDirectory dir;
    const ToolRun run = Render(dir, Demo() + " --all-views --size 320x180 --out views --sheet sheet.png");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(FilesIn(dir / "views").size(), 5u);
    FIBITMAP* loaded = FreeImage_Load(FIF_PNG, (dir / "views/Garden_side.png").c_str());
    ASSERT_NE(loaded, nullptr);
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(loaded);
    FreeImage_Unload(loaded);
    RGBQUAD top{}, horizon{};
    FreeImage_GetPixelColor(rgb, 160, 179, &top);  // FreeImage counts rows from the bottom
    FreeImage_GetPixelColor(rgb, 5, 180 - 100, &horizon);
    FreeImage_Unload(rgb);
    EXPECT_GT(top.rgbBlue, top.rgbRed + 20);
    EXPECT_GT(horizon.rgbRed + 0, top.rgbRed + 0);
    EXPECT_GT(Read(dir / "sheet.png").width, 320);
}

// A winter evening on the demo, whose sky is simulated: each picture is lit
// by its own moment. The sun sets before 17:00 on 21 December there, so the
// house at 18:00 is as dark as at 20:00, not lit by the sun of the picture
// before (the sky places its sun only when it draws).
TEST(RenderTool, SunStudyLightsEachMomentWithItsOwnSun) {
    TempDirectory dir;
    const ToolRun run = Render(dir, Demo() + " --preset \"Garden side\" --sun-study 2027-12-21 --hours 14:20:2"
                                             " --size 320x180 --out study");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(FilesIn(dir / "study").size(), 4u);
    // The house fills the lower middle of the view.
    auto house = [&](const std::string& hour) {
        const Grey g = Read(dir / ("study/Garden_side-2027-12-21-" + hour + ".png"));
        double sum = 0;
        int count = 0;
        for (int y = 90; y < 170; ++y)
            for (int x = 80; x < 240; ++x, ++count) sum += g.At(x, y);
        return count ? sum / count : 0.0;
    };
    const double afternoon = house("1400"), dusk = house("1600"), evening = house("1800"), night = house("2000");
    std::printf("house grey at 14:00 %.3f, 16:00 %.3f, 18:00 %.3f, 20:00 %.3f\n", afternoon, dusk, evening, night);
    EXPECT_GT(afternoon, night * 2) << "the afternoon is not lit";
    EXPECT_NEAR(evening, night, 0.05) << "18:00 is lit by another moment's sun";
    EXPECT_LT(evening, afternoon / 2);
}
