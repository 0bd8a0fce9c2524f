// The main frame behaving as a desktop window, in the test process on the
// demo package: the render window follows every size of the view, keys the
// view has no use for reach the menus, a modal dialog closes the navigation
// pop-ups, and help without a PDF viewer says so.
#include <OgreCamera.h>
#include <OgreSceneNode.h>
#include <OgreRenderTarget.h>
#include <OgreViewport.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "EmbeddedView.h"
#include "EyeHeightPopUp.h"
#include "IQxView.h"
#include "MainFrame.h"
#include "OpenFrameTest.h"
#include "QxData.h"
#include "RayTrace.h"
#include "RenderingMan.h"
#include "SceneConstants.h"
#include "TempDirectory.h"

namespace {

constexpr const char* kMainViewport = "MainViewport";

class DesktopFrameTest : public OpenFrameTest {
protected:
    // Lets the toolkit and the frame's idle handler catch up until `done`.
    template <typename Done>
    bool PumpUntil(Done done, int milliseconds = 3000) {
        for (int waited = 0; waited < milliseconds; waited += 20) {
            Pump();
            wxTheApp->ProcessIdle();
            if (done()) return true;
            usleep(20000);
        }
        return done();
    }

    EyeHeightPopUp* EyeHeightPopUpOf() const {
        for (wxWindow* child : frame_->GetChildren())
            if (auto* popUp = dynamic_cast<EyeHeightPopUp*>(child)) return popUp;
        return nullptr;
    }
};

// The box around what the scene lights in a picture: the rows and columns
// of which more than 2 % of the pixels are lit (a few stray pixels do not count).
struct LitBox {
    int left = 0, right = 0, bottom = 0, top = 0;
    int Width() const { return right - left + 1; }
    int Height() const { return top - bottom + 1; }
};

LitBox LitBoxOf(const std::vector<int>& brightness, unsigned width, unsigned height) {
    std::vector<int> columns(width, 0), rows(height, 0);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            if (brightness[std::size_t(y) * width + x] > 48) ++columns[x], ++rows[y];
    LitBox box{int(width), -1, int(height), -1};
    for (unsigned x = 0; x < width; ++x)
        if (columns[x] > 0.02 * height) box.left = std::min(box.left, int(x)), box.right = std::max(box.right, int(x));
    for (unsigned y = 0; y < height; ++y)
        if (rows[y] > 0.02 * width) box.bottom = std::min(box.bottom, int(y)), box.top = std::max(box.top, int(y));
    return box;
}

// Every size of the frame (larger, smaller, as large as the screen) gives the
// render window the view's client size at once, the viewport covers it and
// the camera's aspect follows, so the picture is neither cut nor stretched.
TEST_F(DesktopFrameTest, TheRenderWindowFollowsEverySizeOfTheView) {
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const wxSize sizes[] = {{1000, 700}, {400, 300}, {screen.width, screen.height}, {760, 560}};
    Ogre::Viewport* viewport = GetRenderingMan().FindViewport(kMainViewport);
    ASSERT_NE(viewport, nullptr);
    Ogre::RenderTarget* target = viewport->getTarget();
    // Only the scene lights the picture: no sky box behind it, no text over it.
    frame_->document()->sceneManager()->setSkyBoxEnabled(false);
    viewport->setOverlaysEnabled(false);
    double firstShare = 0, firstProportion = 0;
    for (const wxSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        frame_->SetSize(screen.x, screen.y, size.x, size.y);
        int width = 0, height = 0;
        const bool followed = PumpUntil([&] {
            frame_->view()->GetClientSize(width, height);
            return width > 0 && target->getWidth() == unsigned(width) && target->getHeight() == unsigned(height);
        });
        ASSERT_TRUE(followed) << "render window " << target->getWidth() << "x" << target->getHeight() << ", view "
                              << width << "x" << height;
        EXPECT_LT(std::abs(width - size.x), 40) << "the view fills the frame's width";
        EXPECT_EQ(viewport->getActualWidth(), width);
        EXPECT_EQ(viewport->getActualHeight(), height);
        EXPECT_NEAR(viewport->getCamera()->getAspectRatio(), double(width) / height, 1e-3);

        // The picture is drawn at the new size and scales with it: the house
        // and its plinth keep their share of the view's height and their
        // proportions (a picture left at the old size, or stretched to the
        // new one, changes both).
        GetRenderingMan().RenderView(kMainViewport, false);
        unsigned w = 0, h = 0;
        const std::vector<int> brightness = ViewBrightness(w, h);
        ASSERT_EQ(w, unsigned(width));
        const LitBox box = LitBoxOf(brightness, w, h);
        ASSERT_GT(box.right, box.left) << "nothing drawn";
        const double shareOfHeight = double(box.Height()) / h, proportion = double(box.Width()) / box.Height();
        std::printf("view %dx%d: scene box %dx%d, %.3f of the height, proportion %.3f\n", width, height,
                    box.Width(), box.Height(), shareOfHeight, proportion);
        if (firstShare == 0) {
            firstShare = shareOfHeight;
            firstProportion = proportion;
            continue;
        }
        EXPECT_NEAR(shareOfHeight, firstShare, 0.05 * firstShare);
        EXPECT_NEAR(proportion, firstProportion, 0.05 * firstProportion);
    }
}

// With the view focused, Alt+letter and F10 open the frame's menus; the keys
// the view steers with stay in the view.
TEST_F(DesktopFrameTest, KeysTheViewDoesNotUseReachTheMenus) {
    int menusOpened = 0;
    frame_->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        ++menusOpened;
        event.Skip();
    });
    wxWindow* view = frame_->view()->GetWindow();
    wxUIActionSimulator input;
    struct Case {
        const char* name;
        int key;
        int modifiers;
        bool opensMenu;
    } cases[] = {{"Alt+F", 'F', wxMOD_ALT, true}, {"F10", WXK_F10, wxMOD_NONE, true}, {"W", 'W', wxMOD_NONE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A click into the view gives it the focus, as a person would.
        input.MouseMove(view->ClientToScreen(wxPoint(view->GetClientSize().x / 2, view->GetClientSize().y / 2)));
        PumpUntil([] { return false; }, 100);
        input.MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == view; })) << "the view has no focus";
        menusOpened = 0;
        input.Char(c.key, c.modifiers);
        PumpUntil([&] { return menusOpened > 0; }, c.opensMenu ? 3000 : 500);
        EXPECT_EQ(menusOpened > 0, c.opensMenu);
        // Escape closes an open menu again.
        input.Char(WXK_ESCAPE);
        input.Char(WXK_ESCAPE);
        PumpUntil([] { return false; }, 200);
    }
}

