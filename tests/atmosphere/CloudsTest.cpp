// Cloud layers and cumulus clouds without drawing: the size spectrum, the
// distributors, the growth automaton, light-view splatting, the phase
// functions, sphere files, the layer factory, wrapping of infinite layers and
// the relighting budget.
#include "CommaLocale.h"

#include "atmosphere/BackendApi.h"
#include "atmosphere/CloudDistributorRandom.h"
#include "atmosphere/CloudDistributorRandomFast.h"
#include "atmosphere/CloudGeneratorExponential.h"
#include "atmosphere/CloudImposter.h"
#include "atmosphere/CloudDrawer.h"
#include "atmosphere/CloudSeedContext.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/CreateCloudLayer.h"
#include "atmosphere/QuadBatches.h"
#include "atmosphere/CumulonimbusCloud.h"
#include "atmosphere/CumulonimbusCloudLayer.h"
#include "atmosphere/CumulusCloudLayer.h"
#include "atmosphere/CumulusCongestusCloud.h"
#include "atmosphere/CumulusMediocrisCloud.h"
#include "atmosphere/DeckCloud.h"
#include "atmosphere/LightViewSplatter.h"
#include "atmosphere/LightningIllumination.h"
#include "atmosphere/MetaballTexture.h"
#include "atmosphere/PhaseFunction.h"
#include "atmosphere/RandomNumberGenerator.h"
#include "atmosphere/StratusCloudLayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <sstream>

using namespace Welkin;

namespace {

// A seeded generator, so that every run draws the same numbers.
class SeededRandom : public RandomNumberGenerator {
public:
    explicit SeededRandom(unsigned seed) : engine(seed) {}
    float UniformRandomFloat() override { return static_cast<float>(UniformRandomDouble()); }
    double UniformRandomDouble() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); }
    int UniformRandomIntRange(int a, int b) override {
        return b < a ? a : std::uniform_int_distribution<int>(a, b)(engine);
    }
    std::mt19937 engine;
};

// Always the same number: makes the automaton's random terms predictable.
class ConstantRandom : public RandomNumberGenerator {
public:
    explicit ConstantRandom(double v) : value(v) {}
    float UniformRandomFloat() override { return static_cast<float>(value); }
    double UniformRandomDouble() override { return value; }
    int UniformRandomIntRange(int a, int b) override { return b < a ? a : a + static_cast<int>(value * (b - a)); }
    double value;
};

// A cloud of a given footprint, for the distributors.
class BoxCloud : public Cloud {
public:
    explicit BoxCloud(const Vector3& size) { extent = size; }
    void Draw() override {}
};

// The mean size of an exponential size spectrum cut to [a, b].
double TruncatedExponentialMean(double alpha, double a, double b) {
    const double ea = std::exp(-alpha * a), eb = std::exp(-alpha * b);
    return 1.0 / alpha + (a * ea - b * eb) / (ea - eb);
}

CloudGeneratorExponential Spectrum(double alpha) {
    CloudGeneratorExponential g;
    g.SetAlpha(alpha);
    g.SetChi(1.0);
    g.SetBandwidth(10.0);
    g.SetMinSize(100.0);
    g.SetMaxSize(1100.0);
    g.SetBeta(0.5);
    g.SetNu(0.8);
    g.SetArea(4e9);
    g.SetCoverage(0.5);
    return g;
}

}  // namespace

TEST(CloudGenerator, SizesFollowTheExponentialLawInMeanAndTail) {
    const double alpha = 0.01;
    CloudGeneratorExponential g = Spectrum(alpha);
    SeededRandom random(7);
    g.Reset();
    double width = 0, depth = 0, height = 0, sum = 0;
    int count = 0, beyond = 0, outside = 0;
    const double tailStart = 100.0 + 3.0 / alpha;
    while (g.Next(random, width, depth, height)) {
        const double d = (width + depth) / 2.0;
        sum += d;
        ++count;
        beyond += d > tailStart ? 1 : 0;
        outside += (width < 100.0 || width > 1100.0 || depth < 100.0 || depth > 1100.0) ? 1 : 0;
        ASSERT_NEAR(height, 0.8 * d * std::pow(d / 1100.0, 0.5), 1e-9);
    }
    ASSERT_GT(count, 10000);
    EXPECT_EQ(outside, 0);
    // The law cut to [100, 1100] m: mean 1/alpha above the cut, a tail of e^-3 beyond 3/alpha.
    EXPECT_NEAR(sum / count, TruncatedExponentialMean(alpha, 100.0, 1100.0), 0.02 * 200.0);
    const double expectedTail = (std::exp(-alpha * tailStart) - std::exp(-alpha * 1100.0)) /
                                (std::exp(-alpha * 100.0) - std::exp(-alpha * 1100.0));
    EXPECT_NEAR(static_cast<double>(beyond) / count, expectedTail, 0.1 * expectedTail);
}

TEST(CloudGenerator, ClassesShareOutTheFormulaAndDegenerateSettingsMakeNothing) {
    CloudGeneratorExponential g = Spectrum(0.01);
    SeededRandom random(3);
    g.Reset();
    double w, d, h;
    // The largest class (centre 1095 m) yields exactly its truncated share first.
    const long long first = static_cast<long long>(2.0 * 4e9 * 10.0 * 1e-6 * 0.5 * std::exp(-0.01 * 1095.0) / 3.14159265);
    int inFirst = 0;
    while (g.Next(random, w, d, h) && g.CurrentSize() == 1095.0) ++inFirst;
    EXPECT_EQ(inFirst, first);

    CloudGeneratorExponential none = Spectrum(0.0);  // alpha 0: every class truncates to nothing
    none.Reset();
    EXPECT_FALSE(none.Next(random, w, d, h));
    CloudGeneratorExponential flat = Spectrum(0.01);
    flat.SetBandwidth(0.0);
    flat.Reset();
    EXPECT_FALSE(flat.Next(random, w, d, h));
}

