// Every generated dialog, panel and pop-up, built for real: the kinds of its
// controls in creation order, their ids, labels, ranges and first values,
// and the window's own kind, title and style.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/datectrl.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "WxTestEnvironment.h"
#include "_AboutDialog.h"
#include "_BackgroundSettingsPanel.h"
#include "_CaptureImageDialog.h"
#include "_CustomOverlayDialog.h"
#include "_DateTimeOverlayDialog.h"
#include "_EyeHeightPopUp.h"
#include "_FovPopUp.h"
#include "_LightSettingsPanel.h"
#include "_LocationDialog.h"
#include "_MessageProgressDialog.h"
#include "_MovementSpeedPopUp.h"
#include "_PresetCreationDialog.h"
#include "_PresetsPanel.h"
#include "_SystemSettingsDialog.h"
#include "_TimeDialog.h"
#include "_TimeScalePopUp.h"

namespace {

// A marker for Expected.id, not a real id. CheckControl then only requires the control's id to be
// negative, so the exact number the toolkit hands out does not matter.
constexpr int kAutoId = -1;  // toolkit-assigned (negative) id

// One expected control. Each field beyond kind switches on one check in CheckControl, and the
// defaults (false, -1, empty) mean "not checked". The kind must be non-null, because CheckControl
// dereferences it.
struct Expected {
    const wxClassInfo* kind = nullptr;
    int id = kAutoId;
    std::string label;
    // Labels are compared only when this is set. That is how an expected empty label, as in
    // Text(""), differs from a label that is not checked at all.
    bool checkLabel = false;
    bool rightAligned = false;
    bool bold = false;
    bool hasRange = false;
    int min = 0, max = 0, value = 0;
    int checked = -1;  // radio buttons and check boxes: 1 set, 0 clear
    int group = -1;    // radio buttons: 1 first of its group, 0 follower
    bool white = false;
    // Unlike the other fields, these three are compared for every wxTextCtrl. A text control whose
    // entry leaves them false must be single-line, editable and without process-enter.
    bool multiLine = false, readOnly = false, processEnter = false;
    // Only a positive width is compared, and then against the exact pixel width of the control.
    int width = -1;
};

// Builds the expected control sequence of one window.
class Controls {
public:
    // Returns *this so that calls chain. The order of the calls is the order compared against the
    // controls that CollectControls finds.
    Controls& Add(Expected e) {
        items.push_back(std::move(e));
        return *this;
    }
    // Adds two entries, a bold static text and then a static line. Each heading therefore counts
    // as two controls in the count assertion.
    Controls& Heading(const char* label) {
        Expected text = Label(CLASSINFO(wxStaticText), label);
        text.bold = true;
        Add(text);
        return Add(Kind(CLASSINFO(wxStaticLine)));
    }
    // Like Heading, but with no static line after the text.
    Controls& BoldText(const char* label) {
        Expected text = Label(CLASSINFO(wxStaticText), label);
        text.bold = true;
        return Add(text);
    }
    Controls& Text(const char* label) { return Add(Label(CLASSINFO(wxStaticText), label)); }
    // Expects the wxALIGN_RIGHT style in addition to the label.
    Controls& ValueLabel(const char* label) {
        Expected text = Label(CLASSINFO(wxStaticText), label);
        text.rightAligned = true;
        return Add(text);
    }
    // Only the kind and id are checked; the choice's entries and selection are not.
    Controls& Choice(int id = kAutoId) { return Add(Kind(CLASSINFO(wxChoice), id)); }
    Controls& Field(int id = kAutoId) { return Add(Kind(CLASSINFO(wxTextCtrl), id)); }
    // The default of 0 requires the box to start clear; pass 1 for a box that starts set, as with
    // "On#Light" in the light panel.
    Controls& Check(const char* label, int checked = 0) {
        Expected e = Label(CLASSINFO(wxCheckBox), label);
        e.checked = checked;
        return Add(e);
    }
    // When first is true, wxRB_GROUP is expected, and when false it must be absent. The default
    // checked of -1 leaves the button's value unchecked.
    Controls& Radio(int id, const char* label, bool first, int checked = -1) {
        Expected e = Label(CLASSINFO(wxRadioButton), label, id);
        e.group = first ? 1 : 0;
        e.checked = checked;
        return Add(e);
    }
    // Each button gets an automatic id, and only the first carries the group style. For example,
    // {"12H", "24H"} expects group 1 then group 0, and neither value is checked.
    Controls& RadioGroup(std::initializer_list<const char*> labels) {
        bool first = true;
        for (const char* label : labels) {
            Radio(kAutoId, label, first);
            first = false;
        }
        return *this;
    }
    // Minimum, maximum and initial position are all compared.
    Controls& Slider(int id, int min, int max, int value) {
        Expected e = Kind(CLASSINFO(wxSlider), id);
        e.hasRange = true;
        e.min = min;
        e.max = max;
        e.value = value;
        return Add(e);
    }
    // A width of -1 is not checked. The "..." buttons pass 30, so they must be exactly 30 pixels
    // wide.
    Controls& Button(int id, const char* label, int width = -1) {
        Expected e = Label(CLASSINFO(wxButton), label, id);
        e.width = width;
        return Add(e);
    }
    // Expects the picker to start with the colour white.
    Controls& ColourPicker(int id = kAutoId) {
        Expected e = Kind(CLASSINFO(wxColourPickerCtrl), id);
        e.white = true;
        return Add(e);
    }
    // Two buttons with stock ids and labels, OK first and then Cancel.
    Controls& OkCancel() { return Button(wxID_OK, "OK").Button(wxID_CANCEL, "Cancel"); }

