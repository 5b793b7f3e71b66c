// Band filtering of time data: the centre lists and error codes of FilterBP, the three types
// and error codes of FilterBSLPHP, and ZeroPhaseFilter against the pad-filter-reverse recipe
// run in Octave (tools/dsp_filter_refs.m).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ReferenceTable.h"
#include "dsp/BandFilter.h"
#include "mlib/mlib.h"

using namespace mlib;
using dsprefs::expectNear;
using dsprefs::reference;

namespace {

M<double> signal64()
{
    return transpose(reference("signal64"));   // a column
}

struct BPResult {
    M<double> flog, b, a, h, err;
};

BPResult filterBP(const M<double>& h, double fs, const M<double>& centre, double octDiv, double order, bool filter)
{
    BPResult r;
    r.flog = FilterBP(h, fs, centre, octDiv, order, 0.0, filter ? 1.0 : 0.0, r.b, r.a, r.h, r.err);
    return r;
}

}  // namespace

TEST(FilterBP, BankCentresFromTheNominalLists)
{
    const M<double> h = signal64();
    BPResult r = filterBP(h, 48000, BR(100.0, 1000.0), 1.0, 6, false);
    expectNear(r.flog, BR(125.0, 250.0, 500.0, 1000.0), 0.0);
    EXPECT_EQ(r.err.scalar(), 0.0);
    EXPECT_EQ(r.b.rows(), 4);
    EXPECT_TRUE(std::isnan(r.h.scalar()));   // a bank that filters nothing gives NaN

    r = filterBP(h, 48000, BR(62.5, 62.5), 1.0, 4, false);
    expectNear(r.flog, 62.5, 0.0);
    r = filterBP(h, 48000, BR(1000.0, 2000.0), 1.0 / 3.0, 6, false);
    expectNear(r.flog, BR(1000.0, 1260.0, 1600.0, 2000.0), 0.0);

    // Other widths: bands of 1/6 octave from the lowest centre up, both limits included.
    r = filterBP(h, 48000, BR(1000.0, 2000.0), 1.0 / 6.0, 6, false);
    ASSERT_EQ(r.flog.numel(), 7);
    for (int k = 1; k <= 7; ++k)
        EXPECT_NEAR(r.flog(k), 1000.0 * std::pow(2.0, (k - 1) / 6.0), 1e-9);
}

TEST(FilterBP, BankRowsHoldEachBandsSignal)
{
    const M<double> h = signal64();
    const BPResult r = filterBP(h, 8000, BR(500.0, 2000.0), 1.0, 6, true);
    expectNear(r.flog, BR(500.0, 1000.0, 2000.0), 0.0);
    ASSERT_EQ(r.h.rows(), 3);
    ASSERT_EQ(r.h.cols(), 64);
    expectNear(r.h(2, c_p), reference("filterbp_1000.y"), 1e-9);
}

TEST(FilterBP, SingleBand)
{
    const M<double> h = signal64();
    BPResult r = filterBP(h, 8000, 1000.0, 1.0, 6, true);
    EXPECT_EQ(r.err.scalar(), 0.0);
    EXPECT_EQ(r.h.rows(), 64);   // the shape of h
    expectNear(transpose(r.h), reference("filterbp_1000.y"), 1e-9);

    r = filterBP(h, 8000, 1000.0, 1.0, 6, false);
    EXPECT_TRUE(r.h.isempty());

    // A failed design filters nothing: the code comes back and h_filt stays empty.
    r = filterBP(h, 8000, 3000.0, 1.0, 6, true);   // upper edge 4243 Hz
    EXPECT_EQ(r.err.scalar(), 1.0);
    EXPECT_TRUE(r.h.isempty());
    EXPECT_TRUE(r.b.isempty());
    r = filterBP(h, 48000, 25.0, 1.0 / 3.0, 8, true);   // unstable
    EXPECT_EQ(r.err.scalar(), 2.0);
    EXPECT_TRUE(r.h.isempty());
}

TEST(FilterBP, CentreOutsideTheRangeIsCode10)
{
    const M<double> h = signal64();
    for (const M<double>& centre : {M<double>(25000.0), BR(100.0, 30000.0), BR(-1.0, 1000.0)}) {
        const BPResult r = filterBP(h, 48000, centre, 1.0, 6, true);
        EXPECT_EQ(r.err.scalar(), 10.0);
        EXPECT_EQ(r.flog.scalar(), 0.0);
        EXPECT_TRUE(r.b.isempty());
        EXPECT_TRUE(r.a.isempty());
        EXPECT_TRUE(r.h.isempty());
    }
}

