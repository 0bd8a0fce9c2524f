// Precipitation and lightning without drawing: the intensity clamps and what
// they give (particle budgets, fall speeds, extinction), the particle volume
// that travels with the camera, the streak brightness file, bolt shapes, the
// discharge timing with at most one bolt per cloud, rain shafts bent by the
// wind, and the frame protocol handing the conditions' map to the objects.
#include "atmosphere/Atmosphere.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/Lightning.h"
#include "atmosphere/LightningBolt.h"
#include "atmosphere/LightningSchedule.h"
#include "atmosphere/ParticleVolume.h"
#include "atmosphere/Rain.h"
#include "atmosphere/RandomNumberGenerator.h"
#include "atmosphere/Sky.h"
#include "atmosphere/Sleet.h"
#include "atmosphere/Snow.h"
#include "atmosphere/CumulonimbusCloud.h"
#include "atmosphere/CumulonimbusCloudLayer.h"
#include "atmosphere/StormCloud.h"
#include "atmosphere/Thunderstorm.h"
#include "atmosphere/Virga.h"
#include "atmosphere/VirgaShaft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <unistd.h>

using namespace Welkin;

namespace {

// Resource directory in the source tree, handed to Atmosphere::Initialize by the frame tests.
const std::string kShippedResources = std::string(TESSARINE_SOURCE_DIR) + "/res/welkin";

// A seeded generator, so that every run draws the same numbers.
class SeededRandom : public RandomNumberGenerator {
public:
    // The state starts from a multiply-add of the seed, wrapping modulo 2^64, so each seed gives a
    // fixed, repeatable sequence.
    explicit SeededRandom(unsigned long long seed) : state(seed * 2862933555777941757ULL + 3037000493ULL) {}
    double UniformRandomDouble() override {
        // A 64-bit linear congruential step. The top 53 bits, divided by 2^53, give a double in
        // [0, 1) whose values are all exactly representable.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53);
    }
    float UniformRandomFloat() override { return static_cast<float>(UniformRandomDouble()); }
    // Scales a [0, 1) draw onto the b - a + 1 integers from a to b. The modulo folds back a
    // product that rounds up to the count. Example: a = 0, b = 6, u = 0.5 gives 0 + int(3.5) = 3.
    int UniformRandomIntRange(int a, int b) override {
        return a + static_cast<int>(UniformRandomDouble() * (b - a + 1)) % (b - a + 1);
    }

private:
    unsigned long long state;
};

// A clock the tests move by hand. GetMilliseconds returns now, which starts at 1000 and changes
// only when a test adds to it, so frame times are exact.
class SteppedTimer : public MillisecondTimer {
public:
    unsigned int GetMilliseconds() const override { return now; }
    unsigned int now = 1000;
};

class PrecipitationTest : public ::testing::Test {
protected:
    // Configuration is global, so every test in the fixture clears the keys it set.
    void TearDown() override { Configuration::Clear(); }
};

// Clamps checked here: rain to [0, 30], snow to at most 3, sleet to at most 30. Negative and NaN
// input store 0.
TEST_F(PrecipitationTest, EachKindClampsItsIntensityAndKeepsItsResultsForZero) {
    Rain rain;
    Snow snow;
    Sleet sleet;
    struct Case {
        Precipitation* object;
        double given, stored;
    } cases[] = {
        {&rain, 50, 30},  {&rain, 20, 20},   {&rain, -4, 0},   {&rain, std::nan(""), 0},
        {&snow, 20, 3},   {&snow, 1.5, 1.5}, {&sleet, 31, 30}, {&sleet, 0, 0},
    };
    for (const Case& c : cases) {
        c.object->SetIntensity(c.given);
        EXPECT_EQ(c.object->GetIntensity(), c.stored) << c.object->GetKeyPrefix() << " " << c.given;
    }
    // A shower, then none: extinction 0, particles waiting as they were.
    rain.SetIntensity(10);
    const int particles = rain.GetParticleTotal();
    const double extinction = rain.GetExtinction();
    ASSERT_GT(particles, 0);
    // Dropping to zero removes the extinction but keeps the particle total and the volume's
    // particles. Returning to 10 then gives back the same extinction.
    rain.SetIntensity(0);
    EXPECT_EQ(rain.GetExtinction(), 0.0);
    EXPECT_EQ(rain.GetParticleTotal(), particles);
    EXPECT_EQ(rain.GetVolume().Size(), static_cast<std::size_t>(particles));
    rain.SetIntensity(10);
    EXPECT_EQ(rain.GetExtinction(), extinction);
}

TEST_F(PrecipitationTest, RainSharesItsBudgetAmongDropSizesAndThinsTheAir) {
    Rain rain;
    rain.SetIntensity(20);
    const auto& classes = rain.GetSizeClasses();
    ASSERT_EQ(classes.size(), 9u);
    double sum = 0;
    // Reference weights: each drop size D gets 8000·exp(-0.041·I^-0.21·D) at I = 20, normalised
    // over the nine classes.
    for (const auto& c : classes) sum += 8000 * std::exp(-0.041 * std::pow(20.0, -0.21) * c.size);
    for (std::size_t j = 0; j < classes.size(); ++j) {
        const double d = 1.0 + 0.5 * j;
        EXPECT_DOUBLE_EQ(classes[j].size, d);
        // The power is of the product, not 3.778 * D^0.67.
        EXPECT_NEAR(classes[j].fallSpeed, std::pow(3.778 * d, 0.67), 1e-12);
        const double share = 8000 * std::exp(-0.041 * std::pow(20.0, -0.21) * d) / sum;
        // Each class gets its share of a 100000-particle budget scaled by intensity over the
        // maximum of 30, truncated to int. At I = 20 that budget is about 66666.7.
        EXPECT_EQ(classes[j].particles, static_cast<int>(100000 * 20.0 / 30.0 * share)) << j;
    }
    // The weights fall as D grows, so the smallest drops are the most numerous.
    EXPECT_GT(classes.front().particles, classes.back().particles);
    // 20 mm/h: V = 11.6 * 20^-0.63 km.
    const double v = 11.6 * std::pow(20.0, -0.63);
    // Worked: 20^-0.63 ≈ 0.1515, so V ≈ 1.757 km = 1757 m, and 3.91 / 1757 / 1.3 ≈ 0.001712 per
    // metre, whose reciprocal is the 584 m checked next.
    EXPECT_NEAR(rain.GetExtinction(), 3.91 / (1000 * v) / 1.3, 1e-12);
    EXPECT_NEAR(1.0 / rain.GetExtinction(), 584.2, 0.5) << "light falls to 1/e within 600 m";

    // Sleet: the same law over six smaller drops, 0.5 to 3 mm.
    Sleet sleet;
    sleet.SetIntensity(20);
    ASSERT_EQ(sleet.GetSizeClasses().size(), 6u);
    EXPECT_DOUBLE_EQ(sleet.GetSizeClasses().front().size, 0.5);
    EXPECT_DOUBLE_EQ(sleet.GetSizeClasses().back().size, 3.0);
    EXPECT_NEAR(sleet.GetSizeClasses().back().fallSpeed, std::pow(3.778 * 3.0, 0.67), 1e-12);
    // Extinction depends only on intensity and the shared multiplier, not on drop sizes, so sleet
    // and rain at 20 match exactly.
    EXPECT_DOUBLE_EQ(sleet.GetExtinction(), rain.GetExtinction()) << "same intensity, same multiplier";
}

TEST_F(PrecipitationTest, SnowFavoursLargeFlakesAndFallsFasterWhenWet) {
    Snow snow;
    snow.SetIntensity(2);
    const auto dry = snow.GetSizeClasses();
    ASSERT_EQ(dry.size(), 6u);
    // Dry flake counts never fall as the size class grows.
    for (std::size_t j = 1; j < dry.size(); ++j) EXPECT_GE(dry[j].particles, dry[j - 1].particles);
    EXPECT_EQ(dry[0].fallSpeed, 1.0);
    // Dry snow: 0.01·1.3·0.017·100·1.0 = 0.0221, divided by 0.2/3600 ≈ 5.56e-5, gives a visibility
    // of about 398.
    const double dryVisibility = 0.01 * 1.3 * 0.017 * 100 * 1.0 / (0.1 * 2 / 3600);
    EXPECT_NEAR(snow.GetExtinction(), 3.91 / dryVisibility / 1.3, 1e-12);
    snow.SetWet(true);
    snow.SetIntensity(2);  // same intensity, other snow
    // After SetWet, SetIntensity is called again, and the classes and extinction then follow the
    // wet values: doubled fall speed and 0.072 in place of 0.017.
    EXPECT_EQ(snow.GetSizeClasses()[0].fallSpeed, 2.0);
    const double wetVisibility = 0.01 * 1.3 * 0.072 * 100 * 2.0 / (0.1 * 2 / 3600);
    EXPECT_NEAR(snow.GetExtinction(), 3.91 / wetVisibility / 1.3, 1e-12);
}

TEST_F(PrecipitationTest, KeysBoundTheBudgetsAndTheSteps) {
    // Per-kind keys set the total budget, the rendered budget and the maximum intensity. At the
    // maximum of 10 all 600 are requested, and truncating each class's share can lose a few, hence
    // the 590 lower bound.
    Configuration::Set("sleet-max-particles", "600");
    Configuration::Set("sleet-max-rendered-particles", "50");
    Configuration::Set("sleet-max-intensity", "10");
    Sleet sleet;
    sleet.SetIntensity(10);
    EXPECT_LE(sleet.GetParticleTotal(), 600);
    EXPECT_GT(sleet.GetParticleTotal(), 590);
    PrecipitationView view;
    // Looking straight down with up along -z, so the falling sleet lies in front of the view.
    view.forward = Vector3(0, -1, 0);  // looking down into the falling sleet
    view.right = Vector3(1, 0, 0);
    view.up = Vector3(0, 0, -1);
    sleet.SetView(view);
    std::vector<WelkinVertex> quads;
    sleet.AppendQuads(view, quads);
    // Four vertices per quad, and at most 50 quads however many particles are in view.
    EXPECT_EQ(quads.size(), 50u * 4) << "no more than the rendered budget";

    // One long frame moves the particles by at most 0.05 s of their fall.
    Configuration::Set("rain-max-particles", "20");
    Rain rain;
    rain.SetIntensity(30);
    const auto before = rain.GetVolume().Particles();
    // A 2 s step is clamped: each particle falls only by its class's fall speed times 0.05 s.
    rain.Update(2.0, Vector3(), Vector3(), Vector3(0, -1, 0));
    const auto& after = rain.GetVolume().Particles();
    ASSERT_EQ(before.size(), after.size());
    int compared = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const double fall = before[i].position.y - after[i].position.y;
        // A particle that left the bottom face reappears at the top, so its y grew. Only the other
        // particles are compared.
        if (fall < 0) continue;  // wrapped round to the top
        EXPECT_NEAR(fall, rain.GetSizeClasses()[after[i].sizeClass].fallSpeed * 0.05, 1e-9);
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

TEST_F(PrecipitationTest, ParticlesStayAroundAMovingCameraAndStillInTheWorld) {
    // Wrap(v, centre, radius) maps v into [centre - radius, centre + radius) by whole steps of
    // 2·radius. For example, 12 - 20 = -8 and -10.5 + 20 = 9.5, and 2005 lies 1005 from 1000,
    // which wraps to 5, giving 1005.
    EXPECT_DOUBLE_EQ(ParticleVolume::Wrap(12, 0, 10), -8);
    EXPECT_DOUBLE_EQ(ParticleVolume::Wrap(-10.5, 0, 10), 9.5);
    EXPECT_DOUBLE_EQ(ParticleVolume::Wrap(3, 0, 10), 3);
    EXPECT_DOUBLE_EQ(ParticleVolume::Wrap(10, 0, 10), -10) << "the upper face belongs to the opposite side";
    EXPECT_DOUBLE_EQ(ParticleVolume::Wrap(2005, 1000, 10), 1005);

    SeededRandom random(7);
    ParticleVolume volume;
    volume.SetRadius(10);
    // Resize takes one count per size class (300 + 200 = 500) and scatters the particles through
    // the cube of half-width 10 set by SetRadius.
    volume.Resize({300, 200}, Vector3(), random, 10);
    ASSERT_EQ(volume.Size(), 500u);
    const std::vector<Vector3> still(2, Vector3());
    // A small step: particles that did not cross a face keep their place.
    const auto before = volume.Particles();
    // The camera moves 3 along +x with still particles, so the cube becomes [-7, 13) in x.
    // Particles below -7 move by +20, and the others must not move at all.
    volume.Advance(0.1, Vector3(3, 0, 0), still);
    int kept = 0;
    for (std::size_t i = 0; i < volume.Size(); ++i) {
        const Vector3 p = before[i].position;
        if (p.x >= -7) {
            EXPECT_EQ(volume.Particles()[i].position, p);
            ++kept;
        } else {
            EXPECT_NEAR(volume.Particles()[i].position.x, p.x + 20, 1e-9) << "came back on the far side";
        }
    }
    // Particles start spread over [-10, 10), so about 17/20 of 500, near 425, stay where they
    // were.
    EXPECT_GT(kept, 300);
    // A long journey, in steps and in one jump: every particle still in the cube.
    for (const Vector3& camera : {Vector3(250, 3, -40), Vector3(250, 3, -17000), Vector3(1e6, -200, 3e5)}) {
        // One velocity per size class.
        for (int step = 0; step < 5; ++step) volume.Advance(0.05, camera, {Vector3(0, -9, 1), Vector3(2, -1, 0)});
        ASSERT_EQ(volume.Size(), 500u);
        for (const PrecipitationParticle& p : volume.Particles()) {
            EXPECT_GE(p.position.x, camera.x - 10);
            EXPECT_LT(p.position.x, camera.x + 10);
            EXPECT_GE(p.position.y, camera.y - 10);
            EXPECT_LT(p.position.y, camera.y + 10);
            EXPECT_GE(p.position.z, camera.z - 10);
            EXPECT_LT(p.position.z, camera.z + 10);
        }
    }
    // A lighter shower keeps the particles it still needs.
    const auto heavy = volume.Particles();
    // Shrinking to 100 + 50 must keep existing particles of each class rather than draw new ones.
    // Each survivor is matched by position and class.
    volume.Resize({100, 50}, Vector3(), random, 10);
    EXPECT_EQ(volume.Size(), 150u);
    int found = 0;
    for (const PrecipitationParticle& p : volume.Particles())
        for (const PrecipitationParticle& q : heavy)
            if (q.position == p.position && q.sizeClass == p.sizeClass) {
                ++found;
                break;
            }
    EXPECT_EQ(found, 150);
}

TEST_F(PrecipitationTest, StreakNormalizersReadTenNumbersFromAtMostFiveLines) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("welkin-normalizers-" + std::to_string(getpid()) + ".txt");
    {
        // The lines exercise the parser: an eleventh number, tab and CRLF separators, a blank
        // line, an exponent and a stray word, a full line, and a sixth line beyond the five rows.
        std::ofstream out(file);
        out << "1 2 3 4 5 6 7 8 9 10 11\n";
        out << "0.5\t0.25\r\n";
        out << "\n";
        out << "7e-1 x 3\n";
        out << "4 4 4 4 4 4 4 4 4 4\n";
        out << "9 9 9\n";  // a sixth line is not read
    }
    double n[Rain::kViewAngles][Rain::kOscillations] = {};
    ASSERT_TRUE(Rain::ReadNormalizers(file.string(), n));
    EXPECT_EQ(n[0][0], 1);
    EXPECT_EQ(n[0][9], 10) << "the eleventh number is ignored";
    EXPECT_EQ(n[1][0], 0.5);
    EXPECT_EQ(n[1][1], 0.25);
    EXPECT_EQ(n[1][2], 0);
    EXPECT_EQ(n[2][0], 0);
    EXPECT_EQ(n[3][0], 0.7);
    EXPECT_EQ(n[3][1], 0) << "like atof, a word without a number is 0";
    EXPECT_EQ(n[3][2], 3);
    EXPECT_EQ(n[4][9], 4);
    std::filesystem::remove(file);

    double missing[Rain::kViewAngles][Rain::kOscillations] = {};
    // A missing file returns false. Rain built with a missing directory keeps its normalizers at
    // 0.
    EXPECT_FALSE(Rain::ReadNormalizers("/nonexistent/normalized_env_max.txt", missing));
    Rain rain("/nonexistent/");
    EXPECT_EQ(rain.GetNormalizer(2, 3), 0.0) << "streaks draw black without the file";
    // Row sines are cosines of angles, with row 0 at 90 degrees and row 4 at 10 degrees.
    EXPECT_DOUBLE_EQ(rain.GetRowSine(0), std::cos(90 * M_PI / 180));
    EXPECT_NEAR(rain.GetRowSine(4), std::cos(10 * M_PI / 180), 1e-12);
}

TEST_F(PrecipitationTest, BoltsReachTheGroundWithinTheirAnglesAndBranchThinner) {
    LightningParameters p;
    const Vector3 origin(100, 1500, -300);
    // Twenty seeds give twenty different bolts, and every check below must hold for each one.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SeededRandom random(seed);
        const std::vector<LightningBranch> bolt = LightningBolt::Build(origin, 1500, p, random);
        ASSERT_FALSE(bolt.empty());
        const LightningBranch& main = bolt.front();
        EXPECT_EQ(main.thickness, 3.0);
        EXPECT_EQ(main.points.front(), origin);
        // The last point may reach or pass y = 0 while the one before is still above it, so the
        // channel stops at the first step that reaches the ground.
        EXPECT_LE(main.points.back().y, 0.0 + 1e-9) << "the main channel ends at the ground";
        EXPECT_GT(main.points[main.points.size() - 2].y, 0.0) << "and stops there";
        for (const LightningBranch& branch : bolt) {
            for (std::size_t i = 1; i < branch.points.size(); ++i) {
                const Vector3 step = branch.points[i] - branch.points[i - 1];
                // With these parameters, no step is longer than 50 units.
                EXPECT_LE(step.Length(), 50.0 + 1e-9);
            }
            if (&branch == &main) {
                for (std::size_t i = 1; i < main.points.size(); ++i) {
                    const Vector3 step = main.points[i] - main.points[i - 1];
                    // A zero-length step has no direction and would give acos of 0/0, so it is
                    // skipped.
                    if (step.Length() < 1e-9) continue;
                    // The angle from straight down is acos(-dy/length); a step of (0, -1, 0) gives
                    // 0.
                    EXPECT_LE(std::acos(-step.y / step.Length()), 50 * M_PI / 180 + 1e-9) << "from straight down";
                }
            } else {
                // Branch thickness lies between half the main channel's 3.0 and a floor of
                // 0.8·0.3·3.0·0.8^29, and a branch has at most 31 points.
                EXPECT_LE(branch.thickness, 0.5 * 3.0 + 1e-12);
                EXPECT_GE(branch.thickness, 0.8 * 0.3 * 3.0 * std::pow(0.8, 29) - 1e-12);
                EXPECT_LE(branch.points.size(), 31u);
            }
        }
    }
    // Branches are likelier low down: with the largest probability some appear.
    p.maxBranchProbability = 1.0;
    SeededRandom random(3);
    // With branch probability 1, the seed-3 bolt must have more than its main channel.
    EXPECT_GT(LightningBolt::Build(origin, 1500, p, random).size(), 1u);
    // Segments of length 0 never reach the ground: the channel still ends.
    p.maxSegmentLength = 0;
    // With zero-length segments the channel never descends, yet the point count stays at or below
    // 10001, so Build still returns.
    EXPECT_LE(LightningBolt::Build(origin, 1500, p, random).front().points.size(), 10001u);
}

