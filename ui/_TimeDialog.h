// Layout of the time dialog: a date picker and hour / minute spin controls.
#pragma once

#include <wx/dialog.h>
#include <wx/intl.h>

class wxButton;
class wxDateEvent;
class wxDatePickerCtrl;
class wxSpinCtrl;
class wxSpinEvent;

class _TimeDialog : public wxDialog {
public:
    // Fixed window ids that the constructor gives the date picker and the two spin controls, so
    // each control has a known id.
    enum : int {
        kIdDate = 1000,
        kIdHour = 1001,
        kIdMinute = 1002,
    };

    explicit _TimeDialog(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("Time Settings"),
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                         long style = wxDEFAULT_DIALOG_STYLE);

protected:
    // Filled by the constructor; okButton and cancelButton are set through MakeOkCancelRow's
    // out-parameters.
    wxDatePickerCtrl* datePicker = nullptr;
    wxSpinCtrl* hourSpin = nullptr;
    wxSpinCtrl* minuteSpin = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;

    // Defined out of line as plain Skip calls; being virtual, a derived dialog can replace them
    // without rebinding.
    virtual void OnDateChanged(wxDateEvent& event);
    virtual void OnHourSpin(wxSpinEvent& event);
    virtual void OnMinuteSpin(wxSpinEvent& event);
    virtual void OnOk(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }
};
