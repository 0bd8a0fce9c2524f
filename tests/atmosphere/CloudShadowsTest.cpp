// Cloud shadows on the ground: where a cloud's shadow falls for a high and a
// low sun, how dark it is, and that the maps follow the wind without being
// made again and spread their making over frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "atmosphere/CloudLayer.h"
#include "atmosphere/CloudShadowMap.h"
#include "atmosphere/CloudShadows.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/CreateCloudLayer.h"
#include "atmosphere/CumulusMediocrisCloud.h"
#include "atmosphere/DeckCloud.h"
#include "atmosphere/RandomNumberGenerator.h"

using namespace Welkin;

namespace {
constexpr double kPi = 3.14159265358979323846;

class HalfRandom : public RandomNumberGenerator {
public:
    float UniformRandomFloat() override { return 0.5f; }
    double UniformRandomDouble() override { return 0.5; }
    int UniformRandomIntRange(int start, int end) override { return (start + end) / 2; }
};

Vector3 SunAt(double elevationDegrees) {
    const double e = elevationDegrees * kPi / 180.0;
    return Vector3(std::cos(e), std::sin(e), 0.0);  // the sun stands to the east (+x)
}

// A box of cloud 400 m wide and deep, 200 m high, every cell shown, its base
// centred at `base`: a column through it holds five particles of about 40 m.
std::unique_ptr<CumulusCloud> SolidCloud(const Vector3& base) {
    CumulusValues v;
    v.voxelDimension = 40.0;
    v.dropletSize = 5e-6;
    v.dropletsPerCubicCm = 500.0;
    v.albedo = 0.9;
    auto cloud = std::make_unique<CumulusMediocrisCloud>(v);
    HalfRandom random;
    cloud->Create(400.0, 200.0, 400.0, random);
    for (int i = 0; i < cloud->GridX(); ++i)
        for (int j = 0; j < cloud->GridY(); ++j)
            for (int k = 0; k < cloud->GridZ(); ++k) cloud->SetCell(i, j, k, CumulusCloud::kCloudBit);
    cloud->SetPosition(base);
    return cloud;
}

struct Sky {
    std::unique_ptr<CloudLayer> layer = CreateCloudLayer(4);
    CloudShadows shadows;
    std::vector<const CloudLayer*> Layers() const { return {layer.get()}; }
    double Sunlight(const Vector3& p) const { return shadows.Sunlight(p, Layers()); }
    // The layer's drawing pass, which shows the clouds added (grown ones at once).
    void Show() { layer->UpdateClouds(Vector3(0, 1, 0), Vector3(1, 1, 1), 0, 0.0, nullptr); }
};
}  // namespace

TEST(CloudShadowMap, ASphereShadesTheGroundWhereTheSunCastsIt) {
    // A sphere 1000 m up: its shadow lies 1000 / tan(elevation) m from the
    // point under it, away from the sun, for a high and a low sun alike.
    for (double elevation : {90.0, 60.0, 30.0}) {
        SCOPED_TRACE(elevation);
        const Vector3 sun = SunAt(elevation).Normalized();
        const double shift = 1000.0 / std::tan(elevation * kPi / 180.0);
        CloudShadowMap map;
        map.Begin(256, sun, -shift, 0.0, 1024.0);
        map.Splat(Vector3(0, 1000, 0), 50.0, 2.0);
        EXPECT_EQ(map.OpticalDepth(Vector3(-shift, 0, 0)), 0.0) << "a map shows nothing before it is finished";
        map.Finish();
        EXPECT_NEAR(map.OpticalDepth(Vector3(-shift, 0, 0)), 2.0, 0.05) << "the middle of the shadow";
        // Beside the shadow, and under the sphere when the sun is low.
        EXPECT_EQ(map.OpticalDepth(Vector3(-shift, 0, 80)), 0.0);
        if (elevation < 60.0) {
            EXPECT_EQ(map.OpticalDepth(Vector3(0, 0, 0)), 0.0);
        }
        // A point up in the air reads the same shadow along the sun's ray.
        EXPECT_NEAR(map.OpticalDepth(Vector3(-shift, 0, 0) + sun * 300.0), map.OpticalDepth(Vector3(-shift, 0, 0)), 1e-9);
    }
}

TEST(CloudShadows, ACloudBetweenTheSunAndAPointDarkensItByTheDarkness) {
    Configuration::Clear();
    for (double elevation : {90.0, 30.0}) {
        SCOPED_TRACE(elevation);
        Sky sky;
        sky.layer->AddCloud(SolidCloud(Vector3(0, 1000, 0)));
        sky.Show();
        const Vector3 sun = SunAt(elevation);
        sky.shadows.Update(sky.Layers(), sun);
        ASSERT_EQ(sky.shadows.GetMapsFinished(), 1);
        // The middle of the cloud (1100 m up) shades the ground 1100 / tan(e) m
        // from the point under it, away from the sun.
        const double shift = 1100.0 / std::tan(elevation * kPi / 180.0);
        EXPECT_NEAR(sky.Sunlight(Vector3(-shift, 0, 0)), 0.5, 0.01);
        EXPECT_NEAR(sky.Sunlight(Vector3(-shift, 0, 1000)), 1.0, 1e-9) << "beside the shadow";
        if (elevation < 60.0) {
            EXPECT_NEAR(sky.Sunlight(Vector3(0, 0, 0)), 1.0, 1e-9) << "under the cloud, lit from the side";
        }
        // A fading layer shades less.
        sky.layer->SetFadeFactor(0.0);
        EXPECT_DOUBLE_EQ(sky.Sunlight(Vector3(-shift, 0, 0)), 1.0);
    }
}