TEST_F(PrecipitationTest, DischargesLastTheirTimeOneAtATimeWithRandomPauses) {
    EXPECT_EQ(LightningParameters::FromConfiguration().dischargeMs, 500u) << "the default without the key";
    EXPECT_EQ(LightningParameters::FromConfiguration().maxDischargePeriodMs, 20000u);
    Configuration::Set("lightning-discharge-ms", "300");
    EXPECT_EQ(LightningParameters::FromConfiguration().dischargeMs, 300u);

    SeededRandom random(11);
    // Discharges last 500 ms, and pauses are drawn up to a 4000 ms period.
    LightningSchedule schedule(500, 4000);
    // Start near the wrap of the millisecond counter: the arithmetic must not care.
    const unsigned start = 0xFFFFFFFFu - 30000u;
    schedule.Start(start, random);
    int count = 0;
    unsigned dischargeStart = 0, lastEnd = start;
    bool on = false;
    double pauses = 0;
    int pauseCount = 0;
    for (unsigned t = 0; t < 600000; t += 10) {
        const unsigned now = start + t;
        // Update returns the index of the discharging bolt among 7, or a negative value when none
        // is discharging.
        const int bolt = schedule.Update(now, 7, random);
        EXPECT_LE(schedule.DischargeCount(), count + 1) << "one discharge at a time";
        // A discharge ends when the schedule reports no bolt or a new discharge begins. In either
        // case exactly 500 ms must have passed, which the 10 ms step divides evenly.
        if (on && (bolt < 0 || schedule.DischargeCount() > count)) {
            EXPECT_EQ(now - dischargeStart, 500u) << "a discharge lasts its time";
            lastEnd = dischargeStart + 500;
            on = false;
        }
        if (schedule.DischargeCount() > count) {
            ASSERT_GE(bolt, 0);
            EXPECT_LT(bolt, 7);
            count = schedule.DischargeCount();
            dischargeStart = now;
            on = true;
            // The cast to int makes a pause that ran backwards show as negative rather than as a
            // huge unsigned number. The extra 10 ms covers the loop step.
            const double pause = static_cast<int>(now - lastEnd);
            EXPECT_GE(pause, 0);
            EXPECT_LE(pause, 4000 + 10);
            pauses += pause;
            ++pauseCount;
        }
        if (on) {
            EXPECT_LT(now - dischargeStart, 500u);
        }
    }
    ASSERT_GT(pauseCount, 100);
    // Pauses spread evenly over [0, 4000] average 2000 ms, and the test allows 300 either way.
    EXPECT_NEAR(pauses / pauseCount, 2000, 300) << "pauses spread evenly up to the period";

    // The flash flares at the strokes and is dark after the discharge.
    EXPECT_DOUBLE_EQ(LightningSchedule::Flash(0.0), 1.0);
    // The flash is not monotonic: it rises again between 0.3 and 0.35.
    EXPECT_GT(LightningSchedule::Flash(0.35), LightningSchedule::Flash(0.3));
    EXPECT_EQ(LightningSchedule::Flash(1.5), 0.0);
}

