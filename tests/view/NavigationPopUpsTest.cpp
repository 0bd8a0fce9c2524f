// The navigation pop-ups on a real toolkit (private X server): values are
// edited through the real controls and events, and land in the settings of
// the document the host hands out.
#include <gtest/gtest.h>

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EyeHeightPopUp.h"
#include "FovPopUp.h"
#include "INavigationPopUpHost.h"
#include "LengthFormat.h"
#include "MovementSpeedPopUp.h"
#include "SceneConstants.h"
#include "SceneSettings.h"
#include "TimeScalePopUp.h"
#include "TimeScaleTable.h"
#include "WxTestEnvironment.h"

namespace {

// The host a main frame would be, over a plain settings record.
class SettingsHost : public INavigationPopUpHost {
public:
    SceneSettings settings;
    bool documentOpen = true;
    double sceneHeight = 6;
    Ogre::Camera* camera = nullptr;
    std::vector<std::string> calls;

    SceneSettings* PopUpSettings() override { return documentOpen ? &settings : nullptr; }
    double PopUpSceneHeight() override { return sceneHeight; }
    Ogre::Camera* PopUpCamera() override { return camera; }
    void PopUpSpeedLevelChanged() override { calls.push_back("speeds"); }
    void PopUpTimeScaleChanged() override { calls.push_back("date-time"); }
    void PopUpTimeScaleReleased() override { calls.push_back("background"); }
    void PopUpRefreshStatus() override { calls.push_back("status"); }

    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

// The pop-ups with their controls in reach of the tests.
class TestEyeHeightPopUp : public EyeHeightPopUp {
public:
    using EyeHeightPopUp::EyeHeightPopUp;
    using _EyeHeightPopUp::eyeHeightSpin;
    using _EyeHeightPopUp::eyeHeightText;
};
class TestFovPopUp : public FovPopUp {
public:
    using FovPopUp::FovPopUp;
    using _FovPopUp::fovSlider;
    using _FovPopUp::fovValueText;
};
class TestMovementSpeedPopUp : public MovementSpeedPopUp {
public:
    using MovementSpeedPopUp::MovementSpeedPopUp;
    using _MovementSpeedPopUp::movementSpeedSlider;
    using _MovementSpeedPopUp::movementSpeedValueText;
};
class TestTimeScalePopUp : public TimeScalePopUp {
public:
    using TimeScalePopUp::TimeScalePopUp;
    using _TimeScalePopUp::timeScaleSlider;
    using _TimeScalePopUp::timeScaleValueText;
};

void Send(wxWindow* window, wxEvent& event) {
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}

// The slider moved by the user: its value changes and it reports a scroll.
void MoveSlider(wxSlider* slider, int position, wxEventType type = wxEVT_SCROLL_THUMBTRACK) {
    slider->SetValue(position);
    wxScrollEvent event(type, slider->GetId(), position, wxHORIZONTAL);
    Send(slider, event);
}

void TypeAndPressEnter(wxTextCtrl* text, const wxString& typed) {
    text->ChangeValue(typed);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, text->GetId());
    enter.SetString(typed);
    Send(text, enter);
}

void LoseFocus(wxWindow* window) {
    wxFocusEvent event(wxEVT_KILL_FOCUS, window->GetId());
    Send(window, event);
}

// Escape as the toolkit first reports it, to the pop-up window.
void PressEscape(wxWindow* popUp) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = WXK_ESCAPE;
    Send(popUp, event);
}

void Spin(wxSpinButton* spin, wxEventType type) {
    wxSpinEvent event(type, spin->GetId());
    Send(spin, event);
}

void Mouse(wxWindow* window, wxEventType type) {
    wxMouseEvent event(type);
    Send(window, event);
}

// A point in the middle of the first display, where no edge moves the pop-up.
wxPoint MiddleOfScreen() {
    const wxRect area = wxDisplay(0u).GetClientArea();
    return wxPoint(area.x + area.width / 2, area.y + area.height / 2);
}

class NavigationPopUpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner_ = new wxFrame(nullptr, wxID_ANY, "owner");
        host_.settings.lengthDisplayUnit = kLengthMetres;
        host_.settings.lengthDisplayPrecision = 2;
        host_.settings.current.eyeHeight = 1.6f;
        saved_ = GetSceneConstants();
        SceneConstants constants = saved_;
        constants.minEyeHeight = 0.5f;
        constants.eyeHeightStep = 0.25f;
        SetSceneConstants(constants);
    }
    void TearDown() override {
        // Deleted at once, with the pop-ups it owns, while the host they
        // point to still exists (Destroy would leave them to a later idle time).
        delete owner_;
        SetSceneConstants(saved_);
        EXPECT_TRUE(TakeToolkitAssertions().empty());
    }

    wxFrame* owner_ = nullptr;
    SettingsHost host_;
    SceneConstants saved_;
};

TEST_F(NavigationPopUpsTest, PopUpsAreMadeHiddenAndOpenAboveThePointerFilledFromTheDocument) {
    auto* eye = new TestEyeHeightPopUp(owner_, host_);
    auto* fov = new TestFovPopUp(owner_, host_);
    auto* speed = new TestMovementSpeedPopUp(owner_, host_);
    auto* scale = new TestTimeScalePopUp(owner_, host_);
    host_.settings.current.fieldOfView = static_cast<float>(45.9 / 180 * M_PI);
    host_.settings.current.movementSpeed = -19;
    host_.settings.timeScale = 300;

    const std::vector<wxFrame*> popUps{eye, fov, speed, scale};
    for (wxFrame* popUp : popUps) EXPECT_FALSE(popUp->IsShown());

    const wxPoint pointer = MiddleOfScreen();
    eye->ShowAt(pointer);
    fov->ShowAt(pointer);
    speed->ShowAt(pointer);
    scale->ShowAt(pointer);
    for (wxFrame* popUp : popUps) {
        EXPECT_TRUE(popUp->IsShown());
        EXPECT_EQ(popUp->GetPosition(), wxPoint(pointer.x, pointer.y - popUp->GetSize().y));
    }
    EXPECT_EQ(eye->eyeHeightText->GetValue(), "1.60m");
    EXPECT_EQ(fov->fovSlider->GetValue(), 45);
    EXPECT_EQ(fov->fovValueText->GetLabel(), "45.9");
    EXPECT_EQ(speed->movementSpeedSlider->GetValue(), -19);
    EXPECT_EQ(speed->movementSpeedValueText->GetLabel(), "x1/20");
    EXPECT_EQ(scale->timeScaleSlider->GetValue(), 21);
    EXPECT_EQ(scale->timeScaleValueText->GetLabel(), "300.0");
    // Filling does not count as editing.
    EXPECT_TRUE(host_.calls.empty());

    // A close request (Alt+F4 on a pop-up) only hides it, for reuse.
    for (wxFrame* popUp : popUps) {
        popUp->Close();  // vetoed: the window stays
        EXPECT_FALSE(popUp->IsShown());
        EXPECT_FALSE(popUp->IsBeingDeleted());
    }
    wxTheApp->ProcessPendingEvents();
    eye->ShowAt(pointer);
    EXPECT_TRUE(eye->IsShown());
}

TEST_F(NavigationPopUpsTest, WithoutADocumentNothingIsShown) {
    host_.documentOpen = false;
    auto* eye = new TestEyeHeightPopUp(owner_, host_);
    auto* scale = new TestTimeScalePopUp(owner_, host_);
    eye->ShowAt(MiddleOfScreen());
    scale->ShowAt(MiddleOfScreen());
    EXPECT_FALSE(eye->IsShown());
    EXPECT_FALSE(scale->IsShown());
    // Stray events with no document change nothing and do not crash.
    TypeAndPressEnter(eye->eyeHeightText, "2m");
    MoveSlider(scale->timeScaleSlider, 20);
    Mouse(scale->timeScaleSlider, wxEVT_LEFT_UP);
    EXPECT_TRUE(host_.calls.empty());
}