TEST(CloudDistributor, NoOverlapKeepsCloudsInsideTheBoxAndApart) {
    CloudDistributorRandom distributor;
    const Vector3 lo(-5000, 1000, -4000), hi(5000, 1500, 6000);
    const double cell = 100.0;
    distributor.Init(lo, hi, cell);
    ASSERT_EQ(distributor.GridX(), 100);
    SeededRandom random(11);
    std::vector<std::unique_ptr<BoxCloud>> placed;
    int refused = 0;
    for (int n = 0; n < 400; ++n) {
        const double size = 300.0 + 1700.0 * random.UniformRandomDouble();
        auto cloud = std::make_unique<BoxCloud>(Vector3(size, size * 0.6, size * 0.8));
        if (distributor.Place(*cloud, random))
            placed.push_back(std::move(cloud));
        else
            ++refused;
    }
    ASSERT_GT(placed.size(), 20u);
    EXPECT_GT(refused, 0);  // 400 clouds this size do not fit
    for (const auto& c : placed) {
        const Vector3 p = c->GetBasePosition(), s = c->GetExtent();
        EXPECT_GE(p.x - s.x / 2.0, lo.x - 1e-9);
        EXPECT_LE(p.x + s.x / 2.0, hi.x + 1e-9);
        EXPECT_GE(p.z - s.z / 2.0, lo.z - 1e-9);
        EXPECT_LE(p.z + s.z / 2.0, hi.z + 1e-9);
        // The base lies in the box; a cloud taller than the box stands on its floor.
        EXPECT_GE(p.y, lo.y);
        if (s.y <= hi.y - lo.y)
            EXPECT_LE(p.y + s.y, hi.y + 1e-9);
        else
            EXPECT_EQ(p.y, lo.y);
        EXPECT_EQ(c->GetLayerOffset().x, p.x);  // the box is centred on x = 0
    }
    // Footprints (discs of the larger side) never overlap.
    for (std::size_t a = 0; a < placed.size(); ++a)
        for (std::size_t b = a + 1; b < placed.size(); ++b) {
            const Vector3 pa = placed[a]->GetBasePosition(), pb = placed[b]->GetBasePosition();
            const double ra = std::max(placed[a]->GetExtent().x, placed[a]->GetExtent().z) / 2.0;
            const double rb = std::max(placed[b]->GetExtent().x, placed[b]->GetExtent().z) / 2.0;
            const double apart = std::hypot(pa.x - pb.x, pa.z - pb.z);
            EXPECT_GE(apart + 1e-9, ra + rb) << a << " " << b;
        }
    // A cloud as wide as the box has no place.
    BoxCloud huge(Vector3(10000, 100, 100));
    EXPECT_FALSE(distributor.Place(huge, random));
}

TEST(CloudDistributor, RandomKeepsCloudsInsideTheBox) {
    CloudDistributorRandomFast distributor;
    const Vector3 lo(0, 500, 0), hi(3000, 1500, 2000);
    distributor.Init(lo, hi, 50.0);
    SeededRandom random(5);
    for (int n = 0; n < 200; ++n) {
        BoxCloud c(Vector3(400, 300, 600));
        ASSERT_TRUE(distributor.Place(c, random));
        const Vector3 p = c.GetBasePosition();
        EXPECT_GE(p.x - 200, lo.x);
        EXPECT_LE(p.x + 200, hi.x);
        EXPECT_GE(p.z - 300, lo.z);
        EXPECT_LE(p.z + 300, hi.z);
        EXPECT_GE(p.y, lo.y);
        EXPECT_LE(p.y, hi.y);
    }
}

namespace {
CumulusValues StillValues() {
    CumulusValues v;  // every random term switched off
    v.voxelDimension = 10.0;
    v.dropletSize = 5e-6;
    v.dropletsPerCubicCm = 500.0;
    v.albedo = 0.9;
    return v;
}

std::vector<int> Row(const CumulusCloud& c) {
    std::vector<int> bits;
    for (int i = 0; i < c.GridX(); ++i) bits.push_back(c.Cell(i, 0, 0));
    return bits;
}
}  // namespace

TEST(CumulusGrowth, OneStepOnARowOfFiveCellsIsUpdatedInPlace) {
    constexpr int A = CumulusCloud::kActivationBit, H = CumulusCloud::kHumidityBit, C = CumulusCloud::kCloudBit;
    ConstantRandom half(0.5);
    struct Case {
        std::vector<int> before, after;
    } cases[] = {
        // Cell 2 sees cell 1's activation already spent in this step: it stays humid only.
        {{0, A, H, 0, H}, {0, C, H, 0, H}},
        // The last cell's activation reaches cell 2 over two cells; cell 3 is reached
        // by cell 2's new activation and the last cell's old one; the last cell turns to cloud.
        {{H, H, H, H, A}, {H, H, A | H, A | H, C}},
        // A cloud keeps its cloud bit (no extinction); humidity without activation nearby stays.
        {{C, H, 0, 0, H | C}, {C, H, 0, 0, H | C}},
    };
    for (const Case& c : cases) {
        CumulusMediocrisCloud cloud(StillValues());
        cloud.Create(50.0, 10.0, 10.0, half);
        ASSERT_EQ(cloud.GridX(), 5);
        ASSERT_EQ(cloud.GridY(), 1);
        ASSERT_EQ(cloud.GridZ(), 1);
        for (int i = 0; i < 5; ++i) cloud.SetCell(i, 0, 0, static_cast<unsigned char>(c.before[i]));
        cloud.Step(1234, half);
        EXPECT_EQ(Row(cloud), c.after);
        EXPECT_EQ(cloud.LastStepTime(), 1234u);
    }
}

