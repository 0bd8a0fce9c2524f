/*
 * Builds the time dialog's controls in one pass: a date picker, an hour spin (0 to 23, starting at
 * 10) and a minute spin (0 to 59, starting at 0) side by side, then an OK/Cancel row from the
 * shared helper. Handlers are bound only after the layout has fixed the dialog's size, and each
 * change handler defined here only skips its event, leaving the work to a derived dialog.
 */
#include "_TimeDialog.h"

#include <wx/button.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "UiStyle.h"

_TimeDialog::_TimeDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    AddSectionHeading(this, top, _("Time"));

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // A spin-style date field exists only in the Windows toolkit; the GTK
    // build rejects the style, so other platforms get their default picker.
#ifdef __WXMSW__
    const long dateStyle = wxDP_SPIN | wxDP_SHOWCENTURY;
#else
    const long dateStyle = wxDP_DEFAULT | wxDP_SHOWCENTURY;
#endif
    // wxDefaultDateTime is an invalid date, so the picker opens on its own default, today's date.
    datePicker = new wxDatePickerCtrl(this, kIdDate, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                      dateStyle);
    row->Add(datePicker, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    hourSpin = new wxSpinCtrl(this, kIdHour, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 23,
                              10);
    row->Add(hourSpin, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxStaticText(this, wxID_ANY, _(":")), 0, wxALIGN_CENTER_VERTICAL);
    minuteSpin = new wxSpinCtrl(this, kIdMinute, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                0, 59, 0);
    row->Add(minuteSpin, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(row, 0, wxALL, 5);

    // MakeOkCancelRow fills okButton and cancelButton through these pointers; the Bind calls below
    // dereference them, so this call must come before them.
    top->Add(MakeOkCancelRow(this, &okButton, &cancelButton), 0, wxEXPAND | wxALL, 5);
    // SetSizerAndFit shrinks the dialog to the sizer's minimum size, which Centre then uses to
    // place it.
    SetSizerAndFit(top);
    Centre();

    datePicker->Bind(wxEVT_DATE_CHANGED, &_TimeDialog::OnDateChanged, this);
    hourSpin->Bind(wxEVT_SPINCTRL, &_TimeDialog::OnHourSpin, this);
    minuteSpin->Bind(wxEVT_SPINCTRL, &_TimeDialog::OnMinuteSpin, this);
    okButton->Bind(wxEVT_BUTTON, &_TimeDialog::OnOk, this);
    cancelButton->Bind(wxEVT_BUTTON, &_TimeDialog::OnCancel, this);
}

// Skip passes the event on to any further handler; a derived dialog overrides these virtuals while
// the binds stay the same.
void _TimeDialog::OnDateChanged(wxDateEvent& event) { event.Skip(); }

void _TimeDialog::OnHourSpin(wxSpinEvent& event) { event.Skip(); }

void _TimeDialog::OnMinuteSpin(wxSpinEvent& event) { event.Skip(); }
