/*
 * Runs the Atmosphere facade against a test render back-end whose exported TestBackendState
 * records the calls made to it. The fixture moves into the module folder, gives each test its own
 * temp folder for a Welkin.config, and clears the shared Configuration store afterwards. The tests
 * cover Initialize's result codes, process-wide resources tied to instance lifetime, and matrix
 * hand-off at frame start. They also cover timer-driven cloud drift, ephemeris caching, light
 * queries in the host frame, haze, space fade and configured defaults.
 */
#include "atmosphere/Atmosphere.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/Ephemeris.h"
#include "atmosphere/ModuleRenderBackend.h"
#include "atmosphere/RandomNumberGenerator.h"
#include "atmosphere/Sky.h"

#include "TestBackendState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Welkin;

namespace {

// Has no trailing separator; the tests expect Initialize to add one.
const std::string kShippedResources = std::string(TESSARINE_SOURCE_DIR) + "/res/welkin";

// A timer the test advances by hand, so EndFrame sees exact elapsed times; it starts at 1000 ms.
class SteppedTimer : public MillisecondTimer {
public:
    unsigned int GetMilliseconds() const override { return now; }
    unsigned int now = 1000;
};

// Runs each test from the folder of the test back-end modules, as the program
// runs from the folder of the real one.
class AtmosphereTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        // Initialize looks for the back-end library in the working directory, so this must happen
        // before any Atmosphere is built; TearDown restores the previous directory.
        std::filesystem::current_path(WELKIN_TEST_MODULE_DIR);
        // The pid and test name keep each test's folder apart, so one test's Welkin.config never
        // shows up in another.
        temp = std::filesystem::temp_directory_path() /
               ("welkin-atmosphere-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(temp);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(temp);
        // Initialize loads options into a process-wide store, so clearing it keeps one test's
        // configuration out of the next.
        Configuration::Clear();
    }
    static TestBackendState* State() {
        // The static loads the OpenGL module once per run and keeps it loaded, so the state
        // pointer stays valid. Without the module, State returns null.
        static std::unique_ptr<ModuleRenderBackend> keep = ModuleRenderBackend::Load(ModuleRenderBackend::kOpenGL);
        // Calls the module's exported TestBackendState function to reach the record it keeps of
        // back-end calls.
        return keep ? static_cast<TestBackendState*>(reinterpret_cast<void* (*)()>(keep->Symbol("TestBackendState"))())
                    : nullptr;
    }
    std::filesystem::path previous, temp;
};

TEST_F(AtmosphereTest, InitializeReportsEachFailure) {
    {
        Atmosphere a;
        // Failure codes in turn: no config file in the folder, a config path that is a directory,
        // an unknown or absent back-end kind, and a back-end whose environment set-up fails.
        EXPECT_EQ(a.Initialize(0, temp.string(), true, nullptr), Atmosphere::kNoConfiguration);
        EXPECT_FALSE(a.IsInitialized());
    }
    {
        std::filesystem::create_directories(temp / "Welkin.config");
        Atmosphere a;
        EXPECT_EQ(a.Initialize(0, temp.string(), true, nullptr), Atmosphere::kConfigurationUnreadable);
    }
    for (int kind : {7, -1, 2}) {  // unknown kinds, and a kind whose library is absent
        Atmosphere a;
        EXPECT_EQ(a.Initialize(kind, kShippedResources, true, nullptr), Atmosphere::kBackendUnavailable) << kind;
        EXPECT_EQ(a.GetSky(), nullptr);
    }
    {
        Atmosphere a;  // kind 1 is the module whose SetEnvironment fails
        EXPECT_EQ(a.Initialize(1, kShippedResources, true, nullptr), Atmosphere::kEnvironmentFailed);
        EXPECT_FALSE(a.IsInitialized());
    }
    {
        Atmosphere a;
        // Success must run the back-end's environment set-up exactly once, with right-handedness
        // passed as 1 and the resource path given its separator.
        const int before = State()->environmentCalls;
        EXPECT_EQ(a.Initialize(0, kShippedResources, true, nullptr), Atmosphere::kOk);
        EXPECT_TRUE(a.IsInitialized());
        EXPECT_NE(a.GetSky(), nullptr);
        EXPECT_NE(a.GetEphemeris(), nullptr);
        EXPECT_EQ(State()->environmentCalls, before + 1);
        EXPECT_EQ(State()->rightHanded, 1);
        // The resource path gains its trailing separator.
        EXPECT_EQ(std::string(State()->resourcePath), kShippedResources + "/");
        EXPECT_EQ(Atmosphere::GetResourcePath(), kShippedResources + "/");
        // A successful Initialize makes this instance current; destroying it resets the current
        // atmosphere to null, as the check after the block shows.
        EXPECT_EQ(Atmosphere::GetCurrentAtmosphere(), &a);
    }
    EXPECT_EQ(Atmosphere::GetCurrentAtmosphere(), nullptr);
}

