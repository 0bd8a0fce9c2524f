// The job of tessarine-render planned without a display: the command line,
// the list of images with their names and captions, slices, the contact
// sheet's grid and the progress line.
#include "CommaLocale.h"
#include "ContactSheetLayout.h"
#include "ProgressLine.h"
#include "RenderJobPlan.h"
#include "RenderManifest.h"
#include "RenderRequest.h"
#include "RenderWatchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <limits>
#include <set>
#include <thread>
#include <string>

namespace {
// Four presets, given as name, whether it is an animation, and playing time in seconds. Only
// "Tour" is an animation, two seconds long. On the command line "--preset 2" picks "Living room",
// so preset numbers count from one.
std::vector<PresetSummary> DemoPresets() {
    return {{"Entrance", false, 0.0}, {"Living room", false, 0.0}, {"Tour", true, 2.0}, {"../etc/passwd", false, 0.0}};
}

// EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros cannot be used in a function
// that returns a value. A failed parse is reported, and the request is still returned as far as it
// was filled.
RenderRequest Parsed(const std::vector<std::string>& args) {
    RenderRequest request;
    std::string error;
    EXPECT_TRUE(RenderCommandLine::Parse(args, request, error)) << error;
    return request;
}

// Plans a job against DemoPresets. As in Parsed, a failure is only recorded, and the items built
// so far are returned.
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
    // Options left out take the defaults RenderRequest declares: the default seed, no keep-going
    // and the default timeout.
    EXPECT_EQ(r.seed, RenderRequest::kDefaultSeed);
    EXPECT_FALSE(r.keepGoing);
    EXPECT_DOUBLE_EQ(r.timeoutSeconds, RenderRequest::kDefaultTimeout);

    const RenderRequest farm = Parsed({"house.zts", "--preset", "Tour", "--seed", "4294967295", "--timeout", "2.5",
                                       "--keep-going", "--manifest", "slice.json", "--png-level", "9"});
    EXPECT_EQ(farm.pngLevel, 9);
    // 4294967295 is the largest value a 32-bit unsigned integer holds. One more is refused in the
    // bad-input table below.
    EXPECT_EQ(farm.seed, 4294967295u);
    EXPECT_DOUBLE_EQ(farm.timeoutSeconds, 2.5);
    EXPECT_TRUE(farm.keepGoing);
    EXPECT_EQ(farm.manifest, "slice.json");
    // A merge needs no package or preset. Every name after --merge up to the next option is taken
    // as a manifest to merge.
    const RenderRequest merge = Parsed({"--merge", "a.json", "b.json", "--sheet", "all.png"});
    EXPECT_TRUE(merge.merge);
    EXPECT_EQ(merge.mergeManifests, (std::vector<std::string>{"a.json", "b.json"}));

    // Options may come before the package. 2024-02-29 is accepted because 2024 is a leap year,
    // whereas 2027-02-29 is refused below. "8:18:0.5" reads as first hour, last hour and step.
    const RenderRequest s = Parsed({"--sun-study", "2027-03-20,2027-06-21,2024-02-29", "--hours", "8:18:0.5",
                                    "--preset", "1", "house.zts"});
    ASSERT_EQ(s.dates.size(), 3u);
    EXPECT_EQ(s.dates[1].month, 6);
    EXPECT_EQ(s.dates[2].day, 29);
    EXPECT_DOUBLE_EQ(s.hourStep, 0.5);
}

