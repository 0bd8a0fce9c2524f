/*
 * Turns a finished run into its output files and reads slice files back into one run. Summarise
 * folds each sample's lit half ticks into area-weighted figures per group, which VerdictText
 * prints and SummaryJson writes. SamplesCsv and PlanPng build the other two run files, and
 * WriteRunFiles builds all three in memory before any of them touches disk. A partial run goes
 * through WriteSliceFile instead, whose first lines carry the RunKey and the day span. MergeSlices
 * reads those files back with ReadSlice, requires equal keys and samples and an unbroken cover of
 * days 0 to RangeDays()-1, then sums the exposures. Every file goes through ReplaceFiles, which
 * writes it under a temporary name and then renames it.
 */
#include "SunReport.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include <FreeImage.h>

#include "CNumberText.h"
#include "PlanImage.h"
#include "JulianDay.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kSamplesFile = "samples.csv";
constexpr const char* kSummaryFile = "summary.json";
constexpr const char* kPlanFile = "plan.png";
// The mark and the column line must match exactly, since ReadSlice compares the first and fourth
// lines of a slice against these strings.
constexpr const char* kSliceMark = "# tessarine-sun slice 1";
constexpr const char* kSliceColumns = "group,x,y,z,nx,ny,nz,area,lit,longest,first,last";

// Converts a count of half ticks to hours through the grid's half-tick length; both the CSV
// columns and the area-weighted means use it.
double Hours(const SunRun& run, std::int64_t halfTicks) {
    return double(halfTicks) * run.grid.HalfTickSeconds() / 3600.0;
}

// Cuts the seconds off two clock strings to give HH:MM-HH:MM. For example, hourFrom 9.5 and hourTo
// 17 give 34200 s and 61200 s, which becomes 09:30-17:00.
std::string ClockWindow(const SunRun& run) {
    return FormatClockSeconds(run.hourFrom * 3600).substr(0, 5) + "-" + FormatClockSeconds(run.hourTo * 3600).substr(0, 5);
}

// Everything that makes two slices parts of one run.
Json RunKey(const SunRun& run) {
    // The key is dumped on one line into each slice and compared as a whole in MergeSlices.
    // ordered_json keeps the fields in this insertion order, so equal runs dump equal text.
    Json key;
    key["package"] = run.package;
    key["latitude"] = run.site.latitude;
    key["longitude"] = run.site.longitude;
    key["sun_azimuth"] = run.site.sunAzimuth;
    key["from_date"] = FormatDate(run.fromDate);
    key["to_date"] = FormatDate(run.toDate);
    key["hour_from"] = run.hourFrom;
    key["hour_to"] = run.hourTo;
    key["coarse_steps"] = run.grid.coarseSteps;
    key["halvings"] = run.grid.halvings;
    key["min_altitude"] = run.minAltitude;
    key["rule"] = RuleName(run.rule);
    key["level"] = run.level;
    key["min_hours"] = run.minHours;
    key["share"] = run.share;
    Json groups = Json::array();
    // Each group becomes a two-element array of name and kind, which MergeSlices reads back with
    // at(0) and at(1).
    for (const SunGroup& g : run.groups) groups.push_back({g.name, g.kind});
    key["groups"] = groups;
    return key;
}

// Writes `text` beside `path` under a temporary name; returns that name.
std::string WriteTemporary(const std::string& path, const std::string& text) {
    // The process id in the suffix keeps two processes writing into one folder from sharing a
    // temporary name.
    const std::string temporary = path + ".part-" + std::to_string(getpid());
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // The stream is checked after close, so a failure while flushing also counts; the partial file
    // is removed before throwing.
    if (!out) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw std::runtime_error(path + ": cannot be written");
    }
    return temporary;
}

// Files that are all written before any takes its final name.
void ReplaceFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    // temporaries stays index-aligned with files, and the rename loop relies on that.
    std::vector<std::string> temporaries;
    try {
        for (const auto& file : files) temporaries.push_back(WriteTemporary(file.first, file.second));
    } catch (...) {
        // If any write fails, the temporaries already written are removed so no partial set
        // remains, and the same exception is rethrown.
        std::error_code ignored;
        for (const std::string& t : temporaries) fs::remove(t, ignored);
        throw;
    }
    // Renaming starts only once every file is whole; on POSIX, std::rename replaces an existing
    // file of that name.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (std::rename(temporaries[i].c_str(), files[i].first.c_str()) != 0)
            throw std::runtime_error(files[i].first + ": cannot be written");
}

