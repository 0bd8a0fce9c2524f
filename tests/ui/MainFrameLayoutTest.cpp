// The main frame's menus, toolbar and status line as the program's frame
// inherits them.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "WxTestEnvironment.h"
#include "_MainFrame.h"

namespace {

// Distinct from kAutoId, so a single id column can hold both markers. For a separator row,
// CheckMenu ignores the label and kind.
constexpr int kSeparator = -2;  // stands for a separator in the tables below
constexpr int kAutoId = -1;

struct Item {
    int id;
    const char* label;  // text without accelerator
    wxItemKind kind;
    // Only whether the item opens a submenu is compared; the text here is not. Submenu contents
    // are checked separately.
    const char* submenu = nullptr;  // the item opens this submenu
};

struct MenuCase {
    const char* title;
    std::vector<Item> items;
};

// Builds a new main frame for each test and reports toolkit assertions in TearDown, after the
// frame is destroyed.
class MainFrameLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        TakeToolkitAssertions();
        frame_ = std::make_unique<_MainFrame>(nullptr);
    }
    void TearDown() override {
        frame_.reset();
        for (const std::string& message : TakeToolkitAssertions())
            ADD_FAILURE() << "toolkit assertion: " << message;
    }
    std::unique_ptr<_MainFrame> frame_;
};

void CheckMenu(wxMenu* menu, const std::vector<Item>& items) {
    // Fatal on a count mismatch, so FindItemByPosition(i) below stays in range.
    ASSERT_EQ(menu->GetMenuItemCount(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& expected = items[i];
        wxMenuItem* item = menu->FindItemByPosition(i);
        SCOPED_TRACE(testing::Message() << "item #" << i << " " << item->GetItemLabelText());
        if (expected.id == kSeparator) {
            EXPECT_TRUE(item->IsSeparator());
            continue;
        }
        if (expected.id == kAutoId)
            EXPECT_LT(item->GetId(), 0);
        else
            EXPECT_EQ(item->GetId(), expected.id);
        EXPECT_EQ(item->GetItemLabelText().ToStdString(), expected.label);
        EXPECT_EQ(item->GetKind(), expected.kind);
        // A submenu must be present exactly when the table names one.
        EXPECT_EQ(item->IsSubMenu(), expected.submenu != nullptr);
    }
}

TEST_F(MainFrameLayoutTest, MenusInOrder) {
    const std::vector<MenuCase> menus = {
        {"&File", {{1005, "Preferences...", wxITEM_NORMAL}, {kSeparator, "", wxITEM_SEPARATOR}, {1006, "Close", wxITEM_NORMAL}}},
        {"&View",
         {{kAutoId, "Shadow", wxITEM_NORMAL, "Shadow"},
          {kAutoId, "Polygon Reduction", wxITEM_NORMAL, "Polygon Reduction"},
          {kAutoId, "Overlay", wxITEM_NORMAL, "Overlay"},
          {1016, "High Quality Mode", wxITEM_CHECK}}},
        {"&Window",
         {{1017, "Hide Dialogs", wxITEM_NORMAL},
          {kSeparator, "", wxITEM_SEPARATOR},
          {1018, "Background", wxITEM_CHECK},
          {1019, "Presets", wxITEM_CHECK},
          {1020, "Light", wxITEM_CHECK}}},
        {"&Help", {{1021, "Help...", wxITEM_NORMAL}, {kSeparator, "", wxITEM_SEPARATOR}, {1022, "About...", wxITEM_NORMAL}}},
    };
    wxMenuBar* bar = frame_->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), menus.size());
    for (size_t m = 0; m < menus.size(); ++m) {
        SCOPED_TRACE(menus[m].title);
        EXPECT_EQ(bar->GetMenuLabel(m).ToStdString(), menus[m].title);
        CheckMenu(bar->GetMenu(m), menus[m].items);
    }

    // Index 1 is the View menu. Its positions 0, 1 and 2 hold the Shadow, Polygon Reduction and
    // Overlay submenus, whose radio and normal items are then checked one by one.
    wxMenu* view = bar->GetMenu(1);
    CheckMenu(view->FindItemByPosition(0)->GetSubMenu(),
              {{1007, "On", wxITEM_RADIO}, {1008, "On When Stop", wxITEM_RADIO}, {1009, "Off", wxITEM_RADIO},
               {1010, "Head Light", wxITEM_RADIO}});
    CheckMenu(view->FindItemByPosition(1)->GetSubMenu(),
              {{1011, "5 (least polygons)", wxITEM_RADIO}, {1012, "4", wxITEM_RADIO}, {1013, "3", wxITEM_RADIO},
               {1014, "2", wxITEM_RADIO}, {1015, "1 (no reduction)", wxITEM_RADIO}});
    CheckMenu(view->FindItemByPosition(2)->GetSubMenu(),
              {{kAutoId, "Date/Time/Location...", wxITEM_NORMAL}, {kAutoId, "Custom...", wxITEM_NORMAL}});
}