// Each case must fail to parse, and the message must contain the text given with it. That text is
// usually the offending option, or the bad value itself, such as "2027-02-29" or "b.zts".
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
        {{"a.zts", "--preset", "1", "--seed", "4294967296"}, "--seed"},
        {{"a.zts", "--preset", "1", "--seed", "-1"}, "--seed"},
        {{"a.zts", "--preset", "1", "--timeout", "0"}, "--timeout"},
        {{"a.zts", "--preset", "1", "--timeout", "1e9"}, "--timeout"},
        {{"a.zts", "--preset", "1", "--manifest", "m.txt"}, "--manifest"},
        {{"a.zts", "--preset", "1", "--png-level", "10"}, "--png-level"},
        {{"--merge", "--sheet", "s.png"}, "manifests"},
        {{"--merge", "a.json"}, "--manifest"},
    };
    // The case's text is streamed after the first check so a failure shows which case it was. The
    // message is streamed after the second check so the actual wording is visible.
    for (const auto& c : cases) {
        RenderRequest request;
        std::string error;
        EXPECT_FALSE(RenderCommandLine::Parse(c.args, request, error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

// The arguments are parsed while a locale with a decimal comma is in force, if the system has one.
// The values are checked after the scope ends. A locale-aware reader would have stopped at the
// point in "12.5" and "8.5".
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
    // --all-views plans one image per preset that is not an animation. That gives three of the
    // four demo presets.
    const std::vector<RenderJobItem> views = Planned(Parsed({"a.zts", "--all-views"}));
    ASSERT_EQ(views.size(), 3u);  // the tour is no view
    EXPECT_EQ(views[0].fileName, "Entrance.png");
    // Spaces become underscores, while the caption keeps the preset's own name.
    EXPECT_EQ(views[1].fileName, "Living_room.png");
    EXPECT_EQ(views[1].caption, "Living room");
    EXPECT_EQ(views[2].fileName, "_etc_passwd.png");  // never a path

    // Two seconds at 4 frames a second: frames at 0, 0.25 … 2.0.
    const std::vector<RenderJobItem> tour = Planned(Parsed({"a.zts", "--preset", "Tour", "--fps", "4"}));
    ASSERT_EQ(tour.size(), 9u);
    EXPECT_EQ(tour[0].fileName, "Tour-00000.png");
    EXPECT_EQ(tour[8].fileName, "Tour-00008.png");
    EXPECT_DOUBLE_EQ(tour[8].time, 2.0);

    // There are two dates and the hours 8, 8.5 and 9, so 2 × 3 = 6 images, ordered date by date.
    // Each name adds the date and HHMM, and the caption puts date and time before the preset name.
    // The item's preset is the zero-based index 1, for "--preset 2".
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
    // At the default 25 frames a second, 40000.1 s gives floor(1000002.5) + 1 = 1000003 images,
    // over the limit of 1000000. The count of 1e300 seconds is too large to print, so only the
    // limit is named. An infinite length is called endless.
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
        // A refused plan leaves the output vector empty, not partly filled.
        EXPECT_TRUE(items.empty());
    }
    std::vector<RenderJobItem> items;
    std::string error;
    // 99 s at one frame a second gives 99 + 1 = 100 images, well within the limit.
    EXPECT_TRUE(RenderJobPlan::Build(Parsed({"a.zts", "--preset", "1", "--fps", "1"}), {{"Short", true, 99.0}}, items, error))
        << error;
    EXPECT_EQ(items.size(), 100u);
}

TEST(RenderJobPlanTest, PresetsAreFoundByNameThenNumber) {
    std::vector<PresetSummary> presets = {{"2", false, 0.0}, {"Hall", false, 0.0}};
    // The exact name is tried first, then a one-based number. So "2" finds the preset named "2" at
    // index 0, not the second preset. "1" finds index 0 by number. "0" and "3" fall outside 1..2
    // and give -1. Name matching is case-sensitive, so "hall" gives -1.
    EXPECT_EQ(RenderJobPlan::FindPreset("2", presets), 0);  // the name wins over the number
    EXPECT_EQ(RenderJobPlan::FindPreset("Hall", presets), 1);
    EXPECT_EQ(RenderJobPlan::FindPreset("1", presets), 0);
    EXPECT_EQ(RenderJobPlan::FindPreset("3", presets), -1);
    EXPECT_EQ(RenderJobPlan::FindPreset("0", presets), -1);
    EXPECT_EQ(RenderJobPlan::FindPreset("hall", presets), -1);

    std::vector<RenderJobItem> items;
    std::string error;
    // The error for an unknown preset quotes what was asked for and names the package. It also
    // lists the presets it does have, so the user can pick one.
    EXPECT_FALSE(RenderJobPlan::Build(Parsed({"a.zts", "--preset", "Attic"}), DemoPresets(), items, error));
    EXPECT_NE(error.find("\"Attic\""), std::string::npos) << error;
    EXPECT_NE(error.find("a.zts"), std::string::npos) << error;
    EXPECT_NE(error.find("\"Living room\""), std::string::npos) << error;  // what there is instead
    // A sun study needs a still view, so naming an animation preset is refused and the error says
    // so.
    EXPECT_FALSE(RenderJobPlan::Build(Parsed({"a.zts", "--preset", "Tour", "--sun-study", "2027-03-20", "--hours", "8:9:1"}),
                                      DemoPresets(), items, error));
    EXPECT_NE(error.find("animation"), std::string::npos) << error;
}

TEST(RenderJobPlanTest, NamesNeverCollideOrLeaveTheFolder) {
    // "Room 1" and "Room?1" both clean to "Room_1", so the second gets a "-1" suffix. ".." cleans
    // to nothing usable and becomes "preset". The empty name and the literal "Room_1" must still
    // land on names distinct from all others.
    const std::vector<PresetSummary> presets = {{"Room 1", false, 0}, {"Room?1", false, 0}, {"..", false, 0},
                                                {"", false, 0}, {"Room_1", false, 0}};
    std::vector<RenderJobItem> items;
    std::string error;
    ASSERT_TRUE(RenderJobPlan::Build(Parsed({"a.zts", "--all-views"}), presets, items, error)) << error;
    std::set<std::string> names;
    for (const RenderJobItem& item : items) {
        names.insert(item.fileName);
        EXPECT_EQ(item.fileName.find('/'), std::string::npos);
        // No name may start with a dot, which rules out hidden files and "." or ".." entries.
        EXPECT_NE(item.fileName.front(), '.');
    }
    EXPECT_EQ(names.size(), items.size());
    EXPECT_EQ(items[0].fileName, "Room_1.png");
    EXPECT_EQ(items[1].fileName, "Room_1-1.png");
    EXPECT_EQ(items[2].fileName, "preset.png");
}

TEST(RenderJobPlanTest, SlicesTogetherGiveTheWholeRun) {
    // 2 s at 10 frames a second gives 2 × 10 + 1 = 21 frames.
    RenderRequest whole = Parsed({"a.zts", "--preset", "Tour", "--fps", "10"});  // 21 frames
    const std::vector<RenderJobItem> all = Planned(whole);
    ASSERT_EQ(all.size(), 21u);
    std::vector<std::string> joined;
    // Each slice plans the whole job and keeps only its own range. "20:29" yields the single frame
    // 20, and "30:39" starts past the end and yields nothing. So 10 + 10 + 1 + 0 frames join, in
    // order, into the full 21.
    for (const char* slice : {"0:9", "10:19", "20:29", "30:39"}) {
        RenderRequest part = Parsed({"a.zts", "--preset", "Tour", "--fps", "10", "--frames", slice});
        for (const RenderJobItem& item : RenderJobPlan::Slice(part, Planned(part))) joined.push_back(item.fileName);
    }
    ASSERT_EQ(joined.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(joined[i], all[i].fileName);
}

// A timeline's duration comes from its key times, summed or rounded in some
// way: the planned frames keep the count the duration means, start at 0 and
// never pass the end, where the player would refuse the time.
TEST(RenderJobPlanTest, PlannedTimesNeverPassTheEndOfTheTimeline) {
    // Each case gives the gap between key frames, the frames per second, the key count, and the
    // frame count the plan must reach. The count is floor(duration × fps) + 1 once rounding noise
    // is discounted. For 0.02 s, 60 fps and 100 keys: 1.98 × 60 = 118.8, giving 119. For 0.04 s at
    // 30 fps with 26 keys: 1.0 s gives 31.
    const struct {
        double step;   // seconds between key frames
        double fps;
        int keys;      // key frames, the first at 0
        long frames;   // frames the job plans
    } cases[] = {
        {0.04, 25, 8, 8},    {0.1, 10, 31, 31},     {1.0 / 3, 3, 10, 10},  {0.04, 30, 26, 31},
        {0.5, 25, 5, 51},    {0.02, 60, 100, 119},  {1.0 / 24, 24, 49, 49}, {1.0 / 30, 30, 901, 901},
        {0.04, 0.5, 8, 1},   {2.0, 0.5, 13, 13},
    };
    for (const auto& c : cases) {
        double summed = 0.0;
        // Adds the gap once per key after the first, as a timeline summing its key gaps would.
        // This drifts from the product by rounding.
        for (int k = 1; c.keys > 1 && k < c.keys; ++k) summed += c.step;
        const double product = c.step * (c.keys - 1);
        // The duration is tried five ways: summed, multiplied, one representable step below and
        // above the product, and rounded through float. The frame count must not change across
        // these.
        for (const double duration : {summed, product, std::nextafter(product, 0.0), std::nextafter(product, 1e9),
                                      static_cast<double>(static_cast<float>(product))}) {
            const std::string label = "step " + std::to_string(c.step) + ", fps " + std::to_string(c.fps) + ", " +
                                      std::to_string(c.keys) + " keys, duration " + std::to_string(duration);
            std::vector<PresetSummary> presets = {{"Tour", true, duration}};
            RenderRequest request = Parsed({"a.zts", "--preset", "Tour"});
            // The rate is set on the request after parsing, so every case's rate goes to Build as
            // written.
            request.framesPerSecond = c.fps;
            std::vector<RenderJobItem> items;
            std::string error;
            ASSERT_TRUE(RenderJobPlan::Build(request, presets, items, error)) << error;
            ASSERT_EQ(static_cast<long>(items.size()), c.frames) << label;
            EXPECT_EQ(items.front().time, 0.0) << label;
            for (std::size_t i = 0; i < items.size(); ++i) {
                EXPECT_LE(items[i].time, duration) << label << ", frame " << i;
                if (i > 0) {
                    EXPECT_GT(items[i].time, items[i - 1].time) << label << ", frame " << i;
                }
            }
            // The last frame must lie within one frame period of the end, so a duration just under
            // a whole frame does not lose that frame.
            EXPECT_GT(items.back().time, duration - 1.0 / c.fps) << label;
        }
    }
    // The case of the report: 8 frames 0.04 s apart at 25 frames a second.
    std::vector<RenderJobItem> items;
    std::string error;
    // This duration is a hair below 7/25. The plan still has 8 frames: the last is placed exactly
    // at the duration rather than at 0.28, which lies past it. The one before stays on the regular
    // grid at 6/25.
    const double duration = 0.27999999999999997;
    ASSERT_TRUE(RenderJobPlan::Build(Parsed({"a.zts", "--preset", "Tour", "--fps", "25"}), {{"Tour", true, duration}},
                                     items, error));
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[7].time, duration);
    EXPECT_EQ(items[6].time, 6 / 25.0);
}

namespace {
// Builds the manifest of one slice: images first to last, cut off at the job's image count. Every
// other field is fixed, so slices made here agree on package, request, seed and size. The padded
// name matches the five-digit form only for indexes below 10, which covers these nine-image jobs.
RenderManifest Slice(long first, long last, long job) {
    RenderManifest m;
    m.package = "/data/house.zts", m.request = "Tour", m.seed = 7, m.width = 64, m.height = 36;
    m.jobImages = job, m.firstImage = first, m.lastImage = last;
    for (long i = first; i <= last && i < job; ++i) {
        ManifestImage image;
        image.index = i;
        image.file = "Tour-0000" + std::to_string(i) + ".png";
        image.preset = "Tour";
        image.frame = i, image.time = i * 0.5, image.weatherSeconds = i * 0.5;
        image.hasSun = true, image.sunAltitude = 31.25, image.sunAzimuth = 181.5;
        image.status = "written";
        m.images.push_back(image);
    }
    return m;
}
}  // namespace

// A manifest reads back as written; slices merge into the whole job, the
// images missing from every slice named as not rendered.
TEST(RenderManifestTest, RoundTripsAndMergesTheSlicesOfAJob) {
    // Slice(0, 3, 9) holds images 0 to 3 of a nine-image job.
    const RenderManifest a = Slice(0, 3, 9);
    RenderManifest read;
    std::string error;
    ASSERT_TRUE(RenderManifest::FromJson(a.ToJson(), read, error)) << error;
    ASSERT_EQ(read.images.size(), 4u);
    EXPECT_EQ(read.images[2].file, "Tour-00002.png");
    EXPECT_DOUBLE_EQ(read.images[2].sunAzimuth, 181.5);
    EXPECT_DOUBLE_EQ(read.images[3].weatherSeconds, 1.5);
    EXPECT_EQ(read.seed, 7u);

    RenderManifest whole;
    // Slice(4, 99, 9) stops at image 8, so the two slices cover 0 to 8. They are passed out of
    // order, and the merge still lists images by index. The second list gives each manifest's
    // folder, in the same order. The first slice's files gain the "b/" prefix, and the empty
    // folder leaves a's files as they are.
    ASSERT_TRUE(RenderManifest::Merge({Slice(4, 99, 9), a}, {"b", ""}, whole, error)) << error;
    ASSERT_EQ(whole.images.size(), 9u);
    EXPECT_EQ(whole.Count("written"), 9);
    EXPECT_EQ(whole.images[0].file, "Tour-00000.png");
    EXPECT_EQ(whole.images[5].file, "b/Tour-00005.png");
    // With only images 0 to 3 given, images 4 to 8 are filled in as "not rendered", with their
    // indexes kept.
    ASSERT_TRUE(RenderManifest::Merge({a}, {}, whole, error)) << error;
    EXPECT_EQ(whole.Count("not rendered"), 5);
    EXPECT_EQ(whole.images[8].index, 8);

    RenderManifest other = Slice(4, 8, 9);
    // A differing seed marks a manifest as belonging to another job, and the merge is refused.
    other.seed = 8;
    EXPECT_FALSE(RenderManifest::Merge({a, other}, {}, whole, error));
    EXPECT_NE(error.find("another job"), std::string::npos) << error;
}

TEST(RenderManifestTest, RefusesWhatIsNoManifestOfThisJob) {
    const std::string good = Slice(0, 1, 2).ToJson();
    // Edits the serialized text in one place. This pins ToJson's exact spacing: if the expected
    // text is not found, the first check fails rather than the case silently testing the unchanged
    // manifest.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // Each edit must be refused: text that is not JSON, an empty object, an index beyond the job,
    // fewer job images than listed, an implausibly large job, a file outside the folder, and an
    // unknown status.
    for (const std::string& text : {std::string("not json"), std::string("{}"), replaced("\"index\": 1", "\"index\": 2"),
                                     replaced("\"jobImages\": 2", "\"jobImages\": 1"),
                                     replaced("\"jobImages\": 2", "\"jobImages\": 99999999999"),
                                     replaced("\"Tour-00001.png\"", "\"/etc/passwd\""),
                                     replaced("\"status\": \"written\"", "\"status\": \"done\"")}) {
        RenderManifest m;
        std::string error;
        EXPECT_FALSE(RenderManifest::FromJson(text, m, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

// The watchdog tells what hung once its time is up, and never when the work
// finished in time or was watched anew.
TEST(RenderWatchdogTest, TellsWhatHungAndNothingElse) {
    std::mutex mutex;
    std::vector<std::string> expired;
    {
        // The vector is read only after the watchdog has been destroyed at the end of the block.
        // Pushing under the mutex keeps the callback's writes ordered with that read.
        RenderWatchdog watchdog([&](const std::string& what) {
            std::lock_guard<std::mutex> lock(mutex);
            expired.push_back(what);
        });
        // A disarmed watch must not fire, even after its 0.2 s have passed during the sleeps
        // below.
        watchdog.Arm(0.2, "image 1");
        watchdog.Disarm();
        watchdog.Arm(0.2, "image 2");
        // Re-arming replaces the pending watch, so image 2's 0.2 s never fires. Image 3's ten
        // seconds are replaced by image 4's before they run out.
        watchdog.Arm(10.0, "image 3");  // in place of image 2
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        watchdog.Arm(0.05, "image 4");
        // Image 4 runs out about 0.35 s before the watchdog is destroyed. It must be reported
        // exactly once.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    ASSERT_EQ(expired, std::vector<std::string>{"image 4"});
}

TEST(ContactSheetLayoutTest, GridKeepsAspectFitsTheWidthAndNeverOverlaps) {
    const struct {
        int count, width, height, maxWidth;
    } cases[] = {{1, 1280, 720, 4096}, {9, 1280, 720, 2048}, {33, 1920, 1080, 4096}, {5, 100, 400, 4096}, {2, 16, 16, 4096}};
    for (const auto& c : cases) {
        // Per case: all the cells are present, the sheet stays within the maximum width, and
        // thumbnails are not enlarged. The aspect ratio must hold within 0.02. The grid must hold
        // every image without an entirely empty last row.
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
                // A cell spans from its y down to the bottom of its caption. Two cells are apart
                // when one lies wholly left, right, above or below the other.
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
    // Zero images give a layout with no cells.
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
        // A non-empty layout means the images fit. A fitting layout must then respect the width
        // and height maxima and the minimum legible thumbnail width.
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
    // Before any image is done there is no rate, so the line shows only the count.
    EXPECT_EQ(ProgressLine::Format(0, 240, 0.0), "0/240 images");
    // 12 images in 4 s is 3.0 a second. The 228 left take 76 s, shown as 1:16.
    EXPECT_EQ(ProgressLine::Format(12, 240, 4.0), "12/240 images  3.0 per second  1:16 left");
    // At the end the time left is dropped, and only the rate remains.
    EXPECT_EQ(ProgressLine::Format(240, 240, 80.0), "240/240 images  3.0 per second");
    // 3723 s is 1 hour, 2 minutes and 3 seconds. Minutes and seconds are padded to two digits once
    // hours appear.
    EXPECT_EQ(ProgressLine::Duration(3723), "1:02:03");
}