// A box-shaped cloud for the storm: bolt origins on a grid, the light recorded.
class BoxCloud : public StormCloud {
public:
    explicit BoxCloud(Vector3 base) : base(base) {}
    Vector3 GetStormBaseCentre() const override { return base; }
    Vector3 GetStormSize() const override { return {2000, 600, 2000}; }
    void GetLightningOrigins(std::vector<Vector3>& out) const override {
        // A 10 by 10 grid of origins from -900 to 900 in steps of 200, 600 above the base and
        // inside the 2000-wide footprint.
        for (int i = 0; i < 10; ++i)
            for (int k = 0; k < 10; ++k) out.emplace_back(i * 200 - 900, 600, k * 200 - 900);
    }
    // Records the last intensity and position the storm sent. light starts at -1, so a test can
    // tell that the storm really wrote 0.
    void SetLightningLight(const Vector3& at, const Vector3&, double intensity) override {
        light = intensity;
        lightAt = at;
    }
    Vector3 base;
    double light = -1;
    Vector3 lightAt;
};

TEST_F(PrecipitationTest, NoMoreBoltsAtOnceThanStormCloudsAndEachLightsItsCloud) {
    // A short period gives many discharges in 120 s, and density 0.3 gives bolts to roughly 30 of
    // the 100 origins.
    Configuration::Set("lightning-max-discharge-period", "3000");
    Configuration::Set("cumulonimbus-lightning-density", "0.3");
    SeededRandom random(5);
    std::vector<std::unique_ptr<BoxCloud>> clouds;
    std::vector<std::unique_ptr<Thunderstorm>> storms;
    for (int i = 0; i < 4; ++i) {
        clouds.push_back(std::make_unique<BoxCloud>(Vector3(i * 5000.0, 1000, 0)));
        // The storm reads the box's origins and draws from the shared seeded generator.
        storms.push_back(std::make_unique<Thunderstorm>(nullptr, *clouds.back(), random));
        EXPECT_GT(storms.back()->BoltCount(), 10);
        EXPECT_LT(storms.back()->BoltCount(), 60) << "about 0.3 of the hundred columns";
    }
    int most = 0, flashFrames = 0;
    for (unsigned t = 0; t < 120000; t += 20) {
        int total = 0;
        for (std::size_t i = 0; i < storms.size(); ++i) {
            // Times start at 5000 and step by 20 ms. The returned flag must match whether the
            // schedule is discharging.
            const bool on = storms[i]->Update(5000 + t);
            const int count = storms[i]->DischargingCount();
            EXPECT_LE(count, 1) << "one bolt per cloud at a time";
            if (count > 0) {
                EXPECT_GT(clouds[i]->light, 0.0) << "the bolt lights its cloud";
                EXPECT_LE(clouds[i]->light, 1e10);
            } else {
                EXPECT_EQ(clouds[i]->light, 0.0);
            }
            EXPECT_EQ(on, storms[i]->Schedule().IsDischarging());
            total += count;
        }
        most = std::max(most, total);
        // Counts the frames in which at least one cloud flashed.
        flashFrames += total > 0;
    }
    EXPECT_LE(most, 4);
    EXPECT_GE(most, 2) << "clouds do discharge at the same time now and then";
    EXPECT_GT(flashFrames, 0);
    // Bolts start at the cloud's columns and move with the cloud.
    const Lightning& bolt = storms[0]->Bolt(0);
    const Vector3 before = bolt.GetOrigin();
    // Moving the base after the bolt was built moves its origin by the same 300, so the origin
    // follows the cloud instead of being fixed at construction.
    clouds[0]->base = clouds[0]->base + Vector3(300, 0, 0);
    EXPECT_NEAR(bolt.GetOrigin().x - before.x, 300, 1e-9);
    // The base height of 1000 plus the origin's 600 above it.
    EXPECT_NEAR(before.y, 1600, 1e-9);
    // The last point lies at least 1000 below, the base's height above the ground.
    EXPECT_LE(bolt.GetBranches().front().points.back().y + 1000, 1e-9) << "down to the ground below the base";
}