TEST(CloudShadows, NoCloudsNoShadowAndTheDarknessKeyIsClamped) {
    struct Case {
        const char* value;
        double darkness;
    } cases[] = {{nullptr, 0.5}, {"0.3", 0.3}, {"-0.5", 0.0}, {"1.7", 1.0}, {"1", 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "absent");
        Configuration::Clear();
        if (c.value) Configuration::Set("shadow-map-darkness", c.value);
        Sky sky;
        sky.shadows.Update(sky.Layers(), SunAt(90));
        EXPECT_DOUBLE_EQ(sky.Sunlight(Vector3(0, 0, 0)), 1.0) << "an empty layer";
        EXPECT_DOUBLE_EQ(sky.shadows.Sunlight(Vector3(0, 0, 0), {}), 1.0) << "no layer";
        sky.layer->AddCloud(SolidCloud(Vector3(0, 1000, 0)));
        sky.Show();
        sky.shadows.Update(sky.Layers(), SunAt(90));
        EXPECT_DOUBLE_EQ(sky.shadows.GetDarkness(), c.darkness);
        const double light = sky.Sunlight(Vector3(0, 0, 0));
        EXPECT_NEAR(light, 1.0 - c.darkness, 0.01);
        EXPECT_GE(light, 1.0 - c.darkness);
        EXPECT_LE(light, 1.0);
    }
    Configuration::Clear();
}

TEST(CloudShadows, TheShadowDriftsWithTheWindAndAMapIsMadeOverFramesWithinItsBudget) {
    Configuration::Clear();
    Sky sky;
    sky.layer->AddCloud(SolidCloud(Vector3(0, 1000, 0)));
    sky.layer->AddCloud(SolidCloud(Vector3(3000, 1000, 0)));
    sky.Show();
    const int particles = 2 * 10 * 5 * 10;
    // A budget of 300 particles: the first cloud in the first frame, the
    // second in the next; meanwhile no map answers.
    sky.shadows.SetParticleBudget(300);
    sky.shadows.Update(sky.Layers(), SunAt(90));
    EXPECT_EQ(sky.shadows.GetLastSplatted(), particles / 2);
    EXPECT_TRUE(sky.shadows.IsBuilding());
    EXPECT_DOUBLE_EQ(sky.Sunlight(Vector3(0, 0, 0)), 1.0);
    sky.shadows.Update(sky.Layers(), SunAt(90));
    EXPECT_EQ(sky.shadows.GetMapsFinished(), 1);
    EXPECT_LT(sky.Sunlight(Vector3(0, 0, 0)), 0.51);
    EXPECT_LT(sky.Sunlight(Vector3(3000, 0, 0)), 0.51);

    // The wind carries the layer 1500 m east: the shadows go with it, and the
    // map is not made again for it.
    sky.layer->Move(Vector3(1500, 0, 0));
    sky.shadows.Update(sky.Layers(), SunAt(90));
    EXPECT_EQ(sky.shadows.GetLastSplatted(), 0);
    EXPECT_DOUBLE_EQ(sky.Sunlight(Vector3(0, 0, 0)), 1.0);
    EXPECT_LT(sky.Sunlight(Vector3(1500, 0, 0)), 0.51);
    EXPECT_LT(sky.Sunlight(Vector3(4500, 0, 0)), 0.51);

    // A still sun and still clouds cost nothing; a cloud moved on its own
    // (wrapped round an infinite layer) or a sun that moved the shadows
    // brings a new map.
    sky.shadows.SetParticleBudget(0);
    sky.shadows.Update(sky.Layers(), SunAt(90));
    EXPECT_EQ(sky.shadows.GetMapsFinished(), 1);
    sky.layer->GetClouds()[1]->SetPosition(Vector3(-6000, 1000, 0));
    sky.shadows.Update(sky.Layers(), SunAt(90));
    EXPECT_EQ(sky.shadows.GetMapsFinished(), 2);
    EXPECT_LT(sky.Sunlight(Vector3(-6000, 0, 0)), 0.51);
    EXPECT_DOUBLE_EQ(sky.Sunlight(Vector3(4500, 0, 0)), 1.0);
    sky.shadows.Update(sky.Layers(), SunAt(89.99));
    EXPECT_EQ(sky.shadows.GetMapsFinished(), 2) << "a turn that moves no shadow by half a texel";
    sky.shadows.Update(sky.Layers(), SunAt(80));
    EXPECT_EQ(sky.shadows.GetMapsFinished(), 3);
    EXPECT_LT(sky.Sunlight(CloudShadowMap::AlongSunToGround(Vector3(-6000, 1100, 0), SunAt(80))), 0.51);
    // The layer seeded anew: the old shadows go at once, before the new map
    // is made (one cloud of the budget per frame).
    sky.shadows.SetParticleBudget(1);
    sky.layer->RemoveAllClouds();
    sky.layer->AddCloud(SolidCloud(Vector3(9000, 1000, 0)));
    sky.layer->AddCloud(SolidCloud(Vector3(12000, 1000, 0)));
    sky.Show();
    sky.shadows.Update(sky.Layers(), SunAt(80));
    const Vector3 oldShadow = CloudShadowMap::AlongSunToGround(Vector3(-6000, 1100, 0), SunAt(80));
    EXPECT_DOUBLE_EQ(sky.Sunlight(oldShadow), 1.0);
    sky.shadows.Update(sky.Layers(), SunAt(80));
    EXPECT_EQ(sky.shadows.GetMapsFinished(), 4);
    // The sun at the horizon: no shadow map is kept.
    sky.shadows.Update(sky.Layers(), SunAt(1));
    EXPECT_DOUBLE_EQ(sky.Sunlight(Vector3(-6000, 0, 0)), 1.0);
}

