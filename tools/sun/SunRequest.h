// What one run of tessarine-sun is asked to do, as read from its command
// line: the package, where to measure, which days and hours, the rule to
// judge by and where the results go. Plain data and its parser; no engine.
#pragma once

#include <string>
#include <vector>

struct SunDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const SunDate& o) const { return year == o.year && month == o.month && day == o.day; }
};

// Days from 1 January of the year 0 (proleptic Gregorian), for counting
// days between dates and stepping through a range.
long DayNumber(const SunDate& date);
SunDate DateFromDayNumber(long dayNumber);
std::string FormatDate(const SunDate& date);  // "2027-03-21"

// The planners' rules a run can be judged by.
enum class SunRule { kNone, kBre209, kEn17037, kBoverket, kAdg, kCustom };
const char* RuleName(SunRule rule);

struct SunRequest {
    std::string package;

    // When: a range of local days (both ends included), the local clock
    // window of each day and the coarse step.
    SunDate fromDate, toDate;
    double hourFrom = 0.0, hourTo = 24.0;
    bool hoursGiven = false;
    double stepMinutes = 5.0;
    double minAltitude = 0.0;  // degrees of apparent altitude

    // Where: any combination.
    std::string pointsFile;
    bool ground = false;
    double groundHeight = 0.0, groundSpacing = 1.0;
    std::vector<std::string> entities;
    double density = 4.0;  // samples per square metre on named surfaces
    std::string viewPreset;
    int viewWidth = 0, viewHeight = 0;

    // A slice of the days of the range, counted from 0, both ends included.
    bool sliced = false;
    long firstDay = 0, lastDay = 0;

    // Judging.
    SunRule rule = SunRule::kNone;
    std::string level;       // en17037: minimum, medium, high
    double minHours = -1.0;  // threshold of the share; < 0: the rule's or 2 h
    double share = -1.0;     // fraction 0..1; < 0: the rule's

    std::string outputFolder;
    int threads = 0;  // 0: every core
};

// `tessarine-sun merge DIR... [--out DIR]`: slices to add up.
struct SunMergeRequest {
    std::vector<std::string> inputFolders;
    std::string outputFolder;
};

class SunCommandLine {
public:
    // Reads the arguments after the program name. False with a message that
    // names the option or value at fault. Numbers use the "C" decimal point.
    static bool Parse(const std::vector<std::string>& args, SunRequest& request, std::string& error);
    static bool ParseMerge(const std::vector<std::string>& args, SunMergeRequest& request, std::string& error);
    static std::string Usage();
    // "2027-03-21": a real calendar date in the years 1800 to 2200, where the
    // solar theory holds.
    static bool ParseDate(const std::string& text, SunDate& date);
    // "9", "9.5", "09:30" or "24" as hours from local midnight.
    static bool ParseClock(const std::string& text, double& hours);
};
