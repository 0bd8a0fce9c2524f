/*
 * Builds the main window's menus, toolbar and status line, then connects every command and
 * update-UI request to a virtual handler. Menu items and toolbar tools that share an id, the three
 * panel toggles, reach one handler through one Bind, and the update-UI Binds let a derived frame
 * set check marks and enabled states. Controls are created before any of their events are bound,
 * and the two overlay items are bound by the ids the toolkit gave them at Append.
 */
#include "_MainFrame.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "ResourceBitmap.h"
#include "UiStyle.h"

// One width per status field, in field order: -1 makes field 0 stretch over whatever the bar's
// width leaves after the seven fixed fields, which sum to 150+120+105+105+110+110+200 = 900
// pixels.
const int _MainFrame::kStatusFieldWidths[_MainFrame::kStatusFieldCount] = {-1, 150, 120, 105, 105, 110, 110, 200};

namespace {

// Shared by the toolbar's bitmap size and every icon loaded for it, so the two agree.
const wxSize kToolIconSize(24, 24);

}  // namespace

_MainFrame::_MainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);

    // Menus.
    menuBar = new wxMenuBar;

    fileMenu = new wxMenu;
    fileMenu->Append(kIdPreferences, _("Preferences..."));
    fileMenu->AppendSeparator();
    fileMenu->Append(kIdClose, _("Close") + "\tAlt+F4");
    menuBar->Append(fileMenu, _("&File"));

    viewMenu = new wxMenu;
    shadowMenu = new wxMenu;
    // Consecutive radio items form one group, so only one of the four shadow modes carries the
    // mark at a time.
    shadowMenu->AppendRadioItem(kIdShadowOn, _("On"));
    shadowMenu->AppendRadioItem(kIdShadowOnWhenStop, _("On When Stop"));
    shadowMenu->AppendRadioItem(kIdShadowOff, _("Off"));
    shadowMenu->AppendRadioItem(kIdShadowHeadLight, _("Head Light"));
    viewMenu->AppendSubMenu(shadowMenu, _("Shadow"));
    polygonReductionMenu = new wxMenu;
    polygonReductionMenu->AppendRadioItem(kIdPolygonReductionLevel0, _("5 (least polygons)"));
    polygonReductionMenu->AppendRadioItem(kIdPolygonReductionLevel1, _("4"));
    polygonReductionMenu->AppendRadioItem(kIdPolygonReductionLevel2, _("3"));
    polygonReductionMenu->AppendRadioItem(kIdPolygonReductionLevel3, _("2"));
    polygonReductionMenu->AppendRadioItem(kIdPolygonReductionLevel4, _("1 (no reduction)"));
    viewMenu->AppendSubMenu(polygonReductionMenu, _("Polygon Reduction"));
    overlayMenu = new wxMenu;
    // The returned item is kept because the id the toolkit picks is only known after Append and is
    // needed for the Binds below.
    dateTimeOverlayItem = overlayMenu->Append(wxID_ANY, _("Date/Time/Location..."));
    customOverlayItem = overlayMenu->Append(wxID_ANY, _("Custom..."));
    viewMenu->AppendSubMenu(overlayMenu, _("Overlay"));
    viewMenu->AppendCheckItem(kIdHighQualityMode, _("High Quality Mode"));
    menuBar->Append(viewMenu, _("&View"));

    windowMenu = new wxMenu;
    hideDialogsItem = windowMenu->Append(kIdHideDialogs, _("Hide Dialogs"));
    windowMenu->AppendSeparator();
    // These three ids are reused by the toolbar's check tools, so menu mark and tool state follow
    // the same update-UI handler.
    windowMenu->AppendCheckItem(kIdBackgroundPanel, _("Background"));
    windowMenu->AppendCheckItem(kIdPresetsPanel, _("Presets"));
    windowMenu->AppendCheckItem(kIdLightPanel, _("Light"));
    menuBar->Append(windowMenu, _("&Window"));

    // F1 is watched by the application itself, so "Help..." carries no accelerator.
    helpMenu = new wxMenu;
    helpMenu->Append(kIdHelp, _("Help..."));
    helpMenu->AppendSeparator();
    helpMenu->Append(kIdAbout, _("About..."));
    menuBar->Append(helpMenu, _("&Help"));

    SetMenuBar(menuBar);

    // Toolbar.
    toolBar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, wxID_ANY, "toolbar");
    // Set before any tool is added, so the bar is sized for 24 by 24 icons.
    toolBar->SetToolBitmapSize(kToolIconSize);
    toolBar->AddSeparator();
    // Fly and Walk are adjacent radio tools between separators, so they form one group in which
    // pressing one releases the other.
    toolBar->AddRadioTool(kIdFlyMode, _("Fly Mode"), LoadResourceBitmap("res/FlyMode.png", kToolIconSize),
                          wxNullBitmap, _("Fly Mode"));
    toolBar->AddRadioTool(kIdWalkMode, _("Walk Mode"), LoadResourceBitmap("res/WalkMode.png", kToolIconSize),
                          wxNullBitmap, _("Walk Mode"));
    toolBar->AddSeparator();
    // The four entries are in the order of the Shadow menu's radio items, so selection index 0 to
    // 3 lines up with kIdShadowOn to kIdShadowHeadLight.
    const wxString shadowChoices[] = {_("Shadow On"), _("Shadow On When Stop"), _("Shadow Off"),
                                      _("Head Light")};
    // Parented to the toolbar so AddControl can place it; its id kIdShadowChoice is what the
    // frame-level update-UI Bind matches.
    shadowChoice = new wxChoice(toolBar, kIdShadowChoice, wxDefaultPosition, wxDefaultSize,
                                WXSIZEOF(shadowChoices), shadowChoices);
    shadowChoice->SetSelection(0);
    toolBar->AddControl(shadowChoice);
    toolBar->AddSeparator();
    toolBar->AddTool(kIdHome, _("Home"), LoadResourceBitmap("res/Home.png", kToolIconSize),
                     _("Move to the original position"));
    toolBar->AddTool(kIdCapture, _("Capture"), LoadResourceBitmap("res/Capture.png", kToolIconSize),
                     _("Capture and save a screen shot"));
    toolBar->AddSeparator();
    toolBar->AddCheckTool(kIdBackgroundPanel, _("Background"), LoadResourceBitmap("res/Background.png", kToolIconSize),
                          wxNullBitmap, _("Background Panel"));
    toolBar->AddCheckTool(kIdPresetsPanel, _("Presets"), LoadResourceBitmap("res/View.png", kToolIconSize),
                          wxNullBitmap, _("Presets Panel"));
    toolBar->AddCheckTool(kIdLightPanel, _("Light"), LoadResourceBitmap("res/Light.png", kToolIconSize),
                          wxNullBitmap, _("Light Panel"));
    // Without Realize the added tools are not shown, so it comes after the last Add.
    toolBar->Realize();

    // Status line: field 0 takes the menu help texts.
    statusLine = CreateStatusBar(kStatusFieldCount, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
    // Passes kStatusFieldCount widths, so the array must keep exactly that many entries.
    statusLine->SetStatusWidths(kStatusFieldCount, kStatusFieldWidths);
    SetStatusBarPane(0);

    Layout();

    // Frame events.
    Bind(wxEVT_CLOSE_WINDOW, &_MainFrame::OnCloseWindow, this);
    // OnSize skips by default, so the toolkit's default size handling still runs.
    Bind(wxEVT_SIZE, &_MainFrame::OnSize, this);
    Bind(wxEVT_KEY_DOWN, &_MainFrame::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &_MainFrame::OnSetFocus, this);

    // Commands (menu items and toolbar tools share their ids and events).
    Bind(wxEVT_MENU, &_MainFrame::OnPreferences, this, kIdPreferences);
    // Menu items and toolbar tools both raise wxEVT_MENU, so one Bind per id serves a menu item
    // and a tool that share it.
    Bind(wxEVT_MENU, &_MainFrame::OnClose, this, kIdClose);
    Bind(wxEVT_MENU, &_MainFrame::OnShadowOn, this, kIdShadowOn);
    Bind(wxEVT_MENU, &_MainFrame::OnShadowOnWhenStop, this, kIdShadowOnWhenStop);
    Bind(wxEVT_MENU, &_MainFrame::OnShadowOff, this, kIdShadowOff);
    Bind(wxEVT_MENU, &_MainFrame::OnShadowHeadLight, this, kIdShadowHeadLight);
    Bind(wxEVT_MENU, &_MainFrame::OnPolygonReductionLevel0, this, kIdPolygonReductionLevel0);
    Bind(wxEVT_MENU, &_MainFrame::OnPolygonReductionLevel1, this, kIdPolygonReductionLevel1);
    Bind(wxEVT_MENU, &_MainFrame::OnPolygonReductionLevel2, this, kIdPolygonReductionLevel2);
    Bind(wxEVT_MENU, &_MainFrame::OnPolygonReductionLevel3, this, kIdPolygonReductionLevel3);
    Bind(wxEVT_MENU, &_MainFrame::OnPolygonReductionLevel4, this, kIdPolygonReductionLevel4);
    // Bound by the ids read back from the items, which exist only after the overlay menu was built
    // above.
    Bind(wxEVT_MENU, &_MainFrame::OnDateTimeOverlay, this, dateTimeOverlayItem->GetId());
    Bind(wxEVT_MENU, &_MainFrame::OnCustomOverlay, this, customOverlayItem->GetId());
    Bind(wxEVT_MENU, &_MainFrame::OnHighQualityMode, this, kIdHighQualityMode);
    Bind(wxEVT_MENU, &_MainFrame::OnHideDialogs, this, kIdHideDialogs);
    Bind(wxEVT_MENU, &_MainFrame::OnBackgroundPanel, this, kIdBackgroundPanel);
    Bind(wxEVT_MENU, &_MainFrame::OnPresetsPanel, this, kIdPresetsPanel);
    Bind(wxEVT_MENU, &_MainFrame::OnLightPanel, this, kIdLightPanel);
    Bind(wxEVT_MENU, &_MainFrame::OnHelp, this, kIdHelp);
    Bind(wxEVT_MENU, &_MainFrame::OnAbout, this, kIdAbout);
    Bind(wxEVT_MENU, &_MainFrame::OnFlyMode, this, kIdFlyMode);
    Bind(wxEVT_MENU, &_MainFrame::OnWalkMode, this, kIdWalkMode);
    Bind(wxEVT_MENU, &_MainFrame::OnHome, this, kIdHome);
    Bind(wxEVT_MENU, &_MainFrame::OnCapture, this, kIdCapture);
    // Selecting an entry raises wxEVT_CHOICE rather than wxEVT_MENU, so it needs its own Bind.
    shadowChoice->Bind(wxEVT_CHOICE, &_MainFrame::OnShadowChoice, this);
    // Key events do not travel up to the parent, so they are bound on the choice itself; if
    // OnShadowChoiceKeyDown does not skip, the toolkit generates no wxEVT_CHAR for that key.
    shadowChoice->Bind(wxEVT_KEY_DOWN, &_MainFrame::OnShadowChoiceKeyDown, this);
    shadowChoice->Bind(wxEVT_CHAR, &_MainFrame::OnShadowChoiceChar, this);
    shadowChoice->Bind(wxEVT_KEY_UP, &_MainFrame::OnShadowChoiceKeyUp, this);
    // Mouse events also stay on the window they hit, hence the Bind on the status bar rather than
    // the frame.
    statusLine->Bind(wxEVT_LEFT_DOWN, &_MainFrame::OnStatusLineLeftDown, this);

    // Enabling and check marks.
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdateShadowOn, this, kIdShadowOn);
    // Each request carries the id of a menu item or tool, and the handler sets its check mark or
    // enabled state through the event.
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdateShadowOnWhenStop, this, kIdShadowOnWhenStop);
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdateShadowOff, this, kIdShadowOff);
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdateShadowHeadLight, this, kIdShadowHeadLight);
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdatePolygonReductionLevel0, this, kIdPolygonReductionLevel0);
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdatePolygonReductionLevel1, this, kIdPolygonReductionLevel1);
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdatePolygonReductionLevel2, this, kIdPolygonReductionLevel2);
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdatePolygonReductionLevel3, this, kIdPolygonReductionLevel3);
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdatePolygonReductionLevel4, this, kIdPolygonReductionLevel4);
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdateDateTimeOverlay, this, dateTimeOverlayItem->GetId());
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdateCustomOverlay, this, customOverlayItem->GetId());
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdateHighQualityMode, this, kIdHighQualityMode);
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdateHideDialogs, this, kIdHideDialogs);
    // One update-UI handler serves both the menu check item and the toolbar check tool, keeping
    // the two in step.
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdateBackgroundPanel, this, kIdBackgroundPanel);
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdatePresetsPanel, this, kIdPresetsPanel);
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdateLightPanel, this, kIdLightPanel);
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdateFlyMode, this, kIdFlyMode);
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdateWalkMode, this, kIdWalkMode);
    // The shadow choice is a control, not a tool; its request travels up through the toolbar to
    // this frame-level Bind because wxUpdateUIEvent is a command event.
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdateShadowChoice, this, kIdShadowChoice);
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdateHome, this, kIdHome);
    Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdateCapture, this, kIdCapture);
    // Bound on the status bar with no id, so OnUpdateStatusLine receives the status bar's own
    // requests.
    statusLine->Bind(wxEVT_UPDATE_UI, &_MainFrame::OnUpdateStatusLine, this);
}
