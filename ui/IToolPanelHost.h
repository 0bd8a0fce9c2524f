// What a tool panel needs from the window it floats on: the frame keeps the
// registry of panels (name, visible flag, Window-menu command) and the panels
// report into it.
#pragma once

#include <wx/string.h>

class ToolPanel;

class IToolPanelHost {
public:
    virtual ~IToolPanelHost() = default;

    // Enters the panel under `name` with its stored visible flag and the id of
    // the Window-menu item that toggles it.
    virtual void RegisterPanel(const wxString& name, ToolPanel* panel, bool visible, int commandId) = 0;
    virtual bool IsPanelVisible(const wxString& name) const = 0;
    virtual void SetPanelVisible(const wxString& name, bool visible) = 0;
};
