// The toolkit and the engine's headless singletons, once for the whole
// test program, as the packer's main sets them up.
#include <gtest/gtest.h>
#include <wx/init.h>

#include <memory>

#include "OgreMeshWriter.h"

namespace {

class PackTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        toolkit_ = std::make_unique<wxInitializer>();
        engine_ = std::make_unique<HeadlessOgre>();
    }
    void TearDown() override {
        engine_.reset();
        toolkit_.reset();
    }

private:
    std::unique_ptr<wxInitializer> toolkit_;
    std::unique_ptr<HeadlessOgre> engine_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PackTestEnvironment);

}  // namespace
