// tessarine-sun as its users run it, on small packages made here with the
// packer: hours that match the geometry, the files of the contract, rules,
// slices that add up to the whole run, and bad input refused with a message
// and no file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "ArchiveUnpacker.h"
#include "CommandRun.h"
#include "RawZipWriter.h"
#include "SceneSun.h"
#include "SunExposure.h"
#include "SunGeometry.h"
#include "TempDirectory.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    // The unnamed stream is flushed and closed at the end of this statement, before any command
    // reads the file.
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The error_code overload gives an empty set for a folder that does not exist, instead of
// throwing.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) names.insert(entry.path().filename().string());
    return names;
}

// A wall 20 m long, 3 m high, 0.2 m thick, centred on z = 0 (+z south); a
// fence south of it that casts no shadow; a glass box that lets the sun
// through; a solid block to the east.
const char* kDescription = R"({
  "version": 2004, "unit": "metre",
  "models": {"Wall": {"file": "wall.obj"}, "Fence": {"file": "fence.obj"}, "Glass": {"file": "glass.obj"},
             "Block": {"file": "block.obj"}},
  "objectSets": [{"name": "Site", "entities": [
      {"model": "Wall"}, {"model": "Fence", "castShadows": false}, {"model": "Glass"}, {"model": "Block"}]}],
  "settings": {"ObserverLatitude": 49.0, "ObserverLongitude": 8.4, "SunAzimuth": 0}
})";

// One package serves the whole suite and is built once in SetUpTestSuite. Each test's fixture
// object makes its own dir_, so the outputs of different tests never share a folder.
class SunToolTest : public ::testing::Test {
protected:
    // Writes the four models, the glass material and the description under src, then packs them
    // into site.zts. A failed pack stops the suite setup and reports the packer's errors.
    static void SetUpTestSuite() {
        folder_ = new TempDirectory;
        const TempDirectory& d = *folder_;
        WriteFile(d / "src/wall.obj", BoxesObj({{{-10, 0, -0.1f}, {10, 3, 0.1f}}}));
        // The fence box is 2 m high at z 3 to 3.1, south of the wall; the description switches its
        // shadows off.
        WriteFile(d / "src/fence.obj", BoxesObj({{{-10, 0, 3}, {10, 2, 3.1f}}}));
        // The material's d 0.3 makes the glass partly transparent; the tests expect the tool to
        // let the sun through it.
        WriteFile(d / "src/glass.mtl", "newmtl Glass\nKd 0.8 0.9 1\nd 0.3\n");
        WriteFile(d / "src/glass.obj", "mtllib glass.mtl\nusemtl Glass\n" + BoxesObj({{{20, 0, 0}, {22, 2, 2}}}));
        WriteFile(d / "src/block.obj", BoxesObj({{{30, 0, 0}, {34, 4, 4}}}));
        WriteFile(d / "src/site.json", kDescription);
        const CommandRun pack = RunCommand(std::string(TESSARINE_TOOLS_DIR) + "/tessarine-pack " + (d / "src/site.json") +
                                               " " + (d / "site.zts"),
                                           d / "pack.txt");
        ASSERT_EQ(pack.exitCode, 0) << pack.errors;
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static std::string Package() { return *folder_ / "site.zts"; }

    // Runs the tool in a folder of the test's own; stdout into "stdout.txt".
    CommandRun Sun(const std::string& arguments) {
        // Changing into dir_ makes relative names such as points.csv and --out result land in the
        // test's folder, and the redirect keeps stdout for Out("stdout.txt").
        return RunCommand("(cd " + dir_.path() + " && " + TESSARINE_TOOLS_DIR + "/tessarine-sun " + arguments +
                              " > stdout.txt)",
                          dir_ / "stderr.txt");
    }
    std::string Out(const std::string& name) { return ReadFile(dir_ / name); }

    TempDirectory dir_;
    // A raw pointer, so the folder lives from SetUpTestSuite to TearDownTestSuite across all the
    // tests.
    static TempDirectory* folder_;
};

TempDirectory* SunToolTest::folder_ = nullptr;

// One line of samples.csv: hours and longest in hours, and first and last as clock text, which is
// empty when there is no sun.
struct Row {
    std::string label;
    double x, y, z, hours, longest;
    std::string first, last;
};

// Checks the header, then splits each line on commas outside double quotes; a doubled quote inside
// quotes is read as one quote character.
std::vector<Row> ReadSamples(const std::string& text) {
    std::vector<Row> rows;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "label,x,y,z,hours,longest_hours,first_sun,last_sun");
    while (std::getline(lines, line)) {
        std::vector<std::string> f(1);
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') {
                // Inside quotes, "" appends one quote and skips the second one; any other quote
                // opens or closes the quoted run.
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') f.back() += line[++i];
                else quoted = !quoted;
            } else if (line[i] == ',' && !quoted) {
                f.emplace_back();
            } else {
                f.back() += line[i];
            }
        }
        EXPECT_EQ(f.size(), 8u) << line;
        // A line with the wrong field count is reported and skipped, so stod never reads a missing
        // field.
        if (f.size() != 8) continue;
        rows.push_back({f[0], std::stod(f[1]), std::stod(f[2]), std::stod(f[3]), std::stod(f[4]), std::stod(f[5]), f[6], f[7]});
    }
    return rows;
}

