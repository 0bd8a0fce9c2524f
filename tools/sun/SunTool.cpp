/*
 * Turns a parsed request into a finished run. ComputeSunRun reads the package's scene and gathers
 * samples from the sources asked for. It then sets up the time grid and the list of days and
 * computes exposures against the scene's shadow casters. RunSunRequest wraps it, checks the output
 * folder first, and then writes either one slice file with a short report or the full run files
 * with the verdict text.
 */
#include "SunTool.h"

#include <filesystem>
#include <stdexcept>

#include "ShadowCasters.h"
#include "SunPackage.h"
#include "SunSamples.h"

SunRun ComputeSunRun(const SunRequest& request) {
    const SunScene scene = ReadSunScene(request.package);

    SunSampleSet set;
    // Sources are added in a fixed order: points file, ground grid, then each entity as listed.
    // Sample indices and group order follow that order.
    if (!request.pointsFile.empty()) AddPointsFile(request.pointsFile, set);
    if (request.ground) AddGroundGrid(scene, request.groundHeight, request.groundSpacing, set);
    for (const std::string& name : request.entities) AddNamedSurfaces(scene, name, request.density, set);
    if (!request.viewPreset.empty()) throw std::runtime_error("--view: samples of a stored view are not made yet");
    // Any one source may add nothing, such as a ground grid over a scene without bounds. Only a
    // selection with no sample at all is refused.
    if (set.samples.empty()) throw std::runtime_error("the selection holds no sample: nothing to measure");

    SunRun run;
    // Keeps only the package's file name, not its folder.
    run.package = std::filesystem::path(request.package).filename().string();
    run.site = scene.site;
    run.fromDate = request.fromDate;
    run.toDate = request.toDate;
    // Without a slice the run covers every day of the range, 0 to RangeDays() - 1. With a slice,
    // its bounds are taken as given.
    run.firstDay = request.sliced ? request.firstDay : 0;
    run.lastDay = request.sliced ? request.lastDay : run.RangeDays() - 1;
    run.hourFrom = request.hourFrom;
    run.hourTo = request.hourTo;
    run.grid = MakeSunTimeGrid(request.hourFrom, request.hourTo, request.stepMinutes);
    run.minAltitude = request.minAltitude;
    run.rule = request.rule;
    run.level = request.level;
    run.minHours = request.minHours;
    run.share = request.share;
    run.groups = set.groups;
    run.samples = std::move(set.samples);

    std::vector<SunDate> dates;
    const long first = DayNumber(request.fromDate);
    // Day offsets are added to fromDate's day number, so day 0 is fromDate. A slice of days 2 to 3
    // starting from 2027-03-21 measures 23 and 24 March.
    for (long d = run.firstDay; d <= run.lastDay; ++d) dates.push_back(DateFromDayNumber(first + d));
    const ShadowCasters casters(scene.casterVertices, scene.casterTriangles);
    run.exposures = ExposeAll(casters, run.site, run.grid, dates, run.minAltitude, run.samples, request.threads);
    return run;
}

void RunSunRequest(const SunRequest& request, std::string& report) {
    std::error_code error;
    // Checked before the computation, so an output path that is a file fails at once rather than
    // after every exposure has been computed.
    if (std::filesystem::exists(request.outputFolder, error) && !std::filesystem::is_directory(request.outputFolder))
        throw std::runtime_error(request.outputFolder + ": exists and is no folder");
    const SunRun run = ComputeSunRun(request);
    // A slice writes only its own slice file and a one-line report. A whole run writes the run
    // files and reports the verdict against its rule.
    if (request.sliced) {
        WriteSliceFile(run, request.outputFolder);
        report = "days " + std::to_string(run.firstDay) + " to " + std::to_string(run.lastDay) + " written to " +
                 request.outputFolder + "/" + SliceFileName(run.firstDay, run.lastDay) + "\n";
    } else {
        WriteRunFiles(run, request.outputFolder);
        report = VerdictText(run, Summarise(run));
    }
}