TEST(CumulusGrowth, StartStatesOfTheKinds) {
    SeededRandom random(2);
    CumulusValues v = StillValues();
    v.initialVaporProbability = 0.7;
    // Mediocris: the centre cell is activated, humidity only inside the ellipsoid.
    CumulusMediocrisCloud mediocris(v);
    mediocris.Create(90.0, 50.0, 70.0, random);
    EXPECT_TRUE(mediocris.Cell(4, 2, 3) & CumulusCloud::kActivationBit);
    EXPECT_FALSE(mediocris.Cell(0, 0, 0) & CumulusCloud::kHumidityBit);
    // Congestus: four activated base cells, none on a grid under 4 cells across.
    CumulusCongestusCloud congestus(v);
    congestus.Create(80.0, 40.0, 80.0, random);
    int activated = 0;
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 8; ++k) activated += (congestus.Cell(i, 0, k) & CumulusCloud::kActivationBit) ? 1 : 0;
    EXPECT_EQ(activated, 4);
    CumulusCongestusCloud narrow(v);
    narrow.Create(30.0, 40.0, 80.0, random);
    for (int i = 0; i < narrow.GridX(); ++i)
        for (int k = 0; k < narrow.GridZ(); ++k)
            for (int j = 0; j < narrow.GridY(); ++j) EXPECT_FALSE(narrow.Cell(i, j, k) & CumulusCloud::kActivationBit);
    // Cumulonimbus: a draw of exactly 1 keeps the activated column on the grid.
    ConstantRandom one(1.0);
    CumulonimbusCloud storm(v);
    storm.Create(60.0, 80.0, 60.0, one);
    for (int j = 0; j < storm.GridY(); ++j) EXPECT_TRUE(storm.Cell(5, j, 5) & CumulusCloud::kActivationBit);
}

TEST(CumulusGrowth, GrownCloudStaysWithinItsGridAndShowsParticles) {
    SeededRandom random(9);
    CumulusValues v = StillValues();
    v.voxelDimension = 40.0;
    v.initialVaporProbability = 0.6;
    v.transitionProbability = 0.001;
    v.vaporProbability = 0.02;
    v.extinctionProbability = 0.05;
    CumulusCongestusCloud cloud(v);
    cloud.Create(800.0, 400.0, 600.0, random);
    for (int s = 0; s < 30; ++s) cloud.Step(0, random);
    const int visible = cloud.VisibleCount();
    EXPECT_GT(visible, 10);
    EXPECT_LT(visible, cloud.GridX() * cloud.GridY() * cloud.GridZ());
    const Vector3 e = cloud.GetExtent();
    EXPECT_DOUBLE_EQ(e.x, (20 + 2) * 40.0 + 2.0 * std::sqrt(2.0) * 40.0);
    for (const auto& p : cloud.Particles()) {
        EXPECT_LE(std::fabs(p.offset.x), e.x / 2.0);
        EXPECT_GE(p.radius, 36.0);
        EXPECT_LE(p.radius, 44.0);
    }
}

TEST(CloudLighting, SplattedParticlesShadeTheOnesBehindThem) {
    LightViewSplatter splatter;
    const std::vector<LightViewSplatter::Splat> splats = {
        {{0, 0, 0}, 10, 0.6},     // nearest the light (the light is up)
        {{0, -15, 0}, 10, 0.6},   // right behind it
        {{0, -30, 0}, 10, 0.6},   // behind both
        {{40, -30, 0}, 10, 0.6},  // off to the side, in full light
    };
    const std::vector<double> t = splatter.Transmittance(splats, Vector3(0, 1, 0));
    // Each particle in the way takes its opacity off the light (within the
    // image's pixel size).
    EXPECT_DOUBLE_EQ(t[0], 1.0);
    EXPECT_NEAR(t[1], 0.4, 0.06);
    EXPECT_NEAR(t[2], t[1] * t[1], 0.06);
    EXPECT_DOUBLE_EQ(t[3], 1.0);
    EXPECT_DOUBLE_EQ(LightViewSplatter::Falloff(0.0), 1.0);
    EXPECT_NEAR(LightViewSplatter::Falloff(1.0), 0.0, 1e-12);
    // The particle texture follows the same falloff.
    const std::vector<unsigned char> puff = MetaballTexture::Make(64);
    EXPECT_EQ(puff[(32 * 64 + 32) * 4 + 3], 255);
    EXPECT_EQ(puff[3], 0);
}

TEST(CloudLighting, SunSideOfACloudIsLitMore) {
    CumulusValues v = StillValues();
    v.voxelDimension = 40.0;
    for (bool quick : {false, true}) {
        Configuration::Set("cumulus-lighting-quick-and-dirty", quick ? "yes" : "no");
        // Light gone after 500 m of cloud (the quick model's attenuation).
        Configuration::Set("cumulus-lighting-quick-and-dirty-attenuation", "500");
        SeededRandom random(4);
        CumulusMediocrisCloud cloud(v);
        cloud.Create(600.0, 400.0, 600.0, random);
        for (int i = 0; i < cloud.GridX(); ++i)
            for (int k = 0; k < cloud.GridZ(); ++k)
                for (int j = 0; j < cloud.GridY(); ++j) cloud.SetCell(i, j, k, CumulusCloud::kCloudBit);
        // Light from +x.
        cloud.Relight(Vector3(1e5, 200, 0), Vector3(1, 0, 0), Vector3(1, 1, 1));
        const double east = cloud.ParticleAt(cloud.GridX() - 1, 5, 7).litColor.x;
        const double west = cloud.ParticleAt(0, 5, 7).litColor.x;
        EXPECT_GT(east, 3.0 * west) << (quick ? "quick" : "splatted");
        EXPECT_GT(east, 0.0);
    }
    Configuration::Clear();
}

TEST(PhaseFunctions, ValuesByName) {
    struct Case {
        const char* name;
        double c, expected;
    } cases[] = {{"isotropic", 0.3, 1.0},
                 {"anisotropic", 0.5, 1.1},
                 {"lambertian", 1.0, 3.14159265358979 * 8.3775804},
                 {"lambertian", -1.0, 0.0},
                 {"rayleigh", 0.0, 0.75},
                 {"henyey-greenstein", 1.0, 0.85 * 0.36 / 0.008 + 0.15 * 0.99 / 1.331},
                 {"no-such-name", -0.4, 1.0}};
    for (const Case& c : cases) {
        Configuration::Clear();
        Configuration::Set("phase-function", c.name);
        EXPECT_NEAR(PhaseFunction::FromConfiguration().Evaluate(c.c), c.expected, 1e-6) << c.name;
    }
    Configuration::Clear();
    EXPECT_EQ(PhaseFunction::FromConfiguration().kind, PhaseFunction::kLambertian);
}

