/*
 * Checks that a view preset built from the document's state copies the camera, speed, eye height,
 * time, location, sun azimuth, object set and lights. It also checks that the preset is marked as
 * user-made. The lights are copied by value, so the preset is unaffected by later changes and
 * holds no run-time engine lights.
 */
#include <gtest/gtest.h>

#include "MakeViewPreset.h"

TEST(MakeViewPreset, CopiesTheDocumentStateWhetherOrNotTheSunIsRecorded) {
    std::vector<SceneLight> lights(2);
    lights[0].name = "MainLight";
    lights[1].name = "Lamp";
    lights[1].intensity = 0.5f;
    lights[1].engineLights.push_back(nullptr);  // run-time state stays with the set

    ViewPresetSource source;
    source.cameraPosition = {1, 2, 3};
    source.cameraOrientation = {0.8f, 0, 0.6f, 0};
    source.fieldOfView = 0.9f;
    source.speedLevel = -2;
    source.eyeHeight = 150;
    source.time = 2455013.5416666665;
    source.observerLatitude = 35.4f;
    source.observerLongitude = 139.46f;
    source.sunAzimuth = 0.3f;
    source.currentObjectSet = 1;
    source.currentLights = &lights;

    // The sun switch changes only the preset's recordSun flag; every other field is copied either
    // way.
    for (bool recordSun : {false, true}) {
        const auto preset = MakeViewPreset(source, "View 1", recordSun);
        EXPECT_EQ(kViewPresetType, preset->type);
        EXPECT_TRUE(preset->userCreated);
        EXPECT_FALSE(preset->noCamera);
        EXPECT_EQ("View 1", preset->name);
        EXPECT_EQ(recordSun, preset->recordSun);
        EXPECT_EQ(source.cameraPosition, preset->position);
        EXPECT_EQ(source.cameraOrientation, preset->orientation);
        EXPECT_EQ(0.9f, preset->fieldOfView);
        EXPECT_EQ(-2, preset->speedLevel);
        EXPECT_EQ(150, preset->eyeHeight);
        EXPECT_EQ(source.time, preset->sunTime);
        // Latitude and longitude are widened from float to double, so the expected values go
        // through the same widening.
        EXPECT_EQ(static_cast<double>(35.4f), preset->latitude);
        EXPECT_EQ(static_cast<double>(139.46f), preset->longitude);
        EXPECT_EQ(0.3f, preset->sunAzimuth);
        EXPECT_EQ(1, preset->objectSet);
        ASSERT_EQ(2u, preset->lights.size());
        EXPECT_EQ("Lamp", preset->lights[1].name);
        EXPECT_EQ(0.5f, preset->lights[1].intensity);
        // The copied light has no engine lights even though the source light had one.
        EXPECT_TRUE(preset->lights[1].engineLights.empty());
    }
    // The preset holds a copy: later changes of the set do not reach it.
    const auto preset = MakeViewPreset(source, "Copy", false);
    lights[1].intensity = 1;
    EXPECT_EQ(0.5f, preset->lights[1].intensity);
}

// A default source has no current light list, which gives an empty light list and object set -1.
TEST(MakeViewPreset, WithoutACurrentSetTheLightListIsEmpty) {
    ViewPresetSource source;
    const auto preset = MakeViewPreset(source, "", false);
    EXPECT_TRUE(preset->lights.empty());
    EXPECT_EQ(-1, preset->objectSet);
}