TEST_F(MainFrameLayoutTest, CloseCarriesAltF4) {
    wxMenuItem* close = frame_->GetMenuBar()->FindItem(_MainFrame::kIdClose);
    ASSERT_NE(close, nullptr);
    // GetAccel returns a newly allocated entry, or null, which the caller must delete. Holding it
    // in a unique_ptr takes care of that.
    std::unique_ptr<wxAcceleratorEntry> accel(close->GetAccel());
    ASSERT_TRUE(accel);
    EXPECT_EQ(accel->GetFlags(), wxACCEL_ALT);
    EXPECT_EQ(accel->GetKeyCode(), WXK_F4);
    // F1 belongs to the application's key watch, not to the menu.
    std::unique_ptr<wxAcceleratorEntry> helpAccel(frame_->GetMenuBar()->FindItem(_MainFrame::kIdHelp)->GetAccel());
    EXPECT_FALSE(helpAccel);
}

struct Tool {
    int id;  // kSeparator for separators
    wxItemKind kind;
    const char* shortHelp;
    // For a control tool, the kind, short help and bitmap are not compared.
    bool control = false;
};

TEST_F(MainFrameLayoutTest, ToolbarInOrder) {
    // Found by window name, and required to be the same object as the frame's own toolbar.
    auto* toolBar = wxDynamicCast(wxWindow::FindWindowByName("toolbar", frame_.get()), wxToolBar);
    ASSERT_NE(toolBar, nullptr) << "the toolbar is named \"toolbar\"";
    EXPECT_EQ(toolBar, frame_->GetToolBar());
    const std::vector<Tool> tools = {
        {kSeparator, wxITEM_SEPARATOR, ""},
        {1023, wxITEM_RADIO, "Fly Mode"},
        {1024, wxITEM_RADIO, "Walk Mode"},
        {kSeparator, wxITEM_SEPARATOR, ""},
        {1025, wxITEM_NORMAL, "", true},
        {kSeparator, wxITEM_SEPARATOR, ""},
        {1026, wxITEM_NORMAL, "Move to the original position"},
        {1027, wxITEM_NORMAL, "Capture and save a screen shot"},
        {kSeparator, wxITEM_SEPARATOR, ""},
        {1018, wxITEM_CHECK, "Background Panel"},
        {1019, wxITEM_CHECK, "Presets Panel"},
        {1020, wxITEM_CHECK, "Light Panel"},
    };
    // Fatal on a count mismatch, so GetToolByPos(i) stays in range.
    ASSERT_EQ(toolBar->GetToolsCount(), tools.size());
    for (size_t i = 0; i < tools.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "tool #" << i);
        const wxToolBarToolBase* tool = toolBar->GetToolByPos(i);
        if (tools[i].id == kSeparator) {
            EXPECT_TRUE(tool->IsSeparator());
            continue;
        }
        EXPECT_EQ(tool->GetId(), tools[i].id);
        EXPECT_EQ(tool->IsControl(), tools[i].control);
        if (tools[i].control)
            continue;
        EXPECT_EQ(tool->GetKind(), tools[i].kind);
        EXPECT_EQ(tool->GetShortHelp().ToStdString(), tools[i].shortHelp);
        EXPECT_TRUE(tool->GetNormalBitmap().IsOk());
    }

    // The choice is found through the toolbar's control lookup by its id; its four entries are
    // compared in order.
    auto* choice = wxDynamicCast(toolBar->FindControl(_MainFrame::kIdShadowChoice), wxChoice);
    ASSERT_NE(choice, nullptr);
    const std::vector<std::string> entries = {"Shadow On", "Shadow On When Stop", "Shadow Off", "Head Light"};
    ASSERT_EQ(choice->GetCount(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(choice->GetString(i).ToStdString(), entries[i]);
    EXPECT_EQ(choice->GetSelection(), 0) << "the layout selects entry 0; the program's frame then selects 1";
}

TEST_F(MainFrameLayoutTest, ToolIconsComeFromTheProgramFolder) {
    // The committed pictures are 24 x 24; a missing file would give a blank of the same size,
    // so look at the pixels: a drawn icon is not fully transparent.
    wxToolBar* toolBar = frame_->GetToolBar();
    // Every tool except the separators and the control tool.
    for (int id : {1023, 1024, 1026, 1027, 1018, 1019, 1020}) {
        SCOPED_TRACE(id);
        wxImage image = toolBar->FindById(id)->GetNormalBitmap().ConvertToImage();
        ASSERT_TRUE(image.IsOk());
        bool anyOpaque = false;
        // Stops at the first opaque pixel. An image without alpha counts as opaque at once.
        for (int y = 0; y < image.GetHeight() && !anyOpaque; ++y)
            for (int x = 0; x < image.GetWidth() && !anyOpaque; ++x)
                anyOpaque = !image.HasAlpha() || image.GetAlpha(x, y) > 0;
        EXPECT_TRUE(anyOpaque);
    }
}

TEST_F(MainFrameLayoutTest, StatusLineHasEightFields) {
    auto* status = wxDynamicCast(wxWindow::FindWindowByName("status_line", frame_.get()), wxStatusBar);
    ASSERT_NE(status, nullptr) << "the status bar is named \"status_line\"";
    EXPECT_EQ(status, frame_->GetStatusBar());
    // Field 0's width of -1 makes it the variable field that takes the space left over; the other
    // seven widths are fixed pixel widths.
    const int widths[] = {-1, 150, 120, 105, 105, 110, 110, 200};
    ASSERT_EQ(status->GetFieldsCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(status->GetStatusWidth(i), widths[i]) << "field " << i;
    EXPECT_TRUE(status->HasFlag(wxSTB_SIZEGRIP));
    EXPECT_EQ(frame_->GetStatusBarPane(), 0) << "menu help goes to field 0";
}

// The program's frame reaches every command through an override.
struct FrameProbe : _MainFrame {
    // Builds a main frame with no parent, so it is constructed the same way as the one in the
    // fixture.
    FrameProbe() : _MainFrame(nullptr) {}
    void OnShadowHeadLight(wxCommandEvent&) override { calls.push_back("shadow head light"); }
    void OnPresetsPanel(wxCommandEvent&) override { calls.push_back("presets panel"); }
    void OnCapture(wxCommandEvent&) override { calls.push_back("capture"); }
    void OnDateTimeOverlay(wxCommandEvent&) override { calls.push_back("date/time overlay"); }
    void OnShadowChoice(wxCommandEvent&) override { calls.push_back("shadow choice"); }
    // Disables the tool as well as recording the call, so the test can also see the effect through
    // update.GetEnabled().
    void OnUpdateHome(wxUpdateUIEvent& event) override {
        event.Enable(false);
        calls.push_back("update home");
    }
    using _MainFrame::dateTimeOverlayItem;
    using _MainFrame::shadowChoice;
    std::vector<std::string> calls;
};

// Not a fixture test, so it takes the toolkit assertions itself. The inner block destroys the
// frame before the second call.
TEST(MainFrameHandlers, CommandsReachTheOverrides) {
    TakeToolkitAssertions();
    {
        FrameProbe frame;
        // The date/time overlay item has a toolkit-assigned id, so its id is read from the item
        // instead of a constant.
        for (int id : std::vector<int>{_MainFrame::kIdShadowHeadLight, _MainFrame::kIdPresetsPanel, _MainFrame::kIdCapture,
                       frame.dateTimeOverlayItem->GetId()}) {
            wxCommandEvent event(wxEVT_MENU, id);
            frame.ProcessWindowEvent(event);
        }
        wxCommandEvent choice(wxEVT_CHOICE, _MainFrame::kIdShadowChoice);
        choice.SetEventObject(frame.shadowChoice);
        // Sent to the choice's own handler, as a real selection would be.
        frame.shadowChoice->GetEventHandler()->ProcessEvent(choice);
        wxUpdateUIEvent update(_MainFrame::kIdHome);
        frame.ProcessWindowEvent(update);
        EXPECT_FALSE(update.GetEnabled());
        // Equal only if each event reached its own override exactly once, in the order sent.
        EXPECT_EQ(frame.calls, (std::vector<std::string>{"shadow head light", "presets panel", "capture",
                                                         "date/time overlay", "shadow choice", "update home"}));
    }
    for (const std::string& message : TakeToolkitAssertions())
        ADD_FAILURE() << "toolkit assertion: " << message;
}

}  // namespace
