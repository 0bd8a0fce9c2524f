/*
 * Writes the program's lines into the engine's log. The engine log may not exist yet, so each
 * writer checks for it first and otherwise does nothing. FormatErrorLine builds every error line;
 * ReportOpenError pairs a message box with such a line.
 */
#include "Diagnostics.h"

#include <OgreLogManager.h>

#include <cstdio>
#include <vector>

#include "MessageBox.h"

#include "ApplicationGlobals.h"
#include "ProfileTable.h"

std::string FormatErrorLine(const std::string& file, int line, const std::string& function, const std::string& message) {
    // For example ("MainFrame", 659, "MainFrame::OpenFile", "bad") gives "MainFrame, 659,
    // MainFrame::OpenFile() -> bad".
    return file + ", " + std::to_string(line) + ", " + function + "() -> " + message;
}

void LogError(const char* file, int line, const char* function, const wxString& message) {
    Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr();
    if (!log) return;
    // The names are already 8-bit text; the message is converted to the
    // local encoding the log is written in.
    const wxScopedCharBuffer text = message.mb_str(wxConvLocal);
    log->logMessage(FormatErrorLine(file, line, function, std::string(text.data(), text.length())), Ogre::LML_NORMAL,
                    false);
}

void DumpProfile() {
    Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr();
    if (!log) return;
    for (const auto& [name, seconds] : ProfileTable::Instance().Snapshot()) {
        char value[64];
        // "%f" keeps six decimals, so 0.5 seconds is logged as "0.500000 s".
        std::snprintf(value, sizeof value, "%f", seconds);
        log->logMessage("OstravanProfile: " + name + " -> " + value + " s", Ogre::LML_NORMAL, false);
    }
}

void ReportOpenError(const wxString& shown, const wxString& logged, int line) {
    // The box is modal, so the log line is written only after the user closes it.
    ShowMessageBox(shown, kProductName, wxOK | wxICON_ERROR);
    LogError("MainFrame", line, "MainFrame::OpenFile", logged);
}
