// The light panel in the real frame on the demo package: the list of lamps,
// the selection from the list and from clicks in the view, and the switch,
// intensity, colour and reset of the selected lamps on their engine lights.
#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/config.h>
#include <wx/listctrl.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "IQxView.h"
#include "LightSettingsPanel.h"
#include "MainFrame.h"
#include "QxData.h"
#include "WorkspaceFiles.h"
#include "OpenFrameTest.h"
#include "WxToolkitEnvironment.h"

namespace {

// Returns the first direct child of `parent` whose dynamic type is T, or nullptr if there is none;
// grandchildren are not searched.
template <typename T>
T* Child(wxWindow* parent) {
    for (wxWindow* child : parent->GetChildren())
        if (auto* typed = dynamic_cast<T*>(child)) return typed;
    return nullptr;
}

// Fixture on the opened frame that finds the light panel and adds helpers to look up lamps and
// drive the panel's controls with hand-made events.
class LightPanelTest : public OpenFrameTest {
protected:
    void SetUp() override {
        OpenFrameTest::SetUp();
        // After a fatal failure in the base setup, the frame must not be touched, so the rest of
        // the setup is skipped.
        if (HasFatalFailure()) return;
        // The panel follows the frame's own frames, as for a user.
        frame_->renderingPaused = false;
        // at() throws if no tool panel is stored under "LightPanel", and dynamic_cast gives
        // nullptr if the panel has another type; the assertion below catches that.
        panel_ = dynamic_cast<LightSettingsPanel*>(frame_->toolPanels.at("LightPanel").panel);
        ASSERT_NE(panel_, nullptr);
        // The frame's light selection must be this same panel, so selections made through the
        // frame reach the controls tested here.
        ASSERT_EQ(frame_->LightSelection(), panel_);
    }

    // Finds a light's position in the current set by a linear search on its name; a missing name
    // records a non-fatal failure and returns -1.
    int Index(const std::string& name) {
        const std::vector<SceneLight>& lights = frame_->document()->CurrentSet()->lights;
        for (std::size_t i = 0; i < lights.size(); ++i)
            if (lights[i].name == name) return static_cast<int>(i);
        ADD_FAILURE() << "no light " << name;
        return -1;
    }
    // Returns a reference into the current set's lights vector at the position Index finds for the
    // name.
    SceneLight& Light(const std::string& name) {
        return frame_->document()->CurrentSet()->lights[static_cast<std::size_t>(Index(name))];
    }

    wxStaticText* NameLabel() {
        // The name label is the one static text that shows a light's name or the multiple-selection text.
        for (wxWindow* child : panel_->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                if (text->GetWindowStyle() & wxST_ELLIPSIZE_END) return text;
        return nullptr;
    }

    // wxSlider::SetValue sends no event, so a thumb-track scroll event is built and sent to make
    // the panel's handler run as for a drag.
    void Scroll(int value) {
        wxSlider* slider = Child<wxSlider>(panel_);
        slider->SetValue(value);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), value);
        event.SetEventObject(slider);
        slider->ProcessWindowEvent(event);
    }

    // SetValue on a checkbox sends no event either; SetInt carries the new state that a handler
    // reads from the event.
    void Check(bool on) {
        wxCheckBox* check = Child<wxCheckBox>(panel_);
        check->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, check->GetId());
        event.SetInt(on);
        event.SetEventObject(check);
        check->ProcessWindowEvent(event);
    }

    // Sends a button event to the first child button whose label matches exactly, or records a
    // failure if there is none.
    void Click(const char* label) {
        for (wxWindow* child : panel_->GetChildren()) {
            auto* button = dynamic_cast<wxButton*>(child);
            if (!button || button->GetLabel() != label) continue;
            wxCommandEvent event(wxEVT_BUTTON, button->GetId());
            event.SetEventObject(button);
            button->ProcessWindowEvent(event);
            return;
        }
        ADD_FAILURE() << "no button " << label;
    }

    // Turns the camera towards `target` and clicks the middle of the view.
    void ClickTowards(const Ogre::Vector3& target, bool control = false) {
        // The camera's node goes 2.5 units along +z and 0.3 up from the target and then looks at
        // it, so the middle of the view points near the target.
        Ogre::Camera* camera = frame_->document()->camera();
        Ogre::SceneNode* node = camera->getParentSceneNode();
        node->setPosition(target + Ogre::Vector3(0, 0.3f, 2.5f));
        node->lookAt(target, Ogre::Node::TS_WORLD);
        wxWindow* view = frame_->view()->GetWindow();
        const wxSize size = view->GetClientSize();
        // A press and then a release at the same point make up the click.
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            // A little off the middle: the pick needs an angle above zero.
            event.SetPosition(wxPoint(size.x / 2 + 3, size.y / 2));
            // When `control` is true, the click is sent as a Ctrl+click.
            event.SetControlDown(control);
            event.SetEventObject(view);
            view->ProcessWindowEvent(event);
        }
    }

    LightSettingsPanel* panel_ = nullptr;
};

