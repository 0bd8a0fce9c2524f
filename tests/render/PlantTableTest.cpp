// The plant table of the season effects: its line and field rules, and what
// the rendering manager makes of a table that is missing or not a table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PlantTable.h"
#include "RenderingMan.h"
#include "SeasonRecipe.h"
#include "TempDirectory.h"
#include "WorkspaceFiles.h"

namespace {

PlantTable Parse(const std::string& text) {
    PlantTable table;
    std::istringstream in(text);
    EXPECT_TRUE(table.Parse(in));
    return table;
}

TEST(PlantTable, SplitsFieldsAtTabsCommasAndLineEnds) {
    struct Case {
        std::string piece;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"a,b,c,d,e", {"a", "b", "c", "d", "e"}},
        {"a\tb\tc\td\te", {"a", "b", "c", "d", "e"}},
        {"a,b\tc,d\te", {"a", "b", "c", "d", "e"}},
        {"a,,c,d,e", {"a", "", "c", "d", "e"}},        // empty between two separators
        {",b,c,d,e", {"", "b", "c", "d", "e"}},        // empty before the first
        {"a,b,c,d,e,", {"a", "b", "c", "d", "e"}},     // none after a separator at the end
        {"a,b,c,d,e,,", {"a", "b", "c", "d", "e", ""}},
        {"a b,c d", {"a b", "c d"}},                   // spaces belong to the names
        {"", {}},
        {",", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(PlantTable::SplitFields(c.piece), c.fields) << c.piece;
}

TEST(PlantTable, KeepsLinesOfExactlyFiveFields) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t rows;
        std::string key;           // a key that must be found ("" for none)
        PlantTable::Row expected;  // its row
    };
    const Case cases[] = {
        {"commas, LF", "leaf.jpg,sp.png,su.png,au.png,wi.png\n", 1, "leaf.jpg", {"sp.png", "su.png", "au.png", "wi.png"}},
        {"tabs, CR LF", "leaf.jpg\tsp\tsu\tau\twi\r\nfern.png\ta\tb\tc\td\r\n", 2, "fern.png", {"a", "b", "c", "d"}},
        {"CR alone ends a line", "k1,a,b,c,d\rk2,e,f,g,h\r", 2, "k2", {"e", "f", "g", "h"}},
        {"no line end at the end", "k,a,b,c,d", 1, "k", {"a", "b", "c", "d"}},
        {"empty fields kept", "k,,b,,d\n", 1, "k", {"", "b", "", "d"}},
        {"trailing separator", "k,a,b,c,d,\n", 1, "k", {"a", "b", "c", "d"}},
        {"four fields ignored", "k,a,b,c\n", 0, "", {}},
        {"six fields ignored", "k,a,b,c,d,e\n", 0, "", {}},
        {"six with an empty last", "k,a,b,c,d,,\n", 0, "", {}},
        {"empty lines", "\n\r\n\n", 0, "", {}},
        {"no key", ",a,b,c,d\n", 0, "", {}},
        {"first row of a key wins", "k,a,b,c,d\nk,e,f,g,h\n", 1, "k", {"a", "b", "c", "d"}},
        {"UTF-8 names", "Blatt\xc3\xa4.png,a,b,c,d\n", 1, "Blatt\xc3\xa4.png", {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlantTable table = Parse(c.text);
        EXPECT_EQ(table.size(), c.rows);
        if (c.key.empty()) continue;
        const PlantTable::Row* row = table.Find(c.key);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(*row, c.expected);
    }
}

// A line is read 4094 characters at a time: the rest of a longer line is a
// line of its own.
TEST(PlantTable, SplitsLongLinesAfter4094Characters) {
    const std::string row = "k,a,b,c,d";
    // Padding so that the row begins exactly at character 4094.
    const std::string padding(PlantTable::kPieceLength, 'x');
    EXPECT_EQ(Parse(padding + row + "\n").size(), 1u) << "the rest after the first piece is its own line";
    // Two characters less: the first piece takes "k," and the rest, four
    // fields, is ignored.
    EXPECT_EQ(Parse(padding.substr(2) + row + "\n").size(), 0u);
    // One less: the rest ",a,b,c,d" has five fields but no key.
    EXPECT_EQ(Parse(padding.substr(1) + row + "\n").size(), 0u);
    // A row of exactly 4094 characters is still whole.
    const std::string key(PlantTable::kPieceLength - 8, 'k');
    const PlantTable table = Parse(key + ",a,b,c,d\n");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_NE(table.Find(key), nullptr);
    // One more and the last field moves to the next piece.
    EXPECT_EQ(Parse(key + "k,a,b,c,d\n").size(), 0u);
}

TEST(PlantTable, BinaryAndOverlongInputAreReadSafely) {
    std::string binary;
    for (int i = 0; i < 200000; ++i) binary += char((i * 7919 + i / 13) & 0xff);
    PlantTable table;
    std::istringstream in(binary);
    EXPECT_TRUE(table.Parse(in));
    EXPECT_LT(table.size(), 1000u);

    // Far beyond any plant table: the first part is read, the rest is not.
    std::string huge;
    huge.reserve(PlantTable::kMaximumBytes + 4096);
    for (int i = 0; huge.size() <= PlantTable::kMaximumBytes; ++i)
        huge += "plant" + std::to_string(i) + ".png,a,b,c,d\n";
    PlantTable big;
    std::istringstream hugeIn(huge);
    EXPECT_FALSE(big.Parse(hugeIn));
    EXPECT_NE(big.Find("plant0.png"), nullptr);
    EXPECT_LE(big.size(), PlantTable::kMaximumBytes / 16);
}

// The program folder's table: missing, empty, binary and far too long.
class PlantTableFile : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = ProgramDirectory();
        SetProgramDirectory(folder_.path() + "/");
        std::filesystem::create_directories(folder_.path() + "/res/season_simulator");
    }
    void TearDown() override { SetProgramDirectory(previous_); }
    std::string TablePath() const { return folder_.path() + "/res/season_simulator/Plants_Mng.csv"; }

