// Presets in the running program: the main frame on the real engine (Mesa's
// software GL on a private X server) with the demo package, the digit keys
// of the view, playback of views, the camera animation and the tour, the
// presets panel's edits, and what a close or a second key does while a
// playback runs. The executable sits in a program folder of its own beside
// res/, locale/, docs/ and Viewer.zts, as the installed program does.
#include <OgreCamera.h>
#include <OgreFrameListener.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "CameraAnimationPreset.h"
#include "DialogTestHelpers.h"
#include "EnginePlaybackHost.h"
#include "ImageCapture.h"
#include "PresetPlayback.h"
#include "PresetPlayer.h"
#include "RenderJobPlan.h"
#include "SceneRecordsFile.h"
#include "TempDirectory.h"
#include "CameraKeyAnimationPreset.h"
#include "IQxView.h"
#include "LightSettingsPanel.h"
#include "MainFrame.h"
#include "PresetCreationDialog.h"
#include "PresetsPanel.h"
#include "QxApp.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "ToolPanel.h"
#include "ViewPreset.h"
#include "WorkspaceFiles.h"
#include "WxToolkitEnvironment.h"

wxIMPLEMENT_APP_NO_MAIN(QxApp);

namespace {

[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new WxToolkitEnvironment([] { return new QxApp; }, [] { return ProgramDirectory(); }, "presets_frame_tests"));

// Runs `onFrame` for every frame the engine renders (preset playback renders
// by hand through the rendering manager, which fires the frame events).
class FrameHook : public Ogre::FrameListener {
public:
    explicit FrameHook(std::function<void(int)> onFrame) : onFrame_(std::move(onFrame)) {
        Ogre::Root::getSingleton().addFrameListener(this);
    }
    // The root may have gone with a closed frame.
    ~FrameHook() override {
        if (Ogre::Root* root = Ogre::Root::getSingletonPtr()) root->removeFrameListener(this);
    }
    bool frameStarted(const Ogre::FrameEvent&) override {
        if (onFrame_) onFrame_(frames);
        ++frames;
        return true;
    }
    int frames = 0;

private:
    std::function<void(int)> onFrame_;
};

void ExpectPoseOf(const ViewPreset& view, Ogre::Camera& camera, const CameraSettings& stored) {
    const Ogre::Vector3 p = camera.getParentSceneNode()->getPosition();
    const Ogre::Quaternion q = camera.getParentSceneNode()->getOrientation();
    EXPECT_NEAR(view.position.x, p.x, 1e-4);
    EXPECT_NEAR(view.position.y, p.y, 1e-4);
    EXPECT_NEAR(view.position.z, p.z, 1e-4);
    EXPECT_NEAR(1.0, std::fabs(q.Dot(Ogre::Quaternion(view.orientation.w, view.orientation.x, view.orientation.y,
                                                      view.orientation.z))),
                1e-4);
    EXPECT_NEAR(view.fieldOfView, camera.getFOVy().valueRadians(), 1e-4);
    EXPECT_NEAR(view.position.x, stored.position.x, 1e-4) << "the document holds the played pose";
    EXPECT_NEAR(view.position.z, stored.position.z, 1e-4);
}

class PresetsFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        wxConfigBase::Get()->DeleteAll();
        TakeToolkitAssertions();
        frame_ = new MainFrame;
        frame_->Show();
        Pump();
        frame_->OpenFile(wxString::FromUTF8(ProgramDirectory()) + "Viewer.zts");
        ASSERT_TRUE(frame_->IsDocumentOpen()) << "the demo package did not open";
        frame_->renderingPaused = false;
        Pump();
        frame_->presetSettings.viewPresetTransitionTime = 0.5f;
    }

    void TearDown() override {
        if (wxUIActionSimulator* keys = simulator_.get()) keys->KeyUp(WXK_ESCAPE);
        if (frame_) {
            frame_->Close(false);
            frame_ = nullptr;
        }
        wxTheApp->ProcessIdle();
        EXPECT_TRUE(dialogs_.unexpected.empty()) << "unexpected dialog: " << dialogs_.unexpected.front();
        for (const std::string& message : TakeToolkitAssertions()) ADD_FAILURE() << "toolkit assertion: " << message;
    }

    static void Pump() {
        for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
    }

    QxData& Document() { return *frame_->document(); }
    Ogre::Camera& Camera() { return *Document().camera(); }

    void PressKey(int key) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        event.SetEventObject(frame_->view()->GetWindow());
        frame_->view()->GetWindow()->GetEventHandler()->ProcessEvent(event);
    }

    PresetsPanel& Panel() {
        auto* panel = dynamic_cast<PresetsPanel*>(frame_->toolPanels.at("PresetsPanel").panel);
        EXPECT_NE(panel, nullptr);
        return *panel;
    }

    void SelectRows(std::initializer_list<long> rows) {
        wxListCtrl& list = *Panel().list();
        for (long row = 0; row < list.GetItemCount(); ++row) list.SetItemState(row, 0, wxLIST_STATE_SELECTED);
        for (long row : rows) list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    // Names of the document's presets and of the panel's rows, which must agree.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& p : Document().presets()) names.push_back(p->name);
        wxListCtrl& list = *Panel().list();
        EXPECT_EQ(static_cast<long>(names.size()), list.GetItemCount());
        for (long row = 0; row < list.GetItemCount() && row < static_cast<long>(names.size()); ++row)
            EXPECT_EQ(names[static_cast<std::size_t>(row)], list.GetItemText(row).utf8_string()) << "row " << row;
        return names;
    }

    int RowIcon(long row) {
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_IMAGE);
        Panel().list()->GetItem(item);
        return item.GetImage();
    }

    void ExpectFrameIdle() {
        EXPECT_TRUE(frame_->IsEnabled());
        EXPECT_TRUE(Panel().IsEnabled());
        EXPECT_FALSE(frame_->renderingPaused) << "the earlier pause state comes back";
        EXPECT_FALSE(frame_->IsModalLoopRunning());
        EXPECT_FALSE(wxIsBusy());
        EXPECT_FALSE(GetRenderingMan().cameraMoving);
    }

    // The view's pixels, saved for looking at; a black picture fails.
    wxImage ViewPixels(const std::string& name) {
        Ogre::RenderWindow& window = *frame_->view()->GetRenderWindow();
        GetRenderingMan().RenderView("MainViewport", false);
        const int w = static_cast<int>(window.getWidth()), h = static_cast<int>(window.getHeight());
        std::vector<unsigned char> rgb(static_cast<std::size_t>(w * h * 3));
        window.copyContentsToMemory(Ogre::Box(0, 0, w, h), Ogre::PixelBox(w, h, 1, Ogre::PF_BYTE_RGB, rgb.data()));
        wxImage image(w, h, rgb.data(), true);
        wxImage copy = image.Copy();
        copy.SaveFile(wxString::FromUTF8(std::string(TESSARINE_BINARY_DIR) + "/tests/gui/" + name + ".png"),
                      wxBITMAP_TYPE_PNG);
        long sum = 0;
        for (int i = 0; i < w * h * 3; i += 97) sum += rgb[static_cast<std::size_t>(i)];
        EXPECT_GT(sum, 0) << name << " is black";
        return copy;
    }

    MainFrame* frame_ = nullptr;
    ModalAnswer dialogs_;
    std::unique_ptr<wxUIActionSimulator> simulator_;
};

