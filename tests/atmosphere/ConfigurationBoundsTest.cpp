// Counts and sizes the sky's configuration gives the engine to allocate by or
// loop over: a value outside its range is brought in, and one notice names
// the key and the value for the log.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "atmosphere/Configuration.h"
#include "atmosphere/CumulusMediocrisCloudLayer.h"
#include "atmosphere/CumulusMediocrisCloud.h"
#include "atmosphere/LightningBolt.h"
#include "atmosphere/RandomNumberGenerator.h"
#include "atmosphere/Sleet.h"

using namespace Welkin;

namespace {

class SeededRandom : public RandomNumberGenerator {
public:
    explicit SeededRandom(unsigned seed) : engine_(seed) {}
    float UniformRandomFloat() override { return static_cast<float>(UniformRandomDouble()); }
    double UniformRandomDouble() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
    int UniformRandomIntRange(int a, int b) override {
        return b < a ? a : std::uniform_int_distribution<int>(a, b)(engine_);
    }

private:
    std::mt19937 engine_;
};

class ConfigurationBounds : public ::testing::Test {
protected:
    void SetUp() override {
        Configuration::Clear();
        Configuration::TakeNotices();
    }
    void TearDown() override {
        Configuration::Clear();
        Configuration::TakeNotices();
    }
};

bool Named(const std::vector<std::string>& notices, const std::string& text) {
    for (const std::string& notice : notices)
        if (notice.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(ConfigurationBounds, ValuesOutsideTheirRangeAreBroughtInAndNamedOnce) {
    struct Case {
        const char* key;
        const char* value;
        std::function<double()> read;
        double expected;
    } cases[] = {
        {"sleet-max-particles", "2000000000", [] { return double(Sleet().GetMaxParticles()); }, 1000000},
        {"sleet-max-particles", "-5", [] { return double(Sleet().GetMaxParticles()); }, 0},
        {"sleet-max-rendered-particles", "1e12", [] { return double(Sleet().GetMaxRenderedParticles()); }, 1000000},
        {"lightning-max-segments-per-branch", "100000",
         [] { return double(LightningParameters::FromConfiguration().maxSegmentsPerBranch); }, 1000},
        {"lightning-max-branch-probability", "7",
         [] { return LightningParameters::FromConfiguration().maxBranchProbability; }, 1.0},
        {"cumulus-mediocris-voxel-dimension", "0.0001",
         [] { return CumulusMediocrisCloudLayer().GetValues().voxelDimension; }, 1.0},
        {"cumulus-mediocris-voxel-dimension", "nan",
         [] { return CumulusMediocrisCloudLayer().GetValues().voxelDimension; }, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        Configuration::Clear();
        Configuration::Set(c.key, c.value);
        EXPECT_EQ(c.read(), c.expected);
        c.read();  // read again, as every weather change does
        const std::vector<std::string> notices = Configuration::TakeNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_TRUE(Named(notices, std::string(c.key) + " = " + c.value)) << notices.front();
    }
    // A value within its range passes unchanged and unremarked.
    Configuration::Clear();
    Configuration::Set("sleet-max-particles", "5000");
    EXPECT_EQ(Sleet().GetMaxParticles(), 5000);
    EXPECT_TRUE(Configuration::TakeNotices().empty());
}

// A cloud planned far larger than its cells allow is made of the largest grid,
// not of billions of cells (nor of a count that wrapped).
TEST_F(ConfigurationBounds, ACloudOfTooManyCellsIsMadeOfTheLargestGridAndNamed) {
    CumulusValues values;
    values.voxelDimension = 1.0;
    CumulusMediocrisCloud cloud(values);
    cloud.Plan(3e9, 1500, 200);
    EXPECT_EQ(cloud.GridX(), CumulusCloud::kMaximumCellsPerSide);
    EXPECT_EQ(cloud.GridY(), CumulusCloud::kMaximumCellsPerSide);
    EXPECT_EQ(cloud.GridZ(), CumulusCloud::kMaximumCellsPerSide);
    EXPECT_TRUE(Named(Configuration::TakeNotices(), "cells of 1 m")) << "the cap was not named";
    cloud.Plan(40, 30, 20);
    EXPECT_EQ(cloud.GridX(), 40);
    EXPECT_EQ(cloud.GridY(), 30);
    EXPECT_EQ(cloud.GridZ(), 20);
    EXPECT_TRUE(Configuration::TakeNotices().empty());
}

// Every segment of a branch may branch again: at the largest probability and
// segment count the bolt stays within its point budget.
TEST_F(ConfigurationBounds, ABoltThatBranchesAtEverySegmentStaysWithinItsPoints) {
    LightningParameters p;
    p.maxBranchProbability = 1.0;
    p.maxSegmentsPerBranch = 1000;
    p.maxSegmentLength = 1.0;  // short steps: thousands of chances to branch
    SeededRandom random(7);
    const std::vector<LightningBranch> bolt = LightningBolt::Build(Vector3(0, 1500, 0), 1500, p, random);
    std::size_t points = 0;
    for (const LightningBranch& branch : bolt) points += branch.points.size();
    EXPECT_LE(points, std::size_t(LightningBolt::kMaximumPoints));
    EXPECT_GT(bolt.size(), 1u) << "the bolt branched";
}

}  // namespace