TEST_F(NavigationPopUpsTest, TypedEyeHeightsAreParsedClampedAndShownAgain) {
    auto* eye = new TestEyeHeightPopUp(owner_, host_);
    eye->ShowAt(MiddleOfScreen());
    struct Case {
        const char* typed;
        float expected;
        const char* shown;
    } cases[] = {
        {"1 1/2 m", 1.5f, "1.50m"},
        {"1700", 1.7f, "1.70m"},     // millimetres without a unit
        {"150cm", 1.5f, "1.50m"},
        {"1.5M", 1.5f, "1.5M"},      // no length: the value and the text stay
        {"-1.5m", 1.5f, "-1.5m"},
        {"1/0", 1.5f, "1/0"},
        {"200m", 60.0f, "60.00m"},   // above ten times the 6 m scene
        {"3/4", 0.5f, "0.50m"},      // 0.00075 m, raised to the minimum
    };
    for (const Case& c : cases) {
        TypeAndPressEnter(eye->eyeHeightText, c.typed);
        EXPECT_FLOAT_EQ(host_.settings.current.eyeHeight, c.expected) << c.typed;
        EXPECT_EQ(eye->eyeHeightText->GetValue(), c.shown) << c.typed;
        EXPECT_TRUE(eye->IsShown()) << "Enter keeps the pop-up open: " << c.typed;
    }
    // Only the accepted texts refreshed the status line.
    EXPECT_EQ(host_.Count("status"), 5);
}

TEST_F(NavigationPopUpsTest, LeavingTheEyeHeightFieldAppliesItAndCloses) {
    auto* eye = new TestEyeHeightPopUp(owner_, host_);
    eye->ShowAt(MiddleOfScreen());
    wxYield();
    EXPECT_EQ(wxWindow::FindFocus(), eye->eyeHeightText);
    eye->eyeHeightText->ChangeValue("2m");
    LoseFocus(eye->eyeHeightText);
    EXPECT_FLOAT_EQ(host_.settings.current.eyeHeight, 2.0f);
    EXPECT_FALSE(eye->IsShown());
    // The home eye height is not the one edited.
    EXPECT_FLOAT_EQ(host_.settings.home.eyeHeight, 1.0f);
}

TEST_F(NavigationPopUpsTest, SpinArrowsStepTheEyeHeight) {
    auto* eye = new TestEyeHeightPopUp(owner_, host_);
    eye->ShowAt(MiddleOfScreen());
    Spin(eye->eyeHeightSpin, wxEVT_SPIN_DOWN);  // 1.6 is step 6 of 0.25
    EXPECT_FLOAT_EQ(host_.settings.current.eyeHeight, 1.25f);
    EXPECT_EQ(eye->eyeHeightText->GetValue(), "1.25m");
    Spin(eye->eyeHeightSpin, wxEVT_SPIN_UP);
    Spin(eye->eyeHeightSpin, wxEVT_SPIN_UP);
    EXPECT_FLOAT_EQ(host_.settings.current.eyeHeight, 1.75f);
    for (int i = 0; i < 10; ++i) Spin(eye->eyeHeightSpin, wxEVT_SPIN_DOWN);
    EXPECT_FLOAT_EQ(host_.settings.current.eyeHeight, 0.5f);
    host_.sceneHeight = 0.1;  // a low scene: ten times it is 1 m
    for (int i = 0; i < 10; ++i) Spin(eye->eyeHeightSpin, wxEVT_SPIN_UP);
    EXPECT_FLOAT_EQ(host_.settings.current.eyeHeight, 1.0f);
}

TEST_F(NavigationPopUpsTest, FieldOfViewSliderSetsTheDocumentAndTheCamera) {
    // A real engine camera; no render window is needed to hold a field of view.
    auto log = std::make_unique<Ogre::LogManager>();
    log->createLog("popups-test.log", true, false, true);
    auto root = std::make_unique<Ogre::Root>("", "", "");
    auto buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();  // a camera's frustum needs one
    Ogre::MaterialManager::getSingleton().initialise();
    Ogre::SceneManager* scene = root->createSceneManager();
    host_.camera = scene->createCamera("MainCamera");
    host_.camera->setFOVy(Ogre::Degree(60));

    auto* fov = new TestFovPopUp(owner_, host_);
    host_.settings.current.fieldOfView = static_cast<float>(45.9 / 180 * M_PI);
    fov->ShowAt(MiddleOfScreen());
    MoveSlider(fov->fovSlider, 46);
    EXPECT_FLOAT_EQ(host_.settings.current.fieldOfView, static_cast<float>(46 / 180.0 * M_PI));
    EXPECT_NEAR(host_.camera->getFOVy().valueDegrees(), 46.0, 1e-4);
    EXPECT_EQ(fov->fovValueText->GetLabel(), "46.0");
    EXPECT_EQ(host_.Count("status"), 1);

    // Shown again, the slider stands on 46, not on 45.
    fov->Hide();
    fov->ShowAt(MiddleOfScreen());
    EXPECT_EQ(fov->fovSlider->GetValue(), 46);

    // Without a camera only the document changes.
    host_.camera = nullptr;
    MoveSlider(fov->fovSlider, 90, wxEVT_SCROLL_LINEUP);
    EXPECT_NEAR(host_.settings.current.fieldOfView, M_PI / 2, 1e-6);
    EXPECT_NEAR(scene->getCamera("MainCamera")->getFOVy().valueDegrees(), 46.0, 1e-4);

    // Focus leaving the pop-up window itself is ignored; leaving the slider closes it.
    LoseFocus(fov);
    EXPECT_TRUE(fov->IsShown());
    LoseFocus(fov->fovSlider);
    EXPECT_FALSE(fov->IsShown());
    root->destroySceneManager(scene);
    root.reset();
    buffers.reset();
}