// Key 2 brings the camera to the second preset, with the eased transition
// (many frames) and without it (the jump renders twice).
TEST_F(PresetsFrameTest, DigitKeyPlaysTheViewWithAndWithoutTransition) {
    const auto& view = dynamic_cast<const ViewPreset&>(*Document().presets()[1]);
    const auto& first = dynamic_cast<const ViewPreset&>(*Document().presets()[0]);
    for (bool transition : {true, false}) {
        frame_->presetSettings.viewPresetTransition = transition;
        PressKey('1');
        ExpectPoseOf(first, Camera(), Document().settings().current);
        const wxImage before = ViewPixels(transition ? "preset-key1" : "preset-key1-jump");
        FrameHook hook(nullptr);
        PressKey('2');
        ExpectPoseOf(view, Camera(), Document().settings().current);
        if (transition)
            EXPECT_GT(hook.frames, 4) << "the transition shows its way";
        else
            EXPECT_EQ(2, hook.frames) << "a jump renders the view twice";
        EXPECT_FLOAT_EQ(view.eyeHeight, Document().settings().current.eyeHeight);
        ExpectFrameIdle();
        const wxImage after = ViewPixels(transition ? "preset-key2" : "preset-key2-jump");
        EXPECT_NE(0, memcmp(before.GetData(), after.GetData(), static_cast<std::size_t>(before.GetWidth()) * before.GetHeight() * 3))
            << "the view did not change";
    }
    // The view keeps the keyboard for the next key.
    frame_->view()->FocusView();
    Pump();
    if (wxWindow::FindFocus() == frame_->view()->GetWindow()) {
        PressKey('1');
        Pump();
        EXPECT_EQ(frame_->view()->GetWindow(), wxWindow::FindFocus()) << "the playback took the focus away";
    } else {
        ADD_FAILURE() << "the view could not take the focus";
    }
    // A number past the list does nothing.
    const Ogre::Vector3 where = Camera().getParentSceneNode()->getPosition();
    PressKey('9');
    EXPECT_EQ(where, Camera().getParentSceneNode()->getPosition());
}

