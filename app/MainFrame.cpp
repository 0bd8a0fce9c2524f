#include "MainFrame.h"

#include <exception>
#include <stdexcept>

#include <OgreException.h>

#include <wx/busyinfo.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include "MessageBox.h"
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textfile.h>
#include <wx/utils.h>

#include "ApplicationGlobals.h"
#include "Diagnostics.h"
#include "LogArchiveExport.h"
#include "ProfileTable.h"
#include "QxData.h"
#include "WorkspaceFiles.h"

namespace {

// The modeless "Loading a file..." window shown while a package is read.
class MessageProgressWindow : public IOpenProgress {
public:
    explicit MessageProgressWindow(wxWindow* parent) : parent_(parent) {}
    ~MessageProgressWindow() override { Close(); }
    void Show(const std::string& message) override {
        dialog_ = new wxDialog(parent_, wxID_ANY, kProductName, wxDefaultPosition, wxDefaultSize, wxCAPTION);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(dialog_, wxID_ANY, wxString::FromUTF8(message)), 0, wxALL, 20);
        dialog_->SetSizerAndFit(sizer);
        dialog_->CentreOnParent();
        dialog_->Show();
        wxYield();
    }
    void Close() override {
        if (dialog_) {
            dialog_->Destroy();
            dialog_ = nullptr;
        }
    }

private:
    wxWindow* parent_;
    wxDialog* dialog_ = nullptr;
};

const int kStatusWidths[8] = {-1, 150, 120, 105, 105, 110, 110, 200};

}  // namespace

MainFrame::MainFrame() : wxFrame(nullptr, wxID_ANY, _("Ostravan"), wxDefaultPosition, wxSize(900, 670)) {
    SetMinSize(wxSize(320, 240));
    SetTitle(wxString(kProductName) + " Viewer");
    srand(static_cast<unsigned>(time(nullptr)));

    auto* fileMenu = new wxMenu;
    fileMenu->Append(kCommandClose, _("Close") + "\tAlt+F4");
    auto* windowMenu = new wxMenu;
    windowMenu->Append(kCommandHideDialogs, _("Hide Dialogs"));
    auto* helpMenu = new wxMenu;
    helpMenu->Append(kCommandHelp, _("Help..."));
    helpMenu->AppendSeparator();
    helpMenu->Append(kCommandAbout, _("About..."));
    auto* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, _("&File"));
    menuBar->Append(windowMenu, _("&Window"));
    menuBar->Append(helpMenu, _("&Help"));
    SetMenuBar(menuBar);

    wxStatusBar* status = CreateStatusBar(8, wxSTB_SIZEGRIP);
    status->SetStatusWidths(8, kStatusWidths);

    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    viewPanel_ = new wxPanel(this, wxID_ANY);
    viewPanel_->SetBackgroundColour(*wxBLACK);
    mainSizer_->Add(viewPanel_, 1, wxEXPAND);
    SetSizer(mainSizer_);
    Layout();

    wxConfigBase* config = wxConfigBase::Get();
    antialiasing = config->Read("/RenderingSettings/FSAA/", "4");

    Bind(wxEVT_IDLE, &MainFrame::OnIdle, this);
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnCloseWindow, this);
    Bind(wxEVT_MENU, &MainFrame::OnClose, this, kCommandClose);
    Bind(wxEVT_MENU, &MainFrame::OnHideDialogs, this, kCommandHideDialogs);
    Bind(wxEVT_MENU, &MainFrame::OnHelp, this, kCommandHelp);
    Bind(wxEVT_MENU, &MainFrame::OnAbout, this, kCommandAbout);
}

MainFrame::~MainFrame() { CloseDocument(); }

bool MainFrame::IsDocumentOpen() const { return document_ != nullptr; }

