// Layout of the small message window shown during long work (e.g. while a
// package is loaded): one centred text that the owner replaces.
#pragma once

#include <wx/frame.h>

class wxStaticText;

class _MessageProgressDialog : public wxFrame {
public:
    explicit _MessageProgressDialog(wxWindow* parent, wxWindowID id = wxID_ANY,
                                    const wxString& title = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
                                    const wxSize& size = wxDefaultSize,
                                    long style = wxCAPTION | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR);

protected:
    wxStaticText* messageText = nullptr;
};