// A modal dialog closes an open navigation pop-up; the help command on a
// desktop without any PDF viewer says so and names the document.
TEST_F(DesktopFrameTest, HelpWithoutAViewerNamesTheFileAndClosesThePopUps) {
    // An empty desktop: no application is registered for any type.
    TempDirectory empty;
    setenv("XDG_DATA_HOME", empty.path().c_str(), 1);
    setenv("XDG_DATA_DIRS", empty.path().c_str(), 1);

    frame_->OnStatusFieldClicked(1);
    EyeHeightPopUp* popUp = EyeHeightPopUpOf();
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return popUp->IsShown(); }));

    wxCommandEvent help(wxEVT_MENU, MainFrame::kIdHelp);
    frame_->GetEventHandler()->ProcessEvent(help);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_NE(boxes_.shown[0].find("docs/help/help.pdf"), std::string::npos) << boxes_.shown[0];
    EXPECT_NE(boxes_.shown[0].find("No application"), std::string::npos) << boxes_.shown[0];
    EXPECT_FALSE(popUp->IsShown()) << "the pop-up stayed open under the dialog";
    boxes_.shown.clear();
}

// The surfaces straight below (x, z), from the top down.
std::vector<double> SurfacesBelow(RayTrace& rays, const CollisionSlot& slot, double x, double top, double z) {
    std::vector<double> heights;
    double y = top;
    float distance = 0;
    while (heights.size() < 16 && rays.Intersect(Vec3{0, -1, 0}, Vec3{x, y, z}, slot, &distance)) {
        heights.push_back(y - distance);
        y -= distance + 1e-3;
    }
    return heights;
}