TEST_F(AtmosphereTest, ProcessWideResourcesLiveAsLongAsAnInstance) {
    {
        Atmosphere a;
        // The resource path belongs to the process: an instance without Initialize still sets the
        // default, and it is emptied once the last instance is gone.
        EXPECT_EQ(Atmosphere::GetResourcePath(), "./Resources/");
        {
            // Each atmosphere draws from a generator of its own: one's
            // weather never takes numbers from another's sequence.
            Atmosphere b;
            EXPECT_NE(&a.GetRandom(), &b.GetRandom());
            // Both generators get the same seed, then a draws an extra number, yet b's first draw
            // still equals a's first, so they share no sequence.
            a.SeedRandom(11), b.SeedRandom(11);
            const double first = a.GetRandom().UniformRandomDouble();
            a.GetRandom().UniformRandomDouble();
            EXPECT_EQ(b.GetRandom().UniformRandomDouble(), first);
        }
    }
    EXPECT_EQ(Atmosphere::GetResourcePath(), "");
    // So is the configuration store, once the last one that loaded it goes.
    {
        Atmosphere a;
        ASSERT_EQ(a.Initialize(0, kShippedResources, true, nullptr), Atmosphere::kOk);
        {
            Atmosphere b;
            ASSERT_EQ(b.Initialize(0, kShippedResources, true, nullptr), Atmosphere::kOk);
        }
        // Options from the shipped config survive b's destruction while a is alive, and are gone
        // once a is destroyed.
        EXPECT_GT(Configuration::Size(), 100u);
    }
    EXPECT_EQ(Configuration::Size(), 0u);
}

TEST_F(AtmosphereTest, FrameHandsTransposedMatricesAndRejectsNegativeSkyBox) {
    Atmosphere a;
    ASSERT_EQ(a.Initialize(0, kShippedResources, true, nullptr), 0);
    TestBackendState* s = State();
    double view[16], projection[16];
    for (int i = 0; i < 16; ++i) view[i] = i, projection[i] = 100 + i;
    a.SetCameraMatrix(view);
    const int contextsBefore = s->contextCalls;
    const int modelviewsBefore = s->modelviewCalls;
    // Only the camera matrix is set here: the frame starts and the context is made current, but
    // the model-view isn't pushed.
    EXPECT_TRUE(a.BeginFrame(true, false, 0.0));
    EXPECT_EQ(s->modelviewCalls, modelviewsBefore);  // only once both matrices are set
    EXPECT_EQ(s->contextCalls, contextsBefore + 1);
    a.SetProjectionMatrix(projection);

    // A negative sky-box value makes BeginFrame return false before any back-end call, as the
    // unchanged context count shows.
    EXPECT_FALSE(a.BeginFrame(true, false, -1.0));
    EXPECT_EQ(s->contextCalls, contextsBefore + 1);  // nothing was done

    EXPECT_TRUE(a.BeginFrame(true, false, 0.0));
    EXPECT_EQ(s->modelviewCalls, modelviewsBefore + 1);
    // The back-end receives transposes: host element (r, c) lands at c*4+r, so view[1], at row 0
    // and column 1, shows up as modelview[4].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(s->modelview[c * 4 + r], view[r * 4 + c]);
            EXPECT_EQ(s->projection[c * 4 + r], projection[r * 4 + c]);
        }
    EXPECT_TRUE(a.EndFrame(true, true));
    // EndFrame pushes the model-view a second time.
    EXPECT_EQ(s->modelviewCalls, modelviewsBefore + 2);
    // The back-end is made current with the context it handed out at set-up.
    ASSERT_NE(a.GetRenderContext(), nullptr);
    EXPECT_EQ(s->lastContext, a.GetRenderContext());
}