TEST_F(LightPanelTest, ListsTheLampsAndShowsTheSelection) {
    wxListCtrl* list = Child<wxListCtrl>(panel_);
    ASSERT_NE(list, nullptr);
    int lamps = 0;
    for (const SceneLight& light : frame_->document()->CurrentSet()->lights)
        lamps += light.name != "MainLight" && light.name != "HeadLight";
    ASSERT_GE(lamps, 4);
    ASSERT_EQ(list->GetItemCount(), lamps) << "MainLight and HeadLight are not listed";
    for (long row = 0; row < list->GetItemCount(); ++row) {
        const std::string name = list->GetItemText(row).utf8_string();
        EXPECT_NE(name, "MainLight");
        EXPECT_NE(name, "HeadLight");
        // Each row's item data is the light's index in the lights vector, so list rows and vector
        // positions can differ.
        EXPECT_EQ(Index(name), list->GetItemData(row));
    }

    panel_->SelectLight(Index("Desk lamp"));
    EXPECT_EQ(NameLabel()->GetLabel(), "Desk lamp");
    EXPECT_EQ(Child<wxSlider>(panel_)->GetValue(), 60);  // 0.9 × 66.666
    EXPECT_EQ(panel_->GizmoCount(), 1u);
    // The selected lamp's gizmo is a manual object that the scene manager holds under this name.
    EXPECT_TRUE(frame_->document()->sceneManager()->hasManualObject("##Gizmo0"));
    EXPECT_EQ(list->GetSelectedItemCount(), 1);

    // SelectLight adds to the selection instead of replacing it: after three calls, three rows and
    // three gizmos are selected.
    panel_->SelectLight(Index("Wall light"));
    panel_->SelectLight(Index("Bedroom lantern"));
    EXPECT_EQ(NameLabel()->GetLabel(), "[Multiple lights are selected.]");
    EXPECT_EQ(panel_->GizmoCount(), 3u);
    EXPECT_EQ(list->GetSelectedItemCount(), 3);

    // Three lamps take one intensity; 200 is just above 3.
    Scroll(200);
    for (const char* name : {"Desk lamp", "Wall light", "Bedroom lantern"}) {
        // The slider value is divided by 66.666 to get the intensity: 200 / 66.666 ≈ 3.00003.
        EXPECT_NEAR(Light(name).intensity, 3.00003f, 1e-5) << name;
        const Ogre::ColourValue diffuse = Light(name).engineLights.front()->getDiffuseColour();
        // The engine light's diffuse colour is the lamp's stored colour scaled by its intensity.
        EXPECT_NEAR(diffuse.r, Light(name).diffuse.r * 3.00003f, 1e-4) << name;
    }
    Scroll(0);
    // At intensity 0 the scaled colour is all zero, alpha included.
    EXPECT_EQ(Light("Wall light").engineLights.front()->getDiffuseColour(), Ogre::ColourValue(0, 0, 0, 0));

    // Clearing the selection empties the name label, removes every gizmo and deselects every row.
    panel_->ClearLightSelection();
    EXPECT_EQ(NameLabel()->GetLabel(), "");
    EXPECT_EQ(panel_->GizmoCount(), 0u);
    EXPECT_EQ(list->GetSelectedItemCount(), 0);
}

