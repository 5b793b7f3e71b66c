// Every view test runs under the neutral program unless it installs a fake of its own: a view
// reaches its program from its first call to its last (its window count goes down as it closes).
#include <gtest/gtest.h>

#include "NeutralPlotViewHost.h"

namespace {

class NeutralHostPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { PlotViewHost::Install(&NeutralPlotViewHost::Shared()); }
};

const bool g_installed = [] {
    PlotViewHost::Install(&NeutralPlotViewHost::Shared());
    ::testing::UnitTest::GetInstance()->listeners().Append(new NeutralHostPerTest);
    return true;
}();

}  // namespace
