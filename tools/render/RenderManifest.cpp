/*
 * Turns the record of a job or slice into indented JSON and back. Write passes the text to
 * ReplaceFileContents. Read loads the file, refuses one over the size cap and hands the text to
 * FromJson, which bounds the image count and each index and checks each file and status. Merge
 * takes slice manifests that agree on every job field and lists one entry per job index, in order.
 * The written, failed and not-rendered totals are counted from the images when writing and are
 * never read back.
 */
#include "RenderManifest.h"

#include "FileReplacement.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using json = nlohmann::json;

// Compares the status text exactly, so an entry with any other status is counted under none of the
// three totals.
long RenderManifest::Count(const std::string& status) const {
    return static_cast<long>(std::count_if(images.begin(), images.end(),
                                           [&](const ManifestImage& i) { return i.status == status; }));
}

std::string RenderManifest::ToJson() const {
    json j;
    j["package"] = package;
    j["request"] = request;
    j["seed"] = seed;
    j["width"] = width;
    j["height"] = height;
    j["jobImages"] = jobImages;
    j["firstImage"] = firstImage;
    j["lastImage"] = lastImage;
    // These totals are derived from `images` on every call and ignored by FromJson, so they cannot
    // disagree with the list.
    j["written"] = Count("written");
    j["failed"] = Count("failed");
    j["notRendered"] = Count("not rendered");
    json list = json::array();
    for (const ManifestImage& i : images) {
        json e;
        e["index"] = i.index;
        e["file"] = i.file;
        e["preset"] = i.preset;
        e["caption"] = i.caption;
        // Frame and time are stored only for animation frames; on reading, an absent frame becomes
        // -1, so a view round-trips as a view.
        if (i.frame >= 0) e["frame"] = i.frame, e["time"] = i.time;
        if (!i.date.empty()) e["date"] = i.date, e["hour"] = i.hour;
        e["weatherSeconds"] = i.weatherSeconds;
        // Each entry repeats the job's seed; FromJson does not read it back.
        e["seed"] = seed;
        if (i.hasSun) e["sunAltitude"] = i.sunAltitude, e["sunAzimuth"] = i.sunAzimuth;
        e["status"] = i.status;
        list.push_back(e);
    }
    j["images"] = list;
    // Indents by one space and ends with a newline.
    return j.dump(1) + "\n";
}