TEST(SphereFiles, WrittenWithThePointAndReadWithTheThirdAxisUp) {
    ScopedCommaLocale comma;
    SeededRandom random(8);
    CumulusValues v = StillValues();
    v.voxelDimension = 12.5;
    CumulusMediocrisCloud cloud(v);
    cloud.Create(50.0, 25.0, 25.0, random);
    cloud.SetCell(1, 0, 1, CumulusCloud::kCloudBit);
    cloud.SetCell(3, 1, 0, CumulusCloud::kCloudBit);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tessarine-sphere-test";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "cloud.wrl").string();
    ASSERT_TRUE(cloud.WriteSphereFile(path));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("#VRML V2.0 utf8\n\nDEF Sphere1 Transform {\n  translation ", 0), 0u);
    EXPECT_NE(text.str().find("geometry Sphere { radius 12.500000 }"), std::string::npos);
    EXPECT_EQ(text.str().find("Sphere3"), std::string::npos);

    // Nested frames add up; the file's z is up.
    const std::string model = (folder / "model.wrl").string();
    {
        std::ofstream out(model);
        out << "#VRML V2.0 utf8\nDEF A Transform {\n  translation 10 20 30\n  children [\n"
               "    DEF B Transform {\n      translation 1 2 3\n      children [ Shape {\n"
               "        geometry Sphere { radius 5.5 }\n      } ]\n    }\n"
               "    Shape { geometry Sphere { radius 4 } }\n  ]\n}\n";
    }
    CumulusMediocrisCloud read(v);
    std::FILE* f = std::fopen(model.c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(read.ReadSphereFile(f));
    std::fclose(f);
    ASSERT_EQ(read.Particles().size(), 2u);
    // Centres (11, -33, 22) and (10, -30, 20) in the engine's axes, shifted so that
    // x and z are centred and the lowest centre sits at 0.
    EXPECT_DOUBLE_EQ(read.Particles()[0].offset.x, 0.5);
    EXPECT_DOUBLE_EQ(read.Particles()[0].offset.y, 0.0);
    EXPECT_DOUBLE_EQ(read.Particles()[0].offset.z, 1.0);
    EXPECT_DOUBLE_EQ(read.Particles()[1].offset.z, -1.0);
    EXPECT_DOUBLE_EQ(read.Particles()[1].offset.y, 3.0);
    EXPECT_DOUBLE_EQ(read.Particles()[0].radius, 5.5);
    EXPECT_DOUBLE_EQ(read.GetExtent().x, 1.0 + 8.0);
    EXPECT_EQ(read.VisibleCount(), 2);

    {
        std::ofstream out(model);
        out << "#VRML V2.0 utf8\nDEF A Transform { translation 1 2 3 }\n";
    }
    CumulusMediocrisCloud empty(v);
    f = std::fopen(model.c_str(), "r");
    EXPECT_FALSE(empty.ReadSphereFile(f));
    std::fclose(f);
    std::filesystem::remove_all(folder);
}

TEST(CloudLayers, FactoryCodesMakeTheirKinds) {
    struct Case {
        int code;
        bool made, infinite;
        const char* prefix;  // cumulus kinds
    } cases[] = {{0, true, false, nullptr},  {1, true, false, nullptr}, {2, true, true, nullptr},
                 {3, true, false, nullptr},  {4, true, false, "cumulus-mediocris"},
                 {5, true, false, "cumulus-congestus"}, {6, true, false, "cumulonimbus"},
                 {7, true, true, "cumulus-congestus"}, {8, true, true, "cumulus-mediocris"},
                 {9, false, false, nullptr}, {-1, false, false, nullptr}};
    for (const Case& c : cases) {
        std::unique_ptr<CloudLayer> layer = CreateCloudLayer(c.code);
        ASSERT_EQ(layer != nullptr, c.made) << c.code;
        if (!layer) continue;
        EXPECT_EQ(layer->IsInfinite(), c.infinite) << c.code;
        auto* cumulus = dynamic_cast<CumulusCloudLayer*>(layer.get());
        EXPECT_EQ(cumulus != nullptr, c.prefix != nullptr) << c.code;
        if (cumulus) {
            EXPECT_EQ(cumulus->GetKeyPrefix(), c.prefix);
        }
        if (c.code == 2 || c.code == 3) {
            EXPECT_NE(dynamic_cast<StratusCloudLayer*>(layer.get()), nullptr);
        }
    }
}

namespace {
void ConfigureCongestus(const char* distribution) {
    Configuration::Clear();
    const std::pair<const char*, const char*> keys[] = {
        {"cumulus-congestus-voxel-dimension", "100"},   {"cumulus-congestus-initial-vapor-probability", "0.6"},
        {"cumulus-congestus-transition-probability", "0.001"}, {"cumulus-congestus-vapor-probability", "0.02"},
        {"cumulus-congestus-extinction-probability", "0.05"},  {"cumulus-congestus-initial-evolve", "5"},
        {"cumulus-congestus-droplet-size", "0.000006"},  {"cumulus-congestus-droplets-per-cubic-cm", "500"},
        {"cumulus-congestus-albedo", "0.99"},           {"cumulus-congestus-generation-model", "plank-exponential"},
        {"cumulus-congestus-generation-alpha", "0.003"}, {"cumulus-congestus-generation-chi", "0.984"},
        {"cumulus-congestus-generation-beta", "0.5"},   {"cumulus-congestus-generation-nu", "1.0"},
        {"cumulus-congestus-generation-min-size", "600"}, {"cumulus-congestus-generation-max-size", "3000"},
        {"cumulus-congestus-generation-bandwidth", "300"}};
    for (const auto& k : keys) Configuration::Set(k.first, k.second);
    Configuration::Set("cumulus-congestus-distribution-model", distribution);
}

std::unique_ptr<CloudLayer> SeededCongestus(int code, RandomNumberGenerator& random) {
    std::unique_ptr<CloudLayer> layer = CreateCloudLayer(code);
    layer->SetBaseAltitude(1000);
    layer->SetThickness(500);
    layer->SetBaseLength(20000);
    layer->SetBaseWidth(30000);
    layer->SetDensity(0.5);
    CloudSeedContext context;
    context.random = &random;
    context.windVelocity = Vector3(8, 0, 0);
    layer->SeedClouds(context);
    return layer;
}
}  // namespace

