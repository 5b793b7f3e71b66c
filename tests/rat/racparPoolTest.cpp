// The bands on a pool of threads: the result tables equal the one-thread run byte for byte as
// par2txt writes them, no thread outlives the call, and progress and cancel stay per band.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mlib/Text.h"
#include "mlib/ThreadCount.h"
#include "racparTestSignals.h"
#include "rat/par2txt.h"
#include "rat/racparBands.h"

using namespace racpartest;
using mlib::M;

namespace {

// Restores the automatic pool size whatever the test does.
struct Workers {
    // Sets the pool size for the scope; 0 on destruction returns to the automatic size.
    explicit Workers(int n) { racparSetMaxWorkers(n); }
    ~Workers() { racparSetMaxWorkers(0); }
};

// Runs the call with the given worker count and writes the result through par2txt to a temporary
// file named by the process id. It then reads the file back as raw bytes and deletes it.
std::string table(const Call& c, int workers)
{
    const Workers w(workers);
    const Result res = run(c);
    EXPECT_EQ(res.error(), 0);
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("racpar_pool_" + std::to_string(::getpid()) + ".txt");
    par2txt(res.pars, mlib::TM("ir"), mlib::TM(file.string()));
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::filesystem::remove(file);
    return s.str();
}

class ProgressLog : public RoomAcProgress {
public:
    // Cancelled returns true only on the poll whose count equals cancelAfter; -1 is never reached,
    // so that log never cancels.
    explicit ProgressLog(int cancelAfter) : cancelAfter_(cancelAfter) {}
    void Open(const std::string&, const std::string&, int, int) override {}
    void SetText(const std::string& text) override { texts.push_back(text); }
    void SetPos(int pos) override { positions.push_back(pos); }
    bool Cancelled() override { return ++polls == cancelAfter_; }
    void Close() override {}
    std::vector<std::string> texts;
    std::vector<int> positions;
    int polls = 0;

private:
    int cancelAfter_;
};

}  // namespace

TEST(racparPool, TablesEqualTheOneThreadRunByteForByte)
{
    struct Case {
        const char* name;
        Call call;
    };
    std::vector<Case> cases(4);
    cases[0] = {"octaves", {}};
    cases[0].call.r = column(toneDecay(3));
    cases[1] = {"third octaves", {}};
    cases[1].call.r = column(toneDecay(4));
    cases[1].call.options[0] = 3;
    cases[2] = {"speech transmission", {}};
    cases[2].call.r = column(toneDecay(5, 0.8, -60.0, kLength, 125));
    // mtf[0] = 1 takes the levels from the table: elements 1 to 7 and 8 to 14 each get a value for
    // the seven speech bands.
    cases[2].call.mtf[0] = 1;   // levels from the table
    for (int b = 0; b < 7; ++b) {
        cases[2].call.mtf[static_cast<size_t>(1 + b)] = 60;
        cases[2].call.mtf[static_cast<size_t>(8 + b)] = 20;
    }
    cases[3] = {"two channels", {}};
    cases[3].call.r = columns(toneDecay(6), toneDecay(7, 1.2));
    // Two columns with miketype 2 exercise the second-channel path.
    cases[3].call.miketype = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string one = table(c.call, 1);
        ASSERT_GT(one.size(), 100u);
        if (std::string(c.name) == "speech transmission") {
            EXPECT_NE(one.find("STI"), std::string::npos);
        }
        // Four workers and the automatic size must both write the same bytes as one worker.
        EXPECT_EQ(table(c.call, 4), one);
        EXPECT_EQ(table(c.call, 0), one);
    }
}

TEST(racparPool, NoThreadOutlivesTheCall)
{
    // Thread count before the call; it must match after a finished run and after a run cancelled
    // on the second poll (error -1).
    const int before = threadCount();
    Call c;
    c.r = column(toneDecay(8));
    const Workers w(4);
    ASSERT_EQ(run(c).error(), 0);
    EXPECT_EQ(threadCount(), before);
    ProgressLog cancel(2);
    c.progress = &cancel;
    EXPECT_EQ(run(c).error(), -1);
    EXPECT_EQ(threadCount(), before);
}

TEST(racparPool, ProgressAndCancelStayPerBandInOrder)
{
    Call c;
    c.r = column(toneDecay(9));
    // -1 runs every band and 3 cancels on the third poll; in both cases the pooled run must report
    // the same positions, texts and number of polls, in the same order as one worker.
    for (int cancelAfter : {-1, 3}) {
        ProgressLog one(cancelAfter), pooled(cancelAfter);
        {
            const Workers w(1);
            c.progress = &one;
            run(c);
        }
        {
            const Workers w(4);
            c.progress = &pooled;
            run(c);
        }
        EXPECT_EQ(pooled.positions, one.positions);
        EXPECT_EQ(pooled.texts, one.texts);
        EXPECT_EQ(pooled.polls, one.polls);
    }
}