    // Static, so that the free helpers below and the Add(...) calls in the table can build entries
    // outside a chain.
    static Expected Kind(const wxClassInfo* kind, int id = kAutoId) {
        Expected e;
        e.kind = kind;
        e.id = id;
        return e;
    }
    // Sets checkLabel, so even an empty label is compared.
    static Expected Label(const wxClassInfo* kind, const char* label, int id = kAutoId) {
        Expected e = Kind(kind, id);
        e.label = label;
        e.checkLabel = true;
        return e;
    }

    std::vector<Expected> items;
};

// Child controls in creation order; plain panels and static boxes are
// listed and then entered, composite controls are not.
void CollectControls(wxWindow* window, std::vector<wxWindow*>& out) {
    // Visits the children in the order the window lists them. The test relies on this being
    // creation order.
    for (wxWindow* child : window->GetChildren()) {
        // Owned top-level windows are not controls of this window and are neither listed nor
        // entered.
        if (child->IsTopLevel()) {
            continue;
        }
        // A container is pushed before its own children, so in the tables a panel or static box
        // comes directly before the controls inside it.
        out.push_back(child);
        // Panels match only by exact class, so a window whose class merely derives from wxPanel is
        // listed but not entered. Static boxes match by IsKindOf, so their subclasses are entered
        // too.
        if (child->GetClassInfo() == CLASSINFO(wxPanel) || child->IsKindOf(CLASSINFO(wxStaticBox))) {
            CollectControls(child, out);
        }
    }
}

wxString LabelOf(wxWindow* window) { return window->GetLabel(); }

// Compares one window with one Expected entry. The index is used only in the trace message.
void CheckControl(wxWindow* w, const Expected& e, size_t index) {
    SCOPED_TRACE(testing::Message() << "control #" << index << " (" << w->GetClassInfo()->GetClassName() << ")");
    // A fatal failure here returns from CheckControl alone. The other checks on this control are
    // skipped, but the caller goes on to the next control.
    ASSERT_TRUE(w->IsKindOf(e.kind)) << "expected " << e.kind->GetClassName();
    if (e.id == kAutoId) {
        EXPECT_LT(w->GetId(), 0) << "an unlisted control has a toolkit-assigned id";
    } else {
        EXPECT_EQ(w->GetId(), e.id);
    }
    if (e.checkLabel) {
        EXPECT_EQ(LabelOf(w).ToStdString(), e.label);
    }
    if (e.rightAligned) {
        EXPECT_TRUE(w->HasFlag(wxALIGN_RIGHT)) << "value labels are right-aligned";
    }
    if (e.bold) {
        EXPECT_EQ(w->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    }
    // Which limits are read depends on the real kind. Sliders and spin controls also compare the
    // value, while spin buttons compare only minimum and maximum. A range on any other kind is a
    // failure.
    if (e.hasRange) {
        if (auto* slider = wxDynamicCast(w, wxSlider)) {
            EXPECT_EQ(slider->GetMin(), e.min);
            EXPECT_EQ(slider->GetMax(), e.max);
            EXPECT_EQ(slider->GetValue(), e.value);
        } else if (auto* spin = wxDynamicCast(w, wxSpinCtrl)) {
            EXPECT_EQ(spin->GetMin(), e.min);
            EXPECT_EQ(spin->GetMax(), e.max);
            EXPECT_EQ(spin->GetValue(), e.value);
        } else if (auto* button = wxDynamicCast(w, wxSpinButton)) {
            EXPECT_EQ(button->GetMin(), e.min);
            EXPECT_EQ(button->GetMax(), e.max);
        } else {
            ADD_FAILURE() << "no range on this kind";
        }
    }
    // Only radio buttons and check boxes are compared; on any other kind a set value is ignored.
    if (e.checked >= 0) {
        if (auto* radio = wxDynamicCast(w, wxRadioButton)) {
            EXPECT_EQ(radio->GetValue(), e.checked == 1);
        } else if (auto* check = wxDynamicCast(w, wxCheckBox)) {
            EXPECT_EQ(check->GetValue(), e.checked == 1);
        }
    }
    if (e.group >= 0) {
        EXPECT_EQ(w->HasFlag(wxRB_GROUP), e.group == 1) << "the first radio button of a group carries the group style";
    }
    if (e.white) {
        // The cast cannot give null here. Only ColourPicker sets white, and it sets the kind to
        // wxColourPickerCtrl, which the IsKindOf assertion above has already enforced.
        EXPECT_EQ(wxDynamicCast(w, wxColourPickerCtrl)->GetColour(), *wxWHITE);
    }
    // Runs for every text control, whether or not its entry came from MultiLine, ReadOnlyField or
    // EnterField.
    if (auto* text = wxDynamicCast(w, wxTextCtrl)) {
        EXPECT_EQ(text->IsMultiLine(), e.multiLine);
        EXPECT_EQ(!text->IsEditable(), e.readOnly);
        EXPECT_EQ(text->HasFlag(wxTE_PROCESS_ENTER), e.processEnter);
    }
    if (e.width > 0) {
        EXPECT_EQ(w->GetSize().x, e.width);
    }
}

// One window to build and check: how to create it, its expected kind, title, style masks and size,
// and the ordered list of its controls.
struct WindowCase {
    const char* name;
    // Returns a new window under the given parent. The test holds it in a unique_ptr and deletes
    // it after checking.
    std::function<wxTopLevelWindow*(wxWindow* parent)> create;
    const wxClassInfo* kind;
    const char* title;
    // All of these style bits must be set.
    long requiredStyle;
    // None of these style bits may be set. Zero forbids nothing.
    long forbiddenStyle;
    wxSize size;  // wxDefaultSize: not checked
    // Only takes effect when size is not wxDefaultSize.
    bool sizeIsMinimum = false;  // the window may grow to fit its content
    Controls controls;
};

// A multi-line text control. processEnter stays false, so the control must not have
// wxTE_PROCESS_ENTER.
Expected MultiLine(bool readOnly) {
    Expected e = Controls::Kind(CLASSINFO(wxTextCtrl));
    e.multiLine = true;
    e.readOnly = readOnly;
    return e;
}

Expected ReadOnlyField() {
    Expected e = Controls::Kind(CLASSINFO(wxTextCtrl));
    e.readOnly = true;
    return e;
}

Expected EnterField() {
    Expected e = Controls::Kind(CLASSINFO(wxTextCtrl));
    e.processEnter = true;
    return e;
}

Expected SpinCtrl(int id, int min, int max, int value) {
    Expected e = Controls::Kind(CLASSINFO(wxSpinCtrl), id);
    e.hasRange = true;
    e.min = min;
    e.max = max;
    e.value = value;
    return e;
}

// No value is set, because CheckControl reads only the limits of a spin button.
Expected SpinButton(int min, int max) {
    Expected e = Controls::Kind(CLASSINFO(wxSpinButton));
    e.hasRange = true;
    e.min = min;
    e.max = max;
    return e;
}

Expected Bitmap() { return Controls::Kind(CLASSINFO(wxStaticBitmap)); }

// The style every tool panel must carry. The presets panel also requires wxRESIZE_BORDER, while
// the other two panels forbid it.
const long kToolPanelRequired = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT;
const long kPopUpRequired = wxFRAME_NO_TASKBAR;
// Pop-ups must have no caption, no resize border and no system menu.
const long kPopUpForbidden = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU;

// Builds the table fresh on each call. Every control list is in the order that CollectControls
// walks the window.
std::vector<WindowCase> AllWindows() {
    std::vector<WindowCase> cases;

    cases.push_back({"_SystemSettingsDialog", [](wxWindow* p) { return new _SystemSettingsDialog(p); },
                     CLASSINFO(wxDialog), "System Settings", wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, 0, wxDefaultSize, false,
                     Controls()
                         .Heading("Antialias")
                         .ValueLabel("Mode:")
                         .Choice()
                         .Heading("Preset")
                         .Check("Enable View Preset transitions")
                         .ValueLabel("View Preset Transition:")
                         .Field()
                         .Text("seconds")
                         .ValueLabel("KeyFrames Preset Margin:")
                         .Field()
                         .Text("seconds")
                         .Heading("Lighting")
                         .Check("Auto Light Switching")
                         .OkCancel()});

    // An empty control list, so the count assertion requires the presets panel to have no
    // non-top-level children at all.
    cases.push_back({"_PresetsPanel", [](wxWindow* p) { return new _PresetsPanel(p); }, CLASSINFO(ToolPanel),
                     "Presets", kToolPanelRequired | wxRESIZE_BORDER, 0, wxDefaultSize, false, Controls()});

    // The fixed ids run from 1100 to 1110. FogOn must start clear and FogOff set. The colour
    // picker is listed right after the "Color" static box, because static boxes are entered before
    // the walk moves on.
    cases.push_back({"_BackgroundSettingsPanel", [](wxWindow* p) { return new _BackgroundSettingsPanel(p); },
                     CLASSINFO(ToolPanel), "Background Settings", kToolPanelRequired, wxRESIZE_BORDER, wxDefaultSize, false,
                     Controls()
                         .ValueLabel("Mode:")
                         .Radio(1100, "Texture", true)
                         .Radio(1101, "Simulation", false)
                         .ValueLabel("Type:")
                         .Choice(1102)
                         .ValueLabel("Season:")
                         .Choice()
                         .Heading("Cloud")
                         .ValueLabel("Wind:")
                         .Slider(1103, 0, 100, 50)
                         .Heading("Sun Light")
                         .ValueLabel("Brightness:")
                         .Slider(1104, -50, 100, 50)
                         .ValueLabel("Contrast:")
                         .Slider(1105, 0, 100, 50)
                         .Button(1106, "Reset Cloud and Sun")
                         .Heading("Fog")
                         .ValueLabel("Fog:")
                         .Radio(1107, "FogOn", true, 0)
                         .Radio(1108, "FogOff", false, 1)
                         .Text("light")
                         .Slider(1109, 0, 100, 20)
                         .Text("dense")
                         .Add(Controls::Label(CLASSINFO(wxStaticBox), "Color"))
                         .ColourPicker(1110)});

    cases.push_back({"_PresetCreationDialog", [](wxWindow* p) { return new _PresetCreationDialog(p); },
                     CLASSINFO(wxDialog), "Create New Preset", wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, 0,
                     wxDefaultSize, false,
                     Controls().Text("Preset name:").Field().Check("Record the position of the sun").OkCancel()});

    // The only size treated as a minimum: the pop-up must be at least 136 by 47. Its field and
    // spin button appear after the panel because the panel is entered.
    cases.push_back({"_EyeHeightPopUp", [](wxWindow* p) { return new _EyeHeightPopUp(p); }, CLASSINFO(wxFrame), "",
                     kPopUpRequired, kPopUpForbidden, wxSize(136, 47), true,
                     Controls()
                         .Add(Controls::Kind(CLASSINFO(wxPanel)))
                         .Add(EnterField())
                         .Add(SpinButton(-100000, 100000))});

    // Here the size must match 181 by 40 exactly.
    cases.push_back({"_FovPopUp", [](wxWindow* p) { return new _FovPopUp(p); }, CLASSINFO(wxFrame), "",
                     kPopUpRequired, kPopUpForbidden, wxSize(181, 40), false,
                     Controls().Add(Controls::Kind(CLASSINFO(wxPanel))).Slider(kAutoId, 1, 150, 60).Text("120.0")});

    cases.push_back({"_MovementSpeedPopUp", [](wxWindow* p) { return new _MovementSpeedPopUp(p); },
                     CLASSINFO(wxFrame), "", kPopUpRequired, kPopUpForbidden, wxSize(181, 40), false,
                     Controls().Add(Controls::Kind(CLASSINFO(wxPanel))).Slider(kAutoId, -19, 19, 0).Text("x100")});

    cases.push_back({"_TimeScalePopUp", [](wxWindow* p) { return new _TimeScalePopUp(p); }, CLASSINFO(wxFrame), "",
                     kPopUpRequired, kPopUpForbidden, wxSize(200, 40), false,
                     Controls().Add(Controls::Kind(CLASSINFO(wxPanel))).Slider(kAutoId, 0, 26, 12).Text("x100")});

    // The two spin controls have ranges 0 to 23 starting at 10 and 0 to 59 starting at 0, with
    // fixed ids 1001 and 1002.
    cases.push_back({"_TimeDialog", [](wxWindow* p) { return new _TimeDialog(p); }, CLASSINFO(wxDialog),
                     "Time Settings", wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, 0, wxDefaultSize, false,
                     Controls()
                         .Heading("Time")
                         .Add(Controls::Kind(CLASSINFO(wxDatePickerCtrl), 1000))
                         .Add(SpinCtrl(1001, 0, 23, 10))
                         .Text(":")
                         .Add(SpinCtrl(1002, 0, 59, 0))
                         .OkCancel()});

    cases.push_back({"_LocationDialog", [](wxWindow* p) { return new _LocationDialog(p); }, CLASSINFO(wxDialog),
                     "Location Settings", wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, 0, wxDefaultSize, false,
                     Controls()
                         .ValueLabel("Lat.")
                         .Field()
                         .ValueLabel("Long.")
                         .Field()
                         .ValueLabel("City:")
                         .Choice(1000)
                         .Add(Bitmap())
                         .OkCancel()});

    // The static text has no label check, so its text is free; the multi-line field must be
    // read-only.
    cases.push_back({"_AboutDialog", [](wxWindow* p) { return new _AboutDialog(p); }, CLASSINFO(wxDialog), "About...",
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, 0, wxDefaultSize, false,
                     Controls()
                         .Add(Bitmap())
                         .Add(Controls::Kind(CLASSINFO(wxStaticText)))
                         .Add(MultiLine(true))
                         .Button(1000, "Copy License Files...")
                         .Button(wxID_CLOSE, "Close")});

    cases.push_back({"_CaptureImageDialog", [](wxWindow* p) { return new _CaptureImageDialog(p); },
                     CLASSINFO(wxDialog), "Image Settings", wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, 0, wxDefaultSize, false,
                     Controls()
                         .ValueLabel("Format:")
                         .Choice(1000)
                         .ValueLabel("Size:")
                         .Radio(1001, "Window Size", true)
                         .Radio(1002, "Custom", false)
                         .Field(1003)
                         .Text("x")
                         .Field(1004)
                         .OkCancel()});

    // A frame rather than a dialog, with its own required bits (caption, float on parent, no
    // taskbar) and a forbidden resize border. Its single label is compared whole, including the
    // newline.
    cases.push_back({"_MessageProgressDialog", [](wxWindow* p) { return new _MessageProgressDialog(p); },
                     CLASSINFO(wxFrame), "", wxCAPTION | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR, wxRESIZE_BORDER,
                     wxDefaultSize, false,
                     Controls().Text("Encoding 12345/55555 Frames (50%)\nc:\\tmp\\Test.mpg")});

    // Four radio groups, each started by a button that has the group style. "Set as the defaults"
    // must come after OK and Cancel.
    cases.push_back({"_DateTimeOverlayDialog", [](wxWindow* p) { return new _DateTimeOverlayDialog(p); },
                     CLASSINFO(wxDialog), "Date/Time Overlay Settings", wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, 0,
                     wxDefaultSize, false,
                     Controls()
                         .Check("Show Date")
                         .Check("Show Time")
                         .Check("Show Location")
                         .ValueLabel("TFormat:")
                         .RadioGroup({"12H", "24H"})
                         .ValueLabel("Position:")
                         .RadioGroup({"Left Top", "Left Bottom", "Right Top", "Right Bottom"})
                         .ValueLabel("Font:")
                         .RadioGroup({"Font1", "Font2", "Font3"})
                         .ValueLabel("Font Size:")
                         .RadioGroup({"Small", "Middle", "Large"})
                         .ValueLabel("Color:")
                         .ColourPicker()
                         .OkCancel()
                         .Button(kAutoId, "Set as the defaults")});

    // The text field is multi-line and editable, while the font field is read-only. Both "..."
    // buttons must be 30 pixels wide.
    cases.push_back({"_CustomOverlayDialog", [](wxWindow* p) { return new _CustomOverlayDialog(p); },
                     CLASSINFO(wxDialog), "Custom Overlay Settings", wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, 0,
                     wxDefaultSize, false,
                     Controls()
                         .Heading("Custom Text")
                         .Check("Show Custom Text")
                         .Add(MultiLine(false))
                         .ValueLabel("Position:")
                         .RadioGroup({"Left Top", "Right Top", "Left Bottom", "Right Bottom"})
                         .ValueLabel("Font:")
                         .Add(ReadOnlyField())
                         .Button(kAutoId, "...", 30)
                         .Heading("Custom Image")
                         .Check("Show Custom Image")
                         .ValueLabel("File:")
                         .Field()
                         .Button(kAutoId, "...", 30)
                         .ValueLabel("Position:")
                         .RadioGroup({"Left Top", "Right Top", "Left Bottom", "Right Bottom"})
                         .OkCancel()});

    // The light check box must start set, and the name label must be empty.
    cases.push_back({"_LightSettingsPanel", [](wxWindow* p) { return new _LightSettingsPanel(p); },
                     CLASSINFO(ToolPanel), "Light Settings", kToolPanelRequired, wxRESIZE_BORDER, wxDefaultSize, false,
                     Controls()
                         .BoldText("Lights in the scene")
                         .Add(Controls::Kind(CLASSINFO(wxListCtrl)))
                         .Button(kAutoId, "Select All")
                         .Button(kAutoId, "Clear Selction")
                         .Heading("Light Setting")
                         .ValueLabel("Name:")
                         .Text("")
                         .ValueLabel("Intensity:")
                         .Slider(kAutoId, 0, 200, 50)
                         .Text("100")
                         .ValueLabel("Color:")
                         .ColourPicker()
                         .ValueLabel("Light:")
                         .Check("On#Light", 1)
                         .Button(kAutoId, "Reset")});
    return cases;
}

// Gives each test a hidden owner frame and turns toolkit assertions into test failures.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The result is discarded here; only what the TearDown call returns is reported.
        TakeToolkitAssertions();
        // The owner of every window built in a test. It is never shown.
        parent_ = new wxFrame(nullptr, wxID_ANY, "owner");
    }
    void TearDown() override {
        // Deleted before the second call, so assertions raised while it is destroyed are reported
        // too. Each test's windows must already be gone by this point.
        delete parent_;
        for (const std::string& message : TakeToolkitAssertions())
            ADD_FAILURE() << "toolkit assertion: " << message;
    }
    wxFrame* parent_ = nullptr;
};

