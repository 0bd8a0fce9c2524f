// Walk mode in the real program: keys held on the X server move the camera
// through the FZK house, the collision data stops it at walls and lifts it
// onto the steps of the spiral stair. The camera pose is read back from the
// "Camera: x y z" line the program logs when it closes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ViewerProcess.h"

namespace {
constexpr const char* kMainWindow = "Tessarine Viewer";
constexpr const char* kErrorCaption = "Tessarine";

// Scene constants of the test packages (centimetres, +Y up).
constexpr double kEyeHeight = 160;
constexpr double kHitDepth = 8;
// Turn rate of the A and D keys, radians per second.
constexpr double kTurnSpeed = 0.2617994;

// Measured in the house model (IFC, metres, scaled by 100): the south face of
// the inner wall between the hall and the north rooms, solid from x = 249 to
// x = 522 on the ground floor, and nothing on the way there from the
// living room along x = 450.
constexpr double kWallFaceZ = -575;
constexpr double kWallWalkX = 450;
constexpr double kWallStartZ = -300;

// The spiral stair turns about a post at (741, -311); its treads are wedges of
// 16 degrees, the first starting on the post's west side, each 17.667 higher
// than the last, and climb anticlockwise seen from above (west, south, east).
constexpr double kStairAxisX = 741;
constexpr double kStairAxisZ = -311;
constexpr double kStairRise = 53.0 / 3.0;
// Walking line: 41 from the axis, well inside the outer railing (80) and
// clear of the post (10).
constexpr double kStairWalkRadius = 41;

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

std::string Triple(const Vec3& v) { return "[" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + "]"; }

// The bare house (no furniture of our own), walk mode on, the home camera at
// `eye` looking level towards `lookAt`.
std::string HouseDescription(const Vec3& eye, const Vec3& lookAt, double movementSpeedRef) {
    return R"({
  "version": 2004,
  "models": {
    "FZKHouse": {"file": "/usr/share/assimp/models/IFC/AC14-FZK-Haus.ifc", "unitScale": 100, "twoSided": true}
  },
  "objectSets": [{
    "name": "House",
    "entities": [{"model": "FZKHouse"}],
    "lights": [
      {"name": "MainLight", "type": "spot", "position": [600, 3000, -500], "direction": [0, -1, 0], "range": 6000,
       "attenuationConstant": 1, "spotInnerDegrees": 120, "spotOuterDegrees": 120},
      {"name": "HeadLight", "type": "directional", "on": false, "direction": [0, 0, -1], "castShadows": false}]
  }],
  "settings": {
    "CurrentObjectSetIndex": 0,
    "MoveMode": 1,
    "CameraPosition": )" +
           Triple(eye) + R"(,
    "CameraLookAt": )" +
           Triple(lookAt) + R"(,
    "CameraFOVDegrees": 60,
    "EyeHeight": )" +
           Number(kEyeHeight) + R"(,
    "ConstTable": {"MinEyeHeight": 10, "EyeHeightStep": 10, "HitDepth": )" +
           Number(kHitDepth) + R"(, "MovementSpeedRef": )" + Number(movementSpeedRef) + R"(}
  }
})";
}

// Packs the description into the program folder as "Viewer.zts".
void PackHouse(const ViewerProcess& viewer, const std::string& description) {
    const std::string json = viewer.homeDirectory() + "/walk.json";
    std::ofstream(json) << description;
    const std::string output = RunCommand(std::string("'") + TESSARINE_TOOLS_DIR + "/tessarine-pack' '" + json +
                                          "' '" + viewer.programDirectory() + "/Viewer.zts' 2>&1; echo exit=$?");
    ASSERT_NE(output.find("exit=0"), std::string::npos) << output;
}

// Starts the program on its package and waits until the scene is open and
// its collision tree has had time to be built.
void StartAndSettle(ViewerProcess& viewer) {
    viewer.Start();
    ASSERT_TRUE(viewer.WaitForWindow(kMainWindow));
    for (int i = 0; i < 100 && viewer.Workspaces().empty(); ++i) usleep(100000);
    ASSERT_EQ(viewer.Workspaces().size(), 1u) << "the package was not opened";
    sleep(8);
    ASSERT_FALSE(viewer.WaitForWindow(kErrorCaption, 0)) << "the open reported an error";
}