TEST_F(NavigationPopUpsTest, SpeedSliderSetsTheLevelAndTheViewsSpeeds) {
    auto* speed = new TestMovementSpeedPopUp(owner_, host_);
    speed->ShowAt(MiddleOfScreen());
    struct Case {
        int position;
        const char* label;
    } cases[] = {{19, "x20"}, {-19, "x1/20"}, {0, "x1"}, {-3, "x1/4"}, {2, "x3"}};
    for (const Case& c : cases) {
        MoveSlider(speed->movementSpeedSlider, c.position);
        EXPECT_EQ(host_.settings.current.movementSpeed, c.position);
        EXPECT_EQ(speed->movementSpeedValueText->GetLabel(), c.label);
    }
    EXPECT_EQ(host_.Count("speeds"), 5);
    EXPECT_EQ(host_.settings.home.movementSpeed, 0);
    LoseFocus(speed->movementSpeedSlider);
    EXPECT_FALSE(speed->IsShown());
}

TEST_F(NavigationPopUpsTest, TimeScaleShuttleStopsTheClockWhenReleased) {
    auto* scale = new TestTimeScalePopUp(owner_, host_);
    host_.settings.timeScale = 0;
    scale->ShowAt(MiddleOfScreen());
    EXPECT_EQ(scale->timeScaleSlider->GetValue(), 13);

    Mouse(scale->timeScaleSlider, wxEVT_LEFT_DOWN);
    MoveSlider(scale->timeScaleSlider, 20);
    MoveSlider(scale->timeScaleSlider, 25);
    EXPECT_FLOAT_EQ(host_.settings.timeScale, 3600);
    EXPECT_EQ(scale->timeScaleValueText->GetLabel(), "3600.0");
    EXPECT_EQ(host_.Count("date-time"), 2);

    Mouse(scale->timeScaleSlider, wxEVT_LEFT_UP);
    EXPECT_FLOAT_EQ(host_.settings.timeScale, 0);
    EXPECT_EQ(scale->timeScaleSlider->GetValue(), 13);
    EXPECT_EQ(scale->timeScaleValueText->GetLabel(), "0.0");
    EXPECT_EQ(host_.Count("background"), 1);
    // The slider's own report of the release now carries the stop position.
    MoveSlider(scale->timeScaleSlider, scale->timeScaleSlider->GetValue(), wxEVT_SCROLL_THUMBRELEASE);
    EXPECT_FLOAT_EQ(host_.settings.timeScale, 0);

    // Keys move the slider without the mouse: the speed stays.
    MoveSlider(scale->timeScaleSlider, 12, wxEVT_SCROLL_LINEDOWN);
    EXPECT_FLOAT_EQ(host_.settings.timeScale, -1);
    EXPECT_EQ(host_.Count("background"), 1);

    LoseFocus(scale->timeScaleSlider);
    EXPECT_FALSE(scale->IsShown());
}

TEST_F(NavigationPopUpsTest, TimeScaleAboveTheFastestSpeedLeavesTheSliderWhereItIs) {
    auto* scale = new TestTimeScalePopUp(owner_, host_);
    host_.settings.timeScale = 5;
    scale->ShowAt(MiddleOfScreen());
    EXPECT_EQ(scale->timeScaleSlider->GetValue(), 16);
    scale->Hide();
    host_.settings.timeScale = 10000;
    scale->ShowAt(MiddleOfScreen());
    EXPECT_EQ(scale->timeScaleSlider->GetValue(), 16);
    EXPECT_EQ(scale->timeScaleValueText->GetLabel(), "10000.0");
}

}  // namespace

