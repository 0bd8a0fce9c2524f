// The main frame in this process: a real frame with the real engine (Mesa's
// software GL on a private X server), the demo package opened through
// OpenFile, commands sent as the toolkit sends them and the menu and toolbar
// state read back after an update-UI pass. The executable sits in a program
// folder of its own beside res/, locale/, docs/ and Viewer.zts (links into
// the assembled viewer folder), so that the frame finds its resources the
// way the installed program does.
#include <OgreEntity.h>
#include <OgreFrameListener.h>
#include <OgreRoot.h>
#include <OgreSubEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/memconf.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/translation.h>

#include "ImageCapture.h"
#include "AboutDialog.h"
#include "ApplicationGlobals.h"
#include "DialogTestHelpers.h"
#include "CaptureImageDialog.h"
#include "EmbeddedView.h"
#include "LogArchiveExport.h"
#include "Translation.h"
#include "ViewNavigationHost.h"
#include "EyeHeightPopUp.h"
#include "FovPopUp.h"
#include "IQxView.h"
#include "ToolPanelStacking.h"
#include "LocationDialog.h"
#include "MovementSpeedPopUp.h"
#include "TimeDialog.h"
#include "TimeScalePopUp.h"
#include "MainFrame.h"
#include "QxApp.h"
#include "QxData.h"
#include "RayTrace.h"
#include "RenderingMan.h"
#include "SystemSettingsDialog.h"
#include "TempDirectory.h"
#include "ToolPanel.h"
#include "WorkspaceFiles.h"
#include "WxToolkitEnvironment.h"

wxIMPLEMENT_APP_NO_MAIN(QxApp);

namespace {

constexpr const char* kShaderLevelVariable = "TESSARINE_SHADER_LEVEL";

// The program's own application object (its start-up is not run), in the
// program folder: the engine log lands there. The pieces of start-up that
// make the frame and take termination requests are open to the tests.
class FrameTestApp : public QxApp {
public:
    using QxApp::CreateMainFrame;
    using QxApp::InstallCloseSignals;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new WxToolkitEnvironment([] { return new FrameTestApp; }, [] { return ProgramDirectory(); }, "frame_tests"));

std::vector<std::string> ViewportNames() {
    std::vector<std::string> names;
    for (const auto& [name, viewport] : GetRenderingMan().viewportTable) names.push_back(name);
    return names;
}

// The material of every sub-entity, sorted: a scene built without its
// material scripts shows the engine's default material instead.
std::vector<std::string> EntityMaterials(Ogre::SceneManager* scene) {
    std::vector<std::string> materials;
    if (!scene) return materials;
    for (const auto& [name, object] : scene->getMovableObjects("Entity")) {
        auto* entity = static_cast<Ogre::Entity*>(object);
        for (unsigned i = 0; i < entity->getNumSubEntities(); ++i)
            materials.push_back(entity->getSubEntity(i)->getMaterialName());
    }
    std::sort(materials.begin(), materials.end());
    return materials;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        wxConfigBase::Get()->DeleteAll();
        unsetenv(kShaderLevelVariable);
        wxGetApp().simpleRendering = 0;
        TakeToolkitAssertions();
    }

    void TearDown() override {
        if (frame_) CloseFrame();
        unsetenv(kShaderLevelVariable);
        wxGetApp().simpleRendering = 0;
        EXPECT_TRUE(dialogs_.unexpected.empty()) << "unexpected dialog: " << dialogs_.unexpected.front();
        for (const std::string& message : TakeToolkitAssertions()) ADD_FAILURE() << "toolkit assertion: " << message;
    }

    MainFrame& MakeFrame() {
        frame_ = new MainFrame;
        frame_->Show();
        Pump();
        return *frame_;
    }

    void OpenDemo() {
        frame_->OpenFile(wxString::FromUTF8(ProgramDirectory()) + "Viewer.zts");
        ASSERT_TRUE(frame_->IsDocumentOpen()) << "the demo package did not open";
        Pump();
    }

    // Closes as the Close command does and lets the toolkit destroy the frame.
    void CloseFrame() {
        frame_->Close(false);
        frame_ = nullptr;
        wxTheApp->ProcessIdle();
    }

    static void Pump() {
        for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
    }

    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame_);
        frame_->ProcessWindowEvent(event);
        frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    }

    void UpdateUi() { frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE); }

    wxMenuBar& Menus() { return *frame_->GetMenuBar(); }
    wxToolBar& Tools() { return *frame_->GetToolBar(); }

    int MenuId(const char* menu, const char* item) {
        const int id = Menus().FindMenuItem(menu, item);
        EXPECT_NE(id, wxNOT_FOUND) << item;
        return id;
    }

    ToolPanel* Panel(const char* name) {
        const auto found = frame_->toolPanels.find(name);
        return found == frame_->toolPanels.end() ? nullptr : found->second.panel;
    }

    MainFrame* frame_ = nullptr;
    ModalAnswer dialogs_;
};

// Everything that needs a document is disabled (and unchecked) until one is
// open; the commands that do not are enabled throughout.
TEST_F(FrameTest, EnablingBeforeAndAfterADocumentIsOpen) {
    MakeFrame();
    const int dateTimeOverlay = MenuId("View", "Date/Time/Location...");
    const int customOverlay = MenuId("View", "Custom...");
    const std::vector<int> documentMenuItems = {
        MainFrame::kIdShadowOn, MainFrame::kIdShadowOnWhenStop, MainFrame::kIdShadowOff,
        MainFrame::kIdShadowHeadLight, MainFrame::kIdPolygonReductionLevel0, MainFrame::kIdPolygonReductionLevel4,
        MainFrame::kIdHighQualityMode, dateTimeOverlay, customOverlay};
    const std::vector<int> documentTools = {MainFrame::kIdFlyMode, MainFrame::kIdWalkMode, MainFrame::kIdHome,
                                            MainFrame::kIdCapture};
    const std::vector<int> alwaysMenuItems = {MainFrame::kIdPreferences, MainFrame::kIdClose,
                                              MainFrame::kIdHideDialogs,  MainFrame::kIdBackgroundPanel,
                                              MainFrame::kIdPresetsPanel, MainFrame::kIdLightPanel,
                                              MainFrame::kIdHelp,         MainFrame::kIdAbout};
    wxWindow* shadowChoice = frame_->FindWindow(MainFrame::kIdShadowChoice);
    ASSERT_NE(shadowChoice, nullptr);

    UpdateUi();
    for (int id : documentMenuItems) {
        EXPECT_FALSE(Menus().IsEnabled(id)) << "menu item " << id << " without a document";
        // (A radio group always has a checked item under GTK.)
        if (Menus().FindItem(id)->GetKind() == wxITEM_CHECK) {
            EXPECT_FALSE(Menus().IsChecked(id)) << id;
        }
    }
    for (int id : documentTools) EXPECT_FALSE(Tools().GetToolEnabled(id)) << "tool " << id << " without a document";
    EXPECT_FALSE(shadowChoice->IsEnabled());
    EXPECT_FALSE(frame_->GetStatusBar()->IsEnabled()) << "status-line clicks need a document";
    for (int id : alwaysMenuItems) EXPECT_TRUE(Menus().IsEnabled(id)) << "menu item " << id;
    for (int id : {MainFrame::kIdBackgroundPanel, MainFrame::kIdPresetsPanel, MainFrame::kIdLightPanel})
        EXPECT_TRUE(Tools().GetToolEnabled(id)) << "tool " << id;

    OpenDemo();
    UpdateUi();
    for (int id : documentMenuItems) EXPECT_TRUE(Menus().IsEnabled(id)) << "menu item " << id << " with a document";
    for (int id : documentTools) EXPECT_TRUE(Tools().GetToolEnabled(id)) << "tool " << id << " with a document";
    EXPECT_TRUE(shadowChoice->IsEnabled());
    EXPECT_TRUE(frame_->GetStatusBar()->IsEnabled());
    for (int id : alwaysMenuItems) EXPECT_TRUE(Menus().IsEnabled(id)) << "menu item " << id;
    // The demo scene is stored in full quality and llvmpipe is capable of it.
    EXPECT_TRUE(Menus().IsChecked(MainFrame::kIdHighQualityMode));
    const int reduction = frame_->document()->settings().reductionLevel;
    EXPECT_TRUE(Menus().IsChecked(MainFrame::kIdPolygonReductionLevel0 + reduction));
}

PixelRect ToPixel(const wxRect& r) { return PixelRect{r.x, r.y, r.width, r.height}; }

