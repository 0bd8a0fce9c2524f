// Registration of the tool panels with the frame, their close box, and the
// visibility and placement they keep in the configuration.
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/frame.h>

#include "IToolPanelHost.h"
#include "WxTestEnvironment.h"
#include "_BackgroundSettingsPanel.h"
#include "_PresetsPanel.h"

namespace {

// A frame that keeps the panel registry the way the program's main frame does.
class HostFrame : public wxFrame, public IToolPanelHost {
public:
    HostFrame() : wxFrame(nullptr, wxID_ANY, "host") {}

    // One registry row: the panel, its visibility flag and the command id it was registered with.
    struct Entry {
        ToolPanel* panel = nullptr;
        bool visible = false;
        int commandId = 0;
    };

    // A second registration under the same name replaces the earlier entry, as happens when a
    // panel is set up again.
    void RegisterPanel(const wxString& name, ToolPanel* panel, bool visible, int commandId) override {
        panels[name.ToStdString()] = Entry{panel, visible, commandId};
    }
    // at throws std::out_of_range for a name that was never registered or has been cleared, so
    // such a query cannot pass silently.
    bool IsPanelVisible(const wxString& name) const override { return panels.at(name.ToStdString()).visible; }
    void SetPanelVisible(const wxString& name, bool visible) override { panels.at(name.ToStdString()).visible = visible; }

    std::map<std::string, Entry> panels;
};

class ToolPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Discards assertions collected before this test, so that TearDown reports only this
        // test's.
        TakeToolkitAssertions();
        // Each test starts with no stored place or visibility, so nothing another test saved can
        // leak in.
        wxConfigBase::Get()->DeleteAll();
        host_ = new HostFrame;
        // Panels wait for their frame to be shown, as the main frame is.
        host_->Show();
    }
    void TearDown() override {
        // The host is deleted before the configuration is wiped, because panels destroyed with it
        // may save their state and that must not reach the next test.
        delete host_;
        wxConfigBase::Get()->DeleteAll();
        for (const std::string& message : TakeToolkitAssertions())
            ADD_FAILURE() << "toolkit assertion: " << message;
    }
    HostFrame* host_ = nullptr;
};

TEST_F(ToolPanelTest, FirstSetupRegistersShownAtTheDefaultPlace) {
    auto* panel = new _BackgroundSettingsPanel(host_);
    const wxSize natural = panel->GetSize();
    // -1 in the width and height asks for the natural size taken above; 1018 is the command id the
    // host keeps.
    panel->Setup("BackgroundSettingsPanel", wxRect(650, 202, -1, -1), wxSize(-1, -1), 1018);
    EXPECT_EQ(panel->GetDefaultRect(), wxRect(wxPoint(650, 202), natural)) << "-1 stands for the natural size";

    ASSERT_EQ(host_->panels.count("BackgroundSettingsPanel"), 1u);
    const HostFrame::Entry& entry = host_->panels["BackgroundSettingsPanel"];
    EXPECT_EQ(entry.panel, panel);
    EXPECT_TRUE(entry.visible) << "panels are shown when nothing is stored";
    EXPECT_EQ(entry.commandId, 1018);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->GetPosition(), wxPoint(650, 202));
    // Under this prefix sit the Visible, PosX, PosY, Width and Height keys that the later tests
    // read.
    EXPECT_EQ(panel->GetConfigPrefix(), "/Panels/BackgroundSettingsPanel/");
}

// A panel set up before its frame is shown appears with the frame, so that
// the window manager stacks it above the frame.
TEST_F(ToolPanelTest, APanelOfAHiddenFrameWaitsForTheFrame) {
    host_->Hide();
    auto* panel = new _PresetsPanel(host_);
    panel->Setup("PresetsPanel", wxRect(646, 452, -1, -1), wxSize(100, 100), 1019);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(host_->panels["PresetsPanel"].visible);
    host_->Show();
    // The panel appears through pending events rather than inside Show, so the test yields up to
    // five times and stops once the panel is shown.
    for (int i = 0; i < 5 && !panel->IsShown(); ++i) wxTheApp->Yield(true);
    EXPECT_TRUE(panel->IsShown());
}

TEST_F(ToolPanelTest, CloseBoxHidesAndClearsTheFlagInsteadOfDestroying) {
    auto* panel = new _PresetsPanel(host_);
    panel->Setup("PresetsPanel", wxRect(646, 452, -1, -1), wxSize(100, 100), 1019);
    ASSERT_TRUE(panel->IsShown());

    // Close returning false while IsBeingDeleted stays false shows that the panel object survives
    // and is only hidden.
    EXPECT_FALSE(panel->Close()) << "the close request is vetoed";
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(host_->panels["PresetsPanel"].visible);
    EXPECT_FALSE(panel->IsBeingDeleted());
}

