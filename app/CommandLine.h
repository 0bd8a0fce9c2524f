// The program's command line: l/loader and q/quality (internal use) and an
// unused input file. A mismatch shows the usage text and start-up goes on.
#pragma once

#include <wx/string.h>

struct CommandLineOptions {
    wxString loaderPath;      // option l; empty when absent
    int simpleRendering = 0;  // 1 only for "-q 1"
};

CommandLineOptions ParseCommandLine(int argc, wxChar** argv, bool showUsageOnMismatch = true);