// The plan as PNG bytes.
std::string PlanPng(const SunRun& run) {
    // A plan with no pixels yields an empty string rather than PNG bytes.
    const PlanImage plan = RenderPlanImage(run);
    if (plan.rgb.empty()) return std::string();
    FIBITMAP* bitmap = FreeImage_Allocate(plan.width, plan.height, 24);
    if (!bitmap) throw std::runtime_error("not enough memory for the plan picture");
    for (int y = 0; y < plan.height; ++y) {
        // FreeImage stores scan lines bottom-up, so row y of the plan goes to scan line
        // height-1-y. The FI_RGBA_RED, FI_RGBA_GREEN and FI_RGBA_BLUE offsets give the platform's
        // byte order within a pixel.
        BYTE* row = FreeImage_GetScanLine(bitmap, plan.height - 1 - y);
        for (int x = 0; x < plan.width; ++x) {
            const std::uint8_t* p = &plan.rgb[(std::size_t(y) * plan.width + x) * 3];
            row[x * 3 + FI_RGBA_RED] = p[0];
            row[x * 3 + FI_RGBA_GREEN] = p[1];
            row[x * 3 + FI_RGBA_BLUE] = p[2];
        }
    }
    // The bitmap is encoded into a memory stream, and the bytes are copied into the string before
    // CloseMemory frees the stream's buffer.
    FIMEMORY* memory = FreeImage_OpenMemory();
    const bool saved = FreeImage_SaveToMemory(FIF_PNG, bitmap, memory, PNG_DEFAULT);
    FreeImage_Unload(bitmap);
    BYTE* data = nullptr;
    DWORD size = 0;
    std::string bytes;
    if (saved && FreeImage_AcquireMemory(memory, &data, &size)) bytes.assign(reinterpret_cast<const char*>(data), size);
    FreeImage_CloseMemory(memory);
    // A failed save and an empty buffer both end here.
    if (bytes.empty()) throw std::runtime_error("the plan picture cannot be encoded");
    return bytes;
}

// The error code is ignored; what decides is whether a folder exists afterwards, so a folder that
// already exists passes.
void MakeFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder)) throw std::runtime_error(folder + ": cannot make the output folder");
}

// Writes one row per sample in run order, with the group's name in place of its index; hours carry
// four decimals.
std::string SamplesCsv(const SunRun& run) {
    std::string text = "label,x,y,z,hours,longest_hours,first_sun,last_sun\n";
    for (std::size_t i = 0; i < run.samples.size(); ++i) {
        const SunSample& s = run.samples[i];
        const SunExposure& e = run.exposures[i];
        text += CsvField(run.groups[s.group].name);
        text += FormatC(",%.4f,%.4f,%.4f,%.4f,%.4f,", s.position[0], s.position[1], s.position[2],
                        Hours(run, e.litHalfTicks), Hours(run, e.longestHalfTicks));
        // A negative first or last half tick leaves its field empty.
        if (e.firstHalfTick >= 0) text += FormatClockSeconds(run.grid.SecondsAtHalfTick(e.firstHalfTick));
        text += ",";
        if (e.lastHalfTick >= 0) text += FormatClockSeconds(run.grid.SecondsAtHalfTick(e.lastHalfTick));
        text += "\n";
    }
    return text;
}

