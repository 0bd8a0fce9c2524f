/*
 * Registers during static initialisation the global environment that gives the tests a plain wxApp
 * and the source directory.
 */
#include "WxTestEnvironment.h"

#include <wx/app.h>

namespace {
[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new WxToolkitEnvironment([] { return new wxApp; }, [] { return std::string(TESSARINE_SOURCE_DIR); }, "ui_tests"));
}  // namespace
