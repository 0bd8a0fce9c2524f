// Field-by-field comparison of two light records, so that a failure names the
// field that differs.
#pragma once

#include <gtest/gtest.h>

#include "SceneRecords.h"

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