// Turns "07:15:30" into 7 * 3600 + 15 * 60 + 30 = 26130 seconds; text that doesn't hold three
// numbers fails the test.
double ClockSeconds(const std::string& text) {
    int h = 0, m = 0, s = 0;
    EXPECT_EQ(std::sscanf(text.c_str(), "%d:%d:%d", &h, &m, &s), 3) << text;
    return h * 3600.0 + m * 60.0 + s;
}

}  // namespace

// Points around the wall against the wall's own shadow rule, the fence that
// casts nothing, the glass the sun passes, the block that shades.
TEST_F(SunToolTest, PointsGetTheHoursTheGeometryGivesThem) {
    // The third label is quoted because it holds a comma, and ReadSamples must give it back whole.
    WriteFile(dir_ / "points.csv",
              "label,x,y,z,nx,ny,nz\n"
              "north,0,0,-4,0,1,0\n"
              "south wall face,0,1.5,0.1,0,0,1\n"
              "\"behind the fence, north side\",0,0,3.5,0,1,0\n"
              "under glass,21,0,1,0,1,0\n"
              "ceiling,0,1,-2,0,-1,0\n"
              "west of the block,29.5,0,2,0,1,0\n");
    const CommandRun run = Sun(Package() + " --date 2027-03-20 --points points.csv --out result");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<Row> rows = ReadSamples(Out("result/samples.csv"));
    ASSERT_EQ(rows.size(), 6u);

    // The test's own answer: the casters are the wall and the block; the
    // fence casts nothing and the glass lets the sun through.
    const std::vector<TestBox> casters{{{-10, 0, -0.1f}, {10, 3, 0.1f}}, {{30, 0, 0}, {34, 4, 4}}};
    // The same six points as in the CSV, each row holding x, y, z and then the normal, so
    // points[i] + 3 points at the normal.
    const float points[6][6] = {{0, 0, -4, 0, 1, 0},   {0, 1.5f, 0.1f, 0, 0, 1}, {0, 0, 3.5f, 0, 1, 0},
                                {21, 0, 1, 0, 1, 0},   {0, 1, -2, 0, -1, 0},     {29.5f, 0, 2, 0, 1, 0}};
    // Same latitude and longitude as the package's settings, so the expected intervals come from
    // the same sky.
    SceneSun sun({49.0, 8.4, 0.0});
    const SunDate day{2027, 3, 20};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(rows[std::size_t(i)].label);
        // The whole day, 0 to 86400 s, against the test's own rule with only the boxes that cast
        // shadows.
        const auto expected = FindIntervals(sun, day, 0, 86400, SunRule(points[i], points[i] + 3, casters));
        const Row& row = rows[std::size_t(i)];
        // Hours may differ by 10 s, written in hours.
        EXPECT_NEAR(row.hours, TotalSeconds(expected) / 3600, 10 / 3600.0);
        // When no sun is expected, the first and last times must both be empty.
        if (expected.empty()) {
            EXPECT_EQ(row.first, "");
            EXPECT_EQ(row.last, "");
            continue;
        }
        EXPECT_NEAR(ClockSeconds(row.first), expected.front().start, 10);
        EXPECT_NEAR(ClockSeconds(row.last), expected.back().end, 10);
    }
    EXPECT_EQ(rows[2].label, "behind the fence, north side");
    EXPECT_GT(rows[0].hours, 11.0) << "the wall's shadow reaches 3.45 m; 3.9 m north is clear";
    EXPECT_GT(rows[3].hours, 10.0) << "glass lets the sun through";
    // With y up, a downward normal can never face a sun above the horizon, so the result must be
    // exactly zero.
    EXPECT_EQ(rows[4].hours, 0.0) << "a ceiling";
    EXPECT_LT(rows[5].hours, 7.0) << "west of the block the afternoon sun is behind it";

    const nlohmann::json summary = nlohmann::json::parse(Out("result/summary.json"));
    EXPECT_EQ(summary["package"], "site.zts");
    EXPECT_EQ(summary["from_date"], "2027-03-20");
    EXPECT_EQ(summary["groups"].size(), 6u);
    EXPECT_EQ(summary["site"]["time_zone_hours"], 1);
    // Exactly these three files and nothing else in the output folder.
    EXPECT_EQ(FilesIn(dir_ / "result"), (std::set<std::string>{"plan.png", "samples.csv", "summary.json"}));
}

