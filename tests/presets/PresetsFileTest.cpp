/*
 * Round-trip and rejection tests for the presets.dat reader and writer. MakeAllKinds builds a
 * view, a camera animation, a key-frame animation and a tour; EncodePresets writes them at a
 * layout version and ParsePresets reads them back. The comparison helpers check only what that
 * version carries: noCamera from kPresetVersionWithNoCamera, lights from kPresetVersionWithLights
 * and light defaults from kSceneVersionWithDefaultLightState. Other tests build files by hand with
 * DataStreamWriter to pin the quaternion order and key-view type fields. Bad type codes, wrong
 * magic, truncation, impossible counts and a missing file must all raise the same "Invalid format
 * - presets.dat" error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "CameraAnimationPreset.h"
#include "CameraKeyAnimationPreset.h"
#include "DataStreamFormat.h"
#include "PresetsFile.h"
#include "SceneRecordsFile.h"
#include "TempDirectory.h"
#include "TourAnimationPreset.h"
#include "ViewPreset.h"
#include "SceneLightExpectations.h"

namespace {


// Every field is set away from its default. The sun time and place carry more digits than a float
// holds, the note holds non-ASCII bytes, and two lights are given, so a lost or narrowed field
// fails the comparison.
ViewPreset MakeView(const std::string& name) {
    ViewPreset view;
    view.userCreated = false;
    view.name = name;
    view.recordSun = true;
    view.sunTime = 2455013.5416666665;  // times and places are kept as doubles
    view.latitude = 49.0123456789;
    view.longitude = 8.5432109876;
    view.sunAzimuth = 0.25f;
    view.objectSet = 1;
    view.note = "note \xC3\xA9";
    view.noCamera = true;
    view.position = {100.5f, 160, -250.25f};
    view.orientation = {0.8f, 0, 0.6f, 0};
    view.fieldOfView = 1.0471975803375244f;
    view.speedLevel = 2;
    view.eyeHeight = 160;
    view.lights = {SampleLight("Lamp", 0), SampleLight("HeadLight", 0.25f)};
    return view;
}

// The order view, animation, keyed, tour matters: the round-trip test indexes read[0] to read[3].
// Only frame 1 has a sun time, each frame has its own set 0–2, and only frame 2 carries a light.
PresetList MakeAllKinds() {
    auto view = std::make_shared<ViewPreset>(MakeView("Front"));
    auto animation = std::make_shared<CameraAnimationPreset>();
    animation->name = "Orbit";
    for (int i = 0; i < 3; ++i) {
        AnimationFrame frame;
        frame.time = i * 0.5;
        frame.position = {static_cast<float>(i), 2, 3};
        frame.orientation = {0, 1, 0, 0};
        frame.fieldOfView = 1;
        frame.sunTime = i == 1 ? 2455000.5 : 0;
        frame.latitude = 35.5;
        frame.longitude = 139.5;
        frame.sunAzimuth = 0.5f;
        frame.objectSet = i;
        if (i == 2) frame.lights = {SampleLight("Lamp", -0.5f)};
        animation->frames.push_back(frame);
    }
    auto keyed = std::make_shared<CameraKeyAnimationPreset>();
    keyed->name = "Keys";
    keyed->frames = animation->frames;
    keyed->keyViews = {MakeView("K1"), MakeView("K2"), MakeView("K3")};
    auto tour = std::make_shared<TourAnimationPreset>();
    tour->name = "Tour";
    tour->frames = {animation->frames[0]};
    tour->keyViews = {MakeView("T1")};
    return {view, animation, keyed, tour};
}

// What a reader of `version` can know of a light written in that version.
SceneLight Visible(SceneLight light, std::uint32_t version) {
    if (version < kSceneVersionWithDefaultLightState) {
        light.defaultOn = light.on;
        light.defaultIntensity = light.intensity;
        light.defaultDiffuse = light.diffuse;
        light.defaultSpecular = light.specular;
    }
    return light;
}

void ExpectLightsEqual(const std::vector<SceneLight>& expected, const std::vector<SceneLight>& actual,
                       std::uint32_t version) {
    // Files older than kPresetVersionWithLights carry no lights, so any expected lights must read
    // back as an empty list.
    if (version < kPresetVersionWithLights) {
        EXPECT_TRUE(actual.empty());
        return;
    }
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ExpectSameLightRecord(Visible(expected[i], version), actual[i]);
    }
}

void ExpectBaseEqual(const Preset& e, const Preset& a) {
    EXPECT_EQ(e.type, a.type);
    EXPECT_EQ(e.userCreated, a.userCreated);
    EXPECT_EQ(e.name, a.name);
    EXPECT_EQ(e.recordSun, a.recordSun);
    EXPECT_EQ(e.sunTime, a.sunTime);
    EXPECT_EQ(e.latitude, a.latitude);
    EXPECT_EQ(e.longitude, a.longitude);
    EXPECT_EQ(e.sunAzimuth, a.sunAzimuth);
    EXPECT_EQ(e.objectSet, a.objectSet);
    EXPECT_EQ(e.note, a.note);
}

void ExpectViewEqual(const ViewPreset& e, const ViewPreset& a, std::uint32_t version) {
    ExpectBaseEqual(e, a);
    // Before kPresetVersionWithNoCamera the flag is not written and reads back false, even though
    // MakeView sets it true.
    EXPECT_EQ(version >= kPresetVersionWithNoCamera ? e.noCamera : false, a.noCamera);
    EXPECT_EQ(e.position, a.position);
    EXPECT_EQ(e.orientation, a.orientation);
    EXPECT_EQ(e.fieldOfView, a.fieldOfView);
    EXPECT_EQ(e.speedLevel, a.speedLevel);
    EXPECT_EQ(e.eyeHeight, a.eyeHeight);
    ExpectLightsEqual(e.lights, a.lights, version);
}

void ExpectFramesEqual(const std::vector<AnimationFrame>& e, const std::vector<AnimationFrame>& a, std::uint32_t version) {
    ASSERT_EQ(e.size(), a.size());
    for (std::size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].time, a[i].time);
        EXPECT_EQ(e[i].position, a[i].position);
        EXPECT_EQ(e[i].orientation, a[i].orientation);
        EXPECT_EQ(e[i].fieldOfView, a[i].fieldOfView);
        EXPECT_EQ(e[i].sunTime, a[i].sunTime);
        EXPECT_EQ(e[i].latitude, a[i].latitude);
        EXPECT_EQ(e[i].longitude, a[i].longitude);
        EXPECT_EQ(e[i].sunAzimuth, a[i].sunAzimuth);
        EXPECT_EQ(e[i].objectSet, a[i].objectSet);
        ExpectLightsEqual(e[i].lights, a[i].lights, version);
    }
}

PresetList Parse(const std::vector<std::uint8_t>& bytes, std::uint32_t version) {
    return ParsePresets(bytes.data(), bytes.size(), version);
}

// Only std::runtime_error is caught. Any other exception escapes and fails the test, and the
// message must match exactly.
void ExpectFormatError(const std::vector<std::uint8_t>& bytes, std::uint32_t version) {
    try {
        Parse(bytes, version);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Invalid format - presets.dat", e.what());
    }
}

class PresetsRoundTrip : public ::testing::TestWithParam<std::uint32_t> {};

// Beyond field values, each record must come back as the same dynamic type: the plain animation is
// not a key-frame one, and the key-frame animation is not a tour, while the tour is.
TEST_P(PresetsRoundTrip, EveryKindReadsBackWithTheFieldsOfItsVersion) {
    const std::uint32_t version = GetParam();
    const PresetList written = MakeAllKinds();
    const PresetList read = Parse(EncodePresets(written, version), version);
    ASSERT_EQ(4u, read.size());

    ExpectViewEqual(static_cast<const ViewPreset&>(*written[0]), dynamic_cast<const ViewPreset&>(*read[0]), version);

    const auto& animation = dynamic_cast<const CameraAnimationPreset&>(*read[1]);
    EXPECT_EQ(nullptr, dynamic_cast<const CameraKeyAnimationPreset*>(read[1].get()));
    ExpectBaseEqual(*written[1], animation);
    ExpectFramesEqual(static_cast<const CameraAnimationPreset&>(*written[1]).frames, animation.frames, version);

    for (int i : {2, 3}) {
        const auto& expected = static_cast<const CameraKeyAnimationPreset&>(*written[i]);
        const auto& keyed = dynamic_cast<const CameraKeyAnimationPreset&>(*read[i]);
        ExpectBaseEqual(expected, keyed);
        ExpectFramesEqual(expected.frames, keyed.frames, version);
        ASSERT_EQ(expected.keyViews.size(), keyed.keyViews.size());
        for (std::size_t k = 0; k < expected.keyViews.size(); ++k)
            ExpectViewEqual(expected.keyViews[k], keyed.keyViews[k], version);
    }
    EXPECT_NE(nullptr, dynamic_cast<const TourAnimationPreset*>(read[3].get()));
    EXPECT_EQ(nullptr, dynamic_cast<const TourAnimationPreset*>(read[2].get()));
}

INSTANTIATE_TEST_SUITE_P(Versions, PresetsRoundTrip, ::testing::Values(1000u, 1001u, 2002u, 2003u, 2004u));

TEST(PresetsFile, CountZeroIsAnEmptyList) {
    // A file holding zero presets parses to an empty list, not an error.
    EXPECT_TRUE(Parse(EncodePresets({}, 2004), 2004).empty());
}

TEST(PresetsFile, QuaternionsAreStoredWLastAndTakenAsStored) {
    struct Case {
        float stored[4];  // x, y, z, w as in the file
        Quaternionf expected;
    };
    // The cases are identity, a half-turn-like quaternion with w = 0.8, and an unnormalised w = 2.
    // The last must come back as 2, so the reader does not normalise. Quaternionf lists w first.
    for (const Case& c : {Case{{0, 0, 0, 1}, {1, 0, 0, 0}}, Case{{0, 0.6f, 0, 0.8f}, {0.8f, 0, 0.6f, 0}},
                          Case{{0, 0, 0, 2}, {2, 0, 0, 0}}}) {
        DataStreamWriter out;
        out.WriteString("QXPRESETS");
        out.WriteU32(1);
        out.WriteU32(1);
        ViewPreset view;
        // Preset::WriteTo writes only the base fields. The view fields follow in version 1000
        // layout: no noCamera and no lights.
        view.Preset::WriteTo(out, 1000);  // base fields, then the view fields by hand
        for (int i = 0; i < 3; ++i) out.WriteReal(0);
        for (float q : c.stored) out.WriteReal(q);
        out.WriteReal(1);
        out.WriteU32(0);
        out.WriteReal(160);
        const PresetList read = Parse(out.Bytes(), 1000);
        ASSERT_EQ(1u, read.size());
        EXPECT_EQ(c.expected, static_cast<const ViewPreset&>(*read[0]).orientation);
    }
}

TEST(PresetsFile, KeyViewsConsumeExactlyTheirOwnTypeFields) {
    // A key-frame animation with three key views followed by a plain view: if
    // the key views' type fields were not consumed, the last record would
    // be misread.
    auto keyed = std::make_shared<CameraKeyAnimationPreset>();
    // Three key views make a wrong byte count per key view add up to a misaligned "After" record.
    keyed->keyViews = {MakeView("A"), MakeView("B"), MakeView("C")};
    const PresetList written = {keyed, std::make_shared<ViewPreset>(MakeView("After"))};
    const std::vector<std::uint8_t> bytes = EncodePresets(written, 2004);
    const PresetList read = Parse(bytes, 2004);
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ("After", read[1]->name);
    const auto& keys = static_cast<const CameraKeyAnimationPreset&>(*read[0]).keyViews;
    ASSERT_EQ(3u, keys.size());
    EXPECT_EQ("C", keys[2].name);
}

TEST(PresetsFile, UnknownTypeCodeIsRejected) {
    // A whole view record follows the bad code, so the error comes from the code itself rather
    // than from running out of bytes.
    for (std::uint32_t type : {4u, 7u, 0xFFFFFFFFu}) {
        DataStreamWriter out;
        out.WriteString("QXPRESETS");
        out.WriteU32(1);
        out.WriteU32(1);
        out.WriteU32(type);
        ViewPreset view;
        view.WriteTo(out, 2004);  // enough bytes for any record
        ExpectFormatError(out.Bytes(), 2004);
    }
}

TEST(PresetsFile, WrongMagicTruncationAndImpossibleCountsAreFormatErrors) {
    // Prefixes are tried byte by byte for the first 200 bytes, then every 37 bytes to keep the run
    // short.
    const std::vector<std::uint8_t> good = EncodePresets(MakeAllKinds(), 2004);
    // Every proper prefix of a valid file is refused, never read past its end.
    for (std::size_t size = 0; size < good.size(); size += (size < 200 ? 1 : 37))
        ExpectFormatError(std::vector<std::uint8_t>(good.begin(), good.begin() + size), 2004);

    DataStreamWriter wrongMagic;
    // A different magic string with an otherwise plausible header must be refused.
    wrongMagic.WriteString("QXSCENE");
    wrongMagic.WriteU32(1);
    wrongMagic.WriteU32(0);
    ExpectFormatError(wrongMagic.Bytes(), 2004);

    // Counts that cannot fit in what follows: the preset count, a frame
    // count and a light count, each 0xFFFFFFFF.
    DataStreamWriter hugeCount;
    hugeCount.WriteString("QXPRESETS");
    hugeCount.WriteU32(1);
    // The third u32 is the preset count. 0xFFFFFFFF records cannot follow in zero bytes.
    hugeCount.WriteU32(0xFFFFFFFFu);
    ExpectFormatError(hugeCount.Bytes(), 2004);

    DataStreamWriter hugeFrames;
    hugeFrames.WriteString("QXPRESETS");
    hugeFrames.WriteU32(1);
    hugeFrames.WriteU32(1);
    CameraAnimationPreset animation;
    // Base fields only, so the frame count is the next u32.
    animation.Preset::WriteTo(hugeFrames, 2004);
    hugeFrames.WriteU32(0xFFFFFFFFu);
    ExpectFormatError(hugeFrames.Bytes(), 2004);

    DataStreamWriter hugeLights;
    hugeLights.WriteString("QXPRESETS");
    hugeLights.WriteU32(1);
    hugeLights.WriteU32(1);
    ViewPreset view;
    // With no lights, the light count is the record's last four bytes, which are overwritten with
    // 0xFF to give 0xFFFFFFFF.
    view.lights.clear();
    view.WriteTo(hugeLights, 2004);
    std::vector<std::uint8_t> bytes = hugeLights.Bytes();
    for (int i = 1; i <= 4; ++i) bytes[bytes.size() - i] = 0xFF;  // the light count is the last field
    ExpectFormatError(bytes, 2004);
}

TEST(PresetsFile, ReadPresetsFileReadsTheWorkspaceFileAndRefusesAMissingOne) {
    TempDirectory workspace;
    try {
        // An empty workspace has no presets.dat, and reading it must raise the same format error
        // as a bad file.
        ReadPresetsFile(workspace.path(), 2004);
        FAIL() << "a missing file was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Invalid format - presets.dat", e.what());
    }
    // The file is written at version 2002 and read at 2002. The tour, last in MakeAllKinds, must
    // come back at index 3.
    WriteWholeFile(workspace / "presets.dat", EncodePresets(MakeAllKinds(), 2002));
    const PresetList read = ReadPresetsFile(workspace.path(), 2002);
    ASSERT_EQ(4u, read.size());
    EXPECT_EQ("Tour", read[3]->name);
}

}  // namespace
