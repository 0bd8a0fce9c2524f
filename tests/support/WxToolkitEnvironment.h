// The toolkit for in-process window tests: a private X server, the toolkit
// started with a given application object but without running its start-up,
// an in-memory configuration, and toolkit assertions collected for the tests
// to fail on instead of shown as modal reports.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XvfbServer.h"

class wxAppConsole;

class WxToolkitEnvironment : public ::testing::Environment {
public:
    // `makeApp` creates the application object; the tests run in the folder
    // `workingDirectory` names at set-up (relative resource paths start there).
    WxToolkitEnvironment(std::function<wxAppConsole*()> makeApp, std::function<std::string()> workingDirectory,
                         std::string name);

    void SetUp() override;
    void TearDown() override;

private:
    std::function<wxAppConsole*()> makeApp_;
    std::function<std::string()> workingDirectory_;
    std::string name_;
    XvfbServer server_;
};

// Assertion messages raised by the toolkit since the last call.
std::vector<std::string> TakeToolkitAssertions();
