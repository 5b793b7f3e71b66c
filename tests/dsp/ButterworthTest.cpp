// Butterworth design: every type, digital and analog, in the three result forms, against
// Octave's butter (tools/dsp_filter_refs.m); the argument checks with their exact texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ReferenceTable.h"
#include "dsp/Butterworth.h"
#include "mlib/mlib.h"

using namespace mlib;
using dsprefs::errorOf;
using dsprefs::expectNear;
using dsprefs::reference;
using dsprefs::words;

namespace {

// Builds a one-row matrix from a brace list. The two-element Wn values and the expected
// coefficient rows in these tests are all given this way.
M<double> row(std::initializer_list<double> v)
{
    return M<double>::fromRow(v);
}

}  // namespace

// An order-4 low-pass at Wn 0.5 has zeros at every odd power in its denominator, so a(2) and a(4)
// are expected to be 0.
TEST(Butter, FourthOrderHalfBandLowPass)
{
    M<double> a;
    const M<double> b = butter(4, 0.5, words({}), a);
    expectNear(b, row({.0939808514, .3759234057, .5638851086, .3759234057, .0939808514}), 1e-9);
    expectNear(a, row({1, 0, .4860288221, 0, .0176648009}), 1e-9);
    // The leading denominator coefficient is compared exactly, not within a tolerance: the design
    // is expected to normalise it to exactly 1.
    EXPECT_EQ(a(1), 1.0);
    // Gain 1 at zero frequency: the coefficient sums agree.
    EXPECT_NEAR(sum(b).scalar(), sum(a).scalar(), 1e-14);
}

// Each case names a reference entry. Its numerator is read from name + ".b" and its denominator
// from name + ".a". The name is also passed as the message on failure.
TEST(Butter, TransferFunctionsAgreeWithOctave)
{
    // The order is a double, and the option words go through words(), just as in every call to
    // butter in this file.
    struct Case {
        const char* name;
        double n;
        M<double> Wn;
        std::initializer_list<const char*> options;
    };
    const Case cases[] = {
        {"butter_lp4", 4, 0.5, {}},
        {"butter_bp2", 2, row({0.2, 0.4}), {}},
        {"butter_hp3", 3, 0.3, {"high"}},
        {"butter_bs2", 2, row({0.2, 0.5}), {"stop"}},
        {"butter_lp5", 5, 0.1, {"low"}},
        {"butter_bp3", 3, row({0.1, 0.3}), {"bandpass", "z"}},
        {"butter_hp3_low", 3, 0.05, {"high"}},
        {"butter_lp3_s", 3, 2, {"s"}},
        {"butter_hp2_s", 2, 1.5, {"high", "s"}},
        {"butter_bp2_s", 2, row({1, 3}), {"s"}},
        {"butter_bs2_s", 2, row({1, 3}), {"stop", "s"}},
    };
    for (const Case& c : cases) {
        M<double> a;
        const M<double> b = butter(c.n, c.Wn, words(c.options), a);
        // The numerator goes through expectSamePolynomial and the denominator through expectNear,
        // both at 1e-9.
        dsprefs::expectSamePolynomial(b, reference(std::string(c.name) + ".b"), 1e-9, c.name);
        expectNear(a, reference(std::string(c.name) + ".a"), 1e-9, c.name);
    }
}

// Upper-case option words must give the same design as lower-case ones. "Z" is the digital flag,
// so {"STOP", "Z"} is compared with plain {"stop"}.
TEST(Butter, OptionWordsIgnoreCase)
{
    M<double> a1, a2;
    const M<double> b1 = butter(2, row({0.2, 0.5}), words({"STOP", "Z"}), a1);
    const M<double> b2 = butter(2, row({0.2, 0.5}), words({"stop"}), a2);
    expectNear(b1, b2, 1e-15);
    expectNear(a1, a2, 1e-15);
    M<double> a3;
    // Mixed-case analog options are checked directly against the lower-case Octave reference for
    // the analog high-pass.
    const M<double> b3 = butter(2, 1.5, words({"High", "S"}), a3);
    expectNear(b3, reference("butter_hp2_s.b"), 1e-12);
}

