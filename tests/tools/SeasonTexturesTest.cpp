// Season variants of plant textures: the colour rules on a small picture,
// and a billboard plant packed with its seasons.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ArchiveUnpacker.h"
#include "NameMapFile.h"
#include "PackError.h"
#include "Packer.h"
#include "SeasonTextures.h"
#include "TempDirectory.h"
#include "ZipDirectory.h"

namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Leaf green, light leaf green, a grey pot, a brown trunk, a dark leaf.
const Pixel kLeaf{70, 130, 50, 255}, kLightLeaf{150, 200, 120, 255}, kPot{128, 128, 132, 255},
    kTrunk{110, 80, 50, 255}, kDarkLeaf{20, 40, 15, 255};

// Gives the HSV hue of a pixel in degrees, from 0 up to 360, or -1 when the channels are within
// 1e-6 of each other and no hue exists. For example, kLeaf (70, 130, 50) has green highest, d =
// 80/255, and (b - r)/d = -0.25, so its hue is 60 × 1.75 = 105 degrees. The "fresh" check below
// therefore asks for a shift of about 17 degrees toward yellow.
float Hue(const Pixel& p) {
    const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
    const float high = std::max({r, g, b}), low = std::min({r, g, b}), d = high - low;
    if (d < 1e-6f) return -1;
    float h = high == r ? 60 * std::fmod((g - b) / d + 6, 6.0f) : high == g ? 60 * ((b - r) / d + 2) : 60 * ((r - g) / d + 4);
    return h;
}

// Lays the five test colours side by side as a 5×1 RGBA picture and runs the season look over it
// in place. It then splits the bytes back into pixels in the same order: leaf, light leaf, pot,
// trunk, dark leaf.
std::vector<Pixel> Looked(SeasonLook look, bool hasAlpha) {
    const std::vector<Pixel> source = {kLeaf, kLightLeaf, kPot, kTrunk, kDarkLeaf};
    std::vector<std::uint8_t> rgba;
    for (const Pixel& p : source) rgba.insert(rgba.end(), p.begin(), p.end());
    ApplySeasonLook(look, rgba, int(source.size()), 1, hasAlpha);
    std::vector<Pixel> out(source.size());
    for (std::size_t i = 0; i < out.size(); ++i) std::copy_n(&rgba[i * 4], 4, out[i].begin());
    return out;
}

// Own is the identity look. For every other look, with or without alpha, the grey pot (index 2)
// and the brown trunk (index 3) must come through untouched, because only leaf colours are
// recoloured.
TEST(SeasonTextures, LeavesChangeAndPotsAndTrunksStay) {
    EXPECT_EQ(Looked(SeasonLook::Own, true), (std::vector<Pixel>{kLeaf, kLightLeaf, kPot, kTrunk, kDarkLeaf}));
    for (SeasonLook look : {SeasonLook::Fresh, SeasonLook::Autumn, SeasonLook::Bare})
        for (bool alpha : {false, true}) {
            const std::vector<Pixel> out = Looked(look, alpha);
            EXPECT_EQ(out[2], kPot) << SeasonLookName(look);
            EXPECT_EQ(out[3], kTrunk) << SeasonLookName(look);
        }
    // Spring: a yellower, lighter green.
    const std::vector<Pixel> fresh = Looked(SeasonLook::Fresh, false);
    // The leaf moves from 105 degrees to about 88 degrees and gets a larger channel sum, so it
    // becomes lighter.
    EXPECT_NEAR(Hue(fresh[0]), 88, 3);
    EXPECT_GT(fresh[0][0] + fresh[0][1] + fresh[0][2], kLeaf[0] + kLeaf[1] + kLeaf[2]);
    // Autumn: red to golden.
    for (const Pixel& p : {Looked(SeasonLook::Autumn, false)[0], Looked(SeasonLook::Autumn, false)[1]}) {
        // Autumn hues lie between 0 and 52 degrees, which is red through golden, and the leaf
        // stays fully opaque.
        EXPECT_GE(Hue(p), 0);
        EXPECT_LE(Hue(p), 52);
        EXPECT_EQ(p[3], 255);
    }
    // Winter with an alpha channel: leaves fall, dark ones stay as twigs.
    const std::vector<Pixel> bare = Looked(SeasonLook::Bare, true);
    // With an alpha channel, both greens become fully transparent. The dark leaf keeps alpha 255
    // and moves below 40 degrees, away from its green.
    EXPECT_EQ(bare[0][3], 0);
    EXPECT_EQ(bare[1][3], 0);
    EXPECT_EQ(bare[4][3], 255);
    EXPECT_LT(Hue(bare[4]), 40);
    // Without one the leaves wither to brown instead.
    const std::vector<Pixel> withered = Looked(SeasonLook::Bare, false);
    // Without alpha there is no way to drop a leaf, so it stays opaque and turns to a hue of about
    // 32 degrees.
    EXPECT_EQ(withered[0][3], 255);
    EXPECT_NEAR(Hue(withered[0]), 32, 3);
}