TEST_F(LightPanelTest, SwitchColourAndResetReachTheEngineLights) {
    SceneLight& desk = Light("Desk lamp");
    SceneLight& wall = Light("Wall light");
    // The starting colour is copied so the test can check later that Reset brings it back.
    const ColourF deskColour = desk.diffuse;
    panel_->SelectLight(Index("Desk lamp"));
    panel_->SelectLight(Index("Wall light"));

    // Unchecking the box switches off every selected lamp and hides its engine light.
    Check(false);
    EXPECT_FALSE(desk.on);
    EXPECT_FALSE(desk.engineLights.front()->isVisible());
    EXPECT_FALSE(wall.engineLights.front()->isVisible());

    wxColourPickerCtrl* picker = Child<wxColourPickerCtrl>(panel_);
    picker->SetColour(wxColour(255, 0, 51));
    // The picker event is built and sent directly so the panel's colour handler runs; 255 and 51
    // out of 255 give 1 and 0.2.
    wxColourPickerEvent event(picker, picker->GetId(), wxColour(255, 0, 51));
    picker->ProcessWindowEvent(event);
    EXPECT_EQ(desk.diffuse, (ColourF{1, 0, 0.2f, 1}));
    EXPECT_EQ(desk.specular, desk.diffuse) << "the colour replaces the specular colour too";
    // The new blue channel reaches the engine light multiplied by the lamp's intensity: 0.2 ×
    // intensity.
    EXPECT_NEAR(desk.engineLights.front()->getDiffuseColour().b, 0.2f * desk.intensity, 1e-6);

    // Reset puts back the default switch state, intensity and colour of every selected lamp and
    // shows their engine lights again.
    Click("Reset");
    for (SceneLight* light : {&desk, &wall}) {
        EXPECT_EQ(light->on, light->defaultOn);
        EXPECT_EQ(light->intensity, light->defaultIntensity);
        EXPECT_EQ(light->diffuse, light->defaultDiffuse);
        EXPECT_TRUE(light->engineLights.front()->isVisible());
    }
    EXPECT_EQ(desk.diffuse, deskColour);
    // Two are selected, and the first one's values are shown.
    EXPECT_EQ(Child<wxSlider>(panel_)->GetValue(), 60);
    EXPECT_TRUE(Child<wxCheckBox>(panel_)->GetValue());
}

TEST_F(LightPanelTest, EnabledStatesFollowTheDocumentAndTheSelection) {
    wxSlider* slider = Child<wxSlider>(panel_);
    wxListCtrl* list = Child<wxListCtrl>(panel_);
    // Update-UI events are sent now, without waiting for idle, so the enabled states below reflect
    // the current selection.
    panel_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(list->IsEnabled());
    EXPECT_FALSE(slider->IsEnabled()) << "nothing to dim without a selection";
    panel_->SelectLight(Index("Wall light"));
    panel_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(slider->IsEnabled());
    EXPECT_TRUE(Child<wxCheckBox>(panel_)->IsEnabled());

    // With no document open, the list is emptied and its controls are disabled; the frame gets its
    // update before the panel does.
    frame_->CloseDocument();
    frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    panel_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(list->IsEnabled());
    EXPECT_FALSE(slider->IsEnabled());
    EXPECT_EQ(list->GetItemCount(), 0);
    for (wxWindow* child : panel_->GetChildren()) {
        auto* button = dynamic_cast<wxButton*>(child);
        if (button && button->GetLabel() == "Reset") {
            EXPECT_TRUE(button->IsEnabled()) << "Reset is never disabled";
        }
    }
}

TEST_F(LightPanelTest, AClickNearALampSelectsItButNotTheSunOrAControlClickedOne) {
    const Vector3f lamp = Light("Desk lamp").position;
    ClickTowards(Ogre::Vector3(lamp.x, lamp.y, lamp.z));
    // A plain click near a lamp leaves that lamp as the only one selected.
    EXPECT_EQ(panel_->selection(), std::set<int>{Index("Desk lamp")});

    // Ctrl+click on a selected lamp takes only it out of the selection.
    panel_->SelectLight(Index("Wall light"));
    ClickTowards(Ogre::Vector3(lamp.x, lamp.y, lamp.z), true);
    EXPECT_EQ(panel_->selection(), std::set<int>{Index("Wall light")});

    // The sun is never picked: the click clears the selection.
    const Vector3f sun = Light("MainLight").position;
    ClickTowards(Ogre::Vector3(sun.x, sun.y, sun.z));
    EXPECT_TRUE(panel_->selection().empty());
}

}  // namespace