TEST(FilterBSLPHP, TypesAgainstOctave)
{
    const M<double> h = signal64();
    struct Case {
        double freq, octDiv, order, type;
        const char* name;
    };
    const Case cases[] = {{1000, 1, 4, 2, "bslphp_lp4"}, {500, 1, 6, 3, "bslphp_hp6"}, {1000, 1, 4, 1, "bslphp_bs4"}};
    for (const Case& c : cases) {
        M<double> a, out, err;
        const M<double> b = FilterBSLPHP(h, 48000, c.freq, c.octDiv, c.order, c.type, 0.0, 1.0, a, out, err);
        EXPECT_EQ(err.scalar(), 0.0) << c.name;
        expectNear(b, reference(std::string(c.name) + ".b"), 1e-9, c.name);
        expectNear(a, reference(std::string(c.name) + ".a"), 1e-9, c.name);
        expectNear(out, filter(reference(std::string(c.name) + ".b"), reference(std::string(c.name) + ".a"), h),
                   1e-9, c.name);
    }
}

TEST(FilterBSLPHP, ErrorCodesLeaveTheSignalAlone)
{
    const M<double> h = signal64();
    struct Case {
        double freq, octDiv, order, type, code;
    };
    const Case cases[] = {
        {30000, 1, 4, 2, 1},   // above fs/2
        {-5, 1, 4, 3, 1},      // below 0
        {20000, 1, 4, 1, 2},   // the stop band's upper edge, 28.3 kHz, above fs/2
        {1000, 1, 4, 5, 3},    // unknown type
        {1000, 1, 5, 2, 4},    // odd order: no Butterworth of order 2.5
        {1000, 1, 0, 3, 4},    // no order at all
    };
    for (const Case& c : cases) {
        M<double> a, out, err;
        FilterBSLPHP(h, 48000, c.freq, c.octDiv, c.order, c.type, 0.0, 1.0, a, out, err);
        EXPECT_EQ(err.scalar(), c.code) << c.freq << " " << c.type;
        expectNear(out, h, 0.0);
    }
    // Without filtering: the coefficients and the input, code 0.
    M<double> a, out, err;
    const M<double> b = FilterBSLPHP(h, 48000, 1000.0, 1.0, 4, 2.0, 0.0, 0.0, a, out, err);
    EXPECT_EQ(err.scalar(), 0.0);
    EXPECT_EQ(b.numel(), 3);
    expectNear(out, h, 0.0);
    // The output may be the input itself.
    M<double> same = h;
    FilterBSLPHP(same, 48000, 1000.0, 1.0, 4, 2.0, 0.0, 1.0, a, same, err);
    expectNear(same, filter(b, a, h), 1e-15);
}

TEST(ZeroPhaseFilter, PadsAndRunsForwardAndBackward)
{
    const M<double> b = reference("butter_lp2.b"), a = reference("butter_lp2.a");   // butter(2, 0.3)
    M<double> x = signal64();
    EXPECT_TRUE(ZeroPhaseFilter(b, a, x, false));
    EXPECT_EQ(x.rows(), 64);
    expectNear(transpose(x), reference("zerophase_both"), 1e-12);

    x = signal64();
    ZeroPhaseFilter(b, a, x, true);
    expectNear(transpose(x), reference("zerophase_backward"), 1e-12);

    // A row stays a row with the same values.
    M<double> r = reference("signal64");
    ZeroPhaseFilter(b, a, r, false);
    EXPECT_EQ(r.rows(), 1);
    expectNear(r, reference("zerophase_both"), 1e-12);
}

TEST(ZeroPhaseFilter, CentredImpulseGivesASymmetricResponse)
{
    M<double> a;
    M<double> err, out;
    const M<double> b = FilterBSLPHP(zeros(1, 1), 48000, 2000.0, 1.0, 6, 2.0, 0.0, 0.0, a, out, err);
    M<double> x = zeros(4001, 1);
    x(2001) = 1.0;
    ZeroPhaseFilter(b, a, x, false);
    EXPECT_EQ(x.numel(), 4001);
    for (int k = 1; k <= 2000; ++k)
        EXPECT_NEAR(x(2001 - k), x(2001 + k), 1e-12) << k;
    EXPECT_GT(x(2001), 0.0);
}