TEST_F(AtmosphereTest, EndFrameAdvancesByTheTimerFromZeroOnTheFirstFrame) {
    Atmosphere a;
    ASSERT_EQ(a.Initialize(0, kShippedResources, true, nullptr), 0);
    SteppedTimer timer;
    a.GetConditions().SetMillisecondTimer(&timer);
    auto layer = std::make_unique<CloudLayer>();
    layer->SetBaseAltitude(1000);
    CloudLayer* raw = layer.get();
    a.GetConditions().AddCloudLayer(std::move(layer));
    a.GetConditions().AddWindVolume(WindVolume(0, 5000, 10, 90));

    timer.now = 50000;
    EXPECT_TRUE(a.EndFrame());
    // The first EndFrame only records the timer reading, so elapsed time is 0 even at 50000 ms and
    // the cloud hasn't moved.
    EXPECT_EQ(a.GetLastElapsedSeconds(), 0.0);
    EXPECT_EQ(raw->GetPositionX(), 0.0);
    timer.now += 250;
    a.EndFrame();
    // The second frame measures from the first: 250 ms gives 0.25 s.
    EXPECT_DOUBLE_EQ(a.GetLastElapsedSeconds(), 0.25);
    EXPECT_NEAR(raw->GetPositionX(), 2.5, 1e-9);  // blown east, host +x
}

TEST_F(AtmosphereTest, BeginFrameRecomputesTheEphemerisOnlyForNewTimesAndPlaces) {
    Atmosphere a;
    ASSERT_EQ(a.Initialize(0, kShippedResources, true, nullptr), 0);
    LocalTime t;
    t.year = 2021, t.month = 6, t.day = 21, t.hour = 13, t.minutes = 0, t.timeZone = 2, t.dst = false;
    Location place;
    place.latitude = 46.2, place.longitude = 6.1, place.altitude = 400;
    a.GetConditions().SetLocation(place);
    a.GetConditions().SetTime(t);
    a.BeginFrame(true);
    // The count of ephemeris recomputations; setting the same time again and drawing two more
    // frames must leave it unchanged.
    const long count = a.GetEphemeris()->GetUpdateCount();
    a.GetConditions().SetTime(t);
    a.BeginFrame(true);
    a.BeginFrame(true);
    EXPECT_EQ(a.GetEphemeris()->GetUpdateCount(), count);
    t.minutes = 1;  // a running clock recomputes every frame
    a.GetConditions().SetTime(t);
    a.BeginFrame(true);
    EXPECT_EQ(a.GetEphemeris()->GetUpdateCount(), count + 1);
    EXPECT_EQ(a.GetConditions().GetLastAppliedTime(), t);

    // Light queries in the host frame: summer midday sun high in the south (+z).
    double x, y, z;
    // Positions are unit vectors in the host frame with y up; at midday near midsummer the sun is
    // high (y > 0.9) and to the south (+z).
    ASSERT_TRUE(a.GetSunPosition(x, y, z));
    EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 1.0, 1e-12);
    EXPECT_GT(y, 0.9);
    EXPECT_GT(z, 0.0);
    double dx, dy, dz;
    // With the sun up, the sun-or-moon query returns the sun's own direction.
    a.GetSunOrMoonPosition(dx, dy, dz);
    EXPECT_EQ(Vector3(dx, dy, dz), Vector3(x, y, z));
    double mx, my, mz;
    ASSERT_TRUE(a.GetMoonPosition(mx, my, mz));
    EXPECT_NEAR(std::sqrt(mx * mx + my * my + mz * mz), 1.0, 1e-12);
    double r, g, b;
    ASSERT_TRUE(a.GetSunOrMoonColor(r, g, b));
    EXPECT_GT(std::min({r, g, b}), 0.7);
    ASSERT_TRUE(a.GetAmbientColor(r, g, b));
    EXPECT_EQ(r, g);
    EXPECT_GT(g, 0.0);

    // Fog for clouds and precipitation: exp(-altitude / H) / visibility.
    a.GetConditions().SetVisibility(100000.0);
    a.BeginFrame(false);
    // Traced from the formula above: altitude 400 and visibility 100000 give
    // exp(-400/8435)/100000. BeginFrame(false) still refreshes the value.
    EXPECT_NEAR(a.GetFogDensity(), std::exp(-400.0 / 8435.0) / 100000.0, 1e-15);
    const Vector3 horizon = a.GetHorizonColor();
    EXPECT_GT(horizon.x + horizon.y + horizon.z, 0.5);
}