TEST_F(FrameTest, PanelsAreRegisteredAtTheirDefaultsOnFirstStart) {
    MakeFrame();
    struct Expected {
        const char* name;
        wxPoint position;
        int commandId;
        bool resizable;
    };
    const Expected expected[] = {{"BackgroundSettingsPanel", {650, 202}, MainFrame::kIdBackgroundPanel, false},
                                 {"LightPanel", {642, 602}, MainFrame::kIdLightPanel, false},
                                 {"PresetsPanel", {646, 452}, MainFrame::kIdPresetsPanel, true}};
    ASSERT_EQ(frame_->toolPanels.size(), 3u);
    // A panel that would cover one placed before it at its default corner is
    // stacked below it (or put in a column of its own); so every control of
    // every panel shows on first start.
    std::vector<PixelRect> naturals;
    for (const char* name : {"BackgroundSettingsPanel", "PresetsPanel", "LightPanel"}) {
        const Expected* e = std::find_if(std::begin(expected), std::end(expected),
                                         [&](const Expected& x) { return std::string(x.name) == name; });
        const wxSize size = frame_->toolPanels.at(name).panel->GetDefaultRect().GetSize();
        naturals.push_back({e->position.x, e->position.y, size.x, size.y});
    }
    const std::vector<PixelRect> stacked = StackToolPanels(naturals, ToPixel(wxGetClientDisplayRect()), 4);
    const wxPoint stackedPositions[] = {{stacked[0].x, stacked[0].y}, {stacked[2].x, stacked[2].y},
                                        {stacked[1].x, stacked[1].y}};
    EXPECT_EQ(stackedPositions[0], wxPoint(650, 202)) << "the first panel keeps its corner";
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) {
            const wxRect a(stacked[i].x, stacked[i].y, stacked[i].width, stacked[i].height);
            const wxRect b(stacked[j].x, stacked[j].y, stacked[j].width, stacked[j].height);
            EXPECT_FALSE(a.Intersects(b)) << "panels " << i << " and " << j << " cover one another";
        }
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        const Expected& e = expected[k];
        const wxPoint position = stackedPositions[k];
        SCOPED_TRACE(e.name);
        ASSERT_EQ(frame_->toolPanels.count(e.name), 1u);
        const PanelEntry& entry = frame_->toolPanels.at(e.name);
        ASSERT_NE(entry.panel, nullptr);
        EXPECT_TRUE(entry.visible);
        EXPECT_EQ(entry.commandId, e.commandId);
        EXPECT_TRUE(entry.panel->IsShown());
        EXPECT_EQ(entry.panel->GetParent(), frame_);
        EXPECT_EQ(entry.panel->GetPosition(), position);
        EXPECT_EQ(entry.panel->GetDefaultRect().GetPosition(), position);
        // Only the resizable panel is given its default (natural) size; the
        // others keep theirs.
        if (e.resizable) {
            EXPECT_EQ(entry.panel->GetSize(), entry.panel->GetDefaultRect().GetSize());
        }
        EXPECT_EQ(entry.panel->IsResizablePanel(), e.resizable);
    }
    EXPECT_EQ(Panel("PresetsPanel")->GetMinSize(), wxSize(100, 100));
    EXPECT_EQ(Panel("LightPanel")->GetPanelMinSize(), wxSize(100, 100));
}

TEST_F(FrameTest, HideDialogsHidesEveryPanelAndLocksTheWindowItems) {
    MakeFrame();
    const std::vector<int> panelItems = {MainFrame::kIdBackgroundPanel, MainFrame::kIdPresetsPanel,
                                         MainFrame::kIdLightPanel};
    // One panel closed by its Window item first: it must stay closed through
    // hiding and showing the dialogs.
    Command(MainFrame::kIdPresetsPanel);
    EXPECT_FALSE(Panel("PresetsPanel")->IsShown());
    EXPECT_FALSE(Menus().IsChecked(MainFrame::kIdPresetsPanel));
    EXPECT_FALSE(Tools().GetToolState(MainFrame::kIdPresetsPanel));

    Command(MainFrame::kIdHideDialogs);
    EXPECT_TRUE(frame_->hideDialogs);
    EXPECT_EQ(Menus().GetLabel(MainFrame::kIdHideDialogs), "Show Dialogs");
    for (int id : panelItems) {
        EXPECT_FALSE(Menus().IsEnabled(id)) << id;
        EXPECT_FALSE(Tools().GetToolEnabled(id)) << id;
    }
    for (const auto& [name, entry] : frame_->toolPanels) EXPECT_FALSE(entry.panel->IsShown()) << name;
    EXPECT_TRUE(frame_->toolPanels.at("BackgroundSettingsPanel").visible) << "hiding keeps each panel's own flag";

    Command(MainFrame::kIdHideDialogs);
    EXPECT_FALSE(frame_->hideDialogs);
    EXPECT_EQ(Menus().GetLabel(MainFrame::kIdHideDialogs), "Hide Dialogs");
    for (int id : panelItems) EXPECT_TRUE(Menus().IsEnabled(id)) << id;
    EXPECT_TRUE(Panel("BackgroundSettingsPanel")->IsShown());
    EXPECT_TRUE(Panel("LightPanel")->IsShown());
    EXPECT_FALSE(Panel("PresetsPanel")->IsShown());
    EXPECT_TRUE(Menus().IsChecked(MainFrame::kIdLightPanel));
}

// Each panel stores its state when the frame goes; the next frame starts
// with it.
TEST_F(FrameTest, PanelStateSurvivesTheFrame) {
    MakeFrame();
    Command(MainFrame::kIdLightPanel);  // closed by the Window item
    Panel("PresetsPanel")->SetSize(100, 120, 300, 280);
    Panel("BackgroundSettingsPanel")->Move(60, 70);
    Pump();
    CloseFrame();

    wxConfigBase* config = wxConfigBase::Get();
    EXPECT_FALSE(config->ReadBool("/Panels/LightPanel/Visible", true));
    EXPECT_TRUE(config->ReadBool("/Panels/PresetsPanel/Visible", false));
    EXPECT_EQ(config->ReadLong("/Panels/PresetsPanel/Width", 0), 300);
    EXPECT_EQ(config->ReadLong("/Panels/BackgroundSettingsPanel/PosX", 0), 60);

    MakeFrame();
    EXPECT_FALSE(frame_->toolPanels.at("LightPanel").visible);
    EXPECT_FALSE(Panel("LightPanel")->IsShown());
    EXPECT_EQ(Panel("PresetsPanel")->GetRect(), wxRect(100, 120, 300, 280));
    EXPECT_EQ(Panel("BackgroundSettingsPanel")->GetPosition(), wxPoint(60, 70));
}

TEST_F(FrameTest, FramePlacementIsRestoredWithinTheMinimum) {
    MakeFrame();
    EXPECT_EQ(frame_->GetRect(), wxRect(0, 0, 640, 480)) << "first start";
    EXPECT_FALSE(frame_->IsMaximized());
    frame_->SetSize(50, 60, 700, 520);
    Pump();
    CloseFrame();
    wxConfigBase* config = wxConfigBase::Get();
    EXPECT_EQ(config->ReadLong("/MainFrame/PosX", 0), 50);
    EXPECT_EQ(config->ReadLong("/MainFrame/PosY", 0), 60);
    EXPECT_EQ(config->ReadLong("/MainFrame/Width", 0), 700);
    EXPECT_EQ(config->ReadLong("/MainFrame/Height", 0), 520);
    EXPECT_FALSE(config->ReadBool("/MainFrame/Maximized", true));

    config->Write("/MainFrame/Width", 200);  // below the minimum width
    config->Write("/MainFrame/Height", 900);
    MakeFrame();
    EXPECT_EQ(frame_->GetRect(), wxRect(50, 60, 320, 240));
}

TEST_F(FrameTest, MaximisedFrameStoresItsRestoredRectangle) {
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("/MainFrame/PosX", 30);
    config->Write("/MainFrame/PosY", 40);
    config->Write("/MainFrame/Width", 700);
    config->Write("/MainFrame/Height", 500);
    config->Write("/MainFrame/Maximized", true);
    MakeFrame();
    EXPECT_TRUE(frame_->IsMaximized());
    EXPECT_EQ(frame_->normalRect(), wxRect(30, 40, 700, 500));
    CloseFrame();
    EXPECT_EQ(config->ReadLong("/MainFrame/PosX", 0), 30);
    EXPECT_EQ(config->ReadLong("/MainFrame/PosY", 0), 40);
    EXPECT_EQ(config->ReadLong("/MainFrame/Width", 0), 700);
    EXPECT_EQ(config->ReadLong("/MainFrame/Height", 0), 500);
    EXPECT_TRUE(config->ReadBool("/MainFrame/Maximized", false));
}