bool RenderManifest::FromJson(const std::string& text, RenderManifest& m, std::string& error) {
    // Reset first so keys that are absent keep their defaults; on failure `m` may still hold the
    // fields read so far.
    m = RenderManifest();
    try {
        const json j = json::parse(text);
        m.package = j.at("package").get<std::string>();
        m.request = j.at("request").get<std::string>();
        m.seed = j.at("seed").get<std::uint32_t>();
        m.width = j.at("width").get<int>();
        m.height = j.at("height").get<int>();
        m.jobImages = j.at("jobImages").get<long>();
        m.firstImage = j.at("firstImage").get<long>();
        m.lastImage = j.at("lastImage").get<long>();
        // jobImages is bounded before the list is checked against it, so no manifest can list more
        // than kMaximumImages entries.
        if (m.jobImages < 0 || m.jobImages > kMaximumImages) {
            error = "jobImages " + std::to_string(m.jobImages) + " is out of range";
            return false;
        }
        const json& list = j.at("images");
        if (!list.is_array() || static_cast<long>(list.size()) > m.jobImages) {
            error = "more images listed than the job has (" + std::to_string(m.jobImages) + ")";
            return false;
        }
        for (const json& e : list) {
            ManifestImage i;
            i.index = e.at("index").get<long>();
            // Each index must lie in [0, jobImages): with 100 images, 0 to 99 pass and 100 fails.
            // Duplicate indices are not refused here.
            if (i.index < 0 || i.index >= m.jobImages) {
                error = "image index " + std::to_string(i.index) + " is outside the job's " + std::to_string(m.jobImages);
                return false;
            }
            i.file = e.at("file").get<std::string>();
            i.status = e.at("status").get<std::string>();
            // Files are read relative to the manifest's folder, never from anywhere else.
            if (std::filesystem::path(i.file).is_absolute() || (i.file.empty() && i.status != "not rendered")) {
                error = "image " + std::to_string(i.index) + " has no file relative to the manifest: \"" + i.file + "\"";
                return false;
            }
            // Optional keys take the same defaults as a fresh ManifestImage.
            i.preset = e.value("preset", "");
            i.caption = e.value("caption", "");
            i.frame = e.value("frame", -1L);
            i.time = e.value("time", 0.0);
            i.date = e.value("date", "");
            i.hour = e.value("hour", 0.0);
            i.weatherSeconds = e.value("weatherSeconds", 0.0);
            // The sun counts only when both angles are present; a lone altitude or azimuth is
            // dropped.
            i.hasSun = e.contains("sunAltitude") && e.contains("sunAzimuth");
            if (i.hasSun) i.sunAltitude = e["sunAltitude"].get<double>(), i.sunAzimuth = e["sunAzimuth"].get<double>();
            if (i.status != "written" && i.status != "failed" && i.status != "not rendered") {
                error = "image " + std::to_string(i.index) + " has the unknown status \"" + i.status + "\"";
                return false;
            }
            m.images.push_back(i);
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool RenderManifest::Write(const std::string& path, std::string& error) const {
    // A farm reads the manifest to see whether a slice is complete: it must
    // never be found half-written, nor lost when a rewrite fails.
    const std::string text = ToJson();
    try {
        // Any exception from the replacement becomes a message naming the path, and the call
        // returns false.
        ReplaceFileContents(path, text.data(), text.size());
    } catch (const std::exception& e) {
        error = "cannot write the manifest \"" + path + "\": " + e.what();
        return false;
    }
    return true;
}

bool RenderManifest::Read(const std::string& path, RenderManifest& manifest, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the manifest \"" + path + "\"";
        return false;
    }
    // A manifest of ten million images stays far below this.
    std::ostringstream text;
    text << in.rdbuf();
    // The whole file is read into memory first, then refused above 4 GiB.
    if (text.str().size() > 4096ull * 1024 * 1024) {
        error = "the manifest \"" + path + "\" is too large";
        return false;
    }
    if (!FromJson(text.str(), manifest, error)) {
        // Keeps FromJson's message and puts the path in front of it.
        error = "the manifest \"" + path + "\" is not one: " + error;
        return false;
    }
    return true;
}

bool RenderManifest::Merge(const std::vector<RenderManifest>& parts, const std::vector<std::string>& partFolders,
                           RenderManifest& whole, std::string& error) {
    if (parts.empty()) {
        error = "no manifests to merge";
        return false;
    }
    whole = RenderManifest();
    const RenderManifest& first = parts.front();
    // The job fields come from the first part; every other part must match them exactly.
    whole.package = first.package, whole.request = first.request, whole.seed = first.seed;
    whole.width = first.width, whole.height = first.height, whole.jobImages = first.jobImages;
    // The merged manifest covers the whole job: 200 images give 0 to 199.
    whole.firstImage = 0, whole.lastImage = first.jobImages - 1;
    std::map<long, ManifestImage> byIndex;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const RenderManifest& part = parts[p];
        if (part.package != first.package || part.request != first.request || part.seed != first.seed ||
            part.width != first.width || part.height != first.height || part.jobImages != first.jobImages) {
            error = "manifest " + std::to_string(p + 1) + " belongs to another job (package, request, seed, size or "
                    "image count differ)";
            return false;
        }
        // Parts beyond the end of `partFolders` count as being in the same folder, and their file
        // names are kept as they are.
        const std::string folder = p < partFolders.size() ? partFolders[p] : std::string();
        for (ManifestImage image : part.images) {
            // Folder "slice2" and file "./a.png" give "slice2/a.png".
            if (!folder.empty()) image.file = (std::filesystem::path(folder) / image.file).lexically_normal().string();
            auto found = byIndex.find(image.index);
            if (found == byIndex.end()) {
                byIndex.emplace(image.index, image);
                continue;
            }
            // Two slices rendered the same image: a written one wins over a failed one.
            if (found->second.status != "written" && image.status == "written") found->second = image;
        }
    }
    // Walking every index from 0 puts the entries in order and fills gaps; entries with an index
    // of jobImages or above are left out.
    for (long i = 0; i < whole.jobImages; ++i) {
        auto found = byIndex.find(i);
        if (found != byIndex.end()) {
            whole.images.push_back(found->second);
        } else {
            ManifestImage missing;
            missing.index = i;
            missing.file = "";
            missing.status = "not rendered";
            whole.images.push_back(missing);
        }
    }
    return true;
}

// %05ld pads to five digits, so 0 and 99 give "manifest-00000-00099.json"; longer numbers widen
// the name and are not cut.
std::string RenderManifest::DefaultName(bool sliced, long first, long last) {
    if (!sliced) return "manifest.json";
    char name[80];
    std::snprintf(name, sizeof name, "manifest-%05ld-%05ld.json", first, last);
    return name;
}