TEST_F(SunToolTest, AGroundGridCoversTheSceneAndFindsTheShadeUnderTheBlock) {
    const CommandRun run = Sun(Package() + " --date 2027-06-21 --hours 8-18 --ground 0.01 2 --out grid");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<Row> rows = ReadSamples(Out("grid/samples.csv"));
    // The scene spans x -10..34 and z -0.1..4: 22 by 3 squares of 2 m.
    ASSERT_EQ(rows.size(), 66u);
    // Counts the squares whose sample lies strictly inside the block's footprint, x 30 to 34 and z
    // 0 to 4; the test expects 2 by 2 of the 2 m squares there.
    int covered = 0;
    for (const Row& r : rows) {
        EXPECT_EQ(r.label, "ground");
        // The window 8-18 is ten hours long, so no square can get more.
        EXPECT_LE(r.hours, 10.0);
        if (r.x > 30 && r.x < 34 && r.z > 0 && r.z < 4) {
            ++covered;
            EXPECT_EQ(r.hours, 0.0) << r.x << " " << r.z;
        }
    }
    EXPECT_EQ(covered, 4);
    const nlohmann::json summary = nlohmann::json::parse(Out("grid/summary.json"));
    EXPECT_EQ(summary["hours"], "08:00-18:00");
    // 66 squares of 2 x 2 m.
    EXPECT_DOUBLE_EQ(summary["groups"][0]["area"].get<double>(), 66 * 4.0);
}

TEST_F(SunToolTest, NamedSurfacesAreSampledByArea) {
    const CommandRun run = Sun(Package() + " --date 2027-06-21 --entities Block --density 2 --out block");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<Row> rows = ReadSamples(Out("block/samples.csv"));
    // 4 x 4 x 4 m: five faces of 16 m2 and the bottom, 96 m2 at 2 per m2.
    EXPECT_NEAR(double(rows.size()), 192.0, 1.0);
    int roof = 0;
    for (const Row& r : rows) {
        EXPECT_EQ(r.label, "Block");
        // Roof samples sit at y = 4, the block's top.
        if (r.y > 3.99) {
            ++roof;
            EXPECT_GT(r.hours, 15.0) << "the roof sees the midsummer sun all day";
        }
        if (r.y < 0.01) {
            EXPECT_EQ(r.hours, 0.0) << "the bottom faces the ground";
        }
    }
    // The 16 m2 roof at 2 samples per m2 holds 32.
    EXPECT_NEAR(roof, 32, 1);
    const nlohmann::json summary = nlohmann::json::parse(Out("block/summary.json"));
    // 96 m2 is all six faces, the bottom included.
    EXPECT_NEAR(summary["groups"][0]["area"].get<double>(), 96.0, 1e-3);
}