// The zeros, poles and gain form. The digital low-pass zeros must come out as exactly -1, and
// zeros and poles must be single columns.
TEST(Butter, ZerosPolesGainAreExact)
{
    M<double> p, k;
    const M<double> z = butter(4, 0.3, words({}), p, k);
    ASSERT_EQ(z.numel(), 4);
    for (int q = 1; q <= 4; ++q)
        EXPECT_EQ(z.c(q), cplx(-1.0, 0.0));   // exact, not the state-space rounding
    dsprefs::expectSameSet(p, reference("butter_zpk_lp4.p"), 1e-10, "poles");
    EXPECT_NEAR(k.scalar(), reference("butter_zpk_lp4.k").scalar(), 1e-12);
    EXPECT_EQ(z.cols(), 1);
    EXPECT_EQ(p.cols(), 1);

    // Band-stop zeros come in as a set and must each lie on the unit circle within 1e-15.
    const M<double> zs = butter(2, row({0.2, 0.5}), words({"stop"}), p, k);
    dsprefs::expectSameSet(zs, reference("butter_zpk_bs2.z"), 1e-12, "band-stop zeros");
    for (int q = 1; q <= zs.numel(); ++q)
        EXPECT_NEAR(std::abs(zs.c(q)), 1.0, 1e-15);
    dsprefs::expectSameSet(p, reference("butter_zpk_bs2.p"), 1e-10, "band-stop poles");
    EXPECT_NEAR(k.scalar(), reference("butter_zpk_bs2.k").scalar(), 1e-10);

    // Analog: low-pass has no zeros, high-pass and band-pass have them at 0.
    EXPECT_EQ(butter(3, 2, words({"s"}), p, k).numel(), 0);
    // An order-2 analog band-pass has two zeros, and the first of them is exactly 0.
    const M<double> zb = butter(2, row({1, 3}), words({"s"}), p, k);
    ASSERT_EQ(zb.numel(), 2);
    EXPECT_EQ(zb(1), 0.0);
}

// The state-space order is n for low-pass and high-pass, but 2n for band designs. For example, the
// order-3 band-pass has a 6 by 6 matrix.
TEST(Butter, StateSpaceFormRealisesTheSameFilter)
{
    struct Case {
        double n;
        M<double> Wn;
        std::initializer_list<const char*> options;
        int order;
    };
    const Case cases[] = {{4, 0.5, {}, 4}, {3, row({0.1, 0.3}), {}, 6}, {2, row({0.2, 0.5}), {"stop"}, 4}};
    for (const Case& c : cases) {
        M<double> bs, cs, ds, den;
        const M<double> as = butter(c.n, c.Wn, words(c.options), bs, cs, ds);
        EXPECT_EQ(as.rows(), c.order);
        EXPECT_EQ(as.cols(), c.order);
        const M<double> num = butter(c.n, c.Wn, words(c.options), den);
        // c (zI - a)^-1 b + d against num/den on the unit circle.
        for (double w : {0.05, 0.7, 2.0}) {
            const cplx z = std::exp(cplx(0.0, w));
            const int n = c.order;
            // Forms zI - A by negating A, switching it to complex storage and adding z along the
            // diagonal. mldivide then solves for (zI - A)^-1 B without forming the inverse.
            M<double> zi = -as;
            zi.makeComplex();
            for (int q = 1; q <= n; ++q)
                zi.setc(q, q, zi.c(q, q) + z);
            const M<double> h = cs * mldivide(zi, bs) + ds;
            const cplx expected = dsprefs::freqz(num, den, w);
            EXPECT_LT(std::abs(h.c(1) - expected), 1e-9) << "w = " << w;
        }
    }
}