TEST(CloudLayers, SeedingFillsTheBoxOrNothingWithoutAModel) {
    SeededRandom random(12);
    ConfigureCongestus("random-no-overlap");
    std::unique_ptr<CloudLayer> layer = SeededCongestus(5, random);
    ASSERT_GT(layer->GetCloudCount(), 50u);
    for (const auto& c : layer->GetClouds()) {
        const Vector3 p = c->GetBasePosition();
        EXPECT_LE(std::fabs(p.x) + c->GetExtent().x / 2.0, 15000.0 + 1e-6);
        EXPECT_LE(std::fabs(p.z) + c->GetExtent().z / 2.0, 10000.0 + 1e-6);
        EXPECT_GE(p.y, 1000.0);
        auto* cumulus = static_cast<CumulusCloud*>(c.get());
        EXPECT_EQ(cumulus->GetDrift().x, 8.0);
    }
    ConfigureCongestus("scattered");  // no such distribution model
    EXPECT_EQ(SeededCongestus(5, random)->GetCloudCount(), 0u);
    Configuration::Clear();
}

TEST(CloudLayers, InfiniteLayerFollowsTheCameraAndKeepsItsClouds) {
    SeededRandom random(13);
    ConfigureCongestus("random-no-overlap");
    std::unique_ptr<CloudLayer> layer = SeededCongestus(7, random);
    const std::size_t count = layer->GetCloudCount();
    ASSERT_GT(count, 50u);
    std::vector<Vector3> before;
    for (const auto& c : layer->GetClouds()) before.push_back(c->GetBasePosition());
    // One layer width east and two lengths north, then far away and back.
    for (const Vector3& camera : {Vector3(30000, 2, 0), Vector3(30000, 2, -40000), Vector3(1e6, 0, 3e5), Vector3(0, 0, 0)}) {
        layer->WrapAround(camera);
        EXPECT_EQ(layer->GetCloudCount(), count);
        EXPECT_EQ(layer->GetPositionX(), camera.x);
        EXPECT_EQ(layer->GetPositionZ(), camera.z);
        for (std::size_t i = 0; i < count; ++i) {
            const Vector3 p = layer->GetClouds()[i]->GetBasePosition();
            EXPECT_LE(std::fabs(p.x - camera.x), 15000.0 + 1e-6);
            EXPECT_LE(std::fabs(p.z - camera.z), 10000.0 + 1e-6);
            // Wrapped by whole layer sizes: the pattern of clouds is kept.
            const double kx = (p.x - before[i].x) / 30000.0, kz = (p.z - before[i].z) / 20000.0;
            EXPECT_NEAR(kx, std::round(kx), 1e-9);
            EXPECT_NEAR(kz, std::round(kz), 1e-9);
            EXPECT_EQ(p.y, before[i].y);
        }
    }
    // Back at the start every cloud is where it was.
    for (std::size_t i = 0; i < count; ++i) EXPECT_NEAR(layer->GetClouds()[i]->GetBasePosition().x, before[i].x, 1e-6);
    // The wind carries the whole layer.
    layer->Move(Vector3(100, 0, -50));
    EXPECT_NEAR(layer->GetClouds()[0]->GetBasePosition().x, before[0].x + 100, 1e-6);
    Configuration::Clear();
}

TEST(CloudLayers, RelightingKeepsToItsBudgetAfterTheFirstFrame) {
    SeededRandom random(14);
    ConfigureCongestus("random-no-overlap");
    std::unique_ptr<CloudLayer> layer = SeededCongestus(5, random);
    const int count = static_cast<int>(layer->GetCloudCount());
    ASSERT_GT(count, 10);
    Configuration::Set("cloud-relight-budget", "4");
    const Vector3 white(1, 1, 1);
    layer->UpdateClouds(Vector3(0, 1, 0), white, 0, 0.0, &random);
    EXPECT_EQ(layer->LastRelitCount(), count);  // the first frame lights everything
    layer->UpdateClouds(Vector3(0, 1, 0), white, 16, 0.016, &random);
    EXPECT_EQ(layer->LastRelitCount(), 0);  // nothing changed
    int frames = 0, total = 0;
    const Vector3 evening = Vector3(1, 0.3, 0).Normalized();
    do {
        layer->UpdateClouds(evening, white, 32 + 16 * frames, 0.016, &random);
        EXPECT_LE(layer->LastRelitCount(), 4);
        total += layer->LastRelitCount();
        ++frames;
    } while (layer->LastRelitCount() > 0 && frames < 1000);
    EXPECT_EQ(total, count);  // every cloud once, spread over the frames
    EXPECT_EQ(frames, (count + 3) / 4 + 1);
    // The relighting pass lights all at once.
    layer->RelightAll(Vector3(0, 1, 0), white);
    layer->UpdateClouds(Vector3(0, 1, 0), white, 5000, 0.016, &random);
    EXPECT_LE(layer->LastRelitCount(), 4);
    Configuration::Clear();
}

