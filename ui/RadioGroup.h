// A row of radio buttons forming one group: the first carries the group
// style, the others follow it.
#pragma once

#include <initializer_list>
#include <vector>

#include <wx/string.h>

class wxRadioButton;
class wxSizer;
class wxWindow;

std::vector<wxRadioButton*> AddRadioGroup(wxWindow* parent, wxSizer* sizer,
                                          std::initializer_list<wxString> labels);
