#include "WxTestEnvironment.h"

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/init.h>
#include <wx/memconf.h>

#include "XvfbServer.h"

namespace {

std::vector<std::string>& Assertions() {
    static std::vector<std::string> assertions;
    return assertions;
}

void RecordAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                     const wxString& msg) {
    Assertions().push_back(wxString::Format("%s:%d %s(): %s %s", file, line, func, cond, msg).ToStdString());
}

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        server_.Start();
        // Resource pictures ("res/...") are looked up relative to the working directory.
        ASSERT_EQ(chdir(TESSARINE_SOURCE_DIR), 0);
        wxApp::SetInstance(new wxApp);
        static char name[] = "ui_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        ASSERT_TRUE(wxEntryStart(argc, argv));
        wxSetAssertHandler(RecordAssertion);
        delete wxConfigBase::Set(new wxMemoryConfig);
    }

    void TearDown() override {
        delete wxConfigBase::Set(nullptr);
        wxEntryCleanup();
        server_.Stop();
    }

private:
    XvfbServer server_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace

std::vector<std::string> TakeToolkitAssertions() {
    std::vector<std::string> taken;
    taken.swap(Assertions());
    return taken;
}