// Key 5 switches to the view's own object set.
TEST_F(PresetsFrameTest, AViewOfAnotherObjectSetSwitchesTheSet) {
    ASSERT_EQ(0, Document().currentObjectSet());
    PressKey('5');
    EXPECT_EQ(1, Document().currentObjectSet());
    ExpectPoseOf(dynamic_cast<const ViewPreset&>(*Document().presets()[4]), Camera(), Document().settings().current);
    ExpectFrameIdle();
}

// The orbit of 24 seconds, with Escape held down after a few frames, stops
// early (counted in frames drawn, not in seconds, which a loaded machine
// stretches) at its last frame and gives the windows back.
TEST_F(PresetsFrameTest, EscapeStopsTheAnimationEarly) {
    const auto& orbit = dynamic_cast<const CameraAnimationPreset&>(*Document().presets()[5]);
    simulator_ = std::make_unique<wxUIActionSimulator>();
    bool framesWhileBusy = true;
    FrameHook hook([&](int frame) {
        if (frame_->IsModalLoopRunning())
            framesWhileBusy = framesWhileBusy && !frame_->IsEnabled() && frame_->renderingPaused;
        if (frame == 5) simulator_->KeyDown(WXK_ESCAPE);
    });
    PressKey('6');
    simulator_->KeyUp(WXK_ESCAPE);
    Pump();
    // The key reaches the server's key map within a few steps; the whole
    // orbit is hundreds of frames.
    EXPECT_LT(hook.frames, 60) << "the animation ran on after Escape";
    EXPECT_TRUE(framesWhileBusy) << "the frame is disabled and idle rendering paused while playing";
    const AnimationFrame& last = orbit.frames.back();
    const Ogre::Vector3 p = Camera().getParentSceneNode()->getPosition();
    EXPECT_NEAR(last.position.x, p.x, 1e-3);
    EXPECT_NEAR(last.position.z, p.z, 1e-3);
    ExpectFrameIdle();
}