TEST_F(SunToolTest, RulesJudgeEachGroupAndSayWhy) {
    WriteFile(dir_ / "windows.csv",
              "label,x,y,z,nx,ny,nz\n"
              "living room,0,1.5,0.1,0,0,1\n"
              "kitchen,0,1.5,-0.1,0,0,-1\n");
    // bre209 needs 21 March, as the refusal table below shows, which is why this date is used and
    // not the 20th.
    CommandRun run = Sun(Package() + " --date 2027-03-21 --rule bre209 --ground 0 2 --out bre");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string verdict = Out("stdout.txt");
    // stdout must begin with the ground group's verdict.
    EXPECT_EQ(verdict.compare(0, 12, "PASS ground:"), 0) << verdict;
    EXPECT_NE(verdict.find("gets at least 2 h (needs 50 %)"), std::string::npos) << verdict;
    nlohmann::json summary = nlohmann::json::parse(Out("bre/summary.json"));
    EXPECT_EQ(summary["rule"], "bre209");
    EXPECT_EQ(summary["groups"][0]["verdict"], "PASS");
    EXPECT_EQ(summary["pass"], true);

    // 15 February lies inside the window from 1 February to 21 March that the table below requires
    // for en17037.
    run = Sun(Package() + " --date 2027-02-15 --rule en17037 --level medium --min-altitude 10 --points windows.csv --out en");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string en = Out("stdout.txt");
    // +z is south, so the living room faces south and the kitchen, just behind the wall, faces
    // north, away from the sun.
    EXPECT_NE(en.find("PASS living room: 100.0 % of 1 point gets at least 3 h"), std::string::npos) << en;
    EXPECT_NE(en.find("FAIL kitchen: 0.0 % of 1 point gets at least 3 h"), std::string::npos) << en;
    summary = nlohmann::json::parse(Out("en/summary.json"));
    EXPECT_EQ(summary["pass"], false);
    EXPECT_EQ(summary["min_altitude_degrees"], 10.0);

    // Custom thresholds: five hours between 6 and 18 for the south face, none for the north.
    run = Sun(Package() + " --date 2027-03-21 --hours 6-18 --rule custom --min-hours 5 --share 100 --points windows.csv --out custom");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    summary = nlohmann::json::parse(Out("custom/summary.json"));
    EXPECT_EQ(summary["groups"][0]["verdict"], "PASS");
    // The test relies on the groups keeping the CSV's order: living room first, then kitchen.
    EXPECT_EQ(summary["groups"][1]["verdict"], "FAIL");
}

TEST_F(SunToolTest, SlicesMergedEqualTheWholeRunExactly) {
    // Seven days, numbered 0 to 6 for --days.
    const std::string common = Package() + " --from-date 2027-03-01 --to-date 2027-03-07 --hours 6-19 --ground 0 3";
    ASSERT_EQ(Sun(common + " --out whole").exitCode, 0);
    for (const char* days : {"0:2", "3:3", "4:6"}) {
        // Days 0:2 and 4:6 go to a, and day 3 alone goes to b, so merging a by itself leaves a
        // gap.
        const CommandRun part = Sun(common + " --days " + days + " --out " + (std::string(days) == "3:3" ? "b" : "a"));
        ASSERT_EQ(part.exitCode, 0) << part.errors;
    }
    // Slice files are named by their first and last day.
    EXPECT_EQ(FilesIn(dir_ / "a"), (std::set<std::string>{"slice-0-2.csv", "slice-4-6.csv"}));
    // One slice missing: refused, and nothing written.
    CommandRun merge = Sun("merge a --out merged");
    EXPECT_NE(merge.exitCode, 0);
    EXPECT_NE(merge.errors.find("days 3 to 3 are in no slice"), std::string::npos) << merge.errors;
    // A refused merge must not create its output folder.
    EXPECT_FALSE(fs::exists(dir_ / "merged"));

    merge = Sun("merge a b --out merged");
    ASSERT_EQ(merge.exitCode, 0) << merge.errors;
    // Merging the slices must give byte for byte the files of the single run.
    EXPECT_EQ(Out("merged/samples.csv"), Out("whole/samples.csv"));
    EXPECT_EQ(Out("merged/summary.json"), Out("whole/summary.json"));
    EXPECT_EQ(Out("merged/plan.png"), Out("whole/plan.png"));
    // Guards against two empty files comparing equal.
    EXPECT_NE(Out("whole/samples.csv").find("\n"), std::string::npos);

    // The same slice twice is refused.
    fs::copy_file(dir_ / "b/slice-3-3.csv", dir_ / "a/slice-3-3.csv");
    fs::copy_file(dir_ / "b/slice-3-3.csv", dir_ / "b/slice-2-3.csv");
    merge = Sun("merge a b --out twice");
    EXPECT_NE(merge.exitCode, 0);
    EXPECT_NE(merge.errors.find("are in both"), std::string::npos) << merge.errors;
}