TEST_F(LayoutTest, EveryWindowHasItsControlsInOrder) {
    for (const WindowCase& c : AllWindows()) {
        SCOPED_TRACE(c.name);
        // Deleted at the end of each iteration, well before TearDown deletes the parent.
        std::unique_ptr<wxTopLevelWindow> window(c.create(parent_));
        EXPECT_TRUE(window->IsKindOf(c.kind)) << "window kind " << window->GetClassInfo()->GetClassName();
        EXPECT_EQ(window->GetTitle().ToStdString(), c.title);
        // Masking with the required bits must give back all of them.
        EXPECT_EQ(window->GetWindowStyleFlag() & c.requiredStyle, c.requiredStyle) << "required style bits";
        EXPECT_EQ(window->GetWindowStyleFlag() & c.forbiddenStyle, 0) << "style bits that must be absent";
        // A minimum size is compared per axis with >=; any other given size must match exactly.
        if (c.size != wxDefaultSize && c.sizeIsMinimum) {
            EXPECT_GE(window->GetSize().x, c.size.x);
            EXPECT_GE(window->GetSize().y, c.size.y);
        } else if (c.size != wxDefaultSize) {
            EXPECT_EQ(window->GetSize(), c.size);
        }
        EXPECT_FALSE(window->IsShown()) << "built hidden; the owner shows it";

        std::vector<wxWindow*> controls;
        CollectControls(window.get(), controls);
        // Fatal inside the test body, so a count mismatch ends the whole test and the remaining
        // windows are not checked.
        ASSERT_EQ(controls.size(), c.controls.items.size()) << "number of controls";
        for (size_t i = 0; i < controls.size(); ++i)
            CheckControl(controls[i], c.controls.items[i], i);
    }
}

