#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "RenderingPause.h"
#include "RenderingPauseState.h"

namespace {

RenderingPauseState Running() {
    RenderingPauseState state;
    state = false;  // the start-up open is done
    return state;
}

// The freeze seen once after start: the application went to the background
// and came back while a dialog's pause was held. The dialog ends; rendering
// must run again.
TEST(RenderingPauseState, AnActivationDuringADialogLeavesNoPauseBehind) {
    RenderingPauseState paused = Running();
    paused.SetInBackground(true);
    {
        RenderingPause dialog(paused);
        paused.SetInBackground(false);
        EXPECT_TRUE(paused) << "the dialog still runs";
    }
    EXPECT_FALSE(paused) << "the view stays frozen after the dialog";

    // The other way round: back in front before the dialog, away while it runs.
    {
        RenderingPause dialog(paused);
        paused.SetInBackground(true);
    }
    EXPECT_TRUE(paused) << "another application is in front";
    paused.SetInBackground(false);
    EXPECT_FALSE(paused);
}

TEST(RenderingPauseState, OwnersEndInAnyOrder) {
    RenderingPauseState paused = Running();
    auto dialog = std::make_unique<RenderingPause>(paused);
    auto playback = std::make_unique<RenderingPause>(paused);
    dialog.reset();  // the dialog ends first, the playback still runs
    EXPECT_TRUE(paused);
    playback.reset();
    EXPECT_FALSE(paused);
    paused.Release();  // a release without a hold changes nothing
    EXPECT_EQ(paused.holds(), 0);
    RenderingPause again(paused);
    EXPECT_TRUE(paused);
}

TEST(RenderingPauseState, TheFramesOwnSettingStaysItsOwn) {
    RenderingPauseState paused;
    EXPECT_TRUE(paused) << "paused until the start-up open is done";
    {
        RenderingPause dialog(paused);
    }
    EXPECT_TRUE(paused) << "a dialog during start-up does not start rendering";
    paused = false;
    {
        RenderingPause dialog(paused);
        paused = true;  // closing begins under the dialog
    }
    EXPECT_TRUE(paused) << "a closing frame stays paused";
}

// Many owners coming and going at random, with the application moving to the
// background and back between them: whenever one of them asks for a pause the
// view is paused, and once all are gone and the application is in front it
// renders again.
TEST(RenderingPauseState, SoakNoPauseSticks) {
    std::mt19937 random(20271221);
    for (int run = 0; run < 200; ++run) {
        RenderingPauseState paused = Running();
        std::vector<std::unique_ptr<RenderingPause>> open;
        bool inBackground = false;
        for (int step = 0; step < 200; ++step) {
            switch (random() % 4) {
            case 0:
                open.push_back(std::make_unique<RenderingPause>(paused));
                break;
            case 1:
                if (!open.empty()) open.erase(open.begin() + static_cast<long>(random() % open.size()));
                break;
            case 2:
                inBackground = !inBackground;
                paused.SetInBackground(inBackground);
                break;
            default:
                // Activation events come twice or not at all at times.
                paused.SetInBackground(inBackground);
                break;
            }
            ASSERT_EQ(bool(paused), !open.empty() || inBackground) << "run " << run << ", step " << step;
        }
        open.clear();
        paused.SetInBackground(false);
        ASSERT_FALSE(paused) << "run " << run << ": a pause stuck";
    }
}

}  // namespace