// The tour drives the time of day: each step shows the time of the frame it
// moves to, and the tour ends at the last frame's time.
TEST_F(PresetsFrameTest, TheTourSetsTheSceneTimeAsRecorded) {
    auto& tour = dynamic_cast<CameraKeyAnimationPreset&>(*Document().presets()[6]);
    ASSERT_EQ(kTourAnimationPresetType, tour.type);
    tour.recordSun = true;
    std::vector<double> recorded;
    for (std::size_t i = 0; i < tour.frames.size(); ++i) {
        tour.frames[i].time *= 0.1;  // the demo's 16 seconds in 1.6
        tour.frames[i].sunTime = 2455013.25 + 0.001 * static_cast<double>(i);
        tour.frames[i].latitude = 48.1;
        tour.frames[i].longitude = 11.6;
        recorded.push_back(tour.frames[i].sunTime);
    }
    std::vector<double> seen;
    FrameHook hook([&](int) { seen.push_back(Document().settings().time); });
    frame_->PlayPreset(6);
    ASSERT_GT(seen.size(), 3u);
    int stepped = 0;
    for (double t : seen) {
        const bool isFrameTime = std::any_of(recorded.begin(), recorded.end(), [&](double r) { return r == t; });
        stepped += isFrameTime;
    }
    EXPECT_EQ(static_cast<int>(seen.size()), stepped) << "a tour steps from frame time to frame time";
    EXPECT_DOUBLE_EQ(recorded.back(), Document().settings().time);
    EXPECT_FLOAT_EQ(48.1f, Document().settings().observerLatitude);
    ExpectFrameIdle();
}

// While the orbit plays, a second digit key starts nothing and a close
// request waits: the playback stops at its next step, and the frame closes
// once it has returned.
TEST_F(PresetsFrameTest, ACloseAndASecondKeyDuringPlayback) {
    bool keyRefused = false, stillOpen = false;
    int framesAtKey = -1;
    FrameHook hook(nullptr);
    frame_->CallAfter([&] {
        framesAtKey = hook.frames;
        PressKey('2');
        keyRefused = hook.frames == framesAtKey && frame_->IsModalLoopRunning();
        frame_->Close(false);
        stillOpen = frame_->IsDocumentOpen() && !frame_->closing;
    });
    frame_->PlayPreset(5);
    EXPECT_GE(framesAtKey, 0) << "the queued events ran while the playback yielded";
    EXPECT_TRUE(keyRefused) << "a second playback started inside the first";
    EXPECT_TRUE(stillOpen) << "the close did not wait for the playback";
    // The close request is seen at the step after it: one frame drawn, then
    // the last frame shown (two frames).
    EXPECT_LE(hook.frames - framesAtKey, 6) << "the close request did not end the playback";
    EXPECT_TRUE(frame_->IsDocumentOpen()) << "the document outlives the loop that uses it";
    for (int i = 0; i < 20 && !frame_->closing; ++i) Pump();
    EXPECT_TRUE(frame_->closing) << "the close was carried out after the playback";
    frame_ = nullptr;
}

TEST_F(PresetsFrameTest, HomeRestoresSpeedLevelAndEyeHeight) {
    SceneSettings& settings = Document().settings();
    const float homeSpeed = frame_->view()->GetMoveSpeed();
    settings.current.movementSpeed = settings.home.movementSpeed + 4;
    settings.current.eyeHeight = settings.home.eyeHeight + 2;
    frame_->view()->UpdateSpeeds();
    ASSERT_NE(homeSpeed, frame_->view()->GetMoveSpeed());
    wxCommandEvent home(wxEVT_TOOL, MainFrame::kIdHome);
    home.SetEventObject(frame_);
    frame_->ProcessWindowEvent(home);
    EXPECT_EQ(settings.home.movementSpeed, settings.current.movementSpeed);
    EXPECT_EQ(settings.home.eyeHeight, settings.current.eyeHeight);
    EXPECT_EQ(homeSpeed, frame_->view()->GetMoveSpeed()) << "the speeds follow the level";
}