TEST(CloudShadows, AStratusDeckShadesEvenlyByWhatItHoldsBackAndCirrusNotAtAll) {
    Configuration::Clear();
    struct Case {
        DeckCloud::Shading shading;
        double density, share, sunlight;
    } cases[] = {
        // A stratus deck lets its transmission through: 0.8 x (1 - 0.25) covered.
        {DeckCloud::kStratus, 0.8, 0.25, 1.0 - 0.5 * 0.6},
        // A cirrus veil casts no shadow.
        {DeckCloud::kCirrus, 1.0, 0.9, 1.0},
    };
    for (const Case& c : cases) {
        Sky sky;
        auto deck = std::make_unique<DeckCloud>(c.shading, "deck.tga", 10);
        deck->SetSize(4000, 4000, 100);
        deck->Place(Vector3(0, 2000, 0));
        deck->SetDensity(c.density);
        deck->SetLightShare(c.share);
        sky.layer->AddCloud(std::move(deck));
        sky.Show();
        sky.shadows.Update(sky.Layers(), SunAt(45));
        // The ray toward the sun climbs 2050 m to the deck's middle and meets
        // it 2050 m east of the point: the deck shades the ground from 4050 m
        // to 50 m west of its centre.
        for (double x : {-2050.0, -100.0, -4000.0}) EXPECT_NEAR(sky.Sunlight(Vector3(x, 0, 0)), c.sunlight, 1e-9) << x;
        if (c.shading == DeckCloud::kCirrus) continue;
        for (double x : {0.0, -4100.0}) EXPECT_DOUBLE_EQ(sky.Sunlight(Vector3(x, 0, 0)), 1.0) << x;
        EXPECT_DOUBLE_EQ(sky.Sunlight(Vector3(-2050, 0, 2500)), 1.0) << "beside the deck";
    }
}

TEST(CloudShadows, ACloudStillBeingPreparedCastsNoShadowUntilItIsShown) {
    Configuration::Clear();
    Sky sky;
    sky.layer->AddCloud(SolidCloud(Vector3(0, 1000, 0)));
    // Built, its growth steps still to come: solid now, but not in the sky yet.
    auto waiting = SolidCloud(Vector3(5000, 1000, 0));
    HalfRandom random;
    waiting->DeferGrowth(2);
    ASSERT_FALSE(waiting->GrowTowardReady(random));
    for (int i = 0; i < waiting->GridX(); ++i)
        for (int j = 0; j < waiting->GridY(); ++j)
            for (int k = 0; k < waiting->GridZ(); ++k) waiting->SetCell(i, j, k, CumulusCloud::kCloudBit);
    ASSERT_GT(waiting->VisibleCount(), 0);
    sky.layer->AddCloud(std::move(waiting));
    sky.Show();
    ASSERT_TRUE(sky.layer->IsShown(0));
    ASSERT_FALSE(sky.layer->IsShown(1));
    sky.shadows.Update(sky.Layers(), SunAt(90));
    EXPECT_EQ(sky.shadows.GetLastSplatted(), 10 * 5 * 10) << "only the shown cloud's particles";
    EXPECT_LT(sky.Sunlight(Vector3(0, 0, 0)), 0.51);
    EXPECT_DOUBLE_EQ(sky.Sunlight(Vector3(5000, 0, 0)), 1.0) << "a shadow from a cloud not shown";

    // Grown and shown: a new map takes it in.
    sky.layer->FinishPreparation(random);
    sky.Show();
    ASSERT_TRUE(sky.layer->IsShown(1));
    sky.shadows.Update(sky.Layers(), SunAt(90));
    EXPECT_EQ(sky.shadows.GetMapsFinished(), 2);
    EXPECT_GT(sky.shadows.GetLastSplatted(), 10 * 5 * 10);
}