TEST_F(PrecipitationTest, RainShaftsHangStraightInCalmAirAndBendWithTheWind) {
    RaindropConstants drops;
    drops.terminalVelocity = 9;
    drops.maxWindVelocity = 20;
    const Vector3 top(0, 1000, 0);
    // Centreline(top, length, wind at a height, drops, segments) returns segments + 1 points. In
    // calm air the shaft falls straight, to 1000 - 650 = 350.
    const auto calm = VirgaShaft::Centreline(top, 650, [](double) { return Vector3(); }, drops, 8);
    ASSERT_EQ(calm.size(), 9u);
    EXPECT_EQ(calm.back().x, 0);
    EXPECT_DOUBLE_EQ(calm.back().y, 350);
    // The same wind everywhere: a straight slant of wind over fall speed.
    const auto steady = VirgaShaft::Centreline(top, 900, [](double) { return Vector3(6, 0, 0); }, drops, 8);
    // Drift is wind over fall speed times the height fallen: 6/9·900 = 600, and halfway 6/9·450 =
    // 300.
    EXPECT_NEAR(steady.back().x, 6.0 / 9.0 * 900, 1e-6);
    EXPECT_NEAR(steady[4].x, 6.0 / 9.0 * 450, 1e-6);
    // A gale above the cap is carried at the cap only.
    const auto gale = VirgaShaft::Centreline(top, 900, [](double) { return Vector3(0, 0, -50); }, drops, 8);
    // A wind of 50 is capped at maxWindVelocity 20, giving -20/9·900 = -2000 in z.
    EXPECT_NEAR(gale.back().z, -20.0 / 9.0 * 900, 1e-6);
    // Calm below the cloud: the drops slow down (drag), so the shaft bends back
    // toward the vertical.
    const auto shear = VirgaShaft::Centreline(top, 900, [](double y) { return y > 900 ? Vector3(10, 0, 0) : Vector3(); },
                                              drops, 9);
    // Nine segments of 100: the first lies in the wind above y = 900 and the last in calm air,
    // where drag has slowed the drift to under half.
    const double upper = shear[1].x - shear[0].x, lower = shear[9].x - shear[8].x;
    EXPECT_GT(upper, 0);
    EXPECT_LT(lower, upper * 0.5);
    EXPECT_GT(drops.DragFactor(), 0);
}

