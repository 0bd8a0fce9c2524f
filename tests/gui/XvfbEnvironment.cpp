// Every gui test program runs against its own Xvfb, started once before the
// first test and stopped after the last.
#include <gtest/gtest.h>

#include "XvfbServer.h"

namespace {
class XvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override { server_.Start(); }
    void TearDown() override { server_.Stop(); }

private:
    XvfbServer server_;
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);
}  // namespace
