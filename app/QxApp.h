// The application object: locale, command line, working directory, the one
// main frame, global keys, and the launcher restart on exit.
#pragma once

#include <memory>

#include <wx/app.h>
#include <wx/intl.h>

class MainFrame;
class ModalDialogCounter;

class QxApp : public wxApp {
public:
    QxApp();
    ~QxApp() override;

    bool OnInit() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;
    bool OnExceptionInMainLoop() override;

    // The main frame; null before it is made and once it is destroyed.
    MainFrame* mainFrame() const { return mainFrame_; }
    // True once the main frame made by start-up has been destroyed: the
    // program is ending the normal way.
    bool mainFrameGone() const { return mainFrameGone_; }
    // Called by the frame as its destruction begins.
    void ForgetMainFrame(const MainFrame* frame);
    // The modal dialogs open now; null before start-up has run.
    const ModalDialogCounter* modalDialogs() const { return modalDialogs_.get(); }

    wxLocale locale;
    wxString loaderPath;
    int simpleRendering = 0;

protected:
    // The pieces of start-up that every program on the viewer's frame shares.
    // The working directory must be the program folder.
    void LoadCatalogues();
    void AddImageHandlers();
    // SIGTERM and SIGINT close the frame the normal way.
    void InstallCloseSignals();
    // The one main frame, shown.
    MainFrame* CreateMainFrame();

private:
    void UseXdgPreferences();

    MainFrame* mainFrame_ = nullptr;
    bool mainFrameGone_ = false;
    std::unique_ptr<ModalDialogCounter> modalDialogs_;
};

wxDECLARE_APP(QxApp);