TEST_F(PrecipitationTest, ARainShaftHangsBelowItsCloudAsWideAsAskedAndFadesDownward) {
    BoxCloud cloud(Vector3(3000, 1000, -8000));
    // The last argument is the shaft's width, 1200.
    Virga virga(nullptr, cloud, Vector3(), 1200);
    EXPECT_DOUBLE_EQ(virga.GetLength(), 1.3 * 600) << "cumulonimbus-virga-height times the cloud's height";
    const std::vector<Vector3> axis = virga.Axis();
    ASSERT_GE(axis.size(), 2u);
    // The axis starts at the cloud's base centre and ends 780 below it.
    EXPECT_EQ(axis.front(), Vector3(3000, 1000, -8000));
    EXPECT_DOUBLE_EQ(axis.back().y, 1000 - 780);
    std::vector<WelkinVertex> quads;
    // The camera is at (0, 2, 0), and each axis segment adds four vertices.
    virga.AppendQuads(axis, Vector3(0, 2, 0), Vector3(0.5, 0.5, 0.5), quads);
    ASSERT_EQ(quads.size(), (axis.size() - 1) * 4);
    // Each quad spans the width across the axis, facing the camera.
    const Vector3 a(quads[0].x, quads[0].y, quads[0].z), b(quads[1].x, quads[1].y, quads[1].z);
    EXPECT_NEAR((b - a).Length(), 1200, 1e-2);
    // Across the axis, the quad is perpendicular to the line from the camera to the shaft top, so
    // it faces the viewer.
    EXPECT_NEAR(std::fabs((b - a).Normalized().Dot((Vector3(3000, 1000, -8000) - Vector3(0, 2, 0)).Normalized())), 0, 1e-3);
    // Alpha falls along the shaft and reaches 0 at the last vertex.
    EXPECT_GT(quads[0].a, quads.back().a);
    EXPECT_EQ(quads.back().a, 0.0f) << "evaporated at the bottom";
    // A cloud lower than the shaft is long stops at the ground.
    BoxCloud low(Vector3(0, 300, 0));
    // A base at 300 caps the 780 length at 300, its height above the ground.
    EXPECT_DOUBLE_EQ(Virga(nullptr, low, Vector3(), 100).GetLength(), 300);
}

