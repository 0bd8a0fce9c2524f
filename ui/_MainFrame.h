// Layout of the main window: menu bar, toolbar "toolbar" with the shadow
// choice, status line "status_line" with its eight fields, and one virtual
// handler per command and per update-UI request. The program's frame
// overrides the handlers; the ones here only pass the event on.
#pragma once

#include <wx/frame.h>

class wxChoice;
class wxMenu;
class wxMenuBar;
class wxMenuItem;
class wxStatusBar;
class wxToolBar;

// After the constructor returns, every pointer member below refers to a window or item it created;
// the frame, its menu bar and the menus own them, so a derived frame must not delete them.
class _MainFrame : public wxFrame {
public:
    enum : int {
        // Ids rise by one from 1005 to kIdCapture; each is used by one menu item, tool or control,
        // except the three panel ids, which a menu item and a toolbar tool share.
        kIdPreferences = 1005,
        kIdClose = 1006,
        kIdShadowOn = 1007,
        kIdShadowOnWhenStop = 1008,
        kIdShadowOff = 1009,
        kIdShadowHeadLight = 1010,
        kIdPolygonReductionLevel0 = 1011,  // "5 (least polygons)"
        kIdPolygonReductionLevel1 = 1012,
        kIdPolygonReductionLevel2 = 1013,
        kIdPolygonReductionLevel3 = 1014,
        kIdPolygonReductionLevel4 = 1015,  // "1 (no reduction)"
        kIdHighQualityMode = 1016,
        kIdHideDialogs = 1017,
        kIdBackgroundPanel = 1018,
        kIdPresetsPanel = 1019,
        kIdLightPanel = 1020,
        kIdHelp = 1021,
        kIdAbout = 1022,
        kIdFlyMode = 1023,
        kIdWalkMode = 1024,
        // Id of the toolbar's wxChoice; no menu item carries it, so only the control's update-UI
        // request reaches OnUpdateShadowChoice.
        kIdShadowChoice = 1025,
        kIdHome = 1026,
        kIdCapture = 1027,
    };
    // kStatusFieldWidths must hold exactly this many widths, because SetStatusWidths reads that
    // count from it.
    static constexpr int kStatusFieldCount = 8;
    static const int kStatusFieldWidths[kStatusFieldCount];

