/*
 * Parses argv against a fixed table of two string options and one optional parameter and returns
 * only what the program uses.
 */
#include "CommandLine.h"

#include <wx/cmdline.h>

CommandLineOptions ParseCommandLine(int argc, wxChar** argv, bool showUsageOnMismatch) {
    static const wxCmdLineEntryDesc kDescription[] = {
        {wxCMD_LINE_OPTION, "l", "loader", "loader path (internal use only)", wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_OPTION, "q", "quality", "rendering quality (internal use only)", wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_PARAM, nullptr, nullptr, "input file", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL},
        wxCMD_LINE_DESC_END,
    };
    // With showUsageOnMismatch the parser prints the usage text itself when the arguments do not
    // match.
    wxCmdLineParser parser(kDescription, argc, argv);
    // The result is deliberately not acted on: whatever could be parsed is used.
    parser.Parse(showUsageOnMismatch);

    CommandLineOptions options;
    wxString value;
    // Found writes the option's value straight into loaderPath, which otherwise stays empty.
    if (parser.Found("l", &options.loaderPath)) {
        // kept as given
    }
    // Only the exact text "1" counts: "-q 01" or "-q 2" leave simpleRendering at 0.
    if (parser.Found("q", &value) && value == "1") options.simpleRendering = 1;
    return options;
}
