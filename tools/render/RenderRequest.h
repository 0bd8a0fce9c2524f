// What one run of tessarine-render is asked to do, as read from its command
// line: the package, which presets, the sun study, the image size and format,
// the output folder, the slice of the job and the contact sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class RenderImageFormat { kPng, kJpg, kBmp };

struct StudyDate {
    int year = 0, month = 0, day = 0;
};

struct RenderRequest {
    std::string package;
    std::string preset;  // a name, or a number counted from 1 as the presets panel lists them
    bool allViews = false;
    double framesPerSecond = 25.0;
    bool sunStudy = false;
    std::vector<StudyDate> dates;
    double firstHour = 0.0, lastHour = 0.0, hourStep = 1.0;  // local hours, both ends included
    int width = 1280, height = 720;
    RenderImageFormat format = RenderImageFormat::kPng;
    std::string outputFolder = ".";
    bool sliced = false;
    long firstImage = 0, lastImage = 0;  // both included, counted from 0 over the whole job
    std::string sheet;                   // contact sheet file, empty for none
    bool timing = false;                 // report where the time went
    // The weather's seed: the same seed, the same clouds, rain and lightning.
    std::uint32_t seed = kDefaultSeed;
    double timeoutSeconds = kDefaultTimeout;  // longest an image may take
    bool keepGoing = false;                   // render the rest after a failed image
    int pngLevel = 1;                         // zlib level of PNG images, 0 (none) to 9 (smallest)
    std::string manifest;                     // the job's manifest; empty: a default name in the output folder
    // --merge: no package; the manifests of a job's slices made into one
    // (`manifest`) and, with `sheet`, the contact sheet of their images.
    bool merge = false;
    std::vector<std::string> mergeManifests;

    static constexpr std::uint32_t kDefaultSeed = 1;
    static constexpr double kDefaultTimeout = 900.0;
};

class RenderCommandLine {
public:
    // Reads the arguments after the program name. False with a message that
    // names the option at fault. Numbers use the "C" decimal point.
    static bool Parse(const std::vector<std::string>& args, RenderRequest& request, std::string& error);
    static std::string Usage();
    // "2027-03-20": a real calendar date in the years 1000 to 3000.
    static bool ParseDate(const std::string& text, StudyDate& date);
    static std::string Extension(RenderImageFormat format);  // with its dot
};
