// The job of tessarine-render planned without a display: the command line,
// the list of images with their names and captions, slices, the contact
// sheet's grid and the progress line.
#include "CommaLocale.h"
#include "ContactSheetLayout.h"
#include "ProgressLine.h"
#include "RenderJobPlan.h"
#include "RenderRequest.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace {
std::vector<PresetSummary> DemoPresets() {
    return {{"Entrance", false, 0.0}, {"Living room", false, 0.0}, {"Tour", true, 2.0}, {"../etc/passwd", false, 0.0}};
}

RenderRequest Parsed(const std::vector<std::string>& args) {
    RenderRequest request;
    std::string error;
    EXPECT_TRUE(RenderCommandLine::Parse(args, request, error)) << error;
    return request;
}

std::vector<RenderJobItem> Planned(const RenderRequest& request) {
    std::vector<RenderJobItem> items;
    std::string error;
    EXPECT_TRUE(RenderJobPlan::Build(request, DemoPresets(), items, error)) << error;
    return items;
}
}  // namespace

TEST(RenderCommandLineTest, ReadsEveryOption) {
    const RenderRequest r = Parsed({"house.zts", "--preset", "Tour", "--fps", "12.5", "--size", "640x360", "--format",
                                    "jpg", "--out", "frames", "--frames", "3:7", "--sheet", "sheet.png"});
    EXPECT_EQ(r.package, "house.zts");
    EXPECT_EQ(r.preset, "Tour");
    EXPECT_DOUBLE_EQ(r.framesPerSecond, 12.5);
    EXPECT_EQ(r.width, 640);
    EXPECT_EQ(r.height, 360);
    EXPECT_EQ(r.format, RenderImageFormat::kJpg);
    EXPECT_EQ(r.outputFolder, "frames");
    EXPECT_TRUE(r.sliced);
    EXPECT_EQ(r.firstImage, 3);
    EXPECT_EQ(r.lastImage, 7);
    EXPECT_EQ(r.sheet, "sheet.png");

    const RenderRequest s = Parsed({"--sun-study", "2027-03-20,2027-06-21,2024-02-29", "--hours", "8:18:0.5",
                                    "--preset", "1", "house.zts"});
    ASSERT_EQ(s.dates.size(), 3u);
    EXPECT_EQ(s.dates[1].month, 6);
    EXPECT_EQ(s.dates[2].day, 29);
    EXPECT_DOUBLE_EQ(s.hourStep, 0.5);
}