// Walking on the demo's upper floor where the sloping roof comes down low: a
// jump stops HitDepth under the roof and comes down on the same floor (it
// used to pass through the roof and land on top of it).
TEST_F(DesktopFrameTest, AJumpUnderTheRoofComesDownOnTheSameFloor) {
    QxData& document = *frame_->document();
    ObjectSet* set = document.CurrentSet();
    ASSERT_TRUE(set && set->collision.IsReady());
    const double eye = document.settings().current.eyeHeight;
    const double hitDepth = GetSceneConstants().hitDepth;
    const double jumpHeight = frame_->view()->GetMoveSpeed() / 2.0;  // v² / 2a with a = v
    const Ogre::AxisAlignedBox bounds = frame_->SceneBounds();
    const double ground = bounds.getMinimum().y;

    // A place on an upper floor with a ceiling low enough for a jump to reach.
    RayTrace rays;
    bool found = false;
    Vec3 spot;
    double floor = 0, ceiling = 0;
    for (double x = bounds.getMinimum().x; x < bounds.getMaximum().x && !found; x += 0.25)
        for (double z = bounds.getMinimum().z; z < bounds.getMaximum().z && !found; z += 0.25) {
            const std::vector<double> surfaces = SurfacesBelow(rays, set->collision, x, bounds.getMaximum().y + 1, z);
            for (std::size_t i = 1; i + 1 < surfaces.size(); ++i) {
                const double headroom = surfaces[i - 1] - surfaces[i];
                if (surfaces[i] - ground > 2 && headroom > eye + hitDepth + 0.1 && headroom < eye + 0.6 * jumpHeight &&
                    surfaces[i] - surfaces[i + 1] > 0.1) {
                    spot = Vec3{x, surfaces[i] + eye, z};
                    floor = surfaces[i];
                    ceiling = surfaces[i - 1];
                    found = true;
                    break;
                }
            }
        }
    ASSERT_TRUE(found) << "no place under a low ceiling on an upper floor";
    std::printf("jump at (%.2f, %.2f): floor %.3f, ceiling %.3f, eye %.2f, jump %.2f\n", spot.x, spot.z, floor,
                ceiling, eye, jumpHeight);

    document.settings().moveMode = 1;
    document.camera()->getParentSceneNode()->setPosition(float(spot.x), float(spot.y), float(spot.z));
    auto run = [&](double seconds, double& highest) {
        for (int i = 0; i < int(seconds / 0.03); ++i) {
            frame_->view()->RenderFrame();  // navigation only: rendering is paused
            highest = std::max(highest, double(document.camera()->getDerivedPosition().y));
            usleep(30000);
        }
    };
    double highest = -1e9;
    run(1.0, highest);
    ASSERT_NEAR(document.camera()->getDerivedPosition().y, floor + eye, 0.01) << "not standing on the floor";

    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    frame_->view()->HandleKey(space);
    highest = -1e9;
    run(3.0, highest);
    EXPECT_GT(highest, floor + eye + 0.05) << "the jump did not rise";
    EXPECT_LE(highest, ceiling - hitDepth + 1e-3) << "the eye rose into the roof";
    EXPECT_NEAR(document.camera()->getDerivedPosition().y, floor + eye, 0.01) << "did not land on the same floor";
}