// Toggling High Quality Mode tears the rendering down and builds it again on
// a new root: the scene, its viewports and the manager's flags come back.
TEST_F(FrameTest, HighQualityModeRebuildsTheSameRendering) {
    MakeFrame();
    OpenDemo();
    RenderingMan& manager = GetRenderingMan();
    const std::vector<std::string> viewports = ViewportNames();
    ASSERT_EQ(viewports, std::vector<std::string>{"MainViewport"});
    const std::uint32_t flags = manager.effectFlags;
    const std::uint32_t level = manager.shaderLevel;
    ASSERT_GE(level, 300u);
    const std::vector<std::string> materials = EntityMaterials(frame_->CurrentSceneManager());
    ASSERT_FALSE(materials.empty());
    ASSERT_EQ(std::count(materials.begin(), materials.end(), "BaseWhite"), 0);
    const int currentSet = frame_->document()->currentObjectSet();

    struct Step {
        int simpleRendering;
        bool checked;
    };
    for (const Step step : {Step{1, false}, Step{0, true}}) {
        SCOPED_TRACE(step.simpleRendering);
        Command(MainFrame::kIdHighQualityMode);
        EXPECT_EQ(wxGetApp().simpleRendering, step.simpleRendering);
        ASSERT_TRUE(frame_->IsDocumentOpen());
        EXPECT_EQ(frame_->document()->settings().renderingConfig, step.simpleRendering);
        EXPECT_EQ(frame_->root(), manager.root()) << "the manager is bound to the new root";
        EXPECT_EQ(frame_->document()->root(), frame_->root());
        EXPECT_EQ(ViewportNames(), viewports);
        Ogre::Viewport* viewport = manager.FindViewport("MainViewport");
        ASSERT_NE(viewport, nullptr);
        EXPECT_EQ(viewport->getCamera(), frame_->document()->camera());
        EXPECT_EQ(viewport->getTarget(), frame_->view()->GetRenderWindow());
        // The simple mode has one shadow map, its own scheme and no ambient occlusion.
        EXPECT_EQ(manager.effectFlags, step.simpleRendering ? RenderingMan::kTextureShadows : flags);
        EXPECT_EQ(manager.GetShadowScheme(), step.simpleRendering ? "shadowmap_sm2" : "shadowmap");
        if (step.simpleRendering) {
            EXPECT_EQ(manager.shadowLayout().textureSizes, std::vector<unsigned>{2048});
        }
        EXPECT_EQ(manager.shaderLevel, level);
        EXPECT_EQ(EntityMaterials(frame_->CurrentSceneManager()), materials) << "same entities, same materials";
        EXPECT_EQ(frame_->document()->currentObjectSet(), currentSet);
        EXPECT_EQ(frame_->GetTitle().Contains("Simple Rendering Mode"), step.simpleRendering == 1);
        EXPECT_TRUE(Menus().IsEnabled(MainFrame::kIdHighQualityMode));
        EXPECT_EQ(Menus().IsChecked(MainFrame::kIdHighQualityMode), step.checked);
        manager.RenderView("MainViewport", true);
        EXPECT_TRUE(manager.frameRendered);
    }

    // Every rebuild measures the card anew: below level 300 the mode is not offered.
    setenv(kShaderLevelVariable, "230", 1);
    frame_->RebuildRendering();
    ASSERT_TRUE(frame_->IsDocumentOpen());
    EXPECT_EQ(manager.shaderLevel, 230u);
    UpdateUi();
    EXPECT_FALSE(Menus().IsEnabled(MainFrame::kIdHighQualityMode));
    EXPECT_FALSE(Menus().IsChecked(MainFrame::kIdHighQualityMode));
    Command(MainFrame::kIdHighQualityMode);
    EXPECT_EQ(wxGetApp().simpleRendering, 0) << "the command does nothing on such a card";
}

TEST_F(FrameTest, PreferencesRebuildOnlyForANewAntialiasingValue) {
    MakeFrame();
    OpenDemo();
    Ogre::RenderWindow* window = frame_->view()->GetRenderWindow();
    ASSERT_NE(window, nullptr);
    const SceneSettings& scene = frame_->document()->settings();

    SystemSettings settings;
    settings.antialiasing = frame_->antialiasing == "0" ? "Off" : frame_->antialiasing.utf8_string();
    settings.viewPresetTransition = false;
    settings.viewPresetTransitionTime = 5.5f;
    settings.keyFramesPresetMarginTime = -1;  // invalid: kept
    settings.autoLightSwitching = !scene.autoLightSwitching;
    EXPECT_FALSE(frame_->ApplySystemSettings(settings));
    EXPECT_EQ(frame_->view()->GetRenderWindow(), window) << "the same render window: nothing rebuilt";
    EXPECT_FALSE(frame_->presetSettings.viewPresetTransition);
    EXPECT_FLOAT_EQ(frame_->presetSettings.viewPresetTransitionTime, 5.5f);
    EXPECT_FLOAT_EQ(frame_->presetSettings.keyFramesPresetMarginTime, 1.0f);
    EXPECT_EQ(frame_->document()->settings().autoLightSwitching, settings.autoLightSwitching);

    // "Off" is stored as "0" and the render window is made again without samples.
    ASSERT_NE(frame_->antialiasing, "0") << "the default preference is 4";
    settings.antialiasing = "Off";
    settings.viewPresetTransitionTime = -1;  // what the dialog makes of "0.05"
    EXPECT_TRUE(frame_->ApplySystemSettings(settings));
    EXPECT_EQ(frame_->antialiasing, "0");
    ASSERT_TRUE(frame_->IsDocumentOpen());
    ASSERT_NE(frame_->view()->GetRenderWindow(), nullptr);
    EXPECT_EQ(frame_->view()->GetRenderWindow()->getFSAA(), 0u);
    EXPECT_EQ(ViewportNames(), std::vector<std::string>{"MainViewport"});
    EXPECT_FLOAT_EQ(frame_->presetSettings.viewPresetTransitionTime, 5.5f);
    GetRenderingMan().RenderView("MainViewport", true);
    EXPECT_TRUE(GetRenderingMan().frameRendered);
}

TEST_F(FrameTest, PreferencesSurviveTheFrame) {
    MakeFrame();
    EXPECT_EQ(frame_->antialiasing, "4") << "default";
    EXPECT_TRUE(frame_->presetSettings.viewPresetTransition);
    EXPECT_FLOAT_EQ(frame_->presetSettings.viewPresetTransitionTime, 2);
    EXPECT_FLOAT_EQ(frame_->presetSettings.keyFramesPresetMarginTime, 1);
    frame_->antialiasing = "0";
    frame_->presetSettings.viewPresetTransition = false;
    frame_->presetSettings.viewPresetTransitionTime = 7.5f;
    frame_->presetSettings.keyFramesPresetMarginTime = 0.5f;
    CloseFrame();

    MakeFrame();
    EXPECT_EQ(frame_->antialiasing, "0");
    EXPECT_FALSE(frame_->presetSettings.viewPresetTransition);
    EXPECT_FLOAT_EQ(frame_->presetSettings.viewPresetTransitionTime, 7.5f);
    EXPECT_FLOAT_EQ(frame_->presetSettings.keyFramesPresetMarginTime, 0.5f);
}

