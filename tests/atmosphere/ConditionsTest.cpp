/*
 * Tests AtmosphericConditions from the outside: default and configured location values, clamping
 * and clearing of precipitation, cloud layer handles, wind lookup by altitude and the drift it
 * gives layers in Advance, and the time and fade bookkeeping driven by an injected timer. The
 * constructor reads Configuration, so the location test clears it before and after. Cloud handles
 * come from one counter shared by every instance in the process, so the handle test checks only
 * relative steps between handles.
 */
#include "atmosphere/AtmosphericConditions.h"
#include "atmosphere/Configuration.h"

#include <gtest/gtest.h>

using namespace Welkin;

namespace {

// A timer whose reading moves only when the test sets now, so fade progress can be checked at
// exact millisecond points.
class SteppedTimer : public MillisecondTimer {
public:
    unsigned int GetMilliseconds() const override { return now; }
    unsigned int now = 0;
};

TEST(Conditions, DefaultsAndConfiguredLocation) {
    // Cleared first so that options left by another test don't change the defaults checked here.
    Configuration::Clear();
    AtmosphericConditions plain;
    EXPECT_EQ(plain.GetLocation().latitude, 30.0);
    EXPECT_EQ(plain.GetLocation().longitude, -122.0);
    EXPECT_EQ(plain.GetLocation().altitude, 100.0);
    EXPECT_EQ(plain.GetTurbidity(), 2.0);
    EXPECT_EQ(plain.GetVisibility(), 30000.0);

    // Only latitude and altitude are set, and longitude staying at -122 shows that unset keys keep
    // their defaults.
    SetConfigOption("default-latitude", "48.2");
    SetConfigOption("default-altitude", "500");
    AtmosphericConditions configured;
    EXPECT_EQ(configured.GetLocation().latitude, 48.2);
    EXPECT_EQ(configured.GetLocation().longitude, -122.0);
    EXPECT_EQ(configured.GetLocation().altitude, 500.0);
    Configuration::Clear();
}

TEST(Conditions, PrecipitationClampsAndClears) {
    AtmosphericConditions c;
    // 30 is brought down to 20 and -3 up to 0, and each type keeps its own entry.
    c.SetPrecipitation(kRain, 30.0);
    c.SetPrecipitation(kWetSnow, 5.0);
    c.SetPrecipitation(kSleet, -3.0);
    ASSERT_EQ(c.GetPrecipitation().size(), 3u);
    EXPECT_EQ(c.GetPrecipitation().at(kRain), 20.0);
    EXPECT_EQ(c.GetPrecipitation().at(kWetSnow), 5.0);
    EXPECT_EQ(c.GetPrecipitation().at(kSleet), 0.0);
    c.SetPrecipitation(kRain, 7.0);  // replaces
    EXPECT_EQ(c.GetPrecipitation().at(kRain), 7.0);

    // Types 0, 5 and -1 each empty the whole map rather than storing an entry.
    for (int clearing : {0, 5, -1}) {
        c.SetPrecipitation(kDrySnow, 1.0);
        ASSERT_FALSE(c.GetPrecipitation().empty());
        c.SetPrecipitation(clearing, 10.0);
        EXPECT_TRUE(c.GetPrecipitation().empty()) << "type " << clearing;
    }
}

TEST(Conditions, CloudLayerHandlesComeFromOneProcessWideCounter) {
    AtmosphericConditions a, b;
    const int h1 = a.AddCloudLayer(std::make_unique<CloudLayer>());
    const int h2 = b.AddCloudLayer(std::make_unique<CloudLayer>());
    const int h3 = a.AddCloudLayer(std::make_unique<CloudLayer>());
    EXPECT_GT(h1, 0);
    EXPECT_EQ(h2, h1 + 1);
    EXPECT_EQ(h3, h2 + 1);
    // A null layer gets handle 0 and is not stored, so the count stays at 2.
    EXPECT_EQ(a.AddCloudLayer(nullptr), 0);
    EXPECT_EQ(a.GetCloudLayers().size(), 2u);
    EXPECT_NE(a.GetCloudLayer(h3), nullptr);
    // h2 was given to b, so a does not find it.
    EXPECT_EQ(a.GetCloudLayer(h2), nullptr);
    a.RemoveAllCloudLayers();
    EXPECT_TRUE(a.GetCloudLayers().empty());
    // Handles are never reused after removal.
    EXPECT_EQ(a.AddCloudLayer(std::make_unique<CloudLayer>()), h3 + 1);
}

TEST(Conditions, WindVolumeBoundsAndLayerDrift) {
    AtmosphericConditions c;
    c.AddWindVolume(WindVolume(0, 499, 2, 0));
    c.AddWindVolume(WindVolume(499, 10000, 10, 90));
    double speed = -1, direction = -1;
    // Both volumes share the bound 499, and the lookup gives the first volume's speed there.
    c.GetWind(499, speed, direction);
    EXPECT_EQ(speed, 2.0);  // 499 is the top of the first volume, not inside the second
    c.GetWind(500, speed, direction);
    EXPECT_EQ(speed, 10.0);
    EXPECT_EQ(direction, 90.0);
    // 20000 lies in no volume, which gives zero speed and direction.
    c.GetWind(20000, speed, direction);
    EXPECT_EQ(speed, 0.0);
    EXPECT_EQ(direction, 0.0);

    auto layer = std::make_unique<CloudLayer>();
    layer->SetBaseAltitude(1000);
    CloudLayer* raw = layer.get();
    c.AddCloudLayer(std::move(layer));
    const Vector3 east(1, 0, 0), north(0, 0, -1);  // right-handed, y up
    c.Advance(0.0, east, north);
    EXPECT_EQ(raw->GetPositionX(), 0.0);
    // Direction 90 at speed 10 moves the layer along east: 10 × 2 = 20 on x and nothing on z.
    c.Advance(2.0, east, north);  // 10 m/s toward the east for 2 s
    EXPECT_NEAR(raw->GetPositionX(), 20.0, 1e-6);
    EXPECT_NEAR(raw->GetPositionZ(), 0.0, 1e-6);

    c.ClearWindVolumes();
    EXPECT_TRUE(c.GetWindVolumes().empty());
    // With no volumes the wind is zero, so the position stays at 20.
    c.Advance(2.0, east, north);
    EXPECT_NEAR(raw->GetPositionX(), 20.0, 1e-6);
}

TEST(Conditions, SetTimeRemembersTheTimerAndFadesUseIt) {
    SteppedTimer timer;
    AtmosphericConditions c;
    c.SetMillisecondTimer(&timer);
    timer.now = 1234;
    LocalTime t;
    t.hour = 7;
    c.SetTime(t);
    EXPECT_TRUE(c.TimeChanged());
    EXPECT_EQ(c.GetTimeSetMilliseconds(), 1234u);
    EXPECT_EQ(c.GetTime().hour, 7);
    // Recording the applied time is what makes TimeChanged false again.
    c.SetLastAppliedTime(c.GetTime());
    EXPECT_FALSE(c.TimeChanged());
    EXPECT_EQ(c.GetLastAppliedTime(), t);

    auto layer = std::make_unique<CloudLayer>();
    CloudLayer* raw = layer.get();
    c.AddCloudLayer(std::move(layer));
    // The fade lasts 1000 ms from 1234, so at 1734 the factor is 0.5, and at 2334, past its end,
    // it is 0 and the layer is disabled.
    raw->FadeOut(1000, timer.now);
    timer.now += 500;
    c.Advance(0.5, {1, 0, 0}, {0, 0, -1});
    EXPECT_NEAR(raw->GetFadeFactor(), 0.5, 1e-9);
    EXPECT_TRUE(raw->IsEnabled());
    timer.now += 600;
    c.Advance(0.6, {1, 0, 0}, {0, 0, -1});
    EXPECT_EQ(raw->GetFadeFactor(), 0.0);
    EXPECT_FALSE(raw->IsEnabled());

    // Passing nullptr leaves a timer other than the test's in place.
    c.SetMillisecondTimer(nullptr);  // back to the system clock
    EXPECT_NE(&c.GetMillisecondTimer(), &timer);
}

}  // namespace
