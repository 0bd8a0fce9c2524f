#include "Diagnostics.h"

#include <OgreLogManager.h>

#include <cstdio>
#include <vector>

#include "MessageBox.h"

#include "ApplicationGlobals.h"
#include "ProfileTable.h"

std::string FormatErrorLine(const std::string& file, int line, const std::string& function, const std::string& message) {
    return file + ", " + std::to_string(line) + ", " + function + "() -> " + message;
}

void LogError(const char* file, int line, const char* function, const wxString& message) {
    Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr();
    if (!log) return;
    const wxString text = wxString(file, wxConvLocal) + ", " + wxString::Format("%d", line) + ", " +
                          wxString(function, wxConvLocal) + "() -> " + message;
    log->logMessage(std::string(text.mb_str(wxConvLocal)), Ogre::LML_NORMAL, false);
}

void DumpProfile() {
    Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr();
    if (!log) return;
    for (const auto& [name, seconds] : ProfileTable::Instance().Snapshot()) {
        char value[64];
        std::snprintf(value, sizeof value, "%f", seconds);
        log->logMessage("OstravanProfile: " + name + " -> " + value + " s", Ogre::LML_NORMAL, false);
    }
}

void ReportOpenError(const wxString& shown, const wxString& logged, int line) {
    ShowMessageBox(shown, kProductName, wxOK | wxICON_ERROR);
    LogError("MainFrame", line, "MainFrame::OpenFile", logged);
}
