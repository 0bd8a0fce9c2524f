/*
 * Parses the tool's two command lines into requests and supplies the calendar arithmetic the rest
 * of the tool uses. Dates are checked, then turned into day numbers counted in March-based years,
 * so ranges and slices become plain integer differences. Parse reads the options in any order,
 * then checks how they combine. Last, it lets a chosen rule impose its date, daily window, minimum
 * hours and required share. ParseMerge only collects the input folders and an output folder.
 */
#include "SunRequest.h"

#include <cmath>
#include <cstdio>

#include "CNumberText.h"

namespace {

// This is 7320 days; the range error in Parse quotes that figure.
constexpr long kMaximumDays = 366L * 20;           // a run of at most twenty years
constexpr int kMaximumViewSide = 16384;

// Gregorian leap years: 2000 and 2024 are leap years, 1900 is not.
bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12; ParseDate checks the month before calling this.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// Accepts only unsigned decimal digits, at most 12 of them, so signs, spaces and decimal points
// are refused and no value comes out negative.
bool ParseWholeNumber(const std::string& text, long& value) {
    if (text.empty() || text.size() > 12) return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

bool ParseNumber(const std::string& text, double& value) { return ParseCDouble(text, value); }

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// Consecutive dates differ by exactly one. For example, 2024-02-29 is day 365 of March-based year
// 2023, which is 739250, and 2024-03-01 is day 0 of 2024, which is 739251.
long DayNumber(const SunDate& date) {
    // Days before the month in a March-based year, so that the leap day is last.
    const long y = date.month <= 2 ? date.year - 1 : date.year;
    const long m = date.month <= 2 ? date.month + 9 : date.month - 3;
    return 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + date.day - 1;
}

// Inverts DayNumber. The year is estimated from n by the mean year length and stepped back one
// when the estimate overshoots. The month index from March is then recovered from the day within
// that year. For 739250, the estimate 2024 gives d = -1, so y becomes 2023 with d = 365 and mi =
// 11, which yields 2024-02-29.
SunDate DateFromDayNumber(long n) {
    long y = (10000 * n + 14780) / 3652425;
    long d = n - (365 * y + y / 4 - y / 100 + y / 400);
    if (d < 0) {
        --y;
        d = n - (365 * y + y / 4 - y / 100 + y / 400);
    }
    const long mi = (100 * d + 52) / 3060;
    SunDate date;
    date.month = static_cast<int>((mi + 2) % 12 + 1);
    date.year = static_cast<int>(y + (mi + 2) / 12);
    date.day = static_cast<int>(d - (mi * 306 + 5) / 10 + 1);
    return date;
}

std::string FormatDate(const SunDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// These are the spellings the command line accepts and the run key stores; kNone, and any value
// not listed, gives none.
const char* RuleName(SunRule rule) {
    switch (rule) {
    case SunRule::kBre209: return "bre209";
    case SunRule::kEn17037: return "en17037";
    case SunRule::kBoverket: return "boverket";
    case SunRule::kAdg: return "adg";
    case SunRule::kCustom: return "custom";
    case SunRule::kNone: break;
    }
    return "none";
}

// Requires exactly YYYY-MM-DD with digits only, a year from 1800 to 2200, and a day that exists:
// 2024-02-29 passes, 2023-02-29 fails.
bool SunCommandLine::ParseDate(const std::string& text, SunDate& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    long y = 0, m = 0, d = 0;
    if (!ParseWholeNumber(text.substr(0, 4), y) || !ParseWholeNumber(text.substr(5, 2), m) ||
        !ParseWholeNumber(text.substr(8, 2), d))
        return false;
    if (y < 1800 || y > 2200 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(int(y), int(m))) return false;
    date = {int(y), int(m), int(d)};
    return true;
}

// A plain number is read as decimal hours, such as 9.5. With a colon, the minutes need exactly two
// digits: 09:30 gives 9.5, 9:5 is refused, and 24:00 is the only time past 23:59 that is accepted.
bool SunCommandLine::ParseClock(const std::string& text, double& hours) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        double h = 0;
        if (!ParseNumber(text, h) || h < 0 || h > 24) return false;
        hours = h;
        return true;
    }
    long h = 0, m = 0;
    if (!ParseWholeNumber(text.substr(0, colon), h) || text.size() - colon - 1 != 2 ||
        !ParseWholeNumber(text.substr(colon + 1), m) || m > 59 || h > 24 || (h == 24 && m != 0))
        return false;
    hours = h + m / 60.0;
    return true;
}

std::string SunCommandLine::Usage() {
    return "usage: tessarine-sun PACKAGE.zts (--date YYYY-MM-DD | --from-date D --to-date D) [--hours H0-H1]\n"
           "         [--step MIN] [--min-altitude DEG]\n"
           "         (--points FILE.csv | --ground H SPACING | --entities NAME... [--density N] |\n"
           "          --view PRESET --size WxH) --out DIR\n"
           "         [--days A:B] [--rule bre209|en17037|boverket|adg|custom] [--level minimum|medium|high]\n"
           "         [--min-hours H] [--share P] [--threads N]\n"
           "       tessarine-sun merge DIR... [--out DIR]\n"
           "  --date D               one local day, midnight to midnight as the viewer counts it\n"
           "  --from-date/--to-date  a range of days, both included\n"
           "  --hours H0-H1          local clock window of each day (9-17, 09:30-15:00; default 0-24)\n"
           "  --step MIN             coarse step in minutes (default 5); changes are refined to 10 s or better\n"
           "  --min-altitude DEG     sun below this apparent altitude counts as no sun (default 0)\n"
           "  --points FILE.csv      samples with the header label,x,y,z,nx,ny,nz (scene metres, y up)\n"
           "  --ground H SPACING     a horizontal grid at height H over the scene, SPACING metres apart\n"
           "  --entities NAME...     samples on the surfaces of the named meshes or materials\n"
           "  --density N            samples per square metre on those surfaces (default 4)\n"
           "  --view PRESET --size WxH  one sample per pixel of a stored view\n"
           "  --out DIR              writes DIR/samples.csv and DIR/summary.json\n"
           "  --days A:B             only days A to B of the range (from 0): writes DIR/slice-A-B.csv\n"
           "  --rule R               judge each group: bre209, en17037 (with --level), boverket, adg,\n"
           "                         custom (with --min-hours H and --share P, P in per cent)\n"
           "  --threads N            worker threads (default: every core; results never depend on it)\n";
}

// Reads every argument once, then checks how the options combine, then applies the rule. The first
// problem sets error and returns false, leaving r partly filled.
bool SunCommandLine::Parse(const std::vector<std::string>& args, SunRequest& r, std::string& error) {
    auto bad = [&](const std::string& message) {
        error = message;
        return false;
    };
    bool haveDate = false, haveFrom = false, haveTo = false, haveOut = false, haveView = false, haveSize = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // value advances i past the option's argument, so the loop never reads that argument again
        // as an option or a package.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Only arguments longer than two characters that start with -- are options. Anything else,
        // including a lone --, is taken as the package.
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            if (a == "--date" || a == "--from-date" || a == "--to-date") {
                if (!value(v)) return bad("missing date after " + a);
                SunDate date;
                if (!ParseDate(v, date))
                    return bad(a + ": " + Quote(v) + " is not a date YYYY-MM-DD in the years 1800 to 2200");
                if (a == "--date") {
                    r.fromDate = r.toDate = date;
                    haveDate = true;
                } else if (a == "--from-date") {
                    r.fromDate = date;
                    haveFrom = true;
                } else {
                    r.toDate = date;
                    haveTo = true;
                }
            } else if (a == "--hours") {
                if (!value(v)) return bad("missing window after --hours");
                const std::size_t dash = v.find('-');
                double h0 = 0, h1 = 0;
                // The window splits at the first dash, so 9-17 and 09:30-15:00 both parse; H0 must
                // be strictly below H1.
                if (dash == std::string::npos || !ParseClock(v.substr(0, dash), h0) ||
                    !ParseClock(v.substr(dash + 1), h1) || !(h0 < h1))
                    return bad("--hours: " + Quote(v) + " is not a window H0-H1 of local hours, 0 <= H0 < H1 <= 24");
                r.hourFrom = h0;
                r.hourTo = h1;
                r.hoursGiven = true;
            } else if (a == "--step") {
                if (!value(v)) return bad("missing minutes after --step");
                double s = 0;
                if (!ParseNumber(v, s) || !(s > 0) || s > 24 * 60)
                    return bad("--step: " + Quote(v) + " is not a step of minutes above 0 and at most 1440");
                r.stepMinutes = s;
            } else if (a == "--min-altitude") {
                if (!value(v)) return bad("missing degrees after --min-altitude");
                double d = 0;
                if (!ParseNumber(v, d) || d < -5 || d >= 90)
                    return bad("--min-altitude: " + Quote(v) + " is not an altitude from -5 to below 90 degrees");
                r.minAltitude = d;
            } else if (a == "--points") {
                if (!value(v) || v.empty()) return bad("missing file after --points");
                r.pointsFile = v;
            } else if (a == "--ground") {
                std::string h, s;
                if (!value(h) || !value(s)) return bad("--ground needs a height and a spacing");
                if (!ParseNumber(h, r.groundHeight) || std::fabs(r.groundHeight) > 1e6)
                    return bad("--ground: " + Quote(h) + " is not a height in metres");
                if (!ParseNumber(s, r.groundSpacing) || !(r.groundSpacing >= 0.01) || r.groundSpacing > 1e5)
                    return bad("--ground: " + Quote(s) + " is not a spacing from 0.01 to 100000 metres");
                r.ground = true;
            } else if (a == "--entities") {
                while (i + 1 < args.size() && args[i + 1].compare(0, 2, "--") != 0) r.entities.push_back(args[++i]);
                // Names are collected up to the next argument starting with --, so a name cannot
                // begin with --. Collecting none is an error.
                if (r.entities.empty()) return bad("--entities needs at least one name");
            } else if (a == "--density") {
                if (!value(v)) return bad("missing samples per square metre after --density");
                if (!ParseNumber(v, r.density) || !(r.density > 0) || r.density > 10000)
                    return bad("--density: " + Quote(v) + " is not a density above 0 and at most 10000 per m2");
            } else if (a == "--view") {
                if (!value(v) || v.empty()) return bad("missing preset after --view");
                r.viewPreset = v;
                haveView = true;
            } else if (a == "--size") {
                if (!value(v)) return bad("missing WxH after --size");
                const std::size_t x = v.find('x');
                long w = 0, h = 0;
                if (x == std::string::npos || !ParseWholeNumber(v.substr(0, x), w) ||
                    !ParseWholeNumber(v.substr(x + 1), h) || w < 1 || h < 1 || w > kMaximumViewSide ||
                    h > kMaximumViewSide)
                    return bad("--size: " + Quote(v) + " is not WxH with sides from 1 to 16384");
                r.viewWidth = int(w);
                r.viewHeight = int(h);
                haveSize = true;
            } else if (a == "--out") {
                if (!value(v) || v.empty()) return bad("missing folder after --out");
                r.outputFolder = v;
                haveOut = true;
            } else if (a == "--days") {
                if (!value(v)) return bad("missing A:B after --days");
                const std::size_t colon = v.find(':');
                // Both ends are whole numbers, so A:B cannot be negative. A B past the range is
                // clamped once the range is known.
                if (colon == std::string::npos || !ParseWholeNumber(v.substr(0, colon), r.firstDay) ||
                    !ParseWholeNumber(v.substr(colon + 1), r.lastDay) || r.lastDay < r.firstDay)
                    return bad("--days: " + Quote(v) + " is not A:B with 0 <= A <= B");
                r.sliced = true;
            } else if (a == "--rule") {
                if (!value(v)) return bad("missing rule after --rule");
                if (v == "bre209") r.rule = SunRule::kBre209;
                else if (v == "en17037") r.rule = SunRule::kEn17037;
                else if (v == "boverket") r.rule = SunRule::kBoverket;
                else if (v == "adg") r.rule = SunRule::kAdg;
                else if (v == "custom") r.rule = SunRule::kCustom;
                else return bad("--rule: " + Quote(v) + " is none of bre209, en17037, boverket, adg, custom");
            } else if (a == "--level") {
                if (!value(v)) return bad("missing level after --level");
                // The other rules are accepted here too, as levels of judging.
                if (v == "boverket" || v == "adg" || v == "custom") {
                    r.rule = v == "boverket" ? SunRule::kBoverket : v == "adg" ? SunRule::kAdg : SunRule::kCustom;
                } else if (v == "minimum" || v == "medium" || v == "high") {
                    r.level = v;
                } else {
                    return bad("--level: " + Quote(v) + " is none of minimum, medium, high");
                }
            } else if (a == "--min-hours") {
                if (!value(v)) return bad("missing hours after --min-hours");
                if (!ParseNumber(v, r.minHours) || r.minHours < 0 || r.minHours > 24 * 366.0 * 20)
                    return bad("--min-hours: " + Quote(v) + " is not a number of hours of 0 or more");
            } else if (a == "--share") {
                if (!value(v)) return bad("missing per cent after --share");
                std::string number = v;
                // A trailing % is allowed, so 50 and 50% both give a share of 0.5.
                if (!number.empty() && number.back() == '%') number.pop_back();
                double p = 0;
                if (!ParseNumber(number, p) || p < 0 || p > 100)
                    return bad("--share: " + Quote(v) + " is not a share from 0 to 100 per cent");
                r.share = p / 100.0;
            } else if (a == "--threads") {
                if (!value(v)) return bad("missing count after --threads");
                long n = 0;
                if (!ParseWholeNumber(v, n) || n < 1 || n > 256) return bad("--threads: " + Quote(v) + " is not 1 to 256");
                r.threads = int(n);
            } else {
                return bad("unknown option " + a);
            }
        } else if (r.package.empty()) {
            r.package = a;
        } else {
            return bad("unexpected argument " + Quote(a) + " (one package only)");
        }
    }

    if (r.package.empty()) return bad("no package given");
    if (haveDate && (haveFrom || haveTo)) return bad("--date and --from-date/--to-date exclude each other");
    if (!haveDate && !(haveFrom && haveTo)) return bad("no date: give --date, or --from-date and --to-date");
    // Dates are compared as day numbers, so month ends and leap days need no special case.
    if (DayNumber(r.toDate) < DayNumber(r.fromDate))
        return bad("--to-date " + FormatDate(r.toDate) + " lies before --from-date " + FormatDate(r.fromDate));
    const long days = DayNumber(r.toDate) - DayNumber(r.fromDate) + 1;
    if (days > kMaximumDays) return bad("the range holds " + std::to_string(days) + " days; at most 7320");
    // A slice must start inside the range, but its end is clamped: --days 5:20 on a 10-day range
    // becomes 5:9.
    if (r.sliced && r.firstDay >= days)
        return bad("--days " + std::to_string(r.firstDay) + ":" + std::to_string(r.lastDay) + " starts past the " +
                   std::to_string(days) + " days of the range (0 to " + std::to_string(days - 1) + ")");
    if (r.sliced && r.lastDay >= days) r.lastDay = days - 1;
    if (haveView != haveSize) return bad("--view and --size go together");
    if (r.pointsFile.empty() && !r.ground && r.entities.empty() && !haveView)
        return bad("nothing to measure: give --points, --ground, --entities or --view");
    if (!haveOut) return bad("no output folder: give --out DIR");

    // The rules fix their day, window and thresholds.
    const bool oneDay = r.fromDate == r.toDate;
    const std::string date = FormatDate(r.fromDate);
    // needDay requires a single date in the given month, between the given days inclusive.
    auto needDay = [&](int month, int firstDay, int lastDay, const std::string& what) {
        if (!oneDay) return bad(std::string("--rule ") + RuleName(r.rule) + " judges one day: give --date");
        if (r.fromDate.month != month || r.fromDate.day < firstDay || r.fromDate.day > lastDay)
            return bad(std::string("--rule ") + RuleName(r.rule) + " is set for " + what + "; " + date + " is not");
        return true;
    };
    // needWindow accepts a given window only when it matches the rule's exactly; with no window
    // given, it sets the rule's.
    auto needWindow = [&](double h0, double h1, const std::string& what) {
        if (r.hoursGiven && (r.hourFrom != h0 || r.hourTo != h1))
            return bad(std::string("--rule ") + RuleName(r.rule) + " counts the hours " + what);
        r.hourFrom = h0;
        r.hourTo = h1;
        return true;
    };
    // A negative minHours or share counts as not given here. Any rule other than custom sets both
    // itself, so giving either one is refused.
    if (r.rule != SunRule::kCustom && r.rule != SunRule::kNone && (r.share >= 0 || r.minHours >= 0))
        return bad(std::string("--min-hours and --share go with --rule custom; ") + RuleName(r.rule) +
                   " sets its own");
    if (r.rule != SunRule::kEn17037 && !r.level.empty()) return bad("--level goes with --rule en17037");
    switch (r.rule) {
    case SunRule::kNone:
        if (r.share >= 0) return bad("--share goes with --rule custom");
        break;
    case SunRule::kBre209:
        if (!needDay(3, 21, 21, "21 March")) return false;
        if (!needWindow(0, 24, "of the whole day")) return false;
        r.minHours = 2;
        r.share = 0.5;
        break;
    case SunRule::kEn17037: {
        if (!oneDay) return bad("--rule en17037 judges one day: give --date");
        // Month and day are packed into one number, 15 March being 315, so the allowed span from 1
        // February to 21 March is 201 to 321.
        const int md = r.fromDate.month * 100 + r.fromDate.day;
        if (md < 201 || md > 321)
            return bad("--rule en17037 takes one date from 1 February to 21 March; " + date + " is not");
        if (r.level.empty()) return bad("--rule en17037 needs --level minimum, medium or high");
        bool altitudeGiven = false;
        // The raw arguments are scanned because the rule requires the altitude to have been given,
        // whatever its value.
        for (const std::string& a : args) altitudeGiven = altitudeGiven || a == "--min-altitude";
        if (!altitudeGiven)
            return bad("--rule en17037 needs --min-altitude DEG, the least sun altitude that counts for the site");
        // The levels map to 1.5, 3 and 4 hours, and share 1 means every sample's area must reach
        // that minimum.
        r.minHours = r.level == "minimum" ? 1.5 : r.level == "medium" ? 3.0 : 4.0;
        r.share = 1.0;
        break;
    }
    case SunRule::kBoverket:
        if (!needDay(3, 19, 21, "the spring equinox (19 to 21 March)")) return false;
        if (!needWindow(9, 17, "09:00-17:00")) return false;
        r.minHours = 5;
        r.share = 0.5;
        break;
    case SunRule::kAdg:
        if (!needDay(6, 21, 21, "21 June")) return false;
        if (!needWindow(9, 15, "09:00-15:00")) return false;
        r.minHours = 2;
        r.share = 1.0;
        break;
    case SunRule::kCustom:
        // custom sets nothing of its own, so both thresholds must come from the command line.
        if (r.minHours < 0 || r.share < 0) return bad("--rule custom needs --min-hours H and --share P");
        break;
    }
    // Without a rule or a given threshold, summaries report against two hours.
    if (r.minHours < 0) r.minHours = 2.0;
    return true;
}

// Every argument that does not start with -- is an input folder, and --out is the only option.
// Without --out, the merged files go into the first input folder.
bool SunCommandLine::ParseMerge(const std::vector<std::string>& args, SunMergeRequest& r, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "missing folder after --out";
                return false;
            }
            r.outputFolder = args[++i];
        } else if (args[i].compare(0, 2, "--") == 0) {
            error = "unknown option " + args[i];
            return false;
        } else {
            r.inputFolders.push_back(args[i]);
        }
    }
    if (r.inputFolders.empty()) {
        error = "merge needs the folders that hold the slices";
        return false;
    }
    if (r.outputFolder.empty()) r.outputFolder = r.inputFolders.front();
    return true;
}
