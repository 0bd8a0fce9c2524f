#include "ToolPanel.h"

#include <algorithm>

#include <wx/config.h>
#include <wx/time.h>

#include "IToolPanelHost.h"
#include "WindowPlacement.h"

ToolPanel::ToolPanel(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style) {
    Bind(wxEVT_CLOSE_WINDOW, &ToolPanel::OnClose, this);
    Bind(wxEVT_MOVE, &ToolPanel::OnMoved, this);
}

// Where the program itself puts the panel is where it is wanted.
void ToolPanel::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    if (x != wxDefaultCoord) wantedPosition_.x = x;
    if (y != wxDefaultCoord) wantedPosition_.y = y;
    wxFrame::DoSetSize(x, y, width, height, sizeFlags);
}

// A window manager may place a tool window by its own rules when it first
// maps it (at 0, 0, or where there is room), whatever position was asked
// for, and may report more than one place while it does. For the first
// seconds after the panel is shown, a place other than the wanted one is put
// right with a move of the mapped window, which window managers honour; a
// few moves at most, so that a manager that insists is not fought with.
void ToolPanel::OnMoved(wxMoveEvent& event) {
    event.Skip();
    if (placementTries_ <= 0 || !IsShown() || correctionPending_) return;
    if (shownAt_ == 0) shownAt_ = wxGetLocalTimeMillis();
    if (wxGetLocalTimeMillis() - shownAt_ > kPlacementWindowMs) {
        placementTries_ = 0;
        return;
    }
    if (GetPosition() == wantedPosition_) return;
    correctionPending_ = true;
    CallAfter([this] {
        correctionPending_ = false;
        if (GetPosition() == wantedPosition_ || placementTries_ <= 0) return;
        --placementTries_;
        Move(wantedPosition_);
    });
}

ToolPanel::~ToolPanel() {
    if (waitingForParent_ && GetParent()) GetParent()->Unbind(wxEVT_SHOW, &ToolPanel::OnParentShown, this);
    if (setUp_)
        SaveState();
}

wxString ToolPanel::GetConfigPrefix() const { return wxString::Format("/Panels/%s/", name_); }

void ToolPanel::Setup(const wxString& name, const wxRect& defaultRect, const wxSize& minSize, int commandId,
                      bool startHidden) {
    if (!host_)
        host_ = dynamic_cast<IToolPanelHost*>(GetParent());
    name_ = name;
    defaultRect_ = defaultRect;
    const wxSize natural = GetSize();
    if (defaultRect_.width < 0)
        defaultRect_.width = natural.x;
    if (defaultRect_.height < 0)
        defaultRect_.height = natural.y;
    minSize_ = minSize;
    commandId_ = commandId;
    if (minSize_.x > 0 || minSize_.y > 0)
        SetMinSize(minSize_);

    const wxString prefix = GetConfigPrefix();
    visible_ = wxConfigBase::Get()->ReadBool(prefix + "Visible", true);
    if (host_)
        host_->RegisterPanel(name_, this, visible_, commandId_);
    RestorePlacement(defaultRect_, prefix, wxSize(std::max(minSize_.x, 0), std::max(minSize_.y, 0)), this,
                     IsResizablePanel());
    wantedPosition_ = GetPosition();
    placementTries_ = kPlacementTries;
    setUp_ = true;
    // A window manager ties a tool window to its frame (keeps it above the
    // frame, places it where it asks) only when the frame is already mapped
    // as it maps the tool window; before that the panel would stay a window
    // of its own and drop behind the frame at the first raise. A panel set up
    // before its frame is shown therefore waits for the frame.
    wxWindow* parent = GetParent();
    if (startHidden || !visible_ || !parent || parent->IsShown()) {
        Show(visible_ && !startHidden);
        return;
    }
    parent->Bind(wxEVT_SHOW, &ToolPanel::OnParentShown, this);
    waitingForParent_ = true;
}

void ToolPanel::OnParentShown(wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown()) return;
    GetParent()->Unbind(wxEVT_SHOW, &ToolPanel::OnParentShown, this);
    waitingForParent_ = false;
    // After the frame's own map request has reached the window manager.
    CallAfter([this] {
        if (IsPanelVisible() && !IsShown()) Show(true);
    });
}

void ToolPanel::SaveState() {
    if (name_.empty())
        return;
    const wxString prefix = GetConfigPrefix();
    wxConfigBase::Get()->Write(prefix + "Visible", IsPanelVisible());
    SavePlacement(this, IsResizablePanel(), prefix);
}

IToolPanelHost* ToolPanel::SafeHost() const {
    if (!host_ || name_.empty())
        return nullptr;
    const wxWindow* parent = GetParent();
    // Panels are destroyed with their parent frame after the frame's own
    // destructor has run; a host that is that frame cannot be asked any more.
    if (parent && parent->IsBeingDeleted())
        return nullptr;
    return host_;
}

void ToolPanel::DetachHost() {
    if (IToolPanelHost* host = SafeHost())
        visible_ = host->IsPanelVisible(name_);
    host_ = nullptr;
}

bool ToolPanel::IsPanelVisible() const {
    if (IToolPanelHost* host = SafeHost())
        visible_ = host->IsPanelVisible(name_);
    return visible_;
}

void ToolPanel::SetPanelVisible(bool visible) {
    visible_ = visible;
    if (IToolPanelHost* host = SafeHost())
        host->SetPanelVisible(name_, visible);
}

bool ToolPanel::Show(bool show) {
    IsPanelVisible();  // the host shows and hides panels after changing their flags
    return wxFrame::Show(show);
}

void ToolPanel::OnClose(wxCloseEvent& event) {
    if (!event.CanVeto()) {
        event.Skip();
        return;
    }
    event.Veto();
    Hide();
    SetPanelVisible(false);
}
