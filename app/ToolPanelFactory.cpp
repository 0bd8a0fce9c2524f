/*
 * Each function builds one tool panel with new on the given parent window and hands it back
 * through the common ToolPanel pointer; the concrete panel classes are named only here.
 */
#include "ToolPanelFactory.h"

#include "BackgroundSettingsPanel.h"
#include "LightSettingsPanel.h"
#include "PresetsPanel.h"

ToolPanel* CreateBackgroundSettingsPanel(wxWindow* parent, IBackgroundPanelHost& host) {
    return new BackgroundSettingsPanel(parent, host);
}
ToolPanel* CreatePresetsPanel(wxWindow* parent) { return new PresetsPanel(parent); }
ToolPanel* CreateLightSettingsPanel(wxWindow* parent, ILightPanelHost& host) {
    return new LightSettingsPanel(parent, host);
}
