/*
 * Parses the tessarine-render command line into a RenderRequest. Each option's value is checked as
 * it is read, and an error names the option and the bad value; after the loop come the checks that
 * involve several options at once. There are two modes: rendering one package, or --merge, which
 * takes manifest files. Small helpers split text, parse whole texts as numbers with the "C"
 * decimal point or as unsigned whole numbers, and check calendar dates.
 */
#include "RenderRequest.h"

#include "output/CaptureSettingsRules.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {
// Longest sun study accepted per date: a whole day in one-minute steps.
constexpr long kMaximumHoursPerDate = 24 * 60 + 1;

// A whole text as one finite number with the "C" decimal point.
bool ParseNumber(const std::string& text, double& value) {
    // The character filter turns away blanks, signs of other bases and words such as "inf" before
    // the stream sees them; the classic locale keeps '.' as the decimal point whatever the global
    // locale is.
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double v = 0.0;
    in >> v;
    // Requiring eof means the whole text was used: "1.5.2" reads 1.5 and then fails. A value out
    // of range is caught by the failure flag or by the finite check.
    if (in.fail() || !in.eof() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool ParseLong(const std::string& text, long& value) {
    // Only digits are allowed, so no sign and never a negative value; leading zeros are accepted
    // ("0009" is 9). At most 12 digits; callers check the upper bounds.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 12) return false;
    value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and "" gives one empty piece, so a stray
// separator fails the parse of that piece.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

bool RenderCommandLine::ParseDate(const std::string& text, StudyDate& date) {
    const std::vector<std::string> parts = Split(text, '-');
    // Exact widths: "2027-06-21" passes, while "2027-6-21" fails.
    if (parts.size() != 3 || parts[0].size() != 4 || parts[1].size() != 2 || parts[2].size() != 2) return false;
    long y = 0, m = 0, d = 0;
    if (!ParseLong(parts[0], y) || !ParseLong(parts[1], m) || !ParseLong(parts[2], d)) return false;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1000 || y > 3000 || m < 1 || m > 12 || d < 1) return false;
    // The month is already known to be 1 to 12, so the index is in range. For 2028-02, 28 + 1
    // gives 29 days, so the 29th passes; in 2027 it fails.
    const int days = kDays[m - 1] + (m == 2 && IsLeapYear(static_cast<int>(y)) ? 1 : 0);
    if (d > days) return false;
    date = {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
    return true;
}

std::string RenderCommandLine::Extension(RenderImageFormat format) {
    switch (format) {
        case RenderImageFormat::kJpg: return ".jpg";
        case RenderImageFormat::kBmp: return ".bmp";
        // Any format other than jpg or bmp gives ".png".
        default: return ".png";
    }
}

std::string RenderCommandLine::Usage() {
    return "usage: tessarine-render PACKAGE.zts (--preset NAME|NUMBER | --all-views) [options]\n"
           "  --preset NAME|NUMBER   a view, or every frame of an animation or tour\n"
           "  --all-views            every view of the package\n"
           "  --fps N                frames per second of animations (default 25)\n"
           "  --sun-study DATES      dates YYYY-MM-DD separated by commas; needs --hours\n"
           "  --hours H0:H1:STEP     local hours from H0 to H1 in steps of STEP\n"
           "  --size WxH             image size (default 1280x720)\n"
           "  --format png|jpg|bmp   image format (default png)\n"
           "  --out DIR              output folder (default the current one)\n"
           "  --frames A:B           only images A to B of the job, counted from 0\n"
           "  --sheet FILE.png       a contact sheet of the images with captions\n"
           "  --timing               report where the time went, per image\n"
           "  --seed N               the weather's seed, 0 to 4294967295 (default 1)\n"
           "  --timeout SECONDS      longest an image may take before the job is given up (default 900)\n"
           "  --keep-going           render the rest of the images after one failed\n"
           "  --png-level N          PNG compression, 0 (none) to 9 (smallest, slowest); default 1\n"
           "  --manifest FILE.json   the job's manifest (default manifest.json, or manifest-A-B.json\n"
           "                         for a slice, in the output folder)\n"
           "   or: tessarine-render --merge MANIFEST.json... [--manifest ALL.json] [--sheet FILE.png]\n"
           "  --merge                the manifests of a job's slices as one, and its contact sheet\n";
}

bool RenderCommandLine::Parse(const std::vector<std::string>& args, RenderRequest& request, std::string& error) {
    // Starts from the defaults, so an option that is not given keeps its RenderRequest default.
    request = RenderRequest();
    bool hoursGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Once in merge mode, every word that is not an option is a manifest to merge.
        if (arg.rfind("--", 0) != 0 && request.merge) {
            request.mergeManifests.push_back(arg);
            continue;
        }
        if (arg == "--merge") {
            // A word given before --merge was first taken as the package and is moved here, so
            // "a.json --merge b.json" merges both files.
            if (!request.package.empty()) request.mergeManifests.push_back(request.package), request.package.clear();
            request.merge = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            if (!request.package.empty()) {
                error = "only one package can be rendered at a time: \"" + arg + "\"";
                return false;
            }
            request.package = arg;
            continue;
        }
        if (arg == "--all-views" || arg == "--timing" || arg == "--keep-going") {
            (arg == "--timing" ? request.timing : arg == "--keep-going" ? request.keepGoing : request.allViews) = true;
            continue;
        }
        // Every other option, even an unknown one, takes the next argument as its value, even when
        // that argument starts with "--": "--out --timing" names the folder "--timing".
        if (i + 1 >= args.size()) {
            error = "missing value after " + arg;
            return false;
        }
        const std::string& value = args[++i];
        // Returns false so that "return bad(...)" sets the error and ends the parse in one step.
        auto bad = [&](const std::string& why) {
            error = "bad value for " + arg + ": \"" + value + "\" (" + why + ")";
            return false;
        };
        if (arg == "--preset") {
            if (value.empty()) return bad("a preset name or number");
            request.preset = value;
        } else if (arg == "--fps") {
            double fps = 0.0;
            if (!ParseNumber(value, fps) || fps <= 0.0 || fps > 1000.0) return bad("a number above 0, at most 1000");
            request.framesPerSecond = fps;
        } else if (arg == "--sun-study") {
            request.sunStudy = true;
            // A repeated --sun-study replaces the earlier dates; "2027-06-21,2027-12-21" gives two
            // dates.
            request.dates.clear();
            for (const std::string& part : Split(value, ',')) {
                StudyDate date;
                if (!ParseDate(part, date)) return bad("\"" + part + "\" is not a date YYYY-MM-DD");
                request.dates.push_back(date);
            }
        } else if (arg == "--hours") {
            const std::vector<std::string> parts = Split(value, ':');
            double a = 0, b = 0, step = 0;
            if (parts.size() != 3 || !ParseNumber(parts[0], a) || !ParseNumber(parts[1], b) || !ParseNumber(parts[2], step))
                return bad("H0:H1:STEP");
            // Requires 0 ≤ H0 ≤ H1 ≤ 24; equal ends give a single hour.
            if (a < 0.0 || b > 24.0 || a > b) return bad("hours from 0 to 24, the first not after the last");
            // The image count is (H1 − H0) / STEP + 1. For example, 6:18:0.5 gives 25 images,
            // while 0:24 with a step under a minute goes past 1441 and is refused.
            if (step <= 0.0 || (b - a) / step + 1.0 > kMaximumHoursPerDate) return bad("a step above 0, at most one image a minute");
            request.firstHour = a, request.lastHour = b, request.hourStep = step;
            hoursGiven = true;
        } else if (arg == "--size") {
            const auto x = value.find('x');
            int w = 0, h = 0;
            // Splits at the first 'x': "1280x720" gives "1280" and "720".
            if (x == std::string::npos || !ParseCaptureSize(value.substr(0, x), w) || !ParseCaptureSize(value.substr(x + 1), h))
                return bad("WIDTHxHEIGHT");
            if (w < kMinimumCaptureSize || h < kMinimumCaptureSize)
                return bad("at least " + std::to_string(kMinimumCaptureSize) + " pixels each way");
            request.width = w, request.height = h;
        } else if (arg == "--format") {
            if (value == "png") request.format = RenderImageFormat::kPng;
            else if (value == "jpg" || value == "jpeg") request.format = RenderImageFormat::kJpg;
            else if (value == "bmp") request.format = RenderImageFormat::kBmp;
            else return bad("png, jpg or bmp");
        } else if (arg == "--out") {
            if (value.empty()) return bad("a folder");
            request.outputFolder = value;
        } else if (arg == "--frames") {
            const std::vector<std::string> parts = Split(value, ':');
            long a = 0, b = 0;
            // Both ends count from 0 and are included; the end is not checked against the job's
            // size here.
            if (parts.size() != 2 || !ParseLong(parts[0], a) || !ParseLong(parts[1], b) || a > b) return bad("A:B with A not above B");
            request.sliced = true;
            request.firstImage = a, request.lastImage = b;
        } else if (arg == "--seed") {
            long seed = 0;
            if (!ParseLong(value, seed) || seed > 4294967295L) return bad("a whole number from 0 to 4294967295");
            request.seed = static_cast<std::uint32_t>(seed);
        } else if (arg == "--timeout") {
            double seconds = 0.0;
            if (!ParseNumber(value, seconds) || seconds < 0.001 || seconds > 86400.0)
                return bad("seconds from 0.001 to 86400");
            request.timeoutSeconds = seconds;
        } else if (arg == "--png-level") {
            long level = 0;
            // ParseLong already rules out negatives, so only the upper bound needs checking.
            if (!ParseLong(value, level) || level > 9) return bad("a whole number from 0 to 9");
            request.pngLevel = static_cast<int>(level);
        } else if (arg == "--manifest") {
            // At least one character must come before ".json", so ".json" alone is refused; the
            // same rule applies to ".png" below.
            if (value.size() < 6 || value.compare(value.size() - 5, 5, ".json") != 0) return bad("a file name ending in .json");
            request.manifest = value;
        } else if (arg == "--sheet") {
            if (value.size() < 5 || value.compare(value.size() - 4, 4, ".png") != 0) return bad("a file name ending in .png");
            request.sheet = value;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Merge mode skips the package and preset checks but needs at least one input manifest and at
    // least one output.
    if (request.merge) {
        if (request.mergeManifests.empty()) {
            error = "--merge needs the manifests to merge";
            return false;
        }
        if (request.manifest.empty() && request.sheet.empty()) {
            error = "--merge makes --manifest FILE.json, --sheet FILE.png or both: give one";
            return false;
        }
        return true;
    }
    if (request.package.empty()) {
        error = "no package given";
        return false;
    }
    // This is true when both choices or neither are given, so exactly one is required.
    if (request.allViews == !request.preset.empty()) {
        error = "choose either --preset NAME|NUMBER or --all-views";
        return false;
    }
    if (request.sunStudy && request.allViews) {
        error = "a sun study renders one preset: give --preset, not --all-views";
        return false;
    }
    // Hour fields have defaults, so hoursGiven records whether --hours appeared; it and
    // --sun-study must come together.
    if (request.sunStudy != hoursGiven) {
        error = request.sunStudy ? "--sun-study needs --hours H0:H1:STEP" : "--hours belongs to --sun-study";
        return false;
    }
    return true;
}
