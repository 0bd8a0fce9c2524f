/*
 * Creates no controls: it only sets the panel font and binds context-menu and update-UI events to
 * the overridable handlers.
 */
#include "_PresetsPanel.h"

#include "UiStyle.h"

_PresetsPanel::_PresetsPanel(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style)
    : ToolPanel(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);
    Bind(wxEVT_CONTEXT_MENU, &_PresetsPanel::OnContextMenu, this);
    Bind(wxEVT_UPDATE_UI, &_PresetsPanel::OnUpdateUI, this);
}
