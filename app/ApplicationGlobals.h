// Program-wide constant strings: file names, names of the configuration
// store and the filters of the image dialogs.
#pragma once

// kTempPrefix and kLockFileName belong to the workspace code (WorkspaceFiles.h).

extern const char* const kProductName;        // "Tessarine"
extern const char* const kProductVersion;     // the build's version, e.g. "0.1"
extern const char* const kVendorName;         // "Zel"
extern const char* const kLogFileName;        // "Tessarine.log"
extern const char* const kLogArchiveName;     // "TessarineLog.zip"
extern const char* const kViewerPackageName;  // "Viewer.zts"
extern const char* const kWindowIconPath;     // "res/ts3.ico"
extern const char* const kImageFilters[3];    // BMP, PNG, JPEG, in this order
