/*
 * Turns a JSON pack description into a PackDescription holding models, object sets, viewer
 * settings, presets, overlays and extra names. Parse reads the root's sections in a fixed order
 * and keeps `where` naming the section being read, so every JSON error or PackError below comes
 * out prefixed with that section; Load reads the file and adds its path in front. The helpers read
 * optional keys with a fallback, resolve relative file names against the description's folder, and
 * scale centimetre defaults by unitsPerCentimetre, which "unit" sets before models and presets are
 * read. Animation presets get their frames from a list, an orbit or their key views.
 */
#include "PackDescription.h"
#include "SceneSettingsFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <fstream>
#include <sstream>

#include "CameraAnimationPreset.h"
#include "CameraKeyAnimationPreset.h"
#include "PackError.h"
#include "PoseMath.h"
#include "TourAnimationPreset.h"
#include "ViewPreset.h"

using nlohmann::json;

namespace {

// Converts degrees to radians: 90 × kDegrees ≈ 1.5708.
constexpr float kDegrees = 3.14159265358979323846f / 180.0f;

// Frames of one animation made from a few numbers (an orbit, key views): a
// day of frames at 10 a second is plenty.
constexpr long kMaximumAnimationFrames = 1000000;

// Prefixes the message with its place: Fail("settings", "x") throws "settings: x".
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw PackError(where + ": " + what); }

// An empty path stays empty so callers can test it, an absolute path is kept, and a relative one
// is joined: base "/p" and "tex/a.png" give "/p/tex/a.png".
std::string Absolute(const std::string& base, const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    return base + "/" + path;
}

// A number that does not fit the field it goes into is refused with its
// value named: converting it would be undefined, not merely wrong.
template <typename T>
T Get(const json& object, const char* key, T fallback) {
    // A missing key, a null value or a parent that is not an object gives the fallback; a value of
    // the wrong kind makes get<T> throw a JSON type error, which Parse reports under its section.
    if (!object.is_object() || !object.contains(key) || object[key].is_null()) return fallback;
    const json& value = object[key];
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        // Only floating JSON numbers are range-checked; integer JSON numbers are converted as they
        // are.
        if (value.is_number_float()) {
            const double number = value.get<double>();
            // For integer types the value must lie in [lowest, max + 1): into std::uint32_t, -1.5
            // is refused and 4294967295.5 accepted. For floating types only the magnitude is
            // checked, so 1e39 into float is refused.
            const bool fits = std::is_integral_v<T>
                                  ? number >= double(std::numeric_limits<T>::lowest()) &&
                                        number < double(std::numeric_limits<T>::max()) + 1.0
                                  : std::fabs(number) <= double(std::numeric_limits<T>::max());
            if (!fits) throw PackError(std::string("'") + key + "' is out of range: " + value.dump());
        }
    }
    return value.get<T>();
}

