/*
 * Checks the preset city table against fixed entries and its overall shape. It also checks the
 * lookup that maps a stored location back to a table index. The lookup returns the first entry
 * within a hundredth of a degree, so where entries share a location, table order decides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "PresetCities.h"

TEST(PresetCities, TableHoldsTheCitiesInListOrder) {
    ASSERT_EQ(kPresetCities.size(), 161u);
    struct Case {
        int index;
        const char* name;
        double latitude, longitude;
    } cases[] = {
        {0, "北海道 札幌市", 43.04, 141.21},
        {39, "東京都 新宿区", 35.41, 139.41},
        {40, "東京都 江戸川区", 35.39, 139.07},
        {96, "兵庫県 神戸市", 34.41, 135.12},
        {159, "沖縄県 那覇市", 26.13, 127.41},
        {160, "沖縄県 石垣市", 24.20, 124.69},
    };
    for (const Case& c : cases) {
        const PresetCity& city = kPresetCities[static_cast<std::size_t>(c.index)];
        EXPECT_STREQ(city.name, c.name) << c.index;
        EXPECT_DOUBLE_EQ(city.latitude, c.latitude) << c.index;
        EXPECT_DOUBLE_EQ(city.longitude, c.longitude) << c.index;
    }
}

TEST(PresetCities, EveryEntryIsAPrefectureAndCityOnEarth) {
    std::set<std::string> names;
    for (const PresetCity& city : kPresetCities) {
        const std::string name = city.name;
        // Each name holds exactly one space, between prefecture and city, and no name appears
        // twice.
        EXPECT_EQ(std::count(name.begin(), name.end(), ' '), 1) << name;
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
        EXPECT_GT(city.latitude, 24) << name;
        EXPECT_LT(city.latitude, 46) << name;
        EXPECT_GT(city.longitude, 122) << name;
        EXPECT_LT(city.longitude, 146) << name;
    }
}

TEST(PresetCities, FirstCityWithinAHundredthOfADegree) {
    struct Case {
        double latitude, longitude;
        std::optional<int> city;
    } cases[] = {
        {35.41f, 139.41f, 39},   // 東京都 新宿区, as the float settings hold it
        {35.41f, 139.59f, 27},   // 千葉県 船橋市
        {35.39, 139.07, 40},     // four wards share this place: the first one is chosen
        {35.405, 139.415, 39},
        {35.395, 139.41, std::nullopt},  // 0.015 away is not close enough
        {0, 0, std::nullopt},
        {-35.41, -139.41, std::nullopt},
    };
    // Some locations are float literals, as settings store them; 35.41f differs from 35.41 by
    // about 1e-6, so the lookup must match within a tolerance rather than exactly. 35.395 lies
    // 0.015 from the nearest entry and finds none.
    for (const Case& c : cases)
        EXPECT_EQ(FindPresetCity(c.latitude, c.longitude), c.city) << c.latitude << ", " << c.longitude;
}
