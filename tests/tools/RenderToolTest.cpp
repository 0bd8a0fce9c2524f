// tessarine-render as its users run it, without a display: it starts its own
// X server, renders the viewer's pictures, and refuses bad requests with a
// message that names what is wrong, leaving no partial image behind.
#include "CommandRun.h"
#include "TempDirectory.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
    EXPECT_EQ(FilesIn(dir / "study").size(), 7u);  // and the manifest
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

// The only picture a run left in `folder` (beside its manifest), as grey levels.
Grey OnlyPicture(const std::string& folder) {
    std::set<std::string> files = FilesIn(folder);
    files.erase("manifest.json");
    if (files.size() != 1) return Grey();
    return Read(folder + "/" + *files.begin());
}

// A model cut into chunks looks as it did whole: the same site packed by the
// packer before chunks existed (a fixture, one mesh) and packed now in chunks
// of at most 1000 triangles gives the same picture from the same view; and
// the old package opens and draws as it always did.
TEST(RenderTool, AModelCutIntoChunksLooksAsTheOldPackageOfOneMesh) {
    TempDirectory dir;
    const std::string fixtures = std::string(TESSARINE_SOURCE_DIR) + "/tests/tools/fixtures/chunks";
    const CommandRun packed = RunCommand(std::string(TESSARINE_TOOLS_DIR) + "/tessarine-pack " + fixtures +
                                             "/site.json " + (dir / "chunked.zts") + " --chunk-triangles 1000",
                                         dir / "pack-errors.txt");
    ASSERT_EQ(packed.exitCode, 0) << packed.errors;
    const ToolRun before = Render(dir, fixtures + "/before-chunks.zts --preset Above --size 320x240 --out before");
    ASSERT_EQ(before.exitCode, 0) << before.errors;
    const ToolRun after = Render(dir, (dir / "chunked.zts") + " --preset Above --size 320x240 --out after");
    ASSERT_EQ(after.exitCode, 0) << after.errors;
    const Grey whole = OnlyPicture(dir / "before"), chunked = OnlyPicture(dir / "after");
    ASSERT_EQ(whole.width, 320);
    ASSERT_EQ(chunked.width, 320);
    ASSERT_EQ(whole.level.size(), chunked.level.size());
    // The picture shows the site (ground and rooms in several shades), not an empty view.
    std::set<int> shades;
    for (double level : whole.level) shades.insert(int(level * 32));
    EXPECT_GT(shades.size(), 8u);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < whole.level.size(); ++i)
        if (std::abs(whole.level[i] - chunked.level[i]) > 16.0 / 255) ++differing;
    EXPECT_LE(differing, whole.level.size() / 500) << differing << " pixels differ";
}

namespace {
std::string Cloudy() { return TESSARINE_CLOUDY_TOUR_PACKAGE; }

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json Manifest(const std::string& path) {
    std::ifstream in(path);
    nlohmann::json j;
    try {
        in >> j;
    } catch (const std::exception&) {
        return nlohmann::json();
    }
    return j;
}

// Every image of two folders byte for byte; the manifests are left out.
void ExpectSameImages(const std::string& a, const std::string& b, std::size_t count) {
    std::set<std::string> images;
    for (const std::string& name : FilesIn(a))
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) images.insert(name);
    ASSERT_EQ(images.size(), count) << a;
    for (const std::string& name : images) {
        const std::string x = Bytes(a + "/" + name), y = Bytes(b + "/" + name);
        ASSERT_FALSE(x.empty()) << name;
        EXPECT_TRUE(x == y) << name << " differs between " << a << " and " << b;
    }
}
}  // namespace

