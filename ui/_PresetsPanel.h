// Layout of the presets tool panel: a resizable floating window whose list
// and buttons the program's panel builds itself.
#pragma once

#include <wx/intl.h>

#include "ToolPanel.h"

class _PresetsPanel : public ToolPanel {
public:
    explicit _PresetsPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("Presets"),
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(250, 261),
                           long style = kToolPanelStyle | wxRESIZE_BORDER);

protected:
    virtual void OnContextMenu(wxContextMenuEvent& event) { event.Skip(); }
    virtual void OnUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }
};
