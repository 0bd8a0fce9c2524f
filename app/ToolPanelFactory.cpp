#include "ToolPanelFactory.h"

#include "_BackgroundSettingsPanel.h"
#include "LightSettingsPanel.h"
#include "PresetsPanel.h"

// The background panel is still its layout; the others are the panels' own classes.
ToolPanel* CreateBackgroundSettingsPanel(wxWindow* parent) { return new _BackgroundSettingsPanel(parent); }
ToolPanel* CreatePresetsPanel(wxWindow* parent) { return new PresetsPanel(parent); }
ToolPanel* CreateLightSettingsPanel(wxWindow* parent, ILightPanelHost& host) {
    return new LightSettingsPanel(parent, host);
}