    explicit _MainFrame(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(900, 670),
                        long style = wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    ~_MainFrame() override = default;

protected:
    wxMenuBar* menuBar = nullptr;
    wxMenu* fileMenu = nullptr;
    wxMenu* viewMenu = nullptr;
    wxMenu* shadowMenu = nullptr;
    wxMenu* polygonReductionMenu = nullptr;
    wxMenu* overlayMenu = nullptr;
    wxMenu* windowMenu = nullptr;
    wxMenu* helpMenu = nullptr;
    wxMenuItem* dateTimeOverlayItem = nullptr;  // toolkit-assigned id
    wxMenuItem* customOverlayItem = nullptr;    // toolkit-assigned id
    wxMenuItem* hideDialogsItem = nullptr;
    wxToolBar* toolBar = nullptr;
    // Child of toolBar, placed there by AddControl; its selection index runs 0 to 3 in the order
    // of the Shadow menu's radio items.
    wxChoice* shadowChoice = nullptr;
    // Has kStatusFieldCount fields sized by kStatusFieldWidths; its update-UI and left-click
    // events are bound on it directly.
    wxStatusBar* statusLine = nullptr;

    // Frame events.
    virtual void OnCloseWindow(wxCloseEvent& event) { event.Skip(); }
    // Skipping leaves the toolkit's default size handling of the frame in place.
    virtual void OnSize(wxSizeEvent& event) { event.Skip(); }
    // Bound on the frame, so it sees only keys that reach the frame window itself, not those typed
    // into the shadow choice.
    virtual void OnKeyDown(wxKeyEvent& event) { event.Skip(); }
    virtual void OnSetFocus(wxFocusEvent& event) { event.Skip(); }

    // File.
    virtual void OnPreferences(wxCommandEvent& event) { event.Skip(); }
    // Reached from the File menu item and its Alt+F4 accelerator; window-close requests go to
    // OnCloseWindow instead.
    virtual void OnClose(wxCommandEvent& event) { event.Skip(); }
    // View › Shadow.
    virtual void OnShadowOn(wxCommandEvent& event) { event.Skip(); }
    virtual void OnShadowOnWhenStop(wxCommandEvent& event) { event.Skip(); }
    virtual void OnShadowOff(wxCommandEvent& event) { event.Skip(); }
    virtual void OnShadowHeadLight(wxCommandEvent& event) { event.Skip(); }
    // Calling Check or Enable on the received event sets the item's radio mark or enabled state.
    virtual void OnUpdateShadowOn(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnUpdateShadowOnWhenStop(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnUpdateShadowOff(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnUpdateShadowHeadLight(wxUpdateUIEvent& event) { event.Skip(); }
    // View › Polygon Reduction (levels 0 to 4 are the items "5" to "1").
    virtual void OnPolygonReductionLevel0(wxCommandEvent& event) { event.Skip(); }
    virtual void OnPolygonReductionLevel1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnPolygonReductionLevel2(wxCommandEvent& event) { event.Skip(); }
    virtual void OnPolygonReductionLevel3(wxCommandEvent& event) { event.Skip(); }
    virtual void OnPolygonReductionLevel4(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUpdatePolygonReductionLevel0(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnUpdatePolygonReductionLevel1(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnUpdatePolygonReductionLevel2(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnUpdatePolygonReductionLevel3(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnUpdatePolygonReductionLevel4(wxUpdateUIEvent& event) { event.Skip(); }
    // View › Overlay.
    virtual void OnDateTimeOverlay(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCustomOverlay(wxCommandEvent& event) { event.Skip(); }
    // The overlay items have toolkit-chosen ids, so these handlers are reached only through the
    // ids read from dateTimeOverlayItem and customOverlayItem.
    virtual void OnUpdateDateTimeOverlay(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnUpdateCustomOverlay(wxUpdateUIEvent& event) { event.Skip(); }
    // View.
    virtual void OnHighQualityMode(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUpdateHighQualityMode(wxUpdateUIEvent& event) { event.Skip(); }
    // Window (the panel items are also the toolbar's panel tools).
    virtual void OnHideDialogs(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUpdateHideDialogs(wxUpdateUIEvent& event) { event.Skip(); }
    // Each of these fires for both the Window menu check item and the toolbar check tool with the
    // same id.
    virtual void OnBackgroundPanel(wxCommandEvent& event) { event.Skip(); }
    virtual void OnPresetsPanel(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLightPanel(wxCommandEvent& event) { event.Skip(); }
    // A request arrives per item and per tool, so setting Check on the event keeps menu mark and
    // tool state together.
    virtual void OnUpdateBackgroundPanel(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnUpdatePresetsPanel(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnUpdateLightPanel(wxUpdateUIEvent& event) { event.Skip(); }
    // Help.
    virtual void OnHelp(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAbout(wxCommandEvent& event) { event.Skip(); }
    // Toolbar.
    virtual void OnFlyMode(wxCommandEvent& event) { event.Skip(); }
    virtual void OnWalkMode(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUpdateFlyMode(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnUpdateWalkMode(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnShadowChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUpdateShadowChoice(wxUpdateUIEvent& event) { event.Skip(); }
    // Called in the order key down, char, key up; not skipping in OnShadowChoiceKeyDown suppresses
    // the char event.
    virtual void OnShadowChoiceKeyDown(wxKeyEvent& event) { event.Skip(); }
    virtual void OnShadowChoiceChar(wxKeyEvent& event) { event.Skip(); }
    virtual void OnShadowChoiceKeyUp(wxKeyEvent& event) { event.Skip(); }
    virtual void OnHome(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUpdateHome(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnCapture(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUpdateCapture(wxUpdateUIEvent& event) { event.Skip(); }
    // Status line.
    virtual void OnStatusLineLeftDown(wxMouseEvent& event) { event.Skip(); }
    virtual void OnUpdateStatusLine(wxUpdateUIEvent& event) { event.Skip(); }
};