// File › Preferences... through the dialog itself: it lists the render
// system's anti-aliasing values, shows the stored ones, and what is typed
// in it reaches the frame by the rules of the dialog.
TEST_F(FrameTest, PreferencesCommandRunsTheDialog) {
    MakeFrame();
    OpenDemo();
    const Ogre::ConfigOptionMap& options = frame_->root()->getRenderSystem()->getConfigOptions();
    ASSERT_EQ(options.count("FSAA"), 1u) << "the GL render system offers anti-aliasing values";
    std::vector<wxString> expectedEntries;
    for (const std::string& value : options.at("FSAA").possibleValues)
        expectedEntries.push_back(value == "0" ? wxString("Off") : wxString(value));

    frame_->antialiasing = "0";
    frame_->presetSettings.viewPresetTransitionTime = 3;
    const bool lightSwitching = frame_->document()->settings().autoLightSwitching;
    std::vector<wxString> entries;
    wxString selected, shownTime;
    bool lightBoxEnabled = true, lightBoxValue = !lightSwitching;
    bool pausedMeanwhile = false;
    Ogre::RenderWindow* window = frame_->view()->GetRenderWindow();
    dialogs_.handler = [&](wxDialog* dialog) {
        if (!dynamic_cast<SystemSettingsDialog*>(dialog)) {
            dialogs_.unexpected.push_back(dialog->GetTitle());
            return static_cast<int>(wxID_CANCEL);
        }
        pausedMeanwhile = frame_->renderingPaused;
        dialog->TransferDataToWindow();
        wxChoice* choice = ChildrenOfType<wxChoice>(dialog).at(0);
        for (unsigned i = 0; i < choice->GetCount(); ++i) entries.push_back(choice->GetString(i));
        selected = choice->GetStringSelection();
        const std::vector<wxTextCtrl*> times = ChildrenOfType<wxTextCtrl>(dialog);
        shownTime = times.at(0)->GetValue();
        times.at(0)->ChangeValue("120");  // out of range: ignored
        times.at(1)->ChangeValue("0.1");
        wxCheckBox* light = ChildrenOfType<wxCheckBox>(dialog).at(1);
        lightBoxEnabled = light->IsEnabled();
        lightBoxValue = light->GetValue();
        return static_cast<int>(wxID_OK);
    };
    frame_->renderingPaused = false;
    Command(MainFrame::kIdPreferences);
    dialogs_.handler = nullptr;

    EXPECT_EQ(entries, expectedEntries);
    EXPECT_EQ(selected, "Off");
    EXPECT_EQ(shownTime, "3.0");
    EXPECT_FALSE(lightBoxEnabled);
    EXPECT_EQ(lightBoxValue, lightSwitching);
    EXPECT_TRUE(pausedMeanwhile);
    EXPECT_FALSE(frame_->renderingPaused) << "rendering resumes after the dialog";
    EXPECT_FLOAT_EQ(frame_->presetSettings.viewPresetTransitionTime, 3.0f);
    EXPECT_FLOAT_EQ(frame_->presetSettings.keyFramesPresetMarginTime, 0.1f);
    EXPECT_EQ(frame_->view()->GetRenderWindow(), window) << "an unchanged choice rebuilds nothing";
    frame_->renderingPaused = true;
}

// While the current set's collision tree is not ready a close request is
// neither accepted nor vetoed: the frame stays with its document and its
// settings unwritten; once the tree is there the same request closes.
TEST_F(FrameTest, ACloseRequestDuringTheTreeBuildDoesNothing) {
    MakeFrame();
    OpenDemo();
    CollisionSlot& collision = frame_->document()->CurrentSet()->collision;
    ASSERT_TRUE(collision.IsReady()) << "the open waits for the tree";
    frame_->antialiasing = "0";
    collision.ready.store(false);
    frame_->Close(false);
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(frame_->closing);
    EXPECT_TRUE(frame_->IsDocumentOpen());
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("/RenderingSettings/FSAA")) << "nothing was written";

    collision.ready.store(true);
    CloseFrame();
    EXPECT_EQ(wxConfigBase::Get()->Read("/RenderingSettings/FSAA", ""), "0") << "the second request closed";
}

// A loop that yields to the toolkit (here the rebuild waiting for its
// collision tree) runs with the frame's commands disabled: a second rebuild,
// the preferences and a capture asked for meanwhile are refused, and a close
// request is remembered and carried out once the loop has returned.
TEST_F(FrameTest, ALoopThatYieldsRefusesNestedCommandsAndClosesAfterwards) {
    MakeFrame();
    OpenDemo();
    frame_->antialiasing = "0";
    // The reduced collision geometry builds in a few milliseconds, possibly
    // before the wait looks: the build is held a moment so that the wait
    // yields to the toolkit in every run.
    frame_->document()->SetProfileHooks({[](const std::string&) { usleep(300000); }, {}});
    bool ran = false, inTreeWait = false, enabledMeanwhile = true, nestedRebuildRefused = false, closedMeanwhile = true;
    frame_->CallAfter([&] {
        ran = true;
        QxData* document = frame_->document();
        inTreeWait = document && document->CurrentSet() && !document->CurrentSet()->collision.IsReady();
        enabledMeanwhile = frame_->IsEnabled();
        const int simple = wxGetApp().simpleRendering;
        Command(MainFrame::kIdHighQualityMode);
        nestedRebuildRefused = wxGetApp().simpleRendering == simple;
        Command(MainFrame::kIdPreferences);  // a dialog shown here is recorded as unexpected
        Command(MainFrame::kIdCapture);
        frame_->Close(false);
        closedMeanwhile = frame_->closing;
    });
    const int simpleBefore = wxGetApp().simpleRendering;
    Command(MainFrame::kIdHighQualityMode);
    ASSERT_TRUE(ran) << "the rebuild did not yield to the toolkit";
    EXPECT_TRUE(inTreeWait) << "the requests did not arrive during the tree wait";
    EXPECT_FALSE(enabledMeanwhile) << "the frame's commands were enabled during the wait";
    EXPECT_TRUE(nestedRebuildRefused);
    EXPECT_FALSE(closedMeanwhile);
    EXPECT_NE(wxGetApp().simpleRendering, simpleBefore) << "the outer rebuild ran";
    EXPECT_EQ(ViewportNames(), std::vector<std::string>{"MainViewport"});
    ASSERT_TRUE(frame_->IsDocumentOpen());
    EXPECT_TRUE(frame_->document()->CurrentSet()->collision.IsReady());
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("/RenderingSettings/FSAA")) << "closed before the loop returned";

    // The remembered close follows once the loop has returned.
    for (int i = 0; i < 20 && !wxConfigBase::Get()->HasEntry("/RenderingSettings/FSAA"); ++i) {
        Pump();
        wxTheApp->ProcessIdle();
    }
    EXPECT_EQ(wxConfigBase::Get()->Read("/RenderingSettings/FSAA", ""), "0") << "the close was not carried out";
    if (wxConfigBase::Get()->HasEntry("/RenderingSettings/FSAA")) frame_ = nullptr;  // destroyed by the toolkit
}

// The device events reach the view through the rendering manager's host: a
// lost device takes the view's atmosphere away, a restored one makes it anew.
TEST_F(FrameTest, DeviceLossReleasesAndRestoresTheViewsAtmosphere) {
    MakeFrame();
    OpenDemo();
    IQxView& view = *frame_->view();
    ASSERT_NE(view.GetAtmosphere(), nullptr);
    RenderingMan& manager = GetRenderingMan();
    ASSERT_EQ(manager.host(), frame_);
    manager.renderSystemListener().eventOccurred("DeviceLost", nullptr);
    EXPECT_EQ(view.GetAtmosphere(), nullptr);
    manager.frameRendered = true;
    manager.renderSystemListener().eventOccurred("DeviceRestored", nullptr);
    EXPECT_NE(view.GetAtmosphere(), nullptr);
    EXPECT_FALSE(manager.frameRendered) << "the cached shadows are drawn anew";
    manager.RenderView("MainViewport", false);
    EXPECT_TRUE(manager.frameRendered);
}

// Only the view or the frame itself steer the camera with the keys; a
// focused control (the toolbar's shadow choice) keeps its keys.
TEST_F(FrameTest, KeysSteerOnlyWhileTheViewOrTheFrameHasTheFocus) {
    MakeFrame();
    OpenDemo();
    auto* embedded = dynamic_cast<EmbeddedView*>(frame_->view());
    ASSERT_NE(embedded, nullptr);
    RayTrace rays;
    ViewNavigationHost host(*frame_->document()->camera(), rays, *frame_->document(), *embedded, *embedded);
    frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxWindow* choice = frame_->FindWindow(MainFrame::kIdShadowChoice);
    ASSERT_NE(choice, nullptr);
    choice->SetFocus();
    Pump();
    ASSERT_EQ(wxWindow::FindFocus(), choice) << "the choice could not take the focus";
    EXPECT_FALSE(host.PollInput().hasFocus) << "the focused shadow choice let the keys steer";
    frame_->view()->FocusView();
    Pump();
    ASSERT_EQ(wxWindow::FindFocus(), frame_->view()->GetWindow());
    EXPECT_TRUE(host.PollInput().hasFocus);
}