void MainFrame::OpenFile(const wxString& path) {
    opening = true;
    ProfileTable::Instance().Clear();
    CloseDocument();
    try {
        CreateWorkspace(workspacePath_, lock_);
        document_ = std::make_unique<QxData>(root_);
        EnableWindows(false);
        MessageProgressWindow progress(this);
        if (!document_->Open(path.utf8_string(), workspacePath_, &progress)) {
            EnableWindows(true);
            lock_.Release();
            RemoveStaleWorkspaces();
            workspacePath_.clear();
            document_.reset();
            opening = false;
            ShowMessageBox(_("Failed to open a file."), "Message", wxOK | wxCENTRE, this);
            return;
        }
    } catch (const Ogre::Exception& e) {
        ReportOpenError(wxString(e.getDescription()), wxString(e.getFullDescription()), kOpenEngineErrorLine);
        CloseDocument();
    } catch (const std::exception& e) {
        ReportOpenError(wxString::FromUTF8(e.what()), wxString::FromUTF8(e.what()), kOpenStandardErrorLine);
        CloseDocument();
    } catch (...) {
        const wxString message = _("Cannot open the file -> ") + path;
        ReportOpenError(message, message, kOpenUnknownErrorLine);
        CloseDocument();
    }
    EnableWindows(true);
    opening = false;
}

void MainFrame::CloseDocument() {
    document_.reset();
    lock_.Release();
    if (!workspacePath_.empty() && wxDirExists(wxString::FromUTF8(workspacePath_))) RemoveStaleWorkspaces();
    workspacePath_.clear();
}

void MainFrame::OnIdle(wxIdleEvent& event) {
    if (closing) return;
    if (!closing && !renderingPaused) event.RequestMore();
}

void MainFrame::OnCloseWindow(wxCloseEvent&) {
    renderingPaused = true;
    if (IsDocumentOpen()) DumpProfile();
    if (wxGetKeyState(WXK_F7)) ExportLogArchive(false);
    CloseDocument();
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("/RenderingSettings/FSAA/", antialiasing);
    config->Write("/RenderingSettings/PresetSettings/ViewPresetTransition/", presetSettings.viewPresetTransition);
    config->Write("/RenderingSettings/PresetSettings/ViewPresetTransitionTime/",
                  static_cast<double>(presetSettings.viewPresetTransitionTime));
    config->Write("/RenderingSettings/PresetSettings/KeyFramesPresetMarginTime/",
                  static_cast<double>(presetSettings.keyFramesPresetMarginTime));
    config->Flush();
    closing = true;
    Destroy();
}

void MainFrame::OnClose(wxCommandEvent&) { Close(false); }

void MainFrame::OnHideDialogs(wxCommandEvent&) {
    hideDialogs = !hideDialogs;
    ApplyPanelVisibility();
}

void MainFrame::OnHelp(wxCommandEvent&) {
    wxLaunchDefaultApplication(wxString::FromUTF8(ProgramDirectory()) + "docs/help/help.pdf");
}

void MainFrame::OnAbout(wxCommandEvent&) {
    wxString credits;
    wxTextFile file;
    if (file.Open(wxString::FromUTF8(ProgramDirectory()) + "docs/license/credits.txt")) {
        for (size_t i = 0; i < file.GetLineCount(); ++i) credits += file[i] + "\n";
    }
    ShowMessageBox(credits, _("About..."), wxOK, this);
}

void MainFrame::ApplyPanelVisibility() {
    for (auto& [name, entry] : toolPanels) {
        if (!entry.panel) continue;
        const bool show = !hideDialogs && entry.visible;
        entry.panel->Show(show);
        if (show) entry.panel->Refresh();
    }
}

void MainFrame::EnableWindows(bool enable) {
    Enable(enable);
    for (auto& [name, entry] : toolPanels)
        if (entry.panel) entry.panel->Enable(enable);
}

void MainFrame::SetPanelsBusy() {
    for (auto& [name, entry] : toolPanels)
        if (entry.panel) entry.panel->SetCursor(*wxHOURGLASS_CURSOR);
}

void MainFrame::SetPanelsIdle() {
    for (auto& [name, entry] : toolPanels)
        if (entry.panel) entry.panel->SetCursor(*wxSTANDARD_CURSOR);
}
