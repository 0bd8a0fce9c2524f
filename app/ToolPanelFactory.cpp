#include "ToolPanelFactory.h"

#include "_BackgroundSettingsPanel.h"
#include "LightSettingsPanel.h"
#include "_PresetsPanel.h"

// The panels' layouts; their behaviour comes with the panels' own classes.
ToolPanel* CreateBackgroundSettingsPanel(wxWindow* parent) { return new _BackgroundSettingsPanel(parent); }
ToolPanel* CreatePresetsPanel(wxWindow* parent) { return new _PresetsPanel(parent); }
ToolPanel* CreateLightSettingsPanel(wxWindow* parent, ILightPanelHost& host) {
    return new LightSettingsPanel(parent, host);
}
