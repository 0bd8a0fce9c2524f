/*
 * Defines the program-wide strings declared in the header; the version text comes from a
 * build-time macro.
 */
#include "ApplicationGlobals.h"

const char* const kProductName = "Tessarine";
const char* const kProductVersion = TESSARINE_VERSION;
const char* const kVendorName = "Zel";
const char* const kLogFileName = "Tessarine.log";
const char* const kLogArchiveName = "TessarineLog.zip";
const char* const kViewerPackageName = "Viewer.zts";
const char* const kWindowIconPath = "res/ts3.ico";
// Each filter is a "description|pattern" pair, the form the toolkit's file dialogs take.
const char* const kImageFilters[3] = {"BMP (*.bmp)|*.bmp", "PNG (*.png)|*.png", "JPEG (*.jpg)|*.jpg"};
