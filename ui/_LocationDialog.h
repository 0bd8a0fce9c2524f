// Layout of the location dialog: latitude, longitude and a list of cities.
#pragma once

#include <wx/dialog.h>
#include <wx/intl.h>

class wxButton;
class wxChoice;
class wxStaticBitmap;
class wxTextCtrl;

// Dialog whose controls are protected so a derived class can fill and read them; the three
// handlers only skip the event until overridden.
class _LocationDialog : public wxDialog {
public:
    enum : int {
        // Window id given to cityChoice when it is created.
        kIdCity = 1000,
    };

    explicit _LocationDialog(wxWindow* parent, wxWindowID id = wxID_ANY,
                             const wxString& title = _("Location Settings"), const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

protected:
    wxTextCtrl* latitudeText = nullptr;
    wxTextCtrl* longitudeText = nullptr;
    wxChoice* cityChoice = nullptr;
    // Not bound to any handler; it is only displayed.
    wxStaticBitmap* splashBitmap = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;

    virtual void OnCityChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOk(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }
};