// The handlers are the design: an override must receive the control's event.
struct FovProbe : _FovPopUp {
    using _FovPopUp::_FovPopUp;
    using _FovPopUp::fovSlider;
    // Records every position it receives, so the test can count how many events arrived.
    void OnFovScroll(wxScrollEvent& event) override { positions.push_back(event.GetPosition()); }
    std::vector<int> positions;
};

struct CaptureProbe : _CaptureImageDialog {
    using _CaptureImageDialog::_CaptureImageDialog;
    using _CaptureImageDialog::customSizeRadio;
    using _CaptureImageDialog::okButton;
    void OnOk(wxCommandEvent&) override { ++okCalls; }  // not skipped: the dialog stays open
    // Records the id of each radio event, so the test can see that exactly one arrived and which
    // button it came from.
    void OnSizeRadio(wxCommandEvent& event) override { radioIds.push_back(event.GetId()); }
    int okCalls = 0;
    std::vector<int> radioIds;
};

struct LightProbe : _LightSettingsPanel {
    using _LightSettingsPanel::_LightSettingsPanel;
    using _LightSettingsPanel::intensitySlider;
    using _LightSettingsPanel::lightOnCheck;
    void OnIntensityScroll(wxScrollEvent& event) override { intensity = event.GetPosition(); }
    // Maps the check state to 1 or 0. Since onState starts at -1, a value of 0 shows that the
    // handler ran.
    void OnLightOnCheck(wxCommandEvent& event) override { onState = event.IsChecked() ? 1 : 0; }
    int intensity = -1;
    int onState = -1;
};

