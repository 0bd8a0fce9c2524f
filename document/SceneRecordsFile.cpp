/*
 * Decodes and encodes scene.dat: a magic string, a format version, then a counted list of object
 * sets. Each set holds a placement, a counted list of entity placements and set values, plus a
 * flag and a counted list of lights in later versions. The version decides which fields exist:
 * reading an older version fills in the missing ones (shadows on, flag off, light defaults copied
 * from the light's current state), and writing one leaves them out. Each count is checked against
 * its smallest record size before a vector is resized, and the readers and writers must list
 * fields in identical order.
 */
#include "SceneRecordsFile.h"

#include <stdexcept>

#include "DataStreamFormat.h"
#include "Translation.h"

const char* const kSceneFileName = "scene.dat";
const char* const kSceneFormatError = "Invalid format - scene.dat";

namespace {

constexpr const char* kSceneMagic = "QXSCENE";

// Smallest encoded sizes, used to refuse counts that cannot fit in the bytes
// left before anything is allocated for them.
std::size_t MinimumPlacementBytes(std::uint32_t version) {
    // Ten reals cover position and scale (three each) and orientation (four). The mesh name counts
    // at its smallest encoding, followed by the collidable flag.
    std::size_t bytes = 10 * kRealBytes + kEmptyStringBytes + kBoolBytes;
    if (version >= kSceneVersionWithShadowFlag) bytes += kBoolBytes;
    return bytes;
}

}  // namespace

std::size_t MinimumSceneLightBytes(std::uint32_t version) {
    // The 22 reals are intensity, two four-part colours, two vectors, range, three attenuation
    // terms and three spot values. The name counts at its smallest encoding.
    std::size_t bytes = kEmptyStringBytes + kBoolBytes + kU32Bytes + 22 * kRealBytes + kBoolBytes;
    // The default state adds a flag, one real and two colours, which is 1 + 4 + 4 = 9 reals.
    if (version >= kSceneVersionWithDefaultLightState) bytes += kBoolBytes + 9 * kRealBytes;
    return bytes;
}

namespace {

std::size_t MinimumSetBytes(std::uint32_t version) {
    // A set at its smallest has no entities and no lights: its placement, the entity count,
    // setValue and four reals for setReals, plus the flag and light count of versions that have
    // them.
    std::size_t bytes = MinimumPlacementBytes(version) + kU32Bytes + kU32Bytes + 4 * kRealBytes;
    if (version >= kSceneVersionWithSetFlag) bytes += kBoolBytes;
    if (version >= kSceneVersionWithLights) bytes += kU32Bytes;
    return bytes;
}

Vector3f ReadVector(DataStreamReader& in) {
    Vector3f v;
    v.x = in.ReadReal();
    v.y = in.ReadReal();
    v.z = in.ReadReal();
    return v;
}

ColourF ReadColour(DataStreamReader& in) {
    ColourF c;
    c.r = in.ReadReal();
    c.g = in.ReadReal();
    c.b = in.ReadReal();
    c.a = in.ReadReal();
    return c;
}

// The field order must match WritePlacement exactly; one field out of step shifts every later
// value in the stream.
void ReadPlacement(DataStreamReader& in, std::uint32_t version, EntityPlacement& p) {
    p.position = ReadVector(in);
    p.scale = ReadVector(in);
    p.orientation.x = in.ReadReal();
    p.orientation.y = in.ReadReal();
    p.orientation.z = in.ReadReal();
    p.orientation.w = in.ReadReal();
    p.meshName = in.ReadString();
    p.collidable = in.ReadBool();
    // Files older than the shadow flag read as casting shadows.
    p.castShadows = version >= kSceneVersionWithShadowFlag ? in.ReadBool() : true;
}

}  // namespace

void ReadSceneLight(DataStreamReader& in, std::uint32_t version, SceneLight& light) {
    light.name = in.ReadString();
    light.on = in.ReadBool();
    light.type = in.ReadU32();
    light.intensity = in.ReadReal();
    light.diffuse = ReadColour(in);
    light.specular = ReadColour(in);
    light.position = ReadVector(in);
    light.direction = ReadVector(in);
    light.range = in.ReadReal();
    light.attenuationConstant = in.ReadReal();
    light.attenuationLinear = in.ReadReal();
    light.attenuationQuadratic = in.ReadReal();
    light.spotInner = in.ReadReal();
    light.spotOuter = in.ReadReal();
    light.spotFalloff = in.ReadReal();
    light.castShadows = in.ReadBool();
    // Older files carry no default state, so the light's stored state becomes its default. Writing
    // such a version back leaves these fields out.
    if (version >= kSceneVersionWithDefaultLightState) {
        light.defaultOn = in.ReadBool();
        light.defaultIntensity = in.ReadReal();
        light.defaultDiffuse = ReadColour(in);
        light.defaultSpecular = ReadColour(in);
    } else {
        light.defaultOn = light.on;
        light.defaultIntensity = light.intensity;
        light.defaultDiffuse = light.diffuse;
        light.defaultSpecular = light.specular;
    }
}