// sun_azimuth is held in radians and written in degrees; the time zone is derived from the
// longitude alone.
std::string SummaryJson(const SunRun& run, const std::vector<SunGroupSummary>& groups) {
    Json summary;
    summary["package"] = run.package;
    summary["site"] = {{"latitude", run.site.latitude},
                       {"longitude", run.site.longitude},
                       {"time_zone_hours", LongitudeTimeZone(run.site.longitude)},
                       {"sun_azimuth_degrees", run.site.sunAzimuth * 180.0 / M_PI}};
    summary["from_date"] = FormatDate(run.fromDate);
    summary["to_date"] = FormatDate(run.toDate);
    summary["days"] = run.RangeDays();
    summary["hours"] = ClockWindow(run);
    summary["step_seconds"] = run.grid.StepSeconds();
    summary["refined_to_seconds"] = run.grid.TickSeconds();
    summary["min_altitude_degrees"] = run.minAltitude;
    // A missing rule, required share or verdict is written as JSON null rather than left out; only
    // level is left out when it is empty.
    summary["rule"] = run.rule == SunRule::kNone ? Json() : Json(RuleName(run.rule));
    if (!run.level.empty()) summary["level"] = run.level;
    summary["min_hours"] = run.minHours;
    summary["required_share"] = run.share >= 0 ? Json(run.share) : Json();
    Json list = Json::array();
    bool all = true;
    for (const SunGroupSummary& g : groups) {
        Json item;
        item["name"] = g.name;
        item["kind"] = g.kind;
        item["samples"] = g.samples;
        item["area"] = g.area;
        item["mean_hours"] = g.meanHours;
        // The mean per day divides the run total by every day in the range, so 9 hours over 3 days
        // gives 3.
        item["mean_hours_per_day"] = g.meanHours / double(run.RangeDays());
        item["share_at_least_min_hours"] = g.shareAtLeast;
        item["verdict"] = g.judged ? Json(g.pass ? "PASS" : "FAIL") : Json();
        // The overall pass holds only when every group passes. It is written as null when no share
        // was required.
        all = all && g.pass;
        list.push_back(item);
    }
    summary["groups"] = list;
    summary["pass"] = run.share >= 0 ? Json(all) : Json();
    return summary.dump(2) + "\n";
}

// Drops one trailing carriage return, so slice files with CRLF endings read the same as LF ones.
std::string Trimmed(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// One slice file as read: its run key, its day span, and one sample and exposure per data row.
struct Slice {
    std::string file;
    Json key;
    long firstDay = 0, lastDay = 0;
    std::vector<SunSample> samples;
    std::vector<SunExposure> exposures;
};

// Reads four header lines in fixed order, then one row of twelve fields per sample. Any deviation
// throws an error that names the file and, for a bad row, its line number.
Slice ReadSlice(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    Slice slice;
    slice.file = path;
    std::string line;
    auto fail = [&](const std::string& why) { return std::runtime_error(path + ": " + why); };
    if (!std::getline(in, line) || Trimmed(line) != kSliceMark) throw fail("not a slice of tessarine-sun");
    if (!std::getline(in, line) || Trimmed(line).compare(0, 6, "# run ") != 0) throw fail("no run line");
    try {
        slice.key = Json::parse(Trimmed(line).substr(6));
    } catch (const std::exception&) {
        throw fail("the run line is damaged");
    }
    // The days line must hold two numbers with 0 <= first <= last.
    if (!std::getline(in, line) || std::sscanf(Trimmed(line).c_str(), "# days %ld %ld", &slice.firstDay, &slice.lastDay) != 2 ||
        slice.firstDay < 0 || slice.lastDay < slice.firstDay)
        throw fail("no days line");
    if (!std::getline(in, line) || Trimmed(line) != kSliceColumns) throw fail("no column line");
    // The group count comes from the run key, so each row's group index is checked against the run
    // the slice claims to belong to.
    const std::size_t groups = slice.key.value("groups", Json::array()).size();
    long number = 4;
    while (std::getline(in, line)) {
        ++number;
        line = Trimmed(line);
        if (line.empty()) continue;
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ',')) f.push_back(field);
        if (f.size() != 12) throw fail("line " + std::to_string(number) + " is damaged");
        SunSample s;
        SunExposure e;
        double group = 0;
        // The group is read as a number and must be whole and within 0 to groups-1: 2.0 passes,
        // while 2.5 and -1 do not.
        bool ok = ParseCDouble(f[0], group) && group >= 0 && group < double(groups) && group == std::floor(group);
        for (int i = 0; i < 3 && ok; ++i) ok = ParseCFloat(f[std::size_t(1 + i)], s.position[i]);
        for (int i = 0; i < 3 && ok; ++i) ok = ParseCFloat(f[std::size_t(4 + i)], s.normal[i]);
        ok = ok && ParseCDouble(f[7], s.area);
        std::int64_t* values[] = {&e.litHalfTicks, &e.longestHalfTicks, &e.firstHalfTick, &e.lastHalfTick};
        for (int i = 0; i < 4 && ok; ++i) {
            char* end = nullptr;
            const long long v = std::strtoll(f[std::size_t(8 + i)].c_str(), &end, 10);
            // Each tick count must be a decimal integer that fills its whole field and is at least
            // -1.
            ok = end && *end == '\0' && !f[std::size_t(8 + i)].empty() && v >= -1;
            *values[i] = v;
        }
        if (!ok) throw fail("line " + std::to_string(number) + " is damaged");
        s.group = std::size_t(group);
        slice.samples.push_back(s);
        slice.exposures.push_back(e);
        // The limit is checked on every row, so an oversized file stops early.
        if (slice.samples.size() > kMaximumSamples) throw fail("more samples than a run takes");
    }
    return slice;
}