// Seeding only sizes and places the clouds; their cells, growth and first
// lighting come in the drawing passes after, each pass stopping at its
// deadline, and a cloud is drawn from the pass that lit it, fading in. Spread
// or all at once, the clouds grow the same.
TEST(CloudLayers, SeedingPlacesCloudsThatGrowAndShowOverTheFramesAfter) {
    ConfigureCongestus("random-no-overlap");
    SeededRandom spreadRandom(21), onceRandom(21);
    std::unique_ptr<CloudLayer> spread = SeededCongestus(5, spreadRandom);
    std::unique_ptr<CloudLayer> once = SeededCongestus(5, onceRandom);
    const std::size_t count = spread->GetCloudCount();
    ASSERT_GT(count, 10u);
    ASSERT_EQ(once->GetCloudCount(), count);
    for (const auto& c : spread->GetClouds()) {
        const auto& cumulus = static_cast<const CumulusCloud&>(*c);
        EXPECT_FALSE(cumulus.IsGrown());
        EXPECT_TRUE(cumulus.Particles().empty());
        EXPECT_EQ(cumulus.PendingSteps(), 5);
        EXPECT_GT(cumulus.GetExtent().x, cumulus.GridX() * cumulus.CellSize());
    }
    EXPECT_EQ(spread->PendingCount(), count);
    std::vector<SortedDrawable*> drawn;
    spread->CollectDrawables(drawn);
    EXPECT_TRUE(drawn.empty()) << "clouds shown before they are grown";

    const Vector3 up(0, 1, 0), white(1, 1, 1);
    using Clock = CloudLayer::Clock;
    // A pass whose deadline is already gone does no work.
    spread->UpdateClouds(up, white, 0, 0.0, &spreadRandom, Clock::now() - std::chrono::milliseconds(1));
    EXPECT_EQ(spread->PendingCount(), count);
    int frames = 0;
    std::size_t shownBefore = 0;
    while (spread->PendingCount() > 0 && frames < 100000) {
        spread->UpdateClouds(up, white, 16u * frames, 0.016, &spreadRandom, Clock::now() + std::chrono::microseconds(300));
        ++frames;
        drawn.clear();
        spread->CollectDrawables(drawn);
        ASSERT_GE(drawn.size(), shownBefore);
        shownBefore = drawn.size();
        for (SortedDrawable* d : drawn) {
            const auto* cumulus = static_cast<const CumulusCloud*>(d);
            ASSERT_TRUE(cumulus->IsGrown());
            ASSERT_FALSE(cumulus->ShapeChanged()) << "drawn before it was lit";
        }
    }
    ASSERT_EQ(spread->PendingCount(), 0u);
    EXPECT_GT(frames, 3) << "the preparation was not spread";
    // The cloud shown last is still fading in; a second later it is whole.
    EXPECT_LT(spread->GetClouds().back()->GetFade(), 1.0);
    EXPECT_FALSE(spread->IsReady());
    for (int i = 0; i < 70; ++i) spread->UpdateClouds(up, white, 100000, 0.016, &spreadRandom, Clock::now());
    EXPECT_EQ(spread->GetClouds().back()->GetFade(), 1.0);
    EXPECT_TRUE(spread->IsReady());

    // Without a deadline everything is prepared and shown whole in one pass.
    once->UpdateClouds(up, white, 0, 0.0, &onceRandom);
    EXPECT_TRUE(once->IsReady());
    EXPECT_EQ(once->LastRelitCount(), static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const auto& a = static_cast<const CumulusCloud&>(*spread->GetClouds()[i]);
        const auto& b = static_cast<const CumulusCloud&>(*once->GetClouds()[i]);
        EXPECT_EQ(a.VisibleCount(), b.VisibleCount()) << i;
        EXPECT_EQ(b.GetFade(), 1.0);
    }
    Configuration::Clear();
}

// A camera inside a stratus or cirrus deck sees the deck's own fog; under a
// stratus deck its ragged scud thins the fog out over "stratus-scud-thickness".
TEST(CloudLayers, DecksFogACameraInsideThemAndStratusScudBelow) {
    Configuration::Clear();
    Configuration::Set("stratus-fog-red", "0.5");
    Configuration::Set("stratus-fog-density", "0.04");
    Configuration::Set("stratus-scud-thickness", "200");
    Configuration::Set("cirrus-fog-red", "0.9");
    Configuration::Set("cirrus-fog-green", "0.8");
    Configuration::Set("cirrus-fog-blue", "0.95");
    Configuration::Set("cirrus-fog-density", "0.002");
    CloudSeedContext context;  // no drawer: the decks are made, never drawn
    std::unique_ptr<CloudLayer> stratus = CreateCloudLayer(3), cirrus = CreateCloudLayer(1);
    for (CloudLayer* layer : {stratus.get(), cirrus.get()}) {
        layer->SetBaseAltitude(2000);
        layer->SetThickness(300);
        layer->SetBaseWidth(10000);
        layer->SetBaseLength(10000);
        ASSERT_TRUE(layer->SeedClouds(context));
    }
    struct Case {
        const CloudLayer* layer;
        Vector3 camera;
        bool inside;
        double density;
        double red;
    } cases[] = {
        {stratus.get(), Vector3(0, 2100, 0), true, 0.04, 0.5},      // in the deck
        {stratus.get(), Vector3(4000, 2300, -4000), true, 0.04, 0.5},  // its top corner
        {stratus.get(), Vector3(0, 2000, 0), true, 0.04, 0.5},      // its base
        {stratus.get(), Vector3(0, 1950, 0), true, 0.03, 0.5},      // a quarter into the scud
        {stratus.get(), Vector3(0, 1850, 0), true, 0.01, 0.5},      // near the scud's lowest reach
        {stratus.get(), Vector3(0, 1790, 0), false, 0, 0},          // below the scud
        {stratus.get(), Vector3(0, 2301, 0), false, 0, 0},          // above the deck
        {stratus.get(), Vector3(5001, 2100, 0), false, 0, 0},       // beside it
        {cirrus.get(), Vector3(0, 2150, 0), true, 0.002, 0.9},
        {cirrus.get(), Vector3(0, 1990, 0), false, 0, 0},           // a cirrus deck has no scud
        {cirrus.get(), Vector3(0, 2400, 0), false, 0, 0},
    };
    for (const Case& c : cases) {
        double density = -1.0;
        Vector3 color;
        ASSERT_EQ(c.layer->GetFog(c.camera, density, color), c.inside) << c.camera.y;
        if (!c.inside) continue;
        EXPECT_NEAR(density, c.density, 1e-12) << c.camera.y;
        EXPECT_DOUBLE_EQ(color.x, c.red);
    }
    double density = 0.0;
    Vector3 color;
    ASSERT_TRUE(cirrus->GetFog(Vector3(0, 2150, 0), density, color));
    EXPECT_EQ(color, Vector3(0.9, 0.8, 0.95));
    // The cirrus deck takes its ice's extinction for its look.
    Configuration::Set("cirrus-extinction", "0.7");
    std::unique_ptr<CloudLayer> other = CreateCloudLayer(1);
    ASSERT_TRUE(other->SeedClouds(context));
    EXPECT_EQ(static_cast<const DeckCloud&>(*other->GetClouds()[0]).GetExtinction(), 0.7);
    Configuration::Clear();
}

