// The record of one render job or slice, written beside its images as JSON:
// the job (package, request, seed, size, the whole job's image count, the
// slice) and per image its file, frame, moment, preset, seed, the sun's
// apparent altitude and azimuth and whether it was written. A farm checks a
// job is complete from its manifests; manifests of the slices of one job
// merge into the manifest of the whole, from which a contact sheet can be
// made afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ManifestImage {
    long index = 0;            // in the whole job, from 0
    std::string file;          // inside the manifest's folder
    std::string preset;
    std::string caption;
    long frame = -1;           // animation frame, -1 for none
    double time = 0.0;         // playing seconds of an animation frame
    std::string date;          // sun study: "2027-06-21", else empty
    double hour = 0.0;         // sun study: local hour
    double weatherSeconds = 0.0;  // the weather's moment
    bool hasSun = false;
    double sunAltitude = 0.0, sunAzimuth = 0.0;  // degrees; azimuth from north through east
    std::string status;        // "written", "failed" or "not rendered"
};

struct RenderManifest {
    std::string package;
    std::string request;       // the preset asked for, or "all views"
    std::uint32_t seed = 0;
    int width = 0, height = 0;
    long jobImages = 0;        // images of the whole job
    long firstImage = 0, lastImage = -1;  // the slice (the whole job when not sliced)
    std::vector<ManifestImage> images;

    long Count(const std::string& status) const;

    std::string ToJson() const;
    // False with a message naming what is wrong. Counts and indices are bounded.
    static bool FromJson(const std::string& text, RenderManifest& manifest, std::string& error);

    // Written under a temporary name beside `path` and renamed.
    bool Write(const std::string& path, std::string& error) const;
    static bool Read(const std::string& path, RenderManifest& manifest, std::string& error);

    // The manifests of slices of one job as one: false when they belong to
    // different jobs or overlap with different files; images missing from
    // every part are listed as "not rendered". Files stay relative to
    // `folder` of each part: `partFolders` gives each part's folder as seen
    // from the merged manifest's folder ("" for the same).
    static bool Merge(const std::vector<RenderManifest>& parts, const std::vector<std::string>& partFolders,
                      RenderManifest& whole, std::string& error);

    // "manifest.json", or "manifest-00000-00099.json" for a slice.
    static std::string DefaultName(bool sliced, long first, long last);
    // Most images a manifest may list.
    static constexpr long kMaximumImages = 10000000;
};