namespace {

// Lets the X server and the toolkit deliver what the simulated input caused.
void Settle() {
    for (int i = 0; i < 20; ++i) {
        wxYield();
        wxMilliSleep(10);
    }
}

TEST_F(NavigationPopUpsTest, DraggingTheShuttleWithTheRealMouseRunsTheClockUntilReleased) {
    auto* scale = new TestTimeScalePopUp(owner_, host_);
    host_.settings.timeScale = 0;
    scale->ShowAt(MiddleOfScreen());
    Settle();
    wxSlider* slider = scale->timeScaleSlider;
    const wxRect rect = slider->GetScreenRect();
    ASSERT_GT(rect.width, 40);

    wxUIActionSimulator input;
    input.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);  // the thumb, at the stop position
    Settle();
    input.MouseDown();
    Settle();
    input.MouseMove(rect.x + rect.width - 4, rect.y + rect.height / 2);
    Settle();
    EXPECT_GT(slider->GetValue(), 20);
    EXPECT_GE(host_.settings.timeScale, 300) << "the clock runs fast while the button is held";

    input.MouseUp();
    Settle();
    EXPECT_FLOAT_EQ(host_.settings.timeScale, 0);
    EXPECT_EQ(slider->GetValue(), kTimeScaleStopPosition);
    EXPECT_EQ(host_.Count("background"), 1);
}

}  // namespace

// Escape closes each pop-up and gives back what it had changed; the eye
// height typed but not yet entered is not applied when the field then loses
// the focus to the window below.
TEST_F(NavigationPopUpsTest, EscapeClosesWithoutApplying) {
    auto* eye = new TestEyeHeightPopUp(owner_, host_);
    eye->ShowAt(MiddleOfScreen());
    Spin(eye->eyeHeightSpin, wxEVT_SPIN_UP);
    eye->eyeHeightText->ChangeValue("2m");
    PressEscape(eye);
    LoseFocus(eye->eyeHeightText);
    EXPECT_FALSE(eye->IsShown());
    EXPECT_FLOAT_EQ(host_.settings.current.eyeHeight, 1.6f);
    // Shown again, leaving the field applies as before.
    eye->ShowAt(MiddleOfScreen());
    eye->eyeHeightText->ChangeValue("2m");
    LoseFocus(eye->eyeHeightText);
    EXPECT_FLOAT_EQ(host_.settings.current.eyeHeight, 2.0f);

    auto* fov = new TestFovPopUp(owner_, host_);
    const float fieldOfView = host_.settings.current.fieldOfView;
    fov->ShowAt(MiddleOfScreen());
    MoveSlider(fov->fovSlider, 90);
    PressEscape(fov);
    EXPECT_FALSE(fov->IsShown());
    EXPECT_FLOAT_EQ(host_.settings.current.fieldOfView, fieldOfView);

    auto* speed = new TestMovementSpeedPopUp(owner_, host_);
    speed->ShowAt(MiddleOfScreen());
    MoveSlider(speed->movementSpeedSlider, 5);
    host_.calls.clear();
    PressEscape(speed);
    EXPECT_FALSE(speed->IsShown());
    EXPECT_EQ(host_.settings.current.movementSpeed, 0);
    EXPECT_EQ(host_.Count("speeds"), 1) << "the view's speeds follow the level back";

    auto* scale = new TestTimeScalePopUp(owner_, host_);
    host_.settings.timeScale = 60;
    scale->ShowAt(MiddleOfScreen());
    MoveSlider(scale->timeScaleSlider, scale->timeScaleSlider->GetMax());
    PressEscape(scale);
    EXPECT_FALSE(scale->IsShown());
    EXPECT_FLOAT_EQ(host_.settings.timeScale, 60.0f);

    // Other keys are left to the focused control.
    speed->ShowAt(MiddleOfScreen());
    wxKeyEvent other(wxEVT_CHAR_HOOK);
    other.m_keyCode = 'X';
    Send(speed, other);
    EXPECT_TRUE(speed->IsShown());
}