// The panel lists the presets with their icons; activation plays; insert,
// update, explode and delete change the rows and the document together.
TEST_F(PresetsFrameTest, ThePanelListsPlaysAndEditsThePresets) {
    PresetsPanel& panel = Panel();
    const std::vector<std::string> demo = Names();
    ASSERT_EQ(7u, demo.size());
    for (long row = 0; row < 5; ++row) EXPECT_EQ(PresetsPanel::kImportedViewIcon, RowIcon(row));
    EXPECT_EQ(PresetsPanel::kAnimationIcon, RowIcon(5));
    EXPECT_EQ(PresetsPanel::kAnimationIcon, RowIcon(6));

    // The list is usable only with a document and no open under way; the
    // commands that need one row wait for it.
    SelectRows({});
    panel.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(panel.list()->IsEnabled());
    EXPECT_FALSE(panel.ContextMenu().IsEnabled(PresetsPanel::kInsertNewView)) << "no row selected";
    EXPECT_FALSE(panel.ContextMenu().IsEnabled(PresetsPanel::kExplode));
    frame_->opening = true;
    panel.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(panel.list()->IsEnabled());
    SelectRows({6});
    EXPECT_FALSE(panel.ContextMenu().IsEnabled(PresetsPanel::kExplode)) << "while opening";
    frame_->opening = false;
    panel.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(panel.list()->IsEnabled());

    // Activation plays the first selected row.
    frame_->presetSettings.viewPresetTransition = false;
    SelectRows({2, 3});
    panel.PlaySelected();
    ExpectPoseOf(dynamic_cast<const ViewPreset&>(*Document().presets()[2]), Camera(), Document().settings().current);
    wxMenu& menu = panel.ContextMenu();
    EXPECT_FALSE(menu.IsEnabled(PresetsPanel::kInsertNewView)) << "two rows selected";
    EXPECT_TRUE(menu.IsEnabled(PresetsPanel::kDelete));

    // Insert New View after row 2: a taken name is refused, then a new one is taken.
    SelectRows({2});
    EXPECT_FALSE(panel.ContextMenu().IsEnabled(PresetsPanel::kUpdateView)) << "imported views are not updated";
    std::vector<wxString> shown;
    dialogs_.handler = [&](wxDialog* dialog) {
        shown.push_back(dialog->GetTitle());
        if (auto* creation = dynamic_cast<PresetCreationDialog*>(dialog)) {
            if (shown.size() == 1) {
                EXPECT_EQ("View1", creation->GetPresetName());
            }
            creation->SetPresetName(shown.size() == 1 ? "BEDROOM" : "Stairs");
        }
        return wxID_OK;
    };
    Camera().getParentSceneNode()->setPosition(7, 2, -3);
    panel.InsertNewView();
    dialogs_.handler = nullptr;
    ASSERT_EQ(3u, shown.size());
    EXPECT_EQ("Message", shown[1]) << "\"Specified name already exists.\"";
    std::vector<std::string> names = Names();
    ASSERT_EQ(8u, names.size());
    EXPECT_EQ("Stairs", names[3]);
    EXPECT_EQ(PresetsPanel::kUserViewIcon, RowIcon(3));
    auto& stairs = dynamic_cast<ViewPreset&>(*Document().presets()[3]);
    EXPECT_TRUE(stairs.userCreated);
    EXPECT_EQ(7.0f, stairs.position.x);

    // Update View takes the camera as it is now.
    SelectRows({3});
    EXPECT_TRUE(panel.ContextMenu().IsEnabled(PresetsPanel::kUpdateView));
    Camera().getParentSceneNode()->setPosition(1, 2, 3);
    panel.UpdateView();
    EXPECT_EQ(1.0f, stairs.position.x);
    EXPECT_EQ("Stairs", Names()[3]);

    // Explode the tour (now row 7): its five key views take its place.
    SelectRows({7});
    EXPECT_TRUE(panel.ContextMenu().IsEnabled(PresetsPanel::kExplode));
    panel.Explode();
    names = Names();
    ASSERT_EQ(12u, names.size());
    EXPECT_EQ("Garden", names[7]);
    EXPECT_EQ("Fireplace", names[11]);
    for (long row = 7; row < 12; ++row) EXPECT_EQ(PresetsPanel::kUserViewIcon, RowIcon(row));
    EXPECT_EQ((std::vector<long>{7}), panel.SelectedRows());

    // Delete rows 0 and 2.
    SelectRows({0, 2});
    panel.DeleteSelection();
    names = Names();
    ASSERT_EQ(10u, names.size());
    EXPECT_EQ(demo[1], names[0]);
    EXPECT_EQ("Stairs", names[1]);

    // Key 2 now plays the new view, which the panel made.
    frame_->presetSettings.viewPresetTransition = true;
    PressKey('2');
    ExpectPoseOf(stairs, Camera(), Document().settings().current);
    ExpectFrameIdle();
}

