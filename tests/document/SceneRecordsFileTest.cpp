/*
 * Tests for the scene.dat codec: EncodeSceneRecords writes SceneRecords at a chosen version and
 * ParseSceneRecords reads them back or throws runtime_error. A parameterised round trip checks
 * which fields each version keeps: the set flag from 1003, lights from 2001, the shadow flag from
 * 2002 and light defaults from 2004. Other tests feed hand-made or patched byte streams. They
 * check the magic string, the readable version range, every truncation, counts too large for the
 * data, a negative light count, the layout of the shadow flag and how extended reals are narrowed
 * to float.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "DataStreamFormat.h"
#include "SceneRecordsFile.h"
#include "SceneLightExpectations.h"

namespace {


// Position components follow the seed so each placement differs; castShadows is false, the
// opposite of what a file without a stored shadow flag reads back.
EntityPlacement MakePlacement(const std::string& mesh, float seed) {
    EntityPlacement p;
    p.position = {seed, -seed, 0.1f * seed};
    p.scale = {1, 2, 3};
    p.orientation = {0.5f, 0.5f, -0.5f, 0.5f};
    p.meshName = mesh;
    p.collidable = true;
    p.castShadows = false;
    return p;
}

// The first set fills every field, including a mesh name with a non-ASCII character and two
// lights; the second set has one entity and no lights, so empty light lists are round-tripped too.
SceneRecords MakeRecords() {
    SceneRecords records;
    records.objectSets.resize(2);
    ObjectSet& first = records.objectSets[0];
    first.placement = MakePlacement("", 7);
    first.entities = {MakePlacement("A1B2-wall", 1), MakePlacement("Chair ü", 2)};
    first.setValue = 42;
    first.setReals[0] = 1.5f;
    first.setReals[3] = -2;
    first.setFlag = true;
    first.lights = {SampleLight("MainLight", 0), SampleLight("Lamp 1", 1)};
    records.objectSets[1].entities = {MakePlacement("Table", 3)};
    return records;
}

// b is the placement read back; without a stored shadow flag it must be true whatever a held.
void ExpectPlacementsEqual(const EntityPlacement& a, const EntityPlacement& b, bool withShadowFlag) {
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.scale, b.scale);
    EXPECT_EQ(a.orientation, b.orientation);
    EXPECT_EQ(a.meshName, b.meshName);
    EXPECT_EQ(a.collidable, b.collidable);
    EXPECT_EQ(b.castShadows, withShadowFlag ? a.castShadows : true);
}

// Without stored defaults the reader copies on, intensity, diffuse and specular into the default
// fields, which the else branch checks against a's current values.
void ExpectLightsEqual(const SceneLight& a, const SceneLight& b, bool withDefaults) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.on, b.on);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.intensity, b.intensity);
    EXPECT_EQ(a.diffuse, b.diffuse);
    EXPECT_EQ(a.specular, b.specular);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.direction, b.direction);
    EXPECT_EQ(a.range, b.range);
    EXPECT_EQ(a.attenuationConstant, b.attenuationConstant);
    EXPECT_EQ(a.attenuationLinear, b.attenuationLinear);
    EXPECT_EQ(a.attenuationQuadratic, b.attenuationQuadratic);
    EXPECT_EQ(a.spotInner, b.spotInner);
    EXPECT_EQ(a.spotOuter, b.spotOuter);
    EXPECT_EQ(a.spotFalloff, b.spotFalloff);
    EXPECT_EQ(a.castShadows, b.castShadows);
    if (withDefaults) {
        EXPECT_EQ(a.defaultOn, b.defaultOn);
        EXPECT_EQ(a.defaultIntensity, b.defaultIntensity);
        EXPECT_EQ(a.defaultDiffuse, b.defaultDiffuse);
        EXPECT_EQ(a.defaultSpecular, b.defaultSpecular);
    } else {  // older files: the defaults are the current values
        EXPECT_EQ(b.defaultOn, a.on);
        EXPECT_EQ(b.defaultIntensity, a.intensity);
        EXPECT_EQ(b.defaultDiffuse, a.diffuse);
        EXPECT_EQ(b.defaultSpecular, a.specular);
    }
}

// Parses the whole buffer; with an empty vector the size passed is 0.
SceneRecords Parse(const std::vector<std::uint8_t>& bytes) { return ParseSceneRecords(bytes.data(), bytes.size()); }

// Turns both outcomes into one string, the runtime_error text or "no error", so a test can compare
// against an exact message.
std::string ErrorOf(const std::vector<std::uint8_t>& bytes) {
    try {
        Parse(bytes);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

// The parameter is the version handed to the encoder and expected back from the parser.
class SceneRecordsRoundTrip : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(SceneRecordsRoundTrip, ReadsBackWhatWasWrittenWithTheVersionRules) {
    const std::uint32_t version = GetParam();
    const SceneRecords written = MakeRecords();
    const SceneRecords read = Parse(EncodeSceneRecords(written, version));

    EXPECT_EQ(read.version, version);
    ASSERT_EQ(read.objectSets.size(), written.objectSets.size());
    for (std::size_t s = 0; s < written.objectSets.size(); ++s) {
        const ObjectSet& a = written.objectSets[s];
        const ObjectSet& b = read.objectSets[s];
        // Before 2002 the shadow flag is not stored and every placement reads back with
        // castShadows true.
        ExpectPlacementsEqual(a.placement, b.placement, version >= 2002);
        ASSERT_EQ(a.entities.size(), b.entities.size());
        for (std::size_t e = 0; e < a.entities.size(); ++e)
            ExpectPlacementsEqual(a.entities[e], b.entities[e], version >= 2002);
        EXPECT_EQ(a.setValue, b.setValue);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(a.setReals[i], b.setReals[i]);
        // Before 1003 setFlag is not stored and reads as false.
        EXPECT_EQ(b.setFlag, version >= 1003 ? a.setFlag : false);
        // Before 2001 no lights are stored, so the set is expected to have none and the light
        // comparison is skipped.
        if (version < 2001) {
            EXPECT_TRUE(b.lights.empty());
            continue;
        }
        ASSERT_EQ(a.lights.size(), b.lights.size());
        for (std::size_t l = 0; l < a.lights.size(); ++l) ExpectLightsEqual(a.lights[l], b.lights[l], version >= 2004);
    }
}

// 1000 is the oldest readable version; each other value is the first version that stores a further
// field.
INSTANTIATE_TEST_SUITE_P(Versions, SceneRecordsRoundTrip, ::testing::Values(1000u, 1003u, 2001u, 2002u, 2003u, 2004u));

TEST(SceneRecordsFile, RefusesVersionsOutsideTheReadableRange) {
    // Each header is the magic, the version and a set count of 0. Here 999 and 2005 lie just
    // outside 1000..2004 and 0 lies far below; the message names the version in decimal.
    for (std::uint32_t version : {999u, 2005u, 0u}) {
        DataStreamWriter out;
        out.WriteString("QXSCENE");
        out.WriteU32(version);
        out.WriteU32(0);
        EXPECT_EQ(ErrorOf(out.Bytes()), "Version " + std::to_string(version) + " cannot be read.");
    }
}

TEST(SceneRecordsFile, RefusesAWrongMagic) {
    DataStreamWriter out;
    // The magic differs from QXSCENE only in its last character.
    out.WriteString("QXSCENF");
    out.WriteU32(2004);
    out.WriteU32(0);
    EXPECT_EQ(ErrorOf(out.Bytes()), "Invalid format - scene.dat");
    // An empty stream gives the same format error rather than a version message.
    EXPECT_EQ(ErrorOf({}), "Invalid format - scene.dat");
}

TEST(SceneRecordsFile, EveryTruncationEndsWithTheFormatError) {
    const std::vector<std::uint8_t> full = EncodeSceneRecords(MakeRecords(), 2004);
    // Cutting a valid version-2004 stream at each length from 0 to size - 1 must always give the
    // format error, never success, a crash or another message.
    for (std::size_t length = 0; length < full.size(); ++length) {
        std::vector<std::uint8_t> part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        ASSERT_EQ(ErrorOf(part), "Invalid format - scene.dat") << "length " << length;
    }
}

TEST(SceneRecordsFile, CountsThatCannotFitAreRefusedBeforeAllocating) {
    // The header claims count sets but no set bytes follow, so even 2 must fail; the huge counts
    // must be refused rather than sized into a vector.
    for (std::uint32_t count : {0xFFFFFFFFu, 0x7FFFFFFFu, 2u}) {
        DataStreamWriter out;
        out.WriteString("QXSCENE");
        out.WriteU32(2004);
        out.WriteU32(count);
        EXPECT_EQ(ErrorOf(out.Bytes()), "Invalid format - scene.dat") << count;
    }
}

TEST(SceneRecordsFile, NegativeLightCountMeansNoLights) {
    SceneRecords records;
    records.objectSets.resize(1);
    std::vector<std::uint8_t> bytes = EncodeSceneRecords(records, 2004);
    // The light count is the last u32 of the only set: make it 0xFFFFFFFF.
    for (int i = 1; i <= 4; ++i) bytes[bytes.size() - i] = 0xFF;
    const SceneRecords read = Parse(bytes);
    ASSERT_EQ(read.objectSets.size(), 1u);
    EXPECT_TRUE(read.objectSets[0].lights.empty());
}

TEST(SceneRecordsFile, ShadowFlagStoredAs0x80000000ReadsAsFalse) {
    SceneRecords records;
    records.objectSets.resize(1);
    records.objectSets[0].entities = {MakePlacement("m", 1)};
    records.objectSets[0].entities[0].castShadows = true;
    std::vector<std::uint8_t> bytes = EncodeSceneRecords(records, 2004);
    // Layout of the set: placement(112) count(4) entity(...) — patch the entity's castShadows.
    DataStreamWriter prefix;
    prefix.WriteString("QXSCENE");
    // Bytes before the entity: the magic string, version (4), set count (4), the set placement of
    // 100 + 4 + 4 + 4 = 112 bytes, then the entity count (4).
    const std::size_t entityStart = prefix.Bytes().size() + 4 + 4 + (100 + 4 + 4 + 4) + 4;
    // Inside the entity, 100 bytes, a 4-byte field, a 1-byte field and another 4-byte field come
    // before the 32-bit castShadows value, whose low byte the assert finds to be 1.
    const std::size_t flag = entityStart + 100 + 4 + 1 + 4;
    ASSERT_EQ(bytes[flag], 1);
    // The value 1 becomes 0x80000000 in little-endian order: low byte 0, high byte 0x80.
    bytes[flag] = 0;
    bytes[flag + 3] = 0x80;
    const SceneRecords read = Parse(bytes);
    // Only the shadow flag was patched; collidable must still read true.
    EXPECT_FALSE(read.objectSets[0].entities[0].castShadows);
    EXPECT_TRUE(read.objectSets[0].entities[0].collidable);
}

TEST(SceneRecordsFile, RealsAreNarrowedToTheNearestFloat) {
    SceneRecords records;
    records.objectSets.resize(1);
    std::vector<std::uint8_t> bytes = EncodeSceneRecords(records, 2004);
    DataStreamWriter prefix;
    prefix.WriteString("QXSCENE");
    // Offset of the first real of the set placement, right after the magic, the version and the
    // set count.
    const std::size_t positionX = prefix.Bytes().size() + 4 + 4;
    // Stores the double 0.1 in extended form; the parser must round it to the nearest float, which
    // equals the literal 0.1f.
    EncodeExtendedReal(0.1, bytes.data() + positionX);  // 0.1 is not a float
    EXPECT_EQ(Parse(bytes).objectSets[0].placement.position.x, 0.1f);
}