TEST(CloudLayers, ExportWritesOneSphereFilePerCloudAndStateRoundTrips) {
    SeededRandom random(15);
    ConfigureCongestus("random-no-overlap");
    std::unique_ptr<CloudLayer> layer = SeededCongestus(5, random);
    ASSERT_GT(layer->GetCloudCount(), 2u);
    EXPECT_FALSE(layer->ExportClouds(""));
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tessarine-cloud-export";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(layer->ExportClouds(folder.string()));
    EXPECT_TRUE(std::filesystem::exists(folder / "000.wrl"));
    EXPECT_TRUE(std::filesystem::exists(folder / "002.wrl"));
    const std::string state = (folder / "layer.bin").string();
    ASSERT_TRUE(layer->SaveState(state));
    const Vector3 first = layer->GetClouds()[0]->GetBasePosition();
    layer->Move(Vector3(500, 0, 500));
    ASSERT_TRUE(layer->RestoreState(state));
    EXPECT_EQ(layer->GetClouds()[0]->GetBasePosition(), first);
    EXPECT_EQ(layer->GetPositionX(), 0.0);
    std::unique_ptr<CloudLayer> other = CreateCloudLayer(5);
    EXPECT_FALSE(other->RestoreState(state));  // another layer's clouds
    std::filesystem::remove_all(folder);
    Configuration::Clear();
}

TEST(CloudImposters, UsedWhenATexelCoversAPixelAndMadeAgainAfterAPixelsTurn) {
    const double pixel = 1.0 / 720.0;  // a view about 57 degrees high, 720 pixels
    struct Case {
        double angularSize;
        int dimension;
        bool wanted;
    } cases[] = {{128.0 / 720.0, 128, true}, {129.0 / 720.0, 128, false}, {0.01, 256, true}, {0.5, 256, false},
                 {0.01, 0, false}};
    for (const Case& c : cases) EXPECT_EQ(CloudImposter::Wanted(c.angularSize, c.dimension, pixel), c.wanted) << c.angularSize;

    BackendApi none;  // no back-end: the image is never made, the bookkeeping still runs
    CloudImposter imposter(none);
    const Vector3 first = Vector3(1, 0.2, 0).Normalized();
    EXPECT_TRUE(imposter.NeedsUpdate(first, pixel));  // no image yet
    imposter.Updated(first);
    EXPECT_FALSE(imposter.NeedsUpdate(first, pixel));
    const double turn = 0.5 * pixel;
    const Vector3 near(std::cos(turn) * first.x - std::sin(turn) * first.z, first.y,
                       std::sin(turn) * first.x + std::cos(turn) * first.z);
    EXPECT_FALSE(imposter.NeedsUpdate(near.Normalized(), pixel));
    const Vector3 far(std::cos(3 * turn) * first.x - std::sin(3 * turn) * first.z, first.y,
                      std::sin(3 * turn) * first.x + std::cos(3 * turn) * first.z);
    EXPECT_TRUE(imposter.NeedsUpdate(far.Normalized(), pixel));
    imposter.Force();
    EXPECT_TRUE(imposter.NeedsUpdate(first, pixel));
    EXPECT_EQ(imposter.Target(64), nullptr);
}

