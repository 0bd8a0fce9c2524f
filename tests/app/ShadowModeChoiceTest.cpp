#include <gtest/gtest.h>

#include "ShadowModeChoice.h"

// Mode 2 (on when stopped, camera moving) shares the "On When Stop" entry;
// every entry selects a mode that shows as that same entry again.
TEST(ShadowModeChoice, ModesAndEntriesRoundTrip) {
    const int expectedEntry[] = {0, 1, 1, 2, 3};
    for (int mode = 0; mode < 5; ++mode) EXPECT_EQ(ShadowChoiceFromMode(mode), expectedEntry[mode]) << mode;
    const int expectedMode[] = {0, 1, 3, 4};
    for (int entry = 0; entry < 4; ++entry) {
        EXPECT_EQ(ShadowModeFromChoice(entry), expectedMode[entry]) << entry;
        EXPECT_EQ(ShadowChoiceFromMode(ShadowModeFromChoice(entry)), entry) << entry;
    }
}

TEST(ShadowModeChoice, OutOfRangeValuesSelectNothing) {
    for (int mode : {-1, 5, 100}) EXPECT_EQ(ShadowChoiceFromMode(mode), -1) << mode;
    for (int entry : {-1, 4, 100}) EXPECT_EQ(ShadowModeFromChoice(entry), -1) << entry;
}