// Writes a PNG of one flat colour. The FI_RGBA_* offsets put each channel where FreeImage's 32-bit
// layout expects it, and row order does not matter because every row is the same. The ASSERT only
// ends this helper, so callers keep running after a failed save.
void WritePng(const std::string& path, int width, int height, const Pixel& colour) {
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 32);
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < width; ++x) {
            row[x * 4 + FI_RGBA_RED] = colour[0];
            row[x * 4 + FI_RGBA_GREEN] = colour[1];
            row[x * 4 + FI_RGBA_BLUE] = colour[2];
            row[x * 4 + FI_RGBA_ALPHA] = colour[3];
        }
    }
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, bitmap, path.c_str(), PNG_DEFAULT));
    FreeImage_Unload(bitmap);
}

// Two models share hedge.png, but only HedgeBillboards names seasons. So exactly one plant row is
// expected, and its columns read key, spring, summer, autumn, winter.
TEST(SeasonTextures, APlantPackedWithSeasonsBringsItsTexturesAndPlantRow) {
    TempDirectory dir;
    WritePng(dir / "hedge.png", 8, 8, kLeaf);
    const PackDescription description = PackDescription::Parse(
        R"({"unit": "metre",
            "models": {"HedgeBillboards": {"billboards": {"texture": "hedge.png", "quads": [{"base": [0, 0, 0]}]},
                                           "seasons": {"spring": "fresh", "autumn": "autumn", "winter": "bare"}},
                       "OtherBillboards": {"billboards": {"texture": "hedge.png", "quads": [{"base": [3, 0, 0]}]}}},
            "objectSets": [{"entities": [{"model": "HedgeBillboards"}, {"model": "OtherBillboards"}]}]})",
        dir.path());
    const std::string package = dir / "plants.zts";
    const PackReport report = PackScene(description, package, PackOptions());

    ASSERT_EQ(report.plantRows.size(), 1u);
    const std::array<std::string, 5>& row = report.plantRows[0];
    EXPECT_EQ(row[0], "HedgeBillboards/hedge.png");
    EXPECT_EQ(row[2], row[0]) << "summer keeps the texture: the row names its key";
    // The stored texture name is a 35-character key. Each variant is that key plus "_" plus its
    // look name plus ".png", and the summer column falls back to the authored key because no
    // summer look is given.
    const std::string guid = row[1].substr(0, 35);
    EXPECT_EQ(row[1], guid + "_fresh.png");
    EXPECT_EQ(row[3], guid + "_autumn.png");
    EXPECT_EQ(row[4], guid + "_bare.png");
    // The plant table is one tab-separated line per row, ending in a newline.
    EXPECT_EQ(FormatPlantTable(report.plantRows),
              row[0] + "\t" + row[1] + "\t" + row[2] + "\t" + row[3] + "\t" + row[4] + "\n");

    // Unpacking checks the package itself: the name map leads the key back to the authored path,
    // and scene.zip holds the summer texture under the key along with the three season variants.
    const std::string ws = dir / "ws";
    UnpackArchive(package, ws);
    NameMap names;
    ReadNameMap(ws, names);
    EXPECT_EQ(LookUpAuthoredName(names, guid), "HedgeBillboards/hedge.png");
    std::set<std::string> entries;
    for (const ZipDirectoryEntry& e : ReadZipDirectory(ws + "/scene.zip")) entries.insert(e.name);
    for (const std::string& name : {guid + ".png", row[1], row[3], row[4]})
        EXPECT_TRUE(entries.count(name)) << name << " is not in the package";
}

// Each description has one mistake: an unknown season, an unknown look, a look that is not a
// string, or seasons that are not an object. Parse must throw a PackError whose message contains
// the named part, and any description it accepts is reported as a failure.
TEST(SeasonTextures, MistakesInTheSeasonsAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"models": {"A": {"file": "a.obj", "seasons": {"monsoon": "fresh"}}}, "objectSets": [{}]})", "monsoon"},
        {R"({"models": {"A": {"file": "a.obj", "seasons": {"winter": "snowy"}}}, "objectSets": [{}]})", "winter"},
        {R"({"models": {"A": {"file": "a.obj", "seasons": {"winter": 3}}}, "objectSets": [{}]})", "winter"},
        {R"({"models": {"A": {"file": "a.obj", "seasons": "autumn"}}, "objectSets": [{}]})", "'seasons'"},
    };
    for (const auto& [json, expected] : cases) {
        try {
            PackDescription::Parse(json, ".");
            ADD_FAILURE() << "accepted " << json;
        } catch (const PackError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
