/*
 * Tests the key-value configuration store. It checks how single lines are split or rejected, how
 * Load fills the store from a file and reports missing or unreadable files, and how the typed Get
 * overloads convert stored text. The fixture gives each test its own temporary directory and
 * clears the static store before and after each test, so values cannot leak between tests. Write
 * puts text into Welkin.config inside that directory and returns the path for Load. The last test
 * loads the shipped configuration file and checks that a listed set of keys is present and that a
 * few sky values are usable.
 */
#include "atmosphere/Configuration.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace Welkin;

namespace {

class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory name joins the random seed with the current test's name, so each test
        // writes into its own directory.
        dir = std::filesystem::temp_directory_path() /
              ("welkin-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // Configuration is static, so it must be emptied here; otherwise a value set by an earlier
        // test could answer a Get in this one.
        Configuration::Clear();
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        Configuration::Clear();
    }
    std::string Write(const std::string& text) {
        const std::string path = (dir / "Welkin.config").string();
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned and loaded.
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path dir;
};

// ParseLine needs no fixture because it only writes its two output arguments. The table sets the
// rules: whitespace inside a line is dropped ("1 000" becomes "1000"), a line whose first
// non-blank character is '#' is a comment, and a line is kept only with a nonempty key and a
// nonempty value on either side of '='.
TEST(ConfigurationLine, FiltersSplitsAndRejects) {
    struct Case {
        const char* line;
        bool accepted;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"sky-box-size = 1 000", true, "sky-box-size", "1000"},
        {"\tkey\t=\tvalue\r\n", true, "key", "value"},
        {"a~b = c~d", true, "ab", "cd"},           // '~' lies outside '!'..'}'
        {"key = one = two", true, "key", "one"},   // the value stops at the next '='
        {"# comment = 1", false, "", ""},
        {"   # indented comment = 1", false, "", ""},
        {"", false, "", ""},
        {"   \t ", false, "", ""},
        {"key-without-value", false, "", ""},
        {"key =", false, "", ""},
        {"= value", false, "", ""},
    };
    for (const Case& c : cases) {
        // Both outputs start as a marker, so a rejected line can be shown to leave the key
        // unwritten.
        std::string key = "untouched", value = "untouched";
        EXPECT_EQ(Configuration::ParseLine(c.line, key, value), c.accepted) << c.line;
        if (c.accepted) {
            EXPECT_EQ(key, c.key) << c.line;
            EXPECT_EQ(value, c.value) << c.line;
        } else {
            // On rejection only the key is required to keep its marker; the value is not checked.
            EXPECT_EQ(key, "untouched") << c.line;
        }
    }
}

TEST_F(ConfigurationTest, LaterLinesWinAndTheStoreIsClearedOnLoad) {
    // A value set before Load must vanish, because Load empties the store before reading.
    Configuration::Set("left-over", "1");
    // Two lines set sky-box-size and the later one wins, its inner space dropped to give 1000. The
    // header is a comment, so exactly two keys remain.
    const std::string path = Write("# header\nsky-box-size = 500\nsky-box-size = 1 000\nname = NREL\n");
    ASSERT_EQ(Configuration::Load(path), Configuration::kLoaded);
    double size = 0.0;
    ASSERT_TRUE(Configuration::Get("sky-box-size", size));
    EXPECT_DOUBLE_EQ(size, 1000.0);
    std::string text;
    EXPECT_FALSE(Configuration::Get("left-over", text));
    EXPECT_EQ(Configuration::Size(), 2u);
}

TEST_F(ConfigurationTest, LastLineWithoutNewlineAndOverlongLinesAreRead) {
    const std::string longValue(3000, 'x');
    // A 3000-character value checks that a long line is read whole. The file ends without a
    // newline, so the last line must be taken at end of file.
    const std::string path = Write("long = " + longValue + "\nlast = 7");
    ASSERT_EQ(Configuration::Load(path), Configuration::kLoaded);
    std::string text;
    ASSERT_TRUE(Configuration::Get("long", text));
    EXPECT_EQ(text, longValue);
    int last = 0;
    ASSERT_TRUE(Configuration::Get("last", last));
    EXPECT_EQ(last, 7);
    EXPECT_EQ(Configuration::Size(), 2u);
}

TEST_F(ConfigurationTest, MissingAndUnreadableFiles) {
    // A path that does not exist gives kMissing, which is distinct from kUnreadable for a path
    // that exists but cannot be read.
    EXPECT_EQ(Configuration::Load((dir / "absent.config").string()), Configuration::kMissing);
    // A folder where the file should be exists but cannot be read as text.
    std::filesystem::create_directories(dir / "folder.config");
    EXPECT_EQ(Configuration::Load((dir / "folder.config").string()), Configuration::kUnreadable);
}

// Every Get overload returns false and leaves its output alone when the key is absent, so callers
// can preload a default into the output.
TEST_F(ConfigurationTest, TypedAccessorsLeaveOutputUntouchedWhenAbsent) {
    double d = 1.5;
    float f = 2.5f;
    int i = 3;
    bool b = true;
    std::string s = "default";
    EXPECT_FALSE(Configuration::Get("absent", d));
    EXPECT_FALSE(Configuration::Get("absent", f));
    EXPECT_FALSE(Configuration::Get("absent", i));
    EXPECT_FALSE(Configuration::Get("absent", b));
    EXPECT_FALSE(Configuration::Get("absent", s));
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "default");
}

