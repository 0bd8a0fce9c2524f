// Stored light states reach the live lights by name, only from a list of the
// same length, never for the sun and head lights.
#include <gtest/gtest.h>

#include <algorithm>

#include "ApplyLightStates.h"

namespace {

// Every light gets the same intensity, is switched on and sits at (1, 2, 3). The test can then
// tell applied lights by their stored intensity 0.5, and any moved light by its position.
std::vector<SceneLight> Lights(std::initializer_list<const char*> names, float intensity) {
    std::vector<SceneLight> lights;
    for (const char* name : names) {
        SceneLight light;
        light.name = name;
        light.intensity = intensity;
        light.on = true;
        light.position = {1, 2, 3};
        lights.push_back(light);
    }
    return lights;
}

// The returned list holds the indices of the live lights that took a state, in the stored list's
// order. With stored Desk, Lamp against live Lamp, Desk it is {1, 0}.
TEST(ApplyLightStates, CopiesTheSwitchableStateByName) {
    struct Case {
        const char* what;
        std::vector<SceneLight> live, stored;
        std::vector<std::size_t> applied;
    };
    std::vector<SceneLight> moved = Lights({"Lamp", "Desk"}, 0.5f);
    // This stored list differs in position and in the on switch, so it shows which of the two is
    // copied.
    moved[0].position = {9, 9, 9};
    moved[0].on = false;
    const Case cases[] = {
        {"same names, other order", Lights({"Lamp", "Desk"}, 1), Lights({"Desk", "Lamp"}, 0.5f), {1, 0}},
        {"sun and head light are left alone", Lights({"MainLight", "HeadLight", "Lamp"}, 1),
         Lights({"MainLight", "HeadLight", "Lamp"}, 0.5f), {2}},
        {"a light without namesake changes nothing", Lights({"Lamp", "Desk"}, 1), Lights({"Lamp", "Attic"}, 0.5f),
         {0}},
        {"names are case-sensitive", Lights({"Lamp"}, 1), Lights({"LAMP"}, 0.5f), {}},
        {"a list of another length is ignored", Lights({"Lamp", "Desk"}, 1), Lights({"Lamp"}, 0.5f), {}},
        {"the first of two namesakes", Lights({"Lamp", "Lamp"}, 1), Lights({"Lamp", "Other"}, 0.5f), {0}},
        {"position stays, state comes", Lights({"Lamp", "Desk"}, 1), moved, {0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<SceneLight> live = c.live;
        EXPECT_EQ(c.applied, ApplyLightStates(live, c.stored)) << c.what;
        for (std::size_t i = 0; i < live.size(); ++i) {
            const bool applied = std::find(c.applied.begin(), c.applied.end(), i) != c.applied.end();
            EXPECT_EQ(applied ? 0.5f : 1.0f, live[i].intensity) << c.what << " light " << i;
            // Position is never copied, so every live light stays at (1, 2, 3) even when its state
            // was applied.
            EXPECT_EQ((Vector3f{1, 2, 3}), live[i].position) << c.what;
        }
    }
    // The on switch does come over, as the stored Lamp was switched off.
    std::vector<SceneLight> live = Lights({"Lamp", "Desk"}, 1);
    ApplyLightStates(live, moved);
    EXPECT_FALSE(live[0].on);
}

}  // namespace