// Presets that cannot be shown as they are: the rest still plays, nothing
// hangs, and the log says what was left out.
TEST_F(PresetsFrameTest, BadPresetsPlayWhatTheyCan) {
    auto& view = dynamic_cast<ViewPreset&>(*Document().presets()[0]);
    view.objectSet = 9;
    view.orientation = {0, 0, 0, 0};
    view.lights.resize(1);
    frame_->presetSettings.viewPresetTransitionTime = 0;
    const Ogre::Vector3 where = Camera().getParentSceneNode()->getPosition();
    PressKey('1');
    EXPECT_EQ(0, Document().currentObjectSet());
    EXPECT_EQ(where, Camera().getParentSceneNode()->getPosition()) << "a pose without rotation is not taken";
    ExpectFrameIdle();

    auto& orbit = dynamic_cast<CameraAnimationPreset&>(*Document().presets()[5]);
    orbit.frames.resize(3);
    orbit.frames[1].orientation = {std::nanf(""), 0, 0, 0};
    for (AnimationFrame& f : orbit.frames) f.objectSet = 9;
    frame_->presetSettings.viewPresetTransitionTime = -1;
    PressKey('6');
    const Ogre::Quaternion q = Camera().getParentSceneNode()->getOrientation();
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x));
    ExpectFrameIdle();
    ViewPixels("preset-bad-input");
}

