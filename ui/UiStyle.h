// Layout conventions shared by the generated window bases: the window font,
// bold section headings with a rule under them, right-aligned value labels
// and the OK / Cancel row of modal dialogs.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

class wxButton;
class wxSizer;
class wxStaticText;
class wxWindow;

// The small dialog font. The layouts were drawn for an 8-point "Tahoma";
// where that face is installed it is used, elsewhere the desktop's default
// GUI face at 9 points (8 points of the common Linux sans faces read smaller
// than the original).
wxFont UiWindowFont();
wxFont UiHeadingFont();

// Gives a top-level window and everything created in it afterwards the window font.
void ApplyUiWindowFont(wxWindow* window);

// A bold heading followed by a horizontal rule, both added to `sizer`.
wxStaticText* AddSectionHeading(wxWindow* parent, wxSizer* sizer, const wxString& label);

// A label placed in front of a value, right-aligned.
wxStaticText* MakeValueLabel(wxWindow* parent, const wxString& label);

// The standard OK (wxID_OK) and Cancel (wxID_CANCEL) row, labels translated.
// Returns the sizer; the buttons are returned through the pointers.
wxSizer* MakeOkCancelRow(wxWindow* parent, wxButton** okButton, wxButton** cancelButton);
