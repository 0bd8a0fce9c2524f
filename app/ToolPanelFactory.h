// Creation of the main frame's three tool panels, one function per panel,
// so that each panel's own class takes its place here and nowhere else.
#pragma once

class IBackgroundPanelHost;
class ILightPanelHost;
class ToolPanel;
class wxWindow;

ToolPanel* CreateBackgroundSettingsPanel(wxWindow* parent, IBackgroundPanelHost& host);
ToolPanel* CreatePresetsPanel(wxWindow* parent);
ToolPanel* CreateLightSettingsPanel(wxWindow* parent, ILightPanelHost& host);
