// Layout of the date/time overlay settings: what to show, time format,
// corner, font, size and colour.
#pragma once

#include <wx/dialog.h>
#include <wx/intl.h>

// Only pointers and references use these, so declarations suffice; this is also why
// OnColourChanged is defined in the .cpp.
class wxButton;
class wxCheckBox;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxRadioButton;

// A dialog whose controls sit in protected pointers for a subclass to read and set; each handler
// defaults to skipping its event.
class _DateTimeOverlayDialog : public wxDialog {
public:
    explicit _DateTimeOverlayDialog(wxWindow* parent, wxWindowID id = wxID_ANY,
                                    const wxString& title = _("Date/Time Overlay Settings"),
                                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                    long style = wxDEFAULT_DIALOG_STYLE);

protected:
    // Three independent check boxes, unlike the radio groups below.
    wxCheckBox* showDateCheck = nullptr;
    wxCheckBox* showTimeCheck = nullptr;
    wxCheckBox* showLocationCheck = nullptr;
    // The 12H and 24H pair, taken from indices 0 and 1 of its group.
    wxRadioButton* timeFormat12Radio = nullptr;
    wxRadioButton* timeFormat24Radio = nullptr;
    // Created in the order Left Top, Left Bottom, Right Top, Right Bottom.
    wxRadioButton* positionLeftTopRadio = nullptr;
    wxRadioButton* positionLeftBottomRadio = nullptr;
    wxRadioButton* positionRightTopRadio = nullptr;
    wxRadioButton* positionRightBottomRadio = nullptr;
    // Indices 0 to 2 of the font group; the Small, Middle and Large buttons follow the same way.
    wxRadioButton* font1Radio = nullptr;
    wxRadioButton* font2Radio = nullptr;
    wxRadioButton* font3Radio = nullptr;
    wxRadioButton* fontSizeSmallRadio = nullptr;
    wxRadioButton* fontSizeMiddleRadio = nullptr;
    wxRadioButton* fontSizeLargeRadio = nullptr;
    wxColourPickerCtrl* colourPicker = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;
    // Sits at the right end of the button row, after a stretch spacer.
    wxButton* setAsDefaultsButton = nullptr;

    virtual void OnShowDateCheck(wxCommandEvent& event) { event.Skip(); }
    virtual void OnShowTimeCheck(wxCommandEvent& event) { event.Skip(); }
    virtual void OnShowLocationCheck(wxCommandEvent& event) { event.Skip(); }
    // One handler per radio group; it asks which button is set.
    virtual void OnTimeFormatRadio(wxCommandEvent& event) { event.Skip(); }
    virtual void OnPositionRadio(wxCommandEvent& event) { event.Skip(); }
    virtual void OnFontRadio(wxCommandEvent& event) { event.Skip(); }
    virtual void OnFontSizeRadio(wxCommandEvent& event) { event.Skip(); }
    // Declared only; the body is in the .cpp, where wxColourPickerEvent is complete.
    virtual void OnColourChanged(wxColourPickerEvent& event);
    virtual void OnOk(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }
    // The default only skips; a subclass decides what setting the defaults does.
    virtual void OnSetAsDefaults(wxCommandEvent& event) { event.Skip(); }
};