// A tour under a cloudy sky rendered whole, and again as two slices in two
// processes side by side through GNU parallel, as a farm runs it: every
// image comes out byte for byte the same, the clouds included, and the
// slices' manifests merge into the whole job's, with its contact sheet.
TEST(RenderTool, SlicesThroughParallelGiveTheWholeRunByteForByte) {
    TempDirectory dir;
    // "Round the box" by its number: parallel hands the command to a shell of its own.
    const std::string job = Cloudy() + " --preset 2 --fps 5 --size 160x90";
    const ToolRun whole = Render(dir, job + " --out whole");
    ASSERT_EQ(whole.exitCode, 0) << whole.errors;
    EXPECT_NE(whole.errors.find("11 images written, 0 failed"), std::string::npos) << whole.errors;
    const ToolRun parts = RunCommand("cd " + dir.path() + " && parallel --halt now,fail=1 -j2 env -u DISPLAY " +
                                         TESSARINE_TOOLS_DIR + "/tessarine-render " + job +
                                         " --out parts --frames {} ::: 0:4 5:99",
                                     dir / "parallel.txt");
    ASSERT_EQ(parts.exitCode, 0) << parts.errors;
    ExpectSameImages(dir / "whole", dir / "parts", 11);
    // The clouds are in the picture: the sky over the box is far from even.
    const Grey sky = Read(dir / "whole/Round_the_box-00005.png");
    ASSERT_EQ(sky.width, 160);
    double mean = 0, spread = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 160; ++x) mean += sky.At(x, y);
    mean /= 30 * 160;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 160; ++x) spread += (sky.At(x, y) - mean) * (sky.At(x, y) - mean);
    EXPECT_GT(mean, 0.1) << "the sky is black";
    EXPECT_GT(std::sqrt(spread / (30 * 160)), 0.03) << "no clouds in the sky";

    // Each slice's manifest tells what it holds; merged they are the job.
    const nlohmann::json first = Manifest(dir / "parts/manifest-00000-00004.json");
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["jobImages"], 11);
    EXPECT_EQ(first["written"], 5);
    ASSERT_EQ(first["images"].size(), 5u);
    const nlohmann::json& image = first["images"][3];
    EXPECT_EQ(image["file"], "Round_the_box-00003.png");
    EXPECT_EQ(image["frame"], 3);
    EXPECT_DOUBLE_EQ(image["time"].get<double>(), 0.6);
    EXPECT_DOUBLE_EQ(image["weatherSeconds"].get<double>(), 0.6);
    EXPECT_EQ(image["preset"], "Round the box");
    EXPECT_EQ(image["seed"], 1);
    EXPECT_EQ(image["status"], "written");
    ASSERT_TRUE(image.contains("sunAltitude"));
    EXPECT_GT(image["sunAltitude"].get<double>(), -90.0);
    EXPECT_LT(image["sunAzimuth"].get<double>(), 360.0);
    const ToolRun merged = RunCommand("cd " + dir.path() + " && " + TESSARINE_TOOLS_DIR +
                                          "/tessarine-render --merge parts/manifest-00000-00004.json "
                                          "parts/manifest-00005-00099.json --manifest all.json --sheet sheet.png",
                                      dir / "merge.txt");
    ASSERT_EQ(merged.exitCode, 0) << merged.errors;
    const nlohmann::json all = Manifest(dir / "all.json");
    ASSERT_TRUE(all.is_object());
    EXPECT_EQ(all["written"], 11);
    EXPECT_EQ(all["images"][10]["file"], "parts/Round_the_box-00010.png");
    EXPECT_GT(Read(dir / "sheet.png").width, 160 * 2);
    // Half the job's manifests: the merge names what is missing and fails.
    const ToolRun half = RunCommand("cd " + dir.path() + " && " + TESSARINE_TOOLS_DIR +
                                        "/tessarine-render --merge parts/manifest-00000-00004.json --manifest half.json",
                                    dir / "half.txt");
    EXPECT_NE(half.exitCode, 0);
    EXPECT_NE(half.errors.find("6 not rendered"), std::string::npos) << half.errors;
}

// The same sun study under the same clouds twice: the same bytes. Another
// seed gives other clouds.
TEST(RenderTool, ASunStudyRepeatsByteForByte) {
    TempDirectory dir;
    const std::string job = Cloudy() + " --preset \"Up at the clouds\" --sun-study 2027-06-21 --hours 10:14:2 --size 160x90";
    for (const char* out : {"first", "second"}) {
        const ToolRun run = Render(dir, job + " --out " + out);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
    }
    ExpectSameImages(dir / "first", dir / "second", 3);
    ASSERT_EQ(Render(dir, job + " --seed 2 --out other").exitCode, 0);
    EXPECT_NE(Bytes(dir / "first/Up_at_the_clouds-2027-06-21-1000.png"),
              Bytes(dir / "other/Up_at_the_clouds-2027-06-21-1000.png"));
}

// A frame the player refuses fails its image with a message naming it; the
// job says what it wrote and failed, and exits with an error.
TEST(RenderTool, ARefusedMomentFailsItsImageNamingTheFrame) {
    TempDirectory dir;
    const ToolRun run = Render(dir, Cloudy() + " --preset \"No frames\" --size 64x64 --out out");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("frame 0 of \"No frames\""), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("0 images written, 1 failed"), std::string::npos) << run.errors;
    EXPECT_EQ(Manifest(dir / "out/manifest.json")["images"][0]["status"], "failed");
}

// An image that cannot be written (a folder stands where it goes) fails;
// with --keep-going the rest are rendered.
TEST(RenderTool, KeepGoingRendersTheRestAfterAFailedImage) {
    TempDirectory dir;
    const std::string job = Cloudy() + " --preset \"Up at the clouds\" --sun-study 2027-06-21 --hours 8:16:2 --size 64x64";
    for (const char* out : {"stop", "on"}) {
        fs::create_directories(dir / (std::string(out) + "/Up_at_the_clouds-2027-06-21-1000.png/in-the-way"));
    }
    const ToolRun on = Render(dir, job + " --out on --keep-going");
    EXPECT_NE(on.exitCode, 0);
    EXPECT_NE(on.errors.find("Up_at_the_clouds-2027-06-21-1000.png"), std::string::npos) << on.errors;
    EXPECT_NE(on.errors.find("4 images written, 1 failed"), std::string::npos) << on.errors;
    EXPECT_TRUE(fs::exists(dir / "on/Up_at_the_clouds-2027-06-21-1600.png"));
    // Without it the job stops once the failure is known (the writer works
    // beside the drawing, so an image or two may have been drawn meanwhile).
    const ToolRun stop = Render(dir, job + " --out stop");
    EXPECT_NE(stop.exitCode, 0);
    EXPECT_NE(stop.errors.find(" written, 1 failed"), std::string::npos) << stop.errors;
}

// A job that stops making progress ends: here every step is given a
// thousandth of a second, which nothing meets.
TEST(RenderTool, TheWatchdogEndsAJobThatTakesTooLong) {
    TempDirectory dir;
    const ToolRun run = Render(dir, Cloudy() + " --preset \"Round the box\" --fps 5 --size 64x64 --out out --timeout 0.001");
    EXPECT_EQ(run.exitCode, 3) << run.errors;
    EXPECT_NE(run.errors.find("took longer than"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("--timeout"), std::string::npos) << run.errors;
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
    EXPECT_EQ(FilesIn(dir / "views").size(), 6u);  // and the manifest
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
    ASSERT_EQ(FilesIn(dir / "study").size(), 5u);  // and the manifest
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
