// Start and end of the matrix runtime, its error flags, the stopwatch and warnings.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "mlib/mlib.h"

using namespace mlib;

TEST(Runtime, StartAndEndMayBeRepeatedAndEndFlushesFiles)
{
    initM();
    initM(4010);
    EXPECT_TRUE(isRuntimeStarted());

    // Text written but not yet closed reaches the disk when the runtime ends.
    const std::filesystem::path dir = std::filesystem::path(TAVELO_TEST_SCRATCH) / "mlib_runtime";
    std::filesystem::create_directories(dir);
    const std::string name = (dir / "open.txt").string();
    const M<double> fid = mlib::fopen(name, "w");
    fprintf(fid, "%d", 42);
    exitM();
    exitM();   // the program ends the runtime twice
    EXPECT_FALSE(isRuntimeStarted());
    std::stringstream s;
    s << std::ifstream(name).rdbuf();
    EXPECT_EQ(s.str(), "42");
    fclose(fid);

    // The functions do not depend on the runtime being started.
    EXPECT_EQ(Mstr(sprintf("%d", 7)), "7");
    initM();
    EXPECT_TRUE(isRuntimeStarted());
    exitM();
}

TEST(Runtime, DefaultErrorFlagsSetThenClearAndSwitchTheTrace)
{
    const int before = mt_default_error_flags();
    mt_set_default_error_flags(4 | 1, 0);
    mt_set_default_error_flags(16, 4);   // the start-up call: 16 on, 4 off
    EXPECT_EQ(mt_default_error_flags() & (16 | 4 | 1), 16 | 1);

    mt_set_default_error_flags(0, kTraceFlag);
    testing::internal::CaptureStderr();
    debug("+", "MLS_fht");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    mt_set_default_error_flags(kTraceFlag, 0);
    testing::internal::CaptureStderr();
    debug("+", "MLS_fht");
    debug("-", "MLS_fht");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "+ MLS_fht\n- MLS_fht\n");

    mt_set_default_error_flags(before, ~before);
    EXPECT_EQ(mt_default_error_flags(), before);
}

TEST(Runtime, TocGivesSecondsSinceTic)
{
    const M<double> id = tic();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double t = toc().scalar();
    EXPECT_GE(t, 0.020);
    EXPECT_LT(t, 1000.0);   // seconds, not micro- or milliseconds
    EXPECT_GE(toc(id).scalar(), t);
    EXPECT_THROW(toc(NaN), MatrixError);
    EXPECT_THROW(toc(BR(1, 2)), MatrixError);
}

TEST(Runtime, WarningsGoToStderrUntilSwitchedOff)
{
    testing::internal::CaptureStderr();
    warning("Band %d has no decay", 3);
    warning(TM("50% done"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: Band 3 has no decay\nwarning: 50% done\n");
    EXPECT_EQ(Mstr(lastwarn()), "50% done");

    warning("off");
    EXPECT_FALSE(warningsEnabled());
    testing::internal::CaptureStderr();
    warning("hidden");
    warning("hidden %d", 2);
    setstr(-1);   // a runtime warning of its own
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Mstr(lastwarn()), "50% done");

    warning("on");
    EXPECT_TRUE(warningsEnabled());
    warning("off", "all");
    EXPECT_FALSE(warningsEnabled());
    warning(TM("on"));
    EXPECT_TRUE(warningsEnabled());
}