// Shift-walking out through an outer wall of the upper floor where the roof
// comes down outside below the eye: the walker passes the eaves and comes
// down on the ground outside (it used to step onto the roof).
TEST_F(DesktopFrameTest, ShiftWalkingOutUnderTheEavesEndsOnTheGround) {
    QxData& document = *frame_->document();
    ObjectSet* set = document.CurrentSet();
    ASSERT_TRUE(set && set->collision.IsReady());
    const double eye = document.settings().current.eyeHeight;
    const Ogre::AxisAlignedBox bounds = frame_->SceneBounds();
    const double ground = bounds.getMinimum().y, top = bounds.getMaximum().y + 1;
    RayTrace rays;

    // An upper-floor place, a direction with an outer wall close ahead, and
    // beyond the wall a roof surface just under the eye and nothing else until
    // the ground.
    bool found = false;
    Vec3 start, direction;
    double outsideGround = 0, eaves = 0, walk = 0;
    for (double x = bounds.getMinimum().x; x < bounds.getMaximum().x && !found; x += 0.5)
        for (double z = bounds.getMinimum().z; z < bounds.getMaximum().z && !found; z += 0.5) {
            const std::vector<double> here = SurfacesBelow(rays, set->collision, x, top, z);
            for (std::size_t i = 1; i < here.size() && !found; ++i) {
                const double floor = here[i];
                if (floor - ground < 2 || here[i - 1] - floor < eye + 0.3) continue;
                const Vec3 eyePoint{x, floor + eye, z};
                for (const Vec3& d : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
                    float wall = 0;
                    if (!rays.Intersect(d, eyePoint, set->collision, &wall) || wall > 2.5) continue;
                    const Vec3 beyond = eyePoint + d * (wall + 0.5);
                    const std::vector<double> outside = SurfacesBelow(rays, set->collision, beyond.x, eyePoint.y, beyond.z);
                    if (outside.size() < 2 || eyePoint.y - outside.front() > 0.5 * eye) continue;  // no eaves within a step
                    if (outside.back() > floor - 2) continue;  // not open down to the ground
                    // Only the roof (top and underside) between the eye and well below the floor.
                    bool open = outside.front() > floor + 0.3;
                    for (std::size_t k = 1; k < outside.size(); ++k)
                        if (outside[k] > floor - 1 && outside[k] < outside.front() - 0.5) open = false;
                    if (!open) continue;
                    start = eyePoint;
                    direction = d;
                    outsideGround = outside.back();
                    eaves = outside.front();
                    walk = wall + 0.5;
                    found = true;
                    break;
                }
            }
        }
    if (!found) GTEST_SKIP() << "the demo has no eaves under an upper-floor eye";
    std::printf("walk %.2f out from (%.2f, %.2f, %.2f) towards (%.0f, %.0f); eaves %.3f, ground outside %.3f\n",
                walk, start.x, start.y, start.z, direction.x, direction.z, eaves, outsideGround);

    document.settings().moveMode = 1;
    Ogre::SceneNode* node = document.camera()->getParentSceneNode();
    node->setPosition(float(start.x), float(start.y), float(start.z));
    // Facing along the direction: the camera looks down its negative Z axis.
    node->setOrientation(Ogre::Vector3::NEGATIVE_UNIT_Z.getRotationTo(
        Ogre::Vector3(float(direction.x), 0, float(direction.z))));
    auto run = [&](double seconds) {
        for (int i = 0; i < int(seconds / 0.03); ++i) {
            frame_->view()->RenderFrame();
            usleep(30000);
        }
    };
    run(0.5);

    wxWindow* view = frame_->view()->GetWindow();
    wxUIActionSimulator input;
    input.MouseMove(view->ClientToScreen(wxPoint(view->GetClientSize().x / 2, view->GetClientSize().y / 2)));
    input.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == view; }));
    // Until the eye is just past the wall, under the eaves.
    input.KeyDown(WXK_SHIFT);
    input.KeyDown('W');
    run(walk / frame_->view()->GetMoveSpeed());
    input.KeyUp('W');
    input.KeyUp(WXK_SHIFT);
    Pump();
    run(3.0);
    const Ogre::Vector3 end = document.camera()->getDerivedPosition();
    std::printf("ended at (%.2f, %.2f, %.2f)\n", end.x, end.y, end.z);
    EXPECT_GT(Ogre::Vector2(end.x - float(start.x), end.z - float(start.z)).length(), walk - 0.3) << "did not walk out";
    EXPECT_LT(end.y, eaves) << "stayed up, on the roof";
    EXPECT_GE(end.y, outsideGround + eye - 0.01) << "fell below the ground's eye height";
}