// Positions, normals and area are compared exactly; WriteSliceFile's digit counts make a written
// value read back equal.
bool SameSample(const SunSample& a, const SunSample& b) {
    for (int i = 0; i < 3; ++i)
        if (a.position[i] != b.position[i] || a.normal[i] != b.normal[i]) return false;
    return a.area == b.area && a.group == b.group;
}

// Dates in the run key must pass the same checks as dates on the command line.
SunDate DateOf(const Json& key, const char* name) {
    SunDate date;
    if (!SunCommandLine::ParseDate(key.value(name, std::string()), date)) throw std::runtime_error("a slice's run line is damaged");
    return date;
}

}  // namespace

// Hours are not wrapped at 24, so 86400 s reads 24:00:00. For example, 34205.4 s rounds to 34205
// and reads 09:30:05.
std::string FormatClockSeconds(double seconds) {
    const long whole = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

// Quotes a field only when it holds a comma, quote, CR or LF, and doubles each inner quote: Roof
// "A" becomes "Roof ""A""".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Each sample weighs by its area. A group's mean is the area-weighted mean of lit hours, and its
// share is the area reaching minHours over the group's whole area. A group with zero area keeps
// both at 0.
std::vector<SunGroupSummary> Summarise(const SunRun& run) {
    std::vector<SunGroupSummary> groups(run.groups.size());
    std::vector<double> weighted(run.groups.size(), 0.0), reaching(run.groups.size(), 0.0);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        groups[i].name = run.groups[i].name;
        groups[i].kind = run.groups[i].kind;
    }
    // Compared in seconds of whole half ticks, so that 2 h is 2 h exactly.
    const double threshold = run.minHours * 3600.0;
    for (std::size_t i = 0; i < run.samples.size(); ++i) {
        const SunSample& s = run.samples[i];
        const std::int64_t lit = run.exposures[i].litHalfTicks;
        SunGroupSummary& g = groups[s.group];
        ++g.samples;
        g.area += s.area;
        weighted[s.group] += s.area * Hours(run, lit);
        // The 1e-6 s allowance keeps a total that lands exactly on the threshold from failing on
        // rounding. With half ticks of 5 s, 1440 of them make 7200 s and meet a 2 h minimum.
        if (double(lit) * run.grid.HalfTickSeconds() >= threshold - 1e-6) reaching[s.group] += s.area;
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        SunGroupSummary& g = groups[i];
        if (g.area > 0) {
            g.meanHours = weighted[i] / g.area;
            g.shareAtLeast = reaching[i] / g.area;
        }
        if (run.share >= 0) {
            g.judged = true;
            // A group with no samples always fails. The 1e-12 slack lets a required share of 1.0
            // pass when every sample reaches the minimum.
            g.pass = g.samples > 0 && g.shareAtLeast >= run.share - 1e-12;
        }
    }
    return groups;
}

