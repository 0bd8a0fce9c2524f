// Layout of the light tool panel: the list of the scene's lights, selection
// buttons, and the name, intensity, colour and switch of the selection.
#pragma once

#include <wx/intl.h>

#include "ToolPanel.h"

class wxButton;
class wxCheckBox;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxListCtrl;
class wxListEvent;
class wxSlider;
class wxStaticText;

// Tool panel whose handlers are protected virtuals meant to be overridden; those with an inline
// body call Skip, so the event goes on to any further handler and to the toolkit's default
// processing.
class _LightSettingsPanel : public ToolPanel {
public:
    explicit _LightSettingsPanel(wxWindow* parent, wxWindowID id = wxID_ANY,
                                 const wxString& title = _("Light Settings"), const wxPoint& pos = wxDefaultPosition,
                                 const wxSize& size = wxDefaultSize, long style = kToolPanelStyle);

protected:
    // Holds one row per light; selecting or deselecting a row arrives as a wxListEvent at the list
    // handlers below.
    wxListCtrl* lightList = nullptr;
    wxButton* selectAllButton = nullptr;
    wxButton* clearSelectionButton = nullptr;
    wxStaticText* lightNameText = nullptr;
    wxSlider* intensitySlider = nullptr;
    wxStaticText* intensityValueText = nullptr;
    wxColourPickerCtrl* colourPicker = nullptr;
    wxCheckBox* lightOnCheck = nullptr;
    wxButton* resetButton = nullptr;

    virtual void OnUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }
    // OnLightSelected, OnLightDeselected, OnLightListKeyDown and OnColourChanged have no inline
    // body, so unlike their neighbours each needs a definition of its own for the class to link.
    virtual void OnLightSelected(wxListEvent& event);
    virtual void OnLightDeselected(wxListEvent& event);
    virtual void OnLightListKeyDown(wxListEvent& event);
    virtual void OnSelectAll(wxCommandEvent& event) { event.Skip(); }
    virtual void OnClearSelection(wxCommandEvent& event) { event.Skip(); }
    virtual void OnIntensityScroll(wxScrollEvent& event) { event.Skip(); }
    virtual void OnColourChanged(wxColourPickerEvent& event);
    virtual void OnLightOnCheck(wxCommandEvent& event) { event.Skip(); }
    virtual void OnReset(wxCommandEvent& event) { event.Skip(); }
};