// The demo's spiral stair, walked whole: the walker follows the stair's
// walking line (W and A held, at the speed that makes the turning circle that
// line) from the ground floor to the landing. Measured in the house model: the
// stair turns about (7.41, -3.11), treads 16 degrees wide climb anticlockwise
// seen from above from the post's west side, 0.1767 apart, the last (top
// 2.65) ending at 240 degrees; the landing of the upper floor (top 2.70)
// starts at about 266. The floor above (underside 2.50) reaches over the
// stair up to about 96 degrees and leaves 1.44 over the sixth tread, less
// than the eye height: there the eye ducks, HitDepth below the slab, instead
// of passing into it; it used to snap through the slab or stop below it.
TEST_F(DesktopFrameTest, TheWholeSpiralStairClimbsToTheUpperFloorDuckingUnderTheSlab) {
    QxData& document = *frame_->document();
    ObjectSet* set = document.CurrentSet();
    ASSERT_TRUE(set && set->collision.IsReady());
    const double eye = document.settings().current.eyeHeight;
    const double hitDepth = GetSceneConstants().hitDepth;
    constexpr double kAxisX = 7.41, kAxisZ = -3.11, kWalkRadius = 0.41;
    constexpr double kSlabUnderside = 2.50, kSlabTop = 2.70, kSlabEdgeDegrees = 94, kLandingDegrees = 300;
    auto* view = dynamic_cast<EmbeddedView*>(frame_->view());
    ASSERT_NE(view, nullptr);

    document.settings().moveMode = 1;
    NavigatorState& state = view->navigatorState();
    state.moveSpeed = kWalkRadius * state.turnSpeed;
    state.fallAcceleration = static_cast<float>(state.moveSpeed);
    Ogre::SceneNode* node = document.camera()->getParentSceneNode();
    node->setPosition(float(kAxisX - kWalkRadius), float(eye), float(kAxisZ - 0.02));
    node->setOrientation(Ogre::Quaternion(Ogre::Degree(180), Ogre::Vector3::UNIT_Y));  // facing +Z, along the first tread
    auto step = [&] {
        frame_->view()->RenderFrame();  // navigation only: rendering is paused
        usleep(30000);
    };
    for (int i = 0; i < 15; ++i) step();
    ASSERT_NEAR(document.camera()->getDerivedPosition().y, eye, 0.01) << "not standing on the ground floor";

    // Degrees round the stair from the first tread's west side, counted on
    // past a full turn.
    double degrees = 0;
    auto angleNow = [&] {
        const Ogre::Vector3 p = document.camera()->getDerivedPosition();
        double a = std::atan2(p.z - kAxisZ, kAxisX - p.x) * 180 / M_PI;
        while (a < degrees - 180) a += 360;
        return a;
    };
    wxWindow* window = frame_->view()->GetWindow();
    wxUIActionSimulator input;
    input.MouseMove(window->ClientToScreen(wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2)));
    input.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == window; }));
    input.KeyDown('W');
    input.KeyDown('A');
    double ducked = 1e9, highestUnderSlab = -1e9;
    for (int i = 0; i < 4000 && degrees < kLandingDegrees; ++i) {
        step();
        degrees = angleNow();
        const double y = document.camera()->getDerivedPosition().y;
        if (degrees < kSlabEdgeDegrees) highestUnderSlab = std::max(highestUnderSlab, y);
        if (degrees > 82 && degrees < kSlabEdgeDegrees) ducked = std::min(ducked, y);
    }
    input.KeyUp('A');
    input.KeyUp('W');
    Pump();
    for (int i = 0; i < 10; ++i) step();
    const Ogre::Vector3 end = document.camera()->getDerivedPosition();
    std::printf("stair: %.0f degrees round, eye %.3f; under the slab at most %.3f, on the sixth tread %.3f\n",
                degrees, end.y, highestUnderSlab, ducked);
    ASSERT_GE(degrees, kLandingDegrees) << "the walker did not get round the stair";
    EXPECT_LE(highestUnderSlab, kSlabUnderside - hitDepth + 1e-3) << "the eye rose into the slab";
    EXPECT_NEAR(ducked, kSlabUnderside - hitDepth, 0.01) << "the eye did not duck HitDepth under the slab";
    EXPECT_NEAR(end.y, kSlabTop + eye, 0.01) << "not eye height above the upper floor";
    EXPECT_NEAR(std::hypot(end.x - kAxisX, end.z - kAxisZ), kWalkRadius, 0.05) << "left the stair's walking line";
}

}  // namespace
