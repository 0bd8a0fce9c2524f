// The application object: locale, command line, working directory, the one
// main frame, global keys, and the launcher restart on exit.
#pragma once

#include <wx/app.h>
#include <wx/intl.h>

class MainFrame;

class QxApp : public wxApp {
public:
    QxApp();
    ~QxApp() override;

    bool OnInit() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;

    MainFrame* mainFrame() const { return mainFrame_; }

    wxLocale locale;
    wxString loaderPath;
    int simpleRendering = 0;

private:
    void UseXdgPreferences();

    MainFrame* mainFrame_ = nullptr;
};

wxDECLARE_APP(QxApp);
