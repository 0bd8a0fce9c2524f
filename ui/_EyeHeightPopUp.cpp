#include "_EyeHeightPopUp.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "UiStyle.h"

_EyeHeightPopUp::_EyeHeightPopUp(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);
    popUpPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Room for a length such as "1650.0mm".
    eyeHeightText = new wxTextCtrl(popUpPanel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(72, -1),
                                   wxTE_PROCESS_ENTER);
    row->Add(eyeHeightText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    eyeHeightSpin = new wxSpinButton(popUpPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // Only the arrow clicks matter; the wide range keeps them from stopping at an end.
    eyeHeightSpin->SetRange(-100000, 100000);
    row->Add(eyeHeightSpin, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    popUpPanel->SetSizer(row);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(popUpPanel, 1, wxEXPAND);
    SetSizer(frameSizer);
    // The size was chosen for arrow buttons stacked beside the field; where
    // the toolkit draws them side by side (GTK 3) the window grows to fit.
    wxSize fitted = GetSize();
    fitted.IncTo(GetBestSize());
    SetSize(fitted);
    Layout();

    Bind(wxEVT_CLOSE_WINDOW, &_EyeHeightPopUp::OnCloseWindow, this);
    eyeHeightText->Bind(wxEVT_TEXT_ENTER, &_EyeHeightPopUp::OnEyeHeightTextEnter, this);
    eyeHeightText->Bind(wxEVT_KILL_FOCUS, &_EyeHeightPopUp::OnEyeHeightTextKillFocus, this);
    eyeHeightSpin->Bind(wxEVT_SPIN_UP, &_EyeHeightPopUp::OnEyeHeightSpinUp, this);
    eyeHeightSpin->Bind(wxEVT_SPIN_DOWN, &_EyeHeightPopUp::OnEyeHeightSpinDown, this);
}

void _EyeHeightPopUp::OnEyeHeightSpinUp(wxSpinEvent& event) { event.Skip(); }

void _EyeHeightPopUp::OnEyeHeightSpinDown(wxSpinEvent& event) { event.Skip(); }
