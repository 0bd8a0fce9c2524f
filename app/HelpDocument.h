// Opening the user guide (a PDF beside the executable) in the desktop's
// viewer for its type. The launch is checked up front: a missing file or a
// desktop without any viewer for the type is reported instead of failing
// without a word in a helper process.
#pragma once

#include <string>

enum class HelpOpenResult {
    Opened,
    Missing,    // the file does not exist
    NoViewer,   // no application is registered for the file's type
    Failed,     // the viewer could not be started
};

// Starts the default application for `path`. `detail` receives the
// desktop's own error text when there is one.
HelpOpenResult OpenHelpDocument(const std::string& path, std::string& detail);