// Point groups show their sample count and surface groups their area, as in: PASS Yard: 62.5 % of
// 120.0 m2 gets at least 2 h (needs 50 %); mean 3.10 h.
std::string VerdictText(const SunRun& run, const std::vector<SunGroupSummary>& groups) {
    std::string text;
    for (const SunGroupSummary& g : groups) {
        const std::string unit = g.kind == "points" ? (g.samples == 1 ? " point" : " points") : " m2";
        const std::string extent =
            g.kind == "points" ? std::to_string(g.samples) + unit : FormatC("%.1f", g.area) + unit;
        std::string line;
        if (g.judged) line = g.pass ? "PASS " : "FAIL ";
        line += g.name + ": " + FormatC("%.1f %%", 100.0 * g.shareAtLeast) + " of " + extent + " gets at least " +
                FormatC("%g h", run.minHours);
        if (run.share >= 0) line += FormatC(" (needs %g %%)", 100.0 * run.share);
        line += FormatC("; mean %.2f h", g.meanHours);
        // The day count appears only for ranges of more than one day.
        if (run.RangeDays() > 1) line += FormatC(" over %ld days", run.RangeDays());
        text += line + "\n";
    }
    return text;
}

// All three contents are built before the folder is made, so a failure while summarising or
// encoding leaves the disk untouched. ReplaceFiles then renames them only once all are written.
void WriteRunFiles(const SunRun& run, const std::string& folder) {
    const std::vector<SunGroupSummary> groups = Summarise(run);
    const std::string samples = SamplesCsv(run);
    const std::string summary = SummaryJson(run, groups);
    const std::string plan = PlanPng(run);
    MakeFolder(folder);
    ReplaceFiles({{folder + "/" + kSamplesFile, samples}, {folder + "/" + kSummaryFile, summary}, {folder + "/" + kPlanFile, plan}});
}

// Days 0 to 4 give slice-0-4.csv; MergeSlices finds slices by the prefix and suffix, not by these
// numbers.
std::string SliceFileName(long firstDay, long lastDay) {
    return "slice-" + std::to_string(firstDay) + "-" + std::to_string(lastDay) + ".csv";
}

// The header carries the mark, the run key and the covered days that ReadSlice checks. %.9g for
// floats and %.17g for the double area are enough digits to read back the same values, so the
// samples of separate slices compare equal.
void WriteSliceFile(const SunRun& run, const std::string& folder) {
    std::string text = std::string(kSliceMark) + "\n# run " + RunKey(run).dump() + "\n";
    text += "# days " + std::to_string(run.firstDay) + " " + std::to_string(run.lastDay) + "\n";
    text += std::string(kSliceColumns) + "\n";
    for (std::size_t i = 0; i < run.samples.size(); ++i) {
        const SunSample& s = run.samples[i];
        const SunExposure& e = run.exposures[i];
        text += FormatC("%zu,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.17g,%lld,%lld,%lld,%lld\n", s.group, s.position[0],
                        s.position[1], s.position[2], s.normal[0], s.normal[1], s.normal[2], s.area,
                        (long long)e.litHalfTicks, (long long)e.longestHalfTicks, (long long)e.firstHalfTick,
                        (long long)e.lastHalfTick);
    }
    MakeFolder(folder);
    ReplaceFiles({{folder + "/" + SliceFileName(run.firstDay, run.lastDay), text}});
}

