// A floating tool window of the main frame (background, presets, lights). It
// is registered with the frame under a name, remembers its visibility and
// placement under "/Panels/<name>/" and hides (instead of closing) when the
// user clicks its close box.
#pragma once

#include <wx/frame.h>
#include <wx/longlong.h>

class IToolPanelHost;

class ToolPanel : public wxFrame {
public:
    // Tool panels float on their parent and show no task-bar entry.
    static constexpr long kToolPanelStyle =
        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT | wxTAB_TRAVERSAL;

    ToolPanel(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
              long style);
    // Stores the panel's state when Setup has run (see DetachHost).
    ~ToolPanel() override;

    // Registers the panel with its host under `name`, restores its visibility
    // (default shown) and placement, and shows or hides it accordingly.
    // `defaultRect` is in screen coordinates; a width or height of -1 there
    // means the panel's current (natural) size.
    virtual void Setup(const wxString& name, const wxRect& defaultRect, const wxSize& minSize, int commandId,
                       bool startHidden = false);
    // Fills the panel from the newly opened (or closed) document; the
    // program's panels override it.
    virtual void RefreshFromDocument() {}
    // Writes "Visible" and the placement (size too for resizable panels).
    virtual void SaveState();

    // Without a host set here, Setup takes the parent window when it
    // implements IToolPanelHost.
    void SetHost(IToolPanelHost* host) { host_ = host; }
    // Copies the host's visible flag for this panel and forgets the host.
    void DetachHost();

    // The visible flag as the host keeps it. The panel also keeps a copy,
    // refreshed whenever the flag is read or the panel is shown or hidden:
    // when the host frame is destroyed its panels go last, and their final
    // SaveState then writes the copy instead of asking a half-destroyed frame.
    bool IsPanelVisible() const;
    void SetPanelVisible(bool visible);

    bool Show(bool show = true) override;

    const wxString& GetPanelName() const { return name_; }
    const wxRect& GetDefaultRect() const { return defaultRect_; }
    const wxSize& GetPanelMinSize() const { return minSize_; }
    int GetCommandId() const { return commandId_; }
    wxString GetConfigPrefix() const;
    bool IsResizablePanel() const { return HasFlag(wxRESIZE_BORDER); }

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags = wxSIZE_AUTO) override;

    // Close box: hide the panel and clear its visible flag, so that the
    // Window item and the toolbar show it unchecked. A close that cannot be
    // vetoed is let through.
    virtual void OnClose(wxCloseEvent& event);

private:
    // Shows a panel whose showing waited for its frame (see Setup).
    void OnParentShown(wxShowEvent& event);
    // Puts the panel where Setup placed it when the window manager put it elsewhere.
    void OnMoved(wxMoveEvent& event);
    // The host can be asked unless it is the parent and already being destroyed.
    IToolPanelHost* SafeHost() const;

    IToolPanelHost* host_ = nullptr;
    wxString name_;
    wxRect defaultRect_;
    wxSize minSize_ = wxDefaultSize;
    int commandId_ = 0;
    mutable bool visible_ = true;  // copy of the host's flag (the flag itself without a host)
    bool setUp_ = false;
    bool waitingForParent_ = false;
    static constexpr int kPlacementTries = 3;
    static constexpr int kPlacementWindowMs = 5000;
    wxPoint wantedPosition_;
    int placementTries_ = 0;
    bool correctionPending_ = false;
    wxLongLong shownAt_ = 0;
};