    TempDirectory folder_;
    std::string previous_;
};

TEST_F(PlantTableFile, AMissingEmptyBinaryOrHugeTableLeavesFewOrNoRows) {
    RenderingMan manager;
    manager.LoadPlantTable();
    EXPECT_TRUE(manager.plantTable.empty()) << "missing";

    std::ofstream(TablePath()).close();
    manager.LoadPlantTable();
    EXPECT_TRUE(manager.plantTable.empty()) << "empty";

    {
        std::ofstream out(TablePath(), std::ios::binary);
        for (int i = 0; i < 1 << 20; ++i) out.put(char((i * 2654435761u) >> 24));
    }
    manager.LoadPlantTable();
    EXPECT_LT(manager.plantTable.size(), 1000u) << "binary";

    {
        // 100 MB of rows.
        std::ofstream out(TablePath(), std::ios::binary);
        const std::string line = "GardenBillboards/decorativePlant.png,spring.png,summer.png,autumn.png,winter.png\n";
        out << "first.png,a,b,c,d\n";
        for (std::size_t written = 0; written < (std::size_t(100) << 20); written += line.size()) out << line;
    }
    manager.LoadPlantTable();
    EXPECT_NE(manager.plantTable.Find("first.png"), nullptr) << "100 MB";
    EXPECT_EQ(manager.plantTable.size(), 2u);
    std::filesystem::remove(TablePath());
}

TEST(SeasonRecipe, TheTableOfSeasons) {
    struct Case {
        int season;
        bool valid;
        SeasonParticles particles;
        bool snow;
        int column;
        int month;
    };
    const Case cases[] = {
        {0, true, SeasonParticles::None, false, -1, 0},
        {1, true, SeasonParticles::SpringLeaves, false, 0, 4},
        {2, true, SeasonParticles::None, false, 0, 4},
        {3, true, SeasonParticles::None, false, 1, 7},
        {4, true, SeasonParticles::AutumnLeaves, false, 2, 10},
        {5, true, SeasonParticles::None, false, 2, 10},
        {6, true, SeasonParticles::None, true, 3, 1},
        {7, true, SeasonParticles::None, false, 3, 1},
        {8, false, SeasonParticles::None, false, -1, 0},
        {99, false, SeasonParticles::None, false, -1, 0},
        {-1, false, SeasonParticles::None, false, -1, 0},
    };
    for (const Case& c : cases) {
        const SeasonRecipe r = SeasonRecipeFor(c.season);
        EXPECT_EQ(r.valid, c.valid) << c.season;
        EXPECT_EQ(r.particles, c.particles) << c.season;
        EXPECT_EQ(r.snow, c.snow) << c.season;
        EXPECT_EQ(r.textureColumn, c.column) << c.season;
        EXPECT_EQ(r.month, c.month) << c.season;
    }
    EXPECT_EQ(SeasonParticleSystemName(SeasonParticles::SpringLeaves, 1), "##Spring1");
    EXPECT_EQ(SeasonParticleSystemName(SeasonParticles::AutumnLeaves, 8), "##Autumn8");
    EXPECT_EQ(SeasonParticleTemplateName(3), "falling_leaves3");
}

TEST(SeasonRecipe, APlantRowNamingItsKeyKeepsTheOwnTexture) {
    const PlantTable::Row row = {"spring.png", "leaf.jpg", "", "winter.png"};
    EXPECT_EQ(SeasonTextureFor(row, "leaf.jpg", 0, "GUID.jpg"), "spring.png");
    EXPECT_EQ(SeasonTextureFor(row, "leaf.jpg", 1, "GUID.jpg"), "GUID.jpg");  // the key itself
    EXPECT_EQ(SeasonTextureFor(row, "leaf.jpg", 2, "GUID.jpg"), "GUID.jpg");  // an empty name
    EXPECT_EQ(SeasonTextureFor(row, "leaf.jpg", 3, "GUID.jpg"), "winter.png");
    EXPECT_EQ(SeasonTextureFor(row, "leaf.jpg", -1, "GUID.jpg"), "GUID.jpg");
}

TEST(SnowGrid, OnePointPerTenthOfAUnitAndABoundForHugeScenes) {
    struct Case {
        float minX, maxX, minZ, maxZ;
        std::size_t columns, rows;
        bool widened;
    };
    const Case cases[] = {
        {0, 1, 0, 0.5f, 10, 5, false},
        {-1.5f, 13.5f, -10, 2, 150, 120, false},
        {0, 0.05f, 0, 0.05f, 1, 1, false},  // a box smaller than a cell: its corner
        {0, 0, 0, 1, 0, 0, false},          // flat in x: nothing
        {1, 0, 0, 1, 0, 0, false},          // inverted
    };
    for (const Case& c : cases) {
        const SnowGrid g = PlanSnowGrid(c.minX, c.maxX, c.minZ, c.maxZ);
        EXPECT_EQ(g.columns, c.columns);
        EXPECT_EQ(g.rows, c.rows);
        EXPECT_EQ(g.widened, c.widened);
    }
    const SnowGrid huge = PlanSnowGrid(0, 10000, 0, 10000);
    EXPECT_TRUE(huge.widened);
    EXPECT_LE(huge.columns * huge.rows, kMaximumSnowGridPoints);
    EXPECT_GT(huge.columns * huge.rows, kMaximumSnowGridPoints * 9 / 10);
}

}  // namespace