// About names the program's version and ends with its own Close button,
// clicked through the X server, and with Escape.
TEST_F(FrameTest, AboutShowsTheVersionAndClosesWithItsButtonOrEscape) {
    MakeFrame();
    ASSERT_STRNE(kProductVersion, "");
    for (const char* how : {"click", "Escape"}) {
        wxString texts;
        bool shownOnScreen = false, endedByPerson = false;
        dialogs_.handler = [&](wxDialog* dialog) -> int {
            if (!dynamic_cast<AboutDialog*>(dialog)) {
                dialogs_.unexpected.push_back(dialog->GetTitle());
                return wxID_CANCEL;
            }
            dialog->Show();
            wxWindow* close = dialog->FindWindow(wxID_CLOSE);
            for (int i = 0; i < 200 && !(close && close->IsShownOnScreen()); ++i) {
                wxMilliSleep(10);
                Pump();
            }
            for (wxStaticText* text : ChildrenOfType<wxStaticText>(dialog)) texts += text->GetLabel() + "\n";
            if (!close) return wxID_CANCEL;
            shownOnScreen = close->IsShownOnScreen();
            for (int i = 0; i < 20; ++i) {
                wxMilliSleep(10);
                Pump();
            }
            const std::string shot = ProgramDirectory() + "about-" + how + ".png";
            (void)std::system(("import -window root " + shot).c_str());
            std::string input;
            if (std::string(how) == "click") {
                const wxRect r = close->GetScreenRect();
                input = "xdotool mousemove " + std::to_string(r.x + r.width / 2) + " " +
                        std::to_string(r.y + r.height / 2) + " click 1";
            } else {
                input = "xdotool search --onlyvisible --name '^About\\.\\.\\.$' windowfocus sleep 0.3 key Escape";
            }
            if (std::system(input.c_str()) != 0) return wxID_CANCEL;
            for (int i = 0; i < 300 && dialog->IsShown(); ++i) {
                wxMilliSleep(10);
                Pump();
            }
            endedByPerson = !dialog->IsShown();
            return endedByPerson ? dialog->GetReturnCode() : wxID_CANCEL;
        };
        Command(MainFrame::kIdAbout);
        dialogs_.handler = nullptr;
        EXPECT_TRUE(shownOnScreen) << how;
        EXPECT_NE(texts.Find(wxString("Version ") + kProductVersion), wxNOT_FOUND) << how << ": " << texts;
        EXPECT_TRUE(endedByPerson) << how << ": About did not close";
    }
}

// "Copy License Files..." copies the credits and the licence texts of every
// component the program folder carries, with the texts they refer to.
TEST_F(FrameTest, CopyLicenseFilesCopiesEveryLicenceText) {
    TempDirectory folder;
    AboutDialog::CopyLicenseFiles(wxString::FromUTF8(folder.path()));
    for (const char* name : {"credits.txt", "OGRE.txt", "wxWidgets.txt", "Embree.txt", "FreeImage.txt",
                             "Font-Liberation.txt", "Font-MPlus.txt", "Font-DejaVu.txt", "data-atmosphere.md",
                             "data-sky-textures.md", "common-licenses/Apache-2.0.txt",
                             "common-licenses/LGPL-2.1.txt"}) {
        const wxString path = wxString::FromUTF8(folder / name);
        EXPECT_TRUE(wxFileExists(path)) << name;
        if (wxFileExists(path)) {
            EXPECT_GT(wxFileName(path).GetSize(), 500u) << name;
        }
    }
}

// The render window is probed after it is made: Mesa's software GL draws the
// multisampled window, so the preferred anti-aliasing stays in force (a
// probe that misread the window would fall back to none).
TEST_F(FrameTest, AntialiasingTheDriverDrawsIsKept) {
    MakeFrame();
    OpenDemo();
    ASSERT_EQ(frame_->antialiasing, "4");
    EXPECT_EQ(frame_->view()->GetRenderWindow()->getFSAA(), 4u);
}

// The demo is made in metres: in walk mode a camera placed in the living
// room settles at the eye height of 1.6 above its floor, and the status line
// shows it so.
TEST_F(FrameTest, WalkingInTheDemoSettlesAtEyeHeight) {
    MakeFrame();
    OpenDemo();
    QxData& document = *frame_->document();
    document.settings().moveMode = 1;
    document.camera()->getParentSceneNode()->setPosition(11.2f, 2.4f, -0.6f);
    const Ogre::Vector3 start = document.camera()->getDerivedPosition();
    RayTrace rays;
    float ground = 0;
    ASSERT_TRUE(rays.Intersect(Vec3(0, -1, 0), Vec3(start.x, start.y, start.z), document.CurrentSet()->collision,
                               &ground))
        << "no floor below the living room";
    frame_->renderingPaused = false;
    for (int i = 0; i < 60; ++i) {
        frame_->view()->RenderFrame();
        wxMilliSleep(20);
    }
    frame_->renderingPaused = true;
    const Ogre::Vector3 settled = document.camera()->getDerivedPosition();
    EXPECT_NEAR(settled.y, start.y - ground + 1.6f, 0.01f) << "ground " << start.y - ground;
    EXPECT_NEAR(settled.x, start.x, 1e-3f);
    EXPECT_NEAR(settled.z, start.z, 1e-3f);
    EXPECT_EQ(frame_->GetStatusBar()->GetStatusText(1), "Cam Height: 160cm");
}

// Each field of the status line opens its own editor: fields 1, 2, 3 and 5
// their pop-ups, fields 4 and 6 the time and location dialogs with the
// rendering paused while they run; fields 0 and 7 nothing.
TEST_F(FrameTest, StatusFieldsOpenTheirEditors) {
    MakeFrame();
    OpenDemo();
    struct Opened {
        wxString dialog;
        bool paused = false;
    } opened;
    dialogs_.handler = [&](wxDialog* dialog) {
        if (dynamic_cast<TimeDialog*>(dialog))
            opened.dialog = "time";
        else if (dynamic_cast<LocationDialog*>(dialog))
            opened.dialog = "location";
        else
            opened.dialog = dialog->GetTitle();
        opened.paused = frame_->renderingPaused;
        return static_cast<int>(wxID_CANCEL);
    };
    auto shownPopUp = [this]() -> wxString {
        wxString shown;
        auto look = [&](wxWindow* window, const char* name) {
            if (window && window->IsShown()) shown += (shown.empty() ? wxString() : wxString(" ")) + name;
        };
        look(ChildrenOfType<EyeHeightPopUp>(frame_).at(0), "eye height");
        look(ChildrenOfType<FovPopUp>(frame_).at(0), "field of view");
        look(ChildrenOfType<MovementSpeedPopUp>(frame_).at(0), "movement speed");
        look(ChildrenOfType<TimeScalePopUp>(frame_).at(0), "time scale");
        return shown;
    };
    const struct {
        int field;
        const char* popUp;
        const char* dialog;
    } cases[] = {
        {0, "", ""}, {1, "eye height", ""}, {2, "field of view", ""}, {3, "movement speed", ""},
        {4, "", "time"}, {5, "time scale", ""}, {6, "", "location"}, {7, "", ""},
    };
    frame_->renderingPaused = false;
    for (const auto& c : cases) {
        opened = {};
        frame_->OnStatusFieldClicked(c.field);
        EXPECT_EQ(shownPopUp(), c.popUp) << "field " << c.field;
        EXPECT_EQ(opened.dialog, c.dialog) << "field " << c.field;
        if (!opened.dialog.empty()) {
            EXPECT_TRUE(opened.paused) << "field " << c.field;
        }
        EXPECT_FALSE(frame_->renderingPaused) << "field " << c.field;
        for (wxWindow* child : frame_->GetChildren())
            if (child->IsTopLevel() && !dynamic_cast<ToolPanel*>(child)) child->Hide();
    }
    dialogs_.handler = nullptr;
    frame_->renderingPaused = true;
}


std::size_t RenderTargetCount(Ogre::Root& root) {
    std::size_t count = 0;
    for (auto targets = root.getRenderSystem()->getRenderTargetIterator(); targets.hasMoreElements(); targets.moveNext())
        ++count;
    return count;
}