// Each message is checked twice: once as the error thrown by butter, and once as the errStr
// returned by iirchk for the same Wn and options.
TEST(Butter, ArgumentChecksReportTheirTexts)
{
    struct Case {
        M<double> Wn;
        std::initializer_list<const char*> options;
        const char* text;
    };
    const Case cases[] = {
        {row({0.1, 0.2, 0.3}), {}, "Wn must be a one or two element vector."},
        {0.2, {"low", "z", "s"}, "Too many input arguments."},
        {0.2, {"s", "high"}, "Analog flag must be either 'z' or 's'."},
        {0.2, {"lowpass"}, "Option string must be one of 'high', 'stop', 'low', 'bandpass', 'z' or 's'."},
        {0.2, {"lowpass", "z"}, "Filter type must be one of 'high', 'stop', 'low', or 'bandpass'."},
        {row({0.1, 0.2}), {"low"}, "For the 'low' filter option, Wn must have 1 element."},
        {0.2, {"bandpass"}, "For the 'bandpass' filter option, Wn must have 2 elements."},
        {row({0.1, 0.2}), {"high"}, "For the 'high' filter option, Wn must have 1 element."},
        {0.2, {"stop", "s"}, "For the 'stop' filter option, Wn must have 2 elements."},
    };
    for (const Case& c : cases) {
        M<double> a;
        EXPECT_EQ(errorOf([&] { butter(2, c.Wn, words(c.options), a); }), c.text);
        M<double> analog, errStr;
        // iirchk reports the fault in errStr instead of throwing, so the same text can be compared
        // as a string.
        iirchk(c.Wn, words(c.options), analog, errStr);
        EXPECT_EQ(Mstr(errStr), c.text);
    }
}

// In the state-space call, b receives B, whose row count equals the order. Order 500 passes, while
// 501 is rejected.
TEST(Butter, OrderLimitIs500)
{
    M<double> b, c, d;
    // errorOf returns an empty string when the call throws nothing.
    EXPECT_EQ(errorOf([&] { butter(500, 0.3, words({"s"}), b, c, d); }), "");
    EXPECT_EQ(b.rows(), 500);
    EXPECT_EQ(errorOf([&] { butter(501, 0.3, words({"s"}), b, c, d); }), "Filter order too large.");
}

// iirchk codes the filter type as 1 low, 2 band-pass, 3 high and 4 stop, and analog as 1 when "s"
// is given. A two-element Wn with no option is taken as band-pass.
TEST(Butter, TypeAndDomainFromTheCheck)
{
    struct Case {
        M<double> Wn;
        std::initializer_list<const char*> options;
        double btype, analog;
    };
    const Case cases[] = {{0.2, {}, 1, 0},           {row({0.1, 0.2}), {}, 2, 0}, {0.2, {"high"}, 3, 0},
                          {row({0.1, 0.2}), {"stop", "s"}, 4, 1}, {0.2, {"S"}, 1, 1}};
    for (const Case& c : cases) {
        M<double> analog, errStr;
        const M<double> btype = iirchk(c.Wn, words(c.options), analog, errStr);
        EXPECT_EQ(btype.scalar(), c.btype);
        EXPECT_EQ(analog.scalar(), c.analog);
        EXPECT_TRUE(errStr.isempty());
    }
}

TEST(Buttap, PrototypePoles)
{
    M<double> p, k;
    // buttap returns no zeros. Order 1 gives the single pole -1 and gain 1.
    EXPECT_TRUE(buttap(1, p, k).isempty());
    ASSERT_EQ(p.numel(), 1);
    EXPECT_EQ(p.c(1), cplx(-1.0, 0.0));
    EXPECT_EQ(k.scalar(), 1.0);

    buttap(2, p, k);
    ASSERT_EQ(p.numel(), 2);
    // The order-2 prototype poles are e^(±j 3π/4), with the upper one listed first.
    EXPECT_NEAR(std::abs(p.c(1) - std::exp(cplx(0.0, 3.0 * pi / 4.0))), 0.0, 1e-15);
    EXPECT_NEAR(std::abs(p.c(2) - std::exp(cplx(0.0, -3.0 * pi / 4.0))), 0.0, 1e-15);
    EXPECT_NEAR(k.scalar(), 1.0, 1e-15);

    // Odd order: the pairs first, each with its conjugate, then -1.
    buttap(5, p, k);
    ASSERT_EQ(p.numel(), 5);
    EXPECT_EQ(p.c(5), cplx(-1.0, 0.0));
    // q takes the values 1 and 3, so pole pairs (1,2) and (3,4) are each checked as conjugates.
    for (int q = 1; q <= 3; q += 2)
        EXPECT_EQ(p.c(q + 1), std::conj(p.c(q)));
    for (int q = 1; q <= 5; ++q)
        EXPECT_NEAR(std::abs(p.c(q)), 1.0, 1e-15);
}
