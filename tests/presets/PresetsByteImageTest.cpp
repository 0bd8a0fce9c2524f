// presets.dat images made byte by byte in the field order of the file
// layout, one per layout version, without the program's own writer: a field
// order mistake shared by the reader and the writer cannot pass here. Every
// number field holds its own value, so two swapped fields show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "CameraKeyAnimationPreset.h"
#include "PresetsFile.h"
#include "ViewPreset.h"

namespace {

// Appends fields in the file's encoding: unsigned 32-bit little-endian numbers, booleans as a
// 32-bit 0 or 1, and strings as a 32-bit byte count followed by the bytes with no terminator.
class ByteImage {
public:
    void U32(std::uint32_t v) {
        // Low byte first, so 0x01020304 is written as 04 03 02 01.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Bool(bool v) { U32(v ? 1 : 0); }
    void Str(const std::string& s) {
        U32(static_cast<std::uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    // A small positive whole number as a big-endian 80-bit extended real.
    void Real(int k) {
        // Requires k ≥ 1. e ends as the index of k's highest set bit, and the 63 − e shift moves
        // that bit to bit 63, where the extended format keeps its explicit integer bit. For k = 5,
        // e = 2, giving head 16385 (0x4001) and mantissa 0xA000000000000000.
        int e = 0;
        while ((2 << e) <= k) ++e;
        const std::uint32_t head = 16383 + e;
        const std::uint64_t mantissa = static_cast<std::uint64_t>(k) << (63 - e);
        bytes.push_back(static_cast<std::uint8_t>(head >> 8));
        bytes.push_back(static_cast<std::uint8_t>(head));
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(mantissa >> (56 - 8 * i)));
    }
    void Raw(std::initializer_list<std::uint8_t> raw) { bytes.insert(bytes.end(), raw); }

    std::vector<std::uint8_t> bytes;
};

// The values in file order: each field takes the next number.
struct Counter {
    // Starting at 1 means no field is written as 0, so a field left at a zero default shows. The
    // writer and the checker each own a Counter and must draw numbers in the same order.
    int n = 1;
    int operator()() { return n++; }
};

// Name, on, type and castShadows are fixed. The 22 numbered reals are intensity, four diffuse,
// four specular, three position, three direction and seven range-to-spotFalloff values. From
// version 2004, defaultOn follows with nine more reals for the default intensity, diffuse and
// specular.
void WriteLight(ByteImage& out, Counter& next, std::uint32_t version, const std::string& name) {
    out.Str(name);
    out.Bool(false);                       // on
    out.U32(1);                            // type: directional
    for (int i = 0; i < 1 + 4 + 4 + 3 + 3 + 7; ++i) out.Real(next());  // intensity … spotFalloff
    out.Bool(false);                       // castShadows
    if (version >= 2004) {
        out.Bool(true);                    // defaultOn
        for (int i = 0; i < 1 + 4 + 4; ++i) out.Real(next());
    }
}

// Draws numbers in WriteLight's order. A mismatch here means the reader takes a field from another
// field's place.
void ExpectLight(const SceneLight& light, Counter& next, std::uint32_t version, const std::string& name) {
    EXPECT_EQ(name, light.name);
    EXPECT_FALSE(light.on);
    EXPECT_EQ(1u, light.type);
    EXPECT_EQ(next(), light.intensity);
    for (float c : {light.diffuse.r, light.diffuse.g, light.diffuse.b, light.diffuse.a}) EXPECT_EQ(next(), c);
    for (float c : {light.specular.r, light.specular.g, light.specular.b, light.specular.a}) EXPECT_EQ(next(), c);
    for (float c : {light.position.x, light.position.y, light.position.z}) EXPECT_EQ(next(), c);
    for (float c : {light.direction.x, light.direction.y, light.direction.z}) EXPECT_EQ(next(), c);
    for (float c : {light.range, light.attenuationConstant, light.attenuationLinear, light.attenuationQuadratic,
                    light.spotInner, light.spotOuter, light.spotFalloff})
        EXPECT_EQ(next(), c);
    EXPECT_FALSE(light.castShadows);
    if (version >= 2004) {
        EXPECT_TRUE(light.defaultOn);
        EXPECT_EQ(next(), light.defaultIntensity);
        for (float c : {light.defaultDiffuse.r, light.defaultDiffuse.g, light.defaultDiffuse.b, light.defaultDiffuse.a})
            EXPECT_EQ(next(), c);
        for (float c :
             {light.defaultSpecular.r, light.defaultSpecular.g, light.defaultSpecular.b, light.defaultSpecular.a})
            EXPECT_EQ(next(), c);
    } else {
        // Files older than 2004 hold no default state, so the reader copies the light's own values
        // into the defaults.
        EXPECT_FALSE(light.defaultOn) << "defaults follow the light before version 2004";
        EXPECT_EQ(light.intensity, light.defaultIntensity);
    }
}

// Base fields after the type code.
void WriteBase(ByteImage& out, Counter& next, const std::string& name) {
    // userCreated and recordSun are written as true so their reading is observable. The object set
    // gets the next counter value, written as an integer.
    out.Bool(true);  // userCreated
    out.Str(name);
    out.Bool(true);  // recordSun
    for (int i = 0; i < 4; ++i) out.Real(next());  // sun time, latitude, longitude, sun azimuth
    out.U32(static_cast<std::uint32_t>(next()));   // object set
    out.Str("note of " + name);
}

void ExpectBase(const Preset& p, Counter& next, const std::string& name) {
    EXPECT_TRUE(p.userCreated);
    EXPECT_EQ(name, p.name);
    EXPECT_TRUE(p.recordSun);
    EXPECT_EQ(next(), p.sunTime);
    EXPECT_EQ(next(), p.latitude);
    EXPECT_EQ(next(), p.longitude);
    EXPECT_EQ(next(), p.sunAzimuth);
    EXPECT_EQ(next(), p.objectSet);
    EXPECT_EQ("note of " + name, p.note);
}

void WriteViewFields(ByteImage& out, Counter& next, std::uint32_t version, const std::string& name) {
    WriteBase(out, next, name);
    // Version 1001 adds noCamera right after the base fields. Older readers must not consume those
    // four bytes.
    if (version >= 1001) out.Bool(true);            // noCamera
    for (int i = 0; i < 3 + 4 + 1; ++i) out.Real(next());  // position, orientation x y z w, field of view
    out.U32(static_cast<std::uint32_t>(next()));    // speed level
    out.Real(next());                               // eye height
    // From version 2003 a light count follows, here 2, then the light records.
    if (version >= 2003) {
        out.U32(2);
        WriteLight(out, next, version, name + " lamp");
        WriteLight(out, next, version, name + " spot");
    }
}

void ExpectView(const ViewPreset& v, Counter& next, std::uint32_t version, const std::string& name) {
    ExpectBase(v, next, name);
    // Before 1001 the field is absent and must read as false.
    EXPECT_EQ(version >= 1001, v.noCamera);
    EXPECT_EQ(next(), v.position.x);
    EXPECT_EQ(next(), v.position.y);
    EXPECT_EQ(next(), v.position.z);
    EXPECT_EQ(next(), v.orientation.x) << "the file holds x, y, z, w";
    EXPECT_EQ(next(), v.orientation.y);
    EXPECT_EQ(next(), v.orientation.z);
    EXPECT_EQ(next(), v.orientation.w);
    EXPECT_EQ(next(), v.fieldOfView);
    EXPECT_EQ(next(), v.speedLevel);
    EXPECT_EQ(next(), v.eyeHeight);
    if (version >= 2003) {
        ASSERT_EQ(2u, v.lights.size());
        ExpectLight(v.lights[0], next, version, name + " lamp");
        ExpectLight(v.lights[1], next, version, name + " spot");
    } else {
        EXPECT_TRUE(v.lights.empty());
    }
}

class PresetsByteImage : public ::testing::TestWithParam<std::uint32_t> {};

// The image is the "QXPRESETS" magic, a 1, the preset count 2, then a view (type 0) and a
// key-frame animation (type 2). The reader must hand back exactly the numbers the writer drew.
TEST_P(PresetsByteImage, EveryFieldIsReadFromItsPlace) {
    const std::uint32_t version = GetParam();
    ByteImage out;
    Counter write;
    out.Str("QXPRESETS");
    out.U32(1);
    out.U32(2);
    out.U32(0);  // a view
    WriteViewFields(out, write, version, "Front");
    out.U32(2);  // a key-frame animation: one frame, one key view
    WriteBase(out, write, "Walk");
    out.U32(1);
    // Thirteen frame reals: time, three position, four orientation, field of view, then sun time,
    // latitude, longitude and sun azimuth.
    for (int i = 0; i < 1 + 3 + 4 + 1 + 4; ++i) out.Real(write());  // time … sun azimuth
    out.U32(static_cast<std::uint32_t>(write()));                  // object set
    if (version >= 2003) {
        out.U32(1);
        WriteLight(out, write, version, "frame");
    }
    out.U32(1);
    // Each key view repeats its own type code before its fields, and the reader must consume it.
    out.U32(0);  // the key view's own type field
    WriteViewFields(out, write, version, "Key");

    const PresetList presets = ParsePresets(out.bytes.data(), out.bytes.size(), version);
    ASSERT_EQ(2u, presets.size());
    // A fresh Counter replays the sequence from 1. Reading the structures in file order must draw
    // the same numbers.
    Counter next;
    ExpectView(dynamic_cast<const ViewPreset&>(*presets[0]), next, version, "Front");
    const auto& walk = dynamic_cast<const CameraKeyAnimationPreset&>(*presets[1]);
    ExpectBase(walk, next, "Walk");
    ASSERT_EQ(1u, walk.frames.size());
    const AnimationFrame& f = walk.frames[0];
    EXPECT_EQ(next(), f.time);
    for (float c : {f.position.x, f.position.y, f.position.z}) EXPECT_EQ(next(), c);
    for (float c : {f.orientation.x, f.orientation.y, f.orientation.z, f.orientation.w}) EXPECT_EQ(next(), c);
    EXPECT_EQ(next(), f.fieldOfView);
    EXPECT_EQ(next(), f.sunTime);
    EXPECT_EQ(next(), f.latitude);
    EXPECT_EQ(next(), f.longitude);
    EXPECT_EQ(next(), f.sunAzimuth);
    EXPECT_EQ(next(), f.objectSet);
    if (version >= 2003) {
        ASSERT_EQ(1u, f.lights.size());
        ExpectLight(f.lights[0], next, version, "frame");
    } else {
        EXPECT_TRUE(f.lights.empty());
    }
    ASSERT_EQ(1u, walk.keyViews.size());
    ExpectView(walk.keyViews[0], next, version, "Key");
    // If any written number went unchecked, or was checked twice, the two counters end apart.
    EXPECT_EQ(write.n, next.n) << "every written value was read back";
}

// These are the layout versions where fields appear: noCamera at 1001, lights at 2003 and light
// defaults at 2004. 1000 and 2002 check the steps before them.
INSTANTIATE_TEST_SUITE_P(LayoutVersions, PresetsByteImage, ::testing::Values(1000u, 1001u, 2002u, 2003u, 2004u));

// Times and places keep the precision the file holds: a float would put
// this sun time an hour earlier (2455013.5) and the frame time and latitude
// off in their fourth decimal.
TEST(PresetsPrecision, TimesAndPlacesAreNotNarrowedToFloats) {
    const std::initializer_list<std::uint8_t> julianDay = {0x40, 0x14, 0x95, 0xD7, 0x96, 0x2A, 0xB3, 0x67, 0xA0, 0xF9};
    const std::initializer_list<std::uint8_t> latitude = {0x40, 0x04, 0x8E, 0xB7, 0x31, 0xE2, 0x9D, 0x90, 0xEC, 0x6E};
    const std::initializer_list<std::uint8_t> seconds = {0x40, 0x09, 0x9A, 0x52, 0x2C, 0x27, 0xE8, 0x77, 0x2E, 0x52};
    // At this magnitude floats are spaced 0.25 apart, so narrowing would move the value by more
    // than 0.01.
    ASSERT_GT(std::fabs(static_cast<float>(2455013.5417) - 2455013.5417), 0.01) << "a float cannot hold the value";

    // One camera animation (type 1): userCreated false, name "Sun", recordSun true, then sun time,
    // latitude, the same bytes again as longitude, azimuth 1, set 0 and an empty note. After that
    // come one frame and its fields.
    ByteImage out;
    out.Str("QXPRESETS");
    out.U32(1);
    out.U32(1);
    out.U32(1);  // a camera animation
    out.Bool(false);
    out.Str("Sun");
    out.Bool(true);
    out.Raw(julianDay);
    out.Raw(latitude);
    out.Raw(latitude);
    out.Real(1);
    out.U32(0);
    out.Str("");
    out.U32(1);
    out.Raw(seconds);  // frame time
    // Position, orientation and field of view as 1, followed by the frame's sun time and place.
    for (int i = 0; i < 3 + 4 + 1; ++i) out.Real(1);
    out.Raw(julianDay);
    out.Raw(latitude);
    out.Raw(latitude);
    out.Real(1);
    // The frame's object set 0 and light count 0. The light count is read because 2004 is at or
    // past the version with lights.
    out.U32(0);
    out.U32(0);  // no lights

    const PresetList presets = ParsePresets(out.bytes.data(), out.bytes.size(), 2004);
    ASSERT_EQ(1u, presets.size());
    const auto& animation = dynamic_cast<const CameraAnimationPreset&>(*presets[0]);
    EXPECT_NEAR(2455013.5417, animation.sunTime, 1e-9);
    EXPECT_NEAR(35.6789012345, animation.latitude, 1e-12);
    EXPECT_NEAR(35.6789012345, animation.longitude, 1e-12);
    ASSERT_EQ(1u, animation.frames.size());
    EXPECT_NEAR(1234.5678901234, animation.frames[0].time, 1e-10);
    EXPECT_NEAR(2455013.5417, animation.frames[0].sunTime, 1e-9);
    EXPECT_NEAR(35.6789012345, animation.frames[0].latitude, 1e-12);
}

}  // namespace
