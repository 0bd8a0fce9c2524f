// Light records for the file tests: a sample with every field away from its
// default, and a field-by-field comparison so that a failure names the field
// that differs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "SceneRecords.h"

// Every field set, none to its default; `seed` varies the numbers.
inline SceneLight SampleLight(const std::string& name, float seed) {
    SceneLight light;
    light.name = name;
    light.on = false;
    light.type = kPointLight;
    light.intensity = 0.75f + seed;
    light.diffuse = {0.5f, 0.25f, 0.125f, 1};
    light.specular = {0.1f, 0.2f, 0.3f, 0.4f};
    light.position = {1, 2, 3 + seed};
    light.direction = {0, 0, -1};
    light.range = 5000;
    light.attenuationConstant = 1;
    light.attenuationLinear = 0.01f;
    light.attenuationQuadratic = 0.001f;
    light.spotInner = 0.3f;
    light.spotOuter = 0.6f;
    light.spotFalloff = 2;
    light.castShadows = false;
    light.defaultOn = true;
    light.defaultIntensity = 2 + seed;
    light.defaultDiffuse = {1, 0, 0, 1};
    light.defaultSpecular = {0, 1, 0, 1};
    return light;
}

inline void ExpectSameLightRecord(const SceneLight& e, const SceneLight& a) {
    EXPECT_EQ(e.name, a.name);
    EXPECT_EQ(e.on, a.on);
    EXPECT_EQ(e.type, a.type);
    EXPECT_EQ(e.intensity, a.intensity);
    EXPECT_EQ(e.diffuse, a.diffuse);
    EXPECT_EQ(e.specular, a.specular);
    EXPECT_EQ(e.position, a.position);
    EXPECT_EQ(e.direction, a.direction);
    EXPECT_EQ(e.range, a.range);
    EXPECT_EQ(e.attenuationConstant, a.attenuationConstant);
    EXPECT_EQ(e.attenuationLinear, a.attenuationLinear);
    EXPECT_EQ(e.attenuationQuadratic, a.attenuationQuadratic);
    EXPECT_EQ(e.spotInner, a.spotInner);
    EXPECT_EQ(e.spotOuter, a.spotOuter);
    EXPECT_EQ(e.spotFalloff, a.spotFalloff);
    EXPECT_EQ(e.castShadows, a.castShadows);
    EXPECT_EQ(e.defaultOn, a.defaultOn);
    EXPECT_EQ(e.defaultIntensity, a.defaultIntensity);
    EXPECT_EQ(e.defaultDiffuse, a.defaultDiffuse);
    EXPECT_EQ(e.defaultSpecular, a.defaultSpecular);
}
