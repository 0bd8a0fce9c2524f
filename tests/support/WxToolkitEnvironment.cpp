/*
 * SetUp starts a private X server, moves into the tests' folder, installs the given application
 * object, initialises the toolkit and swaps in an in-memory configuration. TearDown undoes these
 * steps in reverse. Toolkit assertions collect in one process-wide list that TakeToolkitAssertions
 * empties.
 */
#include "WxToolkitEnvironment.h"

#include <unistd.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/memconf.h>

namespace {

std::vector<std::string>& Assertions() {
    static std::vector<std::string> assertions;
    return assertions;
}

void RecordAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                     const wxString& msg) {
    Assertions().push_back(wxString::Format("%s:%d %s(): %s %s", file, line, func, cond, msg).ToStdString());
}

}  // namespace

WxToolkitEnvironment::WxToolkitEnvironment(std::function<wxAppConsole*()> makeApp,
                                           std::function<std::string()> workingDirectory, std::string name)
    : makeApp_(std::move(makeApp)), workingDirectory_(std::move(workingDirectory)), name_(std::move(name)) {}

void WxToolkitEnvironment::SetUp() {
    server_.Start();
    const std::string folder = workingDirectory_();
    // An ASSERT here returns from SetUp, so a failed chdir skips starting the toolkit.
    ASSERT_EQ(chdir(folder.c_str()), 0) << folder;
    wxApp::SetInstance(makeApp_());
    // These are static so the name and argv stay valid after SetUp returns, because the toolkit's
    // application object is given them.
    static std::vector<char> name;
    name.assign(name_.begin(), name_.end());
    name.push_back('\0');
    static char* argv[] = {name.data(), nullptr};
    int argc = 1;
    ASSERT_TRUE(wxEntryStart(argc, argv));
    wxSetAssertHandler(RecordAssertion);
    wxInitAllImageHandlers();
    // Set returns the configuration it replaces, which is deleted here.
    delete wxConfigBase::Set(new wxMemoryConfig);
}

void WxToolkitEnvironment::TearDown() {
    delete wxConfigBase::Set(nullptr);
    wxEntryCleanup();
    server_.Stop();
}

std::vector<std::string> TakeToolkitAssertions() {
    std::vector<std::string> taken;
    taken.swap(Assertions());
    return taken;
}