// The light panel lists the lights of the set on screen after every switch:
// a view's (key 5) and an animation's, whose frames the panel is never
// refreshed for by hand.
TEST_F(PresetsFrameTest, TheLightPanelShowsTheLightsOfTheSetSwitchedTo) {
    auto* panel = dynamic_cast<LightSettingsPanel*>(frame_->toolPanels.at("LightPanel").panel);
    ASSERT_NE(panel, nullptr);
    const std::vector<wxListCtrl*> lists = ChildrenOfType<wxListCtrl>(panel);
    ASSERT_EQ(lists.size(), 1u);
    wxListCtrl* list = lists.front();
    const auto rows = [&] {
        std::vector<std::string> names;
        for (long row = 0; row < list->GetItemCount(); ++row) names.push_back(list->GetItemText(row).utf8_string());
        return names;
    };
    const auto listed = [&](const std::string& name) {
        const std::vector<std::string> names = rows();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // A lamp of each set's own, so that the two lists differ.
    for (int set : {0, 1}) {
        SceneLight lamp = Document().objectSets()[static_cast<std::size_t>(set)].lights.front();
        lamp.name = "ProbeLamp" + std::to_string(set);
        lamp.type = kPointLight;
        Document().objectSets()[static_cast<std::size_t>(set)].lights.push_back(lamp);
    }
    frame_->presetSettings.viewPresetTransitionTime = 0;
    ASSERT_EQ(0, Document().currentObjectSet());
    PressKey('5');
    ASSERT_EQ(1, Document().currentObjectSet());
    EXPECT_TRUE(listed("ProbeLamp1")) << "the view's switch left the panel with set 0's lights";
    EXPECT_FALSE(listed("ProbeLamp0"));

    // A short animation back in set 0.
    auto back = std::make_shared<CameraAnimationPreset>();
    back->name = "Back";
    const auto& home = dynamic_cast<const ViewPreset&>(*Document().presets()[0]);
    for (double time : {0.0, 0.2}) {
        AnimationFrame frame;
        frame.time = time;
        frame.position = home.position;
        frame.orientation = home.orientation;
        frame.fieldOfView = home.fieldOfView;
        frame.objectSet = 0;
        back->frames.push_back(frame);
    }
    ASSERT_TRUE(PlayPresetInFrame(*frame_, back));
    ASSERT_EQ(0, Document().currentObjectSet());
    EXPECT_TRUE(listed("ProbeLamp0")) << "the animation's switch left the panel with set 1's lights";
    EXPECT_FALSE(listed("ProbeLamp1"));
    ExpectFrameIdle();
}

// A package whose second set names a mesh its archive lacks: the preset of
// that set shows one message naming the mesh, the first set stays on screen
// (same picture, same instances, its collision tree ready), and the frame
// then closes and removes its workspace.
TEST_F(PresetsFrameTest, ASetThatCannotBeBuiltSaysWhichMeshAndKeepsTheShownSet) {
    TempDirectory dir;
    const std::string unpacked = dir / "broken";
    ASSERT_EQ(std::system(("mkdir -p '" + unpacked + "' && cd '" + unpacked + "' && unzip -q -o '" +
                           ProgramDirectory() + "Viewer.zts'").c_str()),
              0);
    const SceneRecords records = ReadSceneRecords(unpacked);
    ASSERT_GE(records.objectSets.size(), 2u);
    std::set<std::string> first;
    for (const EntityPlacement& p : records.objectSets[0].entities) first.insert(p.meshName);
    std::string mesh;
    for (const EntityPlacement& p : records.objectSets[1].entities)
        if (!first.count(p.meshName) && mesh.empty()) mesh = p.meshName + ".mesh";
    ASSERT_FALSE(mesh.empty()) << "no mesh of the second set alone in the demo";
    const std::string list = dir / "entries.txt";
    ASSERT_EQ(std::system(("cd '" + unpacked + "' && unzip -Z1 scene.zip | grep -F '" + mesh + "' > '" + list + "'").c_str()), 0);
    std::string entry;
    std::getline(std::ifstream(list), entry);
    ASSERT_EQ(std::system(("cd '" + unpacked + "' && zip -q -d scene.zip '" + entry + "' && zip -q -r '" + unpacked +
                           ".zts' .").c_str()),
              0);

    frame_->OpenFile(wxString::FromUTF8(unpacked + ".zts"));
    ASSERT_TRUE(frame_->IsDocumentOpen());
    frame_->renderingPaused = false;
    Pump();
    frame_->presetSettings.viewPresetTransitionTime = 0;
    ASSERT_EQ(0, Document().currentObjectSet());
    int key = 0;
    for (std::size_t i = 0; i < Document().presets().size() && i < 9 && !key; ++i)
        if (const auto* view = dynamic_cast<const ViewPreset*>(Document().presets()[i].get()); view && view->objectSet == 1)
            key = '1' + static_cast<int>(i);
    ASSERT_NE(key, 0) << "no view preset of the second set among the first nine";
    const std::string workspace = frame_->workspacePath();
    const std::size_t instances = Document().sceneManager()->getRootSceneNode()->numChildren();
    const wxImage before = ViewPixels("preset-broken-set-before");

    std::vector<std::string> messages;
    dialogs_.handler = [&](wxDialog* dialog) {
        if (auto* box = dynamic_cast<wxGenericMessageDialog*>(dialog)) messages.push_back(box->GetMessage().utf8_string());
        return wxID_OK;
    };
    PressKey(key);
    dialogs_.handler = nullptr;
    ASSERT_EQ(messages.size(), 1u) << "one message";
    EXPECT_NE(messages[0].find(mesh), std::string::npos) << messages[0];
    EXPECT_EQ(0, Document().currentObjectSet());
    ASSERT_NE(Document().CurrentSet(), nullptr);
    for (const EntityPlacement& p : Document().CurrentSet()->entities) EXPECT_NE(p.node, nullptr) << p.meshName;
    EXPECT_EQ(instances, Document().sceneManager()->getRootSceneNode()->numChildren());
    EXPECT_TRUE(Document().CurrentSet()->collision.IsReady()) << "the shown set is walkable";
    ExpectFrameIdle();
    const wxImage after = ViewPixels("preset-broken-set-after");
    double difference = 0;
    const std::size_t bytes = static_cast<std::size_t>(before.GetWidth()) * before.GetHeight() * 3;
    for (std::size_t i = 0; i < bytes; ++i) difference += std::abs(int(before.GetData()[i]) - int(after.GetData()[i]));
    EXPECT_LT(difference / double(bytes), 4.0) << "the first set is no longer what the view shows";

    frame_->Close(false);
    EXPECT_TRUE(frame_->closing) << "the frame refused to close";
    frame_ = nullptr;
    wxTheApp->ProcessIdle();
    Pump();
    EXPECT_FALSE(std::filesystem::exists(workspace)) << "the workspace was left behind";
}

// Playback stores the camera's node pose, the pose navigation stores and a
// preset is played back into: hung under a moved parent, the camera's
// stored pose is still its node's.
TEST_F(PresetsFrameTest, PlaybackStoresTheCamerasNodePose) {
    Ogre::SceneNode* node = Camera().getParentSceneNode();
    Ogre::SceneNode* parent = Document().sceneManager()->getRootSceneNode()->createChildSceneNode(
        Ogre::Vector3(100, 20, -30), Ogre::Quaternion(Ogre::Degree(40), Ogre::Vector3::UNIT_Y));
    Ogre::SceneNode* formerParent = node->getParentSceneNode();
    if (formerParent) formerParent->removeChild(node);
    parent->addChild(node);
    node->setPosition(1, 2, 3);
    {
        EnginePlaybackHost host(*frame_, Document(), *frame_->view());
        host.StoreCameraInDocument();
    }
    const Vector3f stored = Document().settings().current.position;
    parent->removeChild(node);
    if (formerParent) formerParent->addChild(node);
    Document().sceneManager()->destroySceneNode(parent);
    EXPECT_EQ(stored, (Vector3f{1, 2, 3})) << "the derived pose was stored";
}

}  // namespace

