// The set-up of racpar: options, predefined sets, groups switched off with warnings, rewritten
// labels, errors, windows checked against the response, the trace, abort and progress.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mlib/MatrixError.h"
#include "racparTestSignals.h"

using namespace racpartest;
using mlib::M;
using mlib::NaN;

namespace {

using Labels = std::vector<std::string>;

M<double> shortDecay(int length = 48000)
{
    return column(noiseDecay(11, 0.5, -70.0, 1.0, length));
}

// Records what racpar tells its progress window; cancels after a given number of bands.
class ProgressStub : public RoomAcProgress {
public:
    explicit ProgressStub(int cancelAfter = -1) : cancelAfter_(cancelAfter) {}
    void Open(const std::string& caption, const std::string& text, int lower, int upper) override
    {
        log.push_back("open " + caption + "|" + text + "|" + std::to_string(lower) + ".." + std::to_string(upper));
    }
    void SetText(const std::string& text) override { texts.push_back(text); }
    void SetPos(int pos) override { positions.push_back(pos); }
    bool Cancelled() override { return ++polls == cancelAfter_; }
    void Close() override { log.push_back("close"); }

    std::vector<std::string> log, texts;
    std::vector<int> positions;
    int polls = 0;

private:
    int cancelAfter_;
};

bool emptyRows(const Result& res)
{
    for (int c = 1; c <= res.pars.cols(); ++c)
        for (int row = 2; row <= 4; ++row)
            if (!res.pars(row, c).isempty())
                return false;
    return true;
}

TEST(racparSetup, TwoChannelTypeWithOneColumnIsError1)
{
    for (double mike : {2.0, 3.0, 4.0}) {
        Call c;
        c.r = shortDecay();
        c.miketype = mike;
        const Result res = run(c);
        EXPECT_EQ(res.error(), 1);
        EXPECT_EQ(res.warnings(), std::vector<double>{0});
        ASSERT_EQ(res.pars.rows(), 4);
        ASSERT_EQ(res.pars.cols(), 25);
        // The labels as the table starts: nothing rewritten yet.
        EXPECT_EQ(res.labels()[3], "Tu[s]");
        EXPECT_EQ(res.labels()[6], "C[dB]");
        EXPECT_EQ(res.labels()[7], "C[dB]");
        EXPECT_EQ(res.labels()[8], "D[%]");
        EXPECT_TRUE(emptyRows(res));
    }
    EXPECT_EQ(mlib::errstack::depth(), 0);
}

TEST(racparSetup, LabelsCarryTheLimits)
{
    Call c;
    c.r = shortDecay();
    c.only({1, 2, 3, 4, 5, 7, 8, 9});
    Result res = run(c);
    ASSERT_EQ(res.error(), 0);
    EXPECT_EQ(res.labels(), (Labels{"r[m]", "F[Hz]", "snr[dB]", "edr[dB]", "EDT[s]", "T30[s]", "corr", "T20[s]",
                                    "corr", "C50[dB]", "C80[dB]", "D50[%]"}));
    // Print attributes: [decimals range]; the user decay fit's range is its depth.
    const int t20 = res.column("T20[s]");
    EXPECT_EQ(res.pars(3, t20).reVec(), (std::vector<double>{2, 25}));
    EXPECT_EQ(res.pars(3, t20 + 1).reVec(), (std::vector<double>{3, 25}));
    EXPECT_EQ(res.pars(3, res.column("EDT[s]")).reVec(), (std::vector<double>{2, 15}));
    EXPECT_EQ(res.pars(3, 1)(1), 1);
    EXPECT_TRUE(std::isnan(res.pars(3, 1)(2)));

    c.limits[0] = -5;
    c.limits[1] = -35;
    c.limits[2] = 80;
    c.limits[3] = 50;   // the driver sorts them; racpar takes them as they come
    c.limits[4] = 30;
    res = run(c);
    ASSERT_EQ(res.error(), 0);
    EXPECT_EQ(res.labels()[5], "T30[s]");
    EXPECT_EQ(res.labels()[7], "T30[s]");
    EXPECT_EQ(res.labels()[9], "C80[dB]");
    EXPECT_EQ(res.labels()[10], "C50[dB]");
    EXPECT_EQ(res.labels()[11], "D30[%]");
    EXPECT_EQ(res.pars(3, 8).reVec(), (std::vector<double>{2, 35}));

    c.mtf[15] = 1;   // reverberation-only MTI and MTF
    c.only({23, 24});
    res = run(c);
    ASSERT_EQ(res.error(), 0);
    EXPECT_EQ(res.labels(), (Labels{"r[m]", "F[Hz]", "snr[dB]", "edr[dB]", "MTIr", "MTFr"}));
}

TEST(racparSetup, PredefinedSetsAndGroupsThatCannotBeComputed)
{
    struct Case {
        const char* name;
        double miketype, bandwidth, settingsset, reference;
        std::vector<double> settings;
        Labels parameters;
        std::vector<double> warnings;
    };
    const std::vector<double> all(25, 1.0);
    const std::vector<Case> cases = {
        {"ISO 3382, one microphone: lateral and binaural masked silently", 0, 0, 3, 1, {},
         {"EDT[s]", "T30[s]", "corr", "T20[s]", "corr", "Tc[ms]", "C80[dB]", "D50[%]", "G[dB]"}, {0}},
        {"reverberation times", 0, 0, 2, 1, {}, {"EDT[s]", "T30[s]", "corr", "T20[s]", "corr"}, {0}},
        {"stage", 0, 0, 4, 1, {}, {"EDT[s]", "C50[dB]", "ST1[dB]"}, {0}},
        {"speech", 0, 0, 1, 1, {}, {"STI", "STIrMal", "STIrFem", "RASTI", "%ALcons", "MTI", "MTF", "MTF"}, {0}},
        {"everything, one microphone", 0, 0, 0, 1, all,
         {"EDT[s]", "T30[s]", "corr", "T20[s]", "corr", "Tc[ms]", "C50[dB]", "C80[dB]", "D50[%]", "G[dB]",
          "ST1[dB]", "STI", "STIrMal", "STIrFem", "RASTI", "%ALcons", "MTI", "MTF", "MTF"},
         {1, 2}},
        {"third octaves: decay times and strength only", 0, 3, 0, 1, all,
         {"T30[s]", "corr", "T20[s]", "corr", "G[dB]"}, {0}},
        {"third octaves with reference levels: strength off", 0, 3, 0, 2, all,
         {"T30[s]", "corr", "T20[s]", "corr"}, {3}},
        {"low-mid-high: no speech bands", 0, 1, 0, 1, std::vector<double>{0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                          0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
         {"T30[s]", "corr"}, {4}},
        {"binaural pair: only the interaural parameters", 4, 0, 0, 1, all, {"IACCA", "IACCE", "IACCL"}, {0}},
        {"omni and figure-of-eight", 2, 0, 3, 1, {},
         {"EDT[s]", "T30[s]", "corr", "T20[s]", "corr", "Tc[ms]", "C80[dB]", "D50[%]", "G[dB]", "LG[dB]", "LF",
          "LFC"},
         {0}},
    };
    const std::vector<double> h = noiseDecay(11, 0.5, -70.0, 1.0, 48000);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Call c;
        c.r = k.miketype > 1 ? columns(h, h) : column(h);
        c.miketype = k.miketype;
        c.options[0] = k.bandwidth;
        c.options[1] = 1;   // three basic columns
        c.options[5] = k.settingsset;
        c.settings = k.settings;
        c.direnergy[0] = k.reference;
        const Result res = run(c);
        ASSERT_EQ(res.error(), 0);
        Labels expected{"r[m]", "F[Hz]", "snr[dB]"};
        expected.insert(expected.end(), k.parameters.begin(), k.parameters.end());
        EXPECT_EQ(res.labels(), expected);
        EXPECT_EQ(res.warnings(), k.warnings);
    }
}

TEST(racparSetup, DecayOptionDecidesTheDecayRangeColumn)
{
    for (double deccomp : {0.0, 1.0, 2.0}) {
        Call c;
        c.r = shortDecay();
        c.options[1] = deccomp;
        c.only({2});
        const Result res = run(c);
        ASSERT_EQ(res.error(), 0);
        EXPECT_EQ(res.labels(), deccomp == 0 ? (Labels{"r[m]", "F[Hz]", "snr[dB]", "edr[dB]", "T30[s]"})
                                             : (Labels{"r[m]", "F[Hz]", "snr[dB]", "T30[s]"}));
        if (deccomp == 0) {
            // The decay range is the (positive) depth the decay curve reaches.
            const M<double>& edr = res.values("edr[dB]");
            for (int band = 3; band <= 8; ++band)
                EXPECT_GT(edr(band), 30);
        }
    }
}

TEST(racparSetup, StartDistanceCutAndTrace)
{
    // Given start: no detection; the distance from the travel time at the given temperature.
    Call c;
    c.r = shortDecay();
    c.options = {0, 2, 0, 100, NaN, 0, 0};
    c.direnergy[2] = 30;   // 349.4 m/s
    c.only({2});
    Result res = run(c);
    ASSERT_EQ(res.error(), 0);
    EXPECT_NEAR(res.values("r[m]")(1), 100 * 349.4 / 48000, 1e-12);
    const M<double>& trace = res.pars(4, 1);
    EXPECT_EQ(trace(1), 48000);
    EXPECT_EQ(trace(2), 100);
    EXPECT_EQ(trace(3), 47999);   // no truncation: the evaluated part runs to the last sample
    EXPECT_TRUE(std::isnan(trace(4)) && std::isnan(trace(5)));

    // The last sample (0-based) cuts the response before anything else reads it.
    c.options[4] = 9999;
    res = run(c);
    ASSERT_EQ(res.error(), 0);
    EXPECT_EQ(res.pars(4, 1)(3), 9999);
    // Every limit must lie inside what is left (the 100 ms stage window is 4800 samples).
    c.options[4] = 999;
    EXPECT_EQ(run(c).error(), 5);

    // Detection: the direct sound at sample 1001; switched off, the start is sample 1.
    c.options = {0, 2, 0, NaN, NaN, 0, 0};
    c.direnergy[2] = 20;
    res = run(c);
    EXPECT_NEAR(res.values("r[m]")(1), 1000 * 343.4 / 48000, 1e-12);
    c.start.automatic = false;
    res = run(c);
    EXPECT_EQ(res.values("r[m]")(1), 0);
    EXPECT_EQ(res.pars(4, 1)(2), 0);
}

TEST(racparSetup, StartDetectionRespectsTheLevelLimit)
{
    // A pre-echo 40 dB below the direct sound, 500 samples ahead of it: the automatic threshold
    // (a quarter of the way from the noise up to the peak) finds it; searching only above 30 dB
    // below the peak skips it.
    std::vector<double> h = noiseDecay(11, 0.5, -90.0, 1.0, 48000);
    h[500] = 0.01;
    Call c;
    c.r = column(h);
    c.options[1] = 2;
    c.only({2});
    Result res = run(c);
    EXPECT_EQ(res.pars(4, 1)(2), 500);
    c.start.aboveLevel = true;
    c.start.levelDb = 30;
    res = run(c);
    EXPECT_EQ(res.pars(4, 1)(2), 1000);
}

TEST(racparSetup, ErrorCodes)
{
    // No start in a response without a single number.
    Call c;
    c.r = column(std::vector<double>(48000, NaN));
    EXPECT_EQ(run(c).error(), 3);

    // No start in the secondary response of a binaural pair.
    const std::vector<double> h = noiseDecay(11, 0.5, -70.0, 1.0, 48000);
    c.r = columns(h, std::vector<double>(48000, NaN));
    c.miketype = 4;
    EXPECT_EQ(run(c).error(), 4);

    // A sampling rate that is no positive number: the limits cannot be placed, error 5.
    for (double fs : {0.0, -48000.0, NaN, mlib::Inf}) {
        Call d;
        d.r = column(h);
        d.fs = fs;
        EXPECT_EQ(run(d).error(), 5) << "fs " << fs;
    }

    // Invalid limits come back from the limit check.
    struct Limit {
        int element;
        double value;
        double error;
    };
    for (const Limit& l : std::vector<Limit>{{1, -30, 6}, {3, 0, 5}, {3, 2000, 5}, {8, 2, 7}, {13, 15, 8}}) {
        Call d;
        d.r = column(h);
        d.miketype = 0;
        d.limits[static_cast<size_t>(l.element - 1)] = l.value;
        d.settings.assign(25, 1.0);
        d.settings[11] = 1;   // lateral fractions asked for: their window is checked
        EXPECT_EQ(run(d).error(), l.error) << "limit " << l.element << " = " << l.value;
    }
}

TEST(racparSetup, EveryWindowIsCheckedAgainstTheResponse)
{
    // The direct sound 100 samples before the end: every window of a parameter reaches past
    // the last sample and gives error 2, never a read beyond the response.
    const int n = 48000, at = 47900;
    std::vector<double> h(n, 0.0), h2(n, 0.0);
    Lcg g(5);
    for (int k = at; k < n; ++k) {
        h[static_cast<size_t>(k)] = g.unit() * std::exp(-(k - at) / 20.0);
        h2[static_cast<size_t>(k)] = g.unit() * std::exp(-(k - at) / 20.0);
    }
    h[at - 1] = h2[at - 1] = 4;
    struct Case {
        const char* window;
        double miketype;
        int parameter;
        double reference;
        double error;
    };
    const std::vector<Case> cases = {
        {"clarity", 0, 7, 0, 2},        {"definition", 0, 9, 0, 2},
        {"direct sound", 0, 10, 1, 2},  {"strength without a direct-sound window", 0, 10, 0, 0},
        {"lateral", 2, 12, 0, 2},       {"late lateral only", 2, 11, 0, 2},
        {"early interaural", 4, 15, 0, 2}, {"whole interaural: no window", 4, 14, 0, 0},
        {"stage", 0, 17, 0, 2},         {"decay times: no window", 0, 2, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.window);
        Call c;
        c.r = k.miketype > 1 ? columns(h, h2) : column(h);
        c.miketype = k.miketype;
        c.direnergy[0] = k.reference;
        c.only({k.parameter});
        const Result res = run(c);
        EXPECT_EQ(res.error(), k.error);
        if (k.error == 0) {
            EXPECT_EQ(res.pars(4, 1)(2), at - 1);
        }
    }
}

TEST(racparSetup, AbortAfterABandLeavesTheLabelsOnly)
{
    ProgressStub progress(3);
    Call c;
    c.r = shortDecay();
    c.progress = &progress;   // all parameters: warnings 1 and 2 arise in the set-up
    const Result res = run(c);
    EXPECT_EQ(res.error(), -1);
    EXPECT_EQ(res.warnings(), (std::vector<double>{0, 1, 2}));   // untrimmed
    ASSERT_EQ(res.pars.cols(), 25);
    EXPECT_EQ(res.labels()[3], "T20[s]");
    EXPECT_TRUE(emptyRows(res));
    EXPECT_EQ(progress.polls, 3);
    EXPECT_EQ(progress.log, (std::vector<std::string>{"open Computing bands|Computing bands...|0..8", "close"}));
    EXPECT_EQ(progress.positions, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(progress.texts.size(), 2u);
    EXPECT_EQ(progress.texts[0], "Computing band  63 Hz...\nPress ESC to abort the operation.");
    EXPECT_EQ(progress.texts[1], "Computing band 125 Hz...\nPress ESC to abort the operation.");
}

TEST(racparSetup, ProgressRunsToTheLastBandAndCloses)
{
    ProgressStub progress;
    Call c;
    c.r = shortDecay();
    c.only({2});
    c.progress = &progress;
    EXPECT_EQ(run(c).error(), 0);
    EXPECT_EQ(progress.polls, 9);
    EXPECT_EQ(progress.positions.back(), 9);
    EXPECT_EQ(progress.texts.back(), "Computing band 16000 Hz...\nPress ESC to abort the operation.");
    EXPECT_EQ(progress.log.back(), "close");

    // An error of the set-up ends the call before the window opens.
    ProgressStub unused;
    c.miketype = 2;
    c.progress = &unused;
    EXPECT_EQ(run(c).error(), 1);
    EXPECT_TRUE(unused.log.empty());
}

TEST(racparSetup, RuntimeErrorsReachTheCaller)
{
    Call c;
    c.r = shortDecay(1000);
    c.options[4] = 5000;   // a last sample beyond the response
    EXPECT_THROW(run(c), mlib::MatrixError);
    c.options[4] = NaN;
    c.options[5] = 7;   // no such parameter set
    EXPECT_THROW(run(c), mlib::MatrixError);
    c.options[5] = 0;
    c.settings.resize(20);
    EXPECT_THROW(run(c), mlib::MatrixError);
    EXPECT_EQ(mlib::errstack::depth(), 0);
}

}  // namespace
