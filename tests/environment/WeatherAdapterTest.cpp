// The weather types as the simulated sky receives them: every layer with its
// five values, the haze, the two wind volumes and the precipitation, through
// a factory that makes plain layers and records what it was asked.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BackgroundSetting.h"
#include "CloudLayerFactory.h"
#include "WeatherAdapter.h"
#include "WeatherRecipe.h"
#include "atmosphere/Atmosphere.h"
#include "atmosphere/CloudLayer.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/CumulonimbusCloudLayer.h"

namespace {
// Makes a plain Welkin::CloudLayer for any kind code. It records, in call order, each kind asked
// for and each PrepareLayer argument, and counts the seed calls, so the test can match them to the
// layers without needing the cloud configuration.
class RecordingFactory : public CloudLayerFactory {
public:
    std::unique_ptr<Welkin::CloudLayer> CreateLayer(int kind) override {
        kinds.push_back(kind);
        return std::make_unique<Welkin::CloudLayer>();
    }
    void PrepareLayer(Welkin::CloudLayer&, int argument) override { prepared.push_back(argument); }
    void SeedClouds(Welkin::CloudLayer&, Welkin::Atmosphere&) override { ++seeded; }
    std::vector<int> kinds, prepared;
    int seeded = 0;
};

// One expected layer: the kind code the factory receives, then base altitude, thickness, base
// length (z), base width (x), density and opacity factor.
struct Layer {
    int kind;
    double altitude, thickness, z, x, density, opacity;
};

// A weather type name, its layers in the order the conditions list them, the haze depth returned,
// and the precipitation as a map from type code to rate.
struct Case {
    const char* type;
    std::vector<Layer> layers;
    double hazeDepth;  // with the row's own depth of 100000 m in bad weather
    std::map<int, double> precipitation;
};

// Shared by Cloudy2, Rain and Snow: a kind 3 deck 100 m thick at 2000 m over 300 km square, and a
// kind 7 layer 1000 m thick at 500 m.
const std::vector<Layer> kOvercast = {{3, 2000, 100, 300000, 300000, 0.85, 1},
                                      {7, 500, 1000, 30000, 30000, 0.5, 1}};
}  // namespace