// Looks at the capture's render target while its frame is drawn: its size
// and its multisample count.
class CaptureTargetProbe : public Ogre::FrameListener {
public:
    bool frameStarted(const Ogre::FrameEvent&) override {
        Ogre::Root& root = Ogre::Root::getSingleton();
        for (auto targets = root.getRenderSystem()->getRenderTargetIterator(); targets.hasMoreElements();
             targets.moveNext()) {
            Ogre::RenderTarget* target = targets.peekNextValue();
            // Only the capture texture itself: the compositors of the capture
            // viewport name their own targets after it as well.
            const Ogre::TexturePtr capture = Ogre::TextureManager::getSingleton().getByName(
                ImageCapture::kTextureName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
            if (!capture || capture->getBuffer()->getRenderTarget() != target) continue;
            ++seen;
            samples = target->getFSAA();
            width = target->getWidth();
            height = target->getHeight();
        }
        return true;
    }
    int seen = 0;
    unsigned samples = 0, width = 0, height = 0;
};

// What one run of the Capture command met: the settings dialog (filled in
// by `fill`, then OK pressed as the user would, again after each refusal),
// the save-file dialog answered with `path` (Cancel when empty), and every
// message box.
struct CaptureRun {
    std::function<void(wxChoice& format, wxRadioButton& windowSize, wxRadioButton& custom, wxTextCtrl& width,
                       wxTextCtrl& height)>
        fill;
    // Answers to successive presses of OK: the fields are filled again
    // before each; after the last refusal the dialog is cancelled.
    std::vector<std::function<void(wxTextCtrl& width, wxTextCtrl& height)>> retries;
    wxString path;

    int settingsShown = 0;
    wxString shownFormat;
    bool shownWindowSize = false;
    wxString shownWidth, shownHeight;
    std::vector<wxString> formats;
    bool pausedMeanwhile = false;
    bool fileDialogShown = false;
    wxString fileTitle, fileWildcard, fileDirectory;
    long fileStyle = 0;
    wxString chosenPath;
    CaptureTargetProbe target;
    std::vector<wxString> messages;
};

class CaptureTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The file chooser stores its own settings; none of them outlive the test.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    }

    void RunCapture(CaptureRun& run) {
        dialogs_.handler = [this, &run](wxDialog* dialog) -> int {
            if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
                run.messages.push_back(box->GetMessage());
                return wxID_OK;
            }
            if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
                run.fileDialogShown = true;
                run.pausedMeanwhile = run.pausedMeanwhile && frame_->renderingPaused;
                run.fileTitle = files->GetMessage();
                run.fileWildcard = files->GetWildcard();
                run.fileDirectory = files->GetDirectory();
                run.fileStyle = files->GetWindowStyle();
                if (run.path.empty()) return wxID_CANCEL;
                // The toolkit's chooser reports a name only once it is on
                // screen, and changes its folder in the background.
                files->Show();
                Pump();
                files->SetPath(run.path);
                for (int i = 0; i < 100 && files->GetPath() != run.path; ++i) {
                    wxMilliSleep(10);
                    Pump();
                }
                run.chosenPath = files->GetPath();
                files->Hide();
                return wxID_OK;
            }
            auto* settings = dynamic_cast<CaptureImageDialog*>(dialog);
            if (!settings) {
                dialogs_.unexpected.push_back(dialog->GetTitle());
                return wxID_CANCEL;
            }
            ++run.settingsShown;
            run.pausedMeanwhile = frame_->renderingPaused;
            settings->TransferDataToWindow();
            wxChoice& format = *ChildrenOfType<wxChoice>(settings).at(0);
            const std::vector<wxRadioButton*> radios = ChildrenOfType<wxRadioButton>(settings);
            const std::vector<wxTextCtrl*> texts = ChildrenOfType<wxTextCtrl>(settings);
            for (unsigned i = 0; i < format.GetCount(); ++i) run.formats.push_back(format.GetString(i));
            run.shownFormat = format.GetStringSelection();
            run.shownWindowSize = radios.at(0)->GetValue();
            run.shownWidth = texts.at(0)->GetValue();
            run.shownHeight = texts.at(1)->GetValue();
            if (run.fill) run.fill(format, *radios.at(0), *radios.at(1), *texts.at(0), *texts.at(1));
            if (settings->AcceptSettings()) return wxID_OK;
            for (const auto& retry : run.retries) {
                retry(*texts.at(0), *texts.at(1));
                if (settings->AcceptSettings()) return wxID_OK;
            }
            return wxID_CANCEL;
        };
        const std::size_t targets = RenderTargetCount(*frame_->root());
        frame_->root()->addFrameListener(&run.target);
        Command(MainFrame::kIdCapture);
        frame_->root()->removeFrameListener(&run.target);
        dialogs_.handler = nullptr;
        EXPECT_EQ(RenderTargetCount(*frame_->root()), targets) << "the capture's render target is gone";
        if (!run.path.empty() && run.fileDialogShown) {
            EXPECT_EQ(run.chosenPath, run.path) << "the file dialog did not take the path";
        }
    }

    static CaptureRun Custom(int formatIndex, int width, int height, const std::string& path) {
        CaptureRun run;
        run.fill = [=](wxChoice& format, wxRadioButton&, wxRadioButton& custom, wxTextCtrl& w, wxTextCtrl& h) {
            format.SetSelection(formatIndex);
            custom.SetValue(true);
            w.ChangeValue(wxString::Format("%d", width));
            h.ChangeValue(wxString::Format("%d", height));
        };
        run.path = wxString::FromUTF8(path);
        return run;
    }

    // The view renders again into its own window, in its own aspect, and
    // nothing of the capture is left with the engine.
    void ExpectViewRestored() {
        RenderingMan& manager = GetRenderingMan();
        EXPECT_EQ(ViewportNames(), std::vector<std::string>{"MainViewport"});
        Ogre::Viewport* viewport = manager.FindViewport("MainViewport");
        ASSERT_NE(viewport, nullptr);
        Ogre::RenderWindow* window = frame_->view()->GetRenderWindow();
        EXPECT_EQ(viewport->getTarget(), window);
        EXPECT_EQ(viewport->getCamera(), frame_->document()->camera());
        EXPECT_EQ(frame_->document()->camera()->getViewport(), viewport);
        EXPECT_NEAR(frame_->document()->camera()->getAspectRatio(),
                    float(window->getWidth()) / float(window->getHeight()), 1e-4f);
        EXPECT_FALSE(Ogre::TextureManager::getSingleton().resourceExists(
            "CaptureTex", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME));
        manager.RenderView("MainViewport", false);
        EXPECT_TRUE(manager.frameRendered);
    }
};

// An image of the scene, not of an empty target: neither black nor one colour.
void ExpectSceneImage(const std::string& path, wxBitmapType type, int width, int height) {
    SCOPED_TRACE(path);
    wxImage image;
    ASSERT_TRUE(wxFileExists(wxString::FromUTF8(path)));
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(path), type)) << "not a file of that format";
    EXPECT_EQ(image.GetWidth(), width);
    EXPECT_EQ(image.GetHeight(), height);
    const unsigned char* data = image.GetData();
    const std::size_t bytes = std::size_t(image.GetWidth()) * image.GetHeight() * 3;
    std::size_t differing = 0, lit = 0;
    for (std::size_t i = 0; i < bytes; i += 3) {
        if (std::abs(data[i] - data[0]) + std::abs(data[i + 1] - data[1]) + std::abs(data[i + 2] - data[2]) > 24)
            ++differing;
        if (data[i] + data[i + 1] + data[i + 2] > 30) ++lit;
    }
    const std::size_t pixels = bytes / 3;
    EXPECT_GT(lit, pixels / 4) << "mostly black";
    EXPECT_GT(differing, pixels / 20) << "one colour";
}