TEST_F(ToolPanelTest, StateSurvivesARestart) {
    {
        auto* panel = new _PresetsPanel(host_);
        panel->Setup("PresetsPanel", wxRect(646, 452, -1, -1), wxSize(100, 100), 1019);
        panel->SetSize(40, 50, 300, 320);
        // Close clears the visible flag, which SaveState then writes as Visible false together
        // with the rectangle set above.
        panel->Close();
        panel->SaveState();
    }
    wxConfigBase* config = wxConfigBase::Get();
    EXPECT_FALSE(config->ReadBool("/Panels/PresetsPanel/Visible", true));
    EXPECT_EQ(config->ReadLong("/Panels/PresetsPanel/PosX", -1), 40);
    EXPECT_EQ(config->ReadLong("/Panels/PresetsPanel/PosY", -1), 50);
    EXPECT_EQ(config->ReadLong("/Panels/PresetsPanel/Width", -1), 300);
    EXPECT_EQ(config->ReadLong("/Panels/PresetsPanel/Height", -1), 320);

    auto* again = new _PresetsPanel(host_);
    // A second panel under the same name reads the keys just written and replaces the host's
    // entry.
    again->Setup("PresetsPanel", wxRect(646, 452, -1, -1), wxSize(100, 100), 1019);
    EXPECT_FALSE(again->IsShown()) << "a panel closed last time starts hidden";
    EXPECT_FALSE(host_->panels["PresetsPanel"].visible);
    EXPECT_EQ(again->GetRect(), wxRect(40, 50, 300, 320)) << "the resizable panel keeps position and size";
}

TEST_F(ToolPanelTest, FixedPanelStoresPositionOnly) {
    auto* panel = new _BackgroundSettingsPanel(host_);
    panel->Setup("BackgroundSettingsPanel", wxRect(650, 202, -1, -1), wxSize(-1, -1), 1018);
    panel->Move(70, 80);
    panel->SaveState();
    wxConfigBase* config = wxConfigBase::Get();
    EXPECT_TRUE(config->ReadBool("/Panels/BackgroundSettingsPanel/Visible", false));
    EXPECT_EQ(config->ReadLong("/Panels/BackgroundSettingsPanel/PosX", -1), 70);
    EXPECT_EQ(config->ReadLong("/Panels/BackgroundSettingsPanel/PosY", -1), 80);
    // The fixed-size panel writes no Width key, just as the placement rule applies no size to a
    // window that cannot be resized.
    EXPECT_FALSE(config->HasEntry("/Panels/BackgroundSettingsPanel/Width"));
}

TEST_F(ToolPanelTest, StoredPlaceOffEveryDisplayFallsBackToTheDefault) {
    wxConfigBase* config = wxConfigBase::Get();
    // A stored place at 20000, 20000 is off the displays, so the whole default rectangle is used,
    // size included.
    config->Write("/Panels/PresetsPanel/PosX", 20000);
    config->Write("/Panels/PresetsPanel/PosY", 20000);
    config->Write("/Panels/PresetsPanel/Width", 500);
    config->Write("/Panels/PresetsPanel/Height", 500);
    auto* panel = new _PresetsPanel(host_);
    panel->Setup("PresetsPanel", wxRect(646, 452, 250, 261), wxSize(100, 100), 1019);
    EXPECT_EQ(panel->GetRect(), wxRect(646, 452, 250, 261));
}

TEST_F(ToolPanelTest, StoredSizeBelowTheMinimumBecomesTheMinimum) {
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("/Panels/PresetsPanel/PosX", 10);
    config->Write("/Panels/PresetsPanel/PosY", 10);
    // Width 50 is below the 100 × 100 minimum given to Setup, so both dimensions become the
    // minimum and the stored height of 400 is dropped too.
    config->Write("/Panels/PresetsPanel/Width", 50);
    config->Write("/Panels/PresetsPanel/Height", 400);
    auto* panel = new _PresetsPanel(host_);
    panel->Setup("PresetsPanel", wxRect(646, 452, 250, 261), wxSize(100, 100), 1019);
    EXPECT_EQ(panel->GetSize(), wxSize(100, 100));
}

TEST_F(ToolPanelTest, PanelsDestroyedWithTheirHostSaveTheLastFlag) {
    auto* panel = new _PresetsPanel(host_);
    panel->Setup("PresetsPanel", wxRect(646, 452, 250, 261), wxSize(100, 100), 1019);
    // The host toggles the flag and then applies it by hiding the panel.
    host_->SetPanelVisible("PresetsPanel", false);
    panel->Hide();
    // The host frame goes first (its registry with it), its panels after it.
    delete host_;
    // A fresh host keeps the delete in TearDown valid.
    host_ = new HostFrame;
    // Reading with a default of true means only a written false passes; a missing key fails the
    // check.
    EXPECT_FALSE(wxConfigBase::Get()->ReadBool("/Panels/PresetsPanel/Visible", true));
}

TEST_F(ToolPanelTest, DestroyedPanelSavesWhatTheDetachedHostLastHad) {
    auto* panel = new _PresetsPanel(host_);
    panel->Setup("PresetsPanel", wxRect(646, 452, 250, 261), wxSize(100, 100), 1019);
    host_->SetPanelVisible("PresetsPanel", false);  // e.g. the Window menu
    panel->DetachHost();
    // From here on, any IsPanelVisible call on the host would throw from at. Deleting the panel
    // therefore only passes if the detached panel no longer asks the host and saves the false it
    // held.
    host_->panels.clear();  // the host's registry is gone before the panel
    delete panel;
    EXPECT_FALSE(wxConfigBase::Get()->ReadBool("/Panels/PresetsPanel/Visible", true));
}

}  // namespace
