// Message boxes of the program. The toolkit's native GTK box leaves its
// caption out on some desktops; the generic one always carries it, so
// "Message" and the product name stay visible (and findable by tools).
#pragma once

#include <wx/string.h>

class wxWindow;

int ShowMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent = nullptr);