// Custom sizes in each format: files of exactly that size showing the
// scene, one capture after another (the texture's name is free again), the
// dialogs and the stored settings as the command describes them.
TEST_F(CaptureTest, CustomSizeInEachFormat) {
    MakeFrame();
    OpenDemo();
    TempDirectory folder;
    frame_->renderingPaused = false;
    const wxString filter = "PNG (*.png)|*.png";

    CaptureRun first = Custom(1, 320, 200, folder / "first.png");
    RunCapture(first);
    EXPECT_EQ(first.messages, std::vector<wxString>{});
    EXPECT_EQ(first.formats, (std::vector<wxString>{"BMP (*.bmp)", "PNG (*.png)", "JPEG (*.jpg)"}));
    EXPECT_EQ(first.shownFormat, "BMP (*.bmp)") << "first start";
    EXPECT_TRUE(first.shownWindowSize);
    EXPECT_EQ(first.shownWidth, "640");
    EXPECT_EQ(first.shownHeight, "480");
    EXPECT_TRUE(first.pausedMeanwhile);
    EXPECT_EQ(first.fileTitle, "Save an image file");
    EXPECT_EQ(first.fileWildcard, filter);
    EXPECT_TRUE(first.fileStyle & wxFD_SAVE);
    EXPECT_TRUE(first.fileStyle & wxFD_OVERWRITE_PROMPT) << "the save dialog asks before replacing a file";
    EXPECT_FALSE(frame_->renderingPaused) << "rendering resumes";
    ExpectSceneImage(folder / "first.png", wxBITMAP_TYPE_PNG, 320, 200);
    EXPECT_EQ(first.target.seen, 1) << "one frame into the capture texture";
    EXPECT_EQ(first.target.width, 320u);
    EXPECT_EQ(first.target.height, 200u);
    EXPECT_EQ(first.target.samples, 4u) << "the anti-aliasing preference";
    ExpectViewRestored();
    wxConfigBase* config = wxConfigBase::Get();
    EXPECT_EQ(config->ReadLong("/CaptureImageDialog/Size", -1), 1);
    EXPECT_EQ(config->ReadLong("/CaptureImageDialog/Width", -1), 320);
    EXPECT_EQ(config->ReadLong("/CaptureImageDialog/Height", -1), 200);
    EXPECT_EQ(config->ReadLong("/CaptureImageDialog/Format", -1), 1);
    EXPECT_EQ(config->Read("/Dirs/Capture", ""), wxString::FromUTF8(folder.path()));

    // Again, the same way; the dialog shows what was stored. A name typed
    // without extension gets the filter's.
    CaptureRun second;
    second.path = wxString::FromUTF8(folder / "second");
    RunCapture(second);
    EXPECT_EQ(second.messages, std::vector<wxString>{});
    EXPECT_EQ(second.shownFormat, "PNG (*.png)");
    EXPECT_FALSE(second.shownWindowSize);
    EXPECT_EQ(second.shownWidth, "320");
    EXPECT_EQ(second.shownHeight, "200");
    EXPECT_EQ(second.fileDirectory, wxString::FromUTF8(folder.path())) << "the last folder";
    ExpectSceneImage(folder / "second.png", wxBITMAP_TYPE_PNG, 320, 200);
    ExpectViewRestored();

    CaptureRun bitmap = Custom(0, 200, 150, folder / "third.bmp");
    RunCapture(bitmap);
    EXPECT_EQ(bitmap.fileWildcard, "BMP (*.bmp)|*.bmp");
    ExpectSceneImage(folder / "third.bmp", wxBITMAP_TYPE_BMP, 200, 150);

    CaptureRun jpeg = Custom(2, 256, 300, folder / "fourth.jpg");
    RunCapture(jpeg);
    EXPECT_EQ(jpeg.fileWildcard, "JPEG (*.jpg)|*.jpg");
    ExpectSceneImage(folder / "fourth.jpg", wxBITMAP_TYPE_JPEG, 256, 300);
    ExpectViewRestored();
    EXPECT_FALSE(frame_->renderingPaused);
    frame_->renderingPaused = true;
}

// "Window Size" captures the view as large as it is on screen and keeps
// the stored custom size; a window paused before stays paused.
TEST_F(CaptureTest, WindowSizeIsTheViewsClientSize) {
    MakeFrame();
    OpenDemo();
    TempDirectory folder;
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("/CaptureImageDialog/Size", 1L);
    config->Write("/CaptureImageDialog/Width", 123L);
    config->Write("/CaptureImageDialog/Height", 45L);
    config->Write("/CaptureImageDialog/Format", 7L);  // not in the list: BMP
    int width = 0, height = 0;
    frame_->view()->GetClientSize(width, height);
    ASSERT_GT(width, 100);
    ASSERT_GT(height, 100);
    frame_->antialiasing = "0";  // without multisampling too

    CaptureRun run;
    run.fill = [](wxChoice& format, wxRadioButton& windowSize, wxRadioButton&, wxTextCtrl&, wxTextCtrl&) {
        EXPECT_EQ(format.GetSelection(), 0);
        windowSize.SetValue(true);
    };
    run.path = wxString::FromUTF8(folder / "window.bmp");
    ASSERT_TRUE(frame_->renderingPaused);
    RunCapture(run);
    EXPECT_EQ(run.messages, std::vector<wxString>{});
    EXPECT_FALSE(run.shownWindowSize);
    EXPECT_EQ(run.shownWidth, "123");
    ExpectSceneImage(folder / "window.bmp", wxBITMAP_TYPE_BMP, width, height);
    EXPECT_EQ(run.target.seen, 1);
    EXPECT_EQ(run.target.samples, 0u) << "anti-aliasing off";
    EXPECT_EQ(config->ReadLong("/CaptureImageDialog/Size", -1), 0);
    EXPECT_EQ(config->ReadLong("/CaptureImageDialog/Width", -1), 123);
    EXPECT_EQ(config->ReadLong("/CaptureImageDialog/Height", -1), 45);
    EXPECT_EQ(config->ReadLong("/CaptureImageDialog/Format", -1), 0);
    EXPECT_TRUE(frame_->renderingPaused);
    ExpectViewRestored();
}

// Wrong sizes keep the dialog open with their message; Cancel in either
// dialog writes nothing more and renders nothing.
TEST_F(CaptureTest, RefusedSizesAndCancel) {
    MakeFrame();
    OpenDemo();
    const int maximum = frame_->presetSettings.maxCaptureSize;
    ASSERT_GE(maximum, 1024);
    const wxString range = wxString::Format("Width and Height must be 2 - %d.", maximum);

    CaptureRun run = Custom(1, 320, 200, "");
    run.fill = [](wxChoice& format, wxRadioButton&, wxRadioButton& custom, wxTextCtrl& w, wxTextCtrl& h) {
        format.SetSelection(2);
        custom.SetValue(true);
        w.ChangeValue("12a");
        h.ChangeValue("100");
    };
    auto set = [](const char* width, const char* height) {
        return [=](wxTextCtrl& w, wxTextCtrl& h) {
            w.ChangeValue(width);
            h.ChangeValue(height);
        };
    };
    run.retries = {set("1", "100"), set("0", "100"), set("-5", "100"), set("100", "1"),
                   set(std::to_string(maximum + 1).c_str(), "100")};
    frame_->renderingPaused = false;
    RunCapture(run);
    EXPECT_EQ(run.messages, (std::vector<wxString>{"Invalid parameters.", range, range, range, range, range}));
    EXPECT_FALSE(run.fileDialogShown) << "cancelled after the refusals";
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("/CaptureImageDialog/Format")) << "nothing stored";
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("/CaptureImageDialog/Width"));
    EXPECT_FALSE(frame_->renderingPaused);

    // The largest size is accepted; the file dialog is cancelled.
    CaptureRun largest = Custom(2, maximum, 2, "");
    RunCapture(largest);
    EXPECT_EQ(largest.messages, std::vector<wxString>{});
    EXPECT_TRUE(largest.fileDialogShown);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("/CaptureImageDialog/Width", -1), maximum);
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("/Dirs/Capture"));
    EXPECT_FALSE(frame_->renderingPaused);
    ExpectViewRestored();
    frame_->renderingPaused = true;
}

// The save dialog starts in the user's pictures folder (as the desktop's
// folder list names it) until an image is saved, then in the folder of the
// last image while that folder exists.
TEST_F(CaptureTest, TheSaveDialogStartsInThePicturesFolderElseTheLastOne) {
    MakeFrame();
    OpenDemo();
    TempDirectory desktop;
    const std::string pictures = desktop / "Bilder";
    ASSERT_TRUE(wxMkdir(wxString::FromUTF8(pictures)));
    {
        std::FILE* dirs = std::fopen((desktop / "user-dirs.dirs").c_str(), "w");
        ASSERT_NE(dirs, nullptr);
        std::fprintf(dirs, "# the desktop's folders\nXDG_PICTURES_DIR=\"%s\"\n", pictures.c_str());
        std::fclose(dirs);
    }
    const char* oldConfigHome = std::getenv("XDG_CONFIG_HOME");
    const std::string restore = oldConfigHome ? oldConfigHome : "";
    setenv("XDG_CONFIG_HOME", desktop.path().c_str(), 1);
    frame_->renderingPaused = false;

    CaptureRun first = Custom(1, 64, 48, "");
    RunCapture(first);
    EXPECT_TRUE(first.fileDialogShown);
    EXPECT_EQ(first.fileDirectory, wxString::FromUTF8(pictures)) << "not the pictures folder";

    TempDirectory shots;
    const std::string saved = shots / "kept";
    ASSERT_TRUE(wxMkdir(wxString::FromUTF8(saved)));
    CaptureRun second = Custom(1, 64, 48, saved + "/one.png");
    RunCapture(second);
    ExpectSceneImage(saved + "/one.png", wxBITMAP_TYPE_PNG, 64, 48);
    CaptureRun third = Custom(1, 64, 48, "");
    RunCapture(third);
    EXPECT_EQ(third.fileDirectory, wxString::FromUTF8(saved)) << "not the last folder";

    // The last folder is gone: the pictures folder again.
    ASSERT_TRUE(wxFileName::Rmdir(wxString::FromUTF8(saved), wxPATH_RMDIR_RECURSIVE));
    CaptureRun fourth = Custom(1, 64, 48, "");
    RunCapture(fourth);
    EXPECT_EQ(fourth.fileDirectory, wxString::FromUTF8(pictures)) << "a removed folder was offered";

    if (oldConfigHome)
        setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    frame_->renderingPaused = true;
}