// Gives the main window the keyboard focus, holds `keys` (xdotool key names)
// for `seconds`, then lets the last frames run.
void HoldKeys(const std::string& keys, double seconds) {
    // A click into the view gives it the focus (setting the X input focus
    // alone does not reach the toolkit without a window manager).
    RunCommand(std::string("xdotool search --onlyvisible --name '^") + kMainWindow +
               "$' windowfocus --sync mousemove --window %1 450 335 click 1");
    usleep(300000);
    RunCommand("xdotool keydown " + keys);
    usleep(static_cast<useconds_t>(seconds * 1e6));
    RunCommand("xdotool keyup " + keys);
    sleep(1);
}

// Closes the program and reads the camera position it logged on closing.
Vec3 StopAndReadCamera(ViewerProcess& viewer) {
    EXPECT_EQ(viewer.Stop(), 0);
    const std::string log = Slurp(viewer.logFile());
    const size_t at = log.rfind("Camera: ");
    Vec3 camera{std::nan(""), std::nan(""), std::nan("")};
    if (at == std::string::npos) {
        ADD_FAILURE() << "no camera line in the log";
        return camera;
    }
    std::istringstream(log.substr(at + 8)) >> camera.x >> camera.y >> camera.z;
    return camera;
}
}  // namespace

TEST(Walk, WalkingIntoAWallStopsHitDepthShortOfIt) {
    ViewerProcess viewer;
    const Vec3 home{kWallWalkX, kEyeHeight, kWallStartZ};
    const Vec3 ahead{kWallWalkX, kEyeHeight, kWallFaceZ - 100};
    ASSERT_NO_FATAL_FAILURE(PackHouse(viewer, HouseDescription(home, ahead, 200)));
    ASSERT_NO_FATAL_FAILURE(StartAndSettle(viewer));

    // 267 to go at 200 per second take 1.3 s; a frame advances at most 0.1 s,
    // so 6 s still get there at three frames per second (a loaded machine).
    HoldKeys("w", 6);
    const Vec3 camera = StopAndReadCamera(viewer);

    // The stop comes from single-precision ray distances and positions of a
    // few metres (errors of a few 1e-5 cm) and is logged with six significant
    // digits (1e-3 cm here); a
    // tenth of a millimetre covers both, while any error in the stop rule
    // (stopping at the wall, a step short, twice the hit depth) is far outside.
    constexpr double kTolerance = 0.01;
    const double gap = camera.z - kWallFaceZ;
    std::printf("walk into wall: stopped %.4f cm from the wall face, moved %.2f cm\n", gap, kWallStartZ - camera.z);
    EXPECT_NEAR(gap, kHitDepth, kTolerance) << "camera at z " << camera.z;
    EXPECT_NEAR(camera.x, kWallWalkX, kTolerance) << "the walk left its line";
    EXPECT_NEAR(camera.y, kEyeHeight, kTolerance) << "the eye left its height over the floor";
}

TEST(Walk, WalkingRoundTheSpiralStairRaisesTheEyeStepByStep) {
    ViewerProcess viewer;
    // On the floor just before the first tread, facing along it. Holding W
    // and A walks a circle of radius speed / turn rate: this speed makes it
    // the walking line of the stair, so the walker follows the treads upwards.
    const Vec3 home{kStairAxisX - kStairWalkRadius, kEyeHeight, kStairAxisZ - 2};
    const Vec3 along{home.x, kEyeHeight, 0};
    ASSERT_NO_FATAL_FAILURE(PackHouse(viewer, HouseDescription(home, along, kStairWalkRadius * kTurnSpeed)));
    ASSERT_NO_FATAL_FAILURE(StartAndSettle(viewer));

    // 4 s turn the walker by at most 60 degrees, onto the fourth tread. The
    // treads are 16 degrees wide; from the fifth the upper floor's slab holds
    // the eye down (the whole climb is walked in DesktopFrameTest). Two
    // treads are reached even at three frames per second.
    HoldKeys("w a", 4);
    const Vec3 camera = StopAndReadCamera(viewer);

    const double rise = camera.y - kEyeHeight;
    const double treads = rise / kStairRise;
    const double radius = std::hypot(camera.x - kStairAxisX, camera.z - kStairAxisZ);
    std::printf("stair: eye rose %.3f cm (%.3f treads), %.2f cm from the stair axis\n", rise, treads, radius);
    EXPECT_GE(treads, 1.99) << "the eye did not climb at least two steps";
    EXPECT_LE(treads, 5.01) << "the eye rose above the treads this walk can reach";
    // Standing on a tread: the eye is exactly its height above a tread top.
    EXPECT_NEAR(treads, std::round(treads), 0.01) << "the eye is not eye height above a tread";
    EXPECT_NEAR(radius, kStairWalkRadius, 5) << "the walker left the stair's walking line";
}