TEST_F(LayoutTest, OverriddenHandlersReceiveTheirControlsEvents) {
    {
        // Built on the stack inside this block, so it is destroyed before TearDown deletes
        // parent_.
        FovProbe fov(parent_);
        // Three different scroll event types must all reach the same handler; each one adds one
        // entry.
        for (const auto& type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_CHANGED, wxEVT_SCROLL_LINEUP}) {
            wxScrollEvent event(type, fov.fovSlider->GetId(), 46, wxHORIZONTAL);
            event.SetEventObject(fov.fovSlider);
            // Processing starts at the slider's own handler, as a real control would, so the
            // pop-up's binding must catch the event from there.
            fov.fovSlider->GetEventHandler()->ProcessEvent(event);
        }
        EXPECT_EQ(fov.positions, (std::vector<int>{46, 46, 46})) << "every kind of slider movement";
    }
    {
        CaptureProbe capture(parent_);
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(capture.okButton);
        // Sent to the OK button's own handler; the override counts it without closing the dialog.
        capture.okButton->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(capture.okCalls, 1);
        wxCommandEvent radio(wxEVT_RADIOBUTTON, _CaptureImageDialog::kIdCustomSize);
        radio.SetEventObject(capture.customSizeRadio);
        capture.customSizeRadio->GetEventHandler()->ProcessEvent(radio);
        EXPECT_EQ(capture.radioIds, (std::vector<int>{_CaptureImageDialog::kIdCustomSize}));
    }
    {
        LightProbe light(parent_);
        // Position 200 is the top of the intensity slider's range of 0 to 200.
        wxScrollEvent scroll(wxEVT_SCROLL_THUMBTRACK, light.intensitySlider->GetId(), 200, wxHORIZONTAL);
        scroll.SetEventObject(light.intensitySlider);
        light.intensitySlider->GetEventHandler()->ProcessEvent(scroll);
        EXPECT_EQ(light.intensity, 200);
        wxCommandEvent check(wxEVT_CHECKBOX, light.lightOnCheck->GetId());
        // SetInt(0) makes IsChecked() false, so the handler must store 0.
        check.SetInt(0);
        check.SetEventObject(light.lightOnCheck);
        light.lightOnCheck->GetEventHandler()->ProcessEvent(check);
        EXPECT_EQ(light.onState, 0);
    }
}

// Only one dialog is sampled; its font size must be 8 or 9 points.
TEST_F(LayoutTest, WindowsUseTheSmallDialogFont) {
    std::unique_ptr<wxTopLevelWindow> dialog(new _TimeDialog(parent_));
    const int points = dialog->GetFont().GetPointSize();
    EXPECT_GE(points, 8);
    EXPECT_LE(points, 9);
}

}  // namespace