Vector3f GetVector(const json& object, const char* key, Vector3f fallback) {
    if (!object.contains(key)) return fallback;
    const json& v = object[key];
    // A single number fills all three components: "scale": 2 gives (2, 2, 2).
    if (v.is_number()) return {v.get<float>(), v.get<float>(), v.get<float>()};
    if (!v.is_array() || v.size() != 3) throw PackError(std::string("'") + key + "' must be [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

ColourF GetColour(const json& object, const char* key, ColourF fallback) {
    if (!object.contains(key)) return fallback;
    const json& v = object[key];
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        throw PackError(std::string("'") + key + "' must be [r, g, b] or [r, g, b, a]");
    // Alpha defaults to 1 when only three components are given.
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
}

// "orientation": [w, x, y, z], or "lookAt": [x, y, z] from "position", or
// "yaw"/"pitch" in degrees, or "rotationY" in degrees.
Quaternionf GetOrientation(const json& object, const Vector3f& position, Quaternionf fallback) {
    // The first key found wins, in the order orientation, lookAt, yaw/pitch, rotationY. A lookAt
    // is measured from `position`, so callers read the position first.
    if (object.contains("orientation")) {
        const json& q = object["orientation"];
        if (!q.is_array() || q.size() != 4) throw PackError("'orientation' must be [w, x, y, z]");
        return {q[0].get<float>(), q[1].get<float>(), q[2].get<float>(), q[3].get<float>()};
    }
    if (object.contains("lookAt")) return LookAtOrientation(position, GetVector(object, "lookAt", {}));
    if (object.contains("yaw") || object.contains("pitch"))
        return YawPitchOrientation(Get<float>(object, "yaw", 0) * kDegrees, Get<float>(object, "pitch", 0) * kDegrees);
    if (object.contains("rotationY")) return QuaternionFromAxisAngle(0, 1, 0, Get<float>(object, "rotationY", 0) * kDegrees);
    return fallback;
}

float GetAngle(const json& object, const char* radiansKey, const char* degreesKey, float fallback) {
    // The degrees key wins over the radians key: "spotOuterDegrees": 90 gives about 1.5708.
    if (object.contains(degreesKey)) return object[degreesKey].get<float>() * kDegrees;
    return Get<float>(object, radiansKey, fallback);
}

}  // namespace

// A plain name is 1 to 200 bytes, is not "." or "..", and has no slash, backslash, control
// character or DEL; bytes from 0x80 up are allowed. "Chair" passes; "a/b" does not.
void ValidateFileName(const std::string& name, const std::string& what) {
    bool plain = !name.empty() && name.size() <= 200 && name != "." && name != ".." &&
                 name.find_first_of("/\\") == std::string::npos;
    for (unsigned char c : name) plain = plain && c >= 0x20 && c != 0x7F;
    if (!plain)
        throw PackError(what + " '" + name + "' cannot be a file name (one plain name: no '/', '\\', \".\" or \"..\")");
}

void ValidateLibraryEntry(const std::string& entry) {
    // Refuses absolute paths and backslashes, then walks the '/'-separated segments and refuses
    // any that is exactly "..": "tex/../x.png" fails and "a..b/c.png" passes.
    bool safe = !entry.empty() && entry[0] != '/' && entry.find('\\') == std::string::npos;
    std::size_t start = 0;
    // start runs up to size() inclusive so that the last segment is checked, even an empty one
    // after a trailing '/'; start = end + 1 then leaves the loop.
    while (safe && start <= entry.size()) {
        const std::size_t end = std::min(entry.find('/', start), entry.size());
        safe = entry.compare(start, end - start, "..") != 0 || end - start != 2;
        start = end + 1;
    }
    // A control character anywhere refuses the entry as well.
    for (unsigned char c : entry) safe = safe && c >= 0x20;
    if (!safe) throw PackError("library entry '" + entry + "' leaves the library (no absolute paths or \"..\")");
}

namespace {

// A string is a file path relative to the description; an object names a library by "library" and
// a file inside it by "entry", and the entry must not leave the library.
SourceFile GetSource(const json& value, const std::string& base) {
    SourceFile source;
    if (value.is_string()) {
        source.path = Absolute(base, value.get<std::string>());
    } else if (value.is_object()) {
        source.path = Absolute(base, Get<std::string>(value, "library", ""));
        source.entry = Get<std::string>(value, "entry", "");
        if (source.path.empty() || source.entry.empty()) throw PackError("a library file needs 'library' and 'entry'");
        ValidateLibraryEntry(source.entry);
    } else {
        throw PackError("a file must be a path or {\"library\", \"entry\"}");
    }
    return source;
}

// Orientation is read after position because a lookAt is measured from it. Defaults: no model
// name, the origin, unit scale, no rotation, collidable and casting shadows.
EntityPlacement ParsePlacement(const json& p) {
    EntityPlacement placement;
    placement.meshName = Get<std::string>(p, "model", "");
    placement.position = GetVector(p, "position", {});
    placement.scale = GetVector(p, "scale", {1, 1, 1});
    placement.orientation = GetOrientation(p, placement.position, Quaternionf());
    placement.collidable = Get<bool>(p, "collidable", true);
    placement.castShadows = Get<bool>(p, "castShadows", true);
    return placement;
}

std::uint32_t ParseLightType(const json& light) {
    // A light without a type is a spot light; a number is taken as the type value unchecked, and a
    // string must be one of the three names.
    if (!light.contains("type")) return kSpotLight;
    const json& t = light["type"];
    if (t.is_number_unsigned() || t.is_number_integer()) return t.get<std::uint32_t>();
    const std::string name = t.get<std::string>();
    if (name == "point") return kPointLight;
    if (name == "directional") return kDirectionalLight;
    if (name == "spot") return kSpotLight;
    throw PackError("light type '" + name + "' is not point, directional or spot");
}

SceneLight ParseLight(const json& l) {
    SceneLight light;
    light.name = Get<std::string>(l, "name", "");
    if (light.name.empty()) throw PackError("a light needs a name");
    light.on = Get<bool>(l, "on", true);
    light.type = ParseLightType(l);
    // Each field falls back to the SceneLight's own starting value, except intensity, which falls
    // back to 1.
    light.intensity = Get<float>(l, "intensity", 1);
    light.diffuse = GetColour(l, "diffuse", light.diffuse);
    light.specular = GetColour(l, "specular", light.specular);
    light.position = GetVector(l, "position", light.position);
    light.direction = GetVector(l, "direction", light.direction);
    light.range = Get<float>(l, "range", light.range);
    light.attenuationConstant = Get<float>(l, "attenuationConstant", light.attenuationConstant);
    light.attenuationLinear = Get<float>(l, "attenuationLinear", light.attenuationLinear);
    light.attenuationQuadratic = Get<float>(l, "attenuationQuadratic", light.attenuationQuadratic);
    light.spotInner = GetAngle(l, "spotInner", "spotInnerDegrees", light.spotInner);
    light.spotOuter = GetAngle(l, "spotOuter", "spotOuterDegrees", light.spotOuter);
    light.spotFalloff = Get<float>(l, "spotFalloff", light.spotFalloff);
    light.castShadows = Get<bool>(l, "castShadows", light.castShadows);
    // The state a light returns to is its authored state unless given.
    light.defaultOn = Get<bool>(l, "defaultOn", light.on);
    // Read after intensity, so the fallback is the value just parsed: "intensity": 0.5 without
    // "defaultIntensity" gives 0.5.
    light.defaultIntensity = Get<float>(l, "defaultIntensity", light.intensity);
    light.defaultDiffuse = GetColour(l, "defaultDiffuse", light.diffuse);
    light.defaultSpecular = GetColour(l, "defaultSpecular", light.specular);
    return light;
}

// Reads the fields every preset type shares; missing ones become zero, false or empty.
void ParsePresetBase(const json& p, Preset& preset) {
    preset.name = Get<std::string>(p, "name", "");
    preset.userCreated = Get<bool>(p, "userCreated", false);
    preset.recordSun = Get<bool>(p, "recordSun", false);
    preset.sunTime = Get<double>(p, "sunTime", 0);
    preset.latitude = Get<double>(p, "latitude", 0);
    preset.longitude = Get<double>(p, "longitude", 0);
    preset.sunAzimuth = Get<float>(p, "sunAzimuth", 0);
    preset.objectSet = Get<int>(p, "objectSet", 0);
    preset.note = Get<std::string>(p, "note", "");
}

// Used for view presets and for each key view. copySetLights reports "lights": "set", in which
// case the view gets no lights of its own.
void ParseViewFields(const json& p, ViewPreset& view, bool& copySetLights, float unitsPerCentimetre) {
    ParsePresetBase(p, view);
    view.noCamera = Get<bool>(p, "noCamera", false);
    view.position = GetVector(p, "position", {});
    view.orientation = GetOrientation(p, view.position, Quaternionf());
    view.fieldOfView = GetAngle(p, "fieldOfView", "fieldOfViewDegrees", 1.0471975803375244f);
    view.speedLevel = Get<int>(p, "speedLevel", 0);
    // The default eye height is 160 cm in the description's unit: 160 for centimetres, 1.6 for
    // metres.
    view.eyeHeight = Get<float>(p, "eyeHeight", 160 * unitsPerCentimetre);
    copySetLights = false;
    if (p.contains("lights")) {
        // Any value other than "set" is iterated as a list of lights.
        if (p["lights"].is_string() && p["lights"] == "set") copySetLights = true;
        else
            for (const json& l : p["lights"]) view.lights.push_back(ParseLight(l));
    }
}

// Reads one hand-written frame; missing fields become zero, the origin or no rotation, and the
// lights are the frame's own list.
AnimationFrame ParseFrame(const json& f) {
    AnimationFrame frame;
    frame.time = Get<double>(f, "time", 0);
    frame.position = GetVector(f, "position", {});
    frame.orientation = GetOrientation(f, frame.position, Quaternionf());
    frame.fieldOfView = GetAngle(f, "fieldOfView", "fieldOfViewDegrees", 1.0471975803375244f);
    frame.sunTime = Get<double>(f, "sunTime", 0);
    frame.latitude = Get<double>(f, "latitude", 0);
    frame.longitude = Get<double>(f, "longitude", 0);
    frame.sunAzimuth = Get<float>(f, "sunAzimuth", 0);
    frame.objectSet = Get<int>(f, "objectSet", 0);
    if (f.contains("lights"))
        for (const json& l : f["lights"]) frame.lights.push_back(ParseLight(l));
    return frame;
}

// Frames through the key views: positions interpolated linearly and
// orientations spherically, `secondsPerKey` apart, sampled every `step`.
std::vector<AnimationFrame> FramesThroughKeys(const std::vector<ViewPreset>& keys, double secondsPerKey, double step) {
    std::vector<AnimationFrame> frames;
    if (keys.empty()) return frames;
    // Samples per key: 4 s every 0.1 s gives 40.
    const double samples = std::round(secondsPerKey / step);
    // Written as a negation so that NaN is refused as well as a zero or negative step. The total
    // counted is samples per key times the number of keys.
    if (!(step > 0 && samples * static_cast<double>(keys.size()) <= kMaximumAnimationFrames))
        throw PackError("secondsPerKey " + json(secondsPerKey).dump() + " every frameStep " + json(step).dump() +
                        " over " + std::to_string(keys.size()) + " key views gives " + json(samples).dump() +
                        " frames per key (at most " + std::to_string(kMaximumAnimationFrames) + " in all)");
    // A key shorter than half a step still gets one sample.
    const int samplesPerKey = std::max(1, static_cast<int>(samples));
    // With n keys there are n − 1 segments, from key k to key k + 1; a single key gets one segment
    // from itself to itself, holding still.
    for (std::size_t k = 0; k + 1 < keys.size() || (k == 0 && keys.size() == 1); ++k) {
        const ViewPreset& a = keys[k];
        const ViewPreset& b = keys.size() == 1 ? a : keys[k + 1];
        for (int s = 0; s < samplesPerKey; ++s) {
            // t runs from 0 up to (samplesPerKey − 1)/samplesPerKey; the next segment's first
            // sample, or the end frame, lands exactly on key b.
            const float t = static_cast<float>(s) / samplesPerKey;
            AnimationFrame f;
            // Times run on without gaps across segments: with 3 keys, 40 samples per key and step
            // 0.1, segment 1 starts at 4.0 and the last sample is at 7.9.
            f.time = (static_cast<double>(k) * samplesPerKey + s) * step;
            f.position = Lerp(a.position, b.position, t);
            f.orientation = Slerp(a.orientation, b.orientation, t);
            f.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
            // The object set is taken from the segment's start key; sun, place and lights keep
            // their frame defaults.
            f.objectSet = a.objectSet;
            frames.push_back(f);
        }
        if (keys.size() == 1) break;
    }
    const ViewPreset& last = keys.back();
    AnimationFrame end;
    // The end frame sits one step after the last sample, on the last key: 8.0 in that example, or
    // 4.0 for a single key.
    end.time = frames.empty() ? 0 : frames.back().time + step;
    end.position = last.position;
    end.orientation = last.orientation;
    end.fieldOfView = last.fieldOfView;
    end.objectSet = last.objectSet;
    frames.push_back(end);
    return frames;
}

// A missing type means a view. A tour is held through its key-animation base, and `animation` then
// points at the same object, so the shared fields and frames below fill one preset whatever its
// type.
PresetTemplate ParsePreset(const json& p, float unitsPerCentimetre) {
    const std::string type = Get<std::string>(p, "type", "view");
    PresetTemplate result;
    if (type == "view") {
        auto view = std::make_shared<ViewPreset>();
        ParseViewFields(p, *view, result.copySetLights, unitsPerCentimetre);
        result.preset = view;
        return result;
    }
    std::shared_ptr<CameraAnimationPreset> animation;
    std::shared_ptr<CameraKeyAnimationPreset> keyed;
    if (type == "cameraAnimation") {
        animation = std::make_shared<CameraAnimationPreset>();
    } else if (type == "keyAnimation") {
        keyed = std::make_shared<CameraKeyAnimationPreset>();
    } else if (type == "tour") {
        keyed = std::make_shared<TourAnimationPreset>();
    } else {
        throw PackError("preset type '" + type + "' is not view, cameraAnimation, keyAnimation or tour");
    }
    if (keyed) animation = keyed;
    ParsePresetBase(p, *animation);
    // Key views are parsed like views, but their "lights": "set" is dropped.
    if (keyed && p.contains("keyViews")) {
        for (const json& k : p["keyViews"]) {
            ViewPreset key;
            bool ignored = false;
            ParseViewFields(k, key, ignored, unitsPerCentimetre);
            keyed->keyViews.push_back(key);
        }
    }
    // Frames come from the first of "frames", "orbit" or, for key animations and tours, the key
    // views; a cameraAnimation with none of these has no frames.
    if (p.contains("frames")) {
        for (const json& f : p["frames"]) animation->frames.push_back(ParseFrame(f));
    } else if (p.contains("orbit")) {
        // A circle around a point at a fixed height, looking at the point.
        const json& o = p["orbit"];
        const Vector3f centre = GetVector(o, "centre", {});
        // The default radius is 1000 cm in the description's unit.
        const float radius = Get<float>(o, "radius", 1000 * unitsPerCentimetre);
        const float height = Get<float>(o, "height", 0);
        const double seconds = Get<double>(o, "seconds", 20);
        const double step = Get<double>(o, "frameStep", 0.1);
        const float start = Get<float>(o, "startDegrees", 0) * kDegrees;
        const float fov = GetAngle(o, "fieldOfView", "fieldOfViewDegrees", 1.0471975803375244f);
        // NaN values pass this test but are caught below: a NaN radius fails the 1 cm test, and a
        // NaN frame count fails the range test.
        if (seconds <= 0 || step <= 0 || radius <= 0) throw PackError("orbit needs positive radius, seconds and frameStep");
        // The camera looks at the centre: on a circle too small to leave it
        // the view has no direction.
        if (!(radius >= unitsPerCentimetre))
            throw PackError("orbit radius " + json(radius).dump() + " is below 1 cm");
        // 20 s every 0.1 s gives 200 steps; the loop below makes 201 frames, and the last one
        // returns to the start angle at time 20.0.
        const double frames = std::round(seconds / step);
        if (!(frames >= 1 && frames <= kMaximumAnimationFrames))
            throw PackError("orbit of " + json(seconds).dump() + " seconds every " + json(step).dump() + " seconds has " +
                            json(frames).dump() + " frames (1 to " + std::to_string(kMaximumAnimationFrames) + ")");
        // count is at least 1 here, so the angle never divides by zero.
        const int count = static_cast<int>(frames);
        // i runs to count inclusive, so the circle closes on its first position.
        for (int i = 0; i <= count; ++i) {
            const float angle = start + static_cast<float>(2 * 3.14159265358979323846 * i / count);
            AnimationFrame f;
            f.time = i * step;
            // At angle 0 the camera is `radius` along +z from the centre, and increasing angles
            // turn it towards +x.
            f.position = {centre.x + radius * std::sin(angle), centre.y + height, centre.z + radius * std::cos(angle)};
            f.orientation = LookAtOrientation(f.position, centre);
            f.fieldOfView = fov;
            f.objectSet = animation->objectSet;
            animation->frames.push_back(f);
        }
    } else if (keyed) {
        animation->frames = FramesThroughKeys(keyed->keyViews, Get<double>(p, "secondsPerKey", 4),
                                              Get<double>(p, "frameStep", 0.1));
    }
    // Times must not decrease; equal times pass.
    for (std::size_t i = 1; i < animation->frames.size(); ++i)
        if (animation->frames[i].time < animation->frames[i - 1].time)
            throw PackError("preset '" + animation->name + "': frames must be ordered by time");
    result.preset = animation;
    return result;
}

// A model is one of three kinds, tested in this order: billboards, a catalogue entry in a library,
// or a file.
ModelDescription ParseModel(const std::string& name, const json& m, const std::string& base,
                            float unitsPerCentimetre) {
    ModelDescription model;
    model.name = name;
    ValidateFileName(name, "model name");
    if (m.contains("billboards")) {
        if (name.find("Billboards") == std::string::npos)
            throw PackError("model '" + name + "': a billboard model's name must contain \"Billboards\"");
        const json& b = m["billboards"];
        // at() throws a JSON error for a missing key, which Parse reports under this model.
        model.billboardTexture = GetSource(b.at("texture"), base);
        for (const json& q : b.at("quads")) {
            BillboardQuad quad;
            const Vector3f at = GetVector(q, "base", {});
            quad.base = {at.x, at.y, at.z};
            // Quads default to 100 cm square in the description's unit.
            quad.width = Get<float>(q, "width", 100 * unitsPerCentimetre);
            quad.height = Get<float>(q, "height", 100 * unitsPerCentimetre);
            model.billboards.push_back(quad);
        }
        if (model.billboards.empty()) throw PackError("model '" + name + "': no quads");
    } else if (m.contains("catalogueId")) {
        model.catalogueId = Get<std::string>(m, "catalogueId", "");
        model.file.path = Absolute(base, Get<std::string>(m, "library", ""));
        if (model.file.path.empty()) throw PackError("model '" + name + "': 'catalogueId' needs 'library'");
    } else {
        model.file = GetSource(m.at("file"), base);
    }
    if (m.contains("size")) {
        const json& s = m["size"];
        if (!s.is_array() || s.size() != 3) throw PackError("model '" + name + "': 'size' must be [width, height, depth]");
        // The three extents are taken as given, with no unit scaling here.
        model.size = std::array<float, 3>{s[0].get<float>(), s[1].get<float>(), s[2].get<float>()};
    }
    model.unitScale = Get<float>(m, "unitScale", 1);
    if (m.contains("rotation")) {
        const Quaternionf q = GetOrientation(m["rotation"], {}, Quaternionf());
        // Only the rotation is kept, with no offset and unit scale.
        model.rotation = PlacementMatrix({}, {1, 1, 1}, q);
    }
    model.twoSided = Get<bool>(m, "twoSided", false);
    const std::string reader = Get<std::string>(m, "reader", "automatic");
    if (reader != "automatic" && reader != "importer")
        throw PackError("model '" + name + "': 'reader' must be \"automatic\" or \"importer\"");
    // A reader other than the two names is refused; "importer" turns off the automatic choice.
    model.importerOnly = reader == "importer";
    model.keepSpaces = Get<bool>(m, "ifcSpaces", false);
    if (m.contains("materialNames"))
        for (auto& [key, value] : m["materialNames"].items()) model.materialNames[key] = value.get<std::string>();
    model.materialNamePrefix = Get<std::string>(m, "materialNamePrefix", "");
    if (m.contains("seasons")) {
        const json& seasons = m["seasons"];
        if (!seasons.is_object()) throw PackError("model '" + name + "': 'seasons' must be an object");
        const char* const keys[] = {"spring", "summer", "autumn", "winter"};
        // Seasons that are not named keep their own look; a named season's slot is its place in
        // `keys`, so "autumn" sets slot 2.
        model.seasonLooks.assign(4, SeasonLook::Own);
        for (auto& [key, value] : seasons.items()) {
            const auto slot = std::find(std::begin(keys), std::end(keys), key);
            if (slot == std::end(keys))
                throw PackError("model '" + name + "': unknown season '" + key + "' (spring, summer, autumn, winter)");
            // A non-string value is refused in the same way as an unknown look.
            const std::optional<SeasonLook> look = value.is_string() ? ParseSeasonLook(value.get<std::string>())
                                                                     : std::nullopt;
            if (!look)
                throw PackError("model '" + name + "': season '" + key +
                                "' must be one of \"own\", \"fresh\", \"autumn\", \"bare\"");
            model.seasonLooks[std::size_t(slot - std::begin(keys))] = *look;
        }
    }
    if (m.contains("edges")) {
        const json& e = m["edges"];
        // The edge mesh name defaults to the model name plus "_Edges", the crease angle to 30
        // degrees; the colour's alpha is dropped.
        model.edgesMesh = Get<std::string>(e, "mesh", name + "_Edges");
        ValidateFileName(model.edgesMesh, "model '" + name + "': edge mesh name");
        model.creaseDegrees = Get<float>(e, "creaseDegrees", 30);
        const ColourF c = GetColour(e, "colour", {0.1f, 0.1f, 0.1f, 1});
        model.edgeColour = {c.r, c.g, c.b};
    }
    return model;
}

// A weather row of the description onto the viewer's table of weather types.
void ParseWeatherType(const json& w, BackgroundSettings& table) {
    // Only rows already in the table are updated, found by exact type name; fields not given keep
    // the row's values.
    const std::string type = Get<std::string>(w, "Type", "");
    BackgroundSetting* row = FindExactBackgroundSetting(table, type);
    if (!row) throw PackError("BackgroundSettings: unknown weather type '" + type + "'");
    row->windSpeed = Get<float>(w, "WindSpeed", row->windSpeed);
    row->sunLightBrightness = Get<float>(w, "SunLightBrightness", row->sunLightBrightness);
    row->sunLightContrast = Get<float>(w, "SunLightContrast", row->sunLightContrast);
}

// Missing channels keep the colour passed in.
ColourBytes GetColourBytes(const json& o, ColourBytes colour) {
    colour.r = Get<int>(o, "ColorR", colour.r);
    colour.g = Get<int>(o, "ColorG", colour.g);
    colour.b = Get<int>(o, "ColorB", colour.b);
    colour.a = Get<int>(o, "ColorA", colour.a);
    return colour;
}

// Copies the settings keys the description gives onto `out`; keys that are absent leave their
// fields unchanged. hasHomeCamera is only ever raised here, never cleared, while hasHitDepth is
// set from ConstTable.
void ParseSettings(const json& s, SceneSettings& out, bool& hasHomeCamera, bool& hasHitDepth) {
    for (const char* key : {"CameraPosition", "CameraOrientation", "CameraLookAt", "CameraYaw", "CameraPitch"})
        hasHomeCamera = hasHomeCamera || s.contains(key);
    hasHitDepth = s.contains("ConstTable") && s["ConstTable"].contains("HitDepth");
    // Unlike Get, num does no range check: it converts the value to the field's own type with get.
    auto num = [&](const char* key, auto& field) {
        if (s.contains(key)) field = s[key].get<std::decay_t<decltype(field)>>();
    };
    CameraSettings& home = out.home;
    num("CurrentObjectSetIndex", out.currentObjectSetIndex);
    num("CurrentObjectSetHint", out.currentObjectSetHint);
    num("EdgeMode", out.edgeMode);
    num("MoveMode", out.moveMode);
    num("FogOn", out.fogOn);
    num("FogDensity", out.fogDensity);
    // The colour is read as a 64-bit integer and cut to 32 bits before conversion.
    if (s.contains("FogColor")) out.fogColour = ColourFromArgb(static_cast<std::uint32_t>(s["FogColor"].get<std::int64_t>()));
    // Read before the orientation, so a CameraLookAt aims from the new position.
    if (s.contains("CameraPosition")) home.position = GetVector(s, "CameraPosition", {});
    json camera = json::object();
    for (const char* key : {"orientation", "lookAt", "yaw", "pitch"}) {
        // Builds "Camera" plus the capitalised key, so "lookAt" becomes "CameraLookAt", and copies
        // the value under the short key so that GetOrientation can read it.
        const std::string full = std::string("Camera") + static_cast<char>(std::toupper(key[0])) + (key + 1);
        if (s.contains(full)) camera[key] = s[full];
    }
    if (!camera.empty()) home.orientation = GetOrientation(camera, home.position, Quaternionf());
    if (s.contains("CameraFOVDegrees")) home.fieldOfView = static_cast<float>(s["CameraFOVDegrees"].get<double>() * kDegrees);
    // Read after CameraFOVDegrees, so radians win when both are given.
    num("CameraFOV", home.fieldOfView);
    num("CameraMovementSpeed", home.movementSpeed);
    num("SunAzimuth", out.sunAzimuth);
    num("SunRotation", out.sunRotation);
    num("EyeHeight", home.eyeHeight);
    num("ReductionLevel", out.reductionLevel);
    num("BackgroundSimulation", out.backgroundSimulation);
    num("BackgroundTexture", out.backgroundTexture);
    num("BackgroundSimulationType", out.backgroundSimulationType);
    num("RenderingMode", out.renderingMode);
    if (s.contains("BackgroundSettings"))
        for (const json& w : s["BackgroundSettings"]) ParseWeatherType(w, out.backgroundSettings);
    num("TimeScale", out.timeScale);
    num("ConstantCloudSpeed", out.constantCloudSpeed);
    num("ObserverLatitude", out.observerLatitude);
    num("ObserverLongitude", out.observerLongitude);
    num("Time", out.time);
    num("Season", out.season);
    num("AutoLightSwitching", out.autoLightSwitching);
    num("ScaleType", out.scaleType);
    num("LengthDisplayUnit", out.lengthDisplayUnit);
    num("LengthDisplayPrecision", out.lengthDisplayPrecision);
    num("AngleDisplayPrecision", out.angleDisplayPrecision);
    if (s.contains("ConstTable")) {
        const json& c = s["ConstTable"];
        SceneConstants& k = out.constants;
        k.minEyeHeight = Get<float>(c, "MinEyeHeight", k.minEyeHeight);
        k.eyeHeightStep = Get<float>(c, "EyeHeightStep", k.eyeHeightStep);
        k.defaultEyeHeight = Get<float>(c, "DefaultEyeHeight", k.defaultEyeHeight);
        k.hitDepth = Get<float>(c, "HitDepth", k.hitDepth);
        k.cloudHeightRef = Get<float>(c, "CloudHeightRef", k.cloudHeightRef);
        k.movementSpeedRef = Get<float>(c, "MovementSpeedRef", k.movementSpeedRef);
        k.cameraKeyAnimationRef = Get<float>(c, "CameraKeyAnimationRef", k.cameraKeyAnimationRef);
    }
    if (s.contains("AllWorldAABB")) {
        const json& b = s["AllWorldAABB"];
        const char* names[6] = {"MinX", "MinY", "MinZ", "MaxX", "MaxY", "MaxZ"};
        float values[6];
        for (int i = 0; i < 6; ++i) {
            // All six bounds are required; once read, they mark the bounds as not empty.
            if (!b.contains(names[i])) throw PackError(std::string("AllWorldAABB needs ") + names[i]);
            values[i] = b[names[i]].get<float>();
        }
        out.bounds.minimum = {values[0], values[1], values[2]};
        out.bounds.maximum = {values[3], values[4], values[5]};
        out.bounds.empty = false;
    }
    if (s.contains("DateTimeOverlay")) {
        const json& d = s["DateTimeOverlay"];
        DateTimeOverlaySettings& o = out.dateTimeOverlay;
        o.showDate = Get<bool>(d, "ShowDate", o.showDate);
        o.showTime = Get<bool>(d, "ShowTime", o.showTime);
        o.showLocation = Get<bool>(d, "ShowLocation", o.showLocation);
        o.position = Get<int>(d, "Position", o.position);
        o.timeFormat = Get<bool>(d, "TimeFormat", o.timeFormat);
        o.fontFileName = Get<std::string>(d, "FontFileName", o.fontFileName);
        o.colour = GetColourBytes(d, o.colour);
        o.pointSize = Get<int>(d, "PointSize", o.pointSize);
    }
    num("RenderingConfig", out.renderingConfig);
    // The current camera starts as the home camera.
    out.current = home;
}

// The text of an overlay is drawn into a picture the size of a screen or so.
constexpr int kMaximumOverlayPointSize = 1000;

// An "image" makes an image overlay, and the text fields are then not read; otherwise Text is
// required, with a point size from 1 to 1000.
OverlayDescription ParseOverlay(const json& o, const std::string& base) {
    OverlayDescription overlay;
    CustomOverlay& s = overlay.settings;
    s.name = Get<std::string>(o, "Name", "");
    if (s.name.empty()) throw PackError("an overlay needs a Name");
    s.visible = Get<bool>(o, "Visible", true);
    s.position = Get<int>(o, "Position", s.position);
    if (o.contains("image")) {
        s.isImage = true;
        overlay.image = GetSource(o["image"], base);
        // The default original path is the entry for a library image and the resolved path
        // otherwise.
        s.originalImagePath =
            Get<std::string>(o, "OrgImagePath", overlay.image.InLibrary() ? overlay.image.entry : overlay.image.path);
    } else {
        s.isImage = false;
        s.text = Get<std::string>(o, "Text", "");
        if (s.text.empty()) throw PackError("overlay '" + s.name + "' needs an image or a Text");
        s.fontFaceName = Get<std::string>(o, "FontFaceName", "DejaVu Sans");
        s.pointSize = Get<int>(o, "PointSize", s.pointSize);
        if (s.pointSize < 1 || s.pointSize > kMaximumOverlayPointSize)
            throw PackError("overlay '" + s.name + "': PointSize " + std::to_string(s.pointSize) + " is outside 1.." +
                            std::to_string(kMaximumOverlayPointSize));
        s.style = Get<int>(o, "Style", s.style);
        s.weight = Get<int>(o, "Weight", s.weight);
        s.underlined = Get<bool>(o, "Underlined", s.underlined);
        s.colour = GetColourBytes(o, s.colour);
        // An empty renderFont stays empty.
        overlay.renderFontFile = Absolute(base, Get<std::string>(o, "renderFont", ""));
    }
    return overlay;
}

}  // namespace

PackDescription PackDescription::Parse(const std::string& text, const std::string& baseDirectory) {
    PackDescription d;
    d.baseDirectory = baseDirectory.empty() ? "." : baseDirectory;
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        throw PackError(std::string("not valid JSON: ") + e.what());
    }
    // Failures before the first section, such as a bad version or unit, are reported under
    // "description".
    std::string where = "description";
    try {
        // The version defaults to the current one; anything outside
        // kOldestSceneVersion..kCurrentSceneVersion is refused.
        d.version = Get<std::uint32_t>(root, "version", kCurrentSceneVersion);
        if (d.version < kOldestSceneVersion || d.version > kCurrentSceneVersion)
            Fail(where, "version " + std::to_string(d.version) + " is outside 1000..2004");
        const std::string unit = Get<std::string>(root, "unit", "centimetre");
        // Units per centimetre becomes 0.01 for metres; for centimetres the field keeps its
        // starting value. It is read before models and presets, which use it.
        if (unit == "metre")
            d.unitsPerCentimetre = 0.01f;
        else if (unit != "centimetre")
            Fail(where, "unit '" + unit + "' is neither centimetre nor metre");
        // Models come sorted by name, as nlohmann::json keeps object keys.
        if (root.contains("models"))
            for (auto& [name, m] : root["models"].items()) {
                where = "model '" + name + "'";
                d.models.push_back(ParseModel(name, m, d.baseDirectory, d.unitsPerCentimetre));
            }
        // value() gives an empty array when the key is missing.
        const json sets = root.value("objectSets", json::array());
        for (std::size_t i = 0; i < sets.size(); ++i) {
            where = "object set " + std::to_string(i);
            const json& s = sets[i];
            ObjectSet set;
            // "extends" must give an earlier index: set 2 can extend set 0 or 1, and set 0 cannot
            // extend any.
            if (s.contains("extends")) {
                const std::size_t from = s["extends"].get<std::size_t>();
                if (from >= d.objectSets.size()) Fail(where, "'extends' must name an earlier set");
                set.entities = d.objectSets[from].entities;
                set.lights = d.objectSets[from].lights;
                // The copies do not take over the earlier set's node pointers.
                for (EntityPlacement& e : set.entities) e.node = nullptr;
            }
            // Removals run on the inherited entities before this set's own are added. Each entry
            // removes the first placement with that model and, when a position is given, with
            // exactly that position.
            if (s.contains("remove"))
                for (const json& r : s["remove"]) {
                    const EntityPlacement gone = ParsePlacement(r);
                    auto it = std::find_if(set.entities.begin(), set.entities.end(), [&](const EntityPlacement& e) {
                        return e.meshName == gone.meshName && (!r.contains("position") || e.position == gone.position);
                    });
                    if (it == set.entities.end()) Fail(where, "nothing to remove for model '" + gone.meshName + "'");
                    set.entities.erase(it);
                }
            if (s.contains("placement")) set.placement = ParsePlacement(s["placement"]);
            // The set's placement is never collidable, whatever the description says.
            set.placement.collidable = false;
            // This set's own entities are appended after the removals.
            for (const json& e : s.value("entities", json::array())) set.entities.push_back(ParsePlacement(e));
            if (s.contains("lights"))
                for (const json& l : s["lights"]) {
                    SceneLight light = ParseLight(l);
                    auto same = std::find_if(set.lights.begin(), set.lights.end(),
                                             [&](const SceneLight& o) { return o.name == light.name; });
                    if (same != set.lights.end()) *same = light;  // an extending set replaces a light by name
                    else set.lights.push_back(light);
                }
            set.setValue = Get<std::uint32_t>(s, "setValue", 0);
            set.setFlag = Get<bool>(s, "setFlag", false);
            d.objectSets.push_back(std::move(set));
        }
        where = "settings";
        if (root.contains("settings")) {
            const json& settings = root["settings"];
            ParseSettings(settings, d.settings, d.hasHomeCamera, d.hasHitDepth);
            d.hasPlace = settings.contains("ObserverLatitude") || settings.contains("ObserverLongitude");
            d.hasSunAzimuth = settings.contains("SunAzimuth");
        }
        const json presets = root.value("presets", json::array());
        for (std::size_t i = 0; i < presets.size(); ++i) {
            where = "preset " + std::to_string(i);
            d.presets.push_back(ParsePreset(presets[i], d.unitsPerCentimetre));
        }
        const json overlays = root.value("overlays", json::array());
        for (std::size_t i = 0; i < overlays.size(); ++i) {
            where = "overlay " + std::to_string(i);
            d.overlays.push_back(ParseOverlay(overlays[i], d.baseDirectory));
        }
        where = "names";
        if (root.contains("names"))
            for (auto& [key, value] : root["names"].items()) d.extraNames[key] = value.get<std::string>();
    } catch (const json::exception& e) {
        // JSON errors get the current section in front: a wrong type in the second overlay reads
        // "overlay 1: ...".
        Fail(where, e.what());
    } catch (const PackError& e) {
        const std::string message = e.what();
        // A message that already starts with the section, as those from Fail or ParseModel's
        // "model 'Chair': ..." do, is passed on unchanged; others get the prefix once.
        if (message.rfind(where, 0) == 0) throw;
        Fail(where, message);
    }
    // Checked after the try, so this message carries no section prefix.
    if (d.objectSets.empty()) throw PackError("description: at least one object set is needed");
    return d;
}

PackDescription PackDescription::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw PackError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    // The base directory is the folder part: "/a/b/scene.json" gives "/a/b", and "scene.json"
    // gives ".".
    const std::size_t slash = path.find_last_of('/');
    try {
        return Parse(text.str(), slash == std::string::npos ? "." : path.substr(0, slash));
    } catch (const PackError& e) {
        // Every failure then names the file as well, for example "/a/b/scene.json: settings: ...".
        throw PackError(path + ": " + e.what());
    }
}
