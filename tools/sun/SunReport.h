// What a run found, and the files it goes into: samples.csv and
// summary.json of a whole run, or the slice file of some of its days, which
// `merge` adds up into exactly the files of the whole run.
#pragma once

#include <string>
#include <vector>

#include "SunExposure.h"
#include "SunRequest.h"
#include "SunSamples.h"

struct SunRun {
    std::string package;  // the package's file name, without its folder
    SunSite site;
    SunDate fromDate, toDate;      // the whole range
    long firstDay = 0, lastDay = 0;  // the days of the range this run covers, from 0
    double hourFrom = 0, hourTo = 24;
    SunTimeGrid grid;
    double minAltitude = 0;
    SunRule rule = SunRule::kNone;
    std::string level;
    double minHours = 2;
    double share = -1;  // required share; < 0: none

    std::vector<SunGroup> groups;
    std::vector<SunSample> samples;
    std::vector<SunExposure> exposures;  // one per sample

    long RangeDays() const { return DayNumber(toDate) - DayNumber(fromDate) + 1; }
};

// One group's figures and, when a share is required, its verdict.
struct SunGroupSummary {
    std::string name, kind;
    std::size_t samples = 0;
    double area = 0;
    double meanHours = 0;   // area-weighted, over the whole run
    double shareAtLeast = 0;  // of the area with at least minHours hours
    bool judged = false, pass = false;
};

std::vector<SunGroupSummary> Summarise(const SunRun& run);

// The verdict lines for the terminal: one per group.
std::string VerdictText(const SunRun& run, const std::vector<SunGroupSummary>& groups);

// samples.csv, summary.json and plan.png (the samples from above, coloured
// by their hours) into `folder` (made when missing), each written under a
// temporary name and renamed when all are whole. Throws
// std::runtime_error.
void WriteRunFiles(const SunRun& run, const std::string& folder);

// "slice-A-B.csv" of the covered days into `folder`.
std::string SliceFileName(long firstDay, long lastDay);
void WriteSliceFile(const SunRun& run, const std::string& folder);

// Reads every slice file of the folders, checks that they come from one run
// and cover each of its days exactly once, and adds them up. Throws
// std::runtime_error naming the file or the days at fault.
SunRun MergeSlices(const std::vector<std::string>& folders);

// Text forms shared by the files.
std::string FormatClockSeconds(double seconds);  // "09:30:05", rounded to the second
std::string CsvField(const std::string& text);   // quoted when it must be