// A file that cannot be written is reported, and the view and the next
// capture work as before.
TEST_F(CaptureTest, UnwritablePathIsReported) {
    MakeFrame();
    OpenDemo();
    TempDirectory folder;
    // A folder where the file should go: no one can write that, root neither.
    ASSERT_TRUE(wxMkdir(wxString::FromUTF8(folder / "taken.png")));
    CaptureRun failing = Custom(1, 64, 48, folder / "taken.png");
    frame_->renderingPaused = false;
    RunCapture(failing);
    ASSERT_EQ(failing.messages.size(), 1u);
    EXPECT_TRUE(failing.messages[0].StartsWith("Failed to save an image file.")) << failing.messages[0];
    EXPECT_TRUE(failing.messages[0].Contains("taken.png")) << failing.messages[0];
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("/Dirs/Capture"));
    EXPECT_FALSE(frame_->renderingPaused);
    ExpectViewRestored();

    CaptureRun unknown = Custom(1, 64, 48, folder / "shot.xyz");  // no encoder for that extension
    RunCapture(unknown);
    EXPECT_EQ(unknown.messages.size(), 1u);
    ExpectViewRestored();

    CaptureRun next = Custom(1, 64, 48, folder / "shot.png");
    RunCapture(next);
    EXPECT_EQ(next.messages, std::vector<wxString>{});
    ExpectSceneImage(folder / "shot.png", wxBITMAP_TYPE_PNG, 64, 48);
    frame_->renderingPaused = true;
}

namespace {
// A catalogue that gives `key` the translation `text`, as compiled .mo data.
wxMsgCatalog* MakeCatalogue(const std::string& key, const std::string& text) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"}, {key, text}};
    const std::uint32_t count = static_cast<std::uint32_t>(pairs.size());
    std::string data(28 + 16 * count, '\0');
    auto put = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) data[at + i] = static_cast<char>(value >> (8 * i));
    };
    put(0, 0x950412de);
    put(8, count);
    put(12, 28);
    put(16, 28 + 8 * count);
    for (std::uint32_t i = 0; i < count; ++i) {
        for (int side = 0; side < 2; ++side) {
            const std::string& string = side == 0 ? pairs[i].first : pairs[i].second;
            put(28 + 8 * count * side + 8 * i, static_cast<std::uint32_t>(string.size()));
            put(28 + 8 * count * side + 8 * i + 4, static_cast<std::uint32_t>(data.size()));
            data += string;
            data += '\0';
        }
    }
    char* bytes = static_cast<char*>(std::malloc(data.size()));
    std::memcpy(bytes, data.data(), data.size());
    return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateOwned(bytes, data.size()), "tessarine");
}

class OneCatalogueLoader : public wxTranslationsLoader {
public:
    OneCatalogueLoader(std::string key, std::string text) : key_(std::move(key)), text_(std::move(text)) {}
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override {
        return domain == "tessarine" ? MakeCatalogue(key_, text_) : nullptr;
    }
    wxArrayString GetAvailableTranslations(const wxString&) const override {
        wxArrayString languages;
        languages.Add("de");
        return languages;
    }

private:
    std::string key_, text_;
};

std::string TranslateThroughToolkit(const char* key) { return wxGetTranslation(wxString::FromUTF8(key)).utf8_string(); }
}  // namespace

// A catalogue whose translation of the size message takes a text where the
// key takes a number cannot crash the dialog: the key's own text is shown.
TEST_F(CaptureTest, ABadTranslationOfTheSizeMessageIsNotUsed) {
    MakeFrame();
    OpenDemo();
    const int maximum = frame_->presetSettings.maxCaptureSize;
    const char* key = "Width and Height must be 2 - %d.";
    // The toolkit's translations with that catalogue, and the program's
    // texts looked up through them as at start-up; both are replaced by
    // plain ones (no catalogue, the keys themselves) on every way out.
    auto* translations = new wxTranslations;
    translations->SetLoader(new OneCatalogueLoader(key, "Breite und Hoehe: 2 - %s %s %s."));
    translations->SetLanguage("de");
    wxTranslations::Set(translations);
    struct Restore {
        ~Restore() {
            SetTranslateFunction(nullptr);
            wxTranslations::Set(new wxTranslations);
        }
    } restore;
    ASSERT_TRUE(translations->AddCatalog("tessarine"));
    SetTranslateFunction(TranslateThroughToolkit);
    ASSERT_EQ(wxGetTranslation(key), "Breite und Hoehe: 2 - %s %s %s.") << "the catalogue is not in use";

    CaptureRun run = Custom(1, maximum + 1, 100, "");
    RunCapture(run);
    EXPECT_EQ(run.messages, std::vector<wxString>{wxString::Format(key, maximum)});
    frame_->renderingPaused = true;
}

// An archive that cannot be written is reported like the other failed
// exports, and the close that ran the export (F7 held) goes on: the
// settings are written and the frame goes.
TEST_F(CaptureTest, ALogExportThatCannotWriteIsReportedAndTheCloseGoesOn) {
    MakeFrame();
    frame_->antialiasing = "0";
    TempDirectory folder;
    const wxString taken = wxString::FromUTF8(folder / "taken.zip");
    ASSERT_TRUE(wxMkdir(taken));  // a folder where the archive should go
    std::vector<wxString> messages;
    bool chooserShown = false;
    dialogs_.handler = [&](wxDialog* dialog) -> int {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            messages.push_back(box->GetMessage());
            return wxID_OK;
        }
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
            chooserShown = true;
            files->Show();
            Pump();
            files->SetPath(taken);
            for (int i = 0; i < 100 && files->GetPath() != taken; ++i) {
                wxMilliSleep(10);
                Pump();
            }
            files->Hide();
            return wxID_OK;
        }
        dialogs_.unexpected.push_back(dialog->GetTitle());
        return wxID_CANCEL;
    };
    // F7 held on the test's display, let go on every way out.
    struct HeldKey {
        HeldKey() { held = std::system("xdotool keydown F7") == 0; }
        ~HeldKey() { (void)std::system("xdotool keyup F7"); }
        bool held;
    } f7;
    ASSERT_TRUE(f7.held) << "xdotool could not hold F7";
    for (int i = 0; i < 50 && !wxGetKeyState(WXK_F7); ++i) wxMilliSleep(10);
    ASSERT_TRUE(wxGetKeyState(WXK_F7));
    CloseFrame();
    dialogs_.handler = nullptr;
    EXPECT_TRUE(chooserShown) << "the close did not run the export";
    ASSERT_EQ(messages.size(), 1u) << messages.back();
    EXPECT_TRUE(messages[0].StartsWith("Failed to export a log file.")) << messages[0];
    EXPECT_TRUE(messages[0].Contains("taken.zip")) << messages[0];
    EXPECT_EQ(wxConfigBase::Get()->Read("/RenderingSettings/FSAA", ""), "0") << "the settings were not written";
}

// A termination request handled after the main frame was destroyed (the
// toolkit runs signal handlers from its loop, which goes on a little after
// the frame) must not reach the freed frame, nor end the process: the normal
// close already ran.
TEST_F(FrameTest, ATerminationRequestAfterTheFrameIsGoneTouchesNothing) {
    auto& app = static_cast<FrameTestApp&>(wxGetApp());
    app.InstallCloseSignals();
    MainFrame* frame = app.CreateMainFrame();
    ASSERT_EQ(app.mainFrame(), frame);
    Pump();
    frame->Close(false);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(app.mainFrame(), nullptr) << "the application still points at the destroyed frame";
    EXPECT_TRUE(app.mainFrameGone());
    std::raise(SIGTERM);
    app.CheckSignal();
    app.SetSignalHandler(SIGTERM, SIG_DFL);
    app.SetSignalHandler(SIGINT, SIG_DFL);
}

}  // namespace