// Each refusal names the cause and leaves no file behind.
TEST_F(SunToolTest, BadInputIsRefusedWithAMessageAndNoFile) {
    // Inputs for the refusal cases: a header with no rows, a zero normal, a wrong header and one
    // valid point.
    WriteFile(dir_ / "header-only.csv", "label,x,y,z,nx,ny,nz\n");
    WriteFile(dir_ / "bad-normal.csv", "label,x,y,z,nx,ny,nz\np,0,0,0,0,0,0\n");
    WriteFile(dir_ / "bad-header.csv", "name,x,y,z\n");
    WriteFile(dir_ / "point.csv", "label,x,y,z,nx,ny,nz\np,0,0,-4,0,1,0\n");

    // A package whose settings do not say where it stands.
    const std::string unpacked = dir_ / "unpacked";
    // Repacks the package with every main.cfg line that starts with Observer dropped, so
    // nowhere.zts keeps its models but its settings lose the Observer entries.
    UnpackArchive(Package(), unpacked);
    std::string cfg = ReadFile(unpacked + "/main.cfg"), trimmed;
    std::istringstream lines(cfg);
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, 8, "Observer") != 0) trimmed += line + "\n";
    RawZipWriter zip;
    // Every file other than main.cfg is copied into the new archive unchanged.
    for (const auto& entry : fs::directory_iterator(unpacked))
        zip.AddFile(entry.path().filename().string(),
                    entry.path().filename() == "main.cfg" ? trimmed : ReadFile(entry.path().string()));
    zip.WriteTo(dir_ / "nowhere.zts");

    // In this table, exit code 2 goes with problems in the command-line arguments, and 1 goes with
    // problems found in files, the package or the scene.
    struct Case {
        std::string arguments, message;
        int exitCode;
    };
    const std::string p = Package();
    const Case cases[] = {
        {p + " --date 2027-06-21 --entities Wall Tree --out out", "no mesh or material is named \"Tree\"", 1},
        {p + " --date 2300-01-01 --points point.csv --out out", "is not a date YYYY-MM-DD in the years 1800 to 2200", 2},
        {p + " --date 2027-02-30 --points point.csv --out out", "\"2027-02-30\" is not a date", 2},
        {p + " --date 2027-06-21 --points header-only.csv --out out", "the selection holds no sample", 1},
        {p + " --date 2027-06-21 --points bad-normal.csv --out out", "line 2: the normal has no length", 1},
        {p + " --date 2027-06-21 --points bad-header.csv --out out", "the header must be label,x,y,z,nx,ny,nz", 1},
        {p + " --date 2027-06-21 --step 0 --points point.csv --out out", "--step: \"0\" is not a step", 2},
        {p + " --date 2027-06-21 --hours 17-9 --points point.csv --out out", "--hours: \"17-9\"", 2},
        {"nowhere.zts --date 2027-06-21 --points point.csv --out out", "has no site", 1},
        {"missing.zts --date 2027-06-21 --points point.csv --out out", "missing.zts: cannot be read", 1},
        {p + " --date 2027-06-21 --out out", "nothing to measure", 2},
        {p + " --date 2027-03-22 --rule bre209 --ground 0 2 --out out", "bre209 is set for 21 March", 2},
        {p + " --date 2027-03-01 --rule en17037 --level high --points point.csv --out out", "needs --min-altitude", 2},
        {p + " --date 2027-04-01 --rule en17037 --level high --min-altitude 5 --points point.csv --out out",
         "from 1 February to 21 March", 2},
        {p + " --date 2027-06-21 --rule custom --min-hours 2 --points point.csv --out out", "needs --min-hours H and --share P", 2},
        {p + " --from-date 2027-03-01 --to-date 2027-03-03 --days 5:9 --points point.csv --out out", "starts past the 3 days", 2},
    };
    // Every case names the same out folder, so a folder left behind by one case would also show up
    // in the cases after it.
    for (const Case& c : cases) {
        const CommandRun run = Sun(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.arguments << "\n" << run.errors;
        // A refused run must not even create the output folder.
        EXPECT_FALSE(fs::exists(dir_ / "out")) << c.arguments;
    }
}