// The headless renderer is the viewer's own rendering: a view it writes
// matches the viewer's capture of the same view at the same size.
TEST_F(PresetsFrameTest, TheRenderToolDrawsWhatTheViewerCaptures) {
    TempDirectory dir;
    // As the tool renders: shadows on, the clock standing still.
    Document().settings().renderingMode = 0;
    Document().settings().timeScale = 0;
    auto* view = dynamic_cast<ViewPreset*>(Document().presets().front().get());
    ASSERT_NE(view, nullptr);
    {
        EnginePlaybackHost host(*frame_, Document(), *frame_->view());
        view->skipTransition = true;
        ApplyViewPreset(*view, host);
        view->skipTransition = false;
        host.UpdateEnvironment();
    }
    ImageCapture capture(GetRenderingMan(), *Document().camera(), *frame_->view()->GetRenderWindow());
    capture.Save(dir / "viewer.png", 320, 180, 0);

    const std::string command = "env -u DISPLAY " + std::string(TESSARINE_TOOLS_DIR) + "/tessarine-render " +
                                ProgramDirectory() + "Viewer.zts --preset 1 --size 320x180 --out " + dir.path() +
                                " 2> " + (dir / "stderr.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    wxImage viewer(wxString::FromUTF8(dir / "viewer.png")), tool(wxString::FromUTF8(dir / (RenderJobPlan::FileStem(view->name) + ".png")));
    // Kept in the build folder to be looked at.
    viewer.SaveFile(wxString(TESSARINE_BINARY_DIR) + "/gui-render-tool-viewer.png", wxBITMAP_TYPE_PNG);
    tool.SaveFile(wxString(TESSARINE_BINARY_DIR) + "/gui-render-tool-tool.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(viewer.IsOk());
    ASSERT_TRUE(tool.IsOk());
    ASSERT_EQ(viewer.GetSize(), tool.GetSize());
    const unsigned char* a = viewer.GetData();
    const unsigned char* b = tool.GetData();
    const std::size_t bytes = std::size_t(320) * 180 * 3;
    double difference = 0, brightness = 0;
    std::size_t far = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        const int d = std::abs(int(a[i]) - int(b[i]));
        difference += d;
        brightness += a[i];
        far += d > 24;
    }
    EXPECT_LT(difference / bytes, 3.0) << "mean difference per channel";
    EXPECT_LT(far, bytes / 50);
    EXPECT_GT(brightness / bytes, 40.0) << "the capture is black";
}