class PrecipitationFrameTest : public PrecipitationTest {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        // Each frame test runs with the module directory as its working directory. TearDown puts
        // the previous one back before the base class clears the configuration.
        std::filesystem::current_path(WELKIN_TEST_MODULE_DIR);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        PrecipitationTest::TearDown();
    }
    std::filesystem::path previous;
};

TEST_F(PrecipitationFrameTest, EndFrameHandsTheMapToTheObjectsAndClearingStopsEverything) {
    Atmosphere a;
    // Initialize returns 0 on success with the shipped resources.
    ASSERT_EQ(a.Initialize(0, kShippedResources, true, nullptr), 0);
    SteppedTimer timer;
    // The stepped timer drives the frame clock, so EndFrame sees exactly the milliseconds added.
    a.GetConditions().SetMillisecondTimer(&timer);
    ASSERT_TRUE(a.GetRain() && a.GetSnow() && a.GetSleet());
    AtmosphericConditions& c = a.GetConditions();
    c.SetPrecipitation(kRain, 30);
    c.SetPrecipitation(kWetSnow, 30);
    // Intensities in the conditions' map reach the objects only at EndFrame.
    a.EndFrame();
    EXPECT_EQ(a.GetRain()->GetIntensity(), 20) << "30 is stored as 20";
    EXPECT_EQ(a.GetSnow()->GetIntensity(), 3) << "and snow takes at most its own maximum";
    EXPECT_TRUE(a.GetSnow()->IsWet());
    EXPECT_EQ(a.GetSleet()->GetIntensity(), 0);
    // The shipped configuration turns the visibility effect on.
    EXPECT_DOUBLE_EQ(a.GetPrecipitationFogDensity(), a.GetRain()->GetExtinction() + a.GetSnow()->GetExtinction());
    // The precipitation fog becomes the conditions' fog density, and the sky fog is its
    // reciprocal.
    EXPECT_DOUBLE_EQ(a.GetConditions().GetFogDensity(), a.GetPrecipitationFogDensity());
    EXPECT_DOUBLE_EQ(a.GetSky()->GetSkyFog(), 1.0 / a.GetPrecipitationFogDensity());

    // Dry snow is added alongside, and rain keeps its 20 after the next frame.
    c.SetPrecipitation(kDrySnow, 2);  // replaces nothing else: wet snow stays in the map
    timer.now += 40;
    a.EndFrame();
    EXPECT_EQ(a.GetRain()->GetIntensity(), 20);

    c.SetPrecipitation(5, 10);  // any other type clears the map
    timer.now += 40;
    a.EndFrame();
    // Clearing brings every intensity, the fog sum and the sky fog to 0, and rain stops sorting
    // its particles.
    EXPECT_EQ(a.GetRain()->GetIntensity(), 0);
    EXPECT_EQ(a.GetSnow()->GetIntensity(), 0);
    EXPECT_EQ(a.GetPrecipitationFogDensity(), 0.0) << "the visibility effect sums 0";
    EXPECT_EQ(a.GetSky()->GetSkyFog(), 0.0);
    EXPECT_FALSE(a.GetRain()->IsSorted()) << "nothing is drawn";
}

