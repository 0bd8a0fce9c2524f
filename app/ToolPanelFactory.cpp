#include "ToolPanelFactory.h"

#include "_BackgroundSettingsPanel.h"
#include "_LightSettingsPanel.h"
#include "PresetsPanel.h"

// The panels' layouts; their behaviour comes with the panels' own classes.
ToolPanel* CreateBackgroundSettingsPanel(wxWindow* parent) { return new _BackgroundSettingsPanel(parent); }
ToolPanel* CreatePresetsPanel(wxWindow* parent) { return new PresetsPanel(parent); }
ToolPanel* CreateLightSettingsPanel(wxWindow* parent) { return new _LightSettingsPanel(parent); }