TEST_F(ConfigurationTest, NumbersAndBooleansFollowTheCLibraryAndExactWords) {
    // Numbers are read with leading-number rules: trailing text is ignored, so "2.5e3abc" gives
    // 2500, and "42.9" read as an int gives 42.
    SetConfigOption("real", "2.5e3abc");
    SetConfigOption("int", "42.9");
    double d = 0;
    int i = 0;
    float f = 0;
    ASSERT_TRUE(Configuration::Get("real", d));
    EXPECT_DOUBLE_EQ(d, 2500.0);
    ASSERT_TRUE(Configuration::Get("real", f));
    EXPECT_FLOAT_EQ(f, 2500.0f);
    ASSERT_TRUE(Configuration::Get("int", i));
    EXPECT_EQ(i, 42);

    // Only the exact lowercase words yes and true give true. Other capitalisations, "1" and "no"
    // give false, while Get still returns true because the key exists.
    const std::pair<const char*, bool> words[] = {{"yes", true}, {"true", true}, {"True", false},
                                                  {"YES", false}, {"1", false}, {"no", false}};
    for (const auto& w : words) {
        SetConfigOption("enable-profiling", w.first);
        // Starting b at the opposite of the expected value proves that Get actually wrote it.
        bool b = !w.second;
        ASSERT_TRUE(Configuration::Get("enable-profiling", b));
        EXPECT_EQ(b, w.second) << w.first;
    }
}

// This test uses no fixture, so it clears the static store itself at the start and again at the
// end.
TEST(ShippedConfiguration, SuppliesEveryKeyWithoutACodeDefault) {
    Configuration::Clear();
    ASSERT_EQ(Configuration::Load(std::string(TESSARINE_SOURCE_DIR) + "/res/welkin/Welkin.config"),
              Configuration::kLoaded);
    std::vector<std::string> required = {
        "sky-box-size", "sky-box-resolution", "sun-width-degrees", "moon-width-degrees", "max-skylight-luminance",
        "sky-box-gamma", "minimum-star-glare-magnitude", "disable-star-glare", "max-glare-diameter",
        "spectrum-red-shift", "disable-imposters", "preserve-back-buffer", "stratus-deck-width",
        "stratus-deck-height", "stratus-deck-brightness", "stratus-deck-contrast", "stratus-scud-thickness",
        "stratus-light-transmission", "stratus-fog-red", "stratus-fog-green", "stratus-fog-blue",
        "stratus-fog-density", "stratus-grid-dimension", "enable-stratus-shader", "cirrus-albedo",
        "cirrus-extinction", "cirrus-fog-red", "cirrus-fog-green", "cirrus-fog-blue", "cirrus-fog-density",
        "rain-volume-radius", "sleet-volume-radius", "raindrop-terminal-velocity", "raindrop-max-wind-velocity",
        "ambient-scattering", "cumulus-sorting-threshold-angle"};
    // Each of lightning-color and lightning-glow-color needs one key per channel: r, g, b and a.
    for (const char* c : {"r", "g", "b", "a"}) {
        required.push_back(std::string("lightning-color-") + c);
        required.push_back(std::string("lightning-glow-color-") + c);
    }
    const char* suffixes[] = {"-voxel-dimension", "-extinction-probability", "-transition-probability",
                              "-vapor-probability", "-initial-vapor-probability", "-initial-evolve",
                              "-time-step-interval", "-droplet-size", "-water-content", "-albedo",
                              "-droplets-per-cubic-cm", "-distribution-model", "-generation-model",
                              "-generation-alpha", "-generation-chi", "-generation-beta", "-generation-nu",
                              "-generation-min-size", "-generation-max-size", "-generation-bandwidth"};
    // Each of the three prefixes needs all twenty suffixes, which adds 60 keys.
    for (const char* prefix : {"cumulus-mediocris", "cumulus-congestus", "cumulonimbus"})
        for (const char* suffix : suffixes) required.push_back(std::string(prefix) + suffix);
    for (const std::string& key : required) {
        std::string value;
        // Reading each value as a string checks only that the key is present, not that its value
        // parses.
        EXPECT_TRUE(Configuration::Get(key, value)) << key;
    }
    // Values the sky depends on are usable as given.
    double size = 0, gamma = 0;
    int resolution = 0;
    // The return values are ignored here; a missing key leaves its variable at 0, which then fails
    // the checks below.
    Configuration::Get("sky-box-size", size);
    Configuration::Get("sky-box-gamma", gamma);
    Configuration::Get("sky-box-resolution", resolution);
    EXPECT_GT(size, 0.0);
    EXPECT_LT(size, 200000.0);  // inside the host's far plane
    EXPECT_GT(gamma, 0.0);
    EXPECT_GE(resolution, 2);
    Configuration::Clear();
}

}  // namespace