// Types from Cloudy2 on return the row's haze depth, and clearer ones return 0. Rain and Storm
// give precipitation code 1 and Snow gives code 2, each at 20. Texture and unknown names give no
// layers and no precipitation, but still get both wind volumes.
TEST(WeatherAdapter, EveryWeatherTypeGetsItsLayersHazeWindAndPrecipitation) {
    const std::vector<Case> cases = {
        {"ClearSky", {}, 0, {}},
        {"Fine1", {{1, 8000, 0, 200000, 200000, 1.0, 1.0}}, 0, {}},
        {"Fine2", {{1, 8000, 0, 200000, 200000, 1.0, 1.0}, {8, 1000, 500, 30000, 30000, 0.15, 1}}, 0, {}},
        {"Cloudy1", {{3, 2500, 0, 300000, 300000, 0.6, 1}, {7, 1000, 500, 30000, 30000, 0.5, 1}}, 0, {}},
        {"Cloudy2", kOvercast, 12345, {}},
        {"Rain", kOvercast, 12345, {{1, 20.0}}},   // 30 asked, the sky keeps at most 20
        {"Snow", kOvercast, 12345, {{2, 20.0}}},
        {"Storm", {{5, 2000, 500, 30000, 30000, 0.85, 1}, {6, 1000, 500, 30000, 30000, 0.85, 1}}, 12345, {{1, 20.0}}},
        {"Texture", {}, 0, {}},
        {"NoSuchWeather", {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Welkin::Atmosphere atmosphere;
        RecordingFactory factory;
        BackgroundSetting row;
        row.type = c.type;
        row.windSpeed = 40;
        // 12345 marks where the returned depth came from: the row, not the type.
        row.hazeDepth = 12345;
        // What an earlier weather left is replaced.
        atmosphere.GetConditions().SetPrecipitation(4, 5);
        // A stale layer and precipitation 4 at 5 are left here, so the size and map checks below
        // fail unless ApplyWeather replaces them.
        atmosphere.GetConditions().AddCloudLayer(std::make_unique<Welkin::CloudLayer>());

        const HazeValues haze = ApplyWeather(atmosphere, row, factory);
        EXPECT_DOUBLE_EQ(haze.depth, c.hazeDepth);
        // The haze colour (0.8 grey) and density (0.001) are the same for every type; only the
        // depth varies.
        EXPECT_DOUBLE_EQ(haze.r, 0.8);
        EXPECT_DOUBLE_EQ(haze.g, 0.8);
        EXPECT_DOUBLE_EQ(haze.b, 0.8);
        EXPECT_DOUBLE_EQ(haze.density, 0.001);

        const Welkin::AtmosphericConditions& conditions = atmosphere.GetConditions();
        ASSERT_EQ(conditions.GetCloudLayers().size(), c.layers.size());
        std::size_t i = 0;
        // Layers are visited in the conditions' handle order and matched to factory.kinds by
        // index, so creation order must equal that order. Every layer is centred at x = z = 0.
        for (const auto& [handle, layer] : conditions.GetCloudLayers()) {
            const Layer& want = c.layers[i];
            EXPECT_EQ(factory.kinds[i], want.kind) << "layer " << i;
            EXPECT_DOUBLE_EQ(layer->GetBaseAltitude(), want.altitude);
            EXPECT_DOUBLE_EQ(layer->GetThickness(), want.thickness);
            EXPECT_DOUBLE_EQ(layer->GetBaseLength(), want.z);
            EXPECT_DOUBLE_EQ(layer->GetBaseWidth(), want.x);
            EXPECT_DOUBLE_EQ(layer->GetDensity(), want.density);
            EXPECT_DOUBLE_EQ(layer->GetOpacityFactor(), want.opacity);
            EXPECT_DOUBLE_EQ(layer->GetPositionX(), 0);
            EXPECT_DOUBLE_EQ(layer->GetPositionZ(), 0);
            ++i;
        }
        // Each layer is prepared once with argument 0 and seeded once.
        EXPECT_EQ(factory.prepared, std::vector<int>(c.layers.size(), 0));
        EXPECT_EQ(factory.seeded, static_cast<int>(c.layers.size()));
        EXPECT_EQ(conditions.GetPrecipitation(), c.precipitation);

        // The volume from 499 m to 10000 m takes the row's speed. The one below 499 m takes a
        // quarter of it: 40 gives 10, and in the next test 100 gives 25.
        const std::vector<Welkin::WindVolume>& wind = conditions.GetWindVolumes();
        ASSERT_EQ(wind.size(), 2u);
        EXPECT_DOUBLE_EQ(wind[0].minAltitude, 499);
        EXPECT_DOUBLE_EQ(wind[0].maxAltitude, 10000);
        EXPECT_DOUBLE_EQ(wind[0].windSpeed, 40);
        EXPECT_DOUBLE_EQ(wind[0].direction, 90);
        EXPECT_DOUBLE_EQ(wind[1].minAltitude, -10000);
        EXPECT_DOUBLE_EQ(wind[1].maxAltitude, 499);
        EXPECT_DOUBLE_EQ(wind[1].windSpeed, 10);
        EXPECT_DOUBLE_EQ(wind[1].direction, 90);
    }
}

TEST(WeatherAdapter, TheWindAloneLeavesTheCloudsAndClearingLeavesNothing) {
    Welkin::Atmosphere atmosphere;
    RecordingFactory factory;
    BackgroundSetting storm = FindBackgroundSetting(MakeDefaultBackgroundSettings(), "Storm");
    ApplyWeather(atmosphere, storm, factory);
    const auto& layers = atmosphere.GetConditions().GetCloudLayers();
    ASSERT_EQ(layers.size(), 2u);
    // Keeping the first handle shows whether ApplyWind rebuilt the layers rather than kept them.
    const int firstHandle = layers.begin()->first;

    ApplyWind(atmosphere, 100);
    // layers is a reference to the live map, so these checks see the state after each call.
    EXPECT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers.begin()->first, firstHandle) << "the clouds were made anew";
    EXPECT_EQ(factory.seeded, 2);
    ASSERT_EQ(atmosphere.GetConditions().GetWindVolumes().size(), 2u);
    EXPECT_DOUBLE_EQ(atmosphere.GetConditions().GetWindVolumes()[0].windSpeed, 100);
    EXPECT_DOUBLE_EQ(atmosphere.GetConditions().GetWindVolumes()[1].windSpeed, 25);

    // Storm → clear sky: no layer, no rain, haze depth back to 0.
    const HazeValues haze = ApplyWeather(atmosphere, FindBackgroundSetting(MakeDefaultBackgroundSettings(), "ClearSky"),
                                         factory);
    // Applying ClearSky empties the layers and precipitation but, as the first test shows, still
    // sets two wind volumes.
    EXPECT_TRUE(layers.empty());
    EXPECT_TRUE(atmosphere.GetConditions().GetPrecipitation().empty());
    EXPECT_DOUBLE_EQ(haze.depth, 0);

    ApplyWeather(atmosphere, storm, factory);
    const HazeValues cleared = ClearWeather(atmosphere);
    EXPECT_TRUE(layers.empty());
    // ClearWeather, unlike ClearSky, also removes the wind volumes.
    EXPECT_TRUE(atmosphere.GetConditions().GetWindVolumes().empty());
    EXPECT_TRUE(atmosphere.GetConditions().GetPrecipitation().empty());
    EXPECT_DOUBLE_EQ(cleared.depth, 0);
}

// The program's own factory needs the loaded cloud configuration. It turns the Storm row's kind 6
// layer into a CumulonimbusCloudLayer based at 1000 m.
TEST(WeatherAdapter, TheProgramsOwnFactoryGivesTheStormCloudsTheirThunderstorms) {
    // The shipped cloud keys: without them a cumulus layer has no cell size to grow clouds with.
    ASSERT_EQ(Welkin::Configuration::Load(std::string(TESSARINE_SOURCE_DIR) + "/res/welkin/Welkin.config"),
              Welkin::Configuration::kLoaded);
    Welkin::Atmosphere atmosphere;
    CloudLayerFactory factory;
    ApplyWeather(atmosphere, FindBackgroundSetting(MakeDefaultBackgroundSettings(), "Storm"), factory);
    ASSERT_EQ(atmosphere.GetConditions().GetCloudLayers().size(), 2u);
    const Welkin::CumulonimbusCloudLayer* storm = nullptr;
    // The cumulonimbus layer is found by type, so its place among the handles does not matter.
    for (const auto& entry : atmosphere.GetConditions().GetCloudLayers())
        if (auto* layer = dynamic_cast<const Welkin::CumulonimbusCloudLayer*>(entry.second.get())) storm = layer;
    ASSERT_NE(storm, nullptr) << "code 6 makes the cumulonimbus layer";
    EXPECT_DOUBLE_EQ(storm->GetBaseAltitude(), 1000);
    EXPECT_GT(storm->GetCloudCount(), 0u);
    // The clouds grow, and get their storms, in the frames after the switch.
    atmosphere.FinishCloudPreparation();
    // Thunderstorms exist only after preparation is finished, one per cloud of the layer.
    EXPECT_EQ(atmosphere.GetThunderstormCount(), storm->GetCloudCount()) << "one storm per cumulonimbus cloud";
    EXPECT_EQ(atmosphere.GetConditions().GetPrecipitation().size(), 1u);
    // Rain keeps two layers but no cumulonimbus, so the thunderstorm count must drop to 0.
    ApplyWeather(atmosphere, FindBackgroundSetting(MakeDefaultBackgroundSettings(), "Rain"), factory);
    EXPECT_EQ(atmosphere.GetConditions().GetCloudLayers().size(), 2u) << "the overcast deck and congestus";
    EXPECT_EQ(atmosphere.GetThunderstormCount(), 0u) << "the storms go with their clouds";
    ClearWeather(atmosphere);
    // Clear undoes the Load above, so other tests do not start with the loaded keys.
    Welkin::Configuration::Clear();
}