TEST_F(PrecipitationFrameTest, CumulonimbusCloudsKeepTheirLightningAndFlashUntilTheirLayerGoes) {
    Atmosphere a;
    ASSERT_EQ(a.Initialize(0, kShippedResources, true, nullptr), 0);
    SteppedTimer timer;
    a.GetConditions().SetMillisecondTimer(&timer);
    // The drawable count before the layer, compared at the end to show that removing the layer
    // unregisters everything it added.
    const std::size_t drawables = a.GetSortedDrawableCount();
    auto layer = std::make_unique<CumulonimbusCloudLayer>();
    layer->SetBaseAltitude(1000);
    layer->SetThickness(500);
    layer->SetBaseLength(30000);
    layer->SetBaseWidth(30000);
    layer->SetDensity(0.85);
    // Density 0.85 over a 30000 by 30000 base must seed at least one cloud.
    ASSERT_TRUE(layer->SeedClouds(a));
    const std::size_t clouds = layer->GetCloudCount();
    // Seeding only places the clouds; each storm comes when its cloud has grown.
    EXPECT_EQ(a.GetThunderstormCount(), 0u);
    // FinishPreparation creates a thunderstorm for each seeded cloud.
    layer->FinishPreparation(a.GetRandom());
    EXPECT_EQ(a.GetThunderstormCount(), clouds) << "every cloud is prepared with its storm";
    int bolts = 0;
    std::vector<CumulonimbusCloud*> storms;
    for (std::size_t i = 0; i < clouds; ++i) {
        CumulonimbusCloud* cloud = layer->GetCumulonimbusCloud(i);
        ASSERT_NE(cloud, nullptr);
        ASSERT_NE(cloud->GetThunderstorm(), nullptr);
        storms.push_back(cloud);
        EXPECT_EQ(cloud->GetStormBaseCentre(), cloud->GetBasePosition());
        EXPECT_EQ(cloud->GetStormSize(), cloud->GetExtent());
        // Bolts start at the top cells of the columns, inside the cloud's footprint.
        std::vector<Vector3> origins;
        cloud->GetLightningOrigins(origins);
        // Height of the top cell row: GridY - 1 cells of CellSize above the base.
        const double top = (cloud->GridY() - 1) * cloud->CellSize();
        for (const Vector3& o : origins) {
            EXPECT_NEAR(o.y, top, 1e-9);
            EXPECT_LE(std::fabs(o.x), cloud->GetExtent().x / 2.0);
            EXPECT_LE(std::fabs(o.z), cloud->GetExtent().z / 2.0);
        }
        const Thunderstorm& storm = *cloud->GetThunderstorm();
        // A storm has at most one bolt per origin.
        EXPECT_LE(std::size_t(storm.BoltCount()), origins.size());
        bolts += storm.BoltCount();
        for (int b = 0; b < storm.BoltCount(); ++b) {
            // Bolt origins are in world space, so the base position is taken off before comparing
            // with the top row.
            const Vector3 origin = storm.Bolt(b).GetOrigin() - cloud->GetBasePosition();
            EXPECT_NEAR(origin.y, top, 1e-9) << "a bolt hangs from the top of a column";
        }
    }
    ASSERT_GT(bolts, 0) << "a storm layer without a single bolt";
    // Ownership of the layer passes to the conditions, and the handle removes it later.
    const int handle = a.GetConditions().AddCloudLayer(std::move(layer));
    int most = 0, flashes = 0, litWhileDischarging = 0, litWithout = 0;
    // 600 frames of 50 ms make 30 s of storm.
    for (int frame = 0; frame < 600; ++frame) {
        timer.now += 50;
        a.EndFrame();
        most = std::max(most, a.GetDischargingBoltCount());
        flashes += a.GetConditions().IsLightningDischarging();
        for (CumulonimbusCloud* cloud : storms) {
            const bool discharging = cloud->GetThunderstorm()->DischargingCount() > 0;
            if (discharging && cloud->GetLightningLevel() > 0.0)
                litWhileDischarging += cloud->GetFlash() >= cloud->GetLightningLevel() - 1e-12;
            // Any light on a cloud with no discharging bolt counts against the test.
            if (!discharging) litWithout += cloud->GetLightningLevel() > 0.0;
        }
    }
    EXPECT_GT(flashes, 0) << "30 s of storm without a flash";
    EXPECT_LE(std::size_t(most), clouds) << "more bolts at once than storm clouds";
    EXPECT_GT(litWhileDischarging, 0) << "a discharging bolt does not light its cloud";
    EXPECT_EQ(litWithout, 0) << "a cloud stays lit without a discharge";
    // Removing the layer must leave no thunderstorms and restore the drawable count.
    a.GetConditions().RemoveCloudLayer(handle);
    EXPECT_EQ(a.GetThunderstormCount(), 0u);
    EXPECT_EQ(a.GetSortedDrawableCount(), drawables) << "bolts and shafts are unregistered";
}

}  // namespace