TEST(RenderCommandLineTest, RefusesBadInputNamingTheOption) {
    const struct {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"--preset", "1"}, "no package"},
        {{"a.zts"}, "--preset"},
        {{"a.zts", "--preset", "1", "--all-views"}, "--preset"},
        {{"a.zts", "--preset", "1", "--size", "1x1"}, "--size"},
        {{"a.zts", "--preset", "1", "--size", "640"}, "--size"},
        {{"a.zts", "--preset", "1", "--size", "-640x480"}, "--size"},
        {{"a.zts", "--preset", "1", "--format", "tiff"}, "--format"},
        {{"a.zts", "--preset", "1", "--frames", "9:3"}, "--frames"},
        {{"a.zts", "--preset", "1", "--frames", "-1:3"}, "--frames"},
        {{"a.zts", "--preset", "1", "--fps", "0"}, "--fps"},
        {{"a.zts", "--preset", "1", "--fps", "nan"}, "--fps"},
        {{"a.zts", "--preset", "1", "--sun-study", "2027-02-29", "--hours", "8:9:1"}, "2027-02-29"},
        {{"a.zts", "--preset", "1", "--sun-study", "2027-3-20", "--hours", "8:9:1"}, "--sun-study"},
        {{"a.zts", "--preset", "1", "--sun-study", "2027-03-20"}, "--hours"},
        {{"a.zts", "--preset", "1", "--hours", "8:9:1"}, "--sun-study"},
        {{"a.zts", "--preset", "1", "--sun-study", "2027-03-20", "--hours", "18:8:1"}, "--hours"},
        {{"a.zts", "--preset", "1", "--sun-study", "2027-03-20", "--hours", "8:18:0"}, "--hours"},
        {{"a.zts", "--preset", "1", "--sun-study", "2027-03-20", "--hours", "8:25:1"}, "--hours"},
        {{"a.zts", "--all-views", "--sun-study", "2027-03-20", "--hours", "8:9:1"}, "--preset"},
        {{"a.zts", "--preset", "1", "--sheet", "sheet.jpg"}, "--sheet"},
        {{"a.zts", "--preset", "1", "--colour", "red"}, "--colour"},
        {{"a.zts", "b.zts", "--preset", "1"}, "b.zts"},
        {{"a.zts", "--preset"}, "--preset"},
    };
    for (const auto& c : cases) {
        RenderRequest request;
        std::string error;
        EXPECT_FALSE(RenderCommandLine::Parse(c.args, request, error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST(RenderCommandLineTest, NumbersUseTheClassicPointWhateverTheLocale) {
    RenderRequest r;
    {
        ScopedCommaLocale comma;
        if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma";
        r = Parsed({"a.zts", "--preset", "1", "--fps", "12.5", "--sun-study", "2027-03-20", "--hours", "8.5:9:0.25"});
    }
    EXPECT_DOUBLE_EQ(r.framesPerSecond, 12.5);
    EXPECT_DOUBLE_EQ(r.firstHour, 8.5);
    EXPECT_DOUBLE_EQ(r.hourStep, 0.25);
}

TEST(RenderJobPlanTest, ViewsAnimationsAndSunStudiesGivePredictableNames) {
    const std::vector<RenderJobItem> views = Planned(Parsed({"a.zts", "--all-views"}));
    ASSERT_EQ(views.size(), 3u);  // the tour is no view
    EXPECT_EQ(views[0].fileName, "Entrance.png");
    EXPECT_EQ(views[1].fileName, "Living_room.png");
    EXPECT_EQ(views[1].caption, "Living room");
    EXPECT_EQ(views[2].fileName, "_etc_passwd.png");  // never a path

    // Two seconds at 4 frames a second: frames at 0, 0.25 … 2.0.
    const std::vector<RenderJobItem> tour = Planned(Parsed({"a.zts", "--preset", "Tour", "--fps", "4"}));
    ASSERT_EQ(tour.size(), 9u);
    EXPECT_EQ(tour[0].fileName, "Tour-00000.png");
    EXPECT_EQ(tour[8].fileName, "Tour-00008.png");
    EXPECT_DOUBLE_EQ(tour[8].time, 2.0);

    const std::vector<RenderJobItem> study =
        Planned(Parsed({"a.zts", "--preset", "2", "--sun-study", "2027-03-20,2027-12-21", "--hours", "8:9:0.5", "--format", "bmp"}));
    ASSERT_EQ(study.size(), 6u);
    EXPECT_EQ(study[0].fileName, "Living_room-2027-03-20-0800.bmp");
    EXPECT_EQ(study[1].fileName, "Living_room-2027-03-20-0830.bmp");
    EXPECT_EQ(study[5].fileName, "Living_room-2027-12-21-0900.bmp");
    EXPECT_EQ(study[4].caption, "2027-12-21 08:30  Living room");
    EXPECT_EQ(study[4].preset, 1u);
}

// The playing time comes from the package: one past any sensible length is
// refused with the preset and the count named, not cast into a frame count.
TEST(RenderJobPlanTest, AnAnimationTooLongToRenderIsRefusedNamingItsImageCount) {
    struct Case {
        double duration;
        const char* named;
    } cases[] = {
        {40000.1, "1000003 images"},  // at 25 frames a second
        {1e300, "images (the limit is 1000000)"},
        {std::numeric_limits<double>::infinity(), "endless images"},
    };
    for (const Case& c : cases) {
        const std::vector<PresetSummary> presets = {{"Long tour", true, c.duration}};
        std::vector<RenderJobItem> items;
        std::string error;
        EXPECT_FALSE(RenderJobPlan::Build(Parsed({"a.zts", "--preset", "1"}), presets, items, error)) << c.duration;
        EXPECT_NE(error.find("\"Long tour\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_TRUE(items.empty());
    }
    std::vector<RenderJobItem> items;
    std::string error;
    EXPECT_TRUE(RenderJobPlan::Build(Parsed({"a.zts", "--preset", "1", "--fps", "1"}), {{"Short", true, 99.0}}, items, error))
        << error;
    EXPECT_EQ(items.size(), 100u);
}

TEST(RenderJobPlanTest, PresetsAreFoundByNameThenNumber) {
    std::vector<PresetSummary> presets = {{"2", false, 0.0}, {"Hall", false, 0.0}};
    EXPECT_EQ(RenderJobPlan::FindPreset("2", presets), 0);  // the name wins over the number
    EXPECT_EQ(RenderJobPlan::FindPreset("Hall", presets), 1);
    EXPECT_EQ(RenderJobPlan::FindPreset("1", presets), 0);
    EXPECT_EQ(RenderJobPlan::FindPreset("3", presets), -1);
    EXPECT_EQ(RenderJobPlan::FindPreset("0", presets), -1);
    EXPECT_EQ(RenderJobPlan::FindPreset("hall", presets), -1);

    std::vector<RenderJobItem> items;
    std::string error;
    EXPECT_FALSE(RenderJobPlan::Build(Parsed({"a.zts", "--preset", "Attic"}), DemoPresets(), items, error));
    EXPECT_NE(error.find("\"Attic\""), std::string::npos) << error;
    EXPECT_NE(error.find("a.zts"), std::string::npos) << error;
    EXPECT_NE(error.find("\"Living room\""), std::string::npos) << error;  // what there is instead
    EXPECT_FALSE(RenderJobPlan::Build(Parsed({"a.zts", "--preset", "Tour", "--sun-study", "2027-03-20", "--hours", "8:9:1"}),
                                      DemoPresets(), items, error));
    EXPECT_NE(error.find("animation"), std::string::npos) << error;
}

TEST(RenderJobPlanTest, NamesNeverCollideOrLeaveTheFolder) {
    const std::vector<PresetSummary> presets = {{"Room 1", false, 0}, {"Room?1", false, 0}, {"..", false, 0},
                                                {"", false, 0}, {"Room_1", false, 0}};
    std::vector<RenderJobItem> items;
    std::string error;
    ASSERT_TRUE(RenderJobPlan::Build(Parsed({"a.zts", "--all-views"}), presets, items, error)) << error;
    std::set<std::string> names;
    for (const RenderJobItem& item : items) {
        names.insert(item.fileName);
        EXPECT_EQ(item.fileName.find('/'), std::string::npos);
        EXPECT_NE(item.fileName.front(), '.');
    }
    EXPECT_EQ(names.size(), items.size());
    EXPECT_EQ(items[0].fileName, "Room_1.png");
    EXPECT_EQ(items[1].fileName, "Room_1-1.png");
    EXPECT_EQ(items[2].fileName, "preset.png");
}

TEST(RenderJobPlanTest, SlicesTogetherGiveTheWholeRun) {
    RenderRequest whole = Parsed({"a.zts", "--preset", "Tour", "--fps", "10"});  // 21 frames
    const std::vector<RenderJobItem> all = Planned(whole);
    ASSERT_EQ(all.size(), 21u);
    std::vector<std::string> joined;
    for (const char* slice : {"0:9", "10:19", "20:29", "30:39"}) {
        RenderRequest part = Parsed({"a.zts", "--preset", "Tour", "--fps", "10", "--frames", slice});
        for (const RenderJobItem& item : RenderJobPlan::Slice(part, Planned(part))) joined.push_back(item.fileName);
    }
    ASSERT_EQ(joined.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(joined[i], all[i].fileName);
}

TEST(ContactSheetLayoutTest, GridKeepsAspectFitsTheWidthAndNeverOverlaps) {
    const struct {
        int count, width, height, maxWidth;
    } cases[] = {{1, 1280, 720, 4096}, {9, 1280, 720, 2048}, {33, 1920, 1080, 4096}, {5, 100, 400, 4096}, {2, 16, 16, 4096}};
    for (const auto& c : cases) {
        const ContactSheetLayout l = ContactSheetLayout::Compute(c.count, c.width, c.height, c.maxWidth, 24);
        ASSERT_EQ(static_cast<int>(l.cells.size()), c.count);
        EXPECT_LE(l.sheetWidth, c.maxWidth);
        EXPECT_LE(l.thumbWidth, c.width);  // never enlarged
        EXPECT_NEAR(static_cast<double>(l.thumbHeight) / l.thumbWidth, static_cast<double>(c.height) / c.width, 0.02);
        EXPECT_GE(l.rows * l.columns, c.count);
        EXPECT_LT((l.rows - 1) * l.columns, c.count);  // no empty last row
        for (std::size_t i = 0; i < l.cells.size(); ++i) {
            EXPECT_LE(l.cells[i].x + l.thumbWidth, l.sheetWidth);
            EXPECT_LE(l.cells[i].captionY + l.captionHeight, l.sheetHeight);
            for (std::size_t j = 0; j < i; ++j) {
                const bool apart = l.cells[i].x >= l.cells[j].x + l.thumbWidth || l.cells[j].x >= l.cells[i].x + l.thumbWidth ||
                                   l.cells[i].y >= l.cells[j].captionY + l.captionHeight ||
                                   l.cells[j].y >= l.cells[i].captionY + l.captionHeight;
                EXPECT_TRUE(apart) << i << " " << j;
            }
        }
    }
    // Nine wide images make three rows of three.
    const ContactSheetLayout nine = ContactSheetLayout::Compute(9, 1280, 720, 2048, 24);
    EXPECT_EQ(nine.columns, 3);
    EXPECT_TRUE(ContactSheetLayout::Compute(0, 1280, 720, 2048, 24).cells.empty());
}

// A contact sheet holds the images of a job only while its thumbnails stay
// legible and the sheet within its bounds; past that the job is refused with
// the image count named (before, a million frames made a sheet wider than its
// maximum with thumbnails one pixel wide and a height that overflowed).
TEST(ContactSheetLayoutTest, ImagesThatDoNotFitOneSheetAreRefusedNamingTheirCount) {
    const struct {
        int count;
        bool fits;
    } cases[] = {{1, true}, {500, true}, {5000, true}, {20000, false}, {1000000, false}};
    for (const auto& c : cases) {
        std::string why;
        const ContactSheetLayout l = ContactSheetLayout::Checked(c.count, 1280, 720, 4096, 22, why);
        EXPECT_EQ(!l.cells.empty(), c.fits) << c.count;
        if (c.fits) {
            EXPECT_LE(l.sheetWidth, 4096) << c.count;
            EXPECT_LE(l.sheetHeight, ContactSheetLayout::kMaximumHeight) << c.count;
            EXPECT_GE(l.thumbWidth, ContactSheetLayout::kMinimumThumbWidth) << c.count;
        } else {
            EXPECT_NE(why.find(std::to_string(c.count) + " images of 1280x720"), std::string::npos) << why;
        }
    }
}

TEST(ProgressLineTest, ShowsRateAndTimeLeftOnceAnImageIsDone) {
    EXPECT_EQ(ProgressLine::Format(0, 240, 0.0), "0/240 images");
    EXPECT_EQ(ProgressLine::Format(12, 240, 4.0), "12/240 images  3.0 per second  1:16 left");
    EXPECT_EQ(ProgressLine::Format(240, 240, 80.0), "240/240 images  3.0 per second");
    EXPECT_EQ(ProgressLine::Duration(3723), "1:02:03");
}