TEST_F(AtmosphereTest, HorizonColourFollowsTheViewHeading) {
    Atmosphere a;
    ASSERT_EQ(a.Initialize(0, kShippedResources, true, nullptr), 0);
    LocalTime t;  // equinox evening on the equator: the sun low in the west
    t.year = 2024, t.month = 3, t.day = 20, t.hour = 17, t.minutes = 45, t.timeZone = 0, t.dst = false;
    Location equator;
    equator.latitude = 0, equator.longitude = 0, equator.altitude = 0;
    a.GetConditions().SetLocation(equator);
    a.GetConditions().SetTime(t);
    // Row-vector view matrices: columns hold the camera's right, up and back axes.
    const double lookWest[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};
    const double lookEast[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    const double projection[16] = {1, 0, 0, 0, 0, 1.5, 0, 0, 0, 0, -1, -1, 0, 0, -2, 0};
    a.SetProjectionMatrix(projection);
    a.SetCameraMatrix(lookWest);
    a.BeginFrame(true);
    const Vector3 west = a.GetHorizonColor();
    a.SetCameraMatrix(lookEast);
    a.BeginFrame(true);
    const Vector3 east = a.GetHorizonColor();
    // The horizon colour depends on the view heading: facing the low western sun gives a higher
    // red-to-blue ratio than facing east.
    EXPECT_GT(west.x / west.z, east.x / east.z);  // toward the setting sun the horizon is warmer
    double x, y, z;
    a.GetSunPosition(x, y, z);
    EXPECT_LT(x, -0.9);  // west is host -x
    EXPECT_GT(y, 0.0);
}

TEST_F(AtmosphereTest, HazeRoundTripsThroughTheSky) {
    Atmosphere a;
    ASSERT_EQ(a.Initialize(0, kShippedResources, true, nullptr), 0);
    // The colour, depth and density go into the sky and come back from GetHaze without change.
    a.SetHaze(0.7, 0.8, 0.9, 5000.0, 0.0002);
    double r, g, b, depth, density;
    a.GetHaze(r, g, b, depth, density);
    EXPECT_EQ(r, 0.7);
    EXPECT_EQ(g, 0.8);
    EXPECT_EQ(b, 0.9);
    EXPECT_EQ(depth, 5000.0);
    EXPECT_EQ(density, 0.0002);
}

TEST_F(AtmosphereTest, SpaceFadeAndTopColourNormalisation) {
    std::ofstream(temp / "Welkin.config") << "atmosphere-height = 1000\nspace-lighting-fadeout = 0.5\n"
                                             "atmosphere-color-at-top-red = 2\natmosphere-color-at-top-green = -0.5\n"
                                             "atmosphere-color-at-top-blue = 1\n";
    Atmosphere a;
    ASSERT_EQ(a.Initialize(0, temp.string(), true, nullptr), 0);
    // Lift by 0.5, then divide by the largest, 2.5.
    EXPECT_NEAR(a.GetColorAtTop().x, 1.0, 1e-12);
    EXPECT_NEAR(a.GetColorAtTop().y, 0.0, 1e-12);
    EXPECT_NEAR(a.GetColorAtTop().z, 0.6, 1e-12);

    const Vector3 nearColor(0.2, 0.4, 0.6), farColor(1.0, 1.0, 1.0);
    Location place;
    place.altitude = 900;  // inside the atmosphere: no fade
    a.GetConditions().SetLocation(place);
    EXPECT_EQ(a.SpaceFade(nearColor, farColor), nearColor);
    place.altitude = 1250;  // t = (1500 - 1250) / 500 = 0.5
    a.GetConditions().SetLocation(place);
    // Halfway blend: x is (0.2 + 1) / 2 = 0.6 and z is (0.6 + 1) / 2 = 0.8.
    const Vector3 half = a.SpaceFade(nearColor, farColor);
    EXPECT_NEAR(half.x, 0.6, 1e-12);
    EXPECT_NEAR(half.z, 0.8, 1e-12);
    place.altitude = 5000;
    a.GetConditions().SetLocation(place);
    EXPECT_EQ(a.SpaceFade(nearColor, farColor), farColor);
    a.BeginFrame(true);
    double r, g, b;
    a.GetAmbientColor(r, g, b);
    EXPECT_EQ(r + g + b, 0.0);  // black in space
    a.GetSunOrMoonColor(r, g, b);
    // Above the fade, the light colour equals the normalised top colour (1, 0, 0.6).
    EXPECT_NEAR(r, 1.0, 1e-12);
    EXPECT_NEAR(b, 0.6, 1e-12);
}

TEST_F(AtmosphereTest, ConfiguredDefaultsReachTheConditions) {
    std::ofstream(temp / "Welkin.config") << "default-latitude = 12.5\ndefault-longitude = 99\ndefault-altitude = 7\n"
                                             "default-year = 1999\ndefault-turbidity = 4.5\n";
    Atmosphere a;
    // The path already ends in a separator, to check that Initialize doesn't append a second one.
    ASSERT_EQ(a.Initialize(0, temp.string() + "/", true, nullptr), 0);
    EXPECT_EQ(a.GetConditions().GetLocation().latitude, 12.5);
    EXPECT_EQ(a.GetConditions().GetLocation().longitude, 99.0);
    EXPECT_EQ(a.GetConditions().GetLocation().altitude, 7.0);
    EXPECT_EQ(a.GetConditions().GetTime().year, 1999);
    EXPECT_EQ(a.GetConditions().GetTurbidity(), 4.5);
    EXPECT_EQ(Atmosphere::GetResourcePath(), temp.string() + "/");  // no second separator
    a.BeginFrame(true);
    // The configured turbidity reaches the sky on the next BeginFrame.
    EXPECT_EQ(a.GetSky()->GetTurbidity(), 4.5);
    // Options set at run time are read by what is built afterwards.
    Atmosphere::SetConfigOption("default-month", "2");
    // A default-constructed LocalTime reads the store when it is built, so an option set now shows
    // in every later one.
    EXPECT_EQ(LocalTime().month, 2);
}

TEST_F(AtmosphereTest, UninitialisedAtmosphereAnswersSafely) {
    Atmosphere a;
    // Without Initialize, the frame calls do nothing and still return true; light queries return
    // false.
    EXPECT_TRUE(a.BeginFrame(true));
    EXPECT_TRUE(a.EndFrame());
    double x, y, z;
    EXPECT_FALSE(a.GetSunOrMoonPosition(x, y, z));
    // On failure the position falls back to straight up, (0, 1, 0).
    EXPECT_EQ(Vector3(x, y, z), Vector3(0, 1, 0));
    double r, g, b;
    EXPECT_FALSE(a.GetAmbientColor(r, g, b));
}

}  // namespace