// A bolt lights its cloud from a point of its channel: the light of a source
// of radiant intensity I falls off as I / d², counted in full sunlight and
// held at a few times that next to the channel.
TEST(Lightning, ABoltLightsTheParticlesNearItMostUntilItEnds) {
    struct Case {
        double intensity, distance, nearest, share;
    } cases[] = {{1e10, 5000, 125, 0.4},   {1e10, 10000, 125, 0.1}, {1e10, 1000, 125, 4.0},
                 {1e6, 50, 125, 0.064},    {1e6, 500, 125, 0.004},  {0, 100, 125, 0.0},
                 {-1e10, 100, 125, 0.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(LightningIllumination::Share(c.intensity, c.distance, c.nearest), c.share, 1e-12) << c.intensity << " at " << c.distance;

    Configuration::Clear();
    CumulusValues values;
    values.voxelDimension = 250.0;
    values.dropletSize = 1e-5;
    values.dropletsPerCubicCm = 15;
    values.albedo = 0.95;
    auto owned = std::make_unique<CumulonimbusCloud>(values);
    CumulonimbusCloud& cloud = *owned;
    SeededRandom random(31);
    cloud.Create(5000.0, 3000.0, 5000.0, random);
    for (int i = 0; i < cloud.GridX(); ++i)
        for (int k = 0; k < cloud.GridZ(); ++k)
            for (int j = 0; j < cloud.GridY(); ++j) cloud.SetCell(i, j, k, CumulusCloud::kCloudBit);
    std::unique_ptr<CloudLayer> layer = CreateCloudLayer(6);
    layer->AddCloud(std::move(owned));
    const Vector3 up(0, 1, 0), white(1, 1, 1);
    layer->UpdateClouds(up, white, 0, 0.0, &random);  // shown and lit by the sun
    ASSERT_TRUE(layer->IsShown(0));

    // A bolt from the top of a column off the centre, at full strength.
    const Vector3 bolt(-1500.0, (cloud.GridY() - 1) * 250.0, 500.0);
    cloud.SetLightningLight(bolt, white, 1e10);
    EXPECT_TRUE(cloud.FlashRelightDue());
    EXPECT_EQ(cloud.GetFlash(), 0.0) << "lit before its particles were";
    Configuration::Set("cloud-relight-budget", "0");
    layer->UpdateClouds(up, white, 16, 0.016, &random);
    EXPECT_TRUE(cloud.FlashRelightDue()) << "relit beyond the budget";
    Configuration::Set("cloud-relight-budget", "1");
    layer->UpdateClouds(up, white, 32, 0.016, &random);
    EXPECT_FALSE(cloud.FlashRelightDue());
    EXPECT_EQ(layer->LastRelitCount(), 1);
    EXPECT_DOUBLE_EQ(cloud.GetFlash(), 1.0);

    // Nearer particles get more light, by the inverse square of the distance.
    const Vector3 light = CumulonimbusCloud::LightPoint(bolt);
    std::vector<std::pair<double, double>> byDistance;
    for (const CumulusCloud::Particle& p : cloud.Particles()) byDistance.emplace_back((p.offset - light).Length(), p.flashShare);
    std::sort(byDistance.begin(), byDistance.end());
    for (std::size_t n = 1; n < byDistance.size(); ++n) ASSERT_LE(byDistance[n].second, byDistance[n - 1].second);
    EXPECT_GT(byDistance.front().second, 10.0 * byDistance.back().second);
    EXPECT_NEAR(byDistance.back().second, 1e10 / (byDistance.back().first * byDistance.back().first) / 1000.0, 1e-12);

    // The flash follows the bolt's strength, and a new bolt waits for its own lighting.
    cloud.SetLightningLight(bolt, white, 0.5e10);
    layer->UpdateClouds(up, white, 48, 0.016, &random);
    EXPECT_DOUBLE_EQ(cloud.GetFlash(), 0.5);
    EXPECT_FALSE(cloud.FlashRelightDue());
    cloud.SetLightningLight(Vector3(1500.0, bolt.y, 0.0), white, 1e10);
    EXPECT_TRUE(cloud.FlashRelightDue());
    EXPECT_EQ(cloud.GetFlash(), 0.0);
    // It ends with the bolt, without an afterglow.
    cloud.SetLightningLight(Vector3(), white, 0.0);
    layer->UpdateClouds(up, white, 64, 0.016, &random);
    EXPECT_EQ(cloud.GetFlash(), 0.0);
    EXPECT_FALSE(cloud.FlashRelightDue());
    Configuration::Clear();
}

TEST(CloudLayers, AFlashLightsACloudAndDiesAway) {
    SeededRandom random(16);
    ConfigureCongestus("random-no-overlap");
    std::unique_ptr<CloudLayer> layer = SeededCongestus(5, random);
    ASSERT_GT(layer->GetCloudCount(), 0u);
    Cloud& cloud = *layer->GetClouds()[0];
    cloud.AddFlash(2.0);
    EXPECT_EQ(cloud.GetFlash(), 2.0);
    layer->UpdateClouds(Vector3(0, 1, 0), Vector3(1, 1, 1), 0, 0.05, &random);
    EXPECT_NEAR(cloud.GetFlash(), 2.0 * std::exp(-1.0), 1e-9);
    layer->UpdateClouds(Vector3(0, 1, 0), Vector3(1, 1, 1), 550, 0.5, &random);
    EXPECT_EQ(cloud.GetFlash(), 0.0);
    Configuration::Clear();
    // The storm layer's keys for rain, virga and lightning, with their defaults.
    Configuration::Set("cumulonimbus-virga-height", "2");
    auto storm = CreateCloudLayer(6);
    auto* cumulonimbus = dynamic_cast<CumulonimbusCloudLayer*>(storm.get());
    ASSERT_NE(cumulonimbus, nullptr);
    EXPECT_EQ(cumulonimbus->GetVirgaHeight(), 2.0);
    EXPECT_EQ(cumulonimbus->GetLightningDensity(), 0.1);
    EXPECT_EQ(cumulonimbus->GetRainTexture(), "none");
    EXPECT_TRUE(cumulonimbus->IlluminatesFromLightning());
    EXPECT_EQ(cumulonimbus->GetLightningLight(), 1e10);
    Configuration::Clear();
}

TEST(QuadBatches, ARunIsDrawnAgainWithoutUploadOnlyWhenItsCloudsMovedAlike) {
    const std::uint64_t a = 1, b = 2;
    using Source = QuadBatches::Source;
    const std::vector<Source> before = {{a, 3, Vector3(0, 1000, 0)}, {b, 7, Vector3(5000, 1200, -200)}};
    struct Case {
        const char* what;
        std::vector<Source> now;
        bool same;
        Vector3 shift;
    } cases[] = {
        {"still", before, true, Vector3()},
        {"carried by the wind", {{a, 3, Vector3(5, 1000, -3)}, {b, 7, Vector3(5005, 1200, -203)}}, true, Vector3(5, 0, -3)},
        {"one wrapped round", {{a, 3, Vector3(5, 1000, -3)}, {b, 7, Vector3(-24995, 1200, -203)}}, false, Vector3()},
        {"one re-sorted", {{a, 4, Vector3(0, 1000, 0)}, {b, 7, Vector3(5000, 1200, -200)}}, false, Vector3()},
        {"order changed", {before[1], before[0]}, false, Vector3()},
        {"one fewer", {before[0]}, false, Vector3()},
        {"none", {}, false, Vector3()},
    };
    for (const Case& c : cases) {
        Vector3 shift(9, 9, 9);
        EXPECT_EQ(QuadBatches::SameRun(before, c.now, shift), c.same) << c.what;
        if (c.same) {
            EXPECT_NEAR((shift - c.shift).Length(), 0.0, 1e-9) << c.what;
        }
    }
}

// After a weather change a new cloud can be made where a freed one lived: its
// quads must not be taken for the old cloud's buffer.
TEST(QuadBatches, ACloudMadeWhereAFreedOneLivedIsNotTakenForIt) {
    alignas(CumulusMediocrisCloud) unsigned char storage[sizeof(CumulusMediocrisCloud)];
    auto* first = new (storage) CumulusMediocrisCloud(CumulusValues());
    const QuadBatches::Source before = CloudDrawer::RunSourceOf(*first);
    first->~CumulusMediocrisCloud();
    auto* second = new (storage) CumulusMediocrisCloud(CumulusValues());
    const QuadBatches::Source now = CloudDrawer::RunSourceOf(*second);
    second->~CumulusMediocrisCloud();
    Vector3 shift;
    EXPECT_FALSE(QuadBatches::SameRun({before}, {now}, shift)) << "the new cloud would be drawn with the old one's quads";
}