// Collects slices from every folder, sorts them by first day, checks that they agree, rebuilds the
// settings from the key, checks that the days are covered, and sums the exposures.
SunRun MergeSlices(const std::vector<std::string>& folders) {
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        if (!fs::is_directory(folder)) throw std::runtime_error(folder + ": no such folder");
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // A name counts as a slice when it starts with slice- and ends in .csv; the size above
            // 10 requires at least one character between the two.
            if (name.compare(0, 6, "slice-") == 0 && name.size() > 10 && name.compare(name.size() - 4, 4, ".csv") == 0)
                files.push_back(entry.path().string());
        }
    }
    if (files.empty()) throw std::runtime_error("no slice files (slice-A-B.csv) in the folders given");
    std::vector<Slice> slices;
    for (const std::string& file : files) slices.push_back(ReadSlice(file));
    // Slices are sorted by first day, with ties broken by file name, so the coverage check sees
    // them in day order.
    std::sort(slices.begin(), slices.end(), [](const Slice& a, const Slice& b) {
        return a.firstDay != b.firstDay ? a.firstDay < b.firstDay : a.file < b.file;
    });
    const Slice& first = slices.front();
    for (const Slice& s : slices) {
        // Every slice must carry the same run key, and the same samples in the same order, as the
        // earliest one.
        if (s.key != first.key) throw std::runtime_error(s.file + " and " + first.file + " come from different runs");
        if (s.samples.size() != first.samples.size() ||
            !std::equal(s.samples.begin(), s.samples.end(), first.samples.begin(), SameSample))
            throw std::runtime_error(s.file + " and " + first.file + " measure different samples");
    }

    // The run's settings are rebuilt from the key; the defaults given here apply only to fields
    // the key lacks.
    SunRun run;
    const Json& key = first.key;
    run.package = key.value("package", std::string());
    run.site.latitude = key.value("latitude", 0.0);
    run.site.longitude = key.value("longitude", 0.0);
    run.site.sunAzimuth = key.value("sun_azimuth", 0.0);
    run.fromDate = DateOf(key, "from_date");
    run.toDate = DateOf(key, "to_date");
    run.hourFrom = key.value("hour_from", 0.0);
    run.hourTo = key.value("hour_to", 24.0);
    // The time grid is rebuilt from the hour window: hour_from 9 and hour_to 17 give a start of
    // 32400 s and a length of 28800 s.
    run.grid.startSeconds = run.hourFrom * 3600;
    run.grid.lengthSeconds = (run.hourTo - run.hourFrom) * 3600;
    run.grid.coarseSteps = key.value("coarse_steps", 1L);
    run.grid.halvings = key.value("halvings", 0);
    run.minAltitude = key.value("min_altitude", 0.0);
    const std::string rule = key.value("rule", std::string("none"));
    // An unknown rule name leaves run.rule at its default.
    for (SunRule r : {SunRule::kNone, SunRule::kBre209, SunRule::kEn17037, SunRule::kBoverket, SunRule::kAdg, SunRule::kCustom})
        if (rule == RuleName(r)) run.rule = r;
    run.level = key.value("level", std::string());
    run.minHours = key.value("min_hours", 2.0);
    run.share = key.value("share", -1.0);
    for (const Json& g : key.value("groups", Json::array())) run.groups.push_back({g.at(0).get<std::string>(), g.at(1).get<std::string>()});

    const long days = run.RangeDays();
    long next = 0;
    const Slice* previous = nullptr;
    // next is the first day not yet covered. In a 10-day run, slices 0-5 and 4-9 fail with days 4
    // to 5 in both, and slices 0-4 and 6-9 fail with days 5 to 5 in no slice.
    for (const Slice& s : slices) {
        if (s.firstDay < next)
            throw std::runtime_error("days " + std::to_string(s.firstDay) + " to " + std::to_string(std::min(next - 1, s.lastDay)) +
                                     " are in both " + previous->file + " and " + s.file);
        if (s.firstDay > next)
            throw std::runtime_error("days " + std::to_string(next) + " to " + std::to_string(s.firstDay - 1) + " are in no slice");
        next = s.lastDay + 1;
        previous = &s;
    }
    if (next < days)
        throw std::runtime_error("days " + std::to_string(next) + " to " + std::to_string(days - 1) + " are in no slice");
    // A slice that ends past the last day of the range is refused as well.
    if (next > days) throw std::runtime_error(previous->file + " goes past the " + std::to_string(days) + " days of the run");

    // The merged run spans the whole range, so the files written from it have the form of a single
    // run over every day.
    run.firstDay = 0;
    run.lastDay = days - 1;
    run.samples = first.samples;
    run.exposures.assign(run.samples.size(), SunExposure());
    // Exposures are combined sample by sample with SunExposure::Add, in day order.
    for (const Slice& s : slices)
        for (std::size_t i = 0; i < s.exposures.size(); ++i) run.exposures[i].Add(s.exposures[i]);
    return run;
}