namespace {

void ReadObjectSet(DataStreamReader& in, std::uint32_t version, ObjectSet& set) {
    ReadPlacement(in, version, set.placement);
    const std::uint32_t entityCount = in.ReadU32();
    // The count is checked before the resize, so a corrupt count near 2^32 throws instead of
    // allocating that many placements.
    in.RequireRecords(entityCount, MinimumPlacementBytes(version));
    set.entities.resize(entityCount);
    for (EntityPlacement& entity : set.entities) ReadPlacement(in, version, entity);
    set.setValue = in.ReadU32();
    for (float& real : set.setReals) real = in.ReadReal();
    // Files older than the set flag read it as false.
    set.setFlag = version >= kSceneVersionWithSetFlag ? in.ReadBool() : false;
    if (version >= kSceneVersionWithLights) {
        // Stored unsigned but meant signed: zero or less means no lights.
        const auto lightCount = static_cast<std::int32_t>(in.ReadU32());
        if (lightCount > 0) {
            in.RequireRecords(static_cast<std::uint32_t>(lightCount), MinimumSceneLightBytes(version));
            set.lights.resize(static_cast<std::size_t>(lightCount));
            for (SceneLight& light : set.lights) ReadSceneLight(in, version, light);
        }
    }
}

void WriteVector(DataStreamWriter& out, const Vector3f& v) {
    out.WriteReal(v.x);
    out.WriteReal(v.y);
    out.WriteReal(v.z);
}

void WriteColour(DataStreamWriter& out, const ColourF& c) {
    out.WriteReal(c.r);
    out.WriteReal(c.g);
    out.WriteReal(c.b);
    out.WriteReal(c.a);
}

// Mirrors ReadPlacement; the shadow flag is left out for versions older than it.
void WritePlacement(DataStreamWriter& out, std::uint32_t version, const EntityPlacement& p) {
    WriteVector(out, p.position);
    WriteVector(out, p.scale);
    out.WriteReal(p.orientation.x);
    out.WriteReal(p.orientation.y);
    out.WriteReal(p.orientation.z);
    out.WriteReal(p.orientation.w);
    out.WriteString(p.meshName);
    out.WriteBool(p.collidable);
    if (version >= kSceneVersionWithShadowFlag) out.WriteBool(p.castShadows);
}

}  // namespace

// Must stay the field-for-field mirror of ReadSceneLight; presets.dat shares this layout, so a
// change here changes that file too.
void WriteSceneLight(DataStreamWriter& out, std::uint32_t version, const SceneLight& light) {
    out.WriteString(light.name);
    out.WriteBool(light.on);
    out.WriteU32(light.type);
    out.WriteReal(light.intensity);
    WriteColour(out, light.diffuse);
    WriteColour(out, light.specular);
    WriteVector(out, light.position);
    WriteVector(out, light.direction);
    out.WriteReal(light.range);
    out.WriteReal(light.attenuationConstant);
    out.WriteReal(light.attenuationLinear);
    out.WriteReal(light.attenuationQuadratic);
    out.WriteReal(light.spotInner);
    out.WriteReal(light.spotOuter);
    out.WriteReal(light.spotFalloff);
    out.WriteBool(light.castShadows);
    if (version >= kSceneVersionWithDefaultLightState) {
        out.WriteBool(light.defaultOn);
        out.WriteReal(light.defaultIntensity);
        WriteColour(out, light.defaultDiffuse);
        WriteColour(out, light.defaultSpecular);
    }
}


// The checks run in order: magic, then version range, then each count. The first failure throws
// and no records are returned.
SceneRecords ParseSceneRecords(const std::uint8_t* data, std::size_t size) {
    DataStreamReader in(data, size, kSceneFormatError);
    if (in.ReadString() != kSceneMagic) in.Fail();

    SceneRecords records;
    records.version = in.ReadU32();
    // The version is checked before any count, because the minimum sizes used by RequireRecords
    // depend on it.
    if (records.version < kOldestSceneVersion || records.version > kCurrentSceneVersion) {
        throw std::runtime_error(
            TranslateFormat("Version %d cannot be read.", static_cast<int>(records.version)));
    }

    const std::uint32_t setCount = in.ReadU32();
    in.RequireRecords(setCount, MinimumSetBytes(records.version));
    records.objectSets.resize(setCount);
    for (ObjectSet& set : records.objectSets) ReadObjectSet(in, records.version, set);
    return records;
}

SceneRecords ReadSceneRecords(const std::string& workspacePath) {
    const std::vector<std::uint8_t> bytes =
        ReadWholeFile(workspacePath + "/" + kSceneFileName, kSceneFormatError);
    return ParseSceneRecords(bytes.data(), bytes.size());
}

// A version outside the readable range throws std::invalid_argument before anything is encoded, so
// no bytes are produced that ParseSceneRecords would refuse.
std::vector<std::uint8_t> EncodeSceneRecords(const SceneRecords& records, std::uint32_t version) {
    if (version < kOldestSceneVersion || version > kCurrentSceneVersion)
        throw std::invalid_argument("scene.dat version out of range");
    DataStreamWriter out;
    out.WriteString(kSceneMagic);
    out.WriteU32(version);
    // Sizes are narrowed to the 32-bit counts the format stores.
    out.WriteU32(static_cast<std::uint32_t>(records.objectSets.size()));
    for (const ObjectSet& set : records.objectSets) {
        WritePlacement(out, version, set.placement);
        out.WriteU32(static_cast<std::uint32_t>(set.entities.size()));
        for (const EntityPlacement& entity : set.entities) WritePlacement(out, version, entity);
        out.WriteU32(set.setValue);
        for (float real : set.setReals) out.WriteReal(real);
        if (version >= kSceneVersionWithSetFlag) out.WriteBool(set.setFlag);
        if (version >= kSceneVersionWithLights) {
            // The light count is written even when it is zero, because the reader for these
            // versions always reads one.
            out.WriteU32(static_cast<std::uint32_t>(set.lights.size()));
            for (const SceneLight& light : set.lights) WriteSceneLight(out, version, light);
        }
    }
    return out.Bytes();
}
